// LoveSetting: the yes/no breeding permission of one owned pet, sent on OK.
#pragma once

#include "UI/BaseWindow.h"

class ButtonNormal;
class ZQMyPetBreedInfo;

/**
 * A dialog-sized window with a tips text, yes and no buttons (the chosen one green) and OK,
 * which sends the choice (326708) and stores it in the pet's `belove` at once, then closes.
 * Closing it any other way sends nothing. The pet is held while the window lives. Main thread
 * only.
 */
class LoveSetting : public BaseWindow {
public:
    static constexpr const char* kName = "LoveSetting";

    /** A new autoreleased window for `pet`; null when the window or the pet is missing. */
    static LoveSetting* createSetting(ZQMyPetBreedInfo* pet);
    bool initWithsetting(ZQMyPetBreedInfo* pet);

    /** The yes and no buttons' listener. */
    void exchangeColor(engine::Ref* sender);
    /** The OK button's listener. */
    void touchOK(engine::Ref* sender);

    bool getChoice() const { return _choice; }
    ButtonNormal* getYesButton() const { return _yes; }
    ButtonNormal* getNoButton() const { return _no; }
    ButtonNormal* getOkButton() const { return _ok; }

protected:
    LoveSetting() = default;
    ~LoveSetting() override;

private:
    ButtonNormal* makeButton(const std::string& key, const engine::Size& size, const engine::Color3B& colour);

    ZQMyPetBreedInfo* _pet = nullptr;
    ButtonNormal* _yes = nullptr;
    ButtonNormal* _no = nullptr;
    ButtonNormal* _ok = nullptr;
    bool _choice = false;
};
