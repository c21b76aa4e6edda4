// A friend's island visited, helped and left, then a chat exchange with the ticker on the town, in process against the demo server, through the touch entries.
#include "DemoRunFixture.h"

#include "Features/Social/ChatCell.h"
#include "Features/Social/ChatClewFont.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatLayer.h"
#include "Features/Social/FriendCell.h"
#include "Features/Social/HelpFeedUI.h"
#include "Features/Social/SnsFriendUI.h"
#include "Features/Social/SnsMainUI.h"
#include "Features/Social/VisitGohomeLoadingScene.h"
#include "Features/Social/VisitLoadingScene.h"
#include "Features/Social/VisitPullMenu.h"
#include "Features/Social/VisitScene.h"
#include "Features/Social/VisitUI.h"
#include "Model/FriendManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "UI/BaseButton.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/GreySprite.h"
#include "UI/MenuList.h"
#include "UI/ScrollViewPet.h"
#include "UI/TableViewPet.h"
#include "UI/TameButton.h"
#include "UI/WindowManager.h"
#include "Message/MessageCodec.h"
#include "user_guestbook.pb.h"
#include "engine/text/EditBox.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using demo::DemoData;
using demo_test::words;
using engine::test::Touches;

// Whether a label at or under the node shows that text.
bool showsText(const engine::Node* node, const std::string& text) {
    // A null node simply shows nothing, so a lookup that found no node can be passed straight in
    // and ends as a failed expectation instead of a crash.
    if (node == nullptr) return false;
    // The text only has to occur within the label, so "name:" also matches inside a longer line. A
    // label that does not match still has its children searched below.
    if (auto* label = dynamic_cast<const engine::Label*>(node); label != nullptr && label->getString().find(text) != std::string::npos) {
        return true;
    }
    for (const engine::Node* child : node->getChildren()) {
        if (showsText(child, text)) return true;
    }
    return false;
}

BaseWindow* top() { return WindowManager::getInstance()->getTopWindow(); }

// Tries the running scene itself, then its direct children and no deeper, so a T nested further
// down is reported as null. Null also comes back while no scene runs.
template <class T>
T* inRunningScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (auto* self = dynamic_cast<T*>(scene)) return self;
    // The conditional makes a temporary vector in both cases, which the loop keeps alive; without
    // a scene it is empty and the loop body never runs.
    for (engine::Node* child : scene != nullptr ? scene->getChildren() : engine::Vector<engine::Node*>{}) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// Brings every test to the shown town before its body starts. Taps go through the touch entries,
// and checks compare both what the client shows and what the server received. Time passes only as
// the tests run frames, so each tap or answer needs some frames before its result can be read.
class VisitChatRunTest : public demo_test::DemoRunEnv {
protected:
    // Frames (each after a real pause) that a wait for the server's threads may take: far more than a
    // loaded machine needs, and still far short of the data set's answer time-out in game time.
    static constexpr int kNetworkFrames = 20000;

