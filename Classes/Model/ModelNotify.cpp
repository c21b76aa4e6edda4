// The model's notification posts, direct and through the main-thread queue.
#include "Model/ModelNotify.h"

#include <vector>

#include "Foundation/Shorthands.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace ModelNotify {

void postQueued(std::initializer_list<const char*> names) {
    // The task owns copies of the names: it may run after the poster is gone.
    std::vector<std::string> copy(names.begin(), names.end());
    scheduler()->performFunctionInMainThread([copy = std::move(copy)] {
        for (const std::string& name : copy) engine::NotificationCenter::getInstance()->postNotification(name);
    });
}

void postQueuedInt(const std::string& name, int value) {
    scheduler()->performFunctionInMainThread([name, value] { postNowInt(name, value); });
}

void postNowInt(const std::string& name, int value) {
    engine::NotificationCenter::getInstance()->postNotification(name, engine::Integer::create(value));
}

void postNow(const std::string& name) { engine::NotificationCenter::getInstance()->postNotification(name); }

}  // namespace ModelNotify
