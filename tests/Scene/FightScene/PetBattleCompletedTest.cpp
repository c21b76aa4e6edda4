// Adventure completed window tests at the fake game server: the quest done, the last-quest rules, the finds, home, and the next quest with its price, request and events.
#include "Net/IslandRequestsFixture.h"
#include "support/guide/GuideSteps.h"

#include "demo/DemoServer.h"

#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Message/MessageCodec.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/QuestManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Scene/FightScene/PetBattleCompleted.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/LoadingSprite.h"
#include "UI/PromptBox.h"
#include "UI/ScrollViewPet.h"
#include "UI/WindowManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/ui/WindowFixture.h"

#include "user_function.pb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::Touches;
using model_test::n;
using model_test::Note;
using model_test::NoteLog;

// Message ids. Requests with the first two are counted and compared as the server received them;
// event lists are pushed to the client under the third.
constexpr int kDone = 327173;
constexpr int kNext = 327169;
constexpr int kEvents = 392449;
// The pay type that the quest table below gives as paymode, and that the window reports for the
// next quest.
constexpr int kEnergy = 1005;

// Encodes an event list as the server would send it. The user event ids count up from 91 in the
// order of the rows, and an empty argument gives a well-formed list without events, which the
// window treats differently from a broken body.
std::vector<uint8_t> eventsBody(std::initializer_list<std::pair<int, int>> rows) {  // (eiid, qiid)
    FUNCTION::mUserEvent list;
    int ueid = 90;
    for (const auto& [eiid, qiid] : rows) {
        auto* row = list.add_eventlist();
        row->set_ueid(++ueid);
        row->set_eiid(eiid);
        row->set_qiid(qiid);
        row->set_enemy("[]");
    }
    return BodyWriter().block(MessageCodec::encode(list)).take();
}

// Searches the node and everything below it for a label with exactly this text. A null node counts
// as not having it, so a missing button fails the expectation and does not crash the test.
bool hasText(engine::Node* node, const std::string& text) {
    if (node == nullptr) return false;
    if (auto* label = dynamic_cast<engine::Label*>(node); label != nullptr && label->getString() == text) return true;
    for (engine::Node* child : node->getChildren()) {
        if (hasText(child, text)) return true;
    }
    return false;
}
// Walks the tree in the same way but does not stop at the first match, for texts that may stand in
// several places.
int countText(engine::Node* node, const std::string& text) {
    if (node == nullptr) return 0;
    int count = 0;
    if (auto* label = dynamic_cast<engine::Label*>(node); label != nullptr && label->getString() == text) ++count;
    for (engine::Node* child : node->getChildren()) count += countText(child, text);
    return count;
}

/** The town layer as the running scene's child, unbuilt: only its open-node type is read. */
class TownLayer : public OperationLayer {
public:
    TownLayer() = default;
};

