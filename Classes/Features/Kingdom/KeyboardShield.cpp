// KeyboardShield: adding, delayed removal and the owner's clean-up of the shield.
#include "Features/Kingdom/KeyboardShield.h"

#include "Foundation/ScaleFactor.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <climits>

KeyboardShield::~KeyboardShield() {
    if (!_added) return;
    if (_added->getParent()) _added->removeFromParent();
    _added->release();
}

void KeyboardShield::raise() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByTag(_tag)) return;
    engine::Node* shield = engine::Node::create();
    shield->setContentSize(engine::Director::getInstance()->getWinSize());
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, shield);
    scene->addChild(shield, INT_MAX, _tag);
    if (_added) _added->release();
    _added = shield;
    _added->retain();
}

void KeyboardShield::lower() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The removal runs on the shield itself, so it needs nothing of the owner when it comes.
    if (engine::Node* shield = scene ? scene->getChildByTag(_tag) : nullptr) {
        shield->runAction(engine::Sequence::create(engine::DelayTime::create(kDelay), engine::RemoveSelf::create(true)));
    }
}

void KeyboardShield::centreWindow(engine::Node* window, float lift) {
    if (!window) return;
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    window->setPosition(screen.width / 2, screen.height / 2 + ScaleFactor::getIphoneIpadValue(lift));
}
