// The chat window against the fake chat server: the room it opens in, its first lines, channels, sending, the private addressee, older and pushed lines, failure and retry, the rows by kind, the player menu, the say gate, the keyboard and the banner.
#include "Features/Social/ChatCell.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatDataInfo.h"
#include "Features/Social/ChatLayer.h"
#include "Features/Social/ChatTestFrames.h"
#include "Features/Social/PlayerGuestbook.h"

#include "App/Bridges/AdvertManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/ZBase64.h"
#include "Message/MessageCodec.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchTalkManager.h"
#include "Net/IslandRequestsFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/MenuList.h"
#include "UI/TableViewPet.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "platform/JavaSide.h"
#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/scripts/GameScripts.h"
#include "support/ui/ToastText.h"
#include "support/ui/WindowFixture.h"

#include "user_guestbook.pb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using chat_test::b64;
using chat_test::Seen;

using engine::Color3B;
using engine::test::BodyReader;
using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Frame;
using engine::test::Kind;
using engine::test::Touches;
using engine::test::scripts::ChatScripts;
using engine::test::scripts::ChatValues;
using Bytes = std::vector<uint8_t>;

// Drives the chat window, its model and a fake chat server together and checks both what the
// window shows and which frames the server read. The fixture writes the game tables, points the
// chat address at the server and creates the model, which logs in; the window then enters a room,
// fetches its lines and builds its list from the answer. Tests change the server's answers or hold
// them back to stop between two of these steps. The shared listener is registered after the model,
// so waiting for its count to rise means the model has already handled that frame. A window is
// retained when it is created and goes before the model is destroyed.
constexpr int kDefaultRoom = 3;
// The room numbers repeat the rmid values of the tables written by writeTables, where the language
// "en" leads to room 9. A change on one side needs the same change on the other.
constexpr int kKingdomRoom = 5;
constexpr int kPrivateRoom = 7;
constexpr int kLanguageRoom = 9;
// Both limits repeat the charlimit and interval of the chat-room rows. The sending test builds its
// longest accepted text and its waits from them.
constexpr int kCharLimit = 10;
constexpr int kInterval = 5;
constexpr int kOther = 901;

// One chat line as a test writes it, with name and text in plain form; chatBlock does the
// encoding. A sendto of 0 means the line has no addressee, and a uid of 0 gives a system line.
struct Row {
    int msgid;
    int uid;
    std::string name;
    std::string text;
    int sendto = 0;
    std::string sendtoname = "";
    int sendtime = 0;
};

// Packs the rows into one protobuf message and wraps it as a length-carrying block. The result has
// no leading result code: a push of 848899 sends it as it is, while an answer of 848900 needs a
// u32 of 0 in front, which the tests add themselves.
Bytes chatBlock(const std::vector<Row>& rows) {
    GUEST::mUserChat chat;
    for (const Row& r : rows) {
        auto* row = chat.add_chatslist();
        row->set_msgid(r.msgid);
        row->set_uid(r.uid);
        row->set_username(b64(r.name));
        row->set_chattext(b64(r.text));
        row->set_sendto(r.sendto);
        // The addressee's name is Base64 like the sender's name and the text, even when it is
        // empty.
        row->set_sendtoname(b64(r.sendtoname));
        row->set_userexp(150);
        row->set_sendtime(r.sendtime);
    }
    return BodyWriter().block(MessageCodec::encode(chat)).take();
}

// Both ends are included, so lines(81, 100) gives 20 rows and lines(1, 1) gives one. A start above
// the end gives none.
std::vector<Row> lines(int from, int to) {
    std::vector<Row> out;
    for (int id = from; id <= to; ++id) out.push_back({id, kOther, "Bo", "line " + std::to_string(id)});
    return out;
}

std::vector<int> msgids(const std::vector<ChatData*>& rows) {
    std::vector<int> out;
    for (const ChatData* line : rows) out.push_back(line->getMsgid());
    return out;
}

// Turns a design length into the length on the current device. Expected sizes go through it
// wherever the window scales its own, while the banner and keyboard heights in these tests stay
// unscaled.
float s(float v) { return ScaleFactor::getIphoneIpadValue(v); }

/** Hears "Visit_Parnert_Home". */
class VisitWatcher : public engine::Ref {
public:
    VisitWatcher() {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(VisitWatcher::take),
                                                               MenuList::kVisitNotification, nullptr);
    }
    ~VisitWatcher() override {
        // The centre is looked up without creating it, so a watcher that outlives the centre has
        // nothing to leave.
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    }
    void take(engine::Ref* object) {
        auto* boxed = dynamic_cast<engine::Integer*>(object);
        // A notification that carries no Integer is recorded as -1, so it shows up as a wrong uid
        // in the comparison instead of being lost.
        uids.push_back(boxed != nullptr ? boxed->getValue() : -1);
    }
    std::vector<int> uids;
};

