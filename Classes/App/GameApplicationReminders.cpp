// GameApplication: the local reminders scheduled from the player's account when the app leaves the screen.
#include "App/GameApplication.h"

#include "App/Bridges/LocalNotificationManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/BuildingManager.h"
#include "Model/GoodsManager.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/TaskManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQGoodsClass.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Model/ZQUserGoods.h"
#include "UI/UiUtil.h"

#include <string>

namespace {

// An account in this state gets no reminders at all, not even the absence ones: scheduleReminders
// returns before adding any.
constexpr int kTutorialState = 9;
constexpr int kHeartTreeBtid = 2033;
constexpr int kGemTreeBtid = 2034;
constexpr const char* kDailyChickenTask = "TASK_DAILY_RECEIVE_CHICKEN";

// The absence reminders, always the last five.
constexpr struct {
    const char* text;
    // Seconds counted from the moment of scheduling, not a clock time: 86400 is one day, 2592000
    // is 30 days.
    unsigned int delay;
    const char* kind;
} kAbsence[] = {
    {"TXT_LOCAL_PUSH_LEAVE_DAY1", 86400, "NOTIFICATION_STATE_ONLINE_1"},
    {"TXT_LOCAL_PUSH_LEAVE_DAY3", 259200, "NOTIFICATION_STATE_ONLINE_3"},
    {"TXT_LOCAL_PUSH_LEAVE_DAY7", 604800, "NOTIFICATION_STATE_ONLINE_7"},
    {"TXT_LOCAL_PUSH_LEAVE_DAY14", 1209600, "NOTIFICATION_STATE_ONLINE_14"},
    {"TXT_LOCAL_PUSH_LEAVE_DAY30", 2592000, "NOTIFICATION_STATE_ONLINE_30"},
};

// The text of `key` with "<$1>" (and "<$2>" when given) replaced.
std::string textWith(const char* key, const std::string& first, const std::string* second = nullptr) {
    // The local variable hides the function of the same name, so the lookup needs the leading
    // "::".
    std::string text = UiUtil::stringByReplacingOccurrencesOfString(::text(key), "<$1>", first.c_str());
    if (second) text = UiUtil::stringByReplacingOccurrencesOfString(text, "<$2>", second->c_str());
    return text;
}

// The delay is the number of seconds from now, so callers subtract the current time from a due
// time first. It must not be negative: the cast would turn -1 into 4294967295.
void add(const std::string& text, int delay, const char* kind) {
    LocalNotificationManager::getInstance()->addNoticfy(text, static_cast<unsigned int>(delay), kind);
}

// The localized species name of a pet form; empty when the form has no species.
std::string speciesName(const ZQPetBreedInfo* pet) {
    return pet && pet->getPetInfo() ? text(pet->getPetInfo()->getName()) : std::string();
}

// Adds at most one field reminder, then one for each research and each upgrade in the returned
// lists. Without a building manager the research reminders are left out too, because the return
// comes before them.
void addBuildingReminders(const ZQAccount& account, int now) {
    const BuildingManager* buildings = account.getPBuildManager();
    if (!buildings) return;
    if (const ZQUserBuilding* field = buildings->getUserBuildingForRipetime()) {
        add(text("TXT_LOCAL_PUSH_FIELD_RIPE"), field->getRipetime() - now, "NOTIFICATION_STATE_FARMLAND");
    }
    if (const ResearchManager* research = account.getPResearchManager()) {
        for (const ZQResearchInfoLevel* r : research->getCurrentResearchInfoLevel()) {
            // A missing info record only leaves the name empty; the reminder is still added.
            // Upgrades below are handled the same way.
            const std::string name = r->getResearchInfo() ? text(r->getResearchInfo()->getName()) : std::string();
            add(textWith("TXT_LOCAL_PUSH_RESEARCH_FINISHED", name), r->getFinishtime() - now,
                "NOTIFICATION_STATE_ACADEMY");
        }
    }
    for (const ZQUserBuilding* b : buildings->getUserBuildingForUpgrade()) {
        const std::string name = b->getBuildingType() ? text(b->getBuildingType()->getName()) : std::string();
        add(textWith("TXT_LOCAL_PUSH_BUILD_FINISHED", name), b->getFinishtime() - now, "NOTIFICATION_STATE_UPGRADE");
    }
}

void addBreedingReminder(const ZQAccount& account, int now) {
    const PetsManager* pets = account.getPetsManager();
    // An upid of 0 counts as no breeding under way. A finish time equal to now also returns, so
    // the delay passed on is at least 1.
    if (!pets || pets->getUpid() == 0 || now >= pets->getFinishtime()) return;
    const ZQMyPetBreedInfo* own = pets->getMyPetBreedInfoForUpid(pets->getUpid());
    const ZQPetBreedInfo* partner = pets->getPetBreedInfoForPiid(pets->getTargetpiid());
    if (!own || !partner) return;
    // Kept in a named variable because textWith takes its second replacement by pointer, where
    // null means there is none.
    const std::string partnerName = speciesName(partner);
    add(textWith("TXT_LOCAL_PUSH_PETS_LOVE_FINISHED", speciesName(own), &partnerName), pets->getFinishtime() - now,
        "NOTIFICATION_STATE_PETS_LOVE");
}

// The first open daily chicken task whose reward is still to come; the others are passed over.
void addDailyChickenReminder(const ZQAccount& account, int now) {
    const ZQUserCount* counts = account.getUserCount();
    TaskManager* tasks = account.getPTaskManager();
    if (!counts || !tasks) return;
    const int interval = UiUtil::getGlobalValue("GLOBAL_DAILY_RECEIVE_CHICKEN");
    // The due time is the last receive time plus the interval. With a last time of 1000000 and an
    // interval of 3600, due is 1003600; at 1001000 the reminder is set 2600 seconds ahead.
    const int due = counts->getLDailychickentime() + interval;
    for (const ZQUserTask* task : tasks->getEVeryDayTask()) {
        const ZQTaskInfo* info = task ? task->getTaskInfo() : nullptr;
        // Tasks in state 2 are skipped, as are rows without task info and tasks with another key.
        if (!info || task->getState() == 2 || info->getUnkey() != kDailyChickenTask) continue;
        // No reminder once the received number has reached the task's target, or when the due time
        // has already come.
        if (counts->getLDailychickennum() >= info->getTargetvalue() || now >= due) continue;
        add(textWith("TXT_LOCAL_PUSH_CHICKEN_RECEIVE", account.getUsername()), due - now,
            "NOTIFICATION_STATE_TASK_CHICKEN");
        // Stops at the first match, so several matching tasks still give a single reminder.
        return;
    }
}

void addGiftBagReminders(const ZQAccount& account, int now) {
    const GoodsManager* goods = account.getPGoodsManager();
    if (!goods) return;
    for (const ZQUserGoods* row : goods->getUserGoodsAllVector()) {
        if (!row || !row->getGoodsClass()) continue;
        const int gcid = row->getGoodsClass()->getGcid();
        if (gcid != GOODS_CLASS_GEMS_GIFT && gcid != GOODS_CLASS_HEART_GIFT) continue;
        // A bag counts only when its next receive time has come, it is of the every-day kind and
        // it has not ended. With a next receive time of 500 and an end time of 900, a now of 600
        // passes and gives a delay of 300; 400 and 900 are both skipped.
        if (now < row->getNextreceive() || !row->isGoodsGetMode(GOODS_GET_EVERY_DAY) || now >= row->getEndtime()) {
            continue;
        }
        const bool gems = gcid == GOODS_CLASS_GEMS_GIFT;
        add(textWith(gems ? "TXT_LOCAL_PUSH_GEM_GIFTBAG" : "TXT_LOCAL_PUSH_HEART_GIFTBAG", account.getUsername()),
            row->getEndtime() - now, gems ? "NOTIFICATION_STATE_GEM_GIFTBAG" : "NOTIFICATION_STATE_HEART_GIFTBAG");
    }
}

// The parameter named text hides the lookup function, hence the "::" in the call below. A missing
// building manager or tree adds nothing, and neither does a ripe time that is not later than now.
void addTreeReminder(const ZQAccount& account, int now, int btid, const char* text, const char* kind) {
    const BuildingManager* buildings = account.getPBuildManager();
    const ZQUserBuilding* tree = buildings ? buildings->getAllUserBuildForBtid(btid) : nullptr;
    if (tree && tree->getRipetime() > now) add(::text(text), tree->getRipetime() - now, kind);
}

} // namespace

