// OperationBuildMenu: which buttons a building gets, their prices, the slide-in and slide-out and the one-second refresh.
#include "Scene/Town/OperationBuildMenu.h"

#include <array>
#include <vector>

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/BuildingManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ResourceType.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/BaseLayer.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "UI/ButtonNormal.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers, in device units (scaled).
constexpr float kButtonSide = 110.f;  // B
constexpr float kButtonGap = 12.f;
constexpr float kRiseY = 18.f;
constexpr float kRestY = 12.f;
constexpr float kIconSide = 48.f;
constexpr float kIconY = 64.f;
// Seed and harvest buttons are this size, yet placeButtons spaces every button by kButtonSide, so
// a 102-unit farm button sits in a 110-unit cell.
constexpr float kFarmSide = 102.f;
constexpr float kFarmIconSide = 88.f;
constexpr float kTitleFontSize = 18.f;
constexpr float kTitleY = 10.f;
constexpr float kPriceFontSize = 18.f;
constexpr float kPriceIconSide = 24.f;
constexpr float kPriceIconInset = 12.f;
constexpr float kPriceRight = 26.f;
constexpr float kNumberBelowTop = 12.f;
constexpr float kRowTitleFontSize = 30.f;
constexpr float kRowTitleAbove = 16.f;
constexpr uint8_t kDimmed = 70;
constexpr uint8_t kOpaque = 255;

constexpr const char* kButtonFrame = "itembutton_small.png";
constexpr const char* kFarmFrame = "button_circle_for_farmland.png";
const engine::Color3B kButtonTint(90, 170, 197);
const engine::Color3B kSeedTint(203, 189, 159);
const engine::Color3B kHarvestTint(118, 169, 167);
const engine::Color3B kShort(255, 0, 0);
constexpr const char* kUpdateKey = "updateMenus";

struct Look {
    const char* picture;
    const char* title;
};
// Indexed directly by the value of OperationBuildButtonType, so the rows must keep the order of
// the enumerators: type 8 reads the ninth row, the research picture.
constexpr std::array<Look, OperationBuildButtonTypeCount> kLooks = {{
    {"icon_gems.png", ""},
    {"icon_building_info.png", "TXT_BASE_INFO"},
    {"icon_building_upgrade.png", "TXT_BASE_UPGRADE"},
    {"icon_cancel.png", "TXT_BASE_CANCEL"},
    {"icon_gcoin.png", "TXT_BASE_COLLECT"},
    {"icon_foods.png", "TXT_BASE_COLLECT"},
    {"icon_gems.png", "TXT_BASE_FINISH_NOW"},
    {"icon_gems.png", "TXT_BASE_FINISH_NOW"},
    {"icon_research.png", "TXT_BASE_RESEARCH"},
    {"icon_reskin.png", "TXT_BASE_RESKIN"},
    {"icon_currentpet.png", "TXT_BASE_PET"},
    {"icon_fusion.png", "TXT_BASE_FUSION"},
    {"icon_love.png", "TXT_BASE_LOVE"},
    {"icon_receive.png", "TXT_BASE_RECEIVE1"},
    {"icon_building_upgrade.png", "TXT_BASE_REMOVE"},
    {"icon_sale.png", "TXT_BASE_SELL"},
    {"icon_mainscene_ripe.png", ""},
    {"icon_mainscene_reap.png", ""},
    {"icon_love.png", "TXT_BASE_COLLECT"},
    {"icon_gems.png", "TXT_BASE_COLLECT"},
    {"icon_arena2.png", "TXT_BASE_ENTER"},
    {"icon_my_pets.png", "TXT_BASE_ASSIGN"},
}};
static_assert(kLooks.size() == OperationBuildButtonTypeCount, "one look per operation");

// The range check keeps a number from outside the table from reading past its end: -1 and 22 both
// give the row of OperationBuildInfo, while 21 is the last one read as itself.
const Look& lookOf(int type) {
    return type >= 0 && type < OperationBuildButtonTypeCount ? kLooks[static_cast<size_t>(type)]
                                                             : kLooks[OperationBuildInfo];
}

int held(int resource) { return myAccount != nullptr ? myAccount->getResourceValue(resource) : 0; }

bool isCollect(int type) { return type == OperationBuildCollectCoins || type == OperationBuildCollectFood; }

/** The gem price of what is left of the running upgrade. */
int finishGems(const ZQUserBuilding* building) { return UiUtil::getGemsForTime(building->getFinishtime() - now()); }

