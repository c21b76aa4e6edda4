// Tests of the chapter tip: its title and price, the explore checks in order and the start of the island adventure at the fake game server.
#include "Net/IslandRequestsFixture.h"

#include "Features/WorldMap/EventInfoManager.h"
#include "Net/DispatchMessageManager.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Foundation/ResourceManager.h"
#include "Model/QuestManager.h"
#include "Model/ScriptManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Scene/Town/Hud/PetTipsWindow.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/WindowManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/ui/ToastText.h"

#include "user_function.pb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::Touches;
using model_test::n;
using model_test::NoteLog;

// Message id under which the fake server files the explore requests that sent() and the body
// checks look at.
constexpr int kQuestRequest = 327169;
// The pay type the tip must report; it equals the paymode of the quest rows loaded in SetUp.
constexpr int kEnergy = 1005;

std::string text(const std::string& key) { return ResourceManager::getInstance()->getLocalizedStringWithKey(key); }

// Each test runs against a fresh account, an empty scene and a live connection to the fake server.
// A test usually calls ready() to fill the account, adjusts it, then open() and pressExplore(),
// because the tip is built from what the account holds when it opens.
class ChapterTipTest : public net_test::IslandRequestsTest {
protected:
    // The order matters: the table files are written first, then reloaded, and only then is the
    // account made that relies on them. The connection comes last, and a failed one ends the test
    // here instead of in a confusing later check.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        // Academy levels 99 and 100; pet houses of 4 and 3 places.
        rows("building.sc", "building",
             R"({"buildingid":1099,"btid":2021,"level":99},{"buildingid":1100,"btid":2021,"level":100},
                {"buildingid":3603,"btid":2036,"level":1,"pets":3},{"buildingid":3604,"btid":2036,"level":1,"pets":4})");
        rows("buildingType.sc", "buildingType", R"({"btid":2021},{"btid":2036})");
        // Chapter 102 needs academy level 100, the highest in the building table, and 104 needs
        // 101, which no building row reaches. Chapter 103 has no academy level at all.
        fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{"kingdom":[],"island":[
            {"cpid":102,"name":"TXT_ISLE_102","quest":[5001,5002],"academylevel":100},
            {"cpid":103,"name":"TXT_ISLE_103","quest":[5003]},
            {"cpid":104,"name":"TXT_ISLE_104","quest":[5004],"academylevel":101}]}})");
        // The two quests of chapter 102 cost 5 and 6, so a price shows which of them the tip has
        // picked.
        rows("quest.sc", "quest",
             R"({"qiid":5001,"cpid":102,"paymode":1005,"price":5},{"qiid":5002,"cpid":102,"paymode":1005,"price":6},
                {"qiid":5003,"cpid":103,"paymode":1005,"price":5},{"qiid":5004,"cpid":104,"paymode":1005,"price":5})");
        fixtures().json("res/language/en.lproj/text.sc",
                        R"({"s_text":{"TXT_ISLE_102":"Palm isle","TXT_BASE_ADVENTURE":"Explore","TXT_BASE_GO_ON":"Go on",
                            "TXT_CHAPTER_NOT_OPEN_TIPS":"Not open yet","TXT_ADVENTURE_PARTNER_NONE":"No team"}})");
        ScDataManager::getInstance()->reLoadALLSC();
        fixtures().sheet("tip_icons.plist", {{"icon_energy.png", 20, 20}}, engine::Size(20, 20));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tip_icons.plist");
        freshAccount();
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        // One frame lets the new scene become the running one, to which open() later adds the tip.
        frames().step();
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    // Drops the note log and the tip's extra reference, then swaps the scene so that nothing of
    // the test's stays on screen while the managers and the base fixture are torn down.
    void TearDown() override {
        tipNotes.reset();
        // Tests that have already released the tip set the pointer to null, which keeps this from
        // releasing it twice.
        if (tip != nullptr) tip->release();
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames().step();
        EventInfoManager::destroy();
        IslandRequestsTest::TearDown();
    }

    /** A ready player: a battle team of its one pet, room for three more pets, 20 energy, the chapter's quests open. */
    void ready(int petRoomBuilding = 3604) {
        // The pet must exist before the team below can name it; the team's other two slots stay 0.
        ZQMyPetBreedInfo* pet = ownPet(1, 1001);
        ASSERT_NE(pet, nullptr);
        ZQPetPartner* team = ZQPetPartner::create();
        team->setType(0);
        team->setPets({1, 0, 0});
        pets().setMyPetPartnerList({team});
        // With one pet owned, building 3604 with its 4 places leaves three free, and 3603 with 3
        // places leaves two.
        place(50, petRoomBuilding);
        myAccount->setChicken(20);
        // Ties the account's quests to their chapters: 5003 goes to 103, the others to 102.
        for (ZQUserQuest* q : myAccount->getPQuestManager()->getUserQuestVector()) q->setCpid(q->getQiid() == 5003 ? 103 : 102);
    }
    // The extra retain keeps the pointer usable after the scene lets go of the tip. Whoever
    // removes the tip early must also release it and set it to null before the next open().
    PetTipsWindow* open(int cpid) {
        tip = PetTipsWindow::createTips(cpid);
        EXPECT_NE(tip, nullptr);
        tip->retain();
        tip->setPosition(300, 200);
        engine::Director::getInstance()->getRunningScene()->addChild(tip);
        // A new log for each opened tip, so counts from an earlier case do not carry over.
        tipNotes = std::make_unique<NoteLog>(std::vector<std::string>{"change_could_color"});
        return tip;
    }
    // The half second after the tap gives the button and whatever it opens time to react before
    // the checks.
    void pressExplore() {
        touches.tap(Touches::centreOf(tip->getExploreButton()));
        frames().runFor(0.5);
    }
    // Builds the expected request byte by byte: user id, quest id, flag. The tests expect flag 1
    // when the account holds no events for the quest and 0 when it does.
    std::vector<unsigned char> body(int qiid, int flag) {
        BodyWriter w;
        w.u32(kUid);
        w.i32(qiid);
        w.i32(flag);
        return w.take();
    }
    // The server keeps its requests for the whole test, so tests that loop over cases compare with
    // a count taken before the press.
    std::size_t sent() const { return server.received(kQuestRequest).size(); }
    /** One event of the chapter's first quest. */
    static FUNCTION::mUserEvent firstQuestEvents() {
        // Serves both as events the account already holds and, serialised, as the server's answer.
        FUNCTION::mUserEvent list;
        auto* row = list.add_eventlist();
        row->set_ueid(1);
        row->set_eiid(700);
        row->set_qiid(5001);
        row->set_enemy("[]");
        return list;
    }
    std::string lastToast() const { return ui_test::lastToastText(); }
    void closeWindows() {
        closeAllWindows();
    }
    // Gives null when no window is open and also when the top one is not a CommonDialog, so a null
    // check covers both.
    CommonDialog* topDialog() const { return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow()); }

    engine::test::FakeServer server{engine::test::Kind::Game};
    DispatchMessageManager* connection = nullptr;
    // Owns one reference from open() on, apart from the one the scene holds.
    PetTipsWindow* tip = nullptr;
    std::unique_ptr<NoteLog> tipNotes;
    Touches touches;
};

