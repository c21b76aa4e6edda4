// ScriptManager: the go-there guidance scripts, their cues, targets and the step time-out.
#include "Model/ScriptManager.h"

#include <algorithm>

#include "Model/BuildingManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

constexpr float kUpgradeMenuDelay = 0.01f;

// Null when there is no director, so every caller tests the result before scheduling or
// cancelling.
engine::Scheduler* schedulerIfAny() {
    engine::Director* director = engine::Director::getInstance();
    return director != nullptr ? director->getScheduler() : nullptr;
}

// Null before an account exists; the two upgrade builders then load nothing.
BuildingManager* buildings() { return myAccount != nullptr ? myAccount->getPBuildManager() : nullptr; }

}  // namespace

ScriptManager::~ScriptManager() {
    // The time-out and the delayed menu cue are both scheduled on this object, so neither may be
    // left pending once it is gone.
    if (engine::Scheduler* s = schedulerIfAny()) s->unscheduleAllForTarget(this);
}

// Tests for loaded steps, not for a current one; getScriptCount answers the latter.
bool ScriptManager::isRunScript() const { return !_script.steps.empty(); }
int ScriptManager::getScriptCount() const { return _script.current(); }
int ScriptManager::getResearchId() const { return _researchId; }
int ScriptManager::getFoundId() const { return _foundId; }
int ScriptManager::getPocketItemId() const { return _pocketItemId; }
std::uint32_t ScriptManager::getScriptIndex() const { return _script.index; }

// Works only while a step is current, so even a report of 0 does nothing otherwise. After
// researchScript, for example, a report of 10001 moves on to 10002 and posts that step's cue.
bool ScriptManager::runScript(int id) {
    if (!_script.hasCurrent()) return false;
    if (id == 0) {
        stopScript();
        return false;
    }
    // A refused report posts no cue and leaves the running time-out as it is.
    if (!_script.advanceIf(id)) return false;
    executeScript();
    return true;
}

void ScriptManager::setScriptIndex(int id) {
    _script.jumpTo(id, [this] { executeScript(); });
}

