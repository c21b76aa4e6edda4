// Tests of the three guide machines (reports, scripts by stage, step cues, feature guides, task time-out) and the story table.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ModelTestEnv.h"
#include "Model/GoodsManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ScriptManager.h"
#include "Model/StoryManager.h"
#include "Model/ZQAccount.h"
#include "UI/ArrowsSprite.h"
#include "engine/scene/Node.h"
#include "support/guide/GuideSteps.h"

namespace model_test {
namespace {

// The tests below expect these ids back as cue arguments: 77, 555, 9400 and the pair 2101 and
// 2202. The pair is a list written as text inside a string, so it has to be parsed a second time.
const char* const kGlobals = R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,"GLOBAL_DAILY_RECEIVE_CHICKEN":3600,
    "GLOBAL_GUIDE_PETS_LOVE_ID":"[2101,2202]","GLOBAL_GUIDE_BYE_HEART_GOODSID":77,"GLOBAL_PUBLIC_FRIENDS_UID":555,
    "GLOBAL_GUIDE_RECEIVE_TASK_ID":9400,"GLOBAL_KINGDOMS_DEFAULT_CHAPTER":30001}})";

/** Every cue name the tests below look at. */
std::vector<std::string> cueNames() {
    // An expected empty list of cues below means that no cue with one of these names was posted. A
    // new test that looks at another cue has to add its name here first.
    return {"NOVICE_DIALOGUE", "NOVICE_CHOOSE_PET", "NOVICE_CANCEL_CHOOSE_BUILD", "NOVICE_MYPET_CLOUD",
            "GUIDE_SHOP_CLASSIFY", "GUIDE_SHOP_GOODS", "GUIDE_CHOOSE_PET_LOVE", "GUIDE_CHOOSE_PET_LOVE_2",
            "GUIDE_CHOOSE_PET_LOVE_3", "GUIDE_TASK_TASKID", "NOVICE_SHOW_UI_BUTTON", "NOVICE_FIGHT", "WORLD_DIALOGUE",
            "GUIDE_Ui_BUTTON", "GUIDE_HELP_BUTTON", "GUIDE_VISIT_BUTTON", "GUIDE_FRIEND_WATERING",
            "NOVICE_MYPET_FEED_BUTTON", "ADD_BUILD_UPGRADE_ARROWS", "ADD_MAP_ARROWS", "OPEN_TASK_POPUP",
            "GUIDE_BIG_MAP_CLOUD"};
}

class GuideMachinesTest : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        // The globals must be written before the load, and the data manager is destroyed first so
        // that the new instance reads them. The account comes last, as the machines are reached
        // through it.
        fixtures().json("res/sc/globals.sc", kGlobals);
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadLoadingSC();
        account();
        cues = std::make_unique<NoteLog>(cueNames());
    }
    void TearDown() override {
        // The hand is dismissed while the node it was shown on is still alive; only then is the
        // test's own reference to that node given up.
        cues.reset();
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        if (holder != nullptr) holder->release();
        ModelEnv::TearDown();
    }
    // The three accessors go through myAccount on each call, so they are valid only once SetUp has
    // created the account.
    static NoviceScriptManager& novice() { return *myAccount->getPNoviceScriptManager(); }
    static GuideScriptManager& guide() { return *myAccount->getPGuideScriptManager(); }
    static ScriptManager& task() { return *myAccount->getPScriptManager(); }
    /** Shows the hand on a node of its own, so that a dismissal shows. */
    void showHand() {
        // The node is made once per test and retained, because a node from create() is otherwise
        // freed by the autorelease pool when frames run. TearDown releases it.
        if (holder == nullptr) {
            holder = engine::Node::create();
            holder->retain();
        }
        ArrowsSprite::getInstance()->showArrowsSpritePoint(holder, engine::Vec2(10, 10), 0, false, engine::Size(50, 50),
                                                           engine::Vec2(10, 10));
    }
    static bool handShown() { return ArrowsSprite::getInstance()->getHand() != nullptr; }
    /** `script` begins with `first` and, unless `size` is 0, has that many steps. */
    static void expectStart(const std::vector<int>& script, std::size_t size, const std::vector<int>& first) {
        if (size != 0) {
            EXPECT_EQ(script.size(), size);
        }
        // The size must be checked before the copy below, which would otherwise read past the end
        // of a short script. This assertion leaves only the helper; the calling test goes on.
        ASSERT_GE(script.size(), first.size());
        EXPECT_EQ(std::vector<int>(script.begin(), script.begin() + static_cast<long>(first.size())), first);
    }

    std::unique_ptr<NoteLog> cues;
    // Owned through retain(); it stays null in tests that never show the hand.
    engine::Node* holder = nullptr;
};

