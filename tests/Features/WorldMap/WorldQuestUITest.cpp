// Tests of the chapter quest list: its rows, the view panel, the four start checks in order, the start request and its reply.
#include "WorldMapFixture.h"

#include "Features/Profile/PetPageView.h"
#include "Features/WorldMap/ChapterInfo.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Features/WorldMap/WorldQuestUI.h"
#include "Features/WorldMap/WorldUiCell.h"
#include "Model/AdventureData.h"
#include "Model/UserEventManager.h"
#include "Model/ZQUserCount.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/CommonDialog.h"
#include "UI/PromptBox.h"
#include "UI/TableViewPet.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

#include "user_function.pb.h"

#include <functional>

namespace worldmap_test {
namespace {

using engine::test::BodyWriter;
using engine::test::Touches;

// Message number of the start request. The tests register the server's answer under it and count
// what arrived under it.
constexpr int kStart = 327169;

// Adds to the world-map fixture what a start needs at both ends: a list opened on the scene, a
// player who passes the checks, a real tap on a row's button, and a server that answers the
// request with a chosen number of events. Tests call ready() and serveEvents() before open(), then
// press.
class WorldQuestUITest : public WorldMapTest {
protected:
    // The step gives the table a frame to build its rows before a test asks for them with rowAt. A
    // failed creation is recorded and null is returned.
    WorldQuestUI* open(int cpid = 30001) {
        WorldQuestUI* list = WorldQuestUI::createUI(cpid);
        EXPECT_NE(list, nullptr);
        if (list != nullptr) list->addAtSceneCenter(false, false);
        frames().step();
        return list;
    }
    /** A player who passes every check: a team of one pet, room for three more, 20 energy. */
    void ready(int house = 3604) {
        ASSERT_NE(ownPet(1, 1001), nullptr);
        ZQPetPartner* team = ZQPetPartner::create();
        team->setType(0);
        // The first place holds pet 1, the one owned above; the zeros are empty places.
        team->setPets({1, 0, 0});
        pets().setMyPetPartnerList({team});
        // Room is the places of the house less the one pet owned. The default 3604 leaves 4 - 1 =
        // 3 and the start goes straight on, while 3603 leaves 2 and brings up the room dialog.
        place(50, house);
    }
    // Goes through a touch at the button's centre rather than a direct call, so a button that is
    // covered or out of place makes the test fail.
    void pressAdventure(WorldQuestUI* list, int row) {
        WorldUiCell* cell = list->rowAt(row);
        ASSERT_NE(cell, nullptr);
        touches.tap(Touches::centreOf(cell->getAdventure()));
        frames().step();
    }
    // Answers each start with this many events, numbered from 900. Zero rows gives a valid but
    // empty reply.
    void serveEvents(int rows) {
        FUNCTION::mUserEvent list;
        for (int i = 0; i < rows; ++i) {
            auto* e = list.add_eventlist();
            e->set_ueid(900 + i);
            e->set_eiid(740);
            e->set_qiid(7001);
        }
        const std::string bytes = list.SerializeAsString();
        // bytes is captured by value because the handler runs long after this function has
        // returned; server is a member and outlives the handler's use.
        server.on(kStart, [this, bytes](const engine::test::Frame&, engine::test::FakeServer::Conn& c) {
            server.reply(c, 392449, BodyWriter().block(bytes).take());
        });
    }
    // The overlay hangs on the running scene, not on the list, so it can outlast the window that
    // raised it.
    static bool overlayShown() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene != nullptr && scene->getChildByTag(LoadTouchDevour::kOverlayTag) != nullptr;
    }
};

TEST_F(WorldQuestUITest, RowsFollowTheirQuestsAndThePlayersMeans) {
    // A finished first quest gives row 0 its tick and opens row 1; row 2 stays grey because 7002
    // above it is unfinished.
    quests({{7001, 1}, {7002, 0}, {7003, 0}});
    myAccount->setBigMapItemIiid(3007);  // sought: quest 7002 yields it
    WorldQuestUI* list = open();
    EXPECT_EQ(list->getTitleLabel()->getString(), "First kingdom");
    auto* black = dynamic_cast<engine::LayerColor*>(
        engine::Director::getInstance()->getRunningScene()->getChildByTag(WorldQuestUI::kBlackLayerTag));
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->getOpacity(), 50);
    const float scale = ScaleFactor::getIphoneIpadValue(1);
    EXPECT_EQ(list->tableCellSizeForIndex(list->getTable(), 0).height, 91 * scale);
    // Row 2 is the last of the three and 12 units taller than the first.
    EXPECT_EQ(list->tableCellSizeForIndex(list->getTable(), 2).height, 103 * scale);

