// MenuList: the items, the hit rectangles, the press and release rules and the visit entry.
#include "UI/MenuList.h"

#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/MaterialUtil.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers (scaled).
constexpr float kItemHeight = 48.f;
constexpr float kItemWidth = 192.f;
constexpr float kListWidth = 207.f;
constexpr float kPadding = 6.f;        // above and below the items
// With items 192 wide in a list of 207 this leaves 207 - 8 - 192 = 7 scaled free on the right.
constexpr float kItemLeft = 8.f;
constexpr float kShadowOffset = 4.f;
constexpr float kLabelLeft = 10.f;
constexpr float kTickSide = 24.f;
constexpr float kTickRight = 12.f;
constexpr float kFontSize = 17.f;
constexpr int kPanelZ = 1;
constexpr int kItemZ = 2;
constexpr int kLabelZ = 2;

const engine::Color3B kPanelColour(255, 179, 102);
const engine::Color4B kItemColour(255, 251, 239, 255);
const engine::Color4B kBGSizeColour(120, 120, 120, 255);
constexpr const char* kMaterial = "meterial_button_backgroud_01.png";
constexpr const char* kTickFrame = "icon_skill_selected.png";
constexpr const char* kVisitKey = "TXT_VISIT_ISLAND";

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

} // namespace

MenuList* MenuList::createMenuList(const std::vector<std::string>& titles) {
    auto* list = new (std::nothrow) MenuList();
    if (list == nullptr) return nullptr;
    if (!list->init() || !list->initMenuList(titles)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool MenuList::initMenuList(const std::vector<std::string>& titles) {
    _titles = titles;
    // The titles and these sizes must be set before createMenuContent, which lays out the panel,
    // the items and the touch layer from them.
    _itemHeight = s(kItemHeight);
    _itemWidth = s(kItemWidth);
    _listWidth = s(kListWidth);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Not swallowed, so what lies under the list can still react to the touch that closes it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // A touch that began outside the panel (the panel's own layer swallows the rest) closes it.
    listener->onTouchMoved = [this](engine::Touch*, engine::Event*) { removeFromParent(); };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { removeFromParent(); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    createMenuContent();
    return true;
}

void MenuList::createMenuContent() {
    const int count = static_cast<int>(_titles.size());
    // Three titles give 3 x 48 + 2 x 6 = 156 scaled.
    const float h = static_cast<float>(count) * _itemHeight + 2 * s(kPadding);
    addChild(UiUtil::createShadowBg(kPanelColour, engine::Size(_listWidth, h), ShadowAllCorner, s(kPadding),
                                    s(kPadding), s(kPadding), s(kPadding), s(kShadowOffset), true),
             kPanelZ);
    for (int i = 0; i < count; ++i) {
        engine::Node* item = createMenuListItem(_titles[static_cast<size_t>(i)], i);
        // The y axis points up, so the first title gets the highest place: of three, index 0 sits
        // at 2 x 48 + 6 = 102 scaled, index 1 at 54 and index 2 at 6.
        item->setPosition(s(kItemLeft), static_cast<float>(count - i - 1) * _itemHeight + s(kPadding));
        addChild(item, kItemZ);
        _items.push_back(item);
    }
    setContentSize(engine::Size(_listWidth, h));

    // Fully transparent: the layer is there for its size and its listener. As a child of the list
    // it is asked before the list's own listener, and by swallowing it keeps a touch on the panel
    // from closing the list.
    _touchLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), _listWidth, h);
    addChild(_touchLayer);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onLayerTouchBegan(t); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onLayerTouchEnded(t); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, _touchLayer);
}

