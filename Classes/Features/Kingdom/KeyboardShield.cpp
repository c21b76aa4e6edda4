// KeyboardShield: adding, delayed removal and the owner's clean-up of the shield.
#include "Features/Kingdom/KeyboardShield.h"

#include "Foundation/ScaleFactor.h"
#include "UI/TouchShield.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

// The reference taken in raise() keeps _added valid after a delayed removal, so the parent test
// can tell whether the shield still stands.
KeyboardShield::~KeyboardShield() {
    if (!_added) return;
    if (_added->getParent()) _added->removeFromParent();
    _added->release();
}

// When no new shield comes back, _added stays as it was.
void KeyboardShield::raise() {
    engine::Node* shield = touch_shield::raise(_tag);
    if (!shield) return;
    shield->setContentSize(engine::Director::getInstance()->getWinSize());
    if (_added) _added->release();
    _added = shield;
    _added->retain();
}

// Finds the shield by tag, not through _added, so it also lowers one that another object put up.
void KeyboardShield::lower() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    touch_shield::lowerAfter(scene ? scene->getChildByTag(_tag) : nullptr, kDelay);
}

void KeyboardShield::centreWindow(engine::Node* window, float lift) {
    if (!window) return;
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    window->setPosition(screen.width / 2, screen.height / 2 + ScaleFactor::getIphoneIpadValue(lift));
}