// State 1 marks quest 5001 as finished, so the tip must move on to 5002: second of two, price 6,
// and its progress of 40 in the button text.
TEST_F(ChapterTipTest, TitleButtonAndPriceFollowTheFirstOpenQuest) {
    ready();
    myAccount->getPQuestManager()->getUserQuestForQiid(5001)->setState(1);
    myAccount->getPQuestManager()->getUserQuestForQiid(5002)->setProgress(40);
    open(102);
    EXPECT_EQ(tip->getTitle(), "Palm isle (2/2)");
    EXPECT_EQ(tip->getQiid(), 5002);
    EXPECT_EQ(tip->getPrice(), 6);
    EXPECT_EQ(tip->getPayType(), kEnergy);
    EXPECT_EQ(tip->getExploreButton()->getLabel()->getString(), "Go on (40%)");
    EXPECT_EQ(EventInfoManager::getInstance()->getLocation(), 40);
    EXPECT_EQ(tip->getContentSize(), ScaleFactor::getIphoneIpadSize(295, 174));
}

// An academy that exists but is too low brings the upgrade dialog (99 against 100), while having
// none lets the player through. A requirement of 101 gives only the toast, even with the academy
// at 100.
TEST_F(ChapterTipTest, AcademyCheck) {
    const struct {
        const char* name;
        int cpid;
        int academy;  // building id, 0 none
        bool sends;
        bool dialog;
        const char* toast;
    } cases[] = {
        {"required 101: not open", 104, 1100, false, false, "Not open yet"},
        {"required 100, academy 100", 102, 1100, true, false, ""},
        {"required 100, no academy", 102, 0, true, false, ""},
        {"required 100, academy 99", 102, 1099, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        ready();
        if (c.academy != 0) place(60, c.academy);
        open(c.cpid);
        const std::size_t before = sent();
        pressExplore();
        if (c.sends) {
            ASSERT_TRUE(until([&] { return sent() == before + 1; }));
            EXPECT_EQ(server.received(kQuestRequest).back().body, body(c.cpid == 102 ? 5001 : 5004, 1));
        } else {
            // Gives a wrongly sent request time to arrive before the count is compared.
            frames().runFor(0.2);
            EXPECT_EQ(sent(), before);
        }
        EXPECT_EQ(topDialog() != nullptr, c.dialog);
        if (c.toast[0] != '\0') {
            EXPECT_EQ(lastToast(), c.toast);
        }
        if (c.dialog) {
            // Upgrading starts the academy's task guidance and takes the tip away.
            CommonDialog* dialog = topDialog();
            ASSERT_NE(dialog, nullptr);
            touches.tap(Touches::centreOf(dialog->getRightButton()));
            frames().runFor(0.5);
            EXPECT_EQ(myAccount->getPScriptManager()->getScriptVector(), (std::vector<int>{20001, 20002, 20003}));
            EXPECT_NE(myAccount->getPScriptManager()->getBdid(), 0) << "the academy is the target";
            // The tip's leaving is checked by this note, which must be posted exactly once.
            EXPECT_EQ(tipNotes->count(n("change_could_color")), 1);
            EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
        }
        // The first call drops the scene's reference and the second the one from open(); the null
        // stops TearDown from releasing again.
        tip->removeFromParent();
        tip->release();
        tip = nullptr;
        closeWindows();
    }
}

// Three free places are enough. With two, the dialog appears for chapter 102, but neither in the
// tutorial state nor for chapter 103.
TEST_F(ChapterTipTest, PetRoomCheck) {
    const struct {
        const char* name;
        int room;  // building id of the second pet house
        int state;
        int cpid;
        bool dialog;
    } cases[] = {
        {"three free", 3604, 0, 102, false},
        {"two free", 3603, 0, 102, true},
        {"two free in the tutorial", 3603, PetTipsWindow::kTutorialState, 102, false},
        {"two free for chapter 103", 3603, 0, 103, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        ready(c.room);
        myAccount->setState(c.state);
        open(c.cpid);
        const std::size_t before = sent();
        pressExplore();
        CommonDialog* dialog = topDialog();
        EXPECT_EQ(dialog != nullptr && dialog->getName() == PetTipsWindow::kPetNumberDialogName, c.dialog);
        // The tip hides while the dialog is up.
        EXPECT_EQ(tip->isVisible(), !c.dialog);
        if (!c.dialog) {
            ASSERT_TRUE(until([&] { return sent() == before + 1; }));
        }
        // The extra wait also catches a second request, since exactly one or none is allowed.
        frames().runFor(0.2);
        EXPECT_EQ(sent(), before + (c.dialog ? 0 : 1));
        tip->removeFromParent();
        tip->release();
        tip = nullptr;
        closeWindows();
    }
}

// Fixes the order of the checks: pet room first, energy only after the player accepts. With 2
// energy against a price of 5, the second dialog must follow and nothing may be paid or sent.
TEST_F(ChapterTipTest, YesInThePetRoomDialogWithTooLittleEnergyOpensTheEnergyDialog) {
    ready(3603);
    myAccount->setChicken(2);
    open(102);
    EXPECT_GT(tip->getShortfall(), 0);
    pressExplore();
    CommonDialog* room = topDialog();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->getName(), PetTipsWindow::kPetNumberDialogName);
    touches.tap(Touches::centreOf(room->getRightButton()));
    frames().runFor(0.5);
    CommonDialog* energy = topDialog();
    ASSERT_NE(energy, nullptr);
    EXPECT_NE(energy->getName(), PetTipsWindow::kPetNumberDialogName);
    ASSERT_NE(energy->getTextLabel(), nullptr);
    EXPECT_EQ(energy->getTextLabel()->getString(), text("TXT_NOT_ENOUGH_CHICKEN_CONTENT"));
    EXPECT_EQ(tipNotes->count(n("change_could_color")), 1);
    EXPECT_EQ(myAccount->getChicken(), 2);
    frames().runFor(0.2);
    EXPECT_EQ(sent(), 0u);
}

TEST_F(ChapterTipTest, WithoutEventsAsksTheServerAndWaits) {
    ready();
    open(102);
    pressExplore();
    ASSERT_TRUE(until([&] { return sent() == 1; }));
    EXPECT_EQ(server.received(kQuestRequest).back().body, body(5001, 1));
    EXPECT_TRUE(myAccount->getIsReqQuest());
    EXPECT_FALSE(tip->getExploreButton()->isVisible());
    EXPECT_NE(tip->getSpinner(), nullptr);
    EXPECT_EQ(EventInfoManager::getInstance()->getPetTipswindow(), tip);
    // The price is taken when the request goes out, before any answer: 20 less 5 leaves 15.
    EXPECT_EQ(myAccount->getChicken(), 15);
    EXPECT_EQ(myAccount->getUserCount()->getLDailyislandadv(), 1);
    tip->removeFromParent();
    tip->release();
    tip = nullptr;
    // The manager keeps a plain pointer to the waiting tip, so it must be cleared when the tip
    // goes, or a later answer would reach a destroyed object.
    EXPECT_EQ(EventInfoManager::getInstance()->getPetTipswindow(), nullptr) << "a gone tip is forgotten";
}

TEST_F(ChapterTipTest, AnUnansweredStartGivesTheTipBackAndALateAnswerOpensOneAdventure) {
    // Five seconds of time-out: the press takes half a second and the next wait four, so the
    // request is still pending at about 4.5 and has expired at about 5.5.
    globals["GLOBAL_NETWORK_MESSAGE2_TIMEOUT"] = "5";
    ready();
    open(102);
    pressExplore();
    ASSERT_TRUE(until([&] { return sent() == 1; }));
    // The town drops the tip meanwhile and makes a new one: the wait is not the tip's.
    tip->removeFromParent();
    tip->release();
    tip = nullptr;
    open(102);
    // The new tip opens already waiting, though its own button was never pressed.
    EXPECT_FALSE(tip->getExploreButton()->isVisible());
    frames().runFor(4.0);
    EXPECT_TRUE(myAccount->getIsReqQuest()) << "the wait lasts the network time-out";
    EXPECT_NE(tip->getSpinner(), nullptr);
    frames().runFor(1.0);
    EXPECT_FALSE(myAccount->getIsReqQuest());
    EXPECT_EQ(tip->getSpinner(), nullptr);
    EXPECT_TRUE(tip->getExploreButton()->isVisible());
    EXPECT_EQ(lastToast(), text("TXT_GET_DATA_FAILED"));

    // Tried again; then the first answer arrives late, and once more: one adventure.
    pressExplore();
    ASSERT_TRUE(until([&] { return sent() == 2; }));
    const std::vector<unsigned char> answer = BodyWriter().block(firstQuestEvents().SerializeAsString()).take();
    server.reply(server.connection(server.connections() - 1), 392449, answer);
    // The first answer ends the wait, so this identical one must open nothing.
    server.reply(server.connection(server.connections() - 1), 392449, answer);
    ASSERT_TRUE(until([&] { return WindowManager::getInstance()->getWindowByName(ExploreWindow::kName) != nullptr; }));
    // Lets the second answer be handled before the windows are counted.
    frames().runFor(0.5);
    int adventures = 0;
    for (int i = 0; i < WindowManager::getInstance()->getOpenWindowCount(); ++i) {
        // Adds 1 for each open window that is an ExploreWindow and 0 for others.
        adventures += dynamic_cast<ExploreWindow*>(WindowManager::getInstance()->getWindowByIndex(i)) != nullptr;
    }
    EXPECT_EQ(adventures, 1);
    EXPECT_FALSE(myAccount->getIsReqQuest());
    EXPECT_EQ(EventInfoManager::getInstance()->getQiid(), 5001);
    closeWindows();
}

// With events at hand the adventure opens without waiting for a reply, yet the server is still
// told, with flag 0.
TEST_F(ChapterTipTest, WithEventsOpensTheAdventureAtOnce) {
    ready();
    myAccount->getPuserEventManager()->initData(firstQuestEvents(), false);
    ASSERT_FALSE(myAccount->getPuserEventManager()->getUserEventByQiid(5001).empty());
    open(102);
    pressExplore();
    ASSERT_TRUE(until([&] { return sent() == 1; }));
    EXPECT_EQ(server.received(kQuestRequest).back().body, body(5001, 0));
    EXPECT_FALSE(myAccount->getIsReqQuest());
    EXPECT_TRUE(tip->getExploreButton()->isVisible());
    EXPECT_EQ(EventInfoManager::getInstance()->getQiid(), 5001);
    EXPECT_EQ(EventInfoManager::getInstance()->getCpid(), 102);
    auto* window = dynamic_cast<ExploreWindow*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getType(), 0);
}

