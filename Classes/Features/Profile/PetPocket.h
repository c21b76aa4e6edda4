// PetPocket: the inventory window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The item list comes with the inventory work; this window only carries its name. Main thread only. */
class PetPocket : public BaseWindow {
public:
    static constexpr const char* kName = "PetPocket";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static PetPocket* createPocket();

protected:
    PetPocket() = default;
    ~PetPocket() override = default;
};
