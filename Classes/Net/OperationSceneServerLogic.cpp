// OperationSceneServerLogic: the research finish request's model effect.
#include "Net/OperationSceneServerLogic.h"

#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"

void OperationSceneServerLogic::requestFinishResearchInfo(int riid, int /*early*/, int /*gems*/) {
    ResearchManager* research = myAccount ? myAccount->getPResearchManager() : nullptr;
    ZQResearchInfoLevel* record = research ? research->getResearchInfoLevelForRiid(riid) : nullptr;
    if (record) record->setState(0);
}
