// PetAvater: a battle pet's round picture; so far only the node the scene files name.
#pragma once

#include "engine/scene/Node.h"

/** Its battle logic is not built yet: a plain, default-constructed node that the scene-file reader fills. */
class PetAvater : public engine::Node {
public:
    ENGINE_CREATE_FUNC(PetAvater)

protected:
    PetAvater() = default;
};