    // Expected look of each row with 20 energy: prices of 5 stay white and the price of 30 turns
    // red. Grey depends on the quest above and not on the price.
    const struct {
        int row;
        bool grey;
        bool tick;
        engine::Color3B price;
        engine::Color3B background;
    } rows[] = {
        {0, false, true, engine::Color3B::WHITE, {242, 207, 137}},
        {1, false, false, engine::Color3B::WHITE, {242, 146, 41}},  // below a finished quest; the sought item's quest
        {2, true, false, {173, 51, 51}, {242, 207, 137}},           // below an unfinished one; 30 energy is too dear
    };
    for (const auto& r : rows) {
        WorldUiCell* cell = list->rowAt(r.row);
        ASSERT_NE(cell, nullptr) << r.row;
        EXPECT_EQ(cell->isAdventureGrey(), r.grey) << r.row;
        EXPECT_EQ(cell->isViewGrey(), r.grey) << r.row;
        // A row without a tick may have no icon or a hidden one; both count as no tick.
        EXPECT_EQ(cell->getHookIcon() != nullptr && cell->getHookIcon()->isVisible(), r.tick) << r.row;
        EXPECT_EQ(cell->getPriceLabel()->getColor(), r.price) << r.row;
        EXPECT_EQ(cell->getBackground()->getChildByTag(UiUtil::kPanelBodyTag)->getColor(), r.background) << r.row;
    }
    // A grey button still takes the tap: it answers with the reason and sends nothing.
    pressAdventure(list, 2);
    EXPECT_EQ(lastToast(), "Finish the quest above");
    EXPECT_TRUE(server.received(kStart).empty());

    // The price is compared with energy again when energy changes, and every row refreshes.
    net_test::NoteLog unlocks({"UNLOCK_CLOUD"});
    // Three energy is below even the cheapest price of 5, so row 0 turns from white to red. The
    // value is set before the note is posted, because the rows read it while handling the note.
    myAccount->setChicken(3);
    post("account_energy");
    // One note for the whole refresh, not one for each of the three rows.
    EXPECT_EQ(unlocks.take().size(), 1u);
    EXPECT_EQ(list->rowAt(0)->getPriceLabel()->getColor(), engine::Color3B(173, 51, 51));
}

TEST_F(WorldQuestUITest, TheFirstRowIsOpenEvenUnfinished) {
    // Uses the quests of SetUp, all unfinished. Row 0 has no quest above it to wait for, while row
    // 1 waits for row 0.
    WorldQuestUI* list = open();
    EXPECT_FALSE(list->rowAt(0)->isAdventureGrey());
    EXPECT_TRUE(list->rowAt(1)->isAdventureGrey());
    // Shown numbers start at 1, whereas rowAt counts from 0.
    EXPECT_EQ(list->rowAt(0)->getTitleLabel()->getString(), "Quest #1");
}

TEST_F(WorldQuestUITest, TheViewButtonSlidesTheListAsideForWhatTheQuestYields) {
    WorldQuestUI* list = open();
    WorldUiCell* first = list->rowAt(0);
    touches.tap(Touches::centreOf(first->getToView()));
    // Long enough for the slide to end, so the positions below are final ones.
    frames().runFor(0.4f);
    ChapterInfo* info = list->getChapterInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->getRootNode()->getPositionX(), ScaleFactor::getIphoneIpadValue(35));
    EXPECT_FLOAT_EQ(list->getRootNode()->getPositionX(), ScaleFactor::getIphoneIpadValue(425));
    EXPECT_EQ(first->getViewColor(), engine::Color3B(126, 210, 34));
    EXPECT_EQ(list->getSelectedIndex(), 0);
    // Called directly for a row already selected; the same panel pointer afterwards shows that it
    // was not built anew.
    list->touchToViewCallBack(first);
    EXPECT_EQ(list->getChapterInfo(), info) << "the selected row's view button does nothing more";

    // The pet card opens the encyclopaedia; an item button shows its description while touched.
    TameButton* card = nullptr;
    engine::Node* item = nullptr;
    // The card is known by its type and the item button by its tag, which is the item id. Neither
    // depends on the order of the children.
    for (engine::Node* child : info->getContentNode()->getChildren()) {
        if (auto* c = dynamic_cast<TameButton*>(child)) card = c;
        if (child->getTag() == 3007) item = child;
    }
    ASSERT_NE(card, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(card->getTag(), 1) << "the pet's number";
    // The finger stays down while the box is checked, since the description lasts just as long as
    // the touch. The returned id names this touch for the later up.
    const int id = touches.down(Touches::centreOf(item));
    frames().step();
    EXPECT_NE(info->getPromptBox(), nullptr);
    touches.up(id);
    EXPECT_EQ(info->getPromptBox(), nullptr);
    touches.tap(Touches::centreOf(card));
    frames().step();
    EXPECT_NE(topWindow<PetPageView>(), nullptr);
}

