// Tests of the town's tutorial and guide hooks: the start-of-town windows, the next tutorial script, story dialogues, guide hands and camera moves, with the script managers' calls recorded.
#include "support/guide/GuideSteps.h"
#include "Net/IslandRequestsFixture.h"

#include "Features/Building/GetPetUi.h"
#include "Features/Building/LoveMainUi.h"
#include "Features/Shop/GiftLoginUI.h"
#include "Features/Shop/PetAnnounce.h"
#include "Features/Shop/ShopLayer.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AnnounceManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GiftLoginManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/StoryManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQAnnounce.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQUserCount.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/Hud/PetTipsWindow.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "UI/AirBubblesManager.h"
#include "UI/MenuBg.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/SayDialog.h"
#include "UI/ScrollViewMap.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "platform/JavaSide.h"

#include "support/fakes/FakeServer.h"
#include "support/town/FigureFixtures.h"
#include "support/town/TownMaps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace {

using engine::Vec2;

// Map size in tiles, given to both staggeredMap() and gidRows() in SetUp so that the layer and its
// tile rows agree. The columns and rows passed to placeAt() in the tests lie inside 20 x 40.
constexpr int kMapW = 20;
constexpr int kMapH = 40;
// These three research ids are repeated as literals in the globals.sc text in SetUp. Change both
// places together, or openResearch() opens a research that the globals do not name.
constexpr int kFoodResearch = 8106;
constexpr int kFusionResearch = 8108;
constexpr int kArenaResearch = 8111;
// Scene text served as res/ccbi/b.ccbi. Each of its seven sequences lasts one second.
constexpr const char* kScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
    {"class": "Node", "tag": 9999, "position": [50, 60]},
    {"class": "Node", "tag": 8080, "position": [10, 0], "size": [80, 40]}]},
  "sequences": [{"name": "idle", "duration": 1}, {"name": "produce", "duration": 1}, {"name": "update", "duration": 1},
    {"name": "building", "duration": 1}, {"name": "need_ripping", "duration": 1}, {"name": "seeding", "duration": 1},
    {"name": "cropstatus_1", "duration": 1}]})";

/** The town layer without its set-up: only the decisions that read the account. */
class BareTown : public OperationLayer {
public:
    // Made with new and dropped with release() in the tests. It joins no scene and has no display,
    // so isRunScript() and guideRunScript() work from the account alone.
    BareTown() = default;
};

/** Every call the three script managers recorded, in one readable list per manager. */
struct ScriptCalls {
    // Steps the tutorial machine was made to jump to: readMachine() finds them as the current step
    // between two parked ones.
    std::vector<int> tutorialIndexes;
    // Steps reported to the tutorial machine as done, seen because the machine moved past them.
    std::vector<int> tutorialRuns;
    // Number of times the probe step's cue was posted, so repeated executes add up here, unlike
    // the two yes-or-no fields at the end.
    int tutorialExecutes = 0;
    // The same two readings for the guide machine, passed steps here and jumped-to steps below.
    std::vector<int> guideRuns;
    std::vector<int> guideIndexes;
    // 1 when the guide machine holds exactly the five partner-slot steps, else 0. It is a state
    // and not a tally, so starting the script twice still reads 1.
    int partnerSlotGuides = 0;
    // 1 when the plain script manager holds exactly 40001, 40002, else 0. stopScript() is needed
    // before a second start can be told from the first.
    int explores = 0;
    // Compares all fields, so an expectation on one call also demands that the other managers took
    // none. A default ScriptCalls{} therefore reads as "nothing happened".
    bool operator==(const ScriptCalls&) const = default;
};

// The builders from here to explore() each fill one field and leave the rest empty. The same value
// serves twice: forgetCalls() lays the machines out for it, and calls() is compared with it
// afterwards.
ScriptCalls tutorialIndex(int step) {
    ScriptCalls c;
    c.tutorialIndexes = {step};
    return c;
}
ScriptCalls tutorialRun(int step) {
    ScriptCalls c;
    c.tutorialRuns = {step};
    return c;
}
ScriptCalls executes() {
    ScriptCalls c;
    c.tutorialExecutes = 1;
    return c;
}
ScriptCalls guideRun(int step) {
    ScriptCalls c;
    c.guideRuns = {step};
    return c;
}
ScriptCalls guideIndex(int step) {
    ScriptCalls c;
    c.guideIndexes = {step};
    return c;
}
ScriptCalls partnerSlot() {
    ScriptCalls c;
    c.partnerSlotGuides = 1;
    return c;
}
ScriptCalls explore() {
    ScriptCalls c;
    c.explores = 1;
    return c;
}

// Lets GoogleTest print readable lists instead of raw bytes when a comparison fails. It sits in
// the namespace of ScriptCalls so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const ScriptCalls& c) {
    auto list = [&](const char* name, const std::vector<int>& v) {
        out << name << "[";
        for (int x : v) out << x << " ";
        out << "] ";
    };
    list("tutorial index", c.tutorialIndexes);
    list("tutorial run", c.tutorialRuns);
    out << "execute " << c.tutorialExecutes << " ";
    list("guide run", c.guideRuns);
    list("guide index", c.guideIndexes);
    return out << "partner " << c.partnerSlotGuides << " explore " << c.explores;
}