// Connects the client to a fake game server and opens the completed window over the adventure
// window. A test describes the finished quest with adventure(), calls open(), presses buttons or
// pushes messages, and then compares the account, the notes and the requests the server got. The
// adventure has to be set first, because the window takes its quest from that shared object.
class PetBattleCompletedTest : public net_test::IslandRequestsTest {
protected:
    // The order matters: tables are written before they are loaded, the account is made from
    // loaded tables, and the connection comes last, once a scene is running.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        // Island 102 has three quests in a row. Kingdom 201 has two and opens chapters 202 and 203
        // after its last one.
        fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{
            "kingdom":[{"cpid":201,"name":"TXT_KINGDOM_201","quest":[6001,6002],"unlockchapter":[202,203]}],
            "island":[{"cpid":102,"name":"TXT_ISLE_102","quest":[5001,5002,5003]}]}})");
        // Quest 5001 costs 4 and 5002 costs 5, so a price of 5 on the button can only be that of
        // the next quest. Quest 5009 belongs to island 102 here but is missing from the island's
        // own list, which one of the cases needs.
        rows("quest.sc", "quest",
             R"({"qiid":5001,"cpid":102,"paymode":1005,"price":4},{"qiid":5002,"cpid":102,"paymode":1005,"price":5},
                {"qiid":5003,"cpid":102,"paymode":1005,"price":5},{"qiid":5009,"cpid":102,"paymode":1005,"price":5},
                {"qiid":6001,"cpid":201,"paymode":1005,"price":5},{"qiid":6002,"cpid":201,"paymode":1005,"price":5})");
        rows("task.sc", "task", R"({"tkid":102,"everday":1,"state":0,"unkey":"TASK_DAILY_RECEIVE_CHICKEN","targetvalue":2,"sort":9})");
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        fixtures().sheet("res/ui/completed.plist",
                         {{"icon_energy.png", 20, 20}, {"item_background02_back.png", 20, 20},
                          {"item_background02_content.png", 20, 20}, {"icon_loading_windmill.png", 32, 32}},
                         engine::Size(64, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/completed.plist");
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["home_music,home.mp3"],"guide":[]}})");
        fixtures().json("res/conf/setting.sc",
                        R"({"s_setting":{"sound":{"music":"true","effect":"true"},"language":{"lgkey":"en"}}})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadSettingSc();
        ScDataManager::getInstance()->loadLoadingSC();
        freshAccount();
        prepare();
        // An empty scene gives the windows something to stand in; the step makes it the running
        // one.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames().step();
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // Both ends have to see the connection, since the tests push to the server's connection 0
        // straight away.
        ASSERT_TRUE(until([&] { return connection->isConnect() && server.connections() == 1; }));
    }
    // The note log goes first so that it no longer listens while the windows close. The windows
    // close before the adventure they show is destroyed, and the base is taken down last.
    void TearDown() override {
        windowNotes.reset();
        WindowManager::getInstance()->closeAllWindow();
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames().step();
        EventInfoManager::destroy();
        IslandRequestsTest::TearDown();
    }

    /** A fresh player at tutorial stage 116 with 3 energy, the chapters 102 and 201 open. */
    void prepare() {
        // From stage 116 on the window offers a next quest, while 115 gets none. Three energy is
        // less than the next quest's price of 5.
        myAccount->setNewuser(116, false, false);
        myAccount->setChicken(3);
        // The new mark is cleared so that a mark found later was set by the window. Chapter 202 is
        // left out on purpose: the last world-map quest has to add it, while 203 is already there
        // and must stay untouched.
        for (int cpid : {102, 201, 203}) myAccount->addKingdomChapter(cpid, 0, 0, 0)->setNew(0);
        // Only these four names are logged. Making the log anew empties it, so the counts of each
        // case start at zero.
        windowNotes = std::make_unique<NoteLog>(std::vector<std::string>{
            "airchangenum", "UNLOCK_CLOUD", "UPDATEWORLDQUEST", "EXPLORATION_COMPLETED"});
    }
    // The old adventure is destroyed first, or the finds counted in an earlier case would show up
    // in the next. Type 0 stands for an island quest and 1 for one on the world map.
    static void adventure(int qiid, int cpid, int type) {
        EventInfoManager::destroy();
        EventInfoManager::getInstance()->initData(qiid, cpid);
        EventInfoManager::getInstance()->setChapterType(type);
    }
    /** The adventure window and the completed window over it, slid in. */
    PetBattleCompleted* open() {
        // The adventure window is kept in the fixture because later checks compare it with the
        // window that the next adventure is tied to.
        explore = ExploreWindow::create(0, true);
        if (explore != nullptr) explore->addAtSceneCenter(false, true);
        PetBattleCompleted* w = PetBattleCompleted::createCompleed(0, "", 0, 0, 0, 0, 0, 0, 0);
        if (w != nullptr) w->addAtSceneCenter(true, true);
        // Half a second lets the windows finish sliding in, so that the buttons are where the
        // touches will look for them.
        frames().runFor(0.5);
        return w;
    }
    // The server keeps everything it received during the test, so a loop that sends in every pass
    // has to compare with an earlier count.
    std::size_t sent(int id) const { return server.received(id).size(); }
    std::vector<uint8_t> words(std::initializer_list<int> fields) const {
        BodyWriter w;
        for (int f : fields) w.i32(f);
        return w.take();
    }
    void push(const std::vector<uint8_t>& body) { server.push(server.connection(0), kEvents, body); }
    // Only the addresses are compared and the window itself is not touched, so this may be asked
    // about a window that has already been closed and freed.
    bool isOpen(BaseWindow* w) const {
        const auto& list = WindowManager::getInstance()->getWindows();
        return std::find(list.begin(), list.end(), w) != list.end();
    }
    // Taps the middle of the button and runs one frame; checks right after it see what the press
    // does at once, not what comes later.
    void press(engine::Node* button) {
        touches.tap(Touches::centreOf(button));
        frames().step();
    }
    static float panelMiddle(PetBattleCompleted* w) { return w->getBattleContent()->getContentSize().width / 2; }
    // Gives null when the top window is not a dialog, so a dialog that failed to open shows up as
    // a failed assertion.
    CommonDialog* topDialog() const { return dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow()); }
    /** Events of quest `qiid` known to the player. */
    static void knownEvents(int qiid) {
        FUNCTION::mUserEvent list;
        auto* row = list.add_eventlist();
        row->set_ueid(7);
        row->set_eiid(700);
        row->set_qiid(qiid);
        row->set_enemy("[]");
        myAccount->getPuserEventManager()->initData(list, false);
    }

    engine::test::FakeServer server{engine::test::Kind::Game};
    DispatchMessageManager* connection = nullptr;
    ExploreWindow* explore = nullptr;
    std::unique_ptr<NoteLog> windowNotes;
    Touches touches;
};

