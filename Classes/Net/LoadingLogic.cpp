// LoadingLogic: the per-frame delivery of the progress lines.
#include "Net/LoadingLogic.h"

#include "Foundation/Shorthands.h"

#include "engine/scheduler/Scheduler.h"

void LoadingLogic::update(float /*dt*/) {
    std::string line;
    if (!_lines.pop(line)) return;
    // The owner may clear and release the logic from inside the callback: keep it alive and
    // the callback intact until the delivery has returned; it goes with the frame's pool.
    retain();
    const Callback callback = _callback;
    if (callback) callback(line);
    autorelease();
}

void LoadingLogic::pushNetworkError(const char* buttonKey) {
    // "ERROR<$>%s<$>%s<$>%s" filled by concatenation: the texts are never a format.
    pushLog(std::string(kErrorKind) + "<$>" + text("TXT_NETWORK_ERROR_TITLE") + "<$>" + text("TXT_NETWORK_ERROR_CONTENT") + "<$>" +
            text(buttonKey));
}

void LoadingLogic::scheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
    scheduler()->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
}
