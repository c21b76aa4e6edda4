// OperationSceneServerLogic: the research finish request's model effect and the recorded order claims.
#include "Net/OperationSceneServerLogic.h"

#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"

void OperationSceneServerLogic::requestFinishResearchInfo(int riid, int /*early*/, int /*gems*/) {
    ResearchManager* research = myAccount ? myAccount->getPResearchManager() : nullptr;
    ZQResearchInfoLevel* record = research ? research->getResearchInfoLevelForRiid(riid) : nullptr;
    if (record) record->setState(0);
}

void OperationSceneServerLogic::requestIapPoid(int poid) { requestedIapPoids().push_back(poid); }

std::vector<int>& OperationSceneServerLogic::requestedIapPoids() {
    static std::vector<int> poids;
    return poids;
}
