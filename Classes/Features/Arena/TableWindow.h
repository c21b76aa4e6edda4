// TableWindow: the ranking window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The rankings come with the arena work; this window only carries its name (its close callback is the base's). Main thread only. */
class TableWindow : public BaseWindow {
public:
    static constexpr const char* kName = "TableWindow";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static TableWindow* create();

protected:
    TableWindow() = default;
    ~TableWindow() override = default;
};