    // The order matters: the base set-up comes first, then the platform starts, then the town is
    // awaited. A failed assertion here keeps the test body from running.
    void SetUp() override {
        DemoRunEnv::SetUp();
        ASSERT_TRUE(engine::platform::start());
        ASSERT_TRUE(untilTown(3000)) << ::testing::PrintToString(logs().lines());
        // The town being the running scene is not enough; the log line tells that it is shown, and
        // 30 more frames let it settle before the first tap.
        ASSERT_TRUE(frames().runUntil([&] { return logs().contains("stage: town shown, "); }, 300));
        frames().run(30);
    }
    // Null while another scene runs, as during a visit or the way home, so callers check the
    // result.
    static OperationScene* town() { return dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene()); }
    /** Taps the node's centre and lets what it opens slide in. */
    void press(const engine::Node* node) {
        // A fatal assertion only leaves this helper, not the calling test. After a null node the
        // failure is recorded but the caller goes on without the tap, so callers check what the
        // tap should have opened.
        ASSERT_NE(node, nullptr);
        touches.tap(Touches::centreOf(node));
        frames().run(40);
    }
    // Returns whether the condition came true within the limit. The pause of one millisecond per
    // frame gives the server's threads real time to work; 20000 such frames come to at least about
    // 20 seconds.
    bool untilNetwork(const std::function<bool()>& done) {
        return frames().runUntil(done, kNetworkFrames, std::chrono::milliseconds(1));
    }
    /** The bodies of that game request as words, once `count` of them arrived. */
    std::vector<std::vector<uint32_t>> sent(uint32_t id, std::size_t count) {
        // A time-out is a non-fatal failure, so the caller then gets whatever has arrived,
        // possibly an empty list.
        EXPECT_TRUE(untilNetwork([&] { return server->game().received(id).size() >= count; })) << id;
        std::vector<std::vector<uint32_t>> out;
        // Takes all bodies received by now, not just `count` of them. A comparison with a list of
        // one therefore also fails when the client sent the request twice.
        for (const auto& r : server->game().received(id)) out.push_back(words(r));
        return out;
    }
    // The expected body of a game request: the player's own uid first, then the given values. For
    // example request({kFriendUid, 0}) gives three words: kUid, kFriendUid, 0.
    static std::vector<uint32_t> request(std::initializer_list<int> values) {
        std::vector<uint32_t> out{static_cast<uint32_t>(demo::DemoServer::kUid)};
        for (int v : values) out.push_back(static_cast<uint32_t>(v));
        return out;
    }
    void expectNoFault() {
        const std::vector<std::string> bad = errorLines();
        EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
    }

    /** From the town's display over the friends tab and the player menu into the friend's town. */
    VisitScene* visitTheFriend() {
        // Fatal assertions need a void function, so each step here expects and then returns null
        // by hand; the caller asserts on the returned scene.
        OperationScene* home = town();
        if (home == nullptr || home->getUILayer() == nullptr) return nullptr;
        press(home->getUILayer()->getFriendButton());
        auto* social = dynamic_cast<SnsMainUI*>(top());
        EXPECT_NE(social, nullptr) << ::testing::PrintToString(errorLines());
        if (social == nullptr) return nullptr;
        // The window slides in, and a tap point worked out during the slide would no longer lie on
        // the row when the touch lands.
        frames().runUntil([&] { return social->getIsMoveOver(); }, 120);
        auto* tab = dynamic_cast<SnsFriendUI*>(social->getTabNode());
        EXPECT_NE(tab, nullptr);
        if (tab == nullptr || tab->getRows().empty()) return nullptr;
        EXPECT_EQ(tab->getRows().at(0)->getFuid(), DemoData::kFriendUid);
        engine::TableViewCell* cell = tab->getTable()->cellAtIndex(0);
        // The row object is found by name inside the table's cell; both the missing cell and a
        // cell without that child end as null and fail the next check.
        auto* row = cell != nullptr ? dynamic_cast<FriendCell*>(cell->getChildByName(SnsFriendUI::kRowName)) : nullptr;
        EXPECT_NE(row, nullptr) << "the friend's row is in sight";
        if (row == nullptr) return nullptr;
        touches.tap(Touches::centreOf(row->getFriendPanel()));
        frames().run(20);
        VisitPullMenu* menu = tab->getMenu();
        EXPECT_NE(menu, nullptr) << "the player menu";
        if (menu == nullptr) return nullptr;
        EXPECT_EQ(menu->getUid(), DemoData::kFriendUid);
        engine::Node* visit = menu->getList()->getMenuListFotIndex(0);
        // The entry was picked by its position, so its text is checked before the tap; a changed
        // menu order then shows up here and not as a puzzling later failure.
        EXPECT_TRUE(showsText(visit, "Visit")) << "the menu's first entry is the visit";
        touches.tap(Touches::centreOf(visit));
        // The visit appears only after the server has answered, so this waits with real pauses
        // instead of a fixed number of frames.
        EXPECT_TRUE(untilNetwork([] { return inRunningScene<VisitScene>() != nullptr; })) << ::testing::PrintToString(errorLines());
        frames().run(30);
        return inRunningScene<VisitScene>();
    }
};