// Owns the server, the listener, the touches and one reference to the current window. Tests that
// create a window without open() must store it in the window member and retain it, because
// closeWindow releases it.
class ChatWindowTest : public net_test::IslandRequestsTest {
protected:
    void SetUp() override {
        IslandRequestsTest::SetUp();
        globals["GLOBAL_NETWORK_MESSAGE2_TIMEOUT"] = "10";
        fixtures().sheet("res/ui/chat.plist",
                         {{"icon_my_friend.png", 24, 24}, {"icon_vip_0.png", 40, 20}, {"icon_ranking_global.png", 12, 12},
                          {"9sprites_editbox01_background.png", 30, 30}, {"9sprites_rounded_rect_background.png", 30, 30}},
                         engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/chat.plist");
        writeTables(R"("GLOBAL_SHOW_AD":0)");
        // The address has to be in place before the model is created, since creating the model
        // starts the connection and the login.
        ScDataManager::getInstance()->setChatip("127.0.0.1");
        ScDataManager::getInstance()->setChatPort(server.port());
    }
    void TearDown() override {
        // The window goes first because it works with the model, which is destroyed on the next
        // line. closeWindow does nothing when a test has already closed its window.
        closeWindow();
        ChatDataInfo::destroy();
        ClewFont::getInstance()->reset();
        IslandRequestsTest::TearDown();
    }

    /** The tables a chat window reads; `extra` goes into the globals. */
    void writeTables(const std::string& extra) {
        // The extra text is pasted after a comma inside the globals object, so it must be one or
        // more complete members without a comma at the end. An empty text would leave invalid
        // JSON.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHAT_ROOM_DEFAULT_RMID":3,
            "GLOBAL_CHAT_ROOM_KINGDOM_RMID":5,"GLOBAL_CHAT_ROOM_PRIVATE_RMID":7,"GLOBAL_CHATROOM_GET_NEW_TIME":600,
            "GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":10,)" + extra + "}}");
        rows("chatroom.sc", "chatroom",
             R"({"rmid":3,"charlimit":10,"interval":5,"name":"TXT_ROOM_WORLD"},
                {"rmid":5,"charlimit":10,"interval":5,"name":"TXT_ROOM_KINGDOM"},
                {"rmid":7,"charlimit":10,"interval":5,"name":"TXT_ROOM_PRIVATE"},
                {"rmid":9,"charlimit":10,"interval":5,"name":"TXT_ROOM_EN"})");
        // "en" has a room, "de" has a row whose room is 0, and other keys have no row. The opening
        // test uses all three situations.
        fixtures().json("res/sc/language.sc", R"({"s_language":{"language":[{"lgkey":"en","rmid":9},
            {"lgkey":"de","rmid":0}]}})");
        // The target of a function names the text toasted when a locked function is used, such as
        // "Chat at level 3" for the say function.
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":7001,"unkey":"FUNCTION_VISIT_TOWN","show":1,"target":"TXT_VISIT_LOCKED"},
                {"gfid":7004,"unkey":"FUNCTION_ADD_FRIENDS","show":1,"target":"TXT_ADD_LOCKED"},
                {"gfid":7005,"unkey":"FUNCTION_CHAT_SAY","show":1,"target":"TXT_SAY_LOCKED"})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_ROOM_WORLD":"World","TXT_ROOM_KINGDOM":"Kingdom",
            "TXT_ROOM_PRIVATE":"Private","TXT_ROOM_EN":"English","TXT_CHAT_ENTER_CHATROOM":"Entering",
            "TXT_BASE_CHANNEL":"Channel","TXT_CHAT_SEND_TO_ME_TIPS":"Lines to you","TXT_USER_HAS_MUTED":"Muted",
            "TXT_CHATROOM_PRIVATE_NEED_TARGET_TIPS":"Pick someone","TXT_CHAT_CHARACTER_MAX_TIPS":"At most <$1>",
            "TXT_CHAT_CHARACTER_MIN_TIPS":"Too short","TXT_CHATROOM_MESSAGEWARNING_INTERVAL":"Wait <$1> s",
            "TXT_CHAT_KINGDOM_ROOM_TIPS1":"Join a kingdom first","TXT_INVITE_REWARDS":"Invite",
            "TXT_DON_NOT_SEND_INVITECODE":"Share it instead","TXT_BASE_INVITE":"Share","TXT_SNS_SHARE_TEXT":"Code <$1>",
            "TXT_SAY_LOCKED":"Chat at level 3","TXT_ADD_LOCKED":"Friends later","TXT_VISIT_LOCKED":"Visits later",
            "TXT_VISIT_ISLAND":"Visit","TXT_BASE_DETAIL":"Detail","TXT_BASE_GUESTBOOK":"Guest book",
            "TXT_ADD_TO_FRIEND":"Befriend","TXT_ADD_FRIEND_TIPS":"Request sent","TXT_GET_DATA_FAILED":"Failed",
            "TXT_BASE_TRY_AGAIN":"Again","TXT_BASE_NONE":"just now","TXT_BASE_AGO":"ago","TXT_CHAT_YOU_SAY":"You say",
            "TXT_CHAT_YOU_SEND_TO":"You to","TXT_CHAT_SEND_TO_YOU":"to you","TXT_BASE_SYSTEM":"System",
            "TXT_REFRESH_NEW_DATA_NOTE":"Release for more"}})");
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        fixtures().json("res/conf/controlConf.sc",
                        R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_166X64":"166,64","BUTTON_SIZE_138X47":"138,47"}}})");
        // The loaders run after the files are written, as they read them into the data manager. A
        // test that writes a table again must also load it again.
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadSettingSc();
        freshAccount();
        myAccount->setUsername("Me");
        // State 0 with show 1 leaves a function open. State 1 with show 1 locks it but keeps it on
        // screen, and state 1 with show 0 hides it, as the say test goes through.
        for (const char* key : {"FUNCTION_VISIT_TOWN", "FUNCTION_ADD_FRIENDS", "FUNCTION_CHAT_SAY"}) setFunction(key, 0, 1);
    }
    // State belongs to the player's own entry, show to the game function behind it. The assertion
    // ends only this helper when the key is unknown, so the calling test carries on after the
    // failure is recorded.
    static void setFunction(const std::string& key, int state, int show) {
        ZQUserGameFunction* f = myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(key);
        ASSERT_NE(f, nullptr) << key;
        f->setState(state);
        f->getGameFunction()->setShow(show);
    }
    static void befriend(int uid) {
        auto* record = new ZQFriend();
        record->setFuid(uid);
        myAccount->getPFriendManager()->addFriendForFriend(record);
    }
    static void joinKingdom() {
        auto* guild = new ZQGuildInfo();
        guild->setGuid(44);
        myAccount->getPGuildInfoManager()->setGuildInfo(guild);  // taken over
    }

    /** The model, logged in to the fake chat server. */
    ChatDataInfo* model() {
        // A later call returns the existing model without waiting again and without adding the
        // listener a second time. That matters in tests that open several windows, because a
        // listener added twice could count each frame twice.
        if (ChatDataInfo::peekInstance() == nullptr) {
            ChatDataInfo::getInstance();
            // Registered straight after the model, which is what makes a counted frame one the
            // model has already seen. Waiting for the login answer 848641 then leaves the model
            // ready to enter a room.
            DispatchTalkManager::getInstance()->addDispatchTalkListener(&seen);
            EXPECT_TRUE(until([&] { return seen.count(848641) == 1; }));
        }
        return ChatDataInfo::peekInstance();
    }
    /** The window, shown, with the room's first lines `rows` in. */
    ChatLayer* open(const std::vector<Row>& rows) {
        // The answers are set before the window exists, because showing it leads to the room
        // request and the fetch.
        chat.set(ChatValues{{}, chatBlock(rows), {}});
        model();
        window = ChatLayer::createChat();
        EXPECT_NE(window, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so a failed creation is
        // reported as null and the callers assert on the result.
        if (window == nullptr) return nullptr;
        window->retain();
        window->addAtSceneCenter(false, false);
        // The list is built with the first lines and hidden during a channel change, so a visible
        // list marks the end of loading.
        EXPECT_TRUE(until([&] { return window->getList() != nullptr && window->getList()->isVisible(); }));
        return window;
    }
    // The release pairs with the retain made when the window was created, and the cleared pointer
    // makes a second call harmless. The model and its connection stay, so a test can open another
    // window afterwards.
    void closeWindow() {
        if (window == nullptr) return;
        window->removeWindowFromParent();
        window->release();
        window = nullptr;
        frames().step();
    }
    /** The rooms of the 783617 frames the server read. */
    std::vector<uint32_t> roomsEntered() const {
        std::vector<uint32_t> out;
        // A body too short to hold a number counts as room 0, which is none of the rooms in the
        // table, so a malformed frame fails the comparison.
        for (const auto& f : server.received(ChatScripts::kRoom)) out.push_back(BodyReader(f.body).u32().value_or(0));
        return out;
    }
    /** Marks the end of what the client sent so far: the frames without reply before it have arrived. */
    std::vector<GUEST::mSendUserChat> sentLines() {
        // Leaving the room sends one frame 783618. Frames on one connection arrive in order, so
        // once one more of them is in, every line sent earlier is in as well. This also lets a
        // test prove that nothing was sent, without a fixed wait.
        const std::size_t marks = server.received(783618).size();
        ChatDataInfo::getInstance()->removeChatRoom();
        EXPECT_TRUE(until([&] { return server.received(783618).size() == marks + 1; }));
        std::vector<GUEST::mSendUserChat> out;
        // Reads all the lines since the server started, not those since the last call. A test that
        // calls it in a loop has to compare with a running total.
        for (const auto& f : server.received(ChatLayer::kSendId)) {
            BodyReader in(f.body);
            const auto block = in.block();
            GUEST::mSendUserChat line;
            // The test of the block comes first, so a frame without a block fails the expectation
            // and its data is never read.
            EXPECT_TRUE(block.has_value() && MessageCodec::decode(block->data(), block->size(), line));
            out.push_back(line);
        }
        return out;
    }
    void tap(const engine::Node* node) { touches.tap(Touches::centreOf(node)); }
    // Writes the text straight into the box without starting an edit, so neither the keyboard
    // shield nor the raised window comes into play. The wide-window test goes through real editing
    // instead.
    void type(const std::string& text) { window->getInputBox()->setText(text); }
    // The item is its place in the menu, counted from 0 at the top. The frame after the tap lets
    // the choice take effect before the caller checks it.
    void pick(MenuList* menu, int item) {
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->getMenuListFotIndex(item), nullptr);
        tap(menu->getMenuListFotIndex(item));
        frames().step();
    }
    /** Pulls the list more than 100 past its top inside one touch, then lets go. */
    void pull() {
        TableViewPet* list = window->getList();
        window->touchBegan(Touches::centreOf(list));
        const float view = list->getViewSize().height;
        // The list stands at its top when the offset is the view height minus the content height.
        // With a view of 466 and a content of 2000 that is -1534, and another 101 takes it to
        // -1635, just over the distance that counts as a pull.
        list->setContentOffset(engine::Vec2(0.f, view - list->getContentSize().height - s(101)), false);
        // The window is told of the scroll between the start and the end of the touch, so the pull
        // is known by the time the finger lifts.
        list->scrollViewDidScroll(list);
        window->touchEnded();
    }
    std::vector<std::string> titles(const MenuList* menu) const {
        std::vector<std::string> out;
        for (const engine::Label* l : menu->getLabels()) out.push_back(l->getString());
        return out;
    }

    FakeServer server{Kind::Chat};
    // Built from the server, so it must stay declared after it: members are constructed in the
    // order of their declaration.
    ChatScripts chat{server, {}};
    Seen seen;
    Touches touches;
    ChatLayer* window = nullptr;
};

// --- opening ----------------------------------------------------------------------------------