TEST_F(PetBattleCompletedTest, BuildingMarksTheQuestDoneTellsTheServerOnceAndOffersThePricedNextQuest) {
    adventure(5001, 102, 0);
    // A progress of 40 makes sure that the 100 read afterwards was set by the window.
    myAccount->getPQuestManager()->getUserQuestForQiid(5001)->setProgress(40);
    PetBattleCompleted* w = open();
    ASSERT_NE(w, nullptr);
    // The request travels over a real socket, so the test waits for it and does not expect it in a
    // fixed frame.
    ASSERT_TRUE(until([&] { return sent(kDone) == 1; }));
    EXPECT_EQ(server.received(kDone)[0].body, words({kUid, 5001}));
    ZQUserQuest* quest = myAccount->getPQuestManager()->getUserQuestForQiid(5001);
    EXPECT_EQ(quest->getState(), 1);
    EXPECT_EQ(quest->getProgress(), 100);
    EXPECT_EQ(quest->getCpid(), 102);
    // The note with 4 marks a finished quest. The one with 5 is sent only for the last quest of a
    // chapter, and 5001 has two more after it.
    EXPECT_EQ(windowNotes->count(n("airchangenum", 4)), 1);
    EXPECT_EQ(windowNotes->count(n("airchangenum", 5)), 0) << "not the last quest";

    ButtonWithResTopright* next = w->getNextButton();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(w->getNextQiid(), 5002);
    EXPECT_EQ(w->getNextPrice(), 5);
    EXPECT_EQ(w->getNextPayType(), kEnergy);
    EXPECT_EQ(w->getCpid(), 102);
    // Both buttons carry the same tag here, so the tag does not tell them apart.
    EXPECT_EQ(next->getTag(), 300);
    EXPECT_EQ(w->getOkButton()->getTag(), 300);
    EXPECT_TRUE(hasText(next, "TXT_NEXT_LEVEL"));
    EXPECT_TRUE(hasText(w->getOkButton(), "TXT_BASE_OK"));
    // Each button's inner edge lies 12 scaled points from the panel's middle. With half a button
    // added, that gives the two centres, one on each side.
    const float half = w->getOkButton()->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(w->getOkButton()->getPositionX(), panelMiddle(w) - ScaleFactor::getIphoneIpadValue(12) - half);
    EXPECT_FLOAT_EQ(next->getPositionX(), panelMiddle(w) + ScaleFactor::getIphoneIpadValue(12) + half);
    ASSERT_NE(next->getNumberLabel(), nullptr);
    EXPECT_EQ(next->getNumberLabel()->getColor(), engine::Color3B(255, 0, 0)) << "3 energy for a price of 5";
    // The window checks the energy while it is open: 4 is still short of 5 and stays red, and
    // exactly 5 is enough to turn the number white.
    myAccount->setChicken(4);
    frames().run(3);
    EXPECT_EQ(next->getNumberLabel()->getColor(), engine::Color3B(255, 0, 0));
    myAccount->setChicken(5);
    frames().run(3);
    EXPECT_EQ(next->getNumberLabel()->getColor(), engine::Color3B::WHITE) << "the energy reached the price";
    frames().runFor(0.5);
    // The extra half second would reveal a second request for the same quest.
    EXPECT_EQ(sent(kDone), 1u);
}

