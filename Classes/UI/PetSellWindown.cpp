// PetSellWindown: the layout, the count rules for steps and typing, and the report on confirm.
#include "UI/PetSellWindown.h"

#include <cctype>
#include <climits>
#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers (scaled unless noted).
constexpr float kTitleSize = 24.f;
constexpr float kTitleBelowTop = 20.f;
const engine::Size kBox(256.f, 44.f);
constexpr float kBoxBelowTop = 71.f;
constexpr float kBoxFontSize = 30.f;
constexpr int kBoxMaxLength = 1650;
constexpr float kPromptBelowTop = 142.f;
constexpr float kTextSize = 17.f;
const engine::Size kStep(44.f, 40.f);
constexpr float kStepSide = 72.f;
constexpr float kStepBottom = 175.f;
const engine::Size kButton(138.f, 47.f);
constexpr float kButtonGap = 11.5f;
constexpr float kButtonBottom = 12.f;
constexpr float kTotalGap = 10.f;
constexpr float kTotalBelowTop = 168.f;

const engine::Color3B kBoxText(51, 51, 51);
const engine::Color3B kPromptColour(102, 102, 102);
const engine::Color3B kTotalColour(61, 146, 173);
const engine::Color3B kOrange(242, 146, 41);
constexpr const char* kStepFrame = "button_style_revtrape_small.png";
constexpr const char* kBoxFrame = "9sprites_editbox01_background.png";

const std::string& normalFont() { return ResourceManager::getInstance()->getBMFontFileName(); }

} // namespace

PetSellWindown* PetSellWindown::createSell(const std::string& title, const std::string& prompt) {
    // The window's constructor is protected, so a local subclass is what lets this static method
    // create one.
    struct Maker : PetSellWindown {};
    PetSellWindown* window = new (std::nothrow) Maker();
    if (window == nullptr) return nullptr;
    if (!window->init() || !window->initWithCell(title, prompt)) {
        // Drops the reference from new, which destroys the half-built window; autorelease is
        // reached only on success, so the reference is never given up twice.
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool PetSellWindown::initWithCell(const std::string& title, const std::string& prompt) {
    // Every part below is added to `content`, so a window without it cannot be built.
    if (!initWindow(DataDef::normalDialog, "", false) || content == nullptr) return false;
    const engine::Size c = content->getContentSize();
    engine::Label* titleLabel = UiUtil::createWithBMFont(title, kTitleSize, engine::Color3B::WHITE,
                                                         engine::TextHAlignment::CENTER);
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    titleLabel->setPosition(c.width / 2, c.height - s(kTitleBelowTop));
    content->addChild(titleLabel);

    const engine::Size boxSize(s(kBox.width), s(kBox.height));
    editBox = engine::EditBox::create(boxSize, UiUtil::getScale9SpriteForFrameName(kBoxFrame));
    // The cast to int and back cuts the scaled size to whole units, so 37.5 would become 37.
    editBox->setFont(normalFont(), static_cast<float>(static_cast<int>(s(kBoxFontSize))));
    editBox->setFontColor(kBoxText);
    editBox->setPosition(c.width / 2, c.height - s(kBoxBelowTop) - boxSize.height / 2);
    editBox->setInputMode(engine::EditBox::InputMode::NUMERIC);
    editBox->setMaxLength(kBoxMaxLength);
    // maxNumber is still its initial 1 here, since setMaxNumber can only be called after
    // createSell; the box therefore starts in step with count, also 1.
    editBox->setText(UiUtil::IntToSting(maxNumber));
    editBox->setDelegate(this);
    content->addChild(editBox);

    LabelEx* promptLabel = LabelEx::createWithBMFont(normalFont(), prompt, kTextSize, kPromptColour);
    promptLabel->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    promptLabel->setPosition(c.width / 2, c.height - s(kPromptBelowTop));
    content->addChild(promptLabel);

    const engine::Size step(s(kStep.width), s(kStep.height));
    // Minus starts in the unusable colour because the count starts at its lowest value. The
    // colours are only a sign: both buttons keep their listeners, and minus() and plus() hold the
    // limits themselves.
    minusButton = ButtonNormal::createWithFrameName(kStepFrame, step, kUnusable, "icon_minus.png", true);
    plusButton = ButtonNormal::createWithFrameName(kStepFrame, step, kUsable, "icon_add.png", true);
    if (minusButton == nullptr || plusButton == nullptr) return false;
    const float stepY = s(kStepBottom) + step.height / 2;
    minusButton->setPosition(s(kStepSide) + step.width / 2, stepY);
    plusButton->setPosition(c.width - s(kStepSide) - step.width / 2, stepY);
    // The listeners capture a plain `this`. The buttons are children of the window's content, so
    // they must not be kept alive beyond the window.
    minusButton->addTouchEndedListener([this](engine::Ref*, TouchType) { minus(); });
    plusButton->addTouchEndedListener([this](engine::Ref*, TouchType) { plus(); });
    content->addChild(minusButton);
    content->addChild(plusButton);

    const engine::Size button(s(kButton.width), s(kButton.height));
    cancelButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, button, kUsable, text("TXT_BASE_CANCEL"), -1);
    confirmButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, button, kOrange, text("TXT_BASE_OK"), -1);
    if (cancelButton == nullptr || confirmButton == nullptr) return false;
    const float buttonY = s(kButtonBottom) + button.height / 2;
    // Half the width is added to the gap, so the two buttons mirror each other around the centre
    // with 23 scaled between them.
    cancelButton->setPosition(c.width / 2 - s(kButtonGap) - button.width / 2, buttonY);
    confirmButton->setPosition(c.width / 2 + s(kButtonGap) + button.width / 2, buttonY);
    cancelButton->addTouchEndedListener([this](engine::Ref*, TouchType) { removeWindowFromParent(); });
    confirmButton->addTouchEndedListener([this](engine::Ref*, TouchType) { confirm(); });
    content->addChild(cancelButton);
    content->addChild(confirmButton);
    return true;
}