engine::Label* smallLabel(const std::string& value) {
    return UiUtil::createWithBMFont(value, kPriceFontSize, engine::Color3B::WHITE);
}

/** The pay icon and price in the button's top right corner; the price red when the account is short. */
void addPrice(ButtonNormal* button, int paymode, int price) {
    // In unscaled units the side is 110, so icon and price are centred at height 98. The icon is
    // centred at x 98 and, at 24 wide, begins at 86; the price is anchored by its right edge at
    // 84, so longer numbers grow to the left and stay clear of the icon.
    const float side = s(kButtonSide);
    const float y = side - s(kPriceIconInset);
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(UiUtil::getResourceIconForId(paymode))) {
        ScaleFactor::setScaleNumber(icon, s(kPriceIconSide));
        icon->setPosition(side - s(kPriceIconInset), y);
        button->addChild(icon);
    }
    engine::Label* label = smallLabel(UiUtil::IntToSting(price));
    label->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    label->setPosition(side - s(kPriceRight), y);
    // The test is strict: holding exactly the price, say 500 of 500, keeps the label white.
    if (held(paymode) < price) label->setColor(kShort);
    button->addChild(label);
}

/** The number over a finish-now, ripen-now or collect button. */
engine::Label* addNumber(ButtonNormal* button, int value) {
    engine::Label* label = smallLabel(UiUtil::IntToSting(value));
    label->setPosition(s(kButtonSide) / 2, s(kButtonSide) - s(kNumberBelowTop));
    // updateMenus finds the label again through this tag. Labels made by addPrice get no tag, so
    // the refresh leaves them alone.
    label->setTag(OperationBuildMenu::kNumberTag);
    button->addChild(label);
    return label;
}

/** The buttons of a building, in row order (left to right). */
std::vector<OperationBuildButtonType> buttonTypes(const BuildDisplayObject* object, const ZQUserBuilding* building) {
    // The order of the pushes is the order on screen: information first, then entering, then
    // upgrading or its cancel and finish pair, and last what is special to the building type. No
    // type is pushed twice, so a tag identifies one button in the row.
    std::vector<OperationBuildButtonType> types;
    const int btid = building->getBuildingType() != nullptr ? building->getBuildingType()->getBtid() : 0;
    const bool farm = building->isFarmBuild();
    if (btid != 2005 && btid != 2004 && !farm) types.push_back(OperationBuildInfo);
    if (btid == BuildingTypeId::kArena) types.push_back(OperationBuildEnter);
    // State 0 offers the next level, state 1 offers cancelling or finishing the running upgrade;
    // any other state adds neither.
    if (building->getState() == 0) {
        const BuildingManager* manager = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
        // The next-level building is asked for just to learn whether there is one. It comes with a
        // reference that the caller must give back, hence the release at once; a null result
        // leaves the button out.
        if (ZQUserBuilding* next = manager != nullptr ? manager->getNextLevelUserBuilding(building) : nullptr) {
            types.push_back(OperationBuildUpgrade);
            next->release();
        }
    } else if (building->getState() == 1) {
        types.push_back(OperationBuildCancelUpgrade);
        types.push_back(OperationBuildFinishNow);
    }
    switch (btid) {
    case BuildingTypeId::kAcademy: types.push_back(OperationBuildResearch); break;
    case BuildingTypeId::kCoinFactory: types.push_back(OperationBuildCollectCoins); break;
    case BuildingTypeId::kFoodFactory: types.push_back(OperationBuildCollectFood); break;
    case BuildingTypeId::kVilla: types.push_back(OperationBuildAssign); break;
    case 2023: types.push_back(OperationBuildFusion); break;
    case 2022: types.push_back(OperationBuildLove); break;
    case BuildingTypeId::kHeartTree: types.push_back(OperationBuildCollectHearts); break;
    case BuildingTypeId::kGemTree: types.push_back(OperationBuildCollectGems); break;
    case 2005: types.push_back(OperationBuildRemove); break;
    case 2004: types.push_back(OperationBuildSell); break;
    default:
        if (object->isFarmBuild()) {
            if (building->isNeedDig()) types.push_back(OperationBuildSeed);
            if (building->isNeedGain()) types.push_back(OperationBuildHarvest);
            if (building->ripeNeedGems() > 0) types.push_back(OperationBuildRipeNow);
        }
        break;
    }
    return types;
}

} // namespace

