// NDKHelper: game end, reload and purchase success, and the exported entries that call them.
#include "App/NDKHelper.h"

#include "App/Bridges/UniqueID_Data.h"
#include "App/LogoScene.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/WindowManager.h"

#include "engine/base/MainThread.h"
#include "engine/scene/Director.h"

#include <climits>
#include <cstdlib>

namespace {

// C atoi without its undefined overflow: a value beyond the int range is clamped to it.
int atoiValue(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

void NDKHelper::GameEnd() { engine::Director::getInstance()->end(); }

void NDKHelper::ReloadGame() {
    UniqueID_Data* state = UniqueID_Data::getInstance();
    if (state->getInBackground()) {
        state->setReloadPending(true);
        return;
    }
    WindowManager::getInstance()->replaceScene(LogoScene::scene());
}

void NDKHelper::buyOkPoid(const char* poid) {
    const char* text = poid ? poid : "";
    UniqueID_Data* state = UniqueID_Data::getInstance();
    if (state->getInBackground()) {
        state->addPendingPurchaseId(text);
        return;
    }
    OperationSceneServerLogic::requestIapPoid(atoiValue(text));
}

extern "C" {

void Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallGameEnd() {
    engine::assertMainThread("CPPNativeCallGameEnd");
    NDKHelper::GameEnd();
}

void Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallReload() {
    engine::assertMainThread("CPPNativeCallReload");
    NDKHelper::ReloadGame();
}

void Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallBuySuc(const char* poid) {
    engine::assertMainThread("CPPNativeCallBuySuc");
    NDKHelper::buyOkPoid(poid);
}

} // extern "C"
