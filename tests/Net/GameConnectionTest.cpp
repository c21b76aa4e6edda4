// The game connection over loopback: retries, the domain replacement and the HTTP name lookup, its own pushes, request objects, and its end.
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MessageRequest.h"
#include "Net/MsgError.h"

#include "App/Bridges/HttpRequestManager.h"
#include "Message/MessageCodec.h"
#include "Net/ConnectionFixture.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/TitleNode.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"

#include "engine/base/Clock.h"
#include "engine/network/HttpClient.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"
#include "support/fakes/FakeServer.h"
#include "support/fakes/HttpFakes.h"

#include "login_server.pb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Kind;

// Hears everything, in one shared journal so the order across listeners shows.
class Journal : public DispatchMessageListener {
public:
    Journal(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    std::vector<int> seen;
    // Ids are kept apart from the shared log, so arriving messages do not disturb the counts of
    // connection events.
    void dispatchMsg(CMessage* m) override { seen.push_back(m->getMsgId()); }
    void connectSuccess() override { log_.push_back(name_ + ":success"); }
    void connectFailure() override { log_.push_back(name_ + ":failure"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// The host to look up is appended to this, so tests match requests by the prefix and read the host
// off the end.
const char* const kLookup = "http://dns.test/d?dn=";

class GameConnectionTest : public net_test::ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        // A try number of 2 gives the first host three attempts, the first and two retries, and
        // each later host two.
        globals = {{"GLOBAL_SOCKET_CONNECT_TRYNUMBER", "2"},
                   {"GLOBAL_SOCKET_CONNECT_TIMEOUT", "20"},
                   {"GLOBAL_NETWORK_HEART_TIME", "100"},
                   {"GLOBAL_NETWORK_HEART_SIM_MAXTIME", "5"},
                   {"GLOBAL_CLIENT_NO_TOUCH_TIMEOUT", "1000"},
                   {"GLOBAL_NETWORK_MESSAGE1_TIMEOUT", "30"},
                   {"GLOBAL_NETWORK_MESSAGE2_TIMEOUT", "15"}};
    }
    // The rule {"old": from, "new": to} and the lookup address.
    void rule(const std::string& from, const std::string& to) {
        // The rule is JSON held as a string inside the JSON table, so its inner quotes are
        // escaped. The <$1> after the lookup address marks where the host goes.
        texts(R"("GLOBAL_URL_REPLACE":"{\"old\":\")" + from + R"(\",\"new\":\")" + to +
              R"(\"}","GLOBAL_HTTPDNS_URL":")" + kLookup + R"(<$1>","TXT_SERVER_SHUTDOWN_TIPS":"Closing soon")");
    }
    // Both listeners are registered before the connection starts, first ahead of second, which is
    // the order the events are checked in. It does not wait, as many tests here expect the attempt
    // to fail.
    DispatchMessageManager* connect(const std::string& host, uint16_t port) {
        DispatchMessageManager* c = DispatchMessageManager::getInstance();
        c->addDispatchListener(&first);
        c->addDispatchListener(&second);
        c->startConnect(host.c_str(), port);
        return c;
    }
    bool lookupPending() const { return !engine::test::fakeHttp().pending().empty(); }

    // Declared before the two journals, which keep a reference to it.
    std::vector<std::string> events;
    Journal first{"first", events};
    Journal second{"second", events};
};

using Hosts = std::vector<std::string>;

TEST_F(GameConnectionTest, RetriesThenTheReplacedDomainThenTheLookupWhoseFirstAddressConnects) {
    FakeServer server(Kind::Game);
    server.refuse(true);
    // 127.0.0.2 is loopback too, but nothing listens there: it refuses at once.
    rule("127.0.0.1", "127.0.0.2");
    // The lookup is held open so that the state before its answer can be checked.
    engine::test::fakeHttp().whenPrefix(kLookup).hold();
    DispatchMessageManager* c = connect("127.0.0.1", server.port());

    ASSERT_TRUE(until([&] { return lookupPending(); }));
    // The first host: the attempt and its two retries; a new host: its tries, the first of them
    // being the switch itself.
    EXPECT_EQ(c->attemptHosts(), (Hosts{"127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.2", "127.0.0.2"}));
    // One lookup, and it asks for the replaced host, not the one the connection started with.
    ASSERT_EQ(engine::test::fakeHttp().requests().size(), 1u);
    EXPECT_EQ(engine::test::fakeHttp().requests()[0].url, std::string(kLookup) + "127.0.0.2");
    EXPECT_TRUE(events.empty());

    // The server has to accept before the answer is given, since the answer sets off the next
    // attempt.
    server.refuse(false);
    engine::test::fakeHttp().complete(engine::test::fakeHttp().pending()[0], 200, "127.0.0.1,10.0.0.9");
    ASSERT_TRUE(until([&] { return c->isConnect(); }));
    EXPECT_EQ(c->getHost(), "127.0.0.1");
    EXPECT_EQ(c->attemptHosts().size(), 6u);
    ASSERT_TRUE(until([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (Hosts{"first:success", "second:success"}));
    ASSERT_TRUE(until([&] { return !flurryParams().empty(); }));
    EXPECT_EQ(flurryParams(), Hosts{R"({"logEvent1":"UseHTTPDNSSucessful"})"});
}

TEST_F(GameConnectionTest, SuccessAfterTheDomainChangeIsLogged) {
    FakeServer server(Kind::Game);
    // The first host has no listener here and the replacement is the server's own address, so the
    // change of domain is what makes the connection succeed.
    rule("127.0.0.2", "127.0.0.1");
    DispatchMessageManager* c = connect("127.0.0.2", server.port());
    ASSERT_TRUE(until([&] { return c->isConnect(); }));
    EXPECT_EQ(c->attemptHosts(), (Hosts{"127.0.0.2", "127.0.0.2", "127.0.0.2", "127.0.0.1"}));
    // The new host starts with two tries and the switch used one of them.
    EXPECT_EQ(c->getTriesLeft(), 1);
    // The event may be handed over from the connect thread, reaching the Java side a frame later.
    ASSERT_TRUE(until([&] { return !flurryParams().empty(); }));
    EXPECT_EQ(flurryParams(), Hosts{R"({"logEvent1":"DomainChangedSucessful"})"});
    EXPECT_TRUE(engine::test::fakeHttp().requests().empty());
}

TEST_F(GameConnectionTest, FailureReachesEveryListenerInOrder) {
    struct Case {
        const char* name;
        bool withRule;
        std::string answer;  // of the lookup
        std::size_t attempts;
    };
    // The attempts add up by stage: 3 on the first host, 2 more on the replaced one, and 2 more on
    // the looked-up one, so 3, 5 and 7. An unusable answer adds none.
    const std::vector<Case> cases = {
        {"no rule: after the first tries", false, "", 3},
        {"a lookup answer that is no host", true, "a.b/c", 5},
        {"an empty lookup answer", true, "", 5},
        {"the looked-up host refuses too", true, "127.0.0.3", 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        events.clear();
        // A new transport for each case drops the requests and answers of the one before, so the
        // answer is registered after it.
        engine::HttpClient::getInstance()->setTransport(std::make_shared<engine::FakeHttpTransport>());
        engine::test::fakeHttp().whenPrefix(kLookup).reply(200, k.answer);
        if (k.withRule) rule("127.0.0.1", "127.0.0.2");
        else texts("");
        FakeServer server(Kind::Game);
        server.refuse(true);
        DispatchMessageManager* c = connect("127.0.0.1", server.port());
        ASSERT_TRUE(until([&] { return !events.empty(); }));
        EXPECT_EQ(events, (Hosts{"first:failure", "second:failure"}));
        EXPECT_EQ(c->attemptHosts().size(), k.attempts);
        // A second of further frames would show a repeated report or a late retry.
        frames().runFor(1.0);
        EXPECT_EQ(events.size(), 2u);  // once, and nothing tries again
        // The next case needs a manager with no listeners and no attempts on record.
        DispatchMessageManager::destroy_dmm();
    }
}

TEST_F(GameConnectionTest, ALookupThatOutlastsTheConnectTimeOutFailsForGoodAndItsLateAnswerIsIgnored) {
    // One second, so the time-out strikes while the lookup is still held.
    globals["GLOBAL_SOCKET_CONNECT_TIMEOUT"] = "1";
    rule("127.0.0.1", "127.0.0.2");
    engine::test::fakeHttp().whenPrefix(kLookup).hold();
    FakeServer server(Kind::Game);
    server.refuse(true);
    DispatchMessageManager* c = connect("127.0.0.1", server.port());
    ASSERT_TRUE(until([&] { return !events.empty(); }));
    EXPECT_EQ(events, (Hosts{"first:failure", "second:failure"}));
    // The request itself is still open, so its answer can arrive after the failure was reported.
    ASSERT_EQ(engine::test::fakeHttp().pending().size(), 1u);
    const std::size_t attempts = c->attemptHosts().size();

    // The server would now accept, so an answer that was still heeded would show as a new attempt
    // or a connection.
    server.refuse(false);
    engine::test::fakeHttp().complete(engine::test::fakeHttp().pending()[0], 200, "127.0.0.1");
    frames().runFor(2.0);
    EXPECT_EQ(c->attemptHosts().size(), attempts);
    EXPECT_FALSE(c->isConnect());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(GameConnectionTest, ARuleWhoseOldTextIsNotInTheHostGoesStraightToTheLookup) {
    rule("elsewhere", "127.0.0.2");
    engine::test::fakeHttp().whenPrefix(kLookup).hold();
    FakeServer server(Kind::Game);
    server.refuse(true);
    DispatchMessageManager* c = connect("127.0.0.1", server.port());
    ASSERT_TRUE(until([&] { return lookupPending(); }));
    // There is no second host, just the three attempts on the first, and the lookup asks for that
    // same host.
    EXPECT_EQ(c->attemptHosts(), (Hosts{"127.0.0.1", "127.0.0.1", "127.0.0.1"}));
    EXPECT_EQ(engine::test::fakeHttp().requests()[0].url, std::string(kLookup) + "127.0.0.1");
}

TEST_F(GameConnectionTest, MissingValuesStillReachTheFailurePath) {
    // With the map empty the fixture's lookup hands back the key itself, so no setting is a
    // number. One attempt is made and the failure is still reported.
    globals.clear();
    FakeServer server(Kind::Game);
    server.refuse(true);
    DispatchMessageManager* c = connect("127.0.0.1", server.port());
    ASSERT_TRUE(until([&] { return !events.empty(); }));
    EXPECT_EQ(events, (Hosts{"first:failure", "second:failure"}));
    EXPECT_EQ(c->attemptHosts().size(), 1u);
}

// Records the managers announced as removed.
class RemovalProbe : public engine::Ref {
public:
    std::vector<engine::Ref*> removed;
    void onRemove(engine::Ref* manager) { removed.push_back(manager); }
};

TEST_F(GameConnectionTest, ADestroyedConnectionIsToldNoLookupAnswerAcrossRestarts) {
    rule("127.0.0.1", "127.0.0.2");
    engine::test::fakeHttp().whenPrefix(kLookup).hold();
    FakeServer server(Kind::Game);
    server.refuse(true);
    RemovalProbe probe;
    // Twice, because the second manager starts in a process that still has the first one's lookup
    // open.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        // Registered anew in each cycle, since the centre is destroyed at the end of the one
        // before.
        engine::NotificationCenter::getInstance()->addObserver(&probe, ENGINE_SEL_CALLFUNC_O(RemovalProbe::onRemove),
                                                               "msgManagerRemove", nullptr);
        DispatchMessageManager* c = connect("127.0.0.1", server.port());
        // The held lookups pile up in the transport, one after the first cycle and two after the
        // second.
        ASSERT_TRUE(until([&] { return engine::test::fakeHttp().pending().size() == static_cast<std::size_t>(cycle + 1); }));
        DispatchMessageManager::destroy_dmm();
        EXPECT_EQ(probe.removed.size(), static_cast<std::size_t>(cycle + 1));
        EXPECT_EQ(probe.removed.back(), static_cast<engine::Ref*>(c));
        // Destroying the manager takes its request out of the request manager, although the
        // transport still holds it.
        EXPECT_EQ(HttpRequestManager::getInstance()->getRequestCount(), 0u);
        // The logo scene replaces the centre, dropping every registration.
        engine::NotificationCenter::destroyInstance();
    }
    // Both held answers arrive when no manager is left. They must reach no listener and must not
    // bring a manager back.
    for (std::size_t i : engine::test::fakeHttp().pending()) engine::test::fakeHttp().complete(i, 200, "127.0.0.1");
    frames().run(5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(DispatchMessageManager::peekInstance(), nullptr);
}

// One AnnounceSystemPush as the game server pushes it.
std::vector<uint8_t> broadcast(int type, int number, const std::string& content = "") {
    LOGIN::AnnounceSystemPush push;
    push.set_type(type);
    push.set_number(number);
    push.set_color(2);
    // With no content the field stays unset, which differs in protobuf from a field set to an
    // empty text.
    if (!content.empty()) push.set_content(content);
    return BodyWriter().block(MessageCodec::encode(push)).take();
}

TEST_F(GameConnectionTest, AKickClosesReachesNoListenerAndShowsItsDialog) {
    struct Case {
        uint32_t code, subCode;
        std::string title;
    };
    for (const Case& k : {Case{13, 0, "TXT_USER_OTHER_LOGIN_TIPS_TITLE"}, Case{5, 12, "TXT_BASE_ERROR"}}) {
        SCOPED_TRACE(k.title);
        // Closes the dialog of the case before, so that a count of one means this kick's own
        // dialog.
        WindowManager::getInstance()->closeAllWindow();
        first.seen.clear();
        FakeServer server(Kind::Game);
        DispatchMessageManager* c = connect("127.0.0.1", server.port());
        // The client can be connected before the server has taken the connection in, and
        // connection(0) needs the latter.
        ASSERT_TRUE(until([&] { return c->isConnect() && server.connections() == 1; }));
        server.push(server.connection(0), 391683, BodyWriter().u32(k.code).u32(k.subCode).take());
        ASSERT_TRUE(until([] { return !MsgError::records().empty(); }));
        EXPECT_TRUE(c->isClosed());
        EXPECT_TRUE(first.seen.empty());  // not even a listener with a case for it
        ASSERT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 1);
        auto* d = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getTitleNode()->getTitle(), k.title);
        // The server side sees the connection end, so the client closed the socket and did not
        // merely mark itself closed.
        ASSERT_TRUE(until([&] { return !server.connection(0).isOpen(); }));
        // The next case waits for a record to appear and would otherwise find this one.
        MsgError::clearRecords();
        DispatchMessageManager::destroy_dmm();
    }
}

TEST_F(GameConnectionTest, ABroadcastIsShownItsNumberOfTimesFiveSecondsApartAndTheHeartbeatReplyResetsTheSilence) {
    // The rule itself plays no part; the call loads the text that a broadcast of type 0 shows.
    rule("x", "y");
    globals["GLOBAL_NETWORK_HEART_SIM_MAXTIME"] = "10";
    FakeServer server(Kind::Game);
    // The server leaves heartbeats unanswered, so the silence is broken by nothing but the reply
    // pushed by hand.
    server.autoHeartbeat(false);
    DispatchMessageManager* c = connect("127.0.0.1", server.port());
    ASSERT_TRUE(until([&] { return c->isConnect() && server.connections() == 1; }));
    FakeServer::Conn& conn = server.connection(0);

    // Counts the toasts as they appear, with what they showed.
    std::vector<std::pair<std::string, engine::Color3B>> shown;
    std::vector<double> times;
    std::vector<float> scales;  // a bitmap-font label is scaled by size / 34 times the screen scale
    ssize_t visible = 0;
    auto watch = [&] {
        const auto& notices = ClewFont::getInstance()->getShownNotices();
        // A toast is counted when the number on screen rises, and the newest is read, so one new
        // toast a frame is seen. A drop only updates the count for the next rise.
        if (notices.size() > visible) {
            auto* label = dynamic_cast<engine::Label*>(notices.back()->getChildByName(ClewFont::kTextName));
            shown.emplace_back(label != nullptr ? label->getString() : "", label != nullptr ? label->getColor()
                                                                                             : engine::Color3B());
            scales.push_back(label != nullptr ? label->getScale() : 0.f);
            times.push_back(engine::clock::now());
        }
        visible = notices.size();
    };
    server.push(conn, 391686, broadcast(0, 3, "ignored for type 0"));
    server.push(conn, 400001);  // a marker: once it is seen the broadcast was handled
    ASSERT_TRUE(until([&] { return !first.seen.empty(); }));
    EXPECT_EQ(first.seen, std::vector<int>{400001});
    // 600 frames are 20 s. Three toasts 5 s apart take about 10, so a fourth would still be
    // caught.
    for (int i = 0; i < 30 * 20; ++i) {
        frames().step();
        watch();
    }
    const engine::Color3B colour = UiUtil::getFontColorForType(2);
    using Shown = std::vector<std::pair<std::string, engine::Color3B>>;
    EXPECT_EQ(shown, (Shown{{"Closing soon", colour}, {"Closing soon", colour}, {"Closing soon", colour}}));
    for (float scale : scales) EXPECT_FLOAT_EQ(scale, 24.f / 34.f * ui_test::kScale);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1] - times[0], 5.0, 0.05);
    EXPECT_NEAR(times[2] - times[1], 5.0, 0.05);

    shown.clear();
    // Type 1 shows its own content, and a number of 0 still shows it once. The 12 s watched would
    // reveal a repeat.
    server.push(conn, 391686, broadcast(1, 0, "Hello"));
    server.push(conn, 400002);
    ASSERT_TRUE(until([&] { return first.seen.size() == 2; }));
    for (int i = 0; i < 30 * 12; ++i) {
        frames().step();
        watch();
    }
    EXPECT_EQ(shown, (Shown{{"Hello", colour}}));

    // 391682 resets the silence without reaching a listener.
    c->startHeartTest(true);
    // Six seconds are within the limit of 10, and the reply then starts the count again.
    frames().runFor(6.0);
    server.push(conn, 391682);
    server.push(conn, 400003);
    ASSERT_TRUE(until([&] { return first.seen.size() == 3; }, 30 * 3));
    frames().runFor(6.0);  // 12 s since the watch opened, 6 since the reply
    EXPECT_TRUE(MsgError::records().empty());
    // Five more seconds take the silence since the reply from 6 to past 10, where the connection
    // is given up.
    ASSERT_TRUE(until([] { return !MsgError::records().empty(); }, 30 * 5));
    EXPECT_EQ(MsgError::records()[0].lostType, kLostConnectHeartbeat);
    EXPECT_EQ(first.seen, (std::vector<int>{400001, 400002, 400003}));
}

TEST_F(GameConnectionTest, FramesAfterCloseAreDropped) {
    // No server is needed, as the frame is handed straight to onRecv. The same bytes go in before
    // and after the close, so the close alone accounts for the difference.
    DispatchMessageManager* c = connect("127.0.0.1", 1);
    const std::vector<uint8_t> bytes = engine::test::Frame{400001, {0, 0, 0, 0}}.encode();
    c->onRecv(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    EXPECT_EQ(first.seen, std::vector<int>{400001});
    c->closeSocket();
    c->onRecv(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    EXPECT_EQ(first.seen, std::vector<int>{400001});
}

class Window : public MessageRequestDelegate {
public:
    std::vector<int> values;
    void finishMessage(MessageRequest* r) override {
        // Reading a copy leaves the read position of the request's own message where it was. The
        // first word is passed over and the second is the value.
        CMessage copy(*r->getReceiveMes());
        copy.GetLong();
        values.push_back(copy.GetLong());
    }
    void failMessage(MessageRequest*) override {}
};

TEST_F(GameConnectionTest, ARequestObjectGetsItsRepliesThroughTheServer) {
    FakeServer server(Kind::Game);
    server.on(326501, [&server](const engine::test::Frame&, FakeServer::Conn& conn) {
        // Two replies to one request, both with id 391781 (326501 plus 65280): the request object
        // must pass on the second as well as the first.
        server.reply(conn, FakeServer::replyIdFor(326501), BodyWriter().u32(11).take());
        server.reply(conn, FakeServer::replyIdFor(326501), BodyWriter().u32(12).take());
    });
    DispatchMessageManager* c = connect("127.0.0.1", server.port());
    ASSERT_TRUE(until([&] { return c->isConnect(); }));
    Window window;
    auto* request = new MessageRequest();
    request->setDelegate(&window);
    // The delegate and the reply id are set before sending, so the request is ready for a reply as
    // soon as it goes out.
    request->setReceiveMesType(FakeServer::replyIdFor(326501));
    request->sendMessage(new CMessage(326501), true);
    ASSERT_TRUE(until([&] { return window.values.size() == 2; }));
    EXPECT_EQ(window.values, (std::vector<int>{11, 12}));
    // Released while the window it reports to still exists.
    request->release();
}

}  // namespace