// Runs one start per case, each on a new account, and expects one toast or one dialog. The first
// case fails every check together and still reports the closed chapter, which proves that this
// check comes first. In the later cases a single condition is short, so the message names the
// check that stopped the start.
TEST_F(WorldQuestUITest, TheStartChecksRunInOrderAndSendNothingUntilAllPass) {
    const struct {
        const char* what;
        // Goes into the chapter row as academylevel. 0 asks for nothing, 2 is met by building 1002
        // but not by 1001, and 101 makes the chapter count as not open.
        int academyRequired;
        int academyBuilding;  // 0: none
        bool team;
        int house;
        int energy;
        const char* toast;    // or the dialog's text
        const char* dialog;
    } cases[] = {
        {"a chapter not open yet, before anything else", 101, 0, false, 3601, 0, "Not open", nullptr},
        {"an academy below the level", 2, 1001, true, 3604, 20, "Academy 2", nullptr},
        {"no team", 0, 0, false, 3604, 20, "No team", nullptr},
        {"room 2 asks", 0, 0, true, 3603, 20, nullptr, "Room 2"},
        {"room 1 asks", 0, 0, true, 3602, 20, nullptr, "Room 1"},
        {"room 0 asks", 0, 0, true, 3601, 20, nullptr, "Room 0"},
        {"energy short", 2, 1002, true, 3604, 3, nullptr, "Buy energy"},
    };
    for (const auto& c : cases) {
        // A new account drops what the case before placed and owned, so chapters and quests have
        // to be set again.
        freshAccount();
        for (int cpid : {30001, 30002, 30003, 30012}) myAccount->addKingdomChapter(cpid, 1, 0, 1);
        quests({{7001, 0}});
        fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{"island":[],"kingdom":[{"cpid":30001,"name":"TXT_K1",
            "type":0,"quest":[7001],"academylevel":)" + std::to_string(c.academyRequired) + "}]}}");
        // Without the reload the list would still see the academy level of the case before. The
        // quests set above keep working, as they hold copies of their rows.
        ScDataManager::getInstance()->reLoadALLSC();
        if (c.team) {
            ready(c.house);
        } else {
            // ready() places the house itself; without a team it must be placed here, so that the
            // missing team is what differs.
            place(50, c.house);
        }
        // A second building id, 51, beside the house at 50.
        if (c.academyBuilding != 0) place(51, c.academyBuilding);
        myAccount->setChicken(c.energy);
        WorldQuestUI* list = open();
        // Toasts of earlier cases may still be shown, so the check is for one more than before.
        const std::size_t toastsBefore = toasts();
        pressAdventure(list, 0);
        if (c.toast != nullptr) {
            EXPECT_EQ(toasts(), toastsBefore + 1) << c.what;
            EXPECT_EQ(lastToast(), c.toast) << c.what;
        }
        if (c.dialog != nullptr) {
            auto* dialog = topWindow<CommonDialog>();
            ASSERT_NE(dialog, nullptr) << c.what;
            // Searches the dialog's tree for a label with exactly this text. It is a std::function
            // because a plain lambda cannot call itself by name.
            std::function<bool(engine::Node*)> says = [&](engine::Node* n) {
                if (auto* l = dynamic_cast<engine::Label*>(n); l != nullptr && l->getString() == c.dialog) return true;
                for (engine::Node* child : n->getChildren()) {
                    if (says(child)) return true;
                }
                return false;
            };
            EXPECT_TRUE(says(dialog)) << c.what;
        }
        // Also holds while a dialog is open: asking the player does not yet mark a start as under
        // way.
        EXPECT_FALSE(myAccount->getIsReqQuest()) << c.what;
        // Clears windows and scene so that the next case finds neither an old dialog on top nor an
        // old list under its tap.
        WindowManager::getInstance()->closeAllWindow();
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames().step();
    }
    // Checked once after all cases, so a request sent late by an early case is caught too.
    EXPECT_TRUE(server.received(kStart).empty());
}

