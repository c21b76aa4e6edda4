// AcadmyMainUI: the academy window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The research lists come with the academy work; this window keeps the research it was opened on and the one autoPropsUi asked for. Main thread only. */
class AcadmyMainUI : public BaseWindow {
public:
    static constexpr const char* kName = "AcadmyMainUI";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static AcadmyMainUI* create(int riid);
    int getRiid() const { return _riid; }
    /** Remembers the research whose category list is to open; the lists themselves are not built. */
    void autoPropsUi(int riid) { _autoRiid = riid; }
    int getAutoRiid() const { return _autoRiid; }

protected:
    AcadmyMainUI() = default;
    ~AcadmyMainUI() override = default;

private:
    int _riid = 0;
    int _autoRiid = 0;
};
