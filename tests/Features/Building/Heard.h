// Heard: counts the posts of one notification name in a building test and keeps the last boxed integer.
#pragma once

#include <string>

#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"

namespace building_test {

class Heard : public engine::Ref {
public:
    explicit Heard(const std::string& name) {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(Heard::hear), name, nullptr);
    }
    ~Heard() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    void hear(engine::Ref* object) {
        ++count;
        if (auto* boxed = dynamic_cast<engine::Integer*>(object)) last = boxed->getValue();
    }
    int count = 0;
    int last = 0;
};

}  // namespace building_test
