// The cue posting shared by the guide machines.
#include "Model/StepScript.h"

#include "UI/ArrowsSprite.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"

namespace step_cues {

void post(const std::string& name, bool hasArg, int arg) {
    auto* center = engine::NotificationCenter::getInstance();
    if (hasArg) {
        center->postNotification(name, engine::Integer::create(arg));
    } else {
        center->postNotification(name);
    }
}

void post(const StepCue& cue) {
    post(cue.name, cue.hasArg, cue.arg);
    if (cue.free) removeShieldAndMask();
}

void removeShieldAndMask() {
    ArrowsSprite::getInstance()->removeArrowShieldNode();
    ArrowsSprite::getInstance()->removeMaskNode();
}

void postFor(const StepTable& table, int id) {
    for (const auto& [step, cue] : table) {
        if (step == id) post(cue);
    }
}

void dismissHand() { ArrowsSprite::getInstance()->dismissArrowsSprite(); }

}  // namespace step_cues
