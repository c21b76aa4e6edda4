// ModelShorthands: the one definition of each.
#include "Model/ModelShorthands.h"

#include "Model/NoviceScriptManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"

// Each call asks the clock singleton or the current account afresh, so nothing is cached here, and
// a missing account gives 0, null or no step run.
int now() { return TimeManager::getInstance()->getCurrentTime(); }

int tutorialStage() { return myAccount != nullptr ? myAccount->getNewuser() : 0; }

NoviceScriptManager* tutorial() { return myAccount != nullptr ? myAccount->getPNoviceScriptManager() : nullptr; }

void runTutorialStep(int step) {
    if (NoviceScriptManager* script = tutorial()) script->runScript(step);
}
