// TouchShield: raising the swallowing node and taking it away after a delay.
#include "UI/TouchShield.h"

#include <climits>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace touch_shield {

// Puts an invisible touch-swallowing node over the running scene and later removes it by a timed
// action; the tag allows one shield per scene and tag.
engine::Node* raise(int tag) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildByTag(tag) != nullptr) return nullptr;
    engine::Node* shield = engine::Node::create();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and only a claimed touch is swallowed.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // The listener is tied to the shield, so it goes when the shield is removed with cleanup.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, shield);
    scene->addChild(shield, INT_MAX, tag);
    return shield;
}

void lowerAfter(engine::Node* shield, float delay) {
    if (shield == nullptr) return;
    shield->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::RemoveSelf::create(true)));
}

}  // namespace touch_shield
