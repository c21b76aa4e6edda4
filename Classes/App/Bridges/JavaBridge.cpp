// JavaBridge: outgoing messages whose parameters are texts.
#include "App/Bridges/JavaBridge.h"

#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "platform/MessageBridge.h"

namespace JavaBridge {

// Wraps each value in an engine::String under its key, so every parameter crosses the bridge as
// text; sendCtoJava and OSHelper::idleTimerDisabled both build their one-pair messages through it.
void sendWithTexts(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts) {
    auto* params = engine::Dictionary::create();
    for (const auto& [key, value] : texts) params->setObject(engine::String::create(value), key);
    engine::platform::SendMessageWithParams(name, params);
}

void sendCtoJava(const std::string& toBeCalled) { sendWithTexts(kCtoJava, {{kToBeCalled, toBeCalled}}); }

} // namespace JavaBridge
