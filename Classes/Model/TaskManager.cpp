// TaskManager: the task catalogue from the data keeper, daily and challenge queries, premises, counts and announcements.
#include "Model/TaskManager.h"

#include <algorithm>
#include <cstdint>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/UiUtilText.h"
#include "Model/GameFunctionManager.h"
#include "Model/ResearchManager.h"
#include "Model/Seams.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQOwnedList.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* kChickenKey = "TASK_DAILY_RECEIVE_CHICKEN";
constexpr const char* kStoreCommentKey = "TAS_STORE_COMMENT";

// The toast of a newly collectable task.
const engine::Color3B kToastColour(170, 249, 255);
constexpr float kToastSeconds = 3.f;
constexpr int kToastFontSize = 17;

// The game function each daily task needs; null: none, always unlocked. A key not listed is never unlocked.
struct DailyFunction {
    const char* taskKey;
    const char* function;
};
// isUnlockTaskGameFunction scans these rows in order and the first matching key decides, so a
// second row for the same key would have no effect.
constexpr DailyFunction kDailyFunctions[] = {
    {"TASK_DAILY_ARENA", "FUNCTION_ARENA"},
    {"TASK_DAILY_WATER_FIRENDS_FIELD", "FUNCTION_VISIT_TOWN"},
    {"TASK_DAILY_FEED_FRIENDS_PETS", "FUNCTION_VISIT_TOWN"},
    {"TASK_DAILY_SEND_HEARTS", "FUNCTION_ADD_FRIENDS"},
    {"TASK_DAILY_SEND_CHICKEN", "FUNCTION_ADD_FRIENDS"},
    {"TASK_DAILY_GO_TRAVEL", "FUNCTION_ADD_FRIENDS"},
    {"TASK_DAILY_KINGDOM_ADVENTURE", "FUNCTION_KINGDOM"},
    {"TASK_DAILY_FEED_MY_PETS", nullptr},
    {"TASK_DAILY_ISLAND_ADVENTURE", nullptr},
    {"TASK_DAILY_RECEIVE_CHICKEN", nullptr},
    {"TASK_DAILY_TILL_FIELD", nullptr},
    {"TASK_DAILY_RESEARCH_ITEM", nullptr},
    {"TASK_DAILY_TAME_PETS", nullptr},
};

const ZQUserCount* counts() { return myAccount ? myAccount->getUserCount() : nullptr; }

// Without an account the counter reads as 0, the same as a counter that has not moved yet.
int dailyValue(const std::string& key) {
    const ZQUserCount* c = counts();
    return c ? c->getDailyTaskValue(key) : 0;
}

bool isComplete(ZQUserTask* task) { return myAccount && myAccount->isCompleteTask(task); }

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// A null task or one without a row sorts as sort 0 and tkid 0, so lists with gaps can be ordered
// too. For example, (sort 5, tkid 12), (sort 5, tkid 9) and (sort 8, tkid 30) come out as tkid 30,
// 9, 12.
bool daySortBefore(const ZQUserTask* a, const ZQUserTask* b) {
    const ZQTaskInfo* ia = a ? a->getTaskInfo() : nullptr;
    const ZQTaskInfo* ib = b ? b->getTaskInfo() : nullptr;
    const int sa = ia ? ia->getSort() : 0;
    const int sb = ib ? ib->getSort() : 0;
    if (sa != sb) return sa > sb;
    return (ia ? ia->getTkid() : 0) < (ib ? ib->getTkid() : 0);
}

// The town, or a scene carrying the visited island's layer.
bool isIslandOnScreen() {
    // With the hook unset the answer is false, and announce then records tasks without showing a
    // toast.
    const auto& shown = seams().islandOnScreen;
    return shown && shown();
}

}  // namespace

TaskManager::TaskManager() { init(); }

TaskManager::~TaskManager() {
    // The user tasks point at the rows: drop them first.
    owned_list::releaseAll(_tasks);
    owned_list::releaseAll(_infos);
}

void TaskManager::init() {
    for (const auto& row : ScDataManager::getInstance()->getTask().task) {
        auto* info = new ZQTaskInfo();
        info->setTkid(row.tkid);
        info->setTtid(row.ttid);
        info->setTarget(row.target);
        info->setUnkey(row.unkey);
        info->setState(row.state);
        info->setSort(row.sort);
        info->setName(row.name);
        info->setEverday(row.everday);
        info->setGuide(row.guide);
        info->setTargettype(row.targettype);
        info->setTargetid(row.targetid);
        info->setTargetvalue(row.targetvalue);
        info->setCountfield(row.countfield);
        info->setGet1type(row.get1type);
        info->setGet1id(row.get1id);
        info->setGet1value(row.get1value);
        info->setGet2type(row.get2type);
        info->setGet2id(row.get2id);
        info->setGet2value(row.get2value);
        info->setGet3type(row.get3type);
        info->setGet3id(row.get3id);
        info->setGet3value(row.get3value);
        info->setPremise(row.premise);
        info->setPvalue(row.pvalue);
        _infos.push_back(info);

        // The user task is made in the same pass as its row, which keeps both lists in the same
        // order. It starts open, with the default values of its fields.
        auto* task = new ZQUserTask();
        task->setTaskInfo(info);
        _tasks.push_back(task);
    }
}

