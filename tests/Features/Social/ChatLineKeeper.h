// A test observer of "chat_meassage_new" that keeps the lines it is posted, as a screen that holds on to them would.
#pragma once

#include <vector>

#include "Features/Social/ChatData.h"
#include "Features/Social/ChatDataInfo.h"
#include "engine/notification/NotificationCenter.h"

namespace chat_test {

/** Retains every posted line until it goes itself. */
class LineKeeper : public engine::Ref {
public:
    LineKeeper() {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(LineKeeper::take),
                                                               ChatDataInfo::kNewLineNotification, nullptr);
    }
    ~LineKeeper() override {
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
        for (ChatData* line : lines) line->release();
    }
    void take(engine::Ref* object) {
        auto* line = dynamic_cast<ChatData*>(object);
        if (line == nullptr) return;
        line->retain();
        lines.push_back(line);
    }
    std::vector<ChatData*> lines;
};

}  // namespace chat_test