TEST_F(GuideMachinesTest, AReportAdvancesOnlyTheCurrentStepOnAllThreeMachines) {
    // Wraps each machine in the same five calls, so that one sequence of checks runs on all three
    // and the differences are stated as data.
    struct Machine {
        const char* name;
        std::function<void(std::vector<int>)> load;
        std::function<bool(int)> report;
        std::function<std::vector<int>()> script;
        std::function<unsigned()> index;
        bool dismissesHand;
    };
    // Each load clears the previous position before it sets the script. The tutorial is rewound
    // rather than stopped, and the other two use stopScript.
    const Machine machines[] = {
        {"tutorial", [](std::vector<int> s) { engine::test::guide::rewind(novice()); novice().setScriptVector(s); },
         [](int id) { return novice().runScript(id); }, [] { return novice().getScriptVector(); },
         [] { return novice().getScriptIndex(); }, true},
        {"feature guide", [](std::vector<int> s) { guide().stopScript(); guide().setScriptVector(s); },
         [](int id) { return guide().runScript(id); }, [] { return guide().getScriptVector(); },
         [] { return guide().getScriptIndex(); }, true},
        {"task guide", [](std::vector<int> s) { task().stopScript(); task().setScriptVector(s); },
         [](int id) { return task().runScript(id); }, [] { return task().getScriptVector(); },
         [] { return task().getScriptIndex(); }, false},
    };
    for (const Machine& m : machines) {
        SCOPED_TRACE(m.name);
        m.load({7, 8});
        // With {7, 8} loaded, 7 is the current step. Reporting 8 is refused and the index stays 0.
        EXPECT_FALSE(m.report(8)) << "not current";
        EXPECT_EQ(m.index(), 0u);
        // The hand is shown just before the accepted report, so whether it is still there
        // afterwards depends on that report alone. The task guide leaves it in place.
        showHand();
        EXPECT_TRUE(m.report(7));
        EXPECT_EQ(handShown(), !m.dismissesHand);
        EXPECT_FALSE(m.report(7)) << "the same id twice advances once";
        EXPECT_EQ(m.index(), 1u);
        // The report has to run before the script is read, and the && keeps that order. The two
        // guides return false and drop their script; the tutorial still has its steps.
        const bool stopped = !m.report(0) && m.script().empty();
        EXPECT_EQ(stopped, std::string(m.name) != "tutorial") << "0 stops only the two guides";
        // A one-step script is finished by its only report, which leads to the state after the
        // last step. The report of 0 that follows must not unload what a finished tutorial or task
        // guide still holds.
        m.load({7});
        m.report(7);
        EXPECT_FALSE(m.report(0));
        // A finished script: the tutorial and the task guide keep it, the feature guide unloads it.
        EXPECT_EQ(m.script().empty(), std::string(m.name) == "feature guide");
    }
    // No script: 0 does nothing anywhere.
    guide().stopScript();
    EXPECT_FALSE(guide().runScript(0));
    EXPECT_FALSE(guide().isRunScript());
}

