// ZQAccount: the formulas and checks that join several managers (friend limit, VIP values, task targets and their names).
#include "Model/ZQAccount.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/BuildingManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/QuestManager.h"
#include "Model/ResearchManager.h"
#include "Model/TaskManager.h"
#include "Model/VipSettingManager.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQUserCount.h"

namespace {

// Target types of a challenge task (the row's `targettype`).
constexpr int kTargetBuilding = 2000;
constexpr int kTargetResearch = 8000;
constexpr int kTargetQuest = 12000;
// Tasks with either of these two target types are never reported complete by isCompleteTask.
constexpr int kTargetNeverA = 100;
constexpr int kTargetNeverB = 9600;

constexpr const char* kStoreCommentKey = "TAS_STORE_COMMENT";

// Level 0 stands for a missing building or one without a linked row, so its bonus drops out of the
// friend limit.
int catalogueLevel(const ZQUserBuilding* building) {
    const ZQBuilding* row = building ? building->getBuilding() : nullptr;
    return row ? row->getLevel() : 0;
}

}  // namespace

// Adds a bonus per building level to the base limit: a base of 20, with 2 per academy level at
// level 5 and 1 per gems tree level at level 3, gives 20 + 10 + 3 = 33.
int ZQAccount::getMaxFriendCount() const {
    const int64_t base = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX");
    int64_t limit = base;
    if (_academyBuilding) {
        // The cast comes before the multiplication, so the product is formed in 64 bits instead of
        // overflowing an int first.
        limit = base + static_cast<int64_t>(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_FRIENDS_ACADEMY_ADD")) *
                           catalogueLevel(_academyBuilding);
    }
    if (_gemsTreeBuilding) {
        limit += static_cast<int64_t>(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_FRIENDS_GEMS_TREE_ADD")) *
                 catalogueLevel(_gemsTreeBuilding);
    }
    // Table values times levels: kept inside int so that no product or sum can overflow it.
    return static_cast<int>(std::clamp<int64_t>(limit, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Chains two lookups: the key finds the function, then its gfid and the account's VIP level find
// the setting. A failed step also gives 0, so a caller can't tell a missing setting from one whose
// value is 0.
int ZQAccount::getVipValue(std::string_view unkey) {
    const ZQUserGameFunction* function =
        _gameFunctionManager ? _gameFunctionManager->getUserGameFunctionForUnkey(unkey) : nullptr;
    if (!function || !_vipSettingManager) return 0;
    const ZQVipSetting* setting = _vipSettingManager->getVipSettingForGfid(getVip(), function->getGfid());
    return setting ? setting->getValue() : 0;
}

// Chooses the test by target type. A null task, a task without its info row or a missing manager
// counts as not complete.
bool ZQAccount::isCompleteTask(ZQUserTask* task) const {
    const ZQTaskInfo* info = task ? task->getTaskInfo() : nullptr;
    if (!info) return false;
    const int id = info->getTargetid();
    switch (info->getTargettype()) {
        case kTargetBuilding: return _buildManager && _buildManager->isUserBuildingForLevel(id, info->getTargetvalue());
        case kTargetResearch:
            return _researchManager && _researchManager->isResearchForRiid(id, info->getTargetvalue());
        case kTargetQuest: {
            const ZQUserQuest* quest = _questManager ? _questManager->getUserQuestForQiid(id) : nullptr;
            if (!quest) return false;
            if (quest->getState() > 0) return true;
            // A quest not started yet counts once its chapter is open.
            const ZQUserChapter* chapter = getChapterByCpid(quest->getCpid());
            return chapter && chapter->getState() > 0;
        }
        case kTargetNeverA:
        case kTargetNeverB: return false;
        default:
            // Of the remaining target types, just the store comment task can complete. It needs
            // its own finish flag and a stored number below the main version: 3 against 4 passes,
            // 4 against 4 does not.
            if (info->getUnkey() != kStoreCommentKey || !_userCount) return false;
            return _userCount->getTaskstorecomment() < ScDataManager::getInstance()->getMainVersion() &&
                   task->getIsFinish();
    }
}

// Takes a target's type and id and returns its localized name. Only building and research targets
// are looked up; another type, a missing manager or an unknown id gives an empty string.
std::string ZQAccount::getTargetTypeForName(int type, int id) const {
    std::string key;
    if (type == kTargetBuilding && _buildManager) {
        if (const ZQBuildingType* row = _buildManager->getBuildingTypeForBtid(id)) key = row->getName();
    } else if (type == kTargetResearch && _researchManager) {
        if (const ZQResearchInfo* row =
                ResearchManager::getZQResearchInfoForRiid(_researchManager->getResearchInfoVector(), id)) {
            key = row->getName();
        }
    }
    return key.empty() ? std::string() : ResourceManager::getInstance()->getLocalizedStringWithKey(key);
}
