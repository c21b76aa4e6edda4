// ExploreWindow: the adventure window; so far an empty big window that remembers its adventure type.
#pragma once

#include "UI/BaseWindow.h"

/**
 * The window that plays the current adventure (EventInfoManager). So far it is an empty
 * big window named "ExploreWindow": the event players come with the adventure's work.
 * Main thread only.
 */
class ExploreWindow : public BaseWindow {
public:
    static constexpr const char* kName = "ExploreWindow";

    /** A new autoreleased window for that adventure type; null when the window cannot be built. */
    static ExploreWindow* create(int type);
    int getType() const { return _type; }

protected:
    ExploreWindow() = default;
    ~ExploreWindow() override = default;

private:
    int _type = 0;
};