TEST_F(ChatWindowTest, TheWindowOpensInTheStoredRoomUnlessItIsNoneOrAKingdomRoomWithoutAKingdom) {
    // Room 0 or -1 counts as none and falls to the language's room, and so does the kingdom room
    // without a kingdom. When the language gives no room the default one is used. Room 42 is a
    // stored room, so the language is not asked, and without a table row it also ends at the
    // default.
    const struct {
        int stored;
        const char* language;
        bool kingdom;
        int room;
    } cases[] = {
        {kPrivateRoom, "en", false, kPrivateRoom},
        {0, "en", false, kLanguageRoom},
        {-1, "en", false, kLanguageRoom},
        {kKingdomRoom, "en", false, kLanguageRoom},
        {kKingdomRoom, "en", true, kKingdomRoom},
        {0, "de", false, kDefaultRoom},   // the language's room is 0
        {0, "xx", false, kDefaultRoom},   // no language row: -1
        {0, "", false, kDefaultRoom},     // a first start without a chosen language
        {42, "en", false, kDefaultRoom},  // a room without its chat-room row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.language);
        // An empty language leaves the whole language object out of the settings, which differs
        // from an unknown key such as "xx". The closing braces are added in either case.
        fixtures().json("res/conf/setting.sc", std::string(R"({"s_setting":{"sound":{"music":"false"})") +
                                                   (*c.language ? R"(,"language":{"lgkey":")" + std::string(c.language) + R"("})" : "") + "}}");
        ScDataManager::getInstance()->loadSettingSc();
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->setChatLastrmid(c.stored);
        // The kingdom is cleared for every case, so membership given to one case does not reach
        // the next.
        myAccount->getPGuildInfoManager()->setGuildInfo(nullptr);
        if (c.kingdom) joinKingdom();
        EXPECT_EQ(ChatLayer::openingRoom(), c.room);
    }
    // The last case, a stored room without its row, opens the window in the default room.
    ASSERT_NE(open(lines(1, 1)), nullptr);
    EXPECT_EQ(roomsEntered(), std::vector<uint32_t>{kDefaultRoom});
    EXPECT_EQ(window->getChannelLabel()->getString(), "Channel: World");
}

TEST_F(ChatWindowTest, OpeningEntersTheRoomAndTheFirstLinesBuildTheHeaderTheInputRowAndTheList) {
    ScDataManager::getInstance()->setChatLastrmid(0);
    model();
    chat.set(ChatValues{{}, {}, {}});
    server.on(ChatScripts::kFetch, [](const Frame&, FakeServer::Conn&) {});  // held back until the test answers
    window = ChatLayer::createChat();
    ASSERT_NE(window, nullptr);
    window->retain();
    EXPECT_EQ(window->getTag(), ChatLayer::kWindowTag);
    window->addAtSceneCenter(false, false);
    ASSERT_NE(window->getEnteringLabel(), nullptr);
    EXPECT_EQ(window->getEnteringLabel()->getString(), "Entering: English");
    // The fetch comes after the room has answered, so once it has arrived the room request can be
    // read as well.
    ASSERT_TRUE(until([&] { return server.received(ChatScripts::kFetch).size() == 1; }));
    EXPECT_EQ(roomsEntered(), std::vector<uint32_t>{kLanguageRoom});
    EXPECT_EQ(window->getList(), nullptr) << "built only with the first lines";

    const int before = seen.count(848900);
    // The reply goes to the newest connection. The leading 0 is the result code and the lines
    // follow it.
    server.reply(server.connection(server.connections() - 1), 848900,
                 BodyWriter().u32(0).raw(chatBlock({{1, kOther, "Bo", "hi"}, {2, kOther, "Bo", "%s%n%x"}})).take());
    ASSERT_TRUE(until([&] { return seen.count(848900) == before + 1; }));
    EXPECT_EQ(window->getEnteringLabel(), nullptr);
    ASSERT_NE(window->getChannelLabel(), nullptr);
    EXPECT_EQ(window->getChannelLabel()->getString(), "Channel: English");
    EXPECT_EQ(window->getTipLabel()->getString(), "");
    // The box takes its limit from the charlimit of the entered room's table row.
    EXPECT_EQ(window->getInputBox()->getMaxLength(), kCharLimit);
    EXPECT_EQ(window->getInputBox()->getTag(), ChatLayer::kInputTag);
    ASSERT_NE(window->getList(), nullptr);
    EXPECT_EQ(msgids(window->getRows()), (std::vector<int>{1, 2}));
    ASSERT_NE(window->rowAt(1), nullptr);
    // A text full of format marks must reach the label untouched. Passed as a printf-style format,
    // %s and %n would make the call read or write through arguments that were never given.
    EXPECT_EQ(window->rowAt(1)->getTextLabel()->getString(), "%s%n%x") << "shown as text";
}

