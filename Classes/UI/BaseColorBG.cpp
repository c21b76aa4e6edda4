// BaseColorBG: choosing the card's frame and size, its content offset and its title.
#include "UI/BaseColorBG.h"

#include <cmath>
#include <iterator>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"

namespace {

struct CardKind {
    const char* frame;
    float width;
    float height;
};
constexpr CardKind kKinds[] = {
    {"itembutton_small.png", 164.f, 144.f},
    {"itembutton_medium.png", 297.f, 197.f},
    {"itembutton_big.png", 220.f, 302.f},
};
static_assert(std::size(kKinds) == BaseColorBG::BG_BIG + 1, "one row per card kind");

// The card art's own margin, before the body's scale and the screen scale.
constexpr float kSkewX = 5.f;
constexpr float kSkewY = 4.f;

constexpr float kTitleSize = 17.f;
constexpr float kTitleTop = 20.f;         // scaled, from the card's top
constexpr float kTitleWidthShare = 0.8f;  // of the card's height, not its width
const engine::Color3B kTitleColour(255, 255, 191);

bool known(int type) {
    return type >= 0 && type < static_cast<int>(std::size(kKinds));
}

}  // namespace

const char* BaseColorBG::frameOf(int type) {
    return known(type) ? kKinds[type].frame : "";
}

engine::Size BaseColorBG::sizeOf(int type) {
    return known(type) ? engine::Size(kKinds[type].width, kKinds[type].height) : engine::Size::ZERO;
}

BaseColorBG* BaseColorBG::create(BGTYPE type, const engine::Color3B& color) {
    auto* card = new BaseColorBG();
    return finishButton(card, card->init() && card->Init(type, color));
}

bool BaseColorBG::Init(BGTYPE type, const engine::Color3B& color) {
    const engine::Size size = ScaleFactor::getIphoneIpadSize(sizeOf(type));
    if (type == BG_SMALL) isIgnoreMoved = false;
    if (!initButton(frameOf(type), size, color, "", true, true)) return false;
    if (GreySprite* body = getSprite()) {
        _skewingPoint = ScaleFactor::getIphoneIpadVec2(kSkewX * body->getScaleX(), kSkewY * body->getScaleY());
    }
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    return true;
}

bool BaseColorBG::InitTitle(const std::string& title) {
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), title,
                                               kTitleSize, kTitleColour);
    const engine::Size size = getContentSize();
    label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    label->setPosition(size.width / 2, size.height - ScaleFactor::getIphoneIpadValue(kTitleTop));
    label->setAlignment(engine::TextHAlignment::CENTER);
    label->setMaxLineWidth(std::trunc(kTitleWidthShare * size.height));
    label->setName(kTitleName);
    addChild(label, kTitleZOrder);
    return true;
}
