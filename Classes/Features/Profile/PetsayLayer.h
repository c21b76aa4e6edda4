// PetsayLayer: the tab of the lines the player's pets say; so far an empty layer.
#pragma once

#include "engine/scene/Layer.h"

/** The lines come with the pet says work; until then the tab holds nothing. Main thread only. */
class PetsayLayer : public engine::Layer {
public:
    /** A new autoreleased empty tab; null when it cannot be made. */
    static PetsayLayer* createSay() {
        auto* tab = new PetsayLayer();
        if (!tab->init()) {
            tab->release();
            return nullptr;
        }
        tab->autorelease();
        return tab;
    }

protected:
    PetsayLayer() = default;
};
