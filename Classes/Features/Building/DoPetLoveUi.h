// DoPetLoveUi: the love house's partner choice page; so far a node of the page's size keeping the chosen pet.
#pragma once

#include "engine/scene/Node.h"

class ZQMyPetBreedInfo;

/** The partner list and the breeding start come with the breeding work; this page only keeps its pet. */
class DoPetLoveUi : public engine::Node {
public:
    static constexpr const char* kName = "DoPetLoveUi";
    /** A new autoreleased page of `size` for `pet`; null without a pet. */
    static DoPetLoveUi* createUi(const engine::Size& size, ZQMyPetBreedInfo* pet);
    ZQMyPetBreedInfo* getPet() const { return _pet; }

protected:
    DoPetLoveUi() = default;
    ~DoPetLoveUi() override;

private:
    ZQMyPetBreedInfo* _pet = nullptr;  // retained: the page may outlive the pet's place in a list
};
