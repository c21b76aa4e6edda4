// PulldownMenu: the header, the hanging list with ticks or stars, and the press and release rules of the four types.
#include "UI/PulldownMenu.h"

#include <new>

#include "App/Bridges/PetSoundManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/JigsawSprite.h"
#include "UI/MaterialUtil.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers (scaled).
const engine::Size kButtonSize(44.f, 40.f);
const engine::Size kSectionSize(470.f, 36.f);
constexpr float kItemHeight = 48.f;
// Rows keep this width whatever header width the caller passes, and the hit tests use it too, so
// the drawn rows and the touch area change together here.
constexpr float kItemWidth = 192.f;
constexpr float kPanelY = 4.f;
constexpr float kTitleLeft = 18.f;
constexpr float kFontSize = 17.f;
constexpr float kStarSide = 24.f;
// Measured from centre to centre: with stars 24 wide, a pitch of 28 leaves a gap of 4 between
// neighbours.
constexpr float kStarPitch = 28.f;
constexpr float kHeaderStarRight = 24.f;
constexpr float kItemStarRight = 16.f;
constexpr float kListPadding = 6.f;
constexpr float kListSideMargin = 8.f;
constexpr float kListShadow = 4.f;
constexpr float kItemLabelLeft = 10.f;
constexpr float kTickSide = 32.f;
constexpr float kTickRight = 21.f;
constexpr int kStarCount = 3;

const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kTitleColour(51, 51, 51);
const engine::Color3B kListColour(255, 179, 102);
const engine::Color4B kItemColour(255, 251, 239, 255);
const engine::Color3B kCancelledColour(0, 0, 0);

constexpr const char* kButtonFrame = "button_style_revtrape_small.png";
constexpr const char* kAddIcon = "icon_add.png";
constexpr const char* kArrowDown = "icon_arrowdown.png";
constexpr const char* kArrowUp = "icon_arrowup.png";
constexpr const char* kStarFrame = "icon_ahivement_star.png";
constexpr const char* kTickFrame = "icon_skill_selected.png";
constexpr const char* kMaterial = "meterial_button_backgroud_01.png";
constexpr const char* kClick = "button_click";

void click() { PetSoundManager::getInstance()->playEffect(kClick); }

// The point must be in the space of the node's parent, because that is the space of a bounding
// box; the callers convert into the menu's own space, and the tested nodes are its direct
// children. A null node holds no point, so a menu whose header panel could not be made has no
// touchable header.
bool boxHolds(const engine::Node* node, const engine::Vec2& p) {
    return node != nullptr && node->getBoundingBox().containsPoint(p);
}

} // namespace

PulldownMenu* PulldownMenu::createPulldownMenu(MenuType type, const std::string& title,
                                               const std::vector<std::string>& titles,
                                               const std::vector<int>& numbers, const engine::Size& size) {
    auto* menu = new (std::nothrow) PulldownMenu();
    if (menu == nullptr) return nullptr;
    if (!menu->init(type, title, titles, numbers, size)) {
        delete menu;
        return nullptr;
    }
    // The caller gets no reference of its own: the menu must be added to a parent or retained
    // before the autorelease pool is drained.
    menu->autorelease();
    return menu;
}

PulldownMenu* PulldownMenu::createPulldownMenu(MenuType type, const std::string& title,
                                               const std::vector<std::string>& titles, const engine::Size& size) {
    // With no numbers, a star menu still shows its stars, but createStar returns early and the
    // rows count as unknown, so no star is greyed.
    return createPulldownMenu(type, title, titles, {}, size);
}

PulldownMenu* PulldownMenu::createPulldownMenu(MenuType type, const std::string& title, const engine::Size& size) {
    return createPulldownMenu(type, title, {}, {}, size);
}