// Fixture for a town backed by table files, a fake server and a real account. The usual order in a
// test is newAccount(), account set-up and placeAt(), enterTown(), forgetCalls() with the expected
// calls, the cue, then calls(). Tests that loop over accounts call leaveTown() at the end of each
// round, because the town's singletons outlive the scene.
class TownGuideTest : public net_test::IslandRequestsTest {
protected:
    // Academy 6101 (2021), love house 6221 (2022), farm plots 6291 (2029), coin factory 6271 (2027), shop 6241 (2024),
    // food factory 6281 (2028).
    void SetUp() override {
        // The base set-up comes first because fixtures(), used below to register files, belongs to
        // it. The files must all be in place before the tables are reloaded.
        IslandRequestsTest::SetUp();
        registerFightNodeLoaders();
        // The fixed 2 is the footprint in tiles: the chosen-building test expects a shield of 2 x
        // 2 tiles from it.
        auto row = [](int id, int btid, int level) { return town_test::buildingRow(id, btid, level, 2, R"(,"ripetime":100)"); };
        // The academy type 2021 has two rows, level 1 as 6101 and level 2 as 6102, so one map can
        // hold two buildings of a type that differ in level.
        rows("building.sc", "building",
             row(6101, 2021, 1) + "," + row(6102, 2021, 2) + "," + row(6221, 2022, 1) + "," + row(6291, 2029, 1) +
                 "," + row(6271, 2027, 1) + "," + row(6241, 2024, 1) + "," + row(6281, 2028, 1));
        rows("buildingType.sc", "buildingType", R"({"btid":2021},{"btid":2022},{"btid":2029},{"btid":2027},{"btid":2024},{"btid":2028})");
        // unlock() finds its functions by these keys. A test that needs another function must add
        // its row here first, or the helper's null check fails.
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":7101,"unkey":"FUNCTION_NPC_SHOW_JAMES"},{"gfid":7102,"unkey":"FUNCTION_NPC_SHOW_JACK"},
                {"gfid":7103,"unkey":"FUNCTION_PET_SKILL"},{"gfid":7104,"unkey":"FUNCTION_GUESTBOOK"},
                {"gfid":7105,"unkey":"FUNCTION_PARTNER_SLOT3"},{"gfid":7106,"unkey":"FUNCTION_SHOP"})");
        // Rewards exist for days 1 to 3 only, which is what makes login day 4 the "table too
        // short" case.
        rows("giftLogin.sc", "giftLogin", R"({"glid":11,"day":1},{"glid":12,"day":2},{"glid":13,"day":3})");
        // The single task the explore rule looks at, open (state 0) from the start.
        rows("task.sc", "task", R"({"tkid":9402,"everday":0,"state":0,"targettype":100})");
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_SHOW_AD":1,"GLOBAL_PAID_SHOW_AD":1,
            "GLOBAL_GUIDE_FOOD_UNLOCK_RESEARCH_ID":8106,"GLOBAL_GUIDE_FUSION_UNLOCK_RESEARCH_ID":8108,
            "GLOBAL_GUIDE_ARENA_UNLOCK_RESEARCH_ID":8111}})");
        fixtures().scene("res/ccbi/b.ccbi", kScene);
        // A cloud over chapter 102, its anchor child 9999 at (50, 60).
        fixtures().scene("map_cloud_coord_102.ccbi", R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80],
            "children": [{"class": "Sprite", "size": [100, 80]}, {"class": "Node", "tag": 9999, "position": [50, 60]}]}})");
        // Chapter 101 unlocks 102, so an account that owns 101 can show the cloud of 102. The
        // cloud tests depend on this pair and on the map_cloud_coord_102 scene above.
        fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{"kingdom":[],"island":[
            {"cpid":101,"unlockchapter":[102]},{"cpid":102,"name":"TXT_ISLE_102"}]}})");
        fixtures().sheet("user_map_left.plist", {{"user_map_left.png", 700, 500}}, engine::Size(700, 500));
        fixtures().sheet("user_map_right.plist", {{"user_map_right.png", 500, 480}}, engine::Size(500, 480));
        // common_x.png is the picture the collect-hand test passes to showTips().
        fixtures().sheet("common.plist", {{"common_x.png", 4, 4}}, engine::Size(4, 4));
        fixtures().tmx("user_map.tmx", town_test::staggeredMap(kMapW, kMapH, town_test::gidRows(kMapW, kMapH, 101)));
        // Reads the files registered above. A table registered after this call would not be seen
        // without another reload.
        ScDataManager::getInstance()->reLoadALLSC();
        // Gives the advertisement call a Java side that takes one int and does nothing. The calls
        // stay recorded, and interstitials() reads their arguments.
        engine::platform::JavaSide::getInstance().registerStatic(
            "com/fennmoor/ads/AdsNdk", "interstitialShow", "(I)V",
            [](const std::vector<engine::platform::JArg>&) { return engine::platform::JResult(); });
        // The account is made after the reload because its tasks and functions are looked up by
        // ids and keys from those tables.
        newAccount();
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // A failed assertion here skips the test body, but TearDown() still runs, so leaveTown()
        // must cope with a town that was never entered.
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    void TearDown() override {
        leaveTown();
        IslandRequestsTest::TearDown();
    }

    /** A fresh account at a tutorial step past the scripted town, with recording script managers. */
    void newAccount(int step = 120) {
        // Tests call this several times, so the account is replaced first and the settings below
        // then apply to the new one.
        freshAccount();
        myAccount->addChapter(101, 1, 0, 0);
        myAccount->setNewuser(step, false, false);
        // Keeps the login reward and the announcements from being due on entry. The tests of those
        // windows set the flag again after this call.
        myAccount->setIsShowNotice(false);
        // The hand is a singleton and would otherwise survive from the previous account, making a
        // later check for "no hand" fail.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        // Starts the record of Java calls afresh, so that interstitials() reports this account's
        // calls and not those of an earlier table row.
        engine::platform::JavaSide::getInstance().clearCalls();
    }
    void leaveTown() {
        // Windows and the hand go while their scene still exists, then the badges, then the scene,
        // and the town's singletons last. It also works when no town was entered, as in the tests
        // that use only BareTown.
        closeAllWindows();
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        // The badge manager holds the display's buttons by plain pointer: leaving forgets them, as a visit does.
        AirBubblesManager::getInstance()->clearData();
        leaveForEmptyScene();
        // The scene has been replaced, so the pointer is dropped at once. layer() and hud() must
        // not be used again before the next enterTown().
        town = nullptr;
        releaseTownSingletons();
    }
    OperationLayer* enterTown() {
        // Buildings, chapters and account state that the town reads while it is built must be set
        // before this method is called. Changes made later reach the town only through its own
        // methods and cues.
        readTownMapOnce();
        town = OperationScene::createScene(0);
        // A non-fatal check, because GoogleTest's ASSERT macros can be used only in functions that
        // return void.
        EXPECT_NE(town, nullptr);
        engine::Director::getInstance()->replaceScene(town);
        // One frame lets the director take up the new scene. The tests rely on getRunningScene()
        // being the town as soon as this method returns.
        frames().step();
        return town->getOperationLayer();
    }
    OperationLayer* layer() const { return town->getOperationLayer(); }
    OperationUILayer* hud() const { return town->getUILayer(); }
    /** Whether the display's buttons react to touches, seen at its task button. */
    bool displayButtonsOn() const { return hud()->getTaskButton()->isEnabled(); }
    // Looks through the town's own list of display objects, so it answers for what stands on the
    // map and not for what the account owns. It returns null for an unknown id, which the tests
    // check before use.
    BuildDisplayObject* building(int bdid) const {
        for (BuildDisplayObject* b : layer()->getBuildArr()) {
            if (b->getBuildDisBdid() == bdid) return b;
        }
        return nullptr;
    }
    using IslandRequestsTest::post;
    // Wraps the number in an engine::Integer, the form in which cues carry their id. The using
    // declaration above is needed because an overload declared here would otherwise hide the base
    // class's post().
    static void post(const std::string& name, int value) { post(name, engine::Integer::create(value)); }

    // ---- account set-ups ----
    static void unlock(const char* unkey, int isNew = 0) {
        // Opens the function and sets its "new" mark separately, since the partner-slot rule needs
        // both: open with mark 0 counts as already seen. A failed null check leaves only this
        // helper, and the test goes on.
        ZQUserGameFunction* f = myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(unkey);
        ASSERT_NE(f, nullptr) << unkey;
        f->setState(ZQUserGameFunction::kOpen);
        f->setNew(isNew);
    }
    // The arguments are id, state (0 locked, 1 open) and the "new" mark. addChapter() takes one
    // more value between the last two, fixed at 0 here.
    static void chapter(int cpid, int state, int isNew) { myAccount->addChapter(cpid, state, 0, isNew); }
    static void task(int tkid, int state) {
        // Only ids from task.sc can be found, which here means 9402.
        ZQUserTask* t = myAccount->getPTaskManager()->getUserTaskForTkid(tkid);
        ASSERT_NE(t, nullptr) << tkid;
        t->setState(state);
    }
    /** The explore rule's set-up: chapter 103 unseen and locked, task 9402 open. */
    static void exploreDue() {
        // Both halves count: the step table has rows with the task done and with the chapter open,
        // and each of them starts nothing.
        chapter(103, 0, 1);
        task(9402, 0);
    }
    static void announcement() {
        auto* a = new ZQAnnounce();
        // The period runs from 100 before the fixture's kNow to 100000 after it, so the
        // announcement is current on the tests' clock.
        a->setStarttime(kNow - 100);
        a->setEndtime(kNow + 100000);
        myAccount->getPAnnounceManager()->setAnnounceScVector({a});
    }
    /** Login day `day` of the month, its reward taken or not. */
    static void loginDay(int day, bool taken) {
        ZQUserCount* counts = myAccount->getUserCount();
        counts->setlogindaymonth(day);
        // One entry per day so far, all taken, with the last one then set for today. Day 2 not
        // taken gives {1, 0}, day 2 taken gives {1, 1}, and day 0 gives an empty list. The max()
        // keeps a negative day from turning into a huge size.
        std::vector<int> month(static_cast<std::size_t>(std::max(day, 0)), 1);
        if (day > 0) month.back() = taken ? 1 : 0;
        counts->setlogindaymonthdata(month);
    }

    /**
     * What the real machines show of the calls they took, after forgetCalls(expected) laid them
     * out: a report moves a machine past a step placed first; a jump makes current a step placed
     * between two parked ones; an execute of the tutorial posts the probe step's cue.
     */
    ScriptCalls calls() const {
        ScriptCalls c;
        readMachine(*myAccount->getPNoviceScriptManager(), c.tutorialRuns, c.tutorialIndexes);
        // The probe does not exist before the first forgetCalls() of a test. Executes then read as
        // 0, while the other fields can still be read from the account's own machines.
        c.tutorialExecutes = executeProbe ? executeProbe->count : 0;
        const GuideScriptManager* g = myAccount->getPGuideScriptManager();
        readMachine(*g, c.guideRuns, c.guideIndexes);
        const std::vector<int> guide = g->getScriptVector();
        // The whole list must match in order, so a partly different script reads as 0.
        c.partnerSlotGuides = guide == std::vector<int>{1050010, 1050020, 1050030, 1050040, 1050050} ? 1 : 0;
        c.explores = myAccount->getPScriptManager()->getScriptVector() == std::vector<int>{40001, 40002} ? 1 : 0;
        return c;
    }
    /** Fresh machines laid out so that the calls of `expected` show in calls(). */
    void forgetCalls(const ScriptCalls& expected = {}) {
        // Fresh managers drop everything the set-up or an earlier row may have started. Call this
        // after the account set-up and right before the action, since whatever ran earlier is
        // forgotten.
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
        myAccount->setPScriptManager(new ScriptManager());
        // With no calls expected, the tutorial machine idles on the probe step, so an execute
        // shows up as its cue. The guide machine idles on a parked step, as no execute is counted
        // for it.
        layOut(*myAccount->getPNoviceScriptManager(), expected.tutorialRuns, expected.tutorialIndexes, kExecuteProbe);
        layOut(*myAccount->getPGuideScriptManager(), expected.guideRuns, expected.guideIndexes, kParked);
        // The new counter starts at 0. It registers before the old one is destroyed, and the old
        // one removes only its own observer, so the new registration stays.
        executeProbe = std::make_unique<CueCount>(kExecuteProbeCue);
    }
    // Chooses one layout per machine: steps waiting to be reported, steps to jump to, or idle.
    // Runs win over jumps if both are given, so one expectation can show only one kind of call per
    // machine. The idle step, and with it the execute probe, is present only when both lists are
    // empty.
    template <class Machine>
    static void layOut(Machine& machine, const std::vector<int>& runs, const std::vector<int>& jumps, int idle) {
        if (!runs.empty()) {
            engine::test::guide::awaitSteps(machine, runs);
        } else if (!jumps.empty()) {
            engine::test::guide::holdSteps(machine, jumps);
        } else {
            machine.setScriptVector({idle, kParked});
        }
    }
    // Reads a laid-out machine back without changing it, adding what it finds to the two lists.
    template <class Machine>
    static void readMachine(const Machine& machine, std::vector<int>& runs, std::vector<int>& jumps) {
        for (int step : engine::test::guide::passedSteps(machine)) {
            // The parked step and the probe are placeholders of the layout. Moving past them is
            // not a call worth reporting.
            if (step != kParked && step != kExecuteProbe) runs.push_back(step);
        }
        const std::vector<int> script = machine.getScriptVector();
        const int current = machine.getScriptValue();
        // A script that starts with the parked step is the jump layout. If 102000 lies between two
        // parked steps and is now current, it is reported as a jump. A machine still parked, or
        // with current value 0, reports nothing.
        if (!script.empty() && script.front() == kParked && current != kParked && current != 0) jumps.push_back(current);
    }
    /** Counts the posts of one cue. */
    struct CueCount : engine::Ref {
        // Registers itself for one cue name with no sender filter, so it counts posts from
        // anywhere, including those made by the town.
        explicit CueCount(const char* name) {
            engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(CueCount::on), name, nullptr);
        }
        // The observer must be gone before the object is. forgetCalls() destroys the old counter
        // while the town keeps posting cues.
        ~CueCount() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
        void on(engine::Ref*) { ++count; }
        int count = 0;
    };
    // Shared with the guide support code, which builds its layouts from the same step.
    // readMachine() relies on that when it looks at the front of the script.
    static constexpr int kParked = engine::test::guide::kParkedStep;
    // A tutorial step whose cue no window observes: executing it shows only here.
    static constexpr int kExecuteProbe = 200021;
    // Must be the cue that executing step kExecuteProbe posts. If the two part, executes read as 0
    // in every test.
    static constexpr const char* kExecuteProbeCue = "GUIDE_MYSTERIOUSTREE_CONFIRM_BOTTOM";
    std::unique_ptr<CueCount> executeProbe;
    static std::vector<int64_t> interstitials() {
        std::vector<int64_t> out;
        // Gathers the int arguments of the recorded interstitialShow calls in call order. An
        // argument of another type is passed over, as get_if gives null for it.
        for (const auto& call : engine::platform::JavaSide::getInstance().callsOf("interstitialShow")) {
            for (const auto& arg : call.args) {
                if (auto* i = std::get_if<int32_t>(&arg)) out.push_back(*i);
            }
        }
        return out;
    }
    // Null means that no window of that name is open, which the tests use as a check in itself.
    static BaseWindow* window(const char* name) { return WindowManager::getInstance()->getWindowByName(name); }

    // A member with an initializer, so the server exists before SetUp() asks for its port.
    engine::test::FakeServer server{engine::test::Kind::Game};
    DispatchMessageManager* connection = nullptr;
    // Null except between enterTown() and leaveTown(). layer() and hud() dereference it without a
    // check.
    OperationScene* town = nullptr;
};