TEST_F(ChatWindowTest, AWindowOpenedBeforeTheChatLoginEntersTheRoomOnceTheLoginIsAnswered) {
    // The town creates the model as it shows, so a quick tap opens the window while the chat
    // connection is still connecting or logging in: the room must follow the login.
    ScDataManager::getInstance()->setChatLastrmid(kDefaultRoom);
    chat.set(ChatValues{{}, chatBlock(lines(1, 3)), {}});
    // The login is held back until the test answers it.
    server.on(ChatScripts::kLogin, [](const Frame&, FakeServer::Conn&) {});
    // The model is created directly because model() waits for the login answer, which this test
    // holds back. The listener is still added after the model to keep the order the counts rely
    // on.
    ChatDataInfo::getInstance();
    DispatchTalkManager::getInstance()->addDispatchTalkListener(&seen);
    window = ChatLayer::createChat();
    ASSERT_NE(window, nullptr);
    window->retain();
    window->addAtSceneCenter(false, false);
    EXPECT_FALSE(DispatchTalkManager::getInstance()->isConnect()) << "the window opened before the connection";
    ASSERT_TRUE(until([&] { return server.received(ChatScripts::kLogin).size() == 1; }));
    // Ten frames give the window time to send a room request too early, so the empty list of rooms
    // below means something.
    frames().run(10);
    EXPECT_TRUE(roomsEntered().empty()) << "no room before the login is answered";
    EXPECT_EQ(window->getFailureLabel(), nullptr);
    ASSERT_NE(window->getEnteringLabel(), nullptr);

    server.reply(server.connection(server.connections() - 1), 848641, BodyWriter().u32(0).take());
    ASSERT_TRUE(until([&] { return window->getRows().size() == 3; }));
    EXPECT_EQ(msgids(window->getRows()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(roomsEntered(), std::vector<uint32_t>{kDefaultRoom});
    // The wait for the login must not pile up requests: one room and one fetch bring in all three
    // lines.
    EXPECT_EQ(server.received(ChatScripts::kFetch).size(), 1u);
    EXPECT_EQ(window->getFailureLabel(), nullptr);
}

TEST_F(ChatWindowTest, ASecondOpeningWhileTheWindowSlidesInLeavesOneWindowWhoseLinesLoad) {
    ScDataManager::getInstance()->setChatLastrmid(kDefaultRoom);
    chat.set(ChatValues{{}, chatBlock(lines(1, 3)), {}});
    model();
    // What a chat button does: the window created and, when there is one, slid in dimmed.
    const auto tapChat = [] {
        ChatLayer* opened = ChatLayer::createChat();
        if (opened == nullptr) return opened;
        opened->retain();
        opened->addAtSceneCenter(true, true);
        return opened;
    };
    // The clean-up sits in a destructor, so it runs even when an assertion leaves the test early.
    struct Extra {  // a second window, should one open, goes with the test
        ChatLayer* window = nullptr;
        ~Extra() {
            if (window == nullptr) return;
            window->removeWindowFromParent();
            window->release();
        }
    };
    window = tapChat();
    ASSERT_NE(window, nullptr);
    frames().step();
    // This makes sure the second tap really falls into the slide. If the window had already
    // arrived, the case named by the test would not be exercised.
    ASSERT_FALSE(window->getIsMoveOver()) << "still sliding in";
    Extra second{tapChat()};
    EXPECT_EQ(second.window, nullptr) << "a second tap opens no second window";

    // The refused second tap must not disturb the first window, whose lines are still on their way
    // at that point.
    ASSERT_TRUE(until([&] { return window->getRows().size() == 3; }));
    EXPECT_EQ(msgids(window->getRows()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(roomsEntered(), std::vector<uint32_t>{kDefaultRoom}) << "the room asked once";
    EXPECT_EQ(server.received(ChatScripts::kFetch).size(), 1u);
    Extra third{tapChat()};
    EXPECT_EQ(third.window, nullptr) << "nor once it is open";

    // Once closed, the button opens the window again, and its lines load.
    closeWindow();
    window = tapChat();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(until([&] { return window->getRows().size() == 3; }));
    // The second window entered the room again by itself, so the same room stands in the list
    // twice.
    EXPECT_EQ(roomsEntered(), (std::vector<uint32_t>{kDefaultRoom, kDefaultRoom}));
}

TEST_F(ChatWindowTest, TheListIsAsHighAsTheSpaceTheBannerLeaves) {
    auto& java = engine::platform::JavaSide::getInstance();
    // The height comes from a Java call that returns it as text. The registration sits on a shared
    // instance, so it is taken back at the end of the test.
    java.registerStatic("com/fennmoor/ads/AdsNdk", "adsBannerHeight", "()Ljava/lang/String;",
                        [](const std::vector<engine::platform::JArg>&) -> engine::platform::JResult { return std::string("25"); });
    for (const bool banner : {false, true}) {
        SCOPED_TRACE(banner);
        writeTables(banner ? R"("GLOBAL_SHOW_AD":1)" : R"("GLOBAL_SHOW_AD":0)");
        const float height = banner ? 25.f : 0.f;
        ASSERT_NE(open({{1, kOther, "Bo", "hi"}}), nullptr);
        // The list loses twice the banner's height and starts that much higher, so its top edge
        // stays where it was. With a banner of 25 it is 50 shorter and 50 further up.
        EXPECT_FLOAT_EQ(window->getList()->getViewSize().height, s(466) - 2 * height);
        EXPECT_FLOAT_EQ(window->getList()->getPositionY(), s(80) + 2 * height);
        EXPECT_FLOAT_EQ(window->getList()->getViewSize().width, s(895));
        closeWindow();
    }
    java.unregisterStatic("com/fennmoor/ads/AdsNdk", "adsBannerHeight", "()Ljava/lang/String;");
}

// --- rows -------------------------------------------------------------------------------------

TEST_F(ChatWindowTest, RowsAreBuiltByTheLinesKindWithTheirStripesHeightAndAge) {
    // The friendship is made before the window opens, so the friend icon is expected on both lines
    // from this player.
    befriend(kOther);
    const int now = TimeManager::getInstance()->getCurrentTime();
    const std::string longText(300, 'w');
    ASSERT_NE(open({{1, kOther, "Bo", "other", 0, "", now},
                    {2, kUid, "Me", "mine", 0, "", now - 120},
                    {3, kUid, "Me", "to Al", 902, "Al", now},
                    {4, kOther, "Bo", "to me", kUid, "Me", now},
                    {5, 0, "", longText, kUid, "Me", now}}),
              nullptr);
    // Missing labels are written as null here and compared as empty strings below, so one loop can
    // check rows that have a prefix, a name, both or neither.
    const struct {
        const char* what;
        int uid;  // the row's uid: the addressee of the own private line
        const char* prefix;
        const char* name;
        bool friendIcon;
        bool systemBadge;
    } rows[] = {
        {"another player's line", kOther, nullptr, "Bo", true, false},
        {"the own line", kUid, "You say:", nullptr, false, false},
        {"the own private line", 902, "You to:", "Al", false, false},
        {"a private line to the player", kOther, "to you:", "Bo", true, false},
        {"a system line", 0, nullptr, nullptr, false, true},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.what);
        ChatCell* row = window->rowAt(static_cast<ssize_t>(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getUid(), r.uid);
        EXPECT_EQ(row->getPrefixLabel() != nullptr ? row->getPrefixLabel()->getString() : "", r.prefix ? r.prefix : "");
        EXPECT_EQ(row->getNameLabel() != nullptr ? row->getNameLabel()->getString() : "", r.name ? r.name : "");
        EXPECT_EQ(row->getFriendIcon() != nullptr, r.friendIcon);
        EXPECT_EQ(row->getSystemBadge() != nullptr, r.systemBadge);
        EXPECT_EQ(row->getbgColor(), i % 2 == 0 ? ChatCell::kEven : ChatCell::kOdd);
    }
    EXPECT_EQ(window->rowAt(0)->getTimeLabel()->getString(), "(just now ago)");
    EXPECT_EQ(window->rowAt(1)->getTimeLabel()->getString(), "(" + UiUtil::timeStringFromSecond(120, 2) + " ago)");
    // The expected height is measured with the font size and width the row uses, and the row adds
    // 72 around the text. The comparison with a single "x" proves that the long text really wraps;
    // without it a one-line measurement would go unnoticed.
    const float wrapped = UiUtil::getTTFFontSize(longText, UiUtil::getSystemSize(17), static_cast<int>(s(817))).height;
    EXPECT_GT(wrapped, UiUtil::getTTFFontSize("x", UiUtil::getSystemSize(17), static_cast<int>(s(817))).height);
    EXPECT_FLOAT_EQ(window->rowAt(4)->getContentSize().height, s(72) + wrapped);
    EXPECT_FLOAT_EQ(window->tableCellSizeForIndex(window->getList(), 4).height, s(72) + wrapped);

    // The ages renew every second; a touched row is highlighted until another is touched.
    TimeManager* clock = TimeManager::getInstance();
    // The clock jumps 61 seconds, and running 1.1 seconds of frames lets the renewal that comes
    // every second happen at least once. The line sent "just now" must then show another age.
    clock->setTimeValue(clock->getTimeValue() + 61);
    frames().runFor(1.1);
    EXPECT_NE(window->rowAt(0)->getTimeLabel()->getString(), "(just now ago)");
    window->tableCellTouched(window->getList(), window->getList()->cellAtIndex(1));
    EXPECT_EQ(window->rowAt(1)->getbgColor(), ChatCell::kHighlight);
    window->tableCellTouched(window->getList(), window->getList()->cellAtIndex(2));
    // Row 1 has to get its own odd stripe back when row 2 takes the highlight. Touching an odd row
    // first and an even one next would reveal a restore that always used the same colour.
    EXPECT_EQ(window->rowAt(1)->getbgColor(), ChatCell::kOdd);
    EXPECT_EQ(window->rowAt(2)->getbgColor(), ChatCell::kHighlight);
}

// --- channels ---------------------------------------------------------------------------------

TEST_F(ChatWindowTest, TheChannelMenuListsItsRoomsAndChangesRoomOnlyWhereThePlayerMayGo) {
    ScDataManager::getInstance()->setChatLastrmid(kDefaultRoom);
    ASSERT_NE(open(lines(1, 3)), nullptr);
    window->channelButtonPressed();
    MenuList* menu = window->getChannelMenu();
    ASSERT_NE(menu, nullptr);
    // The language's room stands first, then world, kingdom and private. The titles and the room
    // numbers run in parallel, so a place in one is the same place in the other.
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"English", "World", "Kingdom", "Private"}));
    EXPECT_EQ(window->getChannelRooms(), (std::vector<int>{kLanguageRoom, kDefaultRoom, kKingdomRoom, kPrivateRoom}));

    // Choosing the room the player is already in sends nothing and leaves the three rows alone.
    pick(menu, 1);  // the current room
    EXPECT_EQ(roomsEntered(), std::vector<uint32_t>{kDefaultRoom});
    EXPECT_EQ(window->getRows().size(), 3u);

    window->channelButtonPressed();
    pick(window->getChannelMenu(), 2);  // the kingdom room without a kingdom
    EXPECT_EQ(ui_test::lastToastText(), "Join a kingdom first");
    EXPECT_EQ(roomsEntered(), std::vector<uint32_t>{kDefaultRoom});
    EXPECT_TRUE(window->getList()->isVisible());

    // The new lines are put in place before the choice, as the server may be asked at once.
    chat.set(ChatValues{{}, chatBlock(lines(50, 51)), {}});
    window->channelButtonPressed();
    pick(window->getChannelMenu(), 3);
    // These checks run before the server's answer is waited for. The change itself empties the
    // rows, hides the list and disables the box, and the arriving lines bring the list and the box
    // back.
    EXPECT_TRUE(window->getRows().empty()) << "emptied before the new lines";
    EXPECT_FALSE(window->getList()->isVisible());
    EXPECT_EQ(window->getEnteringLabel()->getString(), "Entering: Private");
    EXPECT_EQ(window->getInputBox()->getText(), "");
    EXPECT_FALSE(window->getInputBox()->isEnabled());
    ASSERT_TRUE(until([&] { return window->getList()->isVisible(); }));
    EXPECT_EQ(roomsEntered(), (std::vector<uint32_t>{kDefaultRoom, kPrivateRoom}));
    EXPECT_EQ(msgids(window->getRows()), (std::vector<int>{50, 51}));
    EXPECT_EQ(window->getChannelLabel()->getString(), "Channel: Private");
    EXPECT_EQ(window->getTipLabel()->getString(), "Lines to you");
    EXPECT_TRUE(window->getInputBox()->isEnabled());
}

TEST_F(ChatWindowTest, ARoomPushBetweenTheRoomChangeAndItsLinesReadsOnlyLinesTheWindowHolds) {
    ASSERT_NE(open(lines(1, 5)), nullptr);
    // Holding the fetch back keeps the window between two rooms: the old rows are gone and the new
    // ones are not in yet.
    server.on(ChatScripts::kFetch, [](const Frame&, FakeServer::Conn&) {});  // the new room's lines wait
    window->channelButtonPressed();
    pick(window->getChannelMenu(), 3);
    ASSERT_TRUE(until([&] { return server.received(ChatScripts::kFetch).size() == 2; }));
    const int pushes = seen.count(848899);
    server.push(server.connection(server.connections() - 1), 848899, chatBlock({{60, kOther, "Bo", "pushed"}}));
    ASSERT_TRUE(until([&] { return seen.count(848899) == pushes + 1; }));
    // The pushed line is shown although the room's own lines are still awaited, and it stands
    // alone because the old rows were dropped.
    EXPECT_EQ(msgids(window->getRows()), std::vector<int>{60});
    for (ChatData* line : window->getRows()) EXPECT_EQ(line->getChattext(), "pushed");

    const int answers = seen.count(848900);
    server.reply(server.connection(server.connections() - 1), 848900,
                 BodyWriter().u32(0).raw(chatBlock(lines(70, 71))).take());
    ASSERT_TRUE(until([&] { return seen.count(848900) == answers + 1; }));
    EXPECT_EQ(msgids(window->getRows()), (std::vector<int>{70, 71}));
}

TEST_F(ChatWindowTest, PushedLinesAreAppendedAndTakenFromTheModel) {
    ASSERT_NE(open(lines(1, 2)), nullptr);
    const int pushes = seen.count(848899);
    server.push(server.connection(server.connections() - 1), 848899,
                chatBlock({{2, kOther, "Bo", "again"}, {3, kOther, "Bo", "new"}}));
    ASSERT_TRUE(until([&] { return seen.count(848899) == pushes + 1; }));
    EXPECT_EQ(msgids(window->getRows()), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ChatDataInfo::getInstance()->getAddMeassage().empty());
    // An offset of 0 shows the bottom of a long list, where the newest line is. A list shorter
    // than its view is held at the top: a view of 466 with a content of 300 gives 166.
    EXPECT_EQ(window->getList()->getContentOffset().y, std::max(0.f, window->getList()->getViewSize().height -
                                                                      window->getList()->getContentSize().height));
}

TEST_F(ChatWindowTest, APushRepeatedShowsItsLineOnceAndPushesWithoutAWindowStayBounded) {
    ASSERT_NE(open(lines(1, 1)), nullptr);
    FakeServer::Conn& conn = server.connection(server.connections() - 1);
    const int pushes = seen.count(848899);
    for (int i = 0; i < 20; ++i) {
        server.push(conn, 848899, chatBlock({{1, kOther, "Bo", "fetched"}, {2, kOther, "Bo", "two"}, {3, kOther, "Bo", "three"}}));
    }
    // The same line twice inside one push must also give one row, besides the repeats over the 20
    // pushes above. Together they make the 21 frames waited for.
    server.push(conn, 848899, chatBlock({{4, kOther, "Bo", "four"}, {4, kOther, "Bo", "four"}}));
    ASSERT_TRUE(until([&] { return seen.count(848899) == pushes + 21; }));
    EXPECT_EQ(msgids(window->getRows()), (std::vector<int>{1, 2, 3, 4}));

    // With no window the lines wait for one that never takes them: the newest few, each once.
    closeWindow();
    std::vector<Row> many;
    for (int id = 100; id < 130; ++id) many.push_back({id, kOther, "Bo", "x"});
    const int before = seen.count(848899);
    server.push(conn, 848899, chatBlock(many));
    // The second push repeats ids 120 to 129, which the model already holds, so it must not fill
    // the store with copies.
    server.push(conn, 848899, chatBlock(std::vector<Row>(many.end() - 10, many.end())));
    ASSERT_TRUE(until([&] { return seen.count(848899) == before + 2; }));
    std::vector<int> newest;
    // The expected ids are counted back from 130 by the number the model keeps, so the test
    // follows a change of that constant. A limit of 10, for example, would leave 120 to 129.
    for (int id = 130 - static_cast<int>(ChatDataInfo::kPushedKept); id < 130; ++id) newest.push_back(id);
    EXPECT_EQ(msgids(ChatDataInfo::getInstance()->getAddMeassage()), newest);
}

// --- sending ----------------------------------------------------------------------------------

TEST_F(ChatWindowTest, SendingChecksInOrderAndSendsTheLineWithALocalEcho) {
    ScDataManager::getInstance()->setChatLastrmid(kDefaultRoom);
    ASSERT_NE(open(lines(1, 2)), nullptr);
    const std::string exact(kCharLimit, 'a');
    // The cases run in order in one window and share its send timer. A null toast means the line
    // is sent, "dialog" means the invite-code window opens, and other texts are the toast
    // expected.
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::string text;
        const char* toast;  // null: sent
    } cases[] = {
        {"muted, whatever else holds", [] { myAccount->setState(3); }, "hello", "Muted"},
        {"one byte over the limit", [] {}, exact + "b", "At most 10"},
        {"an empty box", [] {}, "", "Too short"},
        {"exactly the limit", [] {}, exact, nullptr},
        {"again within the interval", [] {}, "hello", "Wait 5 s"},
        {"after the interval", [this] { frames().runFor(kInterval + 0.2); }, "hello", nullptr},
        {"the invite code in another case",
         [this] {
             // Waiting out the interval first makes sure the code check is what stops this line.
             // The text has 9 bytes, so it also stays within the limit of 10.
             frames().runFor(kInterval + 0.2);
             myAccount->setIncode("AbC123");
         },
         "my abc123", "dialog"},
        {"an empty code blocks nothing", [] { myAccount->setIncode(""); }, "%s abc", nullptr},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is reset before the case's own set-up runs, so the muted case can set it again
        // and the following ones start unmuted.
        myAccount->setState(0);
        c.setUp();
        const std::size_t rows = window->getRows().size();
        const int windows = WindowManager::getInstance()->getOpenWindowCount();
        ClewFont::getInstance()->reset();
        type(c.text);
        window->sendButtonPressed();
        if (c.toast == nullptr) {
            ++sent;
            ASSERT_EQ(window->getRows().size(), rows + 1);
            const ChatData* echo = window->getRows().back();
            // The echo is added at once with message id 0, without waiting for the server to
            // number the line. Code that counts with ids has to expect this 0 among the rows.
            EXPECT_EQ(echo->getMsgid(), 0);
            EXPECT_EQ(echo->getChattext(), c.text);
            EXPECT_EQ(echo->getUid(), kUid);
            EXPECT_EQ(echo->getUsername(), "Me");
            EXPECT_EQ(echo->getState(), static_cast<int>(ChatLineState::OwnPublic));
            EXPECT_EQ(window->getInputBox()->getText(), "");
        } else if (std::string(c.toast) == "dialog") {
            EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), windows + 1);
            EXPECT_EQ(window->getRows().size(), rows);
            // Its one button shares the code instead.
            auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
            ASSERT_NE(dialog, nullptr);
            auto& java = engine::platform::JavaSide::getInstance();
            std::vector<std::string> shared;
            // The callback writes into a local vector held by reference, so it has to be
            // unregistered before that vector goes out of scope.
            java.registerStatic("com/tarnwick/pets/ggplay/AppActivity", "share", "(Ljava/lang/String;)V",
                                [&](const std::vector<engine::platform::JArg>& args) -> engine::platform::JResult {
                                    shared.push_back(args.empty() ? "" : std::get<std::string>(args[0]));
                                    return std::monostate{};
                                });
            ASSERT_TRUE(dialog->btnCallBack);
            dialog->btnCallBack(CommonDialog::kLeftName, dialog->getLeftButton(), TouchReleased);
            // The typed text matched without regard to case, while the shared text carries the
            // code as the account stores it.
            EXPECT_EQ(shared, std::vector<std::string>{"Code AbC123"});
            java.unregisterStatic("com/tarnwick/pets/ggplay/AppActivity", "share", "(Ljava/lang/String;)V");
            dialog->removeWindowFromParent();
        } else {
            EXPECT_EQ(ui_test::lastToastText(), c.toast);
            EXPECT_EQ(window->getRows().size(), rows);
        }
        const auto frames = sentLines();
        // The total holds for refused lines too: it stays the same, which shows that neither the
        // toast cases nor the dialog let anything through.
        ASSERT_EQ(frames.size(), sent);
        if (c.toast == nullptr) {
            EXPECT_EQ(frames.back().lrmid(), kDefaultRoom);
            EXPECT_EQ(frames.back().lsendto(), 0);
            // Outgoing text is plain, unlike the incoming names and texts, which arrive in Base64.
            EXPECT_EQ(frames.back().chartext(), c.text) << "as typed, not encoded";
        }
    }
}