// The sizes are set first because the button, the panel, the rows and the hit tests are computed
// from them. The last three calls need the title label, the header stars and the titles to be in
// place already.
bool PulldownMenu::init(MenuType type, const std::string& title, const std::vector<std::string>& titles,
                        const std::vector<int>& numbers, const engine::Size& size) {
    if (!engine::Node::init()) return false;
    _type = type;
    _titles = titles;
    _numbers = numbers;
    _buttonSize = engine::Size(s(kButtonSize.width), s(kButtonSize.height));
    _itemHeight = s(kItemHeight);
    _itemWidth = s(kItemWidth);
    // A section has one fixed header size; the size passed by the caller is ignored for that type.
    _size = type == MenuTypeSection ? engine::Size(s(kSectionSize.width), s(kSectionSize.height)) : size;

    _titleButton = ButtonNormal::createWithFrameName(kButtonFrame, _buttonSize, kBlue,
                                                     type == MenuTypeHeader ? kAddIcon : kArrowDown, true);
    if (_titleButton == nullptr) return false;
    _titleButton->setPosition(_buttonSize.width / 2, _buttonSize.height / 2);
    // A plain header has nothing to open, so its button stays without a listener until
    // addTouchEndedListener supplies the caller's.
    if (type != MenuTypeHeader) {
        _titleButton->addTouchEndedListener([this](engine::Ref*, TouchType) { setButtonCallback(); });
    }
    addChild(_titleButton);

    // The panel starts where the square button ends, so the panel's touch area and the button's
    // lie side by side. Everything placed on the header below adds the button width for the same
    // reason.
    _headerPanel = JigsawSprite::createSpriteImage(engine::Rect(_buttonSize.width, s(kPanelY), _size.width, _size.height),
                                                   kBlue, false);
    if (_headerPanel != nullptr) addChild(_headerPanel);
    const float panelMidY = s(kPanelY) + _size.height / 2;

    _titleLabel = UiUtil::createWithBMFont(title, ResourceManager::getInstance()->getBMFontFileName(), kFontSize,
                                           kTitleColour);
    if (type == MenuTypeHeader) {
        _titleLabel->setPosition(_buttonSize.width + _size.width / 2, panelMidY);
    } else {
        _titleLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        _titleLabel->setPosition(_buttonSize.width + s(kTitleLeft), panelMidY);
    }
    addChild(_titleLabel);

    if (type == MenuTypeStars) {
        for (int i = 0; i < kStarCount; ++i) {
            GreySprite* star = GreySprite::createWithSpriteFrameName(kStarFrame, false);
            if (star == nullptr) break;
            ScaleFactor::setScaleNumber(star, s(kStarSide));
            // Stars run from right to left: before scaling, their centres lie 24, 52 and 80 in
            // from the right edge. _stars[0] is therefore the rightmost one, and createStar relies
            // on that order.
            star->setPosition(_buttonSize.width + _size.width - s(kHeaderStarRight) - s(kStarPitch) * static_cast<float>(i),
                              _titleLabel->getPositionY());
            addChild(star);
            _stars.push_back(star);
        }
    }

    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onMenuTouchBegan(t); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onMenuTouchEnded(t); };
    // A cancelled touch goes through the same release rules as an ended one, so it can toggle the
    // menu or pick an item as well.
    _touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { onMenuTouchEnded(t); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);

    // The current index starts at 0, so for the two list types the first entry of the titles
    // replaces the title argument here. The argument stays visible when the titles are empty, and
    // for a header or a section.
    setTitleName();
    createStar();
    createMenuContent();
    return true;
}

// --- parts ----------------------------------------------------------------------------

void PulldownMenu::setTitleName() {
    // A header and a section keep the title they were created with; their text changes through the
    // overload that takes a string.
    if (_type != MenuTypeList && _type != MenuTypeStars) return;
    if (_menuCurrIndex < 0 || _menuCurrIndex >= static_cast<int>(_titles.size())) return;
    setTitleName(_titles[static_cast<size_t>(_menuCurrIndex)]);
}

void PulldownMenu::setTitleName(const std::string& text) {
    if (_titleLabel != nullptr) _titleLabel->setString(text);
}

void PulldownMenu::createStar() {
    if (_type != MenuTypeStars) return;
    if (_menuCurrIndex < 0 || _menuCurrIndex >= static_cast<int>(_numbers.size())) return;
    const int filled = _numbers[static_cast<size_t>(_menuCurrIndex)];
    // Grey goes to the low indexes, which are the right-hand stars. A count of 2 gives 3 - 2 = 1,
    // so just star 0 is grey and the left two are lit. A count of 0 or less greys the whole row,
    // and 3 or more greys none.
    for (size_t i = 0; i < _stars.size(); ++i) _stars[i]->setGray(static_cast<int>(i) < kStarCount - filled);
}