engine::Node* MenuList::createMenuListItem(const std::string& title, int index) {
    engine::LayerColor* item = engine::LayerColor::create(kItemColour, _itemWidth, _itemHeight);
    MaterialUtil::getInstance()->addMaterial(item, kMaterial);
    engine::Label* label = UiUtil::createWithBMFont(title, ResourceManager::getInstance()->getBMFontFileName(),
                                                    kFontSize, kNormalColor);
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    label->setPosition(s(kLabelLeft), _itemHeight / 2);
    item->addChild(label, kLabelZ, kLabelTag);
    // Labels, items and titles share one index, which holds because createMenuContent builds the
    // rows in title order.
    _labels.push_back(label);
    // The dotted line separates a row from the one below it, so the last row gets none.
    if (index != static_cast<int>(_titles.size()) - 1) {
        engine::Node* line = UiUtil::createDottedLine(_itemWidth - s(kLabelLeft));
        line->setPosition(s(kLabelLeft), 0);
        item->addChild(line);
    }
    // Without this frame the row simply has no tick, and swithIdx then finds nothing to show for
    // it.
    if (engine::Sprite* tick = engine::Sprite::createWithSpriteFrameName(kTickFrame)) {
        tick->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        ScaleFactor::setScaleNumber(tick, s(kTickSide));
        tick->setPosition(item->getContentSize().width - s(kTickRight), _itemHeight / 2);
        tick->setVisible(false);
        item->addChild(tick, 0, kTickTag);
    }
    return item;
}

// Watches a rectangle through a layer that is never drawn here; only its area matters. A touch
// outside tells the delegate that the list closes but does not itself remove the list. A touch
// inside is claimed without being swallowed, and nothing more follows from it.
void MenuList::createBGSize(const engine::Rect& rect) {
    engine::LayerColor* layer = engine::LayerColor::create(kBGSizeColour, rect.size.width, rect.size.height);
    layer->setPosition(rect.origin);
    layer->setVisible(false);
    addChild(layer);
    _bgSizeLayer = layer;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this, layer](engine::Touch* t, engine::Event*) {
        const engine::Size size = layer->getContentSize();
        const bool inside =
            engine::Rect(0, 0, size.width, size.height).containsPoint(layer->convertToNodeSpace(t->getLocation()));
        if (!inside && _delegate != nullptr) {
            MenuListDelegate* told = _delegate;
            // Cleared before the call, so neither another touch outside nor the destructor reports
            // the close again.
            _delegate = nullptr;
            told->menuListClose();
        }
        return inside;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

// --- items ----------------------------------------------------------------------------

void MenuList::swithIdx(int index) {
    // Shows this row's tick and leaves the ticks of other rows as they are; an index out of range
    // does nothing.
    if (engine::Node* item = getMenuListFotIndex(index)) {
        if (engine::Node* tick = item->getChildByTag(kTickTag)) tick->setVisible(true);
    }
}

void MenuList::setLabelColor(int index, const engine::Color3B& color) {
    if (index >= 0 && index < static_cast<int>(_labels.size())) _labels[static_cast<size_t>(index)]->setColor(color);
}

void MenuList::setLabelSelected(int index) {
    if (index < 0 || index >= static_cast<int>(_labels.size())) return;
    engine::Label* label = _labels[static_cast<size_t>(index)];
    // The colour doubles as the row's state: a label set to kUnavailableColor keeps it through
    // press and release.
    if (label->getColor() != kUnavailableColor) label->setColor(kMarkedColor);
}

void MenuList::setLabelAllCancel() {
    for (engine::Label* label : _labels) {
        // Any other colour given through setLabelColor therefore lasts only until the next touch
        // on the panel ends.
        if (label->getColor() != kUnavailableColor) label->setColor(kNormalColor);
    }
}

engine::Node* MenuList::getMenuListFotIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_items.size())) return nullptr;
    return _items[static_cast<size_t>(index)];
}

// --- hit tests ------------------------------------------------------------------------

bool MenuList::isMenuListTouchInside(const engine::Touch* touch) const {
    // Three titles make an area of 192 x 144 scaled from the list's origin. getIndexAt answers 0
    // for points outside as well, so the touch handlers make this test first.
    const float h = static_cast<float>(_titles.size()) * _itemHeight;
    return engine::Rect(0, 0, _itemWidth, h).containsPoint(convertToNodeSpace(touch->getLocation()));
}