TEST_F(GuideMachinesTest, BuildersAndLoadersStartAtTheirFirstStepAfterAGuidanceRanToItsEnd) {
    // A finished guidance stays loaded with no current step; the next one starts from its beginning.
    task().feedMyPetScript();
    ASSERT_TRUE(task().runScript(60001));
    ASSERT_TRUE(task().runScript(60002));
    ASSERT_EQ(task().getScriptCount(), 0) << "finished";
    // take() also empties the log, so the next comparison sees only the cues of the guidance that
    // starts now.
    cues->take();
    task().chapterScript(30001);
    // If the index were carried over from the finished guidance, the new script would start past
    // its first step and the cue for 30001 would never be posted.
    EXPECT_EQ(task().getScriptIndex(), 0u);
    EXPECT_EQ(task().getScriptCount(), 30001);
    EXPECT_EQ(cues->take(), std::vector<Note>{n("NOVICE_MYPET_CLOUD", 30001)});
    // This is the same check with a guidance left halfway: after 10001 is reported the index is 1,
    // and the explore guidance must still begin at 70001.
    task().researchScript(8101);
    task().runScript(10001);
    cues->take();
    task().bigMapExploreScript();
    EXPECT_EQ(task().getScriptCount(), 70001) << "not the old position's step on a hidden map";
    EXPECT_EQ(cues->take(), std::vector<Note>{n("GUIDE_Ui_BUTTON", 6)});

    // The feature guide gets a script set by hand and moved to index 1. initLoseFeed must then
    // start at index 0 with 1080010.
    guide().setScriptVector({1, 2});
    guide().runScript(1);
    cues->take();
    guide().initLoseFeed();
    EXPECT_EQ(guide().getScriptCount(), 1080010);
    EXPECT_EQ(cues->take(), std::vector<Note>{n("NOVICE_FIGHT", 13915)});
}

TEST_F(GuideMachinesTest, TheTutorialScriptFollowsTheStage) {
    // A size of 0 means that the length is not checked for that row, only the first steps.
    struct Row {
        int stage;
        std::size_t size;
        std::vector<int> first;
    } rows[] = {
        {0, 82, {10010, 10011}},  {1, 82, {10010, 10011}}, {8, 0, {100941, 100942}},
        {9, 0, {100300, 100941}}, {14, 0, {101311, 101340}}, {15, 12, {101400}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stage);
        myAccount->setNewuser(r.stage, false, false);
        // A short script is loaded and advanced to index 1 first, so the index of 0 expected below
        // proves that building the script resets the position.
        novice().setScriptVector({1, 2});
        novice().runScript(1);
        novice().initNoveiceVector();
        expectStart(novice().getScriptVector(), r.size, r.first);
        EXPECT_EQ(novice().getScriptIndex(), 0u) << "built from its first step";
    }
    // Stage 15 is the last one with a script here; from 16 the builder leaves an empty script
    // rather than the old one.
    myAccount->setNewuser(16, false, false);
    novice().initNoveiceVector();
    EXPECT_TRUE(novice().getScriptVector().empty());
}