// The next button is missing for different reasons: no quest follows in the chapter, the stage is
// below 116, the quest is on the world map, or it is not in its chapter's list. In the first three
// the OK button moves to the middle. In the last it keeps its place on the left and the chapter
// does not count as finished.
TEST_F(PetBattleCompletedTest, WithoutANextQuestTheOkButtonStandsAloneAndTheLastQuestOpensItsChapter) {
    const struct {
        const char* name;
        int qiid;
        int cpid;
        int type;
        int stage;
        bool last;
        bool centred;
    } cases[] = {
        {"last island quest", 5003, 102, 0, 116, true, true},
        {"stage 115", 5001, 102, 0, 115, false, true},
        {"world-map quest", 6001, 201, 1, 116, false, true},
        {"last world-map quest", 6002, 201, 1, 116, true, true},
        {"a quest not in the island's list", 5009, 102, 0, 116, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with a new account, since finishing a chapter changes its state for
        // good.
        freshAccount();
        prepare();
        // Set after prepare(), which has just put the player at stage 116.
        myAccount->setNewuser(c.stage, false, false);
        // The finished quest gets an event before the window opens, so that the test can see
        // whether the window removes it or leaves it.
        knownEvents(c.qiid);
        adventure(c.qiid, c.cpid, c.type);
        PetBattleCompleted* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getNextButton(), nullptr);
        const float x = w->getOkButton()->getPositionX();
        if (c.centred) {
            EXPECT_FLOAT_EQ(x, panelMiddle(w));
        } else {
            EXPECT_LT(x, panelMiddle(w)) << "the OK button stays where it is";
        }
        EXPECT_EQ(windowNotes->count(n("airchangenum", 5)), c.last ? 1 : 0);
        ZQUserChapter* chapter = myAccount->getChapterByCpid(c.cpid);
        ASSERT_NE(chapter, nullptr);
        // Both values were 0 after prepare(), so a 1 comes from the window, and only for the last
        // quest of the chapter.
        EXPECT_EQ(chapter->getState(), c.last ? 1 : 0);
        EXPECT_EQ(chapter->getNew(), c.last ? 1 : 0);
        if (c.type == 1) {
            EXPECT_TRUE(myAccount->getPuserEventManager()->getUserEventByQiid(c.qiid).empty())
                << "a world-map quest's events go";
            // Of the two chapters that kingdom 201 unlocks, the player lacks 202. It is added
            // after 6002 but not after 6001.
            ZQUserChapter* added = myAccount->getChapterByCpid(202);
            if (c.last) {
                ASSERT_NE(added, nullptr) << "the kingdom's missing chapter";
                EXPECT_EQ(added->getState(), 0);
                EXPECT_EQ(myAccount->getChapterByCpid(203)->getNew(), 0) << "one the player had stays";
            } else {
                EXPECT_EQ(added, nullptr);
            }
        } else {
            // An island quest keeps its events, also when it was the last one.
            EXPECT_FALSE(myAccount->getPuserEventManager()->getUserEventByQiid(c.qiid).empty());
        }
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.5);
    }
}

// Items and researches each have their own row, and a row takes touches only from the fifth entry
// on; with four it stands still. The last case mixes both to show that the rows decide separately.
TEST_F(PetBattleCompletedTest, TheFindsListTheirAmountsAndRowsThatScrollOnlyWithFiveEntries) {
    const struct {
        const char* name;
        int researches;
        int items;
        int nones;
        bool researchScrolls;
        bool itemScrolls;
    } cases[] = {
        {"nothing found", 0, 0, 2, false, false},
        {"four items", 0, 4, 1, false, false},
        {"five items", 0, 5, 1, false, true},
        {"five researches, four items", 5, 4, 0, true, false},
    };
    const int itemIds[] = {3005, 3007, 3100, 3106, 3200};
    // The first id comes back as the fifth. The row must still hold five entries, so equal
    // researches are not merged.
    const int researchIds[] = {8106, 8108, 8111, 8300, 8106};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        adventure(5001, 102, 0);
        EventInfoManager* found = EventInfoManager::getInstance();
        // Four finds with different amounts, so that an amount found in the window can be matched
        // to its entry.
        found->count(1001, 1000, 12);
        found->count(1003, 1000, 30);
        found->count(1002, 1000, 7);
        found->count(1006, 1000, 150);
        // The items get the amounts 1, 2, 3 and so on, which is why the first slot has to read x1.
        for (int i = 0; i < c.items; ++i) found->count(itemIds[i], 3000, i + 1);
        for (int i = 0; i < c.researches; ++i) found->addUnlockResearchRiid(researchIds[i]);
        PetBattleCompleted* w = open();
        ASSERT_NE(w, nullptr);
        engine::Node* content = w->getScrollView()->getContainer();
        for (const char* key : {"TXT_FOUND_GEMS", "TXT_FOUND_FOOD", "TXT_FOUND_GCOINS", "TXT_BASE_EXP"}) {
            EXPECT_TRUE(hasText(content, key)) << key;
        }
        EXPECT_TRUE(hasText(content, "12"));
        EXPECT_TRUE(hasText(content, "150"));
        EXPECT_TRUE(hasText(content, "TXT_UNLOCK_RESEARCH:"));
        EXPECT_TRUE(hasText(content, "TXT_FOUND_ITEMS:"));
        // Each empty group shows the word for none once: two when nothing was found, one when
        // there are only items, and none when both have entries.
        EXPECT_EQ(countText(content, "TXT_TRAIT_NONE"), c.nones);
        if (c.researches > 0) {
            ASSERT_NE(w->getResearchRow(), nullptr);
            EXPECT_EQ(w->getResearchRow()->isTouchEnabled(), c.researchScrolls);
            EXPECT_EQ(w->getResearchRow()->getContainer()->getChildrenCount(), static_cast<std::size_t>(c.researches));
        }
        if (c.items > 0) {
            ASSERT_NE(w->getItemRow(), nullptr);
            EXPECT_EQ(w->getItemRow()->isTouchEnabled(), c.itemScrolls);
            // A slot carries its item's id as its tag, so it can be found without knowing its
            // position.
            engine::Node* slot = w->getItemRow()->getContainer()->getChildByTag(itemIds[0]);
            ASSERT_NE(slot, nullptr);
            EXPECT_TRUE(hasText(slot, "x1"));
            // Pressing shows the item's tip, releasing takes it away.
            const int id = touches.down(Touches::centreOf(slot));
            frames().run(2);
            ASSERT_NE(w->getPromptBox(), nullptr);
            touches.up(id);
            frames().step();
            EXPECT_EQ(w->getPromptBox(), nullptr);
        } else {
            // Without items the row is not built at all, so code that uses it has to expect null.
            EXPECT_EQ(w->getItemRow(), nullptr);
        }
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.5);
    }
}

