// TableUi and TableButton: tab layout, the tap rules of the bar, the chosen look and the badges.
#include "UI/TableUi.h"

#include <algorithm>
#include <new>

#include "App/Bridges/PetSoundManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "UI/MaterialUtil.h"
#include "UI/UiUtil.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers (scaled unless noted).
constexpr float kTabWidth = 168.f;
constexpr float kTabGap = 3.f;
constexpr float kTabHeight = 50.f;
constexpr float kShadowShorter = 6.f;
constexpr float kShadowLeft = 4.f;
constexpr float kShadowDown = 5.f;
constexpr int kStartFontSize = 20;
constexpr float kUnderlineInset = 15.f;  // unscaled
// Half of kUnderlineInset, so a line starting at this x leaves 7.5 points free at both ends of the
// tab.
constexpr float kUnderlineX = 7.5f;      // unscaled
constexpr float kUnderlineHeight = 3.f;
constexpr float kBadgeSide = 26.f;
constexpr float kBadgeRight = 8.f;
constexpr float kBadgeTop = 6.f;
constexpr float kBadgeNumberRight = 7.f;
constexpr float kBadgeNumberTop = 5.f;
constexpr float kBadgeNumberSize = 16.f;

constexpr const char* kShadowFrame = "9sprites_window_title_shadow_01.png";
constexpr const char* kBackgroundFrame = "9sprites_window_title_background_01.png";
constexpr const char* kMaterial = "meterial_button_backgroud_01.png";
constexpr const char* kBadgeFrame = "button_tips.png";
constexpr const char* kClick = "button_click";

const engine::Color3B kUnderlineColour(242, 146, 41);
const engine::Color3B kUnchosenText(170, 249, 255);
const engine::Color3B kChosenButton(126, 210, 34);
const engine::Color3B kButtonBlue(90, 170, 197);

// A nine-slice whose stretchable part is the frame's one-point middle column.
engine::Scale9Sprite* middleColumnSlice(const char* name) {
    // Gives null when the cache has no frame of that name; both callers then leave the sprite out
    // and carry on.
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr) return nullptr;
    const engine::Size f = frame->getOriginalSize();
    // The cap rectangle spans the full height, so only the middle column is stretched sideways. A
    // frame 21 wide gives x = (21 - 1) / 2 = 10 and width 1, which leaves 10 points unstretched on
    // each side.
    return engine::Scale9Sprite::createWithSpriteFrame(frame, engine::Rect((f.width - 1) / 2, 0, 1, f.height));
}

} // namespace

// --- TableButton ----------------------------------------------------------------------