TEST_F(GuideMachinesTest, AtStage4AStartingPetAtItsMaximumSkipsTheFeedingSteps) {
    auto* species = new ZQPetInfo();
    species->setMaxlevel(5);
    auto* start = new ZQMyPetBreedInfo();
    // The test makes this pet the starting one through getway 1. The feeding steps depend on its
    // level against the maxlevel of its species.
    start->setGetway(1);
    start->setPetInfo(species);
    species->release();
    myAccount->getPetsManager()->addMyPetBreedInfoForPet(start);
    // The manager keeps its own reference, so the test can drop its one here and still change the
    // level through the pointer in the loop below.
    start->release();
    myAccount->setNewuser(4, false, false);
    struct Row {
        int level;
        std::vector<int> first;
    } rows[] = {
        {5, {100300, 100350, 100360, 100400}},
        {4, {100100, 100310, 100320, 100301, 100330, 100340, 100350, 100360, 100400}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        start->setLevel(r.level);
        novice().initNoveiceVector();
        expectStart(novice().getScriptVector(), 0, r.first);
    }
}

// Unlike initNoveiceVector, this builder replaces the steps but leaves the index alone. Whoever
// needs the script from its start has to reset the position separately.
TEST_F(GuideMachinesTest, TheGuideScriptFollowsTheStageAndKeepsTheIndex) {
    struct Row {
        int stage;
        std::size_t size;
        std::vector<int> first;
    } rows[] = {
        {101, 77, {1010000, 1010001}}, {108, 0, {101800}}, {109, 0, {101881, 101880, 101910}},
        {107, 0, {101710}},          {114, 10, {200500}},  {115, 5, {200400}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stage);
        myAccount->setNewuser(r.stage, false, false);
        novice().initGuideVector();
        expectStart(novice().getScriptVector(), r.size, r.first);
    }
    myAccount->setNewuser(108, false, false);
    novice().initGuideVector();
    const std::vector<int> at108 = novice().getScriptVector();
    EXPECT_EQ(std::count(at108.begin(), at108.end(), 101890), 1) << "below 109 the hatching block adds 101890";
    // The report of 101800 moves the index to 1. Building the same stage again keeps it there, so
    // the guide goes on at its second step.
    novice().runScript(101800);
    novice().initGuideVector();
    EXPECT_EQ(novice().getScriptIndex(), 1u);
    myAccount->setNewuser(116, false, false);
    novice().initGuideVector();
    EXPECT_TRUE(novice().getScriptVector().empty());
}

TEST_F(GuideMachinesTest, TutorialStepsPostTheirCues) {
    struct Row {
        int step;
        std::vector<Note> posted;
    } rows[] = {
        {10010, {n("NOVICE_DIALOGUE", 13501)}},
        {10011, {n("NOVICE_CHOOSE_PET")}},
        {100032, {n("NOVICE_DIALOGUE", 13504), n("NOVICE_SHOW_UI_BUTTON", 1)}},
        {100430, {n("NOVICE_FIGHT", 13512)}},
        {101320, {}},
        {101570, {n("GUIDE_TASK_TASKID", 9400)}},
        {101830, {n("GUIDE_CHOOSE_PET_LOVE", 2101)}},
        {101850, {n("GUIDE_CHOOSE_PET_LOVE_2", 2202)}},
        {101860, {n("GUIDE_CHOOSE_PET_LOVE_3", 2202)}},
        {1010020, {}},  // the goods of GLOBAL_GUIDE_BYE_HEART_GOODSID are not in the shop
        {1010030, {n("GUIDE_SHOP_GOODS", 77)}},
        {200210, {n("NOVICE_FIGHT", 13664)}},
        {200220, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.step);
        // The step must be in the script before the jump, because setScriptIndex ignores an id it
        // does not find. The log is emptied after this, so only the cues of the jump are compared.
        engine::test::guide::holdSteps(novice(), {r.step});
        cues->take();
        novice().setScriptIndex(r.step);
        EXPECT_EQ(cues->take(), r.posted);
    }
}

TEST_F(GuideMachinesTest, TheShopClassStepPostsTheClassOfTheHeartGoods) {
    fixtures().json("res/sc/goodsClass.sc", R"({"s_goodsClass":{"goodsClass":[{"gcid":1502,"name":"H","sort":1}]}})");
    // Goods 77 has state 1, so it is in the full list only. The step must look there to find class
    // 1502.
    fixtures().json("res/sc/goodsInfo.sc", R"({"s_goodsInfo":{"goodsInfo":[
        {"goodsid":76,"gcid":1502,"state":0,"sort":1},{"goodsid":77,"gcid":1502,"state":1,"sort":2}]}})");
    ScDataManager::destroy();
    ScDataManager::getInstance()->loadLoadingSC();
    // The manager is built again after the reload, so that the account's shop holds the goods
    // written above.
    myAccount->setPGoodsManager(new GoodsManager());
    engine::test::guide::holdSteps(novice(), {1010020});
    cues->take();
    novice().setScriptIndex(1010020);
    EXPECT_EQ(cues->take(), std::vector<Note>{n("GUIDE_SHOP_CLASSIFY", 1502)}) << "found though off sale";
}

