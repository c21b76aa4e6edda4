// Scene defaults.
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

// Gives a scene its defaults: middle anchor unused for positioning, size read once from the
// Director.
bool Scene::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
