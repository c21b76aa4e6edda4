// PetAnnounce: the announcements window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The announcement list comes with the shop work; this window only carries its name. Main thread only. */
class PetAnnounce : public BaseWindow {
public:
    static constexpr const char* kName = "PetAnnounce";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static PetAnnounce* createObject();

protected:
    PetAnnounce() = default;
    ~PetAnnounce() override = default;
};
