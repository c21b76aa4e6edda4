// FightTopInfo: the fighters' panel at the top of the battle ("peopleAvater" in the scene files); so far only the node the scene files name.
#pragma once

#include "engine/scene/Node.h"

/** Its battle logic is not built yet: a plain, default-constructed node that the scene-file reader fills. */
class FightTopInfo : public engine::Node {
public:
    ENGINE_CREATE_FUNC(FightTopInfo)

protected:
    FightTopInfo() = default;
};
