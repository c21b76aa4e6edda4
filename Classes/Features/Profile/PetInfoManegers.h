// PetInfoManegers: the player's own profile window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The profile's pages come with the profile work; this window only carries its name. Main thread only. */
class PetInfoManegers : public BaseWindow {
public:
    static constexpr const char* kName = "PetInfoManegers";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static PetInfoManegers* createInfo();

protected:
    PetInfoManegers() = default;
    ~PetInfoManegers() override = default;
};
