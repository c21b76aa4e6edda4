// OperationPetMenu: the feed button's layout and slides, its title, the feed notice and the re-show after a window.
#include "Scene/Town/OperationPetMenu.h"

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ZQPetBreedInfo.h"
#include "Scene/Town/BaseLayer.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "UI/ButtonNormal.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers, in device units (scaled), and the fixed timings of the row.
constexpr float kButtonSide = 110.f;
constexpr float kButtonGap = 12.f;
// The buttons slide up past their place to this height and then settle back to kRestY.
constexpr float kRiseY = 18.f;
constexpr float kRestY = 12.f;
constexpr float kIconSide = 48.f;
constexpr float kIconY = 64.f;
constexpr float kFeedFontSize = 20.f;
constexpr float kFeedTitleY = 22.f;
constexpr float kRowTitleFontSize = 30.f;
constexpr float kRowTitleAbove = 16.f;
constexpr float kFadeSeconds = 0.1f;
constexpr float kMoveSeconds = 0.1f;
constexpr float kSettleSeconds = 0.01f;
// Delay between neighbours. On showing, the last button starts first; on hiding, the first one
// does.
constexpr float kShowDelayStep = 0.03f;
constexpr float kHideDelayStep = 0.1f;
// The title fades in from this opacity, while the buttons start fully transparent.
constexpr uint8_t kDimmed = 70;
constexpr uint8_t kOpaque = 255;

constexpr const char* kButtonFrame = "itembutton_small.png";
constexpr const char* kFeedPicture = "icon_foods.png";
const engine::Color3B kButtonTint(90, 170, 197);

} // namespace

OperationPetMenu::~OperationPetMenu() {
    // A button still sliding out on the layer must not call back into a menu that is gone.
    for (ButtonNormal* button : _buttons) {
        button->addTouchEndedListener(nullptr);
        // Gives up the reference taken in addPetMenu. The nodes are not taken off the layer here;
        // those still sliding are removed by their own action.
        button->release();
    }
    _buttons.clear();
    if (_titleLabel != nullptr) _titleLabel->release();
}

// Builds the row and the title for one pet on the given layer. An earlier row is cleared first,
// even if the pet, the layer or the pet's record turns out to be missing and nothing new is shown.
void OperationPetMenu::addPetMenu(SoldierDisplayObject* pet, BaseLayer* layer) {
    removeOperationButtonsMust();
    if (pet == nullptr || layer == nullptr) return;
    ZQMyPetBreedInfo* record = pet->getSoldierData();
    if (record == nullptr) return;
    // Both pointers outlast a dismissal, since onceAgainShow builds the row again from them.
    _layer = layer;
    _solderobject = pet;

    const float side = s(kButtonSide);
    ButtonNormal* button =
        ButtonNormal::createWithFrameName(kButtonFrame, engine::Size(side, side), kButtonTint, kFeedPicture, true);
    // If the button cannot be made the row stays empty and the title still appears.
    if (button != nullptr) {
        button->setIconSize(engine::Size(s(kIconSide), s(kIconSide)));
        button->setIconPoint(engine::Vec2(side / 2, s(kIconY)));
        engine::Label* title = UiUtil::createWithBMFont(text("TXT_BASE_FEED"), kFeedFontSize, engine::Color3B::WHITE);
        title->setPosition(side / 2, s(kFeedTitleY));
        button->addChild(title);
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType) { touchFeed(sender); });
        // The menu holds a reference besides the layer's, so _buttons stays valid when the node
        // leaves the layer. dropButtons or the destructor gives it back.
        button->retain();
        _buttons.push_back(button);
    }

    const float width = engine::Director::getInstance()->getWinSize().width;
    const auto n = static_cast<float>(_buttons.size());
    // Gaps lie between buttons, one fewer than there are buttons. Unscaled, one button makes a row
    // of 110 and sits at the centre; two make 232 and sit 61 left and right of it.
    const float rowWidth = n * side + (n - 1) * s(kButtonGap);
    for (size_t i = 0; i < _buttons.size(); ++i) {
        ButtonNormal* b = _buttons[i];
        const float x = width / 2 - rowWidth / 2 + side / 2 + static_cast<float>(i) * (side + s(kButtonGap));
        // Starts just below the screen, with the upper edge of the button at its bottom.
        b->setPosition(x, -side / 2);
        // Lets the icon and the text fade together with the button; otherwise they would show at
        // once at full opacity.
        b->setCascadeOpacityEnabled(true);
        b->setCascadeColorEnabled(true);
        b->setOpacity(0);
        layer->addChild(b);
        // Fade and rise run together, then comes the settling. Unscaled, the centre goes from -55
        // up to 73 and back to 67.
        auto* entry = engine::Sequence::create(
            engine::Spawn::create(engine::FadeTo::create(kFadeSeconds, kOpaque),
                                  engine::MoveTo::create(kMoveSeconds, engine::Vec2(x, s(kRiseY) + side / 2))),
            engine::MoveTo::create(kSettleSeconds, engine::Vec2(x, s(kRestY) + side / 2)));
        // The last button has no delay: with three of them the delays are 0.06, 0.03 and 0
        // seconds. Without a delay the entry runs as it is.
        const float delay = static_cast<float>(_buttons.size() - 1 - i) * kShowDelayStep;
        b->runAction(delay > 0.f ? static_cast<engine::Action*>(
                                       engine::Sequence::create(engine::DelayTime::create(delay), entry))
                                 : entry);
    }

    const std::string levelText = UiUtil::stringByReplacingOccurrencesOfString(
        text("BASE_WORDS_BUILDING_LEVEL"), "<$1>", UiUtil::IntToSting(record->getLevel()).c_str());
    engine::Label* label = UiUtil::createWithTTF(text(record->getName()) + " (" + levelText + ")", kRowTitleFontSize,
                                                 engine::Color3B::WHITE);
    ScaleFactor::setBMFontScaleNumber(label, kRowTitleFontSize);
    // Read after the font scale is set, as the height on screen depends on it.
    const float height = label->getContentSize().height * label->getScaleY();
    // Puts the lower edge of the title above the buttons at rest: unscaled 12 + 110 + 16 = 138
    // from the bottom.
    label->setPosition(width / 2, s(kRestY) + side + height / 2 + s(kRowTitleAbove));
    label->setOpacity(kDimmed);
    layer->addChild(label);
    label->runAction(engine::FadeTo::create(kMoveSeconds, kOpaque));
    // Keeps the label valid for dropTitle, which gives this reference back.
    label->retain();
    _titleLabel = label;
}