TEST_F(WorldQuestUITest, ThePetRoomDialogGoesOnWithItsRightButton) {
    // House 3603 leaves room for 2 pets, which is enough to ask but not to refuse.
    ready(3603);
    serveEvents(1);
    WorldQuestUI* list = open();
    pressAdventure(list, 0);
    auto* dialog = topWindow<CommonDialog>();
    ASSERT_NE(dialog, nullptr);
    frames().runFor(0.5f);  // slid in
    touches.tap(Touches::centreOf(dialog->getRightButton()));
    EXPECT_EQ(bodiesAt(server, kStart, 1).size(), 1u);
}

// The list's close button stays within reach beside its room dialog; a "Yes" after the list
// closed still starts, and the list must live to take its answer and lift its wait overlay.
TEST_F(WorldQuestUITest, TheRoomDialogOfAClosedListStartsAndItsAnswerLiftsTheWait) {
    ready(3603);
    serveEvents(1);
    WorldQuestUI* list = open();
    frames().runFor(0.5f);
    pressAdventure(list, 0);
    auto* dialog = topWindow<CommonDialog>();
    ASSERT_NE(dialog, nullptr);
    frames().runFor(0.5f);
    // The list is closed while its dialog is still open; the dialog must stay, and its button must
    // still reach the list.
    touches.tap(Touches::centreOf(list->getCloseButton()));
    frames().runFor(0.5f);
    ASSERT_EQ(topWindow<WorldQuestUI>(), nullptr);
    // Comparing the pointer shows that it is the same dialog and not a new one.
    ASSERT_EQ(topWindow<CommonDialog>(), dialog);
    touches.tap(Touches::centreOf(dialog->getRightButton()));
    EXPECT_TRUE(overlayShown());
    ASSERT_TRUE(until([&] { return topWindow<ExploreWindow>() != nullptr; }));
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(myAccount->getIsReqQuest());
    // The answer was fully handled after the list had closed: 20 energy less the price of 5.
    EXPECT_EQ(myAccount->getChicken(), 15);
}

