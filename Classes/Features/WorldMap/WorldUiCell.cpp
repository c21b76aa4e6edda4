// WorldUiCell: building and refreshing a quest row and answering its two buttons.
#include "Features/WorldMap/WorldUiCell.h"

#include <new>

#include "Features/WorldMap/WorldMapCommon.h"
#include "Foundation/ScaleFactor.h"
#include "Model/QuestManager.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/DataDef.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/UiUtilPanels.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

using worldmap::s;

namespace {

// The row's numbers, on the reference screen.
constexpr float kWidth = 504, kHeight = 91;
constexpr float kTitleX = 56, kTitleY = 62;
constexpr float kPriceIconX = 70, kPriceY = 26, kPriceIconSide = 28, kPriceTextX = 90;
constexpr float kViewSide = 44, kViewX = 300;
constexpr float kAdventureW = 138, kAdventureH = 47, kAdventureX = 420;
constexpr float kHookSide = 32, kHookX = 18;
constexpr float kShadow = 4;
constexpr int kEnergy = 1005;
const engine::Color3B kRowColor(242, 207, 137);

constexpr const char* kLockedTip = "TXT_KINGDOMS_QUEST_UNLOCK_TIPS";

// A missing quest gives -1, which matches neither the finished state nor 0, so callers need no
// null test of their own.
int state(const ZQUserQuest* q) { return q != nullptr ? q->getState() : -1; }

}  // namespace

// Until autorelease the row has no other owner, so a failed init deletes it directly; the
// destructor then releases whichever quests were already held.
WorldUiCell* WorldUiCell::create(ZQUserQuest* quest, ZQUserQuest* previous) {
    auto* cell = new (std::nothrow) WorldUiCell();
    if (cell == nullptr) return nullptr;
    if (!cell->initCell(quest, previous)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// The observer registered in initCell must go before the memory does, or a later "UNLOCK_CLOUD"
// would reach a dead row. The centre is only peeked at, so a teardown without one skips this step.
WorldUiCell::~WorldUiCell() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    if (_quest != nullptr) _quest->release();
    if (_previous != nullptr) _previous->release();
}

// Swaps the retained quest in a slot, which may be _quest or _previous. The new quest is retained
// before the old one is released, and passing the same pointer changes no count.
void WorldUiCell::hold(ZQUserQuest*& slot, ZQUserQuest* quest) {
    if (quest == slot) return;
    if (quest != nullptr) quest->retain();
    if (slot != nullptr) slot->release();
    slot = quest;
}

// The quests are held first and fill runs last, because fill reads them and writes to the labels,
// the background and both buttons built in between.
bool WorldUiCell::initCell(ZQUserQuest* quest, ZQUserQuest* previous) {
    if (!engine::Node::init()) return false;
    const engine::Size size(s(kWidth), s(kHeight));
    setContentSize(size);
    hold(_quest, quest);
    hold(_previous, previous);

    _background = UiUtil::createShadowBg(kRowColor, size, 0, 0.f, 0.f, 0.f, 0.f, s(kShadow), false);
    if (_background != nullptr) addChild(_background);
    _titleLabel = worldmap::bmLabel("", 17, worldmap::kDarkText);
    _titleLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    _titleLabel->setPosition(s(kTitleX), s(kTitleY));
    addChild(_titleLabel, 2);
    _priceLabel = worldmap::bmLabel("", 17, engine::Color3B::WHITE);
    _priceLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    _priceLabel->setPosition(s(kPriceTextX), s(kPriceY));
    addChild(_priceLabel, 2);

    _toView = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(kViewSide), s(kViewSide)),
                                                worldmap::kBlue, "icon_magnifying.png", true);
    if (_toView != nullptr) {
        _toView->setPosition(s(kViewX), size.height / 2);
        // The callback member is read at the tap, not copied here, so one set after the row is
        // created still takes effect.
        _toView->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) tapped(_toView, _toViewCallback);
        });
        addChild(_toView, 3);
    }
    // Set before the first fill, since updateAdventureBut compares this colour and applies it
    // again.
    _viewColor = worldmap::kBlue;
    _adventure = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kAdventureW), s(kAdventureH)),
                                      worldmap::kBlue, worldmap::text("TXT_BASE_ADVENTURE"), -1);
    if (_adventure != nullptr) {
        _adventure->setPosition(s(kAdventureX), size.height / 2);
        _adventure->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) tapped(_adventure, _adventureCallback);
        });
        addChild(_adventure, 3);
    }
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(WorldUiCell::unlockCloud),
                                                           "UNLOCK_CLOUD", nullptr);
    fill(false);
    return true;
}

// Null means keep, so this call can replace a held quest but cannot empty a slot.
void WorldUiCell::updateContent(ZQUserQuest* quest, ZQUserQuest* previous) {
    if (quest != nullptr) hold(_quest, quest);
    if (previous != nullptr) hold(_previous, previous);
    fill(true);
}

void WorldUiCell::unlockCloud(engine::Ref* /*sender*/) { updateContent(nullptr, nullptr); }