// The guide needs both a state of 0 and the new mark. A missing record, a state of -1 or a slot
// already seen each leave it out, while the way home is the same in all four cases.
TEST_F(PetBattleCompletedTest, OkGoesHomeAndStartsThePetSlotGuideOnlyForANewOpenSlot) {
    const struct {
        const char* name;
        bool record;
        int state;
        int isNew;
        int guides;
    } cases[] = {
        {"no record", false, 0, 1, 0}, {"locked", true, -1, 1, 0}, {"open, seen", true, 0, 0, 0}, {"open, new", true, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        prepare();
        if (c.record) {
            // The table entry and the player's record share the id 6201. The key sits on the table
            // entry, which the record points to.
            auto* f = new ZQGameFunction();
            f->setGfid(6201);
            f->setUnkey("FUNCTION_PARTNER_SLOT5");
            auto* u = new ZQUserGameFunction();
            u->setGfid(6201);
            u->setState(c.state);
            u->setNew(c.isNew);
            u->setGameFunction(f);
            myAccount->getPGameFunctionManager()->setGameFunctionScVector({f});
            myAccount->getPGameFunctionManager()->setUserGameFunctionVector({u});
        }
        auto* town = new TownLayer();
        town->autorelease();
        // Starts at 1 so that the 0 checked below must have been written on the way home.
        town->setOpenNodeType(1);
        engine::Director::getInstance()->getRunningScene()->addChild(town, 0, OperationScene::kTownTag);
        adventure(5001, 102, 0);
        PetBattleCompleted* w = open();
        ASSERT_NE(w, nullptr);
        // Taking the notes also empties the log. What opening the window sent is dropped here, and
        // the list compared next holds only what the press caused, in that order.
        windowNotes->take();
        press(w->getOkButton());
        EXPECT_EQ(windowNotes->take(), (std::vector<Note>{n("UNLOCK_CLOUD"), n("UPDATEWORLDQUEST"), n("EXPLORATION_COMPLETED")}));
        // This only looks for the object; the usual getter would create a new one, and the check
        // could not fail.
        EXPECT_EQ(EventInfoManager::peekInstance(), nullptr) << "the adventure ends";
        EXPECT_EQ(town->getOpenNodeType(), 0);
        EXPECT_FALSE(isOpen(w));
        EXPECT_FALSE(isOpen(explore));
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
        // Opening or closing may have played other music before, so only the latest call is
        // compared.
        const auto music = engine::AudioEngine::getInstance()->callsOf("playBackgroundMusic");
        ASSERT_FALSE(music.empty());
        EXPECT_TRUE(music.back().file.ends_with("home.mp3"));
        const std::vector<int> guide = myAccount->getPGuideScriptManager()->getScriptVector();
        // The first script's id tells whether the guide was started; an empty list counts as not
        // started.
        EXPECT_EQ(!guide.empty() && guide.front() == 1091010 ? 1 : 0, c.guides) << "the team-slot guide";
        frames().runFor(0.5);
        // The next case hangs in its own town with the same tag, so this one has to go first.
        town->removeFromParent();
    }
}

// With 3 energy against a price of 5 the press leads to a dialog. Its text depends on the time
// since the last daily claim: after 4000 s it points to the free energy, right after a claim it
// only says there is not enough.
TEST_F(PetBattleCompletedTest, TooLittleEnergyOffersTheEnergyDialogAndSendsNothing) {
    const struct {
        const char* name;
        int secondsSinceClaim;
        const char* content;
    } cases[] = {{"the daily energy is due", 4000, "TXT_FREE_CHICKEN_UNCALIM"},
                 {"nothing to collect", 0, "TXT_NOT_ENOUGH_CHICKEN_CONTENT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        prepare();
        myAccount->getUserCount()->setLDailychickentime(kNow - c.secondsSinceClaim);
        adventure(5001, 102, 0);
        PetBattleCompleted* w = open();
        ASSERT_NE(w, nullptr);
        windowNotes->take();
        press(w->getNextButton());
        frames().runFor(0.5);
        CommonDialog* dialog = topDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->getTextLabel(), nullptr);
        EXPECT_EQ(dialog->getTextLabel()->getString(), c.content);
        // The note that ends the adventure is missing from this list: the window stays open and
        // the player can still choose.
        EXPECT_EQ(windowNotes->take(), (std::vector<Note>{n("UNLOCK_CLOUD"), n("UPDATEWORLDQUEST")}));
        EXPECT_EQ(myAccount->getChicken(), 3);
        EXPECT_TRUE(isOpen(w));
        frames().runFor(0.3);
        // The count covers both cases, and the 0.3 s give a wrongly sent request time to arrive.
        EXPECT_EQ(sent(kNext), 0u);
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.5);
    }
}