// Both steps need the second entry of the list. With "[2101]", for example, there is a first pet
// but no second one, and neither cue may be posted.
TEST_F(GuideMachinesTest, PetLoveStepsPostNothingForAShortList) {
    for (const char* list : {"[]", "[2101]", "[2101,\"x\"]", "7"}) {
        SCOPED_TRACE(list);
        fixtures().json("res/sc/globals.sc", std::string(R"({"s_globals":{"GLOBAL_GUIDE_PETS_LOVE_ID":")") + list + "\"}}");
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadLoadingSC();
        for (int step : {101850, 101860}) {
            engine::test::guide::holdSteps(novice(), {step});
            novice().setScriptIndex(step);
        }
        const std::vector<Note> posted = cues->take();
        // Only the two cues that take the second pet are ruled out; any other cue in the log does
        // not matter here.
        EXPECT_TRUE(std::none_of(posted.begin(), posted.end(), [](const Note& note) {
            return note.name == "GUIDE_CHOOSE_PET_LOVE_2" || note.name == "GUIDE_CHOOSE_PET_LOVE_3";
        }));
    }
}

TEST_F(GuideMachinesTest, TheCancelStepReportsItselfAndTheCloudStepWaits) {
    // An observer that reports 101520 while the cue is posted moves nothing further.
    struct Reporter : engine::Ref {
        void on(engine::Ref*) { myAccount->getPNoviceScriptManager()->runScript(101520); }
    } reporter;
    engine::NotificationCenter::getInstance()->addObserver(&reporter, ENGINE_SEL_CALLFUNC_O(Reporter::on),
                                                           "NOVICE_CANCEL_CHOOSE_BUILD", nullptr);
    novice().setScriptVector({101510, 101520, 101550, 101560});
    novice().runScript(101510);
    // The report of 101510 makes 101520 current and posts its cue. The first report of 101520
    // moves on to 101550; the second finds that 101520 is no longer current and is ignored. A
    // script that advanced twice would stand at 101560.
    EXPECT_EQ(novice().getScriptValue(), 101550);
    // A count of exactly one shows that step 101550 was carried out once, in spite of the two
    // reports.
    EXPECT_EQ(cues->count(n("NOVICE_DIALOGUE", 13645)), 1);
    // The observer lives on the stack and the centre keeps a plain pointer to it, so it must be
    // removed before the test function returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(&reporter);

    cues->take();
    novice().setScriptVector({101032, 101010, 101020});
    novice().setScriptIndex(101010);
    EXPECT_TRUE(cues->take().empty()) << "not at once";
    // The cue is still missing after 0.1 seconds and there after 0.2, so its delay lies between
    // the two. Checking only the end would miss a cue that comes too early.
    frames().runFor(0.1);
    EXPECT_TRUE(cues->take().empty());
    frames().runFor(0.1);
    EXPECT_EQ(cues->take(), std::vector<Note>{n("NOVICE_MYPET_CLOUD", 103)});
}

TEST_F(GuideMachinesTest, JumpsExecuteEveryOccurrenceAndIgnoreAbsentIds) {
    // Each id stands twice, at positions 0 and 2 and at positions 1 and 3. A jump to 10011 carries
    // out the step at both of its positions and leaves the index on the last, 3, so its cue is
    // posted twice.
    novice().setScriptVector({10010, 10011, 10010, 10011});
    // An id that is not in the script leaves the index where it is and posts nothing.
    novice().setScriptIndex(4242);
    EXPECT_EQ(novice().getScriptIndex(), 0u);
    EXPECT_TRUE(cues->take().empty());
    novice().setScriptIndex(10011);
    EXPECT_EQ(novice().getScriptIndex(), 3u);
    EXPECT_EQ(cues->take(), (std::vector<Note>{n("NOVICE_CHOOSE_PET"), n("NOVICE_CHOOSE_PET")}));
}

TEST_F(GuideMachinesTest, TheBattleItemStepMovesTheStageOnlyAt112) {
    // The stages on both sides of 112 show that the step neither raises an earlier stage nor
    // pushes a later one on; only 112 becomes 113.
    for (int stage : {111, 112, 113}) {
        SCOPED_TRACE(stage);
        myAccount->setNewuser(stage, false, false);
        engine::test::guide::holdSteps(novice(), {200200});
        novice().setScriptIndex(200200);
        EXPECT_EQ(myAccount->getNewuser(), stage == 112 ? 113 : stage);
        EXPECT_TRUE(cues->take().empty());
    }
}

