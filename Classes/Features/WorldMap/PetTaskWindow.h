// PetTaskWindow: the task window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The task list comes with the task work; this window only carries its name (its close callback is the base's). Main thread only. */
class PetTaskWindow : public BaseWindow {
public:
    static constexpr const char* kName = "PetTaskWindow";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static PetTaskWindow* createTask();

protected:
    PetTaskWindow() = default;
    ~PetTaskWindow() override = default;
};
