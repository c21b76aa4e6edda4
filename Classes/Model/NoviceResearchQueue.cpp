// NoviceScriptManager::isFreeResearchQueue and isBuildQueue: the tutorial's free research and building queues.
#include <algorithm>

#include "Foundation/ScDataManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"

bool NoviceScriptManager::isFreeResearchQueue(int riid, int flag) const {
    constexpr int kLastFreeStage = 115;
    if (!myAccount || myAccount->getNewuser() > kLastFreeStage || flag != 0) return false;
    const std::vector<int> ids = ScDataManager::getInstance()->getGlobalValueByKeyForVector("GLOBAL_GUIDE_RESEARCH_FREE_ID");
    return std::find(ids.begin(), ids.end(), riid) != ids.end();
}

bool NoviceScriptManager::isBuildQueue(int btid) const {
    constexpr int kLastFreeStage = 115;
    if (!myAccount || myAccount->getNewuser() > kLastFreeStage) return false;
    const std::vector<int> ids = ScDataManager::getInstance()->getGlobalValueByKeyForVector("GLOBAL_BUILD_NO_QUEUE_ID");
    return std::find(ids.begin(), ids.end(), btid) != ids.end();
}