void PetSellWindown::setMaxNumber(int max) {
    maxNumber = max;
    // Needs the buttons from initWithCell. The count starts at 1, so a maximum of 1 leaves no step
    // up and plus is marked at once.
    if (max == 1) plusButton->setColor(kUnusable);
}

void PetSellWindown::createchange(int unit, const std::string& caption) {
    unitValue = unit;
    const engine::Size c = content->getContentSize();
    // The first call makes both labels; a later one changes only the unit value and the total's
    // text, and its caption is not used. The text starts as one unit, which fits the initial count
    // of 1, and showCount writes the product from then on.
    if (totalLabel == nullptr) {
        totalLabel = LabelEx::createWithBMFont(normalFont(), UiUtil::IntToSting(unit), kTextSize, kTotalColour);
        // The total ends just left of the centre and grows leftwards, while the caption starts at
        // the centre, so a long number does not run into it.
        totalLabel->setAnchorPoint(engine::Vec2(1.f, 1.f));
        totalLabel->setPosition(c.width / 2 - s(kTotalGap), c.height - s(kTotalBelowTop));
        content->addChild(totalLabel);
        LabelEx* captionLabel = LabelEx::createWithBMFont(normalFont(), caption, kTextSize, kTotalColour);
        captionLabel->setAnchorPoint(engine::Vec2(0.f, 1.f));
        captionLabel->setPosition(c.width / 2, c.height - s(kTotalBelowTop));
        content->addChild(captionLabel);
    } else {
        totalLabel->setString(UiUtil::IntToSting(unit));
    }
}

void PetSellWindown::updataButtonColor() {
    if (count <= 1) {
        plusButton->setColor(kUsable);
        minusButton->setColor(kUnusable);
    }
    // Must follow the first block, whose colours it overrides when both apply: with count 1 and
    // maximum 1, plus is first marked usable and then unusable here. With 5 of 5, minus is usable
    // and plus is not.
    if (count >= maxNumber) {
        minusButton->setColor(count == 1 ? kUnusable : kUsable);
        plusButton->setColor(kUnusable);
    }
    if (count >= 2 && count < maxNumber) {
        minusButton->setColor(kUsable);
        plusButton->setColor(kUsable);
    }
}

void PetSellWindown::showCount() {
    // Rewrites the box from the count, so a typed "007" turns into "7" and an emptied box into
    // "0".
    editBox->setText(UiUtil::IntToSting(count));
    updataButtonColor();
    // In 64 bits, and held at the int range, so a large stock at a high price cannot overflow.
    long long total = static_cast<long long>(count) * unitValue;
    // For example 3000 x 1000000 is 3000000000, above INT_MAX, and is shown as 2147483647.
    if (total > INT_MAX) total = INT_MAX;
    if (total < INT_MIN) total = INT_MIN;
    if (totalLabel != nullptr) totalLabel->setString(UiUtil::IntToSting(static_cast<int>(total)));
}

void PetSellWindown::minus() {
    // Never goes below 1: both 1 and the 0 of an emptied box lead to 1.
    count = count - 1 <= 0 ? 1 : count - 1;
    showCount();
}

void PetSellWindown::plus() {
    if (count < maxNumber) ++count;
    showCount();
}

void PetSellWindown::confirm() {
    // The count can be 0 here if the box was emptied and editing has not ended; the window then
    // closes with no report. The delegate is called before the removal, while the window is still
    // whole, and must not destroy it, because the next line still uses it.
    if (delegate != nullptr && count != 0) delegate->SellWindownColse(this, count);
    removeWindowFromParent();
}

// Reads leading blanks, one optional plus sign, then digits up to the first other character: "
// +12a" gives 12, "-5" and "abc" give 0.
int PetSellWindown::parseCount(const std::string& typed) {
    size_t i = 0;
    while (i < typed.size() && std::isspace(static_cast<unsigned char>(typed[i])) != 0) ++i;
    if (i < typed.size() && typed[i] == '+') ++i;
    long long value = 0;
    bool digits = false;
    // The cast to unsigned char is needed because isdigit is undefined for negative values, which
    // bytes of non-ASCII text can have where char is signed.
    for (; i < typed.size() && std::isdigit(static_cast<unsigned char>(typed[i])) != 0; ++i) {
        digits = true;
        value = value * 10 + (typed[i] - '0');
        // Tested after each digit, so value is at most INT_MAX before the next multiplication and
        // the 64-bit sum cannot overflow, however long the text is.
        if (value > INT_MAX) return INT_MAX;
    }
    return digits ? static_cast<int>(value) : 0;
}

void PetSellWindown::editBoxTextChanged(engine::EditBox* /*box*/, const std::string& typed) {
    const int wanted = parseCount(typed);
    // Only the upper limit applies while typing: 250 with a maximum of 99 becomes 99, but 0 is
    // kept so that the player can clear the box and go on.
    count = wanted > maxNumber ? maxNumber : wanted;
    showCount();
}

void PetSellWindown::editBoxEditingDidEnd(engine::EditBox* /*box*/) {
    // Ends the one state in which the count may be 0, restoring the lower limit before the box,
    // total and colours are refreshed.
    if (count == 0) count = 1;
    showCount();
}

// The return key neither confirms nor closes; a count is reported only through confirm().
void PetSellWindown::editBoxReturn(engine::EditBox* /*box*/) {}