OperationBuildMenu::~OperationBuildMenu() {
    // The timer's callback holds a bare this, so it has to be gone before the object is.
    scheduler()->unscheduleAllForTarget(this);
    // The buttons and the title stay with the layer's tree; only the menu's hold on them goes.
    _buttons.clear();
    if (_titleLabel != nullptr) _titleLabel->release();
}

std::string OperationBuildMenu::getOpeationImage(int type) { return lookOf(type).picture; }

std::string OperationBuildMenu::getOpeationTitle(int type) {
    const std::string key = getOpeationTitleKey(type);
    return key.empty() ? std::string() : text(key);
}

std::string OperationBuildMenu::getOpeationTitleKey(int type) { return lookOf(type).title; }

int OperationBuildMenu::addOperationButtonsForBuild(BuildDisplayObject* object, BaseLayer* layer) {
    // Comes before the null checks, so a call without a building still clears the row on show, and
    // a new row never shares _buttons or the timer with an old one.
    removeOperationButtonsMust();
    ZQUserBuilding* building = object != nullptr ? object->getUserBuilding() : nullptr;
    if (building == nullptr || layer == nullptr) return 0;
    _building = building;
    _layer = layer;
    _fadeSeconds = 0.1f;
    _moveSeconds = 0.1f;
    _settleSeconds = 0.01f;
    _showDelayStep = 0.03f;
    _hideDelayStep = 0.01f;

    for (OperationBuildButtonType type : buttonTypes(object, building)) {
        ButtonNormal* button = buttonForType(type, layer, building);
        if (button == nullptr) continue;
        // Ripening is greyed out unless the building object says gems are needed; the button
        // itself is there because ripeNeedGems was above 0.
        if (type == OperationBuildRipeNow) button->setGray(!object->needGemsForFarm());
        _buttons.pushBack(button);
    }
    // Runs once a second after an initial delay of one second. With five buttons the slide-in is
    // over after about 0.23 seconds (4 steps of 0.03, then 0.1 and 0.01), so the opacity set by
    // updateMenus does not clash with the fade.
    scheduler()->schedule([this](float dt) { updateMenus(dt); }, this, 1.f, engine::Scheduler::REPEAT_FOREVER, 1.f,
                          false, kUpdateKey);
    placeButtons();
    addTitle();
    return 1;
}

void OperationBuildMenu::placeButtons() {
    const float side = s(kButtonSide);
    const float width = engine::Director::getInstance()->getWinSize().width;
    const auto n = static_cast<float>(_buttons.size());
    // Three buttons give 3 * 110 + 2 * 12 = 354 unscaled units. For an empty row the value is
    // negative but unused, since the loop does not run.
    const float rowWidth = n * side + (n - 1) * s(kButtonGap);
    for (ssize_t i = 0; i < _buttons.size(); ++i) {
        ButtonNormal* button = _buttons.at(i);
        // Centres of cells, counted from the left end of the centred row: with three buttons they
        // lie at -122, 0 and 122 units from the middle of the window.
        const float x = width / 2 - rowWidth / 2 + side / 2 + static_cast<float>(i) * (side + s(kButtonGap));
        button->setPosition(x, -side / 2);
        button->setCascadeOpacityEnabled(true);
        button->setCascadeColorEnabled(true);
        button->setOpacity(0);
        _layer->addChild(button);
        // The grey state was set in buttonForType, so a coin or food factory with nothing to
        // collect fades in just to the dimmed value, the same one updateMenus later keeps.
        const uint8_t target = isCollect(button->getTag()) && button->getIsGray() ? kDimmed : kOpaque;
        // From y -55, just below the layer's bottom edge, the centre rises to 18 + 55 = 73 units
        // while fading in, then drops to 67, where the button's lower edge is 12 above the bottom.
        auto* entry = engine::Sequence::create(
            engine::Spawn::create(engine::FadeTo::create(_fadeSeconds, target),
                                  engine::MoveTo::create(_moveSeconds, engine::Vec2(x, s(kRiseY) + side / 2))),
            engine::MoveTo::create(_settleSeconds, engine::Vec2(x, s(kRestY) + side / 2)));
        // The rightmost button starts at once, each one to its left a step later.
        const float delay = static_cast<float>(_buttons.size() - 1 - i) * _showDelayStep;
        if (delay > 0.f) {
            button->runAction(engine::Sequence::create(engine::DelayTime::create(delay), entry));
        } else {
            button->runAction(entry);
        }
    }
}

