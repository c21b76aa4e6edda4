// OperationSceneServerLogic, rewards: tasks, the daily energy task, achievements, the login gift and activity goals.
#include "Net/OperationSceneServerLogic.h"

#include "Foundation/ScDataManager.h"
#include "Model/AchievementManager.h"
#include "Model/ActivityManager.h"
#include "Model/GiftLoginManager.h"
#include "Model/PetsManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQActivityGoals.h"
#include "Model/ZQUserActivityGoals.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/ProtocolFamilyHelpers.h"

#include "engine/base/Log.h"

#include "user_loading.pb.h"

#include <rapidjson/document.h>

#include <charconv>
#include <string>
#include <vector>

using namespace protocol_family;

namespace {

// Claims the rewards of tasks, achievements, login days and activity goals. Task and login rewards
// are credited to the account in the request itself, from the catalogue rows. Activity goals wait
// for their answer, which brings pets as well, and the goal's state stops a second credit. The
// helpers turn task rows and JSON reward texts into changes of resource values, and posted events
// tell the screens to refresh.
constexpr const char* kStoreCommentTask = "TAS_STORE_COMMENT";
constexpr int kGoalCollected = 2;

TaskManager* tasks() {
    return myAccount ? myAccount->getPTaskManager() : nullptr;
}

bool isStoreComment(const ZQUserTask* task) {
    // A missing task or catalogue row counts as not being the store-rating task, so
    // requestAppraiseTask sends nothing for it.
    return task && task->getTaskInfo() && task->getTaskInfo()->getUnkey() == kStoreCommentTask;
}

/** The row's three rewards; a value of 0 or less is skipped. */
void grantTaskRewards(const ZQUserTask& task) {
    // Callers have reached the task through myAccount, so the account is not tested again here. A
    // task without a row grants nothing.
    const ZQTaskInfo* row = task.getTaskInfo();
    if (!row) return;
    const int rewards[3][2] = {{row->getGet1id(), row->getGet1value()},
                               {row->getGet2id(), row->getGet2value()},
                               {row->getGet3id(), row->getGet3value()}};
    for (const auto& [id, value] : rewards) {
        if (value > 0) myAccount->setChangeResourceValue(id, value);
    }
}

/** The decimal number at the start of `text`; 0 when there is none. */
int number(const std::string& text) {
    int value = 0;
    // On failure from_chars leaves the value at 0, and it skips no leading blanks: "12abc" gives
    // 12, while " 12" and a number too large for int give 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        // Empty parts are kept, so the number of parts is always one more than the number of
        // separators: "1000,,5," gives four parts and an empty text gives one.
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

/** A goal's reward texts "type,id,value,extra"; entries that are no text count as absent. */
void grantGoalRewards(const std::string& goalsgets) {
    rapidjson::Document doc;
    doc.Parse(goalsgets.data(), goalsgets.size());
    // Text that is not valid JSON, or whose top level is not an array, grants nothing.
    if (doc.HasParseError() || !doc.IsArray()) return;
    for (const rapidjson::Value& entry : doc.GetArray()) {
        if (!entry.IsString()) continue;
        const std::string text(entry.GetString(), entry.GetStringLength());
        if (text.empty()) continue;
        const std::vector<std::string> parts = split(text, ',');
        // Exactly four parts are required although the last one is not used. "1000,1001,50,0" adds
        // 50 of 1001, and the same text without its last part is skipped.
        if (parts.size() != 4) continue;
        const int type = number(parts[0]);
        // Both types are credited through the same call; an entry of any other type is passed
        // over.
        if (type == 1000 || type == 3000) myAccount->setChangeResourceValue(number(parts[1]), number(parts[2]));
    }
}

}  // namespace

// --- routes ----------------------------------------------------------------------------------

void OperationSceneServerLogic::addRewardRoutes(RouteTable& table) {
    table[392219] = &OperationSceneServerLogic::dealMessageActivityGoalsint;
}

// --- tasks -----------------------------------------------------------------------------------

void OperationSceneServerLogic::requestTaskReceive(int tkid) {
    TaskManager* manager = tasks();
    ZQUserTask* task = manager ? manager->getUserTaskForTkid(tkid) : nullptr;
    // An unknown task is neither sent nor credited, and no event is posted.
    if (!task) return;
    // The store-rating task is claimed through requestAppraiseTask.
    if (!isStoreComment(task)) Request(326714).add(tkid).queue();
    grantTaskRewards(*task);
    task->setState(ZQUserTask::kCollected);
    postLater("TASK_ALL_RECEIVE");
}

void OperationSceneServerLogic::requestAppraiseTask(int tkid) {
    TaskManager* manager = tasks();
    // Only sends the claim. The reward and the collected state for this task come from
    // requestTaskReceive, which in turn leaves the sending to this method.
    if (manager && isStoreComment(manager->getOtherTaskForTkid(tkid))) Request(326714).add(tkid).queue();
}

void OperationSceneServerLogic::requestTaskReceiveChicken(int tkid) {
    // The request carries no task id; tkid serves only the local lookup.
    Request(326715).queue();
    TaskManager* manager = tasks();
    if (ZQUserTask* task = manager ? manager->getUserTaskForTkid(tkid) : nullptr) {
        grantTaskRewards(*task);
        ZQUserCount* counts = myAccount->getUserCount();
        // The count is raised before it is compared with the target below. With a target of 3, the
        // first two claims leave the task open and the third marks it collected.
        counts->setLDailychickennum(add(counts->getLDailychickennum(), 1));
        counts->setLDailychickentime(now());
        if (task->getTaskInfo() && counts->getLDailychickennum() == task->getTaskInfo()->getTargetvalue()) {
            task->setState(ZQUserTask::kCollected);
        }
    }
    // Posted even when the task was not found, unlike in requestTaskReceive.
    postLater("TASK_ALL_RECEIVE");
}

void OperationSceneServerLogic::requestAllTaskReceive(int count) {
    Request(326716).add(count).queue();
}

// --- achievements and the login gift ---------------------------------------------------------

void OperationSceneServerLogic::requestAchievementReceiveMessage(int acid, int stage) {
    Request(326691).add(acid).add(stage).queue();
    AchievementManager* manager = myAccount ? myAccount->getPAchievementManager() : nullptr;
    if (ZQUserAchievement* achievement = manager ? manager->getUserAchievementForAcid(acid) : nullptr)
        achievement->setReceive();
    // Posted whether or not the achievement was found, once its state has been changed.
    postNow("airchangenum", 5);
}

void OperationSceneServerLogic::requestReceiveGiftLogicMessage() {
    Request(326698).queue();
    if (!myAccount) return;
    ZQUserCount* counts = myAccount->getUserCount();
    const ZQGiftLogin* gift = myAccount->getPGiftLoginManager()->getGiftLoginForDay(counts->getlogindaymonth());
    // A day without a gift row ends here: nothing is credited and no day is marked.
    if (!gift) return;
    myAccount->setChangeResourceValue(gift->getGet1id(), gift->getGet1value());
    const int day = gift->getDay();
    const int days = static_cast<int>(counts->getlogindaymonthdata().size());
    // Days count from 1 and the list from 0. With 5 entries, day 3 marks index 2, while day 6 lies
    // outside the list and a new entry is appended instead.
    if (day >= 1 && day <= days) {
        counts->setLogindaymonthdataValue(day - 1, 1);
    } else {
        counts->addLogindaymonthdataValue();
    }
}

// --- activity goals --------------------------------------------------------------------------

void OperationSceneServerLogic::requesActivityGoalsint(int agid) {
    // Nothing is credited yet; dealMessageActivityGoalsint does that when the answer comes.
    Request(326939).add(agid).queue();
}

void OperationSceneServerLogic::dealMessageActivityGoalsint(CMessage* message) {
    const int agid = message->GetLong();
    if (myAccount) {
        ZQUserActivityGoals* goal = myAccount->getPActivityManager()->getUserActivityGoalsgetForAgid(agid);
        // A goal is collected once: a repeated answer must neither credit nor show the chest again.
        if (goal && goal->getState() == kGoalCollected) {
            engine::log("activity goal %d already collected: answer ignored", agid);
            return;
        }
        LOADING::mUserPets list;
        // The pet list follows the goal id in the message, so it can be read only after that
        // number. A body that cannot be read adds no pets, but the goal is still collected.
        if (readBody(*message, list)) {
            for (const auto& row : list.petlist()) myAccount->getPetsManager()->addMyPetBreedInfoForUserPets(row);
        }
        if (goal) {
            // This state is what the test above looks for when the same answer arrives again.
            goal->setState(kGoalCollected);
            if (const ZQActivityGoals* row = goal->getActivityGoals()) grantGoalRewards(row->getGoalsgets());
        }
    }
    // These events are posted without an account or a known goal too; only a repeated answer
    // returns before them.
    postLater("ACTIVITY_GOALS_RECEIVE", agid);
    postLater("ACTIVITY_IAP");
    postLater("UPDATE_ACTIVITY_BUTTON");
}