// Relinking has to come before the replacement at the end: the old tkid is read through the old
// row, which may be released there. No user tasks are made here, so a new row whose tkid no task
// had stays without one.
void TaskManager::setTaskInfoScVector(std::vector<ZQTaskInfo*> rows) {
    for (ZQUserTask* task : _tasks) {
        if (!task) continue;
        const ZQTaskInfo* old = task->getTaskInfo();
        ZQTaskInfo* match = nullptr;
        if (old) {
            for (ZQTaskInfo* row : rows) {
                // The first row with the tkid wins if the new list holds duplicates.
                if (row && row->getTkid() == old->getTkid()) {
                    match = row;
                    break;
                }
            }
        }
        // A task without a match gets a null row; it stays in the list, and the queries pass over
        // it.
        task->setTaskInfo(match);
    }
    owned_list::replace(_infos, std::move(rows));
}

// No linking happens here: the given tasks must already point at rows that stay alive as long as
// they do.
void TaskManager::setUserTaskVector(std::vector<ZQUserTask*> tasks) { owned_list::replace(_tasks, std::move(tasks)); }

void TaskManager::initTask() {
    for (ZQUserTask* task : _tasks) {
        if (!task) continue;
        // The row links and the lists of announced tkids are left as they are.
        task->setState(ZQUserTask::kOpen);
        task->setNew(0);
        task->setFinishtime(0);
        task->setIsFinish(false);
    }
}

ZQUserTask* TaskManager::getUserTaskForTkid(int tkid) const {
    for (ZQUserTask* task : _tasks) {
        const ZQTaskInfo* info = task ? task->getTaskInfo() : nullptr;
        // Tasks without a row are skipped, so a task returned from here has a row and callers use
        // getTaskInfo() without a null check.
        if (info && info->getTkid() == tkid) return task;
    }
    return nullptr;
}

// --- daily tasks -----------------------------------------------------------------------------

std::vector<ZQUserTask*> TaskManager::getEVeryDayTask() {
    std::vector<ZQUserTask*> out;
    for (ZQUserTask* task : _tasks) {
        const ZQTaskInfo* info = task ? task->getTaskInfo() : nullptr;
        // Tasks without a row are dropped here, which is why the other daily methods dereference
        // getTaskInfo() directly.
        if (!info || info->getEverday() != 1 || info->getState() != 0) continue;
        // Only an open task is moved, so a collected one is not offered for collection twice. With
        // a target of 3, a counter of 2 leaves the task open and 3 makes it collectable.
        if (task->getState() == ZQUserTask::kOpen && dailyValue(info->getUnkey()) >= info->getTargetvalue()) {
            task->setState(ZQUserTask::kCollectable);
        }
        out.push_back(task);
    }
    return out;
}

void TaskManager::setEVeryDayTaskIsAllUnfinished() {
    // The counters are not touched: a task whose counter still reaches its target turns
    // collectable again at the next query.
    for (ZQUserTask* task : getEVeryDayTask()) task->setState(ZQUserTask::kOpen);
}

bool TaskManager::isDailyReached(const ZQTaskInfo& info) const {
    if (info.getUnkey() != kChickenKey) return dailyValue(info.getUnkey()) >= info.getTargetvalue();
    const ZQUserCount* c = counts();
    if (!c) return false;
    // The energy gift waits GLOBAL_DAILY_RECEIVE_CHICKEN seconds after the last claim.
    const int64_t due = static_cast<int64_t>(c->getLDailychickentime()) +
                        ScDataManager::getGlobalValueByKeyForInt("GLOBAL_DAILY_RECEIVE_CHICKEN");
    // Both times are compared in 64 bits so that adding the wait cannot overflow an int. With a
    // last claim at 1000 and a wait of 600, the gift is due at 1600: 1599 is too early, 1600 is
    // enough. Once the claims equal the target, the time no longer matters.
    return c->getLDailychickennum() < info.getTargetvalue() &&
           static_cast<int64_t>(TimeManager::getInstance()->getCurrentTime()) >= due;
}