void OperationBuildMenu::addTitle() {
    const ZQBuildingType* type = _building->getBuildingType();
    const std::string name = type != nullptr ? text(type->getName()) : std::string();
    const ZQBuilding* row = _building->getBuilding();
    const int level = row != nullptr ? row->getLevel() : 0;
    const BuildingManager* manager = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    std::string title = name;
    // The level goes into the title when judgeShowLevel returns false. The localized level text
    // has a placeholder that takes the number, and the result stands in brackets after the name.
    // Without a manager the title is the name alone.
    if (manager != nullptr && !manager->judgeShowLevel(_building->getBuildingid())) {
        const std::string levelText = UiUtil::stringByReplacingOccurrencesOfString(
            text("BASE_WORDS_BUILDING_LEVEL"), "<$1>", UiUtil::IntToSting(level).c_str());
        title = name + " (" + levelText + ")";
    }
    engine::Label* label = UiUtil::createWithBMFont(title, kRowTitleFontSize, engine::Color3B::WHITE);
    const float height = label->getContentSize().height * label->getScaleY();
    label->setPosition(engine::Director::getInstance()->getWinSize().width / 2,
                       s(kRestY) + s(kButtonSide) + height / 2 + s(kRowTitleAbove));
    label->setOpacity(kDimmed);
    _layer->addChild(label);
    label->runAction(engine::FadeTo::create(_moveSeconds, kOpaque));
    // The extra reference keeps _titleLabel valid even if the layer drops its children first;
    // dropTitle or the destructor gives it back.
    label->retain();
    _titleLabel = label;
}

ButtonNormal* OperationBuildMenu::buttonForType(OperationBuildButtonType type, BaseLayer* layer,
                                                ZQUserBuilding* building) {
    const bool seed = type == OperationBuildSeed;
    const bool harvest = type == OperationBuildHarvest;
    const bool farmButton = seed || harvest;
    const float side = s(farmButton ? kFarmSide : kButtonSide);
    const engine::Color3B tint = seed ? kSeedTint : harvest ? kHarvestTint : kButtonTint;
    ButtonNormal* button = ButtonNormal::createWithFrameName(farmButton ? kFarmFrame : kButtonFrame,
                                                             engine::Size(side, side), tint, getOpeationImage(type), true);
    if (button == nullptr) return nullptr;
    const std::string title = getOpeationTitle(type);
    const float iconSide = s(farmButton ? kFarmIconSide : kIconSide);
    button->setIconSize(engine::Size(iconSide, iconSide));
    // An untitled button has its icon in the middle; otherwise the icon is centred at height 64 of
    // 110 to leave room for the title, which starts at 10.
    button->setIconPoint(title.empty() ? engine::Vec2(side / 2, side / 2) : engine::Vec2(side / 2, s(kIconY)));
    // The tag carries the operation: getButtonForMenu, updateMenus and the collect test in
    // placeButtons read it.
    button->setTag(type);
    if (farmButton) {
        button->addTouchMoveListener([layer](engine::Ref* sender, TouchType) {
            if (layer != nullptr) layer->longClickOperationButton(sender);
        });
    }
    button->addTouchEndedListener([layer](engine::Ref* sender, TouchType) {
        if (layer != nullptr) layer->clickOperationButton(sender);
    });
    if (!title.empty()) {
        engine::Label* label = UiUtil::createWithBMFont(title, kTitleFontSize, engine::Color3B::WHITE);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        label->setPosition(s(kButtonSide) / 2, s(kTitleY));
        button->addChild(label);
    }
    if (building == nullptr) return button;

    switch (type) {
    case OperationBuildUpgrade: {
        const BuildingManager* manager = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
        ZQUserBuilding* next = manager != nullptr ? manager->getNextLevelUserBuilding(building) : nullptr;
        if (next != nullptr) {
            // The row is read from the temporary next-level building, so the price must be taken
            // before the release. It is the next level's price that shows, not the current one's.
            if (const ZQBuilding* row = next->getBuilding()) addPrice(button, row->getPaymode(), row->getPrice());
            next->release();
        }
        break;
    }
    case OperationBuildRemove:
        if (const ZQBuilding* row = building->getBuilding()) addPrice(button, row->getPaymode(), row->getPrice());
        break;
    case OperationBuildFinishNow: {
        const int gems = finishGems(building);
        engine::Label* label = addNumber(button, gems);
        if (held(RESOURCES_GEMS) < gems) label->setColor(kShort);
        break;
    }
    case OperationBuildRipeNow: {
        const int gems = building->ripeNeedGems();
        engine::Label* label = addNumber(button, gems);
        if (held(RESOURCES_GEMS) < gems) label->setColor(kShort);
        break;
    }
    case OperationBuildCollectCoins:
    case OperationBuildCollectFood: {
        const int produced = building->getProductResource();
        if (produced < 1) button->setGray(true);
        // The label is added even at 0 and merely hidden, because updateMenus changes existing
        // labels and does not create them; it appears once something has been produced.
        addNumber(button, produced)->setVisible(produced > 0);
        break;
    }
    default: break;
    }
    return button;
}