TEST_F(PetBattleCompletedTest, KnownEventsStartTheNextQuestAtOnce) {
    knownEvents(5002);
    // Exactly the price, so that taking it leaves 0.
    myAccount->setChicken(5);
    adventure(5001, 102, 0);
    PetBattleCompleted* w = open();
    ASSERT_NE(w, nullptr);
    // Reports from opening the window are cleared, so the one found below was caused by the press.
    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    windowNotes->take();
    press(w->getNextButton());
    EXPECT_EQ(myAccount->getChicken(), 0) << "the price is taken at once";
    EXPECT_EQ(windowNotes->count(n("UNLOCK_CLOUD")), 1);
    EXPECT_EQ(windowNotes->count(n("UPDATEWORLDQUEST")), 0);
    ASSERT_TRUE(until([&] { return sent(kNext) == 1; }));
    // The last word is 0 because the player already has the events of 5002; it is 1 when the
    // server is asked to send them.
    EXPECT_EQ(server.received(kNext)[0].body, words({kUid, 5002, 0}));
    EXPECT_FALSE(isOpen(w)) << "the window closes at once";
    EXPECT_TRUE(isOpen(explore));
    EXPECT_EQ(EventInfoManager::getInstance()->getExplorewindow(), explore) << "the window walks the next quest";
    // The old adventure has been replaced by a new one, so the shared object must be fetched again
    // after the press.
    EventInfoManager* next = EventInfoManager::getInstance();
    EXPECT_EQ(next->getQiid(), 5002);
    EXPECT_EQ(next->getCpid(), 102);
    EXPECT_EQ(next->getChapterType(), 0);
    EXPECT_EQ(myAccount->getUserCount()->getLDailyislandadv(), 1);
    const auto events = flurryParams();
    EXPECT_NE(std::find(events.begin(), events.end(), net_test::eventText("IslandExplore", "qiid", "5002")), events.end());
    frames().runFor(0.5);
    EXPECT_EQ(sent(kNext), 1u);
}

