// FreeGems: the free-gems window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The offers come with the shop work; this window only carries its name. Main thread only. */
class FreeGems : public BaseWindow {
public:
    static constexpr const char* kName = "FreeGems";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static FreeGems* createFreeGems();

protected:
    FreeGems() = default;
    ~FreeGems() override = default;
};