TEST_F(GuideMachinesTest, BreedingItemsAreFreeUpTo109) {
    // 109 is the last free stage and 110 the first one that has to be paid for.
    myAccount->setNewuser(109, false, false);
    EXPECT_TRUE(novice().isFreeLoveItem());
    myAccount->setNewuser(110, false, false);
    EXPECT_FALSE(novice().isFreeLoveItem());
}

TEST_F(GuideMachinesTest, EachFeatureGuidePostsItsFirstCue) {
    struct Row {
        const char* name;
        // A pointer to the loader method, so that the loop can start every guide in the same way.
        void (GuideScriptManager::*load)();
        int first;
        std::vector<Note> posted;
    } rows[] = {
        {"pet house", &GuideScriptManager::initNoveiceVector, 1020000, {n("NOVICE_DIALOGUE", 13646)}},
        {"pet house without dialogue", &GuideScriptManager::initPetHouseNoveice, 1020011, {}},
        {"world map", &GuideScriptManager::initBigMapNoveiceVector, 1030000, {n("WORLD_DIALOGUE", 13651)}},
        {"world-map button", &GuideScriptManager::initBigMapArrowNoveiceVector, 1030200, {n("GUIDE_Ui_BUTTON", 6)}},
        {"automatic battle", &GuideScriptManager::initAutoFightNoveiceVector, 1031010, {n("NOVICE_FIGHT", 13720)}},
        {"gem tree", &GuideScriptManager::initGemTreeNoveiceVector, 1040000, {n("NOVICE_DIALOGUE", 13719)}},
        {"battle team", &GuideScriptManager::initFightParinerNoveiceVector, 1050010, {n("NOVICE_DIALOGUE", 13670)}},
        {"arena team", &GuideScriptManager::initArenaFightParinerNoveiceVector, 1060010, {n("NOVICE_DIALOGUE", 13910)}},
        {"friend watering", &GuideScriptManager::initFriendWatering, 1070010, {n("NOVICE_DIALOGUE", 13912)}},
        {"after a defeat", &GuideScriptManager::initLoseFeed, 1080010, {n("NOVICE_FIGHT", 13915)}},
        {"feed after a defeat", &GuideScriptManager::initLosefeedMyPetScript, 1080030, {n("NOVICE_MYPET_FEED_BUTTON")}},
        {"fusion", &GuideScriptManager::initFusionPet, 1090010, {n("NOVICE_DIALOGUE", 13916)}},
        {"team slot", &GuideScriptManager::initUnlockPetGroove, 1091010, {n("NOVICE_DIALOGUE", 13921)}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Stopping comes before the log is emptied, so neither the previous guide nor its stop can
        // add a cue to this row.
        guide().stopScript();
        cues->take();
        (guide().*r.load)();
        EXPECT_EQ(guide().getScriptCount(), r.first);
        EXPECT_EQ(cues->take(), r.posted);
    }
    // The pet-house variant points only once its first step is reported.
    guide().stopScript();
    // Loading this variant posts nothing. Its cue for 2021 belongs to the step after 1020011, so
    // it appears when that step is reported.
    guide().initPetHouseNoveice();
    EXPECT_TRUE(guide().runScript(1020011));
    EXPECT_EQ(cues->take(), std::vector<Note>{n("GUIDE_Ui_BUTTON", 2021)});
}

TEST_F(GuideMachinesTest, TheFriendWateringGuidePassesItsTargets) {
    guide().stopScript();
    guide().initFriendWatering();
    // A report counts only for the current step, so the ids have to come in script order; one out
    // of place would be refused and the guide would stand still from there.
    for (int step : {1070010, 1070020, 1070030, 1070040, 1070050, 1070060, 1070070, 1070080}) guide().runScript(step);
    const std::vector<Note> posted = cues->take();
    // The id 555 is the friend's uid from GLOBAL_PUBLIC_FRIENDS_UID. The count of 1 shows that
    // each target is posted once over the whole run.
    for (const Note& want : {n("GUIDE_HELP_BUTTON", 555), n("GUIDE_VISIT_BUTTON", 0), n("GUIDE_FRIEND_WATERING", 2029)}) {
        EXPECT_EQ(std::count(posted.begin(), posted.end(), want), 1) << want;
    }
}

TEST_F(GuideMachinesTest, AFreeStepLeavesTheHandWithoutShieldAndMask) {
    guide().stopScript();
    showHand();
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    // The shield must exist beforehand; otherwise the null checks at the end would pass without
    // the guide having removed anything.
    ASSERT_NE(hand->getShield(), nullptr);
    guide().initBigMapArrowNoveiceVector();  // one free step
    EXPECT_NE(hand->getHand(), nullptr) << "the hand keeps pointing";
    EXPECT_EQ(hand->getShield(), nullptr);
    EXPECT_EQ(hand->getMask(), nullptr);
}

TEST_F(GuideMachinesTest, TaskGuidanceStopsAfterTenSecondsAlone) {
    task().receiveChickenScript();
    showHand();
    frames().runFor(9.5);
    EXPECT_TRUE(task().isRunScript());
    // The report comes at 9.5 seconds and starts the count again, so at 19 seconds in total the
    // guidance is still on 50001. One more second makes 10.5 since the report, and it stops and
    // takes the hand away.
    task().runScript(50000);  // a report re-arms the ten seconds
    frames().runFor(9.5);
    EXPECT_EQ(task().getScriptCount(), 50001);
    frames().runFor(1.0);
    EXPECT_FALSE(task().isRunScript());
    EXPECT_FALSE(handShown());

    // A finished script outlives the time-out and a report of 0.
    task().researchFinish(8101);
    task().runScript(10004);
    task().runScript(10003);
    frames().runFor(11.0);
    EXPECT_FALSE(task().runScript(0));
    // isRunScript tells whether a script is loaded, not whether a step is current, so it stays
    // true for a finished one. The research id stays with it until stopScript clears both.
    EXPECT_TRUE(task().isRunScript());
    EXPECT_EQ(task().getResearchId(), 8101);
    task().stopScript();
    EXPECT_EQ(task().getResearchId(), 0);
}

TEST_F(GuideMachinesTest, TheUpgradeGuidanceWaitsForItsBuilding) {
    // A guidance for a building that can't be found must not load a script, as there would be
    // nothing to point at.
    task().npcUpgradeBuild(404);
    EXPECT_FALSE(task().isRunScript()) << "no such building";
    task().upgradeBuild(2021);
    EXPECT_FALSE(task().isRunScript());

    // The building id and the steps are set by hand, which puts the guidance in its running state
    // without a real building.
    task().setBdid(11);
    task().setScriptVector({20001, 20002, 20003});
    // A report from building 12 while the guidance waits for 11 ends it and clears the stored id.
    task().upgradeBuildScript(12);
    EXPECT_FALSE(task().isRunScript()) << "another building stops it";
    EXPECT_EQ(task().getBdid(), 0);

    // The mismatch above cleared everything, so both the steps and the id are set again. The
    // report from building 11 now moves the script from 20001 to 20002.
    task().setScriptVector({20001, 20002, 20003});
    task().setBdid(11);
    cues->take();
    task().upgradeBuildScript(11);
    EXPECT_EQ(task().getScriptCount(), 20002);
    EXPECT_TRUE(cues->take().empty()) << "the upgrade arrow comes a moment later";
    // The step changes at once but its arrow is posted later, so frames have to run before the cue
    // can be seen.
    frames().runFor(0.05);
    EXPECT_EQ(cues->take(), std::vector<Note>{n("ADD_BUILD_UPGRADE_ARROWS")});
}

TEST_F(GuideMachinesTest, TheChapterGuidanceAddsTheExploreStepWithoutACloudChest) {
    // Without a chest (0) the script has a second step, 30002, for exploring; with chest 205 it
    // ends after 30001. The chapter id 103 is kept in cpid and is not a step.
    for (int chest : {0, 205}) {
        SCOPED_TRACE(chest);
        task().stopScript();
        myAccount->setCloudsChestCpid(chest);
        task().chapterScript(103);
        EXPECT_EQ(task().getScriptVector(), chest == 0 ? (std::vector<int>{30001, 30002}) : std::vector<int>{30001});
        EXPECT_EQ(task().getCpid(), 103);
    }
}

// --- the story table ---------------------------------------------------------------------------

class StoryTableTest : public ModelEnv {
protected:
    // The text is put into the JSON as it stands, so a test can pass a value that is no array. The
    // pointer is overwritten without a release: whoever loads a second time in one test must
    // release the old manager first.
    StoryManager* load(const std::string& table) {
        fixtures().json("res/sc/story.sc", R"({"s_story":{"story":)" + table + "}}");
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadLoadingSC();
        manager = new StoryManager();
        return manager;
    }
    void TearDown() override {
        if (manager != nullptr) manager->release();
        ModelEnv::TearDown();
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (ZQStory* s : manager->getStoryScVector()) out.push_back(s->getStid());
        return out;
    }
    StoryManager* manager = nullptr;
};

TEST_F(StoryTableTest, StoriesKeepTableOrderLinesAndGroups) {
    // Type 0 stories hold a plain list of lines, while the type 2 story holds groups under start,
    // win and lose. The id 5 occurs twice, story 8 has no say, and story 9 has an object where its
    // type needs a list.
    load(R"([{"stid":5,"type":0,"say":[{"way":1,"ppid":5022,"piid":0,"face":"smile","say":"A"},{"say":"B"}]},
             {"stid":6,"type":0,"say":[]},
             {"stid":5,"type":0,"say":[{"say":"LATER"}]},
             {"stid":7,"type":2,"say":{"start":[[{"say":"S1"}],[{"say":"S2"}],[{"say":"S3"},{"say":"S3b"}]],
                                       "win":[[{"say":"W"}]],"lose":[]}},
             {"stid":8,"type":0},
             {"stid":9,"type":0,"say":{"start":[]}}])");
    // Every row gives an entry, in table order. The second 5 neither replaces nor joins the first,
    // and the two rows without usable lines are kept as well.
    EXPECT_EQ(ids(), (std::vector<int>{5, 6, 5, 7, 8, 9}));
    const std::vector<ZQStory*> stories = manager->getStoryScVector();
    const std::vector<StorySay> first = stories[0]->getStorySayVector();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].way, 1);
    EXPECT_EQ(first[0].ppid, 5022);
    EXPECT_EQ(first[0].face, "smile");
    EXPECT_EQ(first[1].say, "B");
    EXPECT_TRUE(stories[1]->getStorySayVector().empty());
    const std::vector<StorySayStart> start = stories[3]->getStorySayStartVector();
    // The start part is a list of groups, each a list of lines: start[2] is the third group with
    // S3 and S3b, and start[1][0] is the first line of the second.
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(start[2].size(), 2u);
    EXPECT_EQ(start[1][0].say, "S2");
    EXPECT_EQ(stories[3]->getStorySayWinVector().size(), 1u);
    EXPECT_TRUE(stories[3]->getStorySayLoseVector().empty());
    EXPECT_TRUE(stories[4]->getStorySayVector().empty()) << "no say";
    EXPECT_TRUE(stories[5]->getStorySayVector().empty()) << "say of the wrong kind";
}

TEST_F(StoryTableTest, ABattleStoryWrittenAsALineListEndsTheTable) {
    // Story 2 has type 1 but a plain list as its say. Reading stops there: story 1, already read,
    // stays, and story 3 is not reached although its own row is well formed. A wrong say in a type
    // 0 row, by contrast, costs only the lines of that row.
    load(R"([{"stid":1,"type":0,"say":[]},{"stid":2,"type":1,"say":[{"say":"X"}]},{"stid":3,"type":0,"say":[]}])");
    EXPECT_EQ(ids(), std::vector<int>{1});
}

TEST_F(StoryTableTest, ATableThatIsNoArrayGivesNoStories) {
    for (const char* table : {R"({"stid":1})", "7", "null"}) {
        SCOPED_TRACE(table);
        // Gives up the manager of the previous round before load() overwrites the pointer; the
        // last one is left to TearDown.
        if (manager != nullptr) manager->release();
        load(table);
        EXPECT_TRUE(manager->getStoryScVector().empty());
    }
}

}  // namespace
}  // namespace model_test
