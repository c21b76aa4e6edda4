// PetTipsWindow: the tip over a chapter cloud; so far a bubble-sized node that carries its chapter id.
#pragma once

#include "engine/scene/Node.h"

/**
 * The island's name, the quest progress and the two buttons belong to the tip's own work; this
 * body has the bubble's size so the town can place it and keep it on screen. Main thread only.
 */
class PetTipsWindow : public engine::Node {
public:
    /** The bubble's unscaled size. */
    static constexpr float kWidth = 240.f;
    static constexpr float kHeight = 150.f;

    ENGINE_CREATE_FUNC(PetTipsWindow)

    /** A new autoreleased tip for the chapter. */
    static PetTipsWindow* createTips(int cpid) {
        PetTipsWindow* tip = create();
        if (tip != nullptr) {
            tip->_cpid = cpid;
            tip->setContentSize(engine::Size(kWidth, kHeight));
        }
        return tip;
    }
    void setCpid(int cpid) { _cpid = cpid; }
    int getCpid() const { return _cpid; }

protected:
    PetTipsWindow() = default;

private:
    int _cpid = 0;
};
