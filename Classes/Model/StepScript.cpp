// The cue posting shared by the guide machines.
#include "Model/StepScript.h"

#include "Model/Seams.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"

namespace step_cues {

void post(const std::string& name, bool hasArg, int arg) {
    auto* center = engine::NotificationCenter::getInstance();
    if (hasArg) {
        center->postNotification(name, engine::Integer::create(arg));
    } else {
        // Without a value the observers get no boxed object, so a cue without an argument stays
        // distinct from one carrying 0.
        center->postNotification(name);
    }
}

void post(const StepCue& cue) {
    post(cue.name, cue.hasArg, cue.arg);
    if (cue.free) removeShieldAndMask();
}

void removeShieldAndMask() {
    // An unset hook makes this call do nothing; dismissHand treats its own hook the same way.
    if (const auto& remove = seams().removeHandShields) remove();
}

void postFor(const StepTable& table, int id) {
    for (const auto& [step, cue] : table) {
        // The scan goes on after a match, so repeated ids keep working.
        if (step == id) post(cue);
    }
}

void dismissHand() {
    if (const auto& dismiss = seams().dismissHand) dismiss();
}

}  // namespace step_cues