bool TaskManager::isChickenReceive() {
    for (ZQUserTask* task : getEVeryDayTask()) {
        const ZQTaskInfo& info = *task->getTaskInfo();
        // The gift is judged by its own claim count and waiting time. The collectable state alone
        // is not enough, because getEVeryDayTask sets it from the general counter without looking
        // at the wait.
        if (info.getUnkey() == kChickenKey && task->getState() != ZQUserTask::kCollected && isDailyReached(info)) {
            return true;
        }
    }
    return false;
}

int TaskManager::getEveryDayTaskCompletedCount() {
    int done = 0;
    const ZQUserCount* c = counts();
    for (ZQUserTask* task : getEVeryDayTask()) {
        const ZQTaskInfo& info = *task->getTaskInfo();
        if (info.getUnkey() == kChickenKey) {
            // The gift counts as done when its claims reach the target, whatever its state: with a
            // target of 3, two claims add 0 and the third adds 1.
            done += c && c->getLDailychickennum() >= info.getTargetvalue();
        } else {
            // Collectable and collected tasks both count, but only while the counter still stands
            // at the target or above.
            done += task->getState() != ZQUserTask::kOpen && dailyValue(info.getUnkey()) >= info.getTargetvalue();
        }
    }
    return done;
}

bool TaskManager::getEVeryDayTaskIsAllReceive() {
    for (ZQUserTask* task : getEVeryDayTask()) {
        const ZQTaskInfo& info = *task->getTaskInfo();
        if (task->getState() == ZQUserTask::kOpen && dailyValue(info.getUnkey()) >= info.getTargetvalue()) {
            task->setState(ZQUserTask::kCollectable);
        }
        // A collectable task that has not been collected does not stop the loop, so true means
        // that no daily task is open. An empty list gives true as well.
        if (task->getState() == ZQUserTask::kOpen) return false;
    }
    return true;
}

int TaskManager::getEveryDayTaskReceiveCount() {
    std::vector<int> collectable;
    for (ZQUserTask* task : getEVeryDayTask()) {
        const ZQTaskInfo& info = *task->getTaskInfo();
        if (task->getState() != ZQUserTask::kCollected && isDailyReached(info)) collectable.push_back(info.getTkid());
    }
    // The result is the size of the whole list, not the number of toasts, so repeated calls return
    // the same count while a task stays collectable.
    announce(collectable, _announcedDaily, "TXT_DAILY_TASK_COMPLETED");
    return static_cast<int>(collectable.size());
}

// --- challenge tasks -------------------------------------------------------------------------

bool TaskManager::isPremiseMet(const ZQTaskInfo& info) const {
    // The meaning of this value depends on the premise: a tkid, an academy level, a player level
    // or a research id.
    const int value = info.getPvalue();
    switch (info.getPremise()) {
        case ZQTaskInfo::kPremiseTask: {
            const ZQUserTask* before = getUserTaskForTkid(value);
            // The earlier task need not be collected; being collectable is enough. An unknown tkid
            // leaves the premise unmet.
            return before && before->getState() > ZQUserTask::kOpen;
        }
        case ZQTaskInfo::kPremiseAcademyLevel: {
            const ZQUserBuilding* academy = myAccount ? myAccount->getPAcademyBuilding() : nullptr;
            const ZQBuilding* row = academy ? academy->getBuilding() : nullptr;
            return row && row->getLevel() >= value;
        }
        case ZQTaskInfo::kPremisePlayerLevel: return myAccount && myAccount->getLevel() >= value;
        case ZQTaskInfo::kPremiseNever: return false;
        case ZQTaskInfo::kPremiseResearch: {
            const ResearchManager* research = myAccount ? myAccount->getPResearchManager() : nullptr;
            return research && research->isResearchForRiid(value, 0);
        }
        default: return true;
    }
}

std::vector<ZQUserTask*> TaskManager::getOtherTask() {
    std::vector<ZQUserTask*> out;
    for (ZQUserTask* task : _tasks) {
        const ZQTaskInfo* info = task ? task->getTaskInfo() : nullptr;
        // Rows with an everday other than 0 or 1 appear neither here nor among the daily tasks.
        if (!info || info->getState() != 0 || info->getEverday() != 0) continue;
        if (info->getUnkey() == kStoreCommentKey) {
            // Rated for an older data version: the task is offered again.
            const ZQUserCount* c = counts();
            const int rated = c ? c->getTaskstorecomment() : 0;
            // This task's state is worked out afresh at each query, so unlike the others it can
            // leave the collected state. Completion is tested first. Otherwise a rating stored for
            // version 3 reopens the task when the main version is 4, and a stored 4 makes it
            // collected, which hides it below.
            if (isComplete(task)) {
                task->setState(ZQUserTask::kCollectable);
            } else {
                task->setState(rated < ScDataManager::getInstance()->getMainVersion() ? ZQUserTask::kOpen
                                                                                      : ZQUserTask::kCollected);
            }
        } else if (task->getState() == ZQUserTask::kOpen && isComplete(task)) {
            task->setState(ZQUserTask::kCollectable);
        }
        // This test follows the state update, so tasks hidden by their premise still advance. A
        // premise on another challenge sees that task's new state in the same pass if it stands
        // earlier in the list, otherwise at the next query.
        if (!isPremiseMet(*info) || task->getState() == ZQUserTask::kCollected) continue;
        out.push_back(task);
    }
    return out;
}

