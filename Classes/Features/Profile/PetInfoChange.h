// PetInfoChange: the avatar change window; so far an empty named window with what it changed.
#pragma once

#include <string>

#include "UI/BaseWindow.h"

/**
 * The avatar choices come with the avatar change work; until then the window only carries its
 * name and the two flags the profile reads when it posts "info_change_photo". Main thread only.
 */
class PetInfoChange : public BaseWindow {
public:
    static constexpr const char* kName = "PetInfoChange";
    /** A new autoreleased window, not yet shown (the text is not used); null when it cannot be set up. */
    static PetInfoChange* createchange(const std::string&) {
        auto* window = new PetInfoChange();
        if (!window->initWindow(DataDef::middleNormalWindow, true)) {
            delete window;
            return nullptr;
        }
        window->setName(kName);
        window->autorelease();
        return window;
    }
    bool isPhotoChanged() const { return _photoChanged; }
    void setPhotoChanged(bool on) { _photoChanged = on; }
    bool isGenderChanged() const { return _genderChanged; }
    void setGenderChanged(bool on) { _genderChanged = on; }

protected:
    PetInfoChange() = default;
    ~PetInfoChange() override = default;

private:
    bool _photoChanged = false;
    bool _genderChanged = false;
};
