// PetBbattleResults: the frame's layout and the tutorial hand on its OK button.
#include "Scene/FightScene/PetBbattleResults.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtilPanels.h"
#include "UI/ArrowsSprite.h"
#include "UI/LabelEx.h"
#include "UI/UiUtilPanels.h"
#include "engine/notification/NotificationCenter.h"

// Lays out a result window on top of the base window and lets a notification point the tutorial
// hand at its OK button. The layout fills the shared pointers for panel and title, while okButton
// stays null until a subclass sets it. Observing starts at the end of a successful layout and ends
// in this destructor, so no notification reaches a destroyed window.
PetBbattleResults::~PetBbattleResults() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

void PetBbattleResults::onEnter() { BaseWindow::onEnter(); }

bool PetBbattleResults::initWithBattle(int /*unused*/, const std::string& title) {
    if (!initWindow(DataDef::maxHeightDialog, "", false)) return false;
    engine::LayerColor* layer = getContent();
    const engine::Size area = layer->getContentSize();
    battleContent = UiUtilPanels::createShadowBg(engine::Color3B(241, 206, 141),
                                                 engine::Size(area.width - s(24), area.height - s(65)), 1, s(8),
                                                 s(8), s(0), s(8), s(4), false);
    // A null panel does not fail the layout, so getBattleContent can return null even after a true
    // result.
    if (battleContent != nullptr) {
        // Half of the s(24) taken from the width becomes the left margin, which leaves s(12) on
        // the right as well.
        battleContent->setPosition(s(12), 0);
        layer->addChild(battleContent);
    }
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), title, 30,
                                               engine::Color3B::WHITE);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(area.width / 2, area.height - s(36));
    layer->addChild(label);
    titleLabel = label;
    engine::NotificationCenter::getInstance()->addObserver(
        this, ENGINE_SEL_CALLFUNC_O(PetBbattleResults::noviceShowButtonArrow), kOkArrowNotification, nullptr);
    return true;
}

void PetBbattleResults::noviceShowButtonArrow(engine::Ref* /*sender*/) {
    if (okButton == nullptr) return;
    // This position is relative to the button's parent but is used with getContent(), so the two
    // agree when the button is a direct child of the content layer.
    const engine::Vec2 at = okButton->getPosition();
    const engine::Size size = okButton->getContentSize();
    ArrowsSprite::getInstance()->showArrowsSpritePoint(getContent(), engine::Vec2(at.x, at.y + size.height / 2 + s(60)),
                                                       0, false, size, at);
}
