// NoviceScriptManager::isFreeResearchQueue, isResearchQueue and isBuildQueue: the tutorial's free research and building queues.
#include <algorithm>

#include "Foundation/ScDataManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"

namespace {

// Answers three tutorial checks in one way: the account's stage must be 115 or lower, and the id
// must stand in a JSON list read from the global data at that call.
constexpr int kLastFreeStage = 115;

bool listedFreeResearch(int riid) {
    // Stage 115 itself still passes; 116 does not.
    if (!myAccount || myAccount->getNewuser() > kLastFreeStage) return false;
    const std::vector<int> ids = ScDataManager::getInstance()->getGlobalValueByKeyForVector("GLOBAL_GUIDE_RESEARCH_FREE_ID");
    return std::find(ids.begin(), ids.end(), riid) != ids.end();
}

}  // namespace

// The flag is tested first, so a nonzero one answers false without reading the list.
bool NoviceScriptManager::isFreeResearchQueue(int riid, int flag) const { return flag == 0 && listedFreeResearch(riid); }

bool NoviceScriptManager::isResearchQueue(int riid) const { return listedFreeResearch(riid); }

bool NoviceScriptManager::isBuildQueue(int btid) const {
    if (!myAccount || myAccount->getNewuser() > kLastFreeStage) return false;
    const std::vector<int> ids = ScDataManager::getInstance()->getGlobalValueByKeyForVector("GLOBAL_BUILD_NO_QUEUE_ID");
    return std::find(ids.begin(), ids.end(), btid) != ids.end();
}