// The step id alone picks the cue, and the target fields fill in its argument. Cue observers can
// call back into this class before the post returns, so the script may have been replaced,
// advanced or emptied by the time the switch ends.
void ScriptManager::executeScript() {
    if (!_script.hasCurrent()) return;
    // A counter rather than a flag: an observer that reports a step runs this method again inside
    // the outer call, and load must still see the outer one after the inner one returns.
    ++_executing;
    auto post = [](const char* name, bool free) { step_cues::post(StepCue{name, false, 0, free}); };
    auto postArg = [](const char* name, int arg, bool free) { step_cues::post(StepCue{name, true, arg, free}); };
    switch (_script.current()) {
    case 10001: postArg("GUIDE_Ui_BUTTON", 2022, true); break;
    case 10002: postArg("NOVICE_ACADEME_CLASSIFY", _researchId, true); break;
    case 10003: postArg("NOVICE_ACADEME_BUTTON", _researchId, true); break;
    case 10004: postArg("GUIDE_OPER_ACADEME_WINDOWS", _researchId, false); break;
    case 20001: postArg("ADD_MAP_ARROWS", _bdid, true); break;
    case 20002:
        // This step posts nothing itself; scheduleUpgradeBuildMenu posts its cue once, after the
        // short delay. Without a scheduler no cue comes.
        if (engine::Scheduler* s = schedulerIfAny()) {
            s->schedule(ENGINE_SEL_SCHEDULE(ScriptManager::scheduleUpgradeBuildMenu), this, 0.f, 0, kUpgradeMenuDelay,
                        false);
        }
        break;
    case 20003: post("ADD_BUILD_UPGRADE_ARROWS2", true); break;
    case 30001: postArg("NOVICE_MYPET_CLOUD", _cpid, false); break;
    case 30002: post("NOVICE_MYPET_EXPLORE_BUTTON", false); break;
    case 40001: postArg("GUIDE_Ui_BUTTON", 5, true); break;
    case 40002: postArg("GUIDE_TASK_TASKID", 9402, true); break;
    case 50000: post("OPEN_TASK_POPUP", true); break;
    case 50001: postArg("GUIDE_TASK_TASKID", 9401, true); break;
    case 60001: post("OPEN_MYPET_POPUP", false); break;
    case 60002: post("NOVICE_MYPET_FEED_BUTTON", true); break;
    case 70001: postArg("GUIDE_Ui_BUTTON", 6, true); break;
    case 70002: post("BIG_MAP_CLOUD_ARROW", false); break;
    case 70003: post("BIG_MAP_SMALL_ISLAND_ARROW", false); break;
    case 70004: post("GUIDE_BIG_MAP_MAGNIFIER", false); break;
    case 70005: post("GUIDE_BIG_MAP_EXPLORE", false); break;
    case 80001: post("OPEN_FRIEND_POPUP", false); break;
    case 80002: post("HELP_FRIEND_FEED", true); break;
    case 90001: post("OPEN_LOVE_TREE_POPUP", false); break;
    case 90002: post("LOVE_TREE_DONATE", true); break;
    case 91001: post("OPEN_ARENA_POPUP", false); break;
    case 91002: post("ARENA_ATTACK_BUTTON", true); break;
    case 91011: post("OPEN_POCKET_POPUP", false); break;
    case 91022: postArg("NOVICE_POCKER_CURSOR_BUILD", 3106, true); break;
    case 91023: post("NOVICE_POCKER_CURSOR_MAP_BUILD", true); break;
    case 92001: postArg("ADD_BUILD_MENU_ARROW", 17, false); break;
    case 92002: postArg("ADD_BUILD_MENU_ARROW", 16, false); break;
    case 92003: postArg("ADD_BUILD_MENU_ARROW", 7, false); break;
    case 93001: postArg("GUIDE_Ui_BUTTON", 8, true); break;
    case 94001: postArg("BIG_MAP_SMALL_ISLAND_ARROW", _cpid, false); break;
    case 94002: postArg("QUEST_CHOOSE", _foundId, false); break;
    case 96000: post("PARTNER_CHOOSE_ITEM", true); break;
    case 97000: post("OPEN_POCKET_POPUP", false); break;
    case 97010: postArg("NOVICE_POCKER_CURSOR_BUILD", _pocketItemId, true); break;
    case 97020: post("NOVICE_POCKER_CURSOR_MAP_BUILD", true); break;
    case 98000: postArg("ADD_MAP_ARROWS", -1000, true); break;
    // An id without a case shows nothing but is still timed below, so the guidance does not hang
    // on it.
    default: break;
    }
    --_executing;
    // A cue's observer may have stopped or finished the guidance; only a current step is timed.
    engine::Scheduler* s = schedulerIfAny();
    if (s == nullptr) return;
    // Cancelling first gives each step its full time: a step reached 8 s into the previous one
    // still gets 10 s. It also drops a timer armed by a nested call, leaving a single one pending.
    s->unschedule(ENGINE_SEL_SCHEDULE(ScriptManager::schedulScriptTime), this);
    if (_script.hasCurrent()) {
        s->schedule(ENGINE_SEL_SCHEDULE(ScriptManager::schedulScriptTime), this, 0.f, 0, kStepTimeout, false);
    }
}

// Safe to call from a cue's observer: with the steps emptied, the executeScript call still under
// way finds no current step and does not arm the time-out again.
void ScriptManager::stopScript() {
    _script.index = 0;
    _researchId = 0;
    _bdid = 0;
    _cpid = 0;
    _script.steps.clear();
    step_cues::dismissHand();
    if (engine::Scheduler* s = schedulerIfAny()) s->unschedule(ENGINE_SEL_SCHEDULE(ScriptManager::schedulScriptTime), this);
}

void ScriptManager::schedulScriptTime(float /*dt*/) {
    // The timer can outlive the last step, since executeScript returns early when no step is
    // current; there is then nothing to stop.
    if (getScriptCount() > 0) stopScript();
}

// Matters only while step 20001 is current. With _bdid 7, picking up building 7 advances to 20002,
// while picking up building 9 ends the guidance.
void ScriptManager::upgradeBuildScript(int bdid) {
    if (getScriptCount() != 20001) return;
    if (bdid == _bdid) {
        runScript(20001);
    } else {
        stopScript();
    }
}