// The container is made for every type, because addchild and setOpenCallback use it without a null
// check. It starts hidden to match _isOpen, which starts false.
void PulldownMenu::createMenuContent() {
    _listContainer = engine::Node::create();
    addChild(_listContainer);
    _listContainer->setVisible(false);
    if (_type != MenuTypeList && _type != MenuTypeStars) return;

    const int count = static_cast<int>(_titles.size());
    // Three rows give 3 * 48 + 2 * 6 = 156 before scaling. Placing the container at minus this
    // height puts its top edge at y 0 of the menu, so the list hangs below the header.
    const float h = static_cast<float>(count) * _itemHeight + 2 * s(kListPadding);
    _listContainer->setContentSize(engine::Size(_size.width, h));
    _listContainer->setPosition(_buttonSize.width, -h);
    _listContainer->addChild(UiUtil::createShadowBg(kListColour, engine::Size(_size.width, h), ShadowBottomCorner,
                                                    s(kListPadding), s(kListSideMargin), s(kListPadding),
                                                    s(kListSideMargin), s(kListShadow), true));
    for (int i = 0; i < count; ++i) {
        engine::Node* item = createMenuListItem(_titles[static_cast<size_t>(i)], i);
        // Y grows upwards, so the order is turned round to put item 0 on top: of three rows, item
        // 0 sits at 2 * 48 + 6 = 102 and item 2 at 6. _items keeps the order of the titles, so an
        // index means the same in both.
        item->setPosition(s(kListSideMargin), static_cast<float>(count - i - 1) * _itemHeight + s(kListPadding));
        _listContainer->addChild(item);
        _items.push_back(item);
    }
    if (_type == MenuTypeList) addListCloser();
}

// The label and the tick carry tags because the later recolouring and ticking find them by tag
// among the row's children; a row without a tick is simply skipped there.
engine::Node* PulldownMenu::createMenuListItem(const std::string& title, int index) {
    engine::LayerColor* item = engine::LayerColor::create(kItemColour, _itemWidth, _itemHeight);
    MaterialUtil::getInstance()->addMaterial(item, kMaterial);
    engine::Label* label = UiUtil::createWithBMFont(title, ResourceManager::getInstance()->getBMFontFileName(),
                                                    kFontSize, kTitleColour);
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    label->setPosition(s(kItemLabelLeft), _itemHeight / 2);
    item->addChild(label, 0, kItemLabelTag);
    // The dotted line lies on the lower edge of a row and separates it from the next one, so the
    // last row goes without.
    if (index != static_cast<int>(_titles.size()) - 1) {
        engine::Node* line = UiUtil::createDottedLine(_itemWidth - s(kItemLabelLeft));
        line->setPosition(s(kItemLabelLeft), 0);
        item->addChild(line);
    }
    if (engine::Sprite* tick = engine::Sprite::createWithSpriteFrameName(kTickFrame)) {
        ScaleFactor::setScaleNumber(tick, s(kTickSide));
        tick->setPosition(_itemWidth - s(kTickRight), _itemHeight / 2);
        // A star list starts with its ticks hidden, even on the current item, and releaseStars
        // does not show one either.
        tick->setVisible(_type != MenuTypeStars && index == _menuCurrIndex);
        item->addChild(tick, 0, kItemTickTag);
    }
    if (_type == MenuTypeStars) {
        // There may be fewer numbers than titles. The range test comes first in the condition
        // below, so a row without a number is not looked up and its stars stay ungreyed.
        const bool known = index < static_cast<int>(_numbers.size());
        for (int j = 0; j < kStarCount; ++j) {
            GreySprite* star = GreySprite::createWithSpriteFrameName(kStarFrame, false);
            if (star == nullptr) break;
            ScaleFactor::setScaleNumber(star, s(kStarSide));
            star->setPosition(_itemWidth - s(kItemStarRight) - s(kStarPitch) * static_cast<float>(j), label->getPositionY());
            star->setGray(known && j < kStarCount - _numbers[static_cast<size_t>(index)]);
            item->addChild(star);
        }
    }
    return item;
}

void PulldownMenu::addListCloser() {
    // Closes an open list when a touch ends away from the header, the button and the list.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Leaving the touch unswallowed lets the menu's own listener receive it as well, which the
    // release rules depend on.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return isTouchInside(t); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
        if (!isTouchInside(t) && !isTouchButton(t) && !isMenuListTouchInside(t) && _isOpen) setOpenCallback(false);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  _listContainer);
}

