// SelectButton: the panel, the tick and the chosen state.
#include "Features/Profile/SelectButton.h"

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"

namespace {

// Builds a square button from a coloured panel and a tick, and switches both between a plain and a
// chosen look. Setup adds the panel first and the tick after it. Later calls find them by name and
// tag instead of stored pointers, so a missing part is skipped.
constexpr int kTickZ = 10;
constexpr int kSmallCorners = 3;

}  // namespace

SelectButton* SelectButton::createButton(const std::string&) {
    auto* button = new SelectButton();
    return finishButton(button, button->init() && button->initWithbutton());
}

bool SelectButton::initWithbutton() {
    const engine::Size size(s(kSide), s(kSide));
    initButton("", size, kNormalColor, "", true, true);
    engine::Node* panel =
        UiUtil::createShadowBg(kNormalColor, size, kSmallCorners, s(6), s(6), s(6), s(6), s(4), true);
    // Without a panel the whole button fails, whereas a missing tick picture is tolerated by
    // setSelec.
    if (panel == nullptr) return false;
    panel->setName(kPanelName);
    addChild(panel);
    setSelec();
    setSwallowTouchbutton(false);
    return true;
}

void SelectButton::setSelec() {
    engine::Sprite* tick = engine::Sprite::createWithSpriteFrameName("icon_skill_selected.png");
    if (tick == nullptr) return;
    tick->setAnchorPoint(engine::Vec2(0, 1));
    ScaleFactor::setScaleNumber(tick, s(32), s(32));
    // The tick hangs from its top left corner, slightly above the button's upper edge, so it juts
    // out of the frame.
    tick->setPosition(s(3), getContentSize().height + s(6));
    tick->setTag(kTickTag);
    tick->setVisible(false);
    addChild(tick, kTickZ);
}

engine::Node* SelectButton::getPanel() const {
    // Two lookups: the background by name, then the colour layer inside it by tag. Only that inner
    // layer takes the tint.
    engine::Node* bg = getChildByName(kPanelName);
    return bg != nullptr ? bg->getChildByTag(kPanelTag) : nullptr;
}

void SelectButton::setColor(const engine::Color3B& color) {
    if (engine::Node* panel = getPanel()) panel->setColor(color);
}

// Tick, colour and flag change together here and in setUnlock. Other buttons are not touched, so a
// single choice within a group is up to the caller.
void SelectButton::setlock() {
    if (engine::Node* tick = getTick()) tick->setVisible(true);
    setColor(kChosenColor);
    _selected = true;
}

void SelectButton::setUnlock() {
    _selected = false;
    setColor(kNormalColor);
    if (engine::Node* tick = getTick()) tick->setVisible(false);
}