// Compares the account at three moments: before the visit, after the help when the client has
// booked costs and rewards itself, and after the second login, when the server's values replace
// them.
TEST_F(VisitChatRunTest, AFriendsPetIsFedAndItsFieldWateredOnItsIslandAndTheWayHomeBringsTheAccountAsServed) {
    const std::size_t gameConnections = server->game().connections();
    const int coins = myAccount->getGcoin();
    const int hearts = myAccount->getHeart();
    const int food = myAccount->getFood();
    const int gems = myAccount->getGems();

    VisitScene* visited = visitTheFriend();
    ASSERT_NE(visited, nullptr);
    EXPECT_EQ(sent(326697, 1), (std::vector<std::vector<uint32_t>>{request({DemoData::kFriendUid, 0})}));
    EXPECT_TRUE(server->game().received(326915).empty()) << "the login brought the friend list";
    ASSERT_NE(visitAccount, nullptr);
    EXPECT_EQ(visitAccount->getUid(), DemoData::kFriendUid);
    // The buildings are gathered by bdid and searched, so the check does not depend on their
    // order.
    std::vector<int> bdids;
    for (BuildDisplayObject* b : visited->getBuildArr()) bdids.push_back(b->getBuildDisBdid());
    EXPECT_NE(std::find(bdids.begin(), bdids.end(), DemoData::kFriendFieldBdid), bdids.end());
    EXPECT_NE(std::find(bdids.begin(), bdids.end(), DemoData::kFriendAcademyBdid), bdids.end());
    EXPECT_NE(visitAccount->getPetsManager()->getMyPetBreedInfoForUpid(DemoData::kFriendYoungPet), nullptr);
    EXPECT_NE(visitAccount->getPetsManager()->getMyPetBreedInfoForUpid(DemoData::kFriendGrownPet), nullptr);
    VisitUI* display = visited->getVisitUI();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(showsText(display->getHeadCard(), DemoData::kFriendName));
    EXPECT_TRUE(showsText(display->getSignature(), DemoData::kFriendSignature));

    // The feed: the young pet's card, then the feed button.
    press(display->getFeedingButton());
    auto* feed = dynamic_cast<HelpFeedUI*>(top());
    ASSERT_NE(feed, nullptr) << ::testing::PrintToString(errorLines());
    ASSERT_TRUE(frames().runUntil([&] { return feed->getIsMoveOver(); }, 120));
    const auto& candidates = feed->getCandidates();
    const auto young = std::find_if(candidates.begin(), candidates.end(),
                                    [](const ZQMyPetBreedInfo* p) { return p->getUpid() == DemoData::kFriendYoungPet; });
    ASSERT_NE(young, candidates.end());
    ASSERT_NE(feed->getPetRow(), nullptr);
    // A card's tag is the pet's index among the candidates: a young pet found at the second place
    // is the child with tag 1.
    press(feed->getPetRow()->getContainer()->getChildByTag(static_cast<int>(young - candidates.begin())));
    ASSERT_NE(feed->getChosenPet(), nullptr);
    EXPECT_EQ(feed->getChosenPet()->getUpid(), DemoData::kFriendYoungPet);
    press(feed->getFeedButton());
    EXPECT_EQ(sent(327439, 1), (std::vector<std::vector<uint32_t>>{request({0, DemoData::kFriendUid, DemoData::kFriendYoungPet})}));
    // The feeding is counted on the player's own account, not on the visited one.
    EXPECT_EQ(myAccount->getUserCount()->getLDailyfeedpets(), 1);
    // The data set's price and reward: 10 coins for 5 hearts, taken and given at once.
    EXPECT_EQ(myAccount->getGcoin(), coins - 10);
    EXPECT_EQ(myAccount->getHeart(), hearts + 5);
    press(feed->getCloseButton());
    // The next tap goes to the field on the island, so no window may be left on top.
    EXPECT_EQ(top(), nullptr);

    // The field's watering can.
    BuildDisplayObject* field = visited->getBuildByBtid(2029);
    ASSERT_NE(field, nullptr);
    GreySprite* can = field->getBuildSprite()->getWaterSprite();
    ASSERT_NE(can, nullptr) << "no one has watered the field";
    EXPECT_FALSE(can->isGray()) << "a friend may water";
    touches.tap(Touches::centreOf(can));
    frames().run(20);
    EXPECT_EQ(sent(327444, 1), (std::vector<std::vector<uint32_t>>{request({0, DemoData::kFriendUid, DemoData::kFriendFieldBdid})}));
    // The sprite is asked for again instead of read through `can`, which the watering may have
    // destroyed.
    EXPECT_EQ(field->getBuildSprite()->getWaterSprite(), nullptr);
    EXPECT_EQ(myAccount->getUserCount()->getLDailywaterfield(), 1);

    // Home: the login again on the same connection, and the account as the server holds it.
    EXPECT_TRUE(logs().contains("stage: visit of player " + std::to_string(DemoData::kFriendUid) + " \"" +
                                DemoData::kFriendName + "\" loaded"));
    press(display->getHomeButton());
    EXPECT_TRUE(logs().contains("stage: visit of player " + std::to_string(DemoData::kFriendUid) + " left for home"));
    EXPECT_NE(inRunningScene<VisitGohomeLoadingScene>(), nullptr) << "the go-home screen";
    // The first login belongs to the start of the game, the second to the way home, hence two in
    // all.
    EXPECT_EQ(sent(326401, 2).size(), 2u);
    ASSERT_TRUE(untilTown(kNetworkFrames)) << ::testing::PrintToString(errorLines());
    const auto logins = server->game().received(326401);
    ASSERT_EQ(logins.size(), 2u);
    // Both logins must carry the same connection, and the unchanged total below also rules out a
    // further connection opened beside it.
    EXPECT_EQ(logins[1].connection, logins[0].connection);
    EXPECT_EQ(server->game().connections(), gameConnections);
    frames().run(30);
    // The demo server's login answer holds no trace of the help, so both counters fall from 1 back
    // to 0, the coins return from coins - 10 to coins and the hearts from hearts + 5 to hearts.
    EXPECT_EQ(myAccount->getUserCount()->getLDailyfeedpets(), 0);
    EXPECT_EQ(myAccount->getUserCount()->getLDailywaterfield(), 0);
    EXPECT_EQ(myAccount->getGcoin(), coins);
    EXPECT_EQ(myAccount->getHeart(), hearts);
    EXPECT_EQ(myAccount->getFood(), food);
    EXPECT_EQ(myAccount->getGems(), gems);
    expectNoFault();
}

