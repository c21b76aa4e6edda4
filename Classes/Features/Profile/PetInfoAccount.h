// PetInfoAccount: the social account tab of the own profile; so far an empty layer.
#pragma once

#include "engine/scene/Layer.h"

/** The tab's accounts come with the social account work; until then it holds nothing. Main thread only. */
class PetInfoAccount : public engine::Layer {
public:
    /** A new autoreleased empty tab; null when it cannot be made. */
    static PetInfoAccount* createAccount() {
        auto* tab = new PetInfoAccount();
        if (!tab->init()) {
            tab->release();
            return nullptr;
        }
        tab->autorelease();
        return tab;
    }

protected:
    PetInfoAccount() = default;
};
