// RetryText: the failure text and its one retry.
#include "Features/Arena/RetryText.h"

#include <memory>
#include <utility>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/UiUtil.h"
#include "engine/actions/InstantActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace arena {

// Returns null, with nothing added to the scene, when there is no parent or the label cannot be
// made. Otherwise the label owns the whole retry, as its touch listener is registered against it.
engine::Label* showRetryText(engine::Node* parent, std::function<void()> retry) {
    if (parent == nullptr) return nullptr;
    engine::Label* fail = UiUtil::createWithBMFont(
        ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_GET_DATA_FAILED"),
        ResourceManager::getInstance()->getBMFontFileName(), 20.f, engine::Color3B(173, 51, 51));
    if (fail == nullptr) return nullptr;
    fail->setPosition(ScaleFactor::getIphoneIpadValue(338.f), ScaleFactor::getIphoneIpadValue(300.f));
    parent->addChild(fail, 100);
    // The flag is shared because std::function may copy the lambda, and a plain captured bool
    // would then differ between copies. It is set before the retry runs, so another touch in the
    // time before the removal action runs is refused.
    auto used = std::make_shared<bool>(false);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [fail, used, retry = std::move(retry)](engine::Touch* touch, engine::Event*) {
        if (*used || fail->getParent() == nullptr) return false;
        // The bounding box is in the parent's coordinates, so the touch is converted into that
        // space before the test.
        if (!fail->getBoundingBox().containsPoint(fail->getParent()->convertToNodeSpace(touch->getLocation()))) return false;
        *used = true;
        fail->setVisible(false);
        fail->runAction(engine::RemoveSelf::create(true));  // not from inside its own listener
        retry();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, fail);
    return fail;
}

}  // namespace arena