TEST_F(VisitChatRunTest, TheChatShowsTheRoomsLinesSendsATypedLineTakesAPushedOneAndAfterItClosesTheTickerShowsTheNextLine) {
    ASSERT_NE(town(), nullptr);
    OperationUILayer* display = town()->getUILayer();
    ASSERT_NE(display, nullptr);
    press(display->getChatButton());
    auto* chat = dynamic_cast<ChatLayer*>(top());
    ASSERT_NE(chat, nullptr) << ::testing::PrintToString(errorLines());
    engine::test::FakeServer& chatServer = server->chat();
    // The lines arrive through the chat server after the window has opened. The wait accepts three
    // or more, while the comparison below demands exactly these three in this order.
    ASSERT_TRUE(untilNetwork([&] { return chat->getRows().size() >= 3; })) << ::testing::PrintToString(errorLines());
    ASSERT_FALSE(chatServer.received(783617).empty());
    EXPECT_EQ(words(chatServer.received(783617)[0]).at(0), static_cast<uint32_t>(DemoData::kChatRoom));
    ASSERT_FALSE(chatServer.received(783620).empty());
    // Reads the rows anew on each call, so it serves before and after the sending. It reaches
    // through `chat` and must not be called once the window has closed.
    auto texts = [&] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const ChatData* line : chat->getRows()) out.emplace_back(line->getUsername(), line->getChattext());
        return out;
    };
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(texts(), (Rows{{DemoData::kFriendName, DemoData::kChatLines[0]},
                             {DemoData::kFriendName, DemoData::kChatLines[1]},
                             {DemoData::kFriendName, DemoData::kChatLines[2]}}));
    ASSERT_TRUE(frames().runUntil([&] { return chat->getIsMoveOver(); }, 120));

    // "hello" through the box's entries: a tap starts the editing, the typing, the editing's end.
    engine::EditBox* box = chat->getInputBox();
    ASSERT_NE(box, nullptr);
    // The data set's window holds the input row: the send button lies right of the whole box.
    ASSERT_NE(chat->getSendButton(), nullptr);
    // Box and button may have different parents, so their edges are compared in world space: the
    // box's right edge is its local x at full width, the button's left edge its local x 0.
    const engine::Vec2 boxRight = box->convertToWorldSpace(engine::Vec2(box->getContentSize().width, 0.f));
    const engine::Vec2 sendLeft = chat->getSendButton()->convertToWorldSpace(engine::Vec2::ZERO);
    EXPECT_LT(boxRight.x, sendLeft.x);
    touches.tap(Touches::centreOf(box));
    frames().run(5);
    ASSERT_TRUE(box->isEditing()) << "a tap on the box's middle edits";
    box->typeText("hello");
    box->endEditing();
    frames().run(30);
    touches.tap(Touches::centreOf(chat->getSendButton()));
    // Until the window closes the game's clock stands while the answers travel, so a ticker the
    // next poll brings meanwhile is still up (it stays 4 s) when the window has gone.
    frames().setDt(0.f);
    // The wait still ends with the game's clock standing, because its limit counts frames and not
    // game time.
    ASSERT_TRUE(untilNetwork([&] { return !chatServer.received(ChatLayer::kSendId).empty(); }));
    {
        const auto said = chatServer.received(ChatLayer::kSendId).at(0);
        engine::test::BodyReader in(said.body);
        const auto bytes = in.block();
        ASSERT_TRUE(bytes.has_value());
        // The body is one block holding the encoded message; reading a further word must fail,
        // which shows that nothing trails it.
        EXPECT_FALSE(in.u32().has_value()) << "nothing after the line";
        GUEST::mSendUserChat line;
        ASSERT_TRUE(MessageCodec::decode(bytes->data(), bytes->size(), line));
        EXPECT_EQ(line.lrmid(), DemoData::kChatRoom);
        EXPECT_EQ(line.lsendto(), 0);
        EXPECT_EQ(line.chartext(), "hello");
    }
    ASSERT_TRUE(untilNetwork([&] { return chat->getRows().size() >= 5; })) << ::testing::PrintToString(texts());
    // The typed line stands under the player's own name and before the pushed one, so this also
    // checks the order of arrival.
    EXPECT_EQ(texts(), (Rows{{DemoData::kFriendName, DemoData::kChatLines[0]},
                             {DemoData::kFriendName, DemoData::kChatLines[1]},
                             {DemoData::kFriendName, DemoData::kChatLines[2]},
                             {demo::DemoServer::kName, "hello"},
                             {DemoData::kFriendName, DemoData::kPushedLine}}));
    // The clock has to run again before the press, whose frames let the window close.
    frames().setDt(engine::test::FrameDriver::kDefaultDt);
    press(chat->getCloseButton());
    EXPECT_EQ(top(), nullptr);

    // A poll within its interval brings the friend's next line as the ticker on the display.
    const std::size_t polls = chatServer.received(783621).size();
    // Looks the ticker up by name each time, since the node comes and goes and a kept pointer
    // could outlive it.
    auto ticker = [&] { return display->getChildByName(ChatClewFont::kTickerName); };
    // The limit is 360 frames, six seconds at 60 frames a second; the real pause lets the poll's
    // answer arrive meanwhile.
    ASSERT_TRUE(frames().runUntil([&] { return ticker() != nullptr; }, 60 * 6, std::chrono::milliseconds(1)))
        << "no ticker after " << chatServer.received(783621).size() - polls << " more polls";
    // A poll carries the room alone, without the player's uid that leads the game requests.
    EXPECT_EQ(words(chatServer.received(783621).back()), (std::vector<uint32_t>{static_cast<uint32_t>(DemoData::kChatRoom)}));
    EXPECT_TRUE(showsText(ticker(), std::string(DemoData::kFriendName) + ":"));
    EXPECT_TRUE(showsText(ticker(), DemoData::kTickerLine));
    // No real pause is needed here, as the ticker's end depends on game time and not on the
    // server.
    ASSERT_TRUE(frames().runUntil([&] { return ticker() == nullptr; }, 60 * 6)) << "the ticker goes after its time";
    EXPECT_TRUE(townRuns());
    expectNoFault();
}

}  // namespace

