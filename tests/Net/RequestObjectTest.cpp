// Request objects and the shared dispatch on stepped frames: matching by id, the stored copy, every listener from the first body byte, the reply time-out.
#include "Foundation/NetGlobals.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MessageRequest.h"
#include "Net/MsgError.h"
#include "Net/MsgManager.h"
#include "UI/AirBubblesManager.h"
#include "UI/WindowManager.h"

#include "support/fakes/Frame.h"
#include "support/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::Frame;

// A received game-server frame: the leading word 0, then the fields.
CMessage received(int id, std::vector<int32_t> fields) {
    // The body is the word 0 followed by the fields in order, so received(391781, {42}) holds 0,
    // 42 behind a header carrying the id. The frame is built by the encoder and parsed by SetMsg,
    // so tests read it as they would read network bytes.
    BodyWriter body;
    body.u32(0);
    for (int32_t f : fields) body.i32(f);
    const std::vector<uint8_t> bytes = Frame{static_cast<uint32_t>(id), body.take()}.encode();
    CMessage m;
    m.SetMsg(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    return m;
}

// Delegate that logs what the request has stored at each finish and counts failures.
class Window : public MessageRequestDelegate {
public:
    std::vector<int> firstFields;  // of the stored copy, at each finishMessage
    // Runs after the field is logged, so a handler that sends again cannot disturb the entry for
    // the current reply.
    std::function<void(MessageRequest*)> onFinish;
    int failures = 0;
    void finishMessage(MessageRequest* r) override {
        // Reading moves a message's read position, so the fields are taken from a copy and the
        // stored reply stays unread. The first GetLong skips the leading word.
        CMessage copy(*r->getReceiveMes());
        copy.GetLong();
        firstFields.push_back(copy.GetLong());
        if (onFinish) onFinish(r);
    }
    void failMessage(MessageRequest*) override { ++failures; }
};

// Reads the leading word and the first field, or, when greedy, everything and beyond.
class Reader : public DispatchMessageListener {
public:
    explicit Reader(bool greedy = false) : greedy_(greedy) {}
    std::vector<std::pair<int, int>> read;  // (leading word, first field)
    void dispatchMsg(CMessage* m) override {
        // Two separate statements fix the read order; as arguments of one call, the two reads
        // could be evaluated in either order.
        const int lead = m->GetLong();
        const int first = m->GetLong();
        read.emplace_back(lead, first);
        if (greedy_) {
            // The frames here carry at most one field, so these eight reads run past the end. If
            // listeners shared a read position, the next one would no longer see the leading word.
            for (int i = 0; i < 8; ++i) m->GetLong();
        }
    }

private:
    bool greedy_;
};

class RequestObjectTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Only the time-out key has a value, 15 seconds; any other key comes back as its own text.
        NetGlobals::setLookup([](const std::string& key) {
            static const std::map<std::string, std::string> values = {{"GLOBAL_NETWORK_MESSAGE2_TIMEOUT", "15"}};
            const auto it = values.find(key);
            return it != values.end() ? it->second : key;
        });
        // The records are shared by all tests, so they are emptied for the size checks to count
        // from zero.
        MsgError::clearRecords();
    }
    // Destroying the shared dispatch drops listeners a test left registered, so they cannot hear
    // the next test's messages. The base fixture goes last, mirroring SetUp.
    void TearDown() override {
        DispatchMessageManager::destroy_dmm();
        AirBubblesManager::removeIntance();
        NetGlobals::setLookup(nullptr);
        MsgError::clearRecords();
        UiTest::TearDown();
    }
    // Taking the message by value gives a named object whose address can be passed on. getInstance
    // makes the dispatch if there is none.
    static void deliver(CMessage m) { DispatchMessageManager::getInstance()->dispatchMessage(&m); }
};

