// PetActivityInfo: an activity's detail window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

class ZQActivity;

/** The goals and rewards come with the activity work; this window keeps the activity it shows (retained). Main thread only. */
class PetActivityInfo : public BaseWindow {
public:
    static constexpr const char* kName = "PetActivityInfo";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static PetActivityInfo* createObject(ZQActivity* activity);
    ZQActivity* getActivity() const { return _activity; }

protected:
    PetActivityInfo() = default;
    ~PetActivityInfo() override;

private:
    ZQActivity* _activity = nullptr;
};