// The container takes the size of the node added last, not the sum of several. For a section
// createMenuContent returns before placing the container, so it stays at its default position and
// the content is laid out from there.
void PulldownMenu::addchild(engine::Node* node) {
    if (node == nullptr) return;
    _listContainer->addChild(node);
    _listContainer->setContentSize(node->getContentSize());
}

// A header can be pressed in two places: the button calls the listener directly, and the panel
// reaches it through report(). For the other types the button is already bound to opening and
// closing, so the listener is stored and called through report() alone.
void PulldownMenu::addTouchEndedListener(const BaseButton::Listener& listener) {
    _touchEndedListener = listener;
    if (_type == MenuTypeHeader) _titleButton->addTouchEndedListener(listener);
}

// This disables the button and leaves its listener registered. The header panel is handled by the
// menu's own touch listener and goes on responding.
void PulldownMenu::removeButtonLister() { _titleButton->setEnabled(false); }

// An index that matches no row, such as -1, hides the ticks of the whole list.
void PulldownMenu::showOnlyTick(int index) {
    for (size_t i = 0; i < _items.size(); ++i) {
        if (engine::Node* tick = _items[i]->getChildByTag(kItemTickTag)) tick->setVisible(static_cast<int>(i) == index);
    }
}

// Sets the choice from code without reporting it, opening or closing the list, or updating the
// header stars. The index is stored unchecked: one outside the titles leaves the header text alone
// and clears the ticks, yet getMenuCurrIndex() returns it.
void PulldownMenu::setMenuSelected(int index) {
    _menuCurrIndex = index;
    setTitleName();
    showOnlyTick(index);
}

// Just the ticks go; the current index and the header text stay as they were.
void PulldownMenu::setMenuSelectedAllCancel() { showOnlyTick(-1); }

// Colours the row under the finger. The mark stays until setLabelAllCancel() runs, which
// releaseList does first thing on release.
void PulldownMenu::setLabelSelected(int index) {
    if (index < 0 || index >= static_cast<int>(_items.size())) return;
    if (engine::Node* label = _items[static_cast<size_t>(index)]->getChildByTag(kItemLabelTag)) label->setColor(kMarkedColor);
}

void PulldownMenu::setLabelAllCancel() {
    for (engine::Node* item : _items) {
        if (engine::Node* label = item->getChildByTag(kItemLabelTag)) label->setColor(kCancelledColour);
    }
}

// --- open and close -------------------------------------------------------------------

void PulldownMenu::report() {
    if (!_touchEndedListener) return;
    const BaseButton::Listener keep = _touchEndedListener;  // the call may replace it
    // The listener gets no index or open state as an argument and has to read them from the menu,
    // so callers of report() must finish their own changes first.
    keep(this, TouchReleased);
}

void PulldownMenu::setOpenCallback(bool notify) {
    // This flips the state and does not set it, so a caller that means to close must know that the
    // list is open.
    _isOpen = !_isOpen;
    if (_isCloseOpen == 0) return;
    _listContainer->setVisible(_isOpen);
    _titleButton->setIconName(_isOpen ? kArrowUp : kArrowDown);
    // The report comes after the container and the arrow have changed, so a listener sees the
    // finished state. A section reports even when notify is false, which is how a press on its
    // square button reaches the caller.
    if (notify || _type == MenuTypeSection) report();
}

// Opening or closing a list is not a choice, so nothing is reported for it; a section is reported
// by setOpenCallback itself.
void PulldownMenu::setButtonCallback() { setOpenCallback(false); }

// --- hit tests ------------------------------------------------------------------------

bool PulldownMenu::isTouchInside(const engine::Touch* touch) const {
    return boxHolds(_headerPanel, convertToNodeSpace(touch->getLocation()));
}

bool PulldownMenu::isTouchButton(const engine::Touch* touch) const {
    return boxHolds(_titleButton, convertToNodeSpace(touch->getLocation()));
}

// The touch area is the plain block of rows: three items give y from -144 to 0 before scaling.
// getTouchInMenuIndex() divides the same block, so the two must change together.
bool PulldownMenu::isMenuListTouchInside(const engine::Touch* touch) const {
    const float h = static_cast<float>(_titles.size()) * _itemHeight;
    return engine::Rect(_buttonSize.width, -h, _itemWidth, h).containsPoint(convertToNodeSpace(touch->getLocation()));
}