TEST_F(RequestObjectTest, MatchingByIdStoresTheLastReplyAndTellsTheWindowEachTime) {
    Window window;
    // No receive id is set, so the reply 400001 is accepted although the request sent 326501.
    auto* any = new MessageRequest();
    any->setDelegate(&window);
    any->sendMessage(new CMessage(326501), true);
    deliver(received(400001, {7}));
    EXPECT_EQ(window.firstFields, std::vector<int>{7});  // -1 accepts the first message of any id

    Window second;
    auto* byId = new MessageRequest();
    byId->setDelegate(&second);
    byId->setReceiveMesType(391781);
    byId->sendMessage(new CMessage(326501), true);
    // 391799 is not the awaited id and leaves no trace; the two 391781 replies each reach the
    // window, giving 2, 3.
    deliver(received(391799, {1}));
    deliver(received(391781, {2}));
    deliver(received(391781, {3}));
    EXPECT_EQ(second.firstFields, (std::vector<int>{2, 3}));
    CMessage stored(*byId->getReceiveMes());
    stored.GetLong();
    EXPECT_EQ(stored.GetLong(), 3);
    EXPECT_EQ(second.failures, 0);
    // The windows live on the stack, so the requests pointing at them are released before the test
    // returns.
    any->release();
    byId->release();
}

TEST_F(RequestObjectTest, EveryListenerAndTheStoredCopyReadFromTheFirstBodyByte) {
    for (bool requestFirst : {true, false}) {
        SCOPED_TRACE(requestFirst ? "request registered first" : "greedy reader first");
        // Each round starts with an empty dispatch, so the order of registration is exactly the
        // one chosen below.
        DispatchMessageManager::destroy_dmm();
        Reader greedy(true);
        Reader plain;
        Window window;
        auto* request = new MessageRequest();
        request->setDelegate(&window);
        request->setReceiveMesType(391781);
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        // Sending is what registers the request as a listener, so the place of this call decides
        // whether it hears the reply before or after the greedy reader.
        if (requestFirst) request->sendMessage(new CMessage(326501), true);
        connection->addDispatchListener(&greedy);
        connection->addDispatchListener(&plain);
        if (!requestFirst) request->sendMessage(new CMessage(326501), true);

        deliver(received(391781, {42}));

        EXPECT_EQ(greedy.read, (std::vector<std::pair<int, int>>{{0, 42}}));
        EXPECT_EQ(plain.read, (std::vector<std::pair<int, int>>{{0, 42}}));
        EXPECT_EQ(window.firstFields, std::vector<int>{42});
        // The readers are locals of this round and must be off the list before they go out of
        // scope.
        connection->removeDispatchListener(&greedy);
        connection->removeDispatchListener(&plain);
        request->release();
    }
}

TEST_F(RequestObjectTest, AFinishThatSendsAgainGetsTheNextReplyAndKeepsItsWatch) {
    Window window;
    auto* request = new MessageRequest();
    request->setDelegate(&window);
    request->setReceiveMesType(391781);
    window.onFinish = [](MessageRequest* r) {
        if (r->getTryTimes() == 0) {
            // Raised before sending, so the second reply finds 1 and does not send a third time.
            r->setTryTimes(1);
            r->sendMessage(new CMessage(326501), true);
        }
    };
    request->sendMessage(new CMessage(326501), true);
    deliver(received(391781, {1}));
    // The send happened inside the finish callback. Clearing the wait after that callback would
    // wrongly end the new watch.
    EXPECT_TRUE(request->isWaiting());
    deliver(received(391781, {2}));
    EXPECT_EQ(window.firstFields, (std::vector<int>{1, 2}));
    EXPECT_FALSE(request->isWaiting());
    request->release();
}

TEST_F(RequestObjectTest, SilenceEndsInTheLostConnectionDialogAfterTheTimeOutPlusThirty) {
    Window window;
    auto* request = new MessageRequest();
    // 15 from the lookup plus the fixed 30.
    EXPECT_FLOAT_EQ(request->getTimeout(), 45.f);
    request->setDelegate(&window);
    request->setReceiveMesType(391781);
    request->sendMessage(new CMessage(326501), true);
    // 44.8 is just short of 45, and the further 0.3 reaches 45.1, so the dialog must appear
    // between the two checks.
    frames().runFor(44.8);
    EXPECT_TRUE(MsgError::records().empty());
    frames().runFor(0.3);
    ASSERT_EQ(MsgError::records().size(), 1u);
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
    EXPECT_EQ(MsgError::records()[0].lostType, kLostConnectTimeout);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 1);
    // Longer than another full 45 seconds, so a watch that restarted itself would add a second
    // record.
    frames().runFor(60);
    EXPECT_EQ(MsgError::records().size(), 1u);  // the watch stopped
    request->release();
}

