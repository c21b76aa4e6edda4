// PetMypetPartner: the battle-team window; so far an empty named big window.
#pragma once

#include "UI/BaseWindow.h"

/** The battle-team editor comes with the pet-care work; this window only carries its name. */
class PetMypetPartner : public BaseWindow {
public:
    static constexpr const char* kName = "PetMypetPartner";
    /** A new autoreleased window; `fromArena` tells it was opened from the arena. Null when the window fails. */
    static PetMypetPartner* createPartner(bool fromArena);
    bool getFromArena() const { return _fromArena; }

protected:
    PetMypetPartner() = default;
    ~PetMypetPartner() override = default;

private:
    bool _fromArena = false;
};
