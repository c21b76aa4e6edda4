// OSHelper: the bridge message that keeps the screen on or lets it sleep.
#include "App/OSHelper.h"

#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "platform/MessageBridge.h"

void OSHelper::idleTimerDisabled(bool keepOn) {
    engine::Dictionary* params = engine::Dictionary::create();
    params->setObject(engine::String::create(keepOn ? "Y" : "N"), "idleTimerDisabled");
    engine::platform::SendMessageWithParams("idleTimerDisabled", params);
}