void ScriptManager::scheduleUpgradeBuildMenu(float /*dt*/) {
    step_cues::post("ADD_BUILD_UPGRADE_ARROWS");
    step_cues::removeShieldAndMask();
}

// Each builder sets its targets before calling this, because the first cue is posted at once and
// may read them. The guard compares whole lists, so {60002} still replaces {60001, 60002} from
// inside a cue. Outside a cue, loading the same steps restarts them.
void ScriptManager::load(std::initializer_list<int> steps) {
    // An observer of the first cue may start the same guidance again (the HUD's open-window cues
    // lead back to the button that built it); that would recurse without end.
    if (_executing > 0 && std::equal(steps.begin(), steps.end(), _script.steps.begin(), _script.steps.end())) return;
    _script.steps.assign(steps);
    _script.index = 0;
    executeScript();
}

void ScriptManager::chapterScript(int cpid) {
    _cpid = cpid;
    // The second step is added only when an account exists and its clouds chest cpid is 0;
    // otherwise the first cue is the whole guidance.
    if (myAccount != nullptr && myAccount->getCloudsChestCpid() == 0) {
        load({30001, 30002});
    } else {
        load({30001});
    }
}
void ScriptManager::exploreScript() { load({40001, 40002}); }
void ScriptManager::receiveChickenScript() { load({50000, 50001}); }
void ScriptManager::feedMyPetScript() { load({60001, 60002}); }
void ScriptManager::evolveMyPetScript() { load({60002}); }
void ScriptManager::researchScript(int riid) {
    _researchId = riid;
    load({10001, 10002, 10003});
}
// Runs 10004 before 10003: the order of the list decides, not the size of the ids, and both cues
// carry the same riid.
void ScriptManager::researchFinish(int riid) {
    _researchId = riid;
    load({10004, 10003});
}
void ScriptManager::bigMapExploreScript() { load({70001, 70002, 70003, 70004, 70005}); }
void ScriptManager::bigMapExplorePetScript(int cpid, int foundId) {
    _cpid = cpid;
    _foundId = foundId;
    load({94001, 94002});
}
void ScriptManager::helpFriendFeed() { load({80001, 80002}); }
void ScriptManager::loveTreeDonate() { load({90001, 90002}); }
void ScriptManager::arenaAttack() { load({91001, 91002}); }
// Takes no item argument because step 91022 posts a fixed id; pocketItem is the counterpart whose
// step 97010 reads its target.
void ScriptManager::arenaMapAttack() { load({91011, 91022, 91023}); }
void ScriptManager::pocketItem(int iiid) {
    _pocketItemId = iiid;
    load({97000, 97010, 97020});
}
void ScriptManager::digFarm() { load({92002}); }
void ScriptManager::collectDigFarm() { load({92001, 92002}); }
// Step ids are shared between scripts, so changing the cue of 92001 or 92002 also changes
// collectDigFarm, and that of 92002 digFarm as well.
void ScriptManager::collectDigFarmFinish() { load({92003, 92001, 92002}); }
void ScriptManager::parinerChooseItem() { load({96000}); }
void ScriptManager::chatArrow() { load({93001}); }
void ScriptManager::tameUserScript() { load({98000}); }

void ScriptManager::npcUpgradeBuild(int bdid) {
    const ZQUserBuilding* building = buildings() != nullptr ? buildings()->getUserBuildingForBdid(bdid) : nullptr;
    // Returns before load, so a guidance already running keeps its steps and target.
    if (building == nullptr) return;
    _bdid = building->getBdid();
    load({20001, 20002, 20003});
}

// The type is resolved to one building here, because the arrow cue of step 20001 and the check in
// upgradeBuildScript both work with a bdid. The choice is not made again if another building
// overtakes it later.
void ScriptManager::upgradeBuild(int btid) {
    const ZQUserBuilding* building = buildings() != nullptr ? buildings()->getMaxLevelUserBuildForBtid(btid) : nullptr;
    if (building == nullptr) return;
    _bdid = building->getBdid();
    load({20001, 20002, 20003});
}
