// EffectNode: an animated battle effect; so far only the node the scene files and the battle manager name.
#pragma once

#include "engine/scene/Node.h"

/** The skill and buff logic of effects is not built yet: this is a plain node. */
class EffectNode : public engine::Node {
public:
    static EffectNode* create();

protected:
    EffectNode() = default;
};