// The search covers the visible list, so a collected task or one with an unmet premise gives null
// here, although getUserTaskForTkid would find it. The call also refreshes the states.
ZQUserTask* TaskManager::getOtherTaskForTkid(int tkid) {
    for (ZQUserTask* task : getOtherTask()) {
        if (task->getTaskInfo()->getTkid() == tkid) return task;
    }
    return nullptr;
}

int TaskManager::getOtherTaskReceiveCount() {
    std::vector<int> collectable;
    for (ZQUserTask* task : getOtherTask()) {
        // Completion is asked again because a state set to collectable earlier is not taken back
        // when the target is no longer met.
        if (task->getState() != ZQUserTask::kCollected && isComplete(task)) {
            collectable.push_back(task->getTaskInfo()->getTkid());
        }
    }
    announce(collectable, _announcedOther, "TXT_CHALLENGE_COMPLETED");
    return static_cast<int>(collectable.size());
}

// --- both ------------------------------------------------------------------------------------

int TaskManager::getAllNot() {
    int open = 0;
    // Each comparison adds 1 or 0; collectable tasks are left out, and both queries refresh the
    // states before the count.
    for (const ZQUserTask* task : getOtherTask()) open += task->getState() == ZQUserTask::kOpen;
    for (const ZQUserTask* task : getEVeryDayTask()) open += task->getState() == ZQUserTask::kOpen;
    return open;
}

// Asking for this number can show toasts, since both counts announce, each against its own list.
int TaskManager::getAllReceiveNum() { return getEveryDayTaskReceiveCount() + getOtherTaskReceiveCount(); }

void TaskManager::announce(const std::vector<int>& collectable, std::vector<int>& announced, const char* textKey) {
    // Off the island the list is replaced, not extended. With 4 and 7 announced and 7 and 9
    // collectable, it becomes 7 and 9, so 4 may be announced again later.
    if (!isIslandOnScreen()) {
        // Whatever is collectable now counts as announced, so coming back to the town stays quiet.
        announced = collectable;
        return;
    }
    const ResourceManager* texts = ResourceManager::getInstance();
    for (int tkid : collectable) {
        if (contains(announced, tkid)) continue;
        // On the island the list only grows. With 4 announced and 4 and 7 collectable, 7 alone
        // gets a toast and is added. It is recorded even when the toast hook is unset.
        announced.push_back(tkid);
        const ZQUserTask* task = getUserTaskForTkid(tkid);
        const std::string name = task ? texts->getLocalizedStringWithKey(task->getTaskInfo()->getName()) : std::string();
        const std::string text =
            UiUtilText::stringByReplacingOccurrencesOfString(texts->getLocalizedStringWithKey(textKey), "<$1>", name.c_str());
        if (const auto& toast = seams().toast) toast(text, kToastColour, kToastSeconds, kToastFontSize);
    }
}

void TaskManager::eVeryDayTaskSort(std::vector<ZQUserTask*>& list) { std::sort(list.begin(), list.end(), daySortBefore); }

void TaskManager::otherTaskSort(std::vector<ZQUserTask*>& list) {
    std::sort(list.begin(), list.end(), [](const ZQUserTask* a, const ZQUserTask* b) {
        // The order relies on the stored states, which are not refreshed here, so the list should
        // come from a fresh getOtherTask. A collectable task with sort 1 goes before an open one
        // with sort 9.
        const bool ca = a && a->getState() == ZQUserTask::kCollectable;
        const bool cb = b && b->getState() == ZQUserTask::kCollectable;
        if (ca != cb) return ca;
        return daySortBefore(a, b);
    });
}

bool TaskManager::isUnlockTaskGameFunction(int tkid) const {
    const ZQUserTask* task = getUserTaskForTkid(tkid);
    if (!task) return false;
    const std::string key = task->getTaskInfo()->getUnkey();
    for (const DailyFunction& entry : kDailyFunctions) {
        if (key != entry.taskKey) continue;
        // A task that needs no function is unlocked even without an account.
        if (!entry.function) return true;
        const GameFunctionManager* functions = myAccount ? myAccount->getPGameFunctionManager() : nullptr;
        const ZQUserGameFunction* user = functions ? functions->getUserGameFunctionForUnkey(entry.function) : nullptr;
        // A missing account, function manager or function entry counts as locked.
        return user && user->getState() == ZQUserGameFunction::kOpen;
    }
    return false;
}