// Shared by the first build (refresh false) and every later update. The row's own quest sets the
// buttons first and the quest above is judged last, so its verdict wins: with an own state of 0
// and a finished quest above, the buttons are greyed and then opened again.
void WorldUiCell::fill(bool refresh) {
    const ZQQuestInfo* info = _quest != nullptr ? _quest->getQuestInfo() : nullptr;
    if (_background != nullptr) {
        const bool sought = _quest != nullptr && worldmap::isSoughtQuest(_quest->getQiid());
        const engine::Color3B tint = sought ? worldmap::kOrange : kRowColor;
        // When the panel has a separate body node, only that is tinted; otherwise the colour goes
        // on the background itself.
        if (engine::Node* body = _background->getChildByTag(UiUtil::kPanelBodyTag)) {
            body->setColor(tint);
        } else {
            _background->setColor(tint);
        }
    }
    _titleLabel->setString(worldmap::text("TXT_BASE_QUEST") + " #" + std::to_string(info != nullptr ? info->getSort() : 0));
    const int payMode = info != nullptr ? info->getPaymode() : 0;
    // The icon is made once and kept by later refreshes, even for a quest with another pay mode.
    // When none could be made, the next fill tries again.
    if (_priceIcon == nullptr) {
        const std::string icon = UiUtil::getResourceIconName(payMode);
        _priceIcon = icon.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(icon);
        if (_priceIcon != nullptr) {
            ScaleFactor::setScaleNumber(_priceIcon, s(kPriceIconSide));
            _priceIcon->setPosition(s(kPriceIconX), s(kPriceY));
            addChild(_priceIcon, 2);
        }
    }
    // Without an account the amount counts as 0, so a price above 0 shows in the short colour.
    const int held = myAccount != nullptr ? myAccount->getResourceValue(refresh ? kEnergy : payMode) : 0;
    showPrice(held);

    const int st = state(_quest);
    if (st == kFinishedState) {
        updateAdventureBut(1);
    } else if (!refresh || st == 0) {
        updateAdventureBut(0);
    } else if (_adventure != nullptr) {
        _adventure->setText("");
    }
    showHook(st == kFinishedState);
    const int before = state(_previous);
    // A row with no quest above it is opened here only on a refresh; the first build leaves it
    // grey unless its own quest is finished.
    if (before == kFinishedState || (refresh && _previous == nullptr)) updateAdventureBut(1);
}

// Holding exactly the price is enough: 5 held against 5 stays white, 4 against 5 turns to the
// short colour. Without quest info the price is 0.
void WorldUiCell::showPrice(int held) {
    const ZQQuestInfo* info = _quest != nullptr ? _quest->getQuestInfo() : nullptr;
    const int price = info != nullptr ? info->getPrice() : 0;
    _priceLabel->setString(std::to_string(price));
    _priceLabel->setColor(held < price ? worldmap::kShort : engine::Color3B::WHITE);
}

// The tick is created the first time it is needed; afterwards it is only shown or hidden, so
// refreshes never stack several.
void WorldUiCell::showHook(bool on) {
    if (!on) {
        if (_hookIcon != nullptr) _hookIcon->setVisible(false);
        return;
    }
    if (_hookIcon == nullptr) {
        _hookIcon = engine::Sprite::createWithSpriteFrameName("icon_skill_selected.png");
        if (_hookIcon == nullptr) return;
        ScaleFactor::setScaleNumber(_hookIcon, s(kHookSide));
        // The margin of 18 plus half the side of 32 gives x = 34 in reference units.
        _hookIcon->setPosition(s(kHookX) + s(kHookSide) / 2, getContentSize().height / 2);
        addChild(_hookIcon, 4, kHookTag);
    }
    _hookIcon->setVisible(true);
}

// Any value but 0 opens the row. Greying leaves _viewColor alone, so a green view button comes
// back green on the next opening, while every other colour falls back to blue.
void WorldUiCell::updateAdventureBut(int on) {
    const bool grey = on == 0;
    if (_adventure != nullptr) {
        _adventure->setGrayToTouch(grey);
        if (!grey) _adventure->setColor(worldmap::kBlue);
    }
    if (!grey && _viewColor != worldmap::kGreen) _viewColor = worldmap::kBlue;
    if (_toView != nullptr && !grey) _toView->setColor(_viewColor);
    setViewGrey(grey);
}

// The colour is stored as well as shown, because the next opening paints the button from
// _viewColor.
void WorldUiCell::setViewToButtonColor(const engine::Color3B& color) {
    _viewColor = color;
    if (_toView != nullptr) _toView->setColor(color);
}

void WorldUiCell::setViewGrey(bool grey) {
    if (_toView != nullptr) _toView->setGrayToTouch(grey);
}

// A button that could not be created counts as grey, so a caller never takes it for usable.
bool WorldUiCell::isAdventureGrey() const { return _adventure == nullptr || _adventure->getIsGrayTouch(); }

bool WorldUiCell::isViewGrey() const { return _toView == nullptr || _toView->getIsGrayTouch(); }

// Grey is tested here because greyed buttons still report touches; the tap then ends in the toast
// and never reaches the callback. An unset callback is ignored.
void WorldUiCell::tapped(ButtonNormal* button, const Callback& fn) {
    if (button == nullptr) return;
    if (button->getIsGrayTouch()) {
        toastKey(kLockedTip, worldmap::kToastOrange);
        return;
    }
    if (fn) fn(this);
}