// The player has no event for 5002, so the press sends the request and the window waits. The quest
// itself starts only when the pushed list arrives.
TEST_F(PetBattleCompletedTest, UnknownEventsAreAskedForAndTheirListStartsTheQuest) {
    myAccount->setChicken(5);
    adventure(5001, 102, 0);
    PetBattleCompleted* w = open();
    ASSERT_NE(w, nullptr);
    press(w->getNextButton());
    ASSERT_TRUE(until([&] { return sent(kNext) == 1; }));
    EXPECT_EQ(server.received(kNext)[0].body, words({kUid, 5002, 1}));
    EXPECT_TRUE(isOpen(w));
    // While waiting, both buttons are hidden, so the player can neither ask twice nor leave. The
    // spinner stands in the middle of the panel at the height of the hidden buttons.
    EXPECT_TRUE(w->isWaiting());
    EXPECT_FALSE(w->getNextButton()->isVisible());
    EXPECT_FALSE(w->getOkButton()->isVisible());
    ASSERT_NE(w->getSpinner(), nullptr);
    EXPECT_FLOAT_EQ(w->getSpinner()->getLoadingPoint().x, panelMiddle(w));
    EXPECT_FLOAT_EQ(w->getSpinner()->getLoadingPoint().y, w->getNextButton()->getPositionY());
    // The day's count goes up with the press, before any reply has come.
    EXPECT_EQ(myAccount->getUserCount()->getLDailyislandadv(), 1);
    EXPECT_EQ(EventInfoManager::getInstance()->getExplorewindow(), nullptr) << "not the next quest yet";

    // Two events of the same quest: the first becomes the current one, and both end up in the
    // account.
    push(eventsBody({{702, 5002}, {703, 5002}}));
    ASSERT_TRUE(until([&] { return !isOpen(w); }));
    EventInfoManager* next = EventInfoManager::getInstance();
    EXPECT_EQ(next->getQiid(), 5002);
    // The pushed rows name no chapter, so it has to be looked up by the quest's id.
    EXPECT_EQ(next->getCpid(), 102) << "from the quest table";
    EXPECT_EQ(next->getEiid(), 702) << "the first event is current";
    EXPECT_EQ(EventInfoManager::getInstance()->getExplorewindow(), explore) << "the window walks the next quest";
    EXPECT_EQ(myAccount->getPuserEventManager()->getUserEventByQiid(5002).size(), 2u);
}

// Waiting ends either with an empty list or when the time limit runs out. Both ways lead to the
// same state, in which the OK button works as usual.
TEST_F(PetBattleCompletedTest, AnEmptyListOrNoReplyWhileWaitingBringsTheOkButtonBackAndItLeadsHome) {
    for (const bool reply : {true, false}) {
        SCOPED_TRACE(reply ? "an empty list" : "no reply");
        freshAccount();
        prepare();
        myAccount->setChicken(5);
        adventure(5001, 102, 0);
        PetBattleCompleted* w = open();
        ASSERT_NE(w, nullptr);
        // The server's count is not reset between the two passes, so the second one starts from 1.
        const std::size_t before = sent(kNext);
        press(w->getNextButton());
        // Waiting for the request below runs frames too, and these already count towards the
        // window's limit.
        const int pressed = frames().framesStepped();
        ASSERT_TRUE(until([&] { return sent(kNext) == before + 1; }));
        ASSERT_TRUE(w->isWaiting());
        if (reply) {
            push(eventsBody({}));
            ASSERT_TRUE(until([&] { return !w->isWaiting(); }));
        } else {
            // The time already spent is taken off: 6 frames of 1/30 s would be 0.2 s. The run then
            // stops 0.5 s before the limit, with the window still waiting, and the next 0.6 s pass
            // the limit by 0.1 s.
            const double waited = (frames().framesStepped() - pressed) * frames().dt();
            frames().runFor(PetBattleCompleted::waitLimit() - waited - 0.5);
            EXPECT_TRUE(w->isWaiting());
            EXPECT_FALSE(w->getOkButton()->isVisible());
            frames().runFor(0.6);
            EXPECT_FALSE(w->isWaiting());
        }
        EXPECT_TRUE(w->getOkButton()->isVisible());
        EXPECT_EQ(w->getSpinner(), nullptr);
        EXPECT_TRUE(isOpen(w));
        windowNotes->take();
        press(w->getOkButton());
        EXPECT_FALSE(isOpen(w));
        EXPECT_EQ(windowNotes->count(n("EXPLORATION_COMPLETED")), 1) << "home";
        frames().runFor(0.5);
    }
}

