// Scene: the root of a running node tree, sized to the window.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/** Anchor (0.5, 0.5) ignored for positioning; content size = the window size at creation. */
class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