namespace {

// Works from the scene report's text instead of the nodes: each touch goes to the point the report
// names. A report is a snapshot, so it is taken again after every tap.
TEST_F(VisitChatRunTest, AGiftWhileThePlayerMenuIsOpenClosesItsListAndTheReportNamesOnlyAMenuThatTakesTouches) {
    OperationScene* home = town();
    ASSERT_NE(home, nullptr);
    press(home->getUILayer()->getFriendButton());
    auto* social = dynamic_cast<SnsMainUI*>(top());
    ASSERT_NE(social, nullptr);
    ASSERT_TRUE(frames().runUntil([&] { return social->getIsMoveOver(); }, 120));
    // The closing space ends the number, so a uid that merely begins with the same digits does not
    // match.
    const std::string row = "friend row " + std::to_string(DemoData::kFriendUid) + " ";
    const std::string visitEntry = "player menu 0 TXT_VISIT_ISLAND ";

    // The row's point opens the player menu; the row's gift button, a touch beside the menu, sends the
    // gift and closes the menu's list.
    std::string report = sceneReport();
    // The point is optional, so it is asserted before it is dereferenced for the tap.
    ASSERT_TRUE(reportedPoint(report, row)) << report;
    touches.tap(*reportedPoint(report, row));
    frames().run(40);
    report = sceneReport();
    ASSERT_TRUE(reportedPoint(report, visitEntry)) << report;
    ASSERT_TRUE(reportedPoint(report, "window button name Btn ")) << "the gift button\n" << report;
    touches.tap(*reportedPoint(report, "window button name Btn "));
    frames().run(40);
    EXPECT_EQ(sent(326919, 1), (std::vector<std::vector<uint32_t>>{request({DemoData::kFriendUid})}));
    report = sceneReport();
    // The shorter prefix covers every entry of the menu, not just the visit; an empty result means
    // that no such line is left.
    EXPECT_EQ(reportLine(report, "player menu "), "") << "the closed list takes no touch\n" << report;

    // The row's point brings the menu back (its first touch only ends the closed one); its visit entry's point visits.
    for (int i = 0; i < 3 && !reportedPoint(report, visitEntry); ++i) {
        // The loop stops as soon as the entry is reported, so usually the first tap ends the
        // closed menu and the second opens a new one; the third is spare.
        touches.tap(*reportedPoint(report, row));
        frames().run(40);
        report = sceneReport();
    }
    ASSERT_TRUE(reportedPoint(report, visitEntry)) << report;
    touches.tap(*reportedPoint(report, visitEntry));
    // The body is the same as for a visit started from the nodes; this test ends at the request
    // and does not wait for the island.
    EXPECT_EQ(sent(326697, 1), (std::vector<std::vector<uint32_t>>{request({DemoData::kFriendUid, 0})}));
    expectNoFault();
}

}  // namespace