// ---- the start-of-town windows ----

TEST_F(TownGuideTest, TheStartOfTownWindowsOpenOnlyWhenDueAndOtherwiseTheTutorialStepRuns) {
    // Each row pairs an account state with the windows expected on entry. A window needs the
    // notice flag, an account state other than 9 and no tutorial script due; beyond that, the gift
    // needs an untaken reward with a table row for the day.
    struct Row {
        const char* what;
        bool notice;
        int state;
        int day;
        bool taken;
        bool announcements;
        int step;
        bool gift;
        bool announce;
        // The argument expected at the Java side: 3 with the notice flag set, 4 without it, and no
        // call at all in account state 9.
        std::vector<int64_t> interstitial;
    } rows[] = {
        {"both due", true, 0, 2, false, true, 101, true, true, {3}},
        {"the reward taken", true, 0, 2, true, true, 101, false, true, {3}},
        {"the reward table too short", true, 0, 4, false, false, 101, false, false, {3}},
        {"no login day", true, 0, 0, false, false, 101, false, false, {3}},
        {"no show-notice flag", false, 0, 2, false, true, 101, false, false, {4}},
        {"the scripted tutorial town", true, 9, 2, false, true, 101, false, false, {}},
        {"a tutorial script due", true, 0, 2, false, true, 103, false, false, {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        newAccount(row.step);
        // Set after newAccount(), which clears the flag.
        myAccount->setIsShowNotice(row.notice);
        myAccount->setState(row.state);
        loginDay(row.day, row.taken);
        if (row.announcements) announcement();
        // Makes the tutorial step visible at 101: with chapter 103 new and locked and the task
        // open, running the step starts the explore script.
        exploreDue();
        // The idle layout, so that at step 103 the execute shows through the probe's cue.
        forgetCalls();
        enterTown();
        // Right after the first frame the windows are only marked as pending. They open a little
        // later, which is why the windows themselves are checked after another 0.2 s.
        EXPECT_EQ(layer()->getGiftLoginPending(), row.gift);
        EXPECT_EQ(layer()->getAnnouncementPending(), row.announce);
        EXPECT_EQ(interstitials(), row.interstitial);
        // Entering the town uses the flag up in every row, whether or not a window was due.
        EXPECT_FALSE(myAccount->getIsShowNotice());
        frames().runFor(0.2);
        EXPECT_EQ(window(GiftLoginUI::kName) != nullptr, row.gift);
        EXPECT_EQ(window(PetAnnounce::kName) != nullptr, row.announce);
        // The step runs at once only when no window was scheduled.
        const bool scheduled = row.gift || row.announce;
        // For example, "the reward table too short" schedules nothing and stands at 101, so the
        // explore script starts on entry. "The reward taken" still schedules the announcements, so
        // it does not.
        EXPECT_EQ(calls().explores, !scheduled && row.step == 101 ? 1 : 0);
        // At 103 the tutorial script itself is due. It runs once and keeps both windows away,
        // although a reward and an announcement are waiting.
        EXPECT_EQ(calls().tutorialExecutes, row.step == 103 ? 1 : 0);
        leaveTown();
    }
}

TEST_F(TownGuideTest, ClosingTheAnnouncementsRunsTheTutorialStepOnlyOnceTheLoginRewardIsClosed) {
    for (bool announcementsFirst : {true, false}) {
        SCOPED_TRACE(announcementsFirst ? "announcements first" : "login reward first");
        // At step 101 with the explore rule due, a run of the tutorial step can be read from
        // calls().explores. No forgetCalls() is needed, because the plain script manager is read
        // directly.
        newAccount(101);
        myAccount->setIsShowNotice(true);
        loginDay(1, false);
        announcement();
        exploreDue();
        enterTown();
        frames().runFor(0.2);
        BaseWindow* gift = window(GiftLoginUI::kName);
        BaseWindow* announce = window(PetAnnounce::kName);
        ASSERT_NE(gift, nullptr);
        ASSERT_NE(announce, nullptr);
        // Both windows are open and the step is still held back.
        EXPECT_EQ(calls().explores, 0);

        (announcementsFirst ? announce : gift)->removeWindowFromParent();
        frames().runFor(0.5);
        // With the announcements closed first, the login reward is still open and holds the step
        // back. Closing the reward first runs the step although the announcements are still open.
        EXPECT_EQ(calls().explores, announcementsFirst ? 0 : 1);
        // Clears the script, so that the next reading of 1 proves a new start and not the old one
        // still standing.
        myAccount->getPScriptManager()->stopScript();
        (announcementsFirst ? gift : announce)->removeWindowFromParent();
        frames().runFor(0.5);
        // Closing the announcements after the reward runs the step again: nothing is pending any more.
        EXPECT_EQ(calls().explores, 1);
        leaveTown();
    }
}

// ---- choosing the next tutorial script ----

TEST_F(TownGuideTest, TheStepTableChoosesOneTutorialScriptAndOtherwiseThePartnerSlotOrTheExploreRule) {
    using Setup = std::function<void()>;
    // Setups run after newAccount(), so each row starts from an account with nothing but chapter
    // 101.
    const Setup nothing = [] {};
    const Setup openChapter103 = [] { chapter(103, 1, 0); };
    // One row of the decision: the tutorial step, the account set-up, the answer of isRunScript()
    // and the calls guideRunScript() makes. The two results are kept apart because the explore
    // rule starts a script although isRunScript() answers false.
    struct Row {
        const char* what;
        int step;
        Setup setup;
        bool runs;       // isRunScript
        ScriptCalls expected;
    } rows[] = {
        {"101 met", 101, [] { chapter(103, 1, 0); unlock("FUNCTION_NPC_SHOW_JAMES"); }, true, tutorialIndex(1010000)},
        {"101 chapter still new", 101, [] { chapter(103, 1, 1); unlock("FUNCTION_NPC_SHOW_JAMES"); }, false, {}},
        {"101 chapter locked", 101, [] { chapter(103, 0, 0); unlock("FUNCTION_NPC_SHOW_JAMES"); }, false, {}},
        {"101 function locked", 101, openChapter103, false, {}},
        {"102 research waiting", 102, [] { openResearch(kFoodResearch); }, true, tutorialIndex(102000)},
        {"102 research under way", 102, [] { openResearch(kFoodResearch)->setState(1); }, false, {}},
        {"102 no research", 102, nothing, false, {}},
        {"103", 103, nothing, true, executes()},
        {"104", 104, nothing, true, executes()},
        {"105 met", 105, [] { unlock("FUNCTION_NPC_SHOW_JACK"); }, true, tutorialIndex(101600)},
        {"105 locked", 105, nothing, false, {}},
        {"106", 106, nothing, true, executes()},
        {"107", 107, nothing, true, executes()},
        {"108", 108, nothing, true, executes()},
        {"109", 109, nothing, true, executes()},
        {"110 met", 110, [] { chapter(204, 1, 0); }, true, tutorialIndex(200000)},
        {"110 lottery drawn", 110, [] { chapter(204, 1, 0); myAccount->getUserCount()->setbuylottery1(1); }, false, {}},
        {"110 lottery drawn, partner slot new", 110,
         [] {
             // Chapter 204 alone would satisfy the row for step 110, but the drawn lottery cancels
             // it. That the partner-slot guide then runs shows that a row which does not hold
             // falls through to the next rule.
             chapter(204, 1, 0);
             myAccount->getUserCount()->setbuylottery1(1);
             unlock("FUNCTION_PARTNER_SLOT3", 1);
         },
         true, partnerSlot()},
        {"110 chapter 204 new", 110, [] { chapter(204, 1, 1); }, false, {}},
        {"111 met", 111, [] { unlock("FUNCTION_PET_SKILL"); }, true, tutorialIndex(200100)},
        {"112 is no step of the table", 112, [] { unlock("FUNCTION_PET_SKILL"); }, false, {}},
        {"113 met", 113, [] { unlock("FUNCTION_GUESTBOOK"); }, true, tutorialIndex(200300)},
        {"114 met", 114, [] { openResearch(kArenaResearch); }, true, tutorialIndex(200500)},
        {"114 with the fusion research only", 114, [] { openResearch(kFusionResearch); }, false, {}},
        {"115 met", 115, [] { openResearch(kFusionResearch); }, true, tutorialIndex(200400)},
        {"partner slot new past the table", 120, [] { unlock("FUNCTION_PARTNER_SLOT3", 1); }, true,
         partnerSlot()},
        {"partner slot seen", 120, [] { unlock("FUNCTION_PARTNER_SLOT3", 0); }, false, {}},
        {"partner slot new but locked", 120,
         [] { myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_PARTNER_SLOT3")->setNew(1); },
         false, {}},
        {"a row that holds wins over the partner slot", 111,
         [] {
             // Both rules hold here. Only the table's own row for 111 acts, and the partner slot
             // is left for later.
             unlock("FUNCTION_PET_SKILL");
             unlock("FUNCTION_PARTNER_SLOT3", 1);
         },
         true, tutorialIndex(200100)},
        {"101 explore rule", 101, exploreDue, false, explore()},
        {"101 explore rule, task done", 101, [] { chapter(103, 0, 1); task(9402, 1); }, false, {}},
        {"101 explore rule, chapter open", 101, [] { chapter(103, 1, 1); task(9402, 0); }, false, {}},
        {"explore rule only at 101", 102, exploreDue, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        newAccount(row.step);
        row.setup();
        // Laid out after the set-up and before the question, so the next two checks see only what
        // the bare town does.
        forgetCalls(row.expected);
        auto* bare = new BareTown();
        EXPECT_EQ(bare->isRunScript(), row.runs);
        // isRunScript() must stay a pure question: the machines laid out above still show no call
        // after it.
        EXPECT_EQ(calls(), ScriptCalls{}) << "asking starts nothing";
        bare->guideRunScript();
        EXPECT_EQ(calls(), row.expected);
        // While an adventure from a cloud tip is under way nothing is decided.
        forgetCalls();
        // The account still satisfies the row, so any refusal from here on comes from the open
        // node type alone.
        bare->setOpenNodeType(1);
        EXPECT_FALSE(bare->isRunScript());
        bare->guideRunScript();
        EXPECT_EQ(calls(), ScriptCalls{});
        // The object came from new and has no parent, so this drops its only reference.
        bare->release();
    }
}

TEST_F(TownGuideTest, TheTaskBoxFlagIsClearedByTheTutorialStepOutsideTheScriptedTown) {
    for (int state : {0, 9}) {
        SCOPED_TRACE(state);
        newAccount();
        myAccount->setState(state);
        myAccount->setIsShowBox(true);
        auto* bare = new BareTown();
        bare->guideRunScript();
        // Account state 9 keeps the flag for later, while state 0 clears it even here, where there
        // is no display to show a box on.
        EXPECT_EQ(myAccount->getIsShowBox(), state == 9);
        bare->release();
    }
    // In the town the box appears at the display's task button while that is shown.
    for (bool taskShown : {true, false}) {
        SCOPED_TRACE(taskShown);
        newAccount();
        enterTown();
        ButtonNormal* taskButton = hud()->getTaskButton();
        ASSERT_NE(taskButton, nullptr);
        taskButton->setVisible(taskShown);
        // Set after the town was entered, so the call below is what uses the flag up and not the
        // entry.
        myAccount->setIsShowBox(true);
        layer()->guideRunScript();
        engine::Node* box = hud()->getChildByName(OperationUILayer::kShowBoxName);
        EXPECT_EQ(box != nullptr, taskShown);
        if (box != nullptr) {
            // The box sits 44 scaled units to the right of the task button, at the same height.
            EXPECT_EQ(box->getPosition(), taskButton->getPosition() + Vec2(ScaleFactor::getIphoneIpadValue(44), 0));
        }
        // Cleared in both cases: with the button hidden no box appears, and none is kept for
        // later.
        EXPECT_FALSE(myAccount->getIsShowBox());
        leaveTown();
    }
}

// ---- story dialogues ----

TEST_F(TownGuideTest, EachStoryDialogueLeadsToItsScriptAndAnIdNotInTheTableDoesNothing) {
    // Maps a dialogue id to the one call its end makes. The last rows, with unlisted ids, 0 and
    // -1, expect no call.
    struct Row {
        int id;
        ScriptCalls expected;
    } rows[] = {
        {13628, tutorialIndex(101610)},   {13629, tutorialIndex(101810)},
        {13630, tutorialRun(101880)},      {13637, tutorialRun(200000)},
        {13639, tutorialIndex(1010001)},  {13640, executes()},
        {13646, guideRun(1020000)},        {13648, tutorialIndex(102010)},
        {13649, tutorialRun(102110)},      {13660, tutorialRun(200100)},
        {13667, tutorialRun(200300)},      {13668, tutorialRun(200351)},
        {13670, guideRun(1050010)},        {13671, tutorialRun(200400)},
        {13673, tutorialRun(200500)},      {13719, guideIndex(1040020)},
        {13910, guideRun(1060010)},        {13912, guideRun(1070010)},
        {13916, guideRun(1090010)},        {13917, guideRun(1090050)},
        {13919, guideRun(1090090)},        {13920, guideRun(1090110)},
        {13921, guideRun(1091010)},        {13638, {}},
        {13631, {}},                              {13911, {}},
        {0, {}},                                  {-1, {}},
    };
    newAccount(103);  // 13640 asks for the next tutorial step: at 103 that is executeScript
    enterTown();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Each row needs its own layout. 13628 expects a jump to 101610, so that step is placed
        // between parked ones, while 13630 expects step 101880 to be passed and has it placed
        // first.
        forgetCalls(row.expected);
        // Step and flag are reset for each row because 13638 sets the step to 111, which would
        // change what 13640 asks for if it came later.
        myAccount->setNewuser(103, false, false);
        myAccount->setIsBigMapArrow(false);
        // The end of a dialogue is called directly with no sender and the id as its tag. The whole
        // choice rests on that number.
        layer()->endDig(nullptr, row.id);
        EXPECT_EQ(calls(), row.expected);
        // Only 13638 touches the account: the world-map guide flag and step 111.
        EXPECT_EQ(myAccount->getIsBigMapArrow(), row.id == 13638);
        EXPECT_EQ(myAccount->getNewuser(), row.id == 13638 ? 111 : 103);
    }
}

TEST_F(TownGuideTest, StoryDialoguesSwitchTheMapAndTheDisplay) {
    enterTown();
    // 13630 frees the map and 13629 holds it. The unlisted 13631 comes right after the hold, so a
    // default that freed the map would be noticed.
    layer()->endDig(nullptr, 13630);
    EXPECT_TRUE(layer()->getMapMovable());
    layer()->endDig(nullptr, 13629);
    EXPECT_FALSE(layer()->getMapMovable());
    layer()->endDig(nullptr, 13631);  // not in the table
    EXPECT_FALSE(layer()->getMapMovable());
    layer()->endDig(nullptr, 13630);
    EXPECT_TRUE(layer()->getMapMovable());

    ASSERT_NE(hud()->getTaskButton(), nullptr);
    EXPECT_TRUE(displayButtonsOn());
    // 13637 turns the display's buttons off, after the check above showed that they were on.
    layer()->endDig(nullptr, 13637);
    EXPECT_FALSE(displayButtonsOn());
}

TEST_F(TownGuideTest, TheShopDialogueRunsTheGuideWhileTheShopIsOpenAndOtherwiseMovesItsIndex) {
    enterTown();
    ShopLayer* shop = ShopLayer::createShopLayer(0, 0, 4, false);
    ASSERT_NE(shop, nullptr);
    // The open shop is looked up by this window name. Without it the dialogue would take the other
    // path, the jump to 1040020 that the dialogue table expects when no shop is open.
    shop->setName("ShopLayer");
    shop->addAtSceneCenter(false, true);
    // Lays out 1040000 as a step to be passed, since this time the guide is run and not moved to
    // an index.
    forgetCalls(guideRun(1040000));
    layer()->endDig(nullptr, 13719);
    EXPECT_EQ(calls(), guideRun(1040000));
}

TEST_F(TownGuideTest, ANoviceDialogueOpensAStoryBoxWhoseEndLeadsToItsScript) {
    enterTown();
    // The same layout serves both posts: it must stay untouched while the town is hidden and show
    // the jump once it is visible.
    forgetCalls(tutorialIndex(101610));
    layer()->setVisible(false);
    post("NOVICE_DIALOGUE", 13628);
    frames().step();
    EXPECT_EQ(calls(), ScriptCalls{}) << "a hidden town opens no dialogue";

    // Visibility is read when the cue arrives. The post made while hidden is not caught up, so the
    // cue has to be sent again.
    layer()->setVisible(true);
    post("NOVICE_DIALOGUE", 13628);
    // The say id has no story: the box ends as soon as it is on the stage.
    frames().step();
    EXPECT_EQ(calls(), tutorialIndex(101610));
    // A box that stayed would still be a child of the running scene, which is where dialogues are
    // added.
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        EXPECT_EQ(dynamic_cast<SayDialog*>(child), nullptr) << "the ended box removed itself";
    }
}

// ---- other tutorial steps ----

TEST_F(TownGuideTest, CloudsAdventuresAndTheShopLeadToTheNextStep) {
    // At step 103 asking for the next step is an execute, so the probe's count tells how often
    // each event asked.
    newAccount(103);
    enterTown();
    struct Row {
        const char* what;
        std::function<void()> act;
        int executes;
    } rows[] = {
        {"chapter 103 vanished", [] { post("CLOUD_VANISH", 103); }, 1},
        {"chapter 204 vanished", [] { post("CLOUD_VANISH", 204); }, 1},
        {"another chapter vanished", [] { post("CLOUD_VANISH", 105); }, 0},
        {"adventure over", [] { post("EXPLORATION_COMPLETED"); }, 1},
        {"shop closed away from step 102", [this] { layer()->closeShopTouch(nullptr); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Resets the count, so each row is measured alone and an earlier event cannot make up for
        // a missing one.
        forgetCalls();
        row.act();
        EXPECT_EQ(calls().tutorialExecutes, row.executes);
    }
    // An adventure from a cloud tip under way: no step.
    forgetCalls();
    // These two cues led to an execute in the rows above. With an adventure from a cloud tip under
    // way, neither does.
    layer()->setOpenNodeType(1);
    post("EXPLORATION_COMPLETED");
    post("CLOUD_VANISH", 103);
    EXPECT_EQ(calls(), ScriptCalls{});
}

TEST_F(TownGuideTest, ClosingTheShopAtStep102AdvancesTheTutorialOrElseAsksForTheNextStep) {
    newAccount(102);
    // With the food research waiting, the step table answers 102 with a jump to 102000. The last
    // part of this test needs that answer.
    openResearch(kFoodResearch);
    unlock("FUNCTION_SHOP");
    chapter(103, 1, 0);
    // Placed before the town is entered, so that the town builds a display object for it.
    placeAt(41, 6241, 4, 10);
    enterTown();
    // The shop opened from the shop building reports its closing.
    BuildDisplayObject* shopBuilding = building(41);
    ASSERT_NE(shopBuilding, nullptr);
    layer()->setCurrentSelectBuild(shopBuilding);
    // Picking up the shop building opens the shop, as a tap would, with the town set to hear of
    // its closing.
    layer()->pickUpBuild();
    BaseWindow* shop = window("ShopLayer");
    ASSERT_NE(shop, nullptr);
    frames().runFor(0.5);
    // Laid out only after the shop has opened, so that just the calls made by its closing are
    // seen.
    forgetCalls(tutorialRun(1010050));
    shop->removeWindowFromParent();
    frames().runFor(0.5);
    EXPECT_EQ(calls(), tutorialRun(1010050));

    for (bool current : {true, false}) {
        SCOPED_TRACE(current ? "the shop step is current" : "another step is current");
        forgetCalls();
        // The shop step current, or another step current with the next block's start behind it.
        NoviceScriptManager& novice = *myAccount->getPNoviceScriptManager();
        // In the first layout 1010050 is current, and closing moves past it to the parked step. In
        // the second, 1010049 is current, so closing asks for the next step, and the open research
        // makes that a jump to 102000. Both end at index 1, which is why the value is checked as
        // well.
        novice.setScriptVector(current ? std::vector<int>{1010050, kParked} : std::vector<int>{1010049, 102000, kParked});
        layer()->closeShopTouch(nullptr);
        EXPECT_EQ(novice.getScriptValue(), current ? kParked : 102000);
        EXPECT_EQ(novice.getScriptIndex(), 1u);
    }
}

TEST_F(TownGuideTest, TheHatchGuideOpensTheLoveHouseOnThePageTheBreedingCallsFor) {
    placeAt(21, 6221, 4, 10);
    enterTown();
    PetsManager& p = pets();
    // The breeding state decides the target: an id with a finish time ahead gives page 3, an id
    // whose time has come gives the hatching layer, and id 0 gives page 1 together with the
    // building. A finish time equal to kNow already counts as over.
    struct Row {
        const char* what;
        int upid;
        int finish;
        int page;  // 0: the hatching layer
        bool withBuilding;
    } rows[] = {
        {"breeding under way", 5, kNow + 60, 3, false},
        {"breeding over", 5, kNow, 0, false},
        {"no breeding", 0, 0, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        p.setUpid(row.upid);
        p.setFinishtime(row.finish);
        post("GUIDE_PET_LOVE__HATCH_WINDOW");
        frames().step();
        auto* love = dynamic_cast<LoveMainUi*>(window(LoveMainUi::kName));
        GetPetUi* hatch = nullptr;
        // The hatching layer is searched for among the scene's children, while the love house is
        // found by its window name. Both are looked up in each row, to show that only one of them
        // opened.
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* h = dynamic_cast<GetPetUi*>(child)) hatch = h;
        }
        if (row.page == 0) {
            EXPECT_EQ(love, nullptr);
            ASSERT_NE(hatch, nullptr);
            // Removed by hand, or the next row would find this layer again.
            hatch->removeFromParent();
        } else {
            EXPECT_EQ(hatch, nullptr);
            ASSERT_NE(love, nullptr);
            EXPECT_EQ(love->getPage(), row.page);
            // Page 3 opens without a building. Only the page for a new breeding receives the love
            // house on the map.
            EXPECT_EQ(love->getBuilding(), row.withBuilding ? buildings().getUserBuildingForBdid(21) : nullptr);
            EXPECT_EQ(love->delegate, layer());
            love->removeWindowFromParent();
            // Gives the window time to close, so that the next row's lookup cannot return it.
            frames().runFor(0.5);
        }
    }
}

// ---- guide hands and camera moves ----

TEST_F(TownGuideTest, MovingTheCameraToABuildingLocksTheTownUntilTheMoveEnds) {
    newAccount(101);
    placeAt(11, 6101, 4, 10);
    enterTown();
    ScrollViewMap* camera = layer()->getScrollView();
    ASSERT_NE(camera, nullptr);
    const float zoom = camera->getZoomScale();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    BuildDisplayObject* academy = building(11);
    ASSERT_NE(academy, nullptr);
    const Vec2 p = academy->getMapPosition();
    // The content offset that puts the building in the middle of the window. In a window 960 wide
    // at zoom 0.5, a building at x = 1200 gives 480 - 600 = -120.
    Vec2 expected(win.width / 2 - p.x * zoom, win.height / 2 - p.y * zoom);
    // Only the right and bottom edges limit this move. The moves to a single building or cloud in
    // later tests are limited at all four edges.
    expected.x = std::max(expected.x, win.width - camera->getContentSize().width * zoom);
    expected.y = std::min(expected.y, 0.f);
    // The guide waits on 1010001, which the end of the move reports as done.
    forgetCalls(tutorialRun(1010001));

    post("GUIDE_MOVE_MAP", 2021);
    // All five switches together make up the lock. The camera's getMoveBuild() works the other way
    // round from the rest: it is true while the town is held.
    auto locked = [&] {
        return !layer()->getCloudsTouchable() && !layer()->getBuildsMovable() && !layer()->getMapMovable() &&
               camera->getMoveBuild() && !displayButtonsOn();
    };
    EXPECT_TRUE(locked());
    frames().runFor(0.2);
    EXPECT_TRUE(locked()) << "the move takes 0.3 s";
    EXPECT_EQ(calls(), ScriptCalls{});
    // Brings the total to 0.35 s, just past the 0.3 s of the move. Lock, position and script
    // report all change at its end.
    frames().runFor(0.15);
    EXPECT_TRUE(layer()->getCloudsTouchable() && layer()->getBuildsMovable() && layer()->getMapMovable());
    EXPECT_FALSE(camera->getMoveBuild());
    EXPECT_TRUE(displayButtonsOn());
    EXPECT_NEAR(camera->getContentOffset().x, expected.x, 0.01f);
    EXPECT_NEAR(camera->getContentOffset().y, expected.y, 0.01f);
    EXPECT_EQ(calls(), tutorialRun(1010001));
}

TEST_F(TownGuideTest, MovingTheCameraToATypeNotOnTheMapLeavesTheTownLocked) {
    enterTown();
    // 2027 has a row in the tables but no building on this map, and 2025 is not in the fixture's
    // tables at all. Both behave alike.
    for (int btid : {2027, 2025}) {  // no coin factory and no lottery tree stand on this map
        SCOPED_TRACE(btid);
        // Runs the end of a move by hand. Without it the second round would start locked and prove
        // nothing.
        layer()->schedulmoveMap(0.f);  // everything on again
        post("GUIDE_MOVE_MAP", btid);
        // Far longer than the 0.3 s a move takes, and the switches are still off.
        frames().runFor(1.0);
        EXPECT_FALSE(layer()->getCloudsTouchable());
        EXPECT_FALSE(layer()->getBuildsMovable());
        EXPECT_FALSE(layer()->getMapMovable());
        EXPECT_TRUE(layer()->getScrollView()->getMoveBuild());
        EXPECT_FALSE(displayButtonsOn());
    }
}

TEST_F(TownGuideTest, TheHandOnADisplayButtonPointsByItsIdAndMarksTheButtonForTheGuide) {
    enterTown();
    // Expected result for each button id. "guide" tells whether a guide script is current,
    // "direction" is the type the hand reports, and "marked" tells whether the button's type
    // becomes 1.
    struct Row {
        int id;
        std::function<ButtonNormal*()> button;
        bool guide;
        int direction;
        bool marked;
    } rows[] = {
        {5, [this] { return hud()->getTaskButton(); }, false, 3, false},
        {8, [this] { return hud()->getChatButton(); }, false, 4, false},
        {2, [this] { return hud()->getMyPetsButton(); }, false, 0, false},
        {3114, [this] { return hud()->getPocketButton(); }, false, 0, true},
        {3116, [this] { return hud()->getPocketButton(); }, false, 0, false},
        {3116, [this] { return hud()->getPocketButton(); }, true, 0, true},
        {2022, [this] { return hud()->getAcadmyButton(); }, true, 0, true},
    };
    const float s60 = ScaleFactor::getIphoneIpadValue(60);
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        ButtonNormal* button = row.button();
        ASSERT_NE(button, nullptr);
        // Clears the mark left by an earlier row. The pocket button is used three times with
        // different results.
        button->setButtonType(0);
        // 3116 marks its button only while a guide script is set, while 3114 marks it without one.
        // An empty vector means that no guide runs.
        myAccount->getPGuideScriptManager()->setScriptVector(row.guide ? std::vector<int>{kParked} : std::vector<int>{});
        post("GUIDE_Ui_BUTTON", row.id);
        ASSERT_NE(hand->getHand(), nullptr);
        EXPECT_EQ(hand->getType(), row.direction);
        const Vec2 at = button->getPosition();
        const engine::Size size = button->getContentSize();
        // Three placements: beyond the lower right corner for 5, straight below for 8 and above
        // the top edge for the others, each 60 scaled units away.
        const Vec2 expected = row.id == 5   ? at + Vec2(size.width / 2 + s60, -size.height / 2 - s60)
                              : row.id == 8 ? at + Vec2(0, -s60)
                                            : at + Vec2(0, size.height / 2 + s60);
        // The hand hangs on the running scene and not on the button, so its position is compared
        // in full and not as an offset.
        EXPECT_EQ(hand->getHand()->getParent(), engine::Director::getInstance()->getRunningScene());
        EXPECT_NEAR(hand->getHand()->getPosition().x, expected.x, 0.01f);
        EXPECT_NEAR(hand->getHand()->getPosition().y, expected.y, 0.01f);
        ASSERT_NE(hand->getShield(), nullptr);
        // The shield has the size of the button, whichever side the hand points from.
        EXPECT_EQ(hand->getShield()->getContentSize(), size);
        EXPECT_EQ(button->getButtonType(), row.marked ? 1 : 0);
    }
    // Takes the last row's hand away, so a hand found after the unknown id could only be a new
    // one.
    hand->dismissArrowsSprite();
    post("GUIDE_Ui_BUTTON", 4);  // no button of that id
    EXPECT_EQ(hand->getHand(), nullptr);
}

TEST_F(TownGuideTest, TheHandOnABuildingTypePointsAtItsHighestLevelAndLocksTheCamera) {
    placeAt(11, 6101, 4, 10);
    placeAt(12, 6102, 10, 20);
    enterTown();
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    layer()->schedulmoveMap(0.f);  // the map movable to begin with
    // A type without a building changes nothing: no hand, and the map stays movable, unlike
    // GUIDE_MOVE_MAP, which locks first.
    post("GUIDE_ARROW_MAP_BUILD", 2029);  // none on the map
    EXPECT_EQ(hand->getHand(), nullptr);
    EXPECT_TRUE(layer()->getMapMovable());

    post("GUIDE_ARROW_MAP_BUILD", 2021);
    ASSERT_NE(hand->getShield(), nullptr);
    BuildDisplayObject* first = building(11);
    BuildDisplayObject* highest = building(12);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(highest, nullptr);
    ASSERT_NE(first->getBuildSprite(), nullptr);
    // The hand goes to building 12, which has level 2, although building 11 comes first in the
    // list. The comparison is made in world coordinates.
    const Vec2 p = layer()->getTileMap()->convertToWorldSpace(highest->getMapPosition());
    const float zoom = layer()->getScrollView()->getZoomScale();
    // The shield's size comes from the first building of the type on the map.
    const engine::Size area = first->getBuildSprite()->getAouchAreaSize();
    EXPECT_NEAR(hand->getHand()->getPosition().x, p.x, 0.01f);
    // Above the building by 60 scaled units plus a quarter of the touch area's height at the
    // current zoom. An area 80 high at zoom 0.5 adds 10.
    EXPECT_NEAR(hand->getHand()->getPosition().y, p.y + ScaleFactor::getIphoneIpadValue(60) + area.height * 0.25f * zoom,
                0.01f);
    EXPECT_FALSE(layer()->getMapMovable());
    EXPECT_TRUE(layer()->getScrollView()->getMoveBuild());
}

TEST_F(TownGuideTest, TheUpgradeHandPointsAtFinishNowWhileTheBuildingUpgradesAndAtUpgradeOtherwise) {
    placeAt(11, 6101, 4, 10);
    enterTown();
    for (int state : {0, 1}) {
        SCOPED_TRACE(state);
        BuildDisplayObject* academy = building(11);
        ASSERT_NE(academy, nullptr);
        // Set before the building is picked up, because the menu's buttons depend on the state at
        // that moment.
        academy->getUserBuilding()->setState(state);
        layer()->setCurrentSelectBuild(academy);
        layer()->pickUpBuild();
        OperationBuildMenu* menu = layer()->getBuildMenu();
        // Button 6 finishes a running upgrade at once, and button 2 starts one.
        const int type = state == 1 ? 6 : 2;
        ButtonNormal* button = menu->getButtonForMenu(type);
        ASSERT_NE(button, nullptr) << type;
        button->setButtonType(0);
        post("ADD_BUILD_UPGRADE_ARROWS");
        ArrowsSprite* hand = ArrowsSprite::getInstance();
        ASSERT_NE(hand->getHand(), nullptr);
        EXPECT_EQ(hand->getHand()->getPosition(), menu->getButtonPoint(type));
        ASSERT_NE(hand->getShield(), nullptr);
        EXPECT_EQ(hand->getShield()->getContentSize(), engine::Size::ZERO) << "a shield that guards nothing";
        EXPECT_EQ(button->getButtonType(), 1);
        // Puts the building down, so that the next round picks it up anew and gets a menu for its
        // new state.
        layer()->putDownBuild(true);
    }
}

TEST_F(TownGuideTest, TheFarmGuideChoosesAPlotToDigThenOneToHarvestThenOneToFinish) {
    struct Row {
        const char* what;
        // A time of 0 marks a plot to dig, one before kNow a ripe plot and one after kNow a
        // growing plot.
        std::vector<int> ripeTimes;  // of plots 31, 32, 33 in list order
        // Within one kind the list order decides and not the time. In the last row plot 31 is
        // chosen although it ripens last, and in the second row 32 is chosen before 33.
        int chosen;
        int digs, harvests, finishes;
    } rows[] = {
        {"a plot to dig wins", {kNow + 50, kNow - 5, 0}, 33, 1, 0, 0},
        {"else a ripe plot", {kNow + 50, kNow - 5, kNow - 1}, 32, 0, 1, 0},
        {"else a growing plot", {kNow + 50, kNow + 10, kNow + 20}, 31, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        newAccount();
        for (int i = 0; i < 3; ++i) {
            ZQUserBuilding* plot = placeAt(31 + i, 6291, 4 + 4 * i, 10);
            ASSERT_NE(plot, nullptr);
            // Set before the town is entered, so the display objects are built with these times.
            plot->setRipetime(row.ripeTimes[static_cast<std::size_t>(i)]);
        }
        enterTown();
        post("ADD_CHOOSE_FARM_ARROW");
        ASSERT_NE(layer()->getCurrentSelectBuild(), nullptr);
        EXPECT_EQ(layer()->getCurrentSelectBuild()->getBuildDisBdid(), row.chosen);
        const std::vector<int> guide = myAccount->getPScriptManager()->getScriptVector();
        // The guide's script grows with the work left: a plot to dig needs 92002, a ripe one 92001
        // first, and a growing one 92003 before both. Each row matches exactly one of the three
        // lists.
        EXPECT_EQ(guide == std::vector<int>{92002} ? 1 : 0, row.digs);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        EXPECT_EQ(guide == (std::vector<int>{92001, 92002}) ? 1 : 0, row.harvests);
        EXPECT_EQ(guide == (std::vector<int>{92003, 92001, 92002}) ? 1 : 0, row.finishes);
        leaveTown();
    }
    newAccount();
    enterTown();
    post("ADD_CHOOSE_FARM_ARROW");  // no plot
    EXPECT_EQ(layer()->getCurrentSelectBuild(), nullptr);
    // Without a plot nothing is selected and no script starts.
    EXPECT_FALSE(myAccount->getPScriptManager()->isRunScript());
}

}  // namespace

namespace {

// Building 11 stands near the corner and building 12 in the middle, so the same formula is tried
// with and without the limits. The selection is checked first with an id that does not exist,
// while building 12 is still picked up.
TEST_F(TownGuideTest, TheHandOnABuildingByBdidCentresTheCameraWithinTheMap) {
    placeAt(11, 6101, 2, 2);     // near the map's corner: the centring is clamped
    placeAt(12, 6102, 10, 20);
    enterTown();
    ScrollViewMap* camera = layer()->getScrollView();
    const float zoom = camera->getZoomScale();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size content = camera->getContentSize();
    ArrowsSprite* hand = ArrowsSprite::getInstance();

    layer()->setCurrentSelectBuild(building(12));
    layer()->pickUpBuild();
    post("ADD_MAP_ARROWS", 99);  // no such building: the selection still goes down
    EXPECT_EQ(layer()->getCurrentSelectBuild(), nullptr);
    EXPECT_EQ(hand->getHand(), nullptr);

    for (int bdid : {11, 12}) {
        SCOPED_TRACE(bdid);
        BuildDisplayObject* target = building(bdid);
        ASSERT_NE(target, nullptr);
        post("ADD_MAP_ARROWS", bdid);
        ASSERT_NE(hand->getHand(), nullptr);
        // The hand belongs to the tile map, so it follows the map's scrolling and zoom. Its
        // position is therefore in map coordinates with no zoom applied.
        EXPECT_EQ(hand->getHand()->getParent(), layer()->getTileMap());
        const Vec2 p = target->getMapPosition();
        EXPECT_EQ(hand->getHand()->getPosition(), Vec2(p.x, p.y + ScaleFactor::getIphoneIpadValue(60)));
        frames().runFor(0.2);
        Vec2 expected(win.width / 2 - p.x * zoom, win.height / 2 - p.y * zoom);
        // Clamping keeps the window inside the map. With a window 960 wide and a map 2000 wide
        // after zoom, the offset stays between -1040 and 0, so a building near the left edge gives
        // 0. std::clamp needs the lower bound not above the upper, so the zoomed map must be at
        // least as large as the window.
        expected.x = std::clamp(expected.x, win.width - content.width * zoom, 0.f);
        expected.y = std::clamp(expected.y, win.height - content.height * zoom, 0.f);
        EXPECT_NEAR(camera->getContentOffset().x, expected.x, 0.01f);
        EXPECT_NEAR(camera->getContentOffset().y, expected.y, 0.01f);
    }
}

TEST_F(TownGuideTest, TheHandOnAChosenBuildingLocksTheMapAndThePets) {
    placeAt(11, 6101, 4, 10);
    enterTown();
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    // Frees the map beforehand, so that the unchanged state after the unknown type and the lock
    // after the known one can both be seen.
    layer()->schedulmoveMap(0.f);
    post("GUIDE_BUILD_TO_MAP", 2027);  // none on the map
    EXPECT_EQ(hand->getHand(), nullptr);
    EXPECT_TRUE(layer()->getMapMovable());
    EXPECT_TRUE(layer()->getPetsTouchable());

    post("GUIDE_BUILD_TO_MAP", 2021);
    ASSERT_NE(hand->getShield(), nullptr);
    const float zoom = layer()->getScrollView()->getZoomScale();
    // The shield comes from the building's footprint in tiles and not from its picture, so a 64 x
    // 32 tile at zoom 1 gives 128 x 64.
    const engine::Size tile = layer()->getTileMap()->getTileSize();
    // The catalogue's 2 x 2 tiles, zoomed.
    EXPECT_EQ(hand->getShield()->getContentSize(), engine::Size(2 * tile.width * zoom, 2 * tile.height * zoom));
    // Besides the map, this cue also holds the pets, which were still touchable after the type
    // with no building.
    EXPECT_FALSE(layer()->getMapMovable());
    EXPECT_FALSE(layer()->getPetsTouchable());
    EXPECT_TRUE(layer()->getScrollView()->getMoveBuild());
}

TEST_F(TownGuideTest, TheCursorOnAPlacedBuildingLocksTheDisplayOnlyInTheEarlyOwnTown) {
    struct Row {
        const char* what;
        // The display is locked only with account state 0, a step up to and including 110 and no
        // guide script. Each of the other rows breaks one of these conditions.
        int state;
        int step;
        bool guide;
        bool locks;
    } rows[] = {
        {"early own town", 0, 110, false, true},
        {"past step 110", 0, 111, false, false},
        {"the scripted town", 9, 101, false, false},
        {"a guide runs", 0, 105, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        newAccount(row.step);
        myAccount->setState(row.state);
        // Set before the town is entered, since the display's lock depends on whether a guide is
        // running.
        myAccount->getPGuideScriptManager()->setScriptVector(row.guide ? std::vector<int>{kParked} : std::vector<int>{});
        placeAt(11, 6101, 4, 10);
        enterTown();
        // The three posts go from nothing selected, to a selected building, to one with its
        // placing menu. Only the last has a button to point at, so the first two must leave hand
        // and display untouched.
        post("NOVICE_POCKER_CURSOR_MAP_BUILD");  // nothing selected: nothing happens
        EXPECT_EQ(ArrowsSprite::getInstance()->getHand(), nullptr);
        EXPECT_TRUE(displayButtonsOn());

        BuildDisplayObject* academy = building(11);
        ASSERT_NE(academy, nullptr);
        ASSERT_NE(academy->getBuildSprite(), nullptr);
        layer()->setCurrentSelectBuild(academy);
        post("NOVICE_POCKER_CURSOR_MAP_BUILD");  // a building not being placed has no confirm button
        EXPECT_EQ(ArrowsSprite::getInstance()->getHand(), nullptr);
        EXPECT_TRUE(displayButtonsOn());

        academy->getBuildSprite()->addNewBuildMenu(false);  // as while it is being placed
        ButtonNormal* ok = academy->getBuildSprite()->getBuildOkButton();
        ASSERT_NE(ok, nullptr);
        post("NOVICE_POCKER_CURSOR_MAP_BUILD");
        ASSERT_NE(ArrowsSprite::getInstance()->getHand(), nullptr);
        // The hand is a child of the confirm button itself and moves with it.
        EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getParent(), ok);
        EXPECT_EQ(displayButtonsOn(), !row.locks);
        // The clouds are held by the same condition as the display's buttons.
        EXPECT_EQ(layer()->getIsTchouCloud(), !row.locks);
        leaveTown();
    }
}

}  // namespace

namespace {

// Compares two cues for the same menu button: GUIDE_BUILD_MENU points and adds a shield, while
// ADD_BUILD_MENU_ARROW points without one and marks the button. The order matters, as the mark is
// first shown to be absent and then present.
TEST_F(TownGuideTest, TheHandsOnTheActionMenuPointAtItsButtonAndTheArrowMarksIt) {
    placeAt(11, 6101, 4, 10);
    enterTown();
    BuildDisplayObject* academy = building(11);
    ASSERT_NE(academy, nullptr);
    layer()->setCurrentSelectBuild(academy);
    layer()->pickUpBuild();
    OperationBuildMenu* menu = layer()->getBuildMenu();
    ButtonNormal* upgrade = menu->getButtonForMenu(2);
    ASSERT_NE(upgrade, nullptr);
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    const float s = ScaleFactor::getIphoneIpadValue(1);

    post("GUIDE_BUILD_MENU", 9);  // not on the menu
    EXPECT_EQ(hand->getHand(), nullptr);
    post("GUIDE_BUILD_MENU", 2);
    ASSERT_NE(hand->getHand(), nullptr);
    const engine::Size size = upgrade->getContentSize();
    const float x = upgrade->getPosition().x;
    // The hand keeps the button's x. Its height is 127 scaled units plus half the button: at scale
    // 1, a button 80 high puts it at 167.
    EXPECT_EQ(hand->getHand()->getPosition(), Vec2(x, (12 + 55 + 60) * s + size.height / 2));
    ASSERT_NE(hand->getShield(), nullptr);
    EXPECT_EQ(hand->getShield()->getContentSize(), size);
    EXPECT_EQ(upgrade->getButtonType(), 0) << "pointing alone marks nothing";

    // Replaces the hand of the first cue, so the missing shield and mask show that this cue leaves
    // none behind.
    post("ADD_BUILD_MENU_ARROW", 2);
    ASSERT_NE(hand->getHand(), nullptr);
    EXPECT_EQ(hand->getHand()->getPosition(), menu->getButtonPoint(2));
    EXPECT_EQ(hand->getShield(), nullptr) << "shield and mask removed";
    EXPECT_EQ(hand->getMask(), nullptr);
    EXPECT_EQ(upgrade->getButtonType(), 1);
}

}  // namespace

namespace {

// Gives two dialogues a real line so that they stay open, then closes them by hand. 13638 has to
// come first, because the last check in the loop relies on the flag it sets, which 13628 leaves
// alone.
TEST_F(TownGuideTest, AStoryDialogueDimsTheScreenOnlyForItsListedIdsAndItsEndRunsTheTable) {
    std::vector<ZQStory*> stories;
    for (int id : {13638, 13628}) {
        auto* story = new ZQStory();
        story->setStid(id);
        StorySay line;
        line.say = "TXT_LINE";
        // One line is enough to keep the box open. In the novice dialogue test the id has no
        // story, and the box ends by itself.
        story->setStorySayVector({line});
        stories.push_back(story);
    }
    myAccount->getPStoryManager()->setStoryScVector(stories);
    // Gives up the references from new. The story manager must hold its own for the dialogues
    // opened below.
    for (ZQStory* story : stories) story->release();
    enterTown();
    for (int id : {13638, 13628}) {
        SCOPED_TRACE(id);
        forgetCalls(id == 13628 ? tutorialIndex(101610) : ScriptCalls{});
        layer()->createDiglog(id);
        frames().step();
        SayDialog* dialog = nullptr;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* d = dynamic_cast<SayDialog*>(child)) dialog = d;
        }
        ASSERT_NE(dialog, nullptr) << "a story with a line stays on screen";
        // The dimming is a colour layer among the dialogue's own children, which tells it apart
        // from any other layer in the scene.
        bool dimmed = false;
        for (engine::Node* child : dialog->getChildren()) {
            if (dynamic_cast<engine::LayerColor*>(child) != nullptr) dimmed = true;
        }
        EXPECT_EQ(dimmed, id == 13638);
        // Opening the dialogue starts nothing. The table is used only when it is closed.
        EXPECT_EQ(calls(), ScriptCalls{});
        dialog->onCloseSayDialog();
        EXPECT_EQ(calls(), id == 13628 ? tutorialIndex(101610) : ScriptCalls{});
        EXPECT_EQ(myAccount->getIsBigMapArrow(), true) << "13638 set it";
    }
}

}  // namespace

