// PetMypets: the my-pets window, so far only its frame and the flags its openers set.
#pragma once

#include "UI/BaseWindow.h"

/** The my-pets window; its pet list comes with the pet care windows. Main thread only. */
class PetMypets : public BaseWindow {
public:
    static constexpr const char* kName = "PetMypets";
    /** The window opened at the tab of `tab` (-1: the default); null when its layout fails. */
    static PetMypets* createPets(int tab);
    int getTab() const { return _tab; }
    void setIsAernaClose(bool close) { _isAernaClose = close; }
    bool getIsAernaClose() const { return _isAernaClose; }

protected:
    PetMypets() = default;
    ~PetMypets() override = default;

private:
    int _tab = -1;
    bool _isAernaClose = false;
};