TEST_F(ChatWindowTest, InAWindowAsWideAsTheListATapOnTheBoxsMiddleEditsAndATapOnTheSendButtonSends) {
    // The window preset of the demo data set: 960 x 640 inside, room for the 895-wide list and
    // for the input row, whose send button is placed from the content's right edge.
    std::string sizes = ui_test::kWindowSizes;
    // Both pairs must occur in the fixture's sizes. If one did not, find would return npos and
    // replace would throw out_of_range, so a changed preset stops the test here.
    sizes.replace(sizes.find("900,600"), 7, "1000,720");
    sizes.replace(sizes.find("860,560"), 7, "960,640");
    fixtures().json("res/conf/windowSizeConf.sc", sizes);
    ScDataManager::getInstance()->loadLogoSC();
    ScDataManager::getInstance()->setChatLastrmid(kDefaultRoom);
    ASSERT_NE(open(lines(1, 2)), nullptr);
    ASSERT_FLOAT_EQ(window->getContent()->getContentSize().width, s(960));
    engine::EditBox* box = window->getInputBox();
    ButtonNormal* send = window->getSendButton();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(send, nullptr);
    // Compared in world coordinates, as the two need not share a parent: the box's right edge must
    // lie left of the button's left edge. An overlap would let one of them take the other's taps.
    EXPECT_LT(box->convertToWorldSpace(engine::Vec2(box->getContentSize().width, 0.f)).x,
              send->convertToWorldSpace(engine::Vec2::ZERO).x)
        << "the send button lies right of the whole box";

    tap(box);
    frames().step();
    ASSERT_TRUE(box->isEditing()) << "a tap on the box's middle edits";
    box->typeText("hello");
    box->endEditing();
    // The scene's shield of the editing goes shortly after it ends.
    ASSERT_TRUE(frames().runUntil([&] { return scene()->getChildByTag(ChatLayer::kShieldTag) == nullptr; }, 60));
    EXPECT_FALSE(box->isEditing());

    tap(send);
    frames().step();
    ASSERT_EQ(window->getRows().size(), 3u);
    EXPECT_EQ(window->getRows().back()->getChattext(), "hello");
    const auto said = sentLines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].chartext(), "hello");
    EXPECT_EQ(said[0].lrmid(), kDefaultRoom);
    EXPECT_FALSE(box->isEditing()) << "the send button's tap does not edit the box";
}