void OperationBuildMenu::updateMenus(float /*dt*/) {
    if (_building == nullptr) return;
    for (ButtonNormal* button : _buttons) {
        auto* label = dynamic_cast<engine::Label*>(button->getChildByTag(kNumberTag));
        switch (button->getTag()) {
        case OperationBuildFinishNow:
            if (label != nullptr) label->setString(UiUtil::IntToSting(finishGems(_building)));
            break;
        case OperationBuildRipeNow:
            if (label != nullptr) label->setString(UiUtil::IntToSting(_building->ripeNeedGems()));
            break;
        case OperationBuildCollectCoins:
        case OperationBuildCollectFood: {
            const int produced = _building->getProductResource();
            if (label != nullptr) {
                label->setString(UiUtil::IntToSting(produced));
                label->setVisible(produced > 0);
            }
            // Grey and opacity are set together on every tick, so a button greyed at 0 returns to
            // full opacity on the first tick after production reaches 1.
            const bool grey = produced == 0;
            button->setGray(grey);
            button->setOpacity(grey ? kDimmed : kOpaque);
            break;
        }
        default: break;
        }
    }
}

void OperationBuildMenu::removeOperationButtons() {
    const float side = s(kButtonSide);
    for (ssize_t i = 0; i < _buttons.size(); ++i) {
        ButtonNormal* button = _buttons.at(i);
        button->setEnabled(false);
        // Ends a slide-in still under way, which would otherwise move the button against the exit.
        button->stopAllActions();
        const float x = button->getPositionX();
        // The leftmost button leaves first, each next one 0.01 seconds later. RemoveSelf comes
        // last and takes the button out of the layer without any further help from this menu.
        button->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i) * _hideDelayStep),
            engine::Spawn::create(engine::MoveTo::create(_moveSeconds, engine::Vec2(x, -side / 2)),
                                  engine::FadeIn::create(_fadeSeconds)),
            engine::RemoveSelf::create()));
    }
    dropTitle();
    // The layer's reference keeps the buttons alive until their exit ends; for this menu they are
    // gone at once, so getButtonForMenu no longer finds them and a new row may start meanwhile.
    _buttons.clear();
    scheduler()->unscheduleAllForTarget(this);
}

void OperationBuildMenu::removeOperationButtonsMust() {
    if (_titleLabel != nullptr) _titleLabel->stopAllActions();
    dropTitle();
    for (ButtonNormal* button : _buttons) {
        button->stopAllActions();
        button->removeFromParent();
    }
    _buttons.clear();
    scheduler()->unschedule(kUpdateKey, this);
}

// Accepts any node and ignores anything else, null included. The button stays in _buttons, so the
// menu's hold on it lasts until the row is dropped.
void OperationBuildMenu::removeOperationButtonsItem(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) node->removeFromParent();
}

void OperationBuildMenu::dropTitle() {
    if (_titleLabel == nullptr) return;
    // Removal drops the layer's reference without destroying the label, since the one from
    // addTitle is still held; after the release the pointer is cleared so a second call does
    // nothing.
    _titleLabel->removeFromParent();
    _titleLabel->release();
    _titleLabel = nullptr;
}

ButtonNormal* OperationBuildMenu::getButtonForMenu(int type) const {
    for (ButtonNormal* button : _buttons) {
        if (button->getTag() == type) return button;
    }
    return nullptr;
}

engine::Vec2 OperationBuildMenu::getButtonPoint(int type) const {
    const ButtonNormal* button = getButtonForMenu(type);
    if (button == nullptr) return engine::Vec2::ZERO;
    // Follows the button's current position, so the value changes during the slide-in. At rest the
    // centre is at 67, which gives 287 units.
    return button->getPosition() + engine::Vec2(0.f, 2 * s(kButtonSide));
}