TEST_F(RequestObjectTest, ARequestDestroyedBeforeItsReplyIsSilentAndMakesNoConnection) {
    Window window;
    auto* request = new MessageRequest();
    request->setDelegate(&window);
    request->sendMessage(new CMessage(326501), true);
    request->release();
    // This request accepts any id, so only its release can keep the reply from the window.
    deliver(received(391781, {1}));
    frames().runFor(60);
    EXPECT_TRUE(window.firstFields.empty());
    EXPECT_TRUE(MsgError::records().empty());

    // With the connection gone first, the request's end must not make a new one.
    auto* late = new MessageRequest();
    late->sendMessage(new CMessage(326501), true);
    DispatchMessageManager::destroy_dmm();
    late->release();
    // peekInstance looks without creating; getInstance here would make the very object whose
    // absence is checked.
    EXPECT_EQ(DispatchMessageManager::peekInstance(), nullptr);
}

TEST_F(RequestObjectTest, ReplyCallbacksShareRepliesKeepTheirWatchAndEndWithTheRelease) {
    std::vector<int> first, second;
    auto firstField = [](MessageRequest* r) {
        CMessage copy(*r->getReceiveMes());
        copy.GetLong();
        return copy.GetLong();
    };
    Window window;  // a delegate set alongside stays unused
    auto* a = new MessageRequest();
    a->setDelegate(&window);
    a->setCallback([&](MessageRequest* r) { first.push_back(firstField(r)); });
    auto* b = new MessageRequest();
    // The second reply, 4, makes b release itself while the dispatch is still delivering, so
    // nothing may touch b after that call. The dispatch must also go on serving a, which still
    // gets 3.
    b->setCallback([&](MessageRequest* r) {
        second.push_back(firstField(r));
        if (second.size() == 2) r->release();  // released inside its own callback
    });
    // Both wait for the same id, so one reply has to reach both.
    for (auto* r : {a, b}) {
        r->setReceiveMesType(392459);
        r->sendMessage(new CMessage(327179), true);
    }
    deliver(received(392459, {5}));
    deliver(received(392458, {9}));
    EXPECT_EQ(first, std::vector<int>{5});
    EXPECT_EQ(second, std::vector<int>{5});
    // With a delegate the reply ends the wait; with a callback the request keeps listening.
    EXPECT_TRUE(a->isWaiting());
    EXPECT_TRUE(window.firstFields.empty());

    deliver(received(392459, {4}));
    deliver(received(392459, {3}));  // b is gone
    EXPECT_EQ(first, (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(second, (std::vector<int>{5, 4}));

    // Replies to a callback never stop the watch: without release the lost connection follows.
    frames().runFor(45.2);
    // One record, not two: a times out, while b's watch ended with its release.
    ASSERT_EQ(MsgError::records().size(), 1u);
    EXPECT_EQ(MsgError::records()[0].lostType, kLostConnectTimeout);
    a->release();
}

TEST(HttpLookupAnswer, OnlyAnAddressOrAPlainHostNameIsTaken) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1.2.3.4", "1.2.3.4"},
        {"1.2.3.4\n", "1.2.3.4"},
        {"a.b/c", ""},
        {"", ""},
        {"127.0.0.1,10.0.0.9", "127.0.0.1"},
        {" 10.0.0.9 ;127.0.0.1", "10.0.0.9"},
        {"::1,1.2.3.4", "::1"},
        {"game-2.example.com", "game-2.example.com"},
        {"evil.example/x?", ""},
        {"user@host", ""},
        {",1.2.3.4", ""},
        {std::string(254, 'a'), ""},
    };
    for (const auto& [body, host] : cases) EXPECT_EQ(MsgManager::hostFromLookupAnswer(body), host) << body;
}

}  // namespace
