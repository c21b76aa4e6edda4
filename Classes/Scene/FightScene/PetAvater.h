// PetAvater: the card of a reserve battle pet in the top bar: picture, level and element.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scenefile/SceneInterfaces.h"

namespace engine {
class Sprite;
}
class FightPetObj;

/** Built from "res/all/ccbi/battle_pet_avater.ccbi" ("petAvater" in the scene files). Main thread only. */
class PetAvater : public engine::Node, public engine::SceneMemberAssigner, public engine::SceneNodeLoadedListener {
public:
    static constexpr const char* kCardFile = "res/all/ccbi/battle_pet_avater.ccbi";

    ENGINE_CREATE_FUNC(PetAvater)
    /** The card file's root filled with the pet; null when the root is not a PetAvater. */
    static PetAvater* createInfo(FightPetObj* pet);

    bool onAssignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node) override;
    /** Nothing without a pet. */
    void initCreate(FightPetObj* pet);

    /** The element icon of a trait: 1 water, 2 fire, 3 soil, any other none. */
    static std::string elementIcon(int trait);

    engine::Sprite* getAvater() const { return _avater; }
    engine::Node* getElementPosition() const { return _elementPosition; }
    engine::Node* getLevelPosition() const { return _levelPosition; }

protected:
    PetAvater() = default;

private:
    engine::Sprite* _avater = nullptr;
    engine::Node* _elementPosition = nullptr;
    engine::Node* _levelPosition = nullptr;
};