int MenuList::getIndexAt(const engine::Vec2& p) const {
    const int count = static_cast<int>(_titles.size());
    for (int a = 0; a < count; ++a) {
        // The rectangles grow upwards from the bottom, so the first one hit names the row. With
        // three titles and y = 60 scaled, the heights 0 and 48 miss and 96 hits at a = 2, which
        // gives index 1. The top row has no rectangle of its own: y = 100 misses them all and
        // falls through to 0.
        if (engine::Rect(0, 0, _itemWidth, static_cast<float>(a) * _itemHeight).containsPoint(p)) {
            return a == 0 ? count - 1 : count - a;  // the bottom edge counts for the last item
        }
    }
    return 0;
}

int MenuList::getTouchInMenuIndex(const engine::Touch* touch) const {
    return getIndexAt(convertToNodeSpace(touch->getLocation()));
}

bool MenuList::isInsideTouchLayer(const engine::Touch* touch) const {
    const engine::Size size = _touchLayer->getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(_touchLayer->convertToNodeSpace(touch->getLocation()));
}

// --- touches --------------------------------------------------------------------------

bool MenuList::onLayerTouchBegan(engine::Touch* touch) {
    if (!isInsideTouchLayer(touch)) return false;
    if (isMenuListTouchInside(touch)) {
        _pressedIndex = getTouchInMenuIndex(touch);
        setLabelSelected(_pressedIndex);
    }
    // A press on the padding is claimed too, so it does not reach the listener that closes the
    // list.
    return true;
}

void MenuList::onLayerTouchEnded(engine::Touch* touch) {
    _touchLayer->stopAllActions();
    setLabelAllCancel();
    if (!isInsideTouchLayer(touch) || !isMenuListTouchInside(touch)) return;
    const int i = getTouchInMenuIndex(touch);
    // A release on the row already chosen is ignored, so the same row is not picked twice in a row
    // while the list stays open.
    if (i == _menuCurrIndex) return;
    // Stored before pick runs, because pick hands the delegate the list and no index.
    _menuCurrIndex = i;
    // Press and release must name the same row. Pressed on 1 and released on 2, the choice goes
    // back to -1, so a later full tap on 2 still counts as new.
    if (_pressedIndex != i) {
        _menuCurrIndex = -1;
        return;
    }
    pick(i);
}

void MenuList::pick(int index) {
    const std::string visit = ResourceManager::getInstance()->getLocalizedStringWithKey(kVisitKey);
    // The visit row is known by its localized text, not by its index, and gets this treatment only
    // with an id above 0. It posts the notification and returns, leaving the list open and the
    // delegate untold; with an id of 0 the row goes the way of the others.
    if (index >= 0 && index < static_cast<int>(_titles.size()) && _titles[static_cast<size_t>(index)] == visit &&
        getVisitFuid() > 0) {
        engine::NotificationCenter::getInstance()->postNotification(kVisitNotification,
                                                                    engine::Integer::create(getVisitFuid()));
        return;
    }
    // The delegate may remove the list itself; it must live to the end of this call.
    retain();
    if (_delegate != nullptr) {
        _delegate->menuListIndex(this);
        // The delegate may be cleared during menuListIndex; then this method neither reports a
        // close nor removes the list.
        if (_delegate != nullptr) {
            MenuListDelegate* told = _delegate;
            // Cleared first, so the destructor does not report the end a second time through
            // menuListCloseDelegate.
            _delegate = nullptr;
            told->menuListClose();
            removeFromParent();
        }
    } else {
        removeFromParent();
    }
    // This may free the list, so no code after it, here or after the call in onLayerTouchEnded,
    // may use a member.
    release();
}

// Reports the end for the ways out that left the delegate set, such as removal by the list's own
// closing listener. The delegate is held as a plain pointer, so it must outlive the list or be
// cleared before it goes. The list is already being destroyed during this call, so the delegate
// must not use it any more.
MenuList::~MenuList() {
    if (_delegate == nullptr) return;
    MenuListDelegate* told = _delegate;
    _delegate = nullptr;
    told->menuListCloseDelegate();
}