// Tries ever taller rectangles that share the bottom edge of the block, and the first one holding
// the point tells the row. With three rows of 48, y -60 misses the one reaching -96 and lies in
// the one reaching -48, where a is 2, giving item 3 - 2 = 1. A point on a shared edge goes to the
// lower row.
int PulldownMenu::getTouchInMenuIndex(const engine::Touch* touch) const {
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const int count = static_cast<int>(_titles.size());
    const float bottom = -static_cast<float>(count) * _itemHeight;
    for (int a = 0; a < count; ++a) {
        if (engine::Rect(_buttonSize.width, bottom, _itemWidth, static_cast<float>(a) * _itemHeight).containsPoint(p)) {
            return a == 0 ? count - 1 : count - a;  // the bottom edge counts for the last item
        }
    }
    // The top row is what remains when no rectangle matched. A point outside the list also ends
    // here, so callers check isMenuListTouchInside() first.
    return 0;
}

// --- touches --------------------------------------------------------------------------

bool PulldownMenu::onMenuTouchBegan(engine::Touch* touch) {
    if (!isVisible()) return false;
    const bool header = isTouchInside(touch);
    // While the list is closed, and for the types without rows, the header panel is the whole
    // touch area. The square button lies outside the panel, so its touches are not claimed here.
    if (_type == MenuTypeHeader || _type == MenuTypeSection || !_isOpen) return header;
    const bool onList = isMenuListTouchInside(touch);
    if (onList) {
        // Remembered so that releaseList can compare the row pressed with the row released.
        _pressedIndex = getTouchInMenuIndex(touch);
        setLabelSelected(_pressedIndex);
    }
    return header || onList;
}

void PulldownMenu::onMenuTouchEnded(engine::Touch* touch) {
    // The caller's listener may remove the menu; it must live to the end of this call.
    retain();
    switch (_type) {
    case MenuTypeHeader:
        if (_touchEndedListener && isTouchInside(touch)) {
            click();
            report();
        }
        break;
    case MenuTypeList:
        releaseList(touch);
        break;
    case MenuTypeSection:
        // A section toggles just when the finger also lifts on the panel; sliding off before the
        // release leaves it as it was.
        if (isTouchInside(touch)) {
            setOpenCallback(true);
            click();
        }
        break;
    case MenuTypeStars:
        releaseStars(touch);
        break;
    default:
        break;
    }
    // Balances the retain above. The menu may be freed here, so no member may be used after this
    // call.
    release();
}

void PulldownMenu::releaseList(engine::Touch* touch) {
    setLabelAllCancel();
    // A release on the header or away from the rows toggles the list without a report, because
    // nothing was chosen.
    if (isTouchInside(touch) || !isMenuListTouchInside(touch)) {
        setOpenCallback(false);
        click();
        return;
    }
    const int i = getTouchInMenuIndex(touch);
    // Releasing on the current item does nothing and leaves the list open, except for item 0,
    // which goes on and can be chosen again, with a new report.
    if (i == _menuCurrIndex && i != 0) return;
    _menuCurrIndex = i;
    if (i != _pressedIndex) return;
    click();
    setTitleName();
    createStar();
    showOnlyTick(i);
    // The header text and the tick are already updated when this closes the list and reports, so
    // the listener reads the new choice.
    setOpenCallback(true);
}

void PulldownMenu::releaseStars(engine::Touch* touch) {
    if (isTouchInside(touch)) {
        setOpenCallback(false);
        click();
        return;
    }
    // A release away from the header and the rows is ignored, so unlike in releaseList an open
    // list stays open.
    if (!isMenuListTouchInside(touch)) return;
    const int i = getTouchInMenuIndex(touch);
    // Choosing the current item again does nothing, and here that includes item 0.
    if (i == _menuCurrIndex) return;
    // The row of the release decides, without a look at _pressedIndex: pressing row 0 and lifting
    // on row 2 picks row 2.
    _menuCurrIndex = i;
    click();
    setTitleName();
    createStar();
    // The header text and stars are set before this, because the listener runs inside the call.
    setOpenCallback(true);
}