// One energy against a price of 5 is 4 short and shows red. The tip must notice the change by
// itself within about a second, as nothing here tells it.
TEST_F(ChapterTipTest, ShortEnergyTurnsWhiteOnceItArrives) {
    ready();
    myAccount->setChicken(1);
    open(102);
    ASSERT_NE(tip->getExploreButton()->getNumberLabel(), nullptr);
    EXPECT_EQ(tip->getExploreButton()->getNumberLabel()->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(tip->getShortfall(), 4);
    myAccount->setChicken(5);
    frames().runFor(1.05);
    EXPECT_EQ(tip->getExploreButton()->getNumberLabel()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(tip->getShortfall(), 0);
}

// An empty team list stops the start before any request, and the tip posts its leaving note.
TEST_F(ChapterTipTest, NoTeamTellsSoAndTakesTheTipAway) {
    ready();
    pets().setMyPetPartnerList({});
    open(102);
    pressExplore();
    EXPECT_EQ(lastToast(), "No team");
    EXPECT_EQ(tipNotes->count(n("change_could_color")), 1);
    frames().runFor(0.2);
    EXPECT_EQ(sent(), 0u);
}

// With both quests in state 1 there is no quest to offer: the title loses its count, the quest id
// is 0, and a press neither costs energy nor takes the tip away.
TEST_F(ChapterTipTest, AChapterWithEveryQuestFinishedStartsNothing) {
    ready();
    for (int q : {5001, 5002}) myAccount->getPQuestManager()->getUserQuestForQiid(q)->setState(1);
    open(102);
    EXPECT_EQ(tip->getTitle(), "Palm isle");
    EXPECT_EQ(tip->getQiid(), 0);
    // Either no label or an empty one counts as a blank button.
    const LabelEx* label = tip->getExploreButton()->getLabel();
    EXPECT_TRUE(label == nullptr || label->getString().empty());
    pressExplore();
    frames().runFor(0.2);
    EXPECT_EQ(sent(), 0u);
    EXPECT_EQ(myAccount->getChicken(), 20);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    EXPECT_EQ(tipNotes->count(n("change_could_color")), 0);
}

}  // namespace