TEST_F(PetBattleCompletedTest, ListsThatBringNoEventChangeNothingWhenNotWaitingAndOneWithEventsIsTaken) {
    adventure(5001, 102, 0);
    PetBattleCompleted* w = open();
    ASSERT_NE(w, nullptr);
    // One proper list without events, then bodies that cannot be read: leading words that promise
    // 900 with three bytes behind them, bytes that are no valid list, two leading words that
    // disagree, and nothing at all. A body of a single word follows after the loop.
    const std::vector<std::vector<uint8_t>> bodies = {
        eventsBody({}),
        BodyWriter().u32(900).u32(900).raw({1, 2, 3}).take(),
        BodyWriter().u32(4).u32(4).raw({0xff, 0xff, 0xff, 0xff}).take(),
        BodyWriter().u32(4).u32(5).raw({0, 0, 0, 0}).take(),
        {},
    };
    for (const auto& body : bodies) push(body);
    push(BodyWriter().u32(1).take());
    // A later reply of another id shows that everything before it was read.
    struct Seen : DispatchMessageListener {
        bool marker = false;
        void dispatchMsg(CMessage* m) override { marker = marker || m->getMsgId() == 391953; }
    } seen;
    connection->addDispatchListener(&seen);
    server.push(server.connection(0), 391953, BodyWriter().u32(0).take());
    ASSERT_TRUE(until([&] { return seen.marker; }));
    // The listener is a local of this test, so it must be taken off the connection before the
    // function ends.
    connection->removeDispatchListener(&seen);
    frames().step();
    EXPECT_TRUE(isOpen(w));
    EXPECT_TRUE(w->getOkButton()->isVisible());
    EXPECT_TRUE(w->getNextButton()->isVisible());
    EXPECT_EQ(EventInfoManager::getInstance()->getQiid(), 5001);

    // Any list with events is acted on while the window is open, asked for or not.
    push(eventsBody({{704, 5003}}));
    ASSERT_TRUE(until([&] { return !isOpen(w); }));
    EXPECT_EQ(EventInfoManager::getInstance()->getQiid(), 5003);
    EXPECT_EQ(EventInfoManager::getInstance()->getExplorewindow(), explore) << "the window walks the next quest";
}

// Opening the window moves stage 5 to 6 and stage 10 to 11. The OK button then carries the guide
// step's number as its type, which ties the press to that step.
TEST_F(PetBattleCompletedTest, TheTutorialStagesMoveOnAndTheOkButtonReportsItsStep) {
    const struct {
        int stage;
        int after;
        int step;
    } cases[] = {{5, 6, 100510}, {10, 11, 101092}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        freshAccount();
        prepare();
        myAccount->setState(9);
        myAccount->setNewuser(c.stage, false, false);
        // The guide has to hold the step before the window opens, since the window makes it
        // current as it enters.
        engine::test::guide::holdSteps(*myAccount->getPNoviceScriptManager(), {c.step});
        adventure(5001, 102, 0);
        PetBattleCompleted* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(myAccount->getNewuser(), c.after);
        EXPECT_EQ(w->getOkButton()->getButtonType(), c.step);
        EXPECT_EQ(myAccount->getPNoviceScriptManager()->getScriptValue(), c.step) << "made current as the window enters";
        EXPECT_EQ(w->getNextButton(), nullptr) << "below stage 116";
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.5);
    }
}

}  // namespace

namespace {

TEST_F(PetBattleCompletedTest, TheDemoServersEventListIsReadAlikeByTheWindowAndTheAccountsPushReader) {
    // One body goes to two readers that must agree on it: first the window, then the account's own
    // reader of pushed events.
    const std::vector<uint8_t> body = demo::demoAccount().bodies.at(PetBattleCompleted::kNextQuestRequestId);
    UserEventManager* events = myAccount->getPuserEventManager();
    adventure(5001, 102, 0);
    PetBattleCompleted* w = open();
    ASSERT_NE(w, nullptr);
    events->removeDisp();  // as the world map does before an adventure: the window alone reads the push
    push(body);
    ASSERT_TRUE(until([&] { return !isOpen(w); })) << "the window took the list";
    EXPECT_EQ(EventInfoManager::getInstance()->getQiid(), demo::DemoData::kQuest);
    EXPECT_EQ(EventInfoManager::getInstance()->firstEiid, demo::DemoData::kFightEvent);

    // The same frame, as the server sends it, to the account's push reader.
    events->removeUserEventByQiid(demo::DemoData::kQuest);
    // Set by hand so that the reader has something to clear; the flag being down afterwards shows
    // that it accepted the list.
    myAccount->setIsReqQuest(true);
    // The account's reader takes a whole message and not just the body, so the body is wrapped as
    // the server would do it.
    const std::vector<uint8_t> frame = server.encodeReply(kEvents, body);
    CMessage message;
    message.SetMsg(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
    events->recUserEvent(&message);
    EXPECT_FALSE(myAccount->getIsReqQuest());
    const UserEvent* event = events->getUserEventByEiid(demo::DemoData::kFightEvent);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getQiid(), demo::DemoData::kQuest);
    EXPECT_EQ(event->getUeid(), demo::DemoData::kUserEvent);
    EXPECT_EQ(event->getPiid(), demo::DemoData::kEnemyPet);
}

}  // namespace