TEST_F(ChatWindowTest, APrivateLineNeedsItsAddresseeWhoIsPickedByTheNameAndDroppedWithTheLeadingSpace) {
    ScDataManager::getInstance()->setChatLastrmid(kPrivateRoom);
    ASSERT_NE(open({{1, kOther, "Bob", "hi"}, {2, 902, "Al", "yo"}}), nullptr);
    // In the private room a valid text is not enough. Without an addressee the line is refused
    // before anything is sent.
    type("hello");
    window->sendButtonPressed();
    EXPECT_EQ(ui_test::lastToastText(), "Pick someone");

    frames().step();
    ASSERT_NE(window->rowAt(0), nullptr);
    tap(window->rowAt(0)->getNameLabel());
    frames().step();
    EXPECT_EQ(window->getTargetName(), "Bob");
    EXPECT_EQ(window->getTargetUid(), kOther);
    // Choosing a name puts one space into the box. While it is there the addressee holds, and a
    // box emptied of it drops a name of 3 or more bytes on the next frame.
    EXPECT_EQ(window->getInputBox()->getText(), " ");
    ASSERT_NE(window->getNameTag(), nullptr);
    const float tag = window->getNameTag()->getContentSize().width;
    // The name tag pushes the box to the right and takes its width from it. With a tag of 50 in
    // unscaled lengths the box starts at 140 instead of 86 and is 548 wide instead of 600.
    EXPECT_FLOAT_EQ(window->getInputBox()->getPositionX(), s(86) + tag + s(4));
    EXPECT_FLOAT_EQ(window->getInputBox()->getContentSize().width, s(600) - tag - s(2));
    EXPECT_EQ(window->getPlayerMenu(), nullptr) << "the name's tap is not a row touch";

    window->sendButtonPressed();
    EXPECT_EQ(ui_test::lastToastText(), "Too short") << "only the leading space";
    type(" hey");
    window->sendButtonPressed();
    ASSERT_EQ(window->getRows().size(), 3u);
    const ChatData* echo = window->getRows().back();
    // The addressee makes the echo a private line of the player's own, where the lines in the
    // sending test are public.
    EXPECT_EQ(echo->getState(), static_cast<int>(ChatLineState::OwnPrivate));
    EXPECT_EQ(echo->getSendtoname(), "Bob");
    const auto sent = sentLines();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].lsendto(), kOther);
    EXPECT_EQ(sent[0].lrmid(), kPrivateRoom);
    frames().step();
    EXPECT_EQ(window->getTargetName(), "") << "the emptied box drops the addressee on the next frame";
    EXPECT_EQ(window->getNameTag(), nullptr);
    EXPECT_FLOAT_EQ(window->getInputBox()->getPositionX(), s(86));

    // A name shorter than 3 bytes stays even in an empty box.
    ASSERT_NE(window->rowAt(1), nullptr);
    tap(window->rowAt(1)->getNameLabel());
    frames().step();
    EXPECT_EQ(window->getTargetName(), "Al");
    type("");
    frames().step();
    // The emptied box is noticed on a frame, so two are run to give a wrong drop the chance to
    // happen.
    frames().step();
    EXPECT_EQ(window->getTargetName(), "Al");
}

TEST_F(ChatWindowTest, AChannelChangeKeepsTheAddresseeOnlyInThePrivateRoom) {
    for (const int room : {kPrivateRoom, kLanguageRoom}) {
        SCOPED_TRACE(room);
        // Entering a room stores it, so the default is set again for the second round, which would
        // otherwise start in the room chosen by the first.
        ScDataManager::getInstance()->setChatLastrmid(kDefaultRoom);
        ASSERT_NE(open({{1, kOther, "Bob", "hi"}}), nullptr);
        frames().step();
        ASSERT_NE(window->rowAt(0), nullptr);
        tap(window->rowAt(0)->getNameLabel());
        frames().step();
        ASSERT_EQ(window->getTargetName(), "Bob");
        window->channelButtonPressed();
        const auto& rooms = window->getChannelRooms();
        // The menu item is found from the room number, so the test does not depend on the order of
        // the channels.
        pick(window->getChannelMenu(), static_cast<int>(std::find(rooms.begin(), rooms.end(), room) - rooms.begin()));
        frames().step();
        EXPECT_EQ(window->getTargetName(), room == kPrivateRoom ? "Bob" : "");
        EXPECT_EQ(window->getInputBox()->getText(), room == kPrivateRoom ? " " : "");
        // The new room's lines are in before the window goes, so none reaches the next window.
        ASSERT_TRUE(until([&] { return window->getList()->isVisible(); }));
        closeWindow();
    }
}

