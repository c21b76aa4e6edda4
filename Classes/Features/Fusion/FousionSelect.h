// FousionSelect: the fusion window; so far an empty named big window.
#pragma once

#include "UI/BaseWindow.h"

class ZQMyPetBreedInfo;

/** Choosing vice pets and fusing come with the fusion work; this window only carries its name and the main pet it was
 * opened with. */
class FousionSelect : public BaseWindow {
  public:
    static constexpr const char* kName = "FousionSelect";
    /** A new autoreleased window with `pet` as the main pet (null: none chosen yet), or null. */
    static FousionSelect* createFousion(ZQMyPetBreedInfo* pet);
    ZQMyPetBreedInfo* getMainPet() const { return _pet; }

  protected:
    FousionSelect() = default;
    ~FousionSelect() override = default;

  private:
    ZQMyPetBreedInfo* _pet = nullptr;  // not owned
};
