// TuJianWindow: the pet encyclopaedia window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The catalogue pages come with the encyclopaedia work; this window keeps the tab it was opened on. Main thread only. */
class TuJianWindow : public BaseWindow {
public:
    static constexpr const char* kName = "TuJianWindow";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static TuJianWindow* create(int tab);
    int getTab() const { return _tab; }

protected:
    TuJianWindow() = default;
    ~TuJianWindow() override = default;

private:
    int _tab = 0;
};
