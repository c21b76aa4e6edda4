// Menu and MenuItem: item picking, selection tracking and activation.
#include "engine/events/Menu.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace engine {

// ---- MenuItem ----

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(callback)) {
        // Not autoreleased yet, so a failed item can be deleted directly.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItem* MenuItem::create(Ref* target, SEL_CallFuncO selector) {
    // Without a target or a selector the item gets an empty callback, and activate() then does
    // nothing.
    if (!target || !selector) return create();
    // The lambda holds a plain pointer, so the target must stay alive as long as the item can be
    // activated.
    return create([target, selector](Ref* sender) { (target->*selector)(sender); });
}

bool MenuItem::init() { return initWithCallback(Callback()); }

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _callback = callback;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may close the window holding this item.
    retain();
    // Runs a copy, since the callback may call setCallback on this item and so replace the
    // function while it runs.
    auto callback = _callback;
    callback(this);
    release();
}

// ---- Menu ----

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    for (MenuItem* item : items) addChild(item);

    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) { return onMenuTouchBegan(touch); };
    _listener->onTouchMoved = [this](Touch* touch, Event*) { onMenuTouchMoved(touch); };
    _listener->onTouchEnded = [this](Touch* touch, Event*) { onMenuTouchEnded(touch); };
    _listener->onTouchCancelled = [this](Touch* touch, Event*) { onMenuTouchCancelled(touch); };
    // Registration retains the autoreleased listener; _listener itself is a plain pointer and adds
    // no reference.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

Menu::~Menu() {
    // Gives back the reference taken in select(); unselected() is not called here.
    if (_selectedItem) _selectedItem->release();
}

void Menu::onExit() {
    // A touch that began here will not end here once we are off stage.
    resetTracking();
    Layer::onExit();
}

MenuItem* Menu::getItemForTouch(const Touch* touch) const {
    if (!touch) return nullptr;
    // Sorts a copy, so the menu's own child order stays as it is. Walked from the back, items with
    // z 1, 0, 0 that arrived 1st, 2nd, 3rd are asked in the order 1st, 3rd, 2nd.
    std::vector<Node*> kids = _children.data();
    std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Tested in the item's own space, so the rectangle starts at (0, 0) whatever the item's
        // anchor.
        const Vec2 local = item->convertToNodeSpace(touch->getLocation());
        const Size& size = item->getContentSize();
        if (Rect(0.f, 0.f, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // A move within the same item stops here, so selected() is not repeated and the only reference
    // is not dropped before being taken again.
    if (item == _selectedItem) return;
    if (_selectedItem) {
        _selectedItem->unselected();
        _selectedItem->release();
    }
    _selectedItem = item;
    if (_selectedItem) {
        _selectedItem->retain();
        _selectedItem->selected();
    }
}

void Menu::resetTracking() {
    _tracked = nullptr;
    select(nullptr);
}

bool Menu::onMenuTouchBegan(Touch* touch) {
    if (!_enabled) return false;
    // A hidden ancestor leaves this menu's own visible flag true, so the whole chain is asked.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    if (!_tracked) {
        _tracked = touch;
        select(item);
    }
    return true;
}

void Menu::onMenuTouchMoved(Touch* touch) {
    if (touch != _tracked) return;
    // Off every item this selects null, so lifting there runs no callback; sliding back onto an
    // item selects it again.
    select(getItemForTouch(touch));
}

void Menu::onMenuTouchEnded(Touch* touch) {
    if (touch != _tracked) return;
    // The item comes from the last began or moved phase; the end position is not looked up again.
    MenuItem* item = _selectedItem;
    // Cleared before the callback runs, so tracking is already over if the callback takes the menu
    // off stage.
    _tracked = nullptr;
    if (!item) return;
    // The callback may remove this menu; both stay alive until it returns.
    retain();
    // The select(nullptr) below drops the menu's reference, so the item needs this one to last
    // through activate().
    item->retain();
    select(nullptr);
    item->activate();
    item->release();
    release();
}

void Menu::onMenuTouchCancelled(Touch* touch) {
    if (touch == _tracked) resetTracking();
}

} // namespace engine
