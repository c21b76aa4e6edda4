// PetPropsButton: an item button of the battle's item bar; so far only the node the scene files name.
#pragma once

#include "engine/scene/Node.h"

/** Its battle logic is not built yet: a plain, default-constructed node that the scene-file reader fills. */
class PetPropsButton : public engine::Node {
public:
    ENGINE_CREATE_FUNC(PetPropsButton)

protected:
    PetPropsButton() = default;
};
