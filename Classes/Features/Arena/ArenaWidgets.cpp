// ArenaWidgets: the shared pieces of the arena pages.
#include "Features/Arena/ArenaWidgets.h"

#include <memory>
#include <utility>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "engine/actions/InstantActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace arena {

// Builds the shared parts the arena pages draw with: a bitmap-font label, the waiting marks and a
// failure text that can be touched to ask again. A page shows the marks while a request runs, then
// hides or removes them; on failure it puts up the retry text, whose callback sends the request
// again.
engine::Label* plainLabel(const std::string& value, float size, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(value, ResourceManager::getInstance()->getBMFontFileName(), size, colour);
}

void WaitMarks::show(engine::Node* parent) {
    if (parent == nullptr) return;
    const engine::Vec2 centre(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
    if (spinner == nullptr) {
        spinner = LoadingSprite::createLoading(40, centre);
        if (spinner != nullptr) parent->addChild(spinner);
    }
    if (text == nullptr) {
        // Qualified because the member `text` hides the function of the same name inside this
        // struct.
        text = plainLabel(arena::text("TXT_GET_DATA_WAIT_TIPS"), 17.f, engine::Color3B::WHITE);
        text->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        text->setPosition(centre.x, centre.y - s(40.f));
        parent->addChild(text);
    }
    if (spinner != nullptr) spinner->setVisible(true);
    text->setVisible(true);
}

void WaitMarks::hide() {
    if (spinner != nullptr) spinner->setVisible(false);
    if (text != nullptr) text->setVisible(false);
}

void WaitMarks::remove() {
    if (spinner != nullptr) spinner->removeFromParent();
    if (text != nullptr) text->removeFromParent();
    // Both pointers are cleared so that a later show() makes new marks instead of touching nodes
    // that have left the tree.
    spinner = nullptr;
    text = nullptr;
}

engine::Label* showRetryText(engine::Node* parent, std::function<void()> retry) {
    if (parent == nullptr) return nullptr;
    engine::Label* fail = plainLabel(text("TXT_GET_DATA_FAILED"), 20.f, engine::Color3B(173, 51, 51));
    if (fail == nullptr) return nullptr;
    fail->setPosition(s(338.f), s(300.f));
    parent->addChild(fail, 100);
    // Held through a shared pointer because the lambda's captures are const and it may be copied.
    // It stays true between the first touch and the moment the action removes the text, so a
    // second touch in that gap does not run `retry` again.
    auto used = std::make_shared<bool>(false);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [fail, used, retry = std::move(retry)](engine::Touch* touch, engine::Event*) {
        if (*used || fail->getParent() == nullptr) return false;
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