// --- older lines ------------------------------------------------------------------------------

TEST_F(ChatWindowTest, APullPastTheTopFetchesOlderLinesOnceAndInsertsThemAboveWithTheStripesKept) {
    ASSERT_NE(open(lines(81, 100)), nullptr);
    server.on(ChatScripts::kFetch, [](const Frame&, FakeServer::Conn&) {});  // answered by the test
    const Color3B firstColour = ChatCell::kEven;  // row 0's stripe
    pull();
    EXPECT_TRUE(window->isHeaderRow());
    // The pull adds one placeholder row above the 20 lines, and it stays until the answer comes.
    ASSERT_EQ(window->getRows().size(), 21u);
    ASSERT_TRUE(until([&] { return server.received(ChatScripts::kFetch).size() == 2; }));
    const Bytes asked = server.received(ChatScripts::kFetch)[1].body;
    BodyReader fetch(asked);
    fetch.u32();
    // The room number before this is skipped. For rows 81 to 100 the window asks with 80 and 60,
    // two steps of 20 down from the newest id.
    EXPECT_EQ(fetch.u32(), 80u);
    EXPECT_EQ(fetch.u32(), 60u);

    pull();  // while loading
    window->touchBegan(engine::Vec2(5.f, 5.f));  // outside the list during the load
    window->touchEnded();
    EXPECT_TRUE(window->isHeaderRow()) << "an outside touch leaves the loading state alone";
    const std::size_t fetches = server.received(ChatScripts::kFetch).size();

    const int answers = seen.count(848900);
    server.reply(server.connection(server.connections() - 1), 848900,
                 BodyWriter().u32(0).raw(chatBlock({{79, kOther, "Bo", "79"}, {78, kOther, "Bo", "78"}, {77, kOther, "Bo", "77"}})).take());
    ASSERT_TRUE(until([&] { return seen.count(848900) == answers + 1; }));
    EXPECT_EQ(fetches, 2u) << "no second load";
    EXPECT_FALSE(window->isHeaderRow());
    std::vector<int> expected{77, 78, 79};
    for (int id = 81; id <= 100; ++id) expected.push_back(id);
    EXPECT_EQ(msgids(window->getRows()), expected) << "the placeholder went once";
    // Scrolls to the top so that the inserted rows and the first old one are on show before their
    // cells are read.
    window->getList()->setContentOffset(engine::Vec2(0.f, window->getList()->getViewSize().height -
                                                              window->getList()->getContentSize().height));
    ASSERT_NE(window->rowAt(3), nullptr);
    EXPECT_EQ(window->rowAt(3)->getbgColor(), firstColour) << "the shown rows keep their stripes";
    EXPECT_NE(window->rowAt(2)->getbgColor(), firstColour);

    // Answers after the window closed are not applied.
    ChatLayer* kept = window;
    // The extra reference keeps the closed window alive for the two direct calls below, which are
    // the ones the model's answers lead to.
    kept->retain();
    const std::vector<int> before = msgids(kept->getRows());
    closeWindow();
    kept->updataMeassage(ChatDataInfo::getInstance());
    kept->addMeassageChat(ChatDataInfo::getInstance());
    EXPECT_EQ(msgids(kept->getRows()), before);
    kept->release();
}

TEST_F(ChatWindowTest, WithAnEchoAsTheNewestRowOlderLinesAreAskedFromZero) {
    ASSERT_NE(open(lines(81, 100)), nullptr);
    type("hi");
    window->sendButtonPressed();
    // The echo's id of 0 is now the newest one. Both numbers asked for are then 0, so the step
    // down from the newest id stops at zero and never turns negative.
    ASSERT_EQ(window->getRows().back()->getMsgid(), 0);
    pull();
    ASSERT_TRUE(until([&] { return server.received(ChatScripts::kFetch).size() == 2; }));
    const Bytes asked = server.received(ChatScripts::kFetch)[1].body;
    BodyReader fetch(asked);
    fetch.u32();
    EXPECT_EQ(fetch.u32(), 0u);
    EXPECT_EQ(fetch.u32(), 0u);
}

// --- failure ----------------------------------------------------------------------------------

TEST_F(ChatWindowTest, AnUnansweredFetchShowsTheFailureWhoseRetryEntersTheRoomAgainThreeSecondsLater) {
    ScDataManager::getInstance()->setChatLastrmid(kDefaultRoom);
    model();
    // The room still answers and only its lines stay out, so the failure comes from the fetch and
    // not from the room request.
    server.on(ChatScripts::kFetch, [](const Frame&, FakeServer::Conn&) {});
    window = ChatLayer::createChat();
    ASSERT_NE(window, nullptr);
    window->retain();
    window->addAtSceneCenter(false, false);
    ASSERT_TRUE(until([&] { return window->getFailureLabel() != nullptr; }, 30 * 20));
    EXPECT_EQ(window->getFailureLabel()->getString(), "Failed");
    ASSERT_NE(window->getRetryButton(), nullptr);
    EXPECT_EQ(window->getRetryButton()->getText(), "Again");
    EXPECT_EQ(window->getEnteringLabel(), nullptr);

    window->retryPressed();
    // The press swaps the failure for the entering label at once, but the room request follows
    // three seconds later. At 2.9 seconds the server must still have seen just the first one.
    EXPECT_EQ(window->getFailureLabel(), nullptr);
    ASSERT_NE(window->getEnteringLabel(), nullptr);
    EXPECT_EQ(window->getEnteringLabel()->getString(), "Entering: World");
    frames().runFor(2.9);
    EXPECT_EQ(roomsEntered().size(), 1u);
    ASSERT_TRUE(until([&] { return roomsEntered().size() == 2; }));
    EXPECT_EQ(roomsEntered().back(), static_cast<uint32_t>(kDefaultRoom));
}

TEST_F(ChatWindowTest, TwoQuickChannelChangesEnterTheLastAndAChangeDuringARetrysCountDownHolds) {
    ScDataManager::getInstance()->setChatLastrmid(kDefaultRoom);
    ASSERT_NE(open(lines(1, 3)), nullptr);
    FakeServer::Conn& conn = server.connection(server.connections() - 1);
    // With the room answers held back, the second choice is made while the first is still open.
    server.on(ChatScripts::kRoom, [](const Frame&, FakeServer::Conn&) {});  // the rooms answer when told
    chat.set(ChatValues{{}, chatBlock(lines(50, 51)), {}});
    window->channelButtonPressed();
    pick(window->getChannelMenu(), 3);  // private
    window->channelButtonPressed();
    pick(window->getChannelMenu(), 0);  // the language's room, before the private room answered
    // The three requests are the opening room, the private room and the language's room. The
    // fetches are counted here, before either of the last two has answered.
    ASSERT_TRUE(until([&] { return roomsEntered().size() == 3; }));
    const std::size_t fetches = server.received(ChatScripts::kFetch).size();
    const int answers = seen.count(848897);
    // The answer for the abandoned private room comes first. It must not start a fetch, as the
    // window has moved on to the language's room.
    server.push(conn, 848897, BodyWriter().u32(kPrivateRoom).take());
    server.push(conn, 848897, BodyWriter().u32(kLanguageRoom).take());
    ASSERT_TRUE(until([&] { return seen.count(848897) == answers + 2; }));
    ASSERT_TRUE(until([&] { return window->getList()->isVisible(); }));
    const auto fetched = server.received(ChatScripts::kFetch);
    ASSERT_EQ(fetched.size(), fetches + 1) << "one fetch, for the room asked for last";
    EXPECT_EQ(BodyReader(fetched.back().body).u32().value_or(0), static_cast<uint32_t>(kLanguageRoom));
    EXPECT_EQ(msgids(window->getRows()), (std::vector<int>{50, 51}));
    EXPECT_EQ(window->getEnteringLabel(), nullptr);
    EXPECT_EQ(window->getChannelLabel()->getString(), "Channel: English");

    // A failed room, its retry pressed, and another channel chosen within the three seconds.
    server.on(ChatScripts::kRoom, [this](const Frame& f, FakeServer::Conn& c) {
        server.push(c, 848897, BodyWriter().u32(BodyReader(f.body).u32().value_or(0)).take());
    });
    server.on(ChatScripts::kFetch, [](const Frame&, FakeServer::Conn&) {});
    window->channelButtonPressed();
    pick(window->getChannelMenu(), 1);  // the world room, whose lines never come
    ASSERT_TRUE(until([&] { return window->getFailureLabel() != nullptr; }, 30 * 20));
    tap(window->getRetryButton());
    // Answers come again before the next choice, so the private room can load while the retry's
    // three seconds are still running.
    server.on(ChatScripts::kFetch, [this](const Frame&, FakeServer::Conn& c) {
        server.replyWithLead(c, 848900, chatBlock(lines(60, 61)));
    });
    window->channelButtonPressed();
    pick(window->getChannelMenu(), 3);  // private
    // Runs past the end of the count-down. A retry still waiting for the world room would enter it
    // now and change the last room, the stored room and the model's room checked below.
    frames().runFor(3.5);
    ASSERT_TRUE(until([&] { return window->getList()->isVisible(); }));
    EXPECT_EQ(roomsEntered().back(), static_cast<uint32_t>(kPrivateRoom));
    EXPECT_EQ(ScDataManager::getInstance()->getChatlastrmid(), kPrivateRoom);
    EXPECT_EQ(ChatDataInfo::getInstance()->getRmid(), kPrivateRoom);
    EXPECT_EQ(msgids(window->getRows()), (std::vector<int>{60, 61}));
    EXPECT_EQ(window->getChannelLabel()->getString(), "Channel: Private");
}

