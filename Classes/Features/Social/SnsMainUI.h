// SnsMainUI: the social window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** Friends and the mailbox come with the social work; this window keeps the tab it was opened on (0 friends, 2 mailbox). Main thread only. */
class SnsMainUI : public BaseWindow {
public:
    static constexpr const char* kName = "SnsMainUI";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static SnsMainUI* createWindow(int tab);
    int getTab() const { return _tab; }

protected:
    SnsMainUI() = default;
    ~SnsMainUI() override = default;

private:
    int _tab = 0;
};