void OperationPetMenu::touchFeed(engine::Ref* /*sender*/) {
    // Observers get the pet with the notice, and the row is dismissed after they have been told.
    engine::NotificationCenter::getInstance()->postNotification(kFeedNotification, _solderobject);
    dissMissPetMenu();
}

// The buttons slide out while the title disappears at once.
void OperationPetMenu::dissMissPetMenu() {
    dropButtons(true);
    dropTitle();
}

// Clears the row without a slide, so that no old button is left under a new row.
void OperationPetMenu::removeOperationButtonsMust() {
    dropButtons(false);
    dropTitle();
}

// A sender that is not a node is ignored.
void OperationPetMenu::removePetButton(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    node->removeAllChildren();
    node->removeFromParent();
}

// The old row slides out while the new one comes in: the dismissal has emptied the list, so the
// immediate clearing in addPetMenu does not touch the sliding buttons.
void OperationPetMenu::onceAgainShow() {
    dissMissPetMenu();
    if (_solderobject != nullptr && _layer != nullptr && _solderobject->getSoldierData() != nullptr) {
        addPetMenu(_solderobject, _layer);
    }
}

void OperationPetMenu::dropButtons(bool animated) {
    const float side = s(kButtonSide);
    for (size_t i = 0; i < _buttons.size(); ++i) {
        ButtonNormal* button = _buttons[i];
        // The sliding button lives on with the layer; its click must not reach this menu any more.
        button->addTouchEndedListener(nullptr);
        if (animated) {
            button->setEnabled(false);
            // A slide-in still running would pull the button towards its resting place against the
            // slide-out.
            button->stopAllActions();
            const float x = button->getPositionX();
            button->runAction(engine::Sequence::create(
                engine::DelayTime::create(static_cast<float>(i) * kHideDelayStep),
                engine::Spawn::create(engine::MoveTo::create(kMoveSeconds, engine::Vec2(x, -side)),
                                      engine::FadeIn::create(kFadeSeconds)),
                // Not through this menu: it may be gone before the slide ends.
                engine::CallFuncN::create([](engine::Node* node) {
                    node->removeAllChildren();
                    node->removeFromParent();
                })));
        } else {
            button->stopAllActions();
            button->removeFromParent();
        }
        // Gives back the row's reference. A sliding button stays alive as a child of the layer
        // until its last action removes it.
        button->release();
    }
    _buttons.clear();
}

void OperationPetMenu::dropTitle() {
    // With no title there is nothing to do, so both ways of clearing the row may follow one
    // another.
    if (_titleLabel == nullptr) return;
    _titleLabel->removeFromParentAndCleanup(true);
    // Released after the removal, so the label is still valid while it is taken off the layer.
    _titleLabel->release();
    _titleLabel = nullptr;
}
