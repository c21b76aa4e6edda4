// ItemButton: the slot's back frame, content panel and the item's icon.
#include "UI/ItemButton.h"

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ZQItemInfo.h"
#include "UI/GreySprite.h"
#include "engine/render/Sprite.h"

namespace {

// Layout numbers, reference-screen units (scaled where used).
constexpr float kSlotSide = 104.f;
constexpr float kPanelWidth = 85.f;
constexpr float kPanelHeight = 86.f;
constexpr float kPanelDx = 2.f;
constexpr float kPanelY = 11.5f;
constexpr float kIconSide = 66.f;
const engine::Color3B kSlotColour(90, 170, 197);

constexpr const char* kBackFrame = "item_background02_back.png";
constexpr const char* kPanelFrame = "item_background02_content.png";

}  // namespace

ItemButton* ItemButton::create(ZQItemInfo* item) {
    auto* button = new ItemButton();
    const bool ok =
        button->init() && button->initButton(kBackFrame, ScaleFactor::getIphoneIpadSize(kSlotSide, kSlotSide),
                                             kSlotColour, "", true, true);
    if (ok) {
        button->_item = item;
        if (item != nullptr) item->retain();
        button->initContent();
    }
    return finishButton(button, ok);
}

ItemButton::~ItemButton() {
    if (_item != nullptr) _item->release();
}

void ItemButton::initContent() {
    const engine::Size size = getContentSize();
    if (engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName(kPanelFrame)) {
        ScaleFactor::setScaleNumber(panel, s(kPanelWidth), s(kPanelHeight));
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        panel->setPosition(size.width / 2 + s(kPanelDx), s(kPanelY));
        addChild(panel, 0, kPanelTag);
    }
    if (_item == nullptr || _item->getIcon().empty()) return;
    GreySprite* icon = GreySprite::createWithSpriteFrameName(_item->getIcon(), false);
    if (icon == nullptr) return;
    icon->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    icon->setPosition(size.width / 2 + s(kPanelDx), size.height / 2);
    ScaleFactor::setScaleNumber(icon, s(kIconSide), s(kIconSide));
    addChild(icon);
    if (_iconSprite != nullptr) _iconSprite->removeFromParent();
    _iconSprite = icon;
}
