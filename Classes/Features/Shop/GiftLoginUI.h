// GiftLoginUI: the monthly login-reward window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The calendar of rewards comes with the shop work; this window only carries its name. Main thread only. */
class GiftLoginUI : public BaseWindow {
public:
    static constexpr const char* kName = "GiftLoginUI";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static GiftLoginUI* createUI();

protected:
    GiftLoginUI() = default;
    ~GiftLoginUI() override = default;
};