namespace {

// Chapter 102 is locked and new, and is added before the town is entered, so that its cloud is
// placed on the map.
TEST_F(TownGuideTest, TheHandOnACloudCentresTheCameraOnItsTipWithoutAShield) {
    chapter(102, 0, 1);
    enterTown();
    const Vec2 tip = layer()->getCloudTipPosition(102);
    // (-1, -1) is the answer for a chapter without a cloud, so the rest of the test would compare
    // against a meaningless point.
    ASSERT_NE(tip, Vec2(-1, -1)) << "the cloud stands on the map";
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    post("NOVICE_MYPET_CLOUD", 102);
    ASSERT_NE(hand->getHand(), nullptr);
    EXPECT_EQ(hand->getHand()->getParent(), layer()->getTileMap());
    // The lift of 100 is in plain map units, unlike the scaled 60 used for buildings.
    EXPECT_EQ(hand->getHand()->getPosition(), tip + Vec2(0, 100));
    EXPECT_EQ(hand->getShield(), nullptr);
    EXPECT_EQ(hand->getMask(), nullptr);

    ScrollViewMap* camera = layer()->getScrollView();
    const float zoom = camera->getZoomScale();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size content = camera->getContentSize();
    // The camera centres on the hand's point, 100 above the tip, and not on the tip itself. The
    // limits at the map's edges are those used for a building by its id.
    const Vec2 p = tip + Vec2(0, 100);
    Vec2 expected(win.width / 2 - p.x * zoom, win.height / 2 - p.y * zoom);
    expected.x = std::clamp(expected.x, win.width - content.width * zoom, 0.f);
    expected.y = std::clamp(expected.y, win.height - content.height * zoom, 0.f);
    frames().runFor(0.2);
    EXPECT_NEAR(camera->getContentOffset().x, expected.x, 0.01f);
    EXPECT_NEAR(camera->getContentOffset().y, expected.y, 0.01f);
}

}  // namespace

