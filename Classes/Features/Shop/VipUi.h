// VipUi: the VIP window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The VIP pages come with the shop work; this window keeps the three values it was opened with. Main thread only. */
class VipUi : public BaseWindow {
public:
    static constexpr const char* kName = "VipUi";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static VipUi* createVipUi(int level, int page, int source);
    int getLevel() const { return _level; }
    int getPage() const { return _page; }
    int getSource() const { return _source; }

protected:
    VipUi() = default;
    ~VipUi() override = default;

private:
    int _level = 0;
    int _page = 0;
    int _source = 0;
};