TEST_F(WorldQuestUITest, AStartSendsOnceAndItsReplyOpensTheKingdomAdventure) {
    ready();
    serveEvents(1);
    // Read before the start, since the test checks the change and not an absolute count.
    const int today = myAccount->getUserCount()->getLDailykingdomadv();
    WorldQuestUI* list = open();
    pressAdventure(list, 0);
    // These four checks run before the reply is handled. They describe the waiting state: flag
    // set, overlay with its text up, and the event manager not listening.
    EXPECT_TRUE(myAccount->getIsReqQuest());
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(LoadTouchDevour::getInstace()->getLabel()->getString(), "Sending");
    EXPECT_FALSE(myAccount->getPuserEventManager()->isListening());
    // Calls the start itself, past the overlay that would stop a tap. The flag set by the first
    // start must make it do nothing, which the single body counted below confirms.
    list->gotoAdventure();  // a second start while the first is out
    EXPECT_EQ(flurryParams().back(), net_test::eventText("WorldExplore", "qiid", "7001"));
    const auto sent = bodiesAt(server, kStart, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The body is the quest id followed by 1.
    EXPECT_EQ(sent.front(), body({7001, 1}));
    ASSERT_TRUE(until([&] { return topWindow<ExploreWindow>() != nullptr; }));
    EXPECT_FALSE(myAccount->getIsReqQuest());
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(myAccount->getChicken(), 15);
    // The same type 1 has to arrive in three places: the event manager, the adventure data and the
    // window.
    EXPECT_EQ(EventInfoManager::getInstance()->getChapterType(), 1);
    EXPECT_EQ(AdventureData::getInstance()->getAdventrueType(), 1);
    EXPECT_EQ(topWindow<ExploreWindow>()->getType(), 1);
    EXPECT_EQ(myAccount->getUserCount()->getLDailykingdomadv(), today + 1);
    EXPECT_EQ(myAccount->getPuserEventManager()->getUserEventByQiid(7001).size(), 1u);
}

TEST_F(WorldQuestUITest, ARepeatedStartReplyOpensOneAdventureAndChargesOnce) {
    ready();
    FUNCTION::mUserEvent events;
    auto* e = events.add_eventlist();
    e->set_ueid(900);
    e->set_eiid(740);
    e->set_qiid(7001);
    const std::string bytes = events.SerializeAsString();
    // Sends the same answer twice for one request. The second reply comes when no start is pending
    // any more and must change nothing.
    server.on(kStart, [this, bytes](const engine::test::Frame&, engine::test::FakeServer::Conn& c) {
        server.reply(c, 392449, BodyWriter().block(bytes).take());
        server.reply(c, 392449, BodyWriter().block(bytes).take());
    });
    const int today = myAccount->getUserCount()->getLDailykingdomadv();
    WorldQuestUI* list = open();
    pressAdventure(list, 0);
    ASSERT_TRUE(until([&] { return topWindow<ExploreWindow>() != nullptr; }));
    // Time for the second reply to arrive and be handled; without it the counts below could pass
    // too early.
    frames().runFor(0.5f);
    int adventures = 0;
    // Walks through all open windows, because topWindow would see one adventure even if two were
    // stacked.
    for (int i = 0; i < WindowManager::getInstance()->getOpenWindowCount(); ++i) {
        adventures += dynamic_cast<ExploreWindow*>(WindowManager::getInstance()->getWindowByIndex(i)) != nullptr;
    }
    EXPECT_EQ(adventures, 1);
    // 20 - 5 = 15; a second charge would leave 10.
    EXPECT_EQ(myAccount->getChicken(), 15) << "charged once";
    EXPECT_EQ(myAccount->getUserCount()->getLDailykingdomadv(), today + 1);
}

TEST_F(WorldQuestUITest, AnEmptyReplyClearsTheFlagSoTheNextStartIsSent) {
    ready();
    serveEvents(0);
    WorldQuestUI* list = open();
    pressAdventure(list, 0);
    // The flag is the sign that the empty reply was handled, so the checks below wait for it.
    ASSERT_TRUE(until([&] { return !myAccount->getIsReqQuest(); }));
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(topWindow<ExploreWindow>(), nullptr);
    EXPECT_EQ(myAccount->getChicken(), 20) << "nothing charged";
    // Sent only if the flag was cleared; with the flag still set this call would be dropped, as in
    // the test of a single start.
    list->gotoAdventure();
    EXPECT_EQ(bodiesAt(server, kStart, 2).size(), 2u);
}

TEST_F(WorldQuestUITest, AnUnansweredStartLeavesTheErrorDialogFreeToTap) {
    ready();
    // Takes the request and answers nothing, so the client has to run into its own timeout.
    server.on(kStart, [](const engine::test::Frame&, engine::test::FakeServer::Conn&) {});
    WorldQuestUI* list = open();
    pressAdventure(list, 0);
    // Makes sure the request reached the server, so the wait that follows measures a missing
    // answer and not a failed send.
    ASSERT_TRUE(until([&] { return !server.received(kStart).empty(); }));
    EXPECT_TRUE(overlayShown());
    // A default request supplies the timeout, so the wait follows a change of that value; the 2
    // seconds more leave time for the dialog to open.
    frames().runFor(MessageRequest().getTimeout() + 2.f);
    EXPECT_FALSE(myAccount->getIsReqQuest());
    EXPECT_FALSE(overlayShown()) << "the error dialog must not lie under the wait overlay";
    auto* dialog = topWindow<CommonDialog>();
    ASSERT_NE(dialog, nullptr) << "the network error dialog";
    (void)list;
}

TEST_F(WorldQuestUITest, GuideCuesPointAtTheFirstRow) {
    WorldQuestUI* list = open();
    post("GUIDE_BIG_MAP_MAGNIFIER");
    EXPECT_EQ(list->rowAt(0)->getToView()->getButtonType(), 1);
    ASSERT_NE(ArrowsSprite::getInstance()->getHand(), nullptr);
    // For this cue the hand hangs on the scene, while the later one puts it into the list's own
    // content.
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getParent(), engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield(), nullptr) << "the list stays usable";
    // The sought item's quest (7002, unfinished) is chosen for a quest the list does not hold.
    myAccount->setBigMapItemIiid(3007);
    // 9999 is in no row, so the choice falls back to the quest of the sought item, 7002 in row 1.
    post("QUEST_CHOOSE", engine::Integer::create(9999));
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getParent(), list->getContent());
    EXPECT_EQ(list->getChapterInfo(), nullptr) << "an unfinished quest other than the first opens no view";
}

}  // namespace
}  // namespace worldmap_test