// --- the player menu --------------------------------------------------------------------------

TEST_F(ChatWindowTest, ARowTouchOpensThePlayerMenuWhoseItemsAndGreysFollowTheFunctionsAndFriendship) {
    befriend(903);
    ASSERT_NE(open({{1, kOther, "Bob", "hi"}, {2, 903, "Cy", "yo"}, {3, kUid, "Me", "mine"}}), nullptr);
    // Both functions are locked but shown, which greys their entries while keeping them in the
    // menu.
    setFunction("FUNCTION_VISIT_TOWN", 1, 1);
    setFunction("FUNCTION_ADD_FRIENDS", 1, 1);
    // The visit entry is the menu's own: it posts the row's sender.
    auto* watcher = new VisitWatcher();
    window->tableCellTouched(window->getList(), window->getList()->cellAtIndex(0));
    ASSERT_NE(window->getPlayerMenu(), nullptr);
    // The point is worked out from the menu's lower edge: 6 for the margin and two and a half rows
    // of 48 give 126. That is the middle of the third row from the bottom, which is the first of
    // the three items.
    touches.tap(window->getPlayerMenu()->convertToWorldSpace(engine::Vec2(s(100), s(6) + 2.5f * s(48))));
    frames().step();
    EXPECT_EQ(watcher->uids, std::vector<int>{kOther});
    watcher->release();
    EXPECT_NE(window->getPlayerMenu(), nullptr) << "the visit keeps the menu";
    window->touchBegan(engine::Vec2(5.f, 5.f));  // outside the list: the menu goes
    EXPECT_EQ(window->getPlayerMenu(), nullptr);
    // A scroll reported after the menu has gone must be handled without one.
    window->scrollViewDidScroll(window->getList());

    // The third entry depends on friendship: a stranger gets the befriend entry, grey through its
    // locked function, and a friend gets the guest book, which that lock does not touch.
    const struct {
        int row;
        std::vector<std::string> items;
        bool visitGrey;
        bool thirdGrey;
    } cases[] = {
        {0, {"Visit", "Detail", "Befriend"}, true, true},
        {1, {"Visit", "Detail", "Guest book"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        window->tableCellTouched(window->getList(), window->getList()->cellAtIndex(c.row));
        MenuList* menu = window->getPlayerMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(titles(menu), c.items);
        EXPECT_EQ(menu->getLabels()[0]->getColor() == MenuList::kUnavailableColor, c.visitGrey);
        EXPECT_EQ(menu->getLabels()[2]->getColor() == MenuList::kUnavailableColor, c.thirdGrey);
        EXPECT_EQ(menu->getVisitFuid(), c.row == 0 ? kOther : 903);
        pick(menu, 2);
        EXPECT_EQ(window->getPlayerMenu(), nullptr);
        if (c.row == 1) {
            // The friend's third entry opens the guest book as the top window, and the menu has
            // already gone by then.
            EXPECT_NE(dynamic_cast<PlayerGuestbook*>(WindowManager::getInstance()->getTopWindow()), nullptr);
        }
    }

    // The own line opens no menu; a locked but shown befriend toasts its target.
    window->tableCellTouched(window->getList(), window->getList()->cellAtIndex(2));
    EXPECT_EQ(window->getPlayerMenu(), nullptr);
    window->tableCellTouched(window->getList(), window->getList()->cellAtIndex(0));
    ASSERT_NE(window->getPlayerMenu(), nullptr);
    pick(window->getPlayerMenu(), 2);
    EXPECT_EQ(ui_test::lastToastText(), "Friends later");
}

// --- the say gate, the keyboard ---------------------------------------------------------------

TEST_F(ChatWindowTest, TheSayFunctionHidesLocksOrOpensTheSendButton) {
    // A hidden function removes the button but leaves the box enabled and uncovered. A locked one
    // keeps a grey button and lays a cover over the disabled box. The gate is set before the
    // window opens in each round.
    const struct {
        int state, show;
        bool visible;
        bool grey;
    } cases[] = {{1, 0, false, false}, {1, 1, true, true}, {0, 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + "/" + std::to_string(c.show));
        setFunction("FUNCTION_CHAT_SAY", c.state, c.show);
        ASSERT_NE(open(lines(1, 1)), nullptr);
        EXPECT_EQ(window->getSendButton()->isVisible(), c.visible);
        EXPECT_EQ(window->getInputCover() != nullptr, c.grey);
        EXPECT_EQ(window->getInputBox()->isEnabled(), !c.grey);
        if (c.grey) {
            EXPECT_EQ(window->getSendButton()->getColor(), Color3B(183, 184, 174));
            // The toasts are cleared before the press and again before the tap, so each
            // expectation reads the toast of its own action.
            ClewFont::getInstance()->reset();
            window->sendButtonPressed();
            EXPECT_EQ(ui_test::lastToastText(), "Chat at level 3");
            ClewFont::getInstance()->reset();
            tap(window->getInputCover());
            EXPECT_EQ(ui_test::lastToastText(), "Chat at level 3");
            EXPECT_TRUE(sentLines().empty());
        }
        closeWindow();
    }
}

TEST_F(ChatWindowTest, TheKeyboardRaisesTheWindowAndShieldsTheSceneUnlessTheGuestBookDialogIsOpen) {
    ASSERT_NE(open(lines(1, 2)), nullptr);
    const engine::Vec2 home = window->getPosition();
    engine::EditBox* box = window->getInputBox();
    box->setKeyboardHight(300.f);
    // The edit callbacks are called by hand with a height set on the box, so the test needs no
    // real keyboard. The window must rise by exactly that height.
    window->editBoxEditingDidBegin(box);
    EXPECT_FLOAT_EQ(window->getPositionY(), home.y + 300.f);
    ASSERT_NE(scene()->getChildByTag(ChatLayer::kShieldTag), nullptr);
    EXPECT_FALSE(window->areCellTouchesOn());
    window->editBoxEditingDidEnd(box);
    EXPECT_EQ(window->getPosition(), home);
    frames().runFor(0.2);
    EXPECT_EQ(scene()->getChildByTag(ChatLayer::kShieldTag), nullptr);
    // The two blocks end at different times. The window drops back at once and the shield is gone
    // after 0.2 seconds, but the rows stay untouchable then and answer again by 1.2 seconds.
    EXPECT_FALSE(window->areCellTouchesOn());
    frames().runFor(1.0);
    EXPECT_TRUE(window->areCellTouchesOn());

    BaseWindow* dialog = BaseWindow::create(DataDef::normalDialog);
    ASSERT_NE(dialog, nullptr);
    // The tag is what the window looks for, so a plain dialog carrying it is enough. While it is
    // in the scene, an edit must not move the chat window, add a shield or switch off the rows.
    dialog->setTag(ChatLayer::kGuestDialogTag);
    dialog->addAtSceneCenter(false, false);
    window->editBoxEditingDidBegin(box);
    EXPECT_EQ(window->getPosition(), home);
    EXPECT_EQ(scene()->getChildByTag(ChatLayer::kShieldTag), nullptr);
    EXPECT_TRUE(window->areCellTouchesOn());
    dialog->removeWindowFromParent();
}

}  // namespace
