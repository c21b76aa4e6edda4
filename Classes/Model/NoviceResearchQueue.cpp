// NoviceScriptManager::isFreeResearchQueue: the tutorial's free research queue.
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