TableButton* TableButton::createTableButton(const std::string& title, const engine::Size& size, int fontSize) {
    auto* tab = new (std::nothrow) TableButton();
    if (tab == nullptr) return nullptr;
    // Until autorelease() is called the new object belongs to this function alone, so a failed
    // set-up deletes it directly.
    if (!tab->init() || !tab->initButton(title, size, fontSize)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// Children are laid out from (0, 0) to `size`, so the tab is positioned by its lower left corner.
// Without the background frame the tab still gets its title and underline.
bool TableButton::initButton(const std::string& title, const engine::Size& size, int fontSize) {
    const engine::Vec2 middle(size.width / 2, size.height / 2);
    if (engine::Scale9Sprite* background = middleColumnSlice(kBackgroundFrame)) {
        background->setPreferredSize(size);
        background->setPosition(middle);
        addChild(background);
        MaterialUtil::getInstance()->addMaterial(background, kMaterial);
    }
    setContentSize(size);
    _titleLabel = UiUtil::createWithBMFont(title, static_cast<float>(fontSize), engine::Color3B::WHITE);
    _titleLabel->setPosition(middle);
    addChild(_titleLabel);
    _underline = UiUtil::createLine(kUnderlineColour, engine::Size(size.width - kUnderlineInset, s(kUnderlineHeight)));
    _underline->setPosition(kUnderlineX, 0);
    addChild(_underline);
    // Comes last because setChooseState skips a label or underline that does not exist yet, which
    // would leave the tab without its unchosen look.
    setChooseState(false);
    return true;
}

void TableButton::setChooseState(bool chosen) {
    ResourceManager* resources = ResourceManager::getInstance();
    if (_titleLabel != nullptr) {
        _titleLabel->setBMFontFilePath(chosen ? resources->getBMFontFileNameByShadow() : resources->getBMFontFileName());
        _titleLabel->setColor(chosen ? engine::Color3B::WHITE : kUnchosenText);
    }
    if (_underline != nullptr) _underline->setVisible(chosen);
}

// Works by finding the two named children. The first positive n builds them, later calls change
// only text and visibility: 3 builds the badge, 0 hides it, 5 shows it again with the new number.
void TableButton::setRightUpNum(int n) {
    engine::Node* badge = getChildByName(kBadgeName);
    auto* number = getChildByName<engine::Label*>(kBadgeNumberName);
    if (badge != nullptr && number != nullptr) {
        if (n > 0) number->setString(UiUtil::IntToSting(n));
        badge->setVisible(n > 0);
        number->setVisible(n > 0);
        return;
    }
    // With just one of the two children present nothing is built, so no second child of the same
    // name is added. A first call with n <= 0 builds nothing either.
    if (badge != nullptr || number != nullptr || n <= 0) return;
    engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName(kBadgeFrame);
    if (bg == nullptr) return;
    const float frameWidth = bg->getContentSize().width;
    // One factor for both sides, taken from the width: a 52-point frame shown at 26 points gets
    // scale 0.5. The check on the width avoids a division by zero.
    if (frameWidth > 0) bg->setScale(s(kBadgeSide) / frameWidth);
    const engine::Size size = getContentSize();
    bg->setPosition(size.width - s(kBadgeRight), size.height - s(kBadgeTop));
    // The names given here and to the number below are what the next call looks up; a changed name
    // would make each call build another badge.
    addChild(bg, 0, std::string(kBadgeName));
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(),
                                               UiUtil::IntToSting(n), kBadgeNumberSize, engine::Color3B::WHITE);
    label->setPosition(size.width - s(kBadgeNumberRight), size.height - s(kBadgeNumberTop));
    addChild(label, 0, std::string(kBadgeNumberName));
}

// --- TableUi --------------------------------------------------------------------------

TableUi* TableUi::createTabelUi(TableType type, const std::vector<std::string>& titles, float unused) {
    auto* bar = new (std::nothrow) TableUi();
    if (bar == nullptr) return nullptr;
    if (!bar->init() || !bar->initTabelUi(type, titles, unused)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

TableUi* TableUi::createTabelUi(const std::vector<std::string>& titles, float unused) {
    return createTabelUi(TableTypeTitle, titles, unused);
}

int TableUi::getFontSize(const std::vector<std::string>& titles) {
    int size = kStartFontSize;
    // The size found so far is the starting size for the next title, so it can only shrink: if the
    // second title needs 17, the third starts at 17. An empty list gives 20.
    for (const std::string& title : titles) size = std::min(size, UiUtil::getWidthFontSize(title, size, s(kTabWidth)));
    return size;
}

bool TableUi::initTabelUi(TableType type, const std::vector<std::string>& titles, float /*unused*/) {
    _type = type;
    _titles = titles;
    // Cutting to an int can lose part of the gap: with s(3) = 4.5 and s(168) = 252 the pitch is
    // 256, not 256.5. Layout and getChooseIndex both use this value, so the drawn tabs and the hit
    // areas line up.
    _titleInterval = static_cast<int>(s(kTabGap) + s(kTabWidth));
    const engine::Size tab(s(kTabWidth), s(kTabHeight));
    // The width counts a gap after the last tab too: three tabs at pitch 171 give 513, while the
    // last tab ends at 510.
    setContentSize(engine::Size(static_cast<float>(titles.size()) * static_cast<float>(_titleInterval), tab.height));
    _origin = engine::Vec2::ZERO;
    const int fontSize = getFontSize(titles);

    for (size_t i = 0; i < titles.size(); ++i) {
        const float x = static_cast<float>(i) * static_cast<float>(_titleInterval);
        const int tag = static_cast<int>(i);
        engine::Node* node = nullptr;
        if (type == TableTypeButton) {
            ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeParalle, tab, kButtonBlue, titles[i], -1);
            if (button == nullptr) continue;
            button->setEnabled(false);  // only the bar reacts to touches
            // A ButtonNormal is placed by its middle, a TableButton further down by its lower left
            // corner, hence the different positions for the same slot.
            button->setPosition(x + tab.width / 2, tab.height / 2);
            node = button;
        } else {
            if (engine::Scale9Sprite* shadow = middleColumnSlice(kShadowFrame)) {
                // With a tab height of 50 the shadow is 44 high and centred at 22 - 5 = 17, so it
                // reaches from -5 to 39 and shows below the tab. As a child of the bar at z -1 it
                // lies behind the tabs.
                const float h = tab.height - s(kShadowShorter);
                shadow->setPreferredSize(engine::Size(tab.width, h));
                shadow->setPosition(x + tab.width / 2 - s(kShadowLeft), h / 2 - s(kShadowDown));
                addChild(shadow, -1);
            }
            TableButton* button = TableButton::createTableButton(titles[i], tab, fontSize);
            if (button == nullptr) continue;
            button->setPosition(x, 0);
            node = button;
        }
        // setRightNum finds a tab by this tag.
        node->setTag(tag);
        addChild(node);
        // These are plain pointers; the bar's child list is what keeps the nodes alive, so a tab
        // must not be removed from the bar while it is listed here.
        _tabs.push_back(node);
    }
    setDefaultSelectIndex(0);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The lambdas call virtual handlers, so a subclass changes the touch behaviour by overriding
    // them without touching the listener.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTableTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTableTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTableTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Changes the index and the look without a sound or a call to the delegate. All tabs are
// repainted, so the previously chosen one needs no special handling.
void TableUi::setDefaultSelectIndex(int index) {
    if (index < 0) return;
    _touchIndex = index;
    for (size_t j = 0; j < _tabs.size(); ++j) {
        const bool chosen = static_cast<int>(j) == index;
        if (_type == TableTypeButton) {
            _tabs[j]->setColor(chosen ? kChosenButton : kButtonBlue);
        } else if (auto* tab = dynamic_cast<TableButton*>(_tabs[j])) {
            tab->setChooseState(chosen);
        }
    }
}

void TableUi::setRightNum(int index, int number) {
    const auto it = std::find_if(_tabs.begin(), _tabs.end(), [index](const engine::Node* n) { return n->getTag() == index; });
    if (it == _tabs.end()) return;
    if (_type == TableTypeButton) {
        if (auto* button = dynamic_cast<ButtonNormal*>(*it)) button->setNumber(number);
    } else if (auto* tab = dynamic_cast<TableButton*>(*it)) {
        tab->setRightUpNum(number);
    }
}

int TableUi::getChooseIndex(const engine::Touch* touch) const {
    // In the bar's own space the test still holds when the bar or its parents are moved or scaled.
    // With pitch 171 and width 168, x = 100 gives tab 0, x = 169.5 falls in the gap and gives -1,
    // x = 200 gives tab 1.
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    int found = -1;
    for (size_t i = 0; i < _tabs.size(); ++i) {
        const engine::Rect hit(static_cast<float>(i) * static_cast<float>(_titleInterval) + _origin.x, _origin.y,
                               s(kTabWidth), s(kTabHeight));
        if (hit.containsPoint(p)) found = static_cast<int>(i);
    }
    return found;
}

void TableUi::setTabsEnabled(bool on) {
    _tabsEnabled = on;
    // Forgets a press already under way, so its release picks nothing; a new press is needed even
    // when the tabs are switched on again at once.
    _pressedIndex = -1;
}

bool TableUi::onTableTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // A press on no tab, or while the tabs are off, is stored as -1. The touch is claimed all the
    // same, since only a claimed touch has its release reported.
    _pressedIndex = _tabsEnabled ? getChooseIndex(touch) : -1;
    return true;
}

void TableUi::onTableTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void TableUi::onTableTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    const int i = getChooseIndex(touch);
    // Only the start and the end of the touch are compared, so sliding off a tab and back still
    // picks it. The test for -1 is needed because a press and a release that both miss the tabs
    // would otherwise count as equal.
    if (i != _pressedIndex || _pressedIndex == -1) return;
    // The delegate may take the bar off its window; it must live to the end of this call.
    retain();
    if (i == _touchIndex) {
        if (_delegate != nullptr) _delegate->onceSelected(this);
    } else {
        PetSoundManager::getInstance()->playEffect(kClick);
        // Set before the callback, because the delegate reads the new choice from getTouchIndex().
        // The look follows after the callback, so while _isFristChangeState is on, i wins over a
        // selection the delegate makes inside tableIndex.
        _touchIndex = i;
        if (_delegate != nullptr) _delegate->tableIndex(this);
        if (_isFristChangeState) setDefaultSelectIndex(i);
    }
    release();
}