void GameApplication::scheduleReminders() {
    if (!myAccount || myAccount->getState() == kTutorialState) return;
    const ZQAccount& account = *myAccount;
    // Read once and handed to the helpers, so the delays worked out from it are measured from the
    // same moment.
    const int now = TimeManager::getInstance()->getCurrentTime();

    addBuildingReminders(account, now);
    addBreedingReminder(account, now);
    // This value is used as the delay directly, without subtracting now; zero or less means no
    // reminder.
    if (const int chickenTime = account.getAddChickenTime(); chickenTime > 0) {
        add(text("TXT_LOCAL_PUSH_CHICKEN_FULL"), chickenTime, "NOTIFICATION_STATE_CHICKENTIME");
    }
    if (const ZQUserCount* counts = account.getUserCount(); counts && now < counts->getLotteryfreetime()) {
        add(text("TXT_LOCAL_PUSH_MYSTERIOUS_TREE_FREE"), counts->getLotteryfreetime() - now,
            "NOTIFICATION_STATE_MYSTERIOUS_TREE_FREE");
    }
    addDailyChickenReminder(account, now);
    addGiftBagReminders(account, now);
    addTreeReminder(account, now, kHeartTreeBtid, "TXT_LOCAL_PUSH_HEART_TREE", "NOTIFICATION_STATE_HEART_TREE_COLLECT");
    addTreeReminder(account, now, kGemTreeBtid, "TXT_LOCAL_PUSH_GEM_TREE", "NOTIFICATION_STATE_GEM_TREE_COLLECT");
    // These depend on nothing in the account beyond the check at the top. Their delays are already
    // relative and unsigned, so they go to the manager without the helper's cast.
    for (const auto& absence : kAbsence) {
        LocalNotificationManager::getInstance()->addNoticfy(text(absence.text), absence.delay, absence.kind);
    }
}