namespace {

// The button belongs to the tip window, so without a tip the cue has nothing to point at. The tip
// is then added directly, with the touched chapter set first, as a tap on the cloud would leave
// it.
TEST_F(TownGuideTest, TheHandOnTheExploreButtonNeedsACloudTip) {
    chapter(102, 0, 1);
    enterTown();
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    post("NOVICE_MYPET_EXPLORE_BUTTON");
    EXPECT_EQ(hand->getHand(), nullptr) << "no tip shown";

    layer()->setTouchCpid(102);
    layer()->addCloudTips(102, Vec2::ZERO);
    PetTipsWindow* tip = layer()->getCloudTip();
    ASSERT_NE(tip, nullptr);
    engine::Node* button = tip->getExploreButton();
    ASSERT_NE(button, nullptr);
    post("NOVICE_MYPET_EXPLORE_BUTTON");
    ASSERT_NE(hand->getHand(), nullptr);
    EXPECT_EQ(hand->getHand()->getParent(), engine::Director::getInstance()->getRunningScene());
    const float scale = tip->getScale();
    const engine::Size size = button->getContentSize();
    // The button's world origin is its lower left corner. Its content size does not include the
    // tip's scale, so half the width and the full height are multiplied by it, and the 60 units on
    // top are not. At scale 0.5, a 100 x 40 button gives an offset of 50 / 2 = 25 across and 20
    // plus the 60 units up.
    const Vec2 expected = button->convertToWorldSpace(Vec2::ZERO) +
                          Vec2(size.width / 2 * scale, size.height * scale + ScaleFactor::getIphoneIpadValue(60));
    EXPECT_NEAR(hand->getHand()->getPosition().x, expected.x, 0.01f);
    EXPECT_NEAR(hand->getHand()->getPosition().y, expected.y, 0.01f);
    EXPECT_EQ(hand->getShield(), nullptr);
}

}  // namespace

