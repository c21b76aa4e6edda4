// PetMypetSkill: the masteries page of one owned pet; so far an empty named window keeping its pet.
#pragma once

#include <functional>

#include "UI/BaseWindow.h"

class ZQMyPetBreedInfo;

/** Equipping and learning masteries come with the masteries work; this window only carries its name, its tag and the
 * pet it was opened for (held while the window lives), and runs its close callback when it goes. Main thread only. */
class PetMypetSkill : public BaseWindow {
public:
    static constexpr const char* kName = "PetMypetSkill";
    static constexpr int kTag = 3010;

    /** A new autoreleased window for `pet`, or null when `pet` is null or the window cannot be made. */
    static PetMypetSkill* createPetMypetSkill(ZQMyPetBreedInfo* pet);
    ZQMyPetBreedInfo* getPet() const { return _pet; }
    /** Runs once, when the window is destroyed. */
    void setCloseCallback(std::function<void()> fn) { _onClose = std::move(fn); }

protected:
    PetMypetSkill() = default;
    ~PetMypetSkill() override;

private:
    ZQMyPetBreedInfo* _pet = nullptr;
    std::function<void()> _onClose;
};