namespace {

// The same steps run once in plain view and once with a covering node in the scene, and must end
// alike: a tip on the factory and a hand.
TEST_F(TownGuideTest, TheCollectHandSeesTheTipsAsASeenStepLeavesThemThoughABattlePictureCoveredTheTown) {
    placeAt(53, 6281, 12, 10);
    enterTown();
    for (const bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "covered" : "seen");
        engine::Node* cover = engine::Node::create();
        cover->setCoversWindow(covered);
        engine::Director::getInstance()->getRunningScene()->addChild(cover, 1);
        // The factory's state calls for its tip; a seen step shows it again.
        building(53)->getBuildSprite()->dismissTips();
        // The tip was just dismissed, so this frame gives the factory a chance to put it back.
        // Under the cover, the cue that follows must still find a tip.
        frames().step();
        post("NOVICE_ARROW_COLLECT_ICON");
        EXPECT_NE(building(53)->getBuildSprite()->getTips(), nullptr);
        EXPECT_NE(ArrowsSprite::getInstance()->getHand(), nullptr);
        // Removes the hand and then the cover, so the second round cannot pass on what the first
        // one left.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        cover->removeFromParent();
    }
}

// The four factories cover the cases in list order: no tip, a hidden tip, a shown tip and a second
// shown tip. Only 53 is right, as 51 and 52 must be passed over and 54 comes too late.
TEST_F(TownGuideTest, TheCollectHandGoesToTheFirstFoodFactoryShowingItsTip) {
    placeAt(51, 6281, 4, 10);   // no tip
    placeAt(52, 6281, 8, 10);   // a hidden tip
    placeAt(53, 6281, 12, 10);  // its tip shown
    placeAt(54, 6281, 16, 10);  // shown too, but later in the list
    enterTown();
    for (int bdid : {52, 53, 54}) {
        BuildDisplayObject* factory = building(bdid);
        ASSERT_NE(factory, nullptr);
        ASSERT_NE(factory->getBuildSprite(), nullptr);
        factory->getBuildSprite()->showTips("common_x.png", false, false);
        ASSERT_NE(factory->getBuildSprite()->getTips(), nullptr);
    }
    // The tip still exists but is not visible, so looking for a tip without checking its
    // visibility would stop here.
    building(52)->getBuildSprite()->getTips()->setVisible(false);
    ASSERT_NE(building(51), nullptr);
    // A factory may bring up a tip of its own on entry, so it is dismissed right before the cue,
    // with no frame in between.
    building(51)->getBuildSprite()->dismissTips();
    post("NOVICE_ARROW_COLLECT_ICON");
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    ASSERT_NE(hand->getHand(), nullptr);
    EXPECT_EQ(hand->getHand()->getParent(), layer()->getTileMap());
    MenuBg* tip = building(53)->getBuildSprite()->getTips();
    // The tip's origin is taken through world space into the tile map's coordinates, because the
    // hand is a child of the map.
    const Vec2 p = layer()->getTileMap()->convertToNodeSpace(tip->convertToWorldSpace(Vec2::ZERO));
    const engine::Size half(tip->getContentSize().width / 2, tip->getContentSize().height / 2);
    // The scaled 120 is divided by the scale plus 2, and a quarter of the tip's height is added,
    // since half.height is already halved. With a scaled value of 120, a scale of 1 and a tip 40
    // high, that is 40 + 10 = 50.
    const float lift = ScaleFactor::getIphoneIpadValue(120) / (ScaleFactor::getInstance()->scale + 2) + half.height / 2;
    EXPECT_NEAR(hand->getHand()->getPosition().x, p.x, 0.01f);
    EXPECT_NEAR(hand->getHand()->getPosition().y, p.y + lift, 0.01f);
    ASSERT_NE(hand->getShield(), nullptr);
    // The shield covers half the tip's width and height and not the whole tip.
    EXPECT_EQ(hand->getShield()->getContentSize(), half);
}

}  // namespace
