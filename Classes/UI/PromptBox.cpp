// PromptBox: the bubble's labels, its size from them, its panel and its place on the running scene.
#include "UI/PromptBox.h"

#include <algorithm>
#include <climits>
#include <new>

#include "Foundation/ResourceManager.h"
#include "UI/UiUtil.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {
constexpr float kFontSize = 17.f;
// Limit on the body's width as shown, with the label's scale included.
constexpr float kMaxBodyWidth = 342.f;
constexpr float kSidePadding = 30.f;
// Added to the body's height to give the panel's height; the larger value leaves room for the
// title line.
constexpr float kTitledPadding = 60.f;
constexpr float kUntitledPadding = 40.f;
constexpr float kTextX = 14.f;
constexpr float kBodyY = 20.f;
constexpr float kTitleDrop = 34.f;
const engine::Color3B kBodyColor{102, 102, 102};
const engine::Color3B kPanelColor{242, 207, 137};
constexpr float kPanelMargin = 6.f;
constexpr float kPanelShadow = 4.f;

// The content size of a label ignores its own scale, so the scale is multiplied in to get the size
// the label takes up in the panel.
float shownWidth(const engine::Label* label) { return label->getContentSize().width * label->getScaleX(); }
float shownHeight(const engine::Label* label) { return label->getContentSize().height * label->getScaleY(); }
}  // namespace

// A failed box was never autoreleased, so release frees it. On success the running scene already
// holds a reference from initWithPrompBox, and autorelease gives up the creator's.
PromptBox* PromptBox::create(const engine::Vec2& point, const std::string& body, const std::string& title) {
    auto* box = new (std::nothrow) PromptBox();
    if (box == nullptr) return nullptr;
    if (!box->init() || !box->initWithPrompBox(point, body, title)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

PromptBox* PromptBox::createOverSlot(const engine::Node* slot, const std::string& body, const std::string& title) {
    if (slot == nullptr) return nullptr;
    // The bounding box is in the space of the slot's parent, so the parent does the conversion to
    // world space. A slot without a parent has its corner used as it is.
    const engine::Rect box = slot->getBoundingBox();
    const engine::Vec2 corner(box.getMinX(), box.getMaxY());
    const engine::Vec2 point = slot->getParent() != nullptr ? slot->getParent()->convertToWorldSpace(corner) : corner;
    PromptBox* tip = create(point, body, title);
    if (tip == nullptr) return nullptr;
    const float screenW = engine::Director::getInstance()->getWinSize().width;
    const float w = tip->getContentSize().width;
    // With a screen 480 wide, a corner at x = 400 and a bubble 200 wide, the right edge would
    // reach 600. Anchoring at the lower right makes the bubble span 200 to 400 instead, with its
    // position unchanged.
    if (point.x + w > screenW) {
        tip->setAnchorPoint(engine::Vec2(1, 0));
        // Ending at the corner would push the left edge below 0 when the bubble is wider than the
        // space there. Setting x to the width makes it span 0 to w.
        if (w > point.x) tip->setPositionX(w);
    }
    return tip;
}

bool PromptBox::initWithPrompBox(const engine::Vec2& point, const std::string& body, const std::string& title) {
    _point = point;
    _body = body;
    _title = title;
    if (!title.empty()) {
        _titleLabel = UiUtil::createWithBMFont(title, kFontSize, engine::Color3B::WHITE);
        _titleLabel->setAnchorPoint(engine::Vec2(0.f, 0.f));
    }
    _bodyLabel = UiUtil::createWithBMFont(body, ResourceManager::getInstance()->getBMFontFileName(), kFontSize,
                                          kBodyColor);
    _bodyLabel->setAnchorPoint(engine::Vec2(0.f, 0.f));
    if (shownWidth(_bodyLabel) > kMaxBodyWidth) {
        // The limit is a width on screen; the label wraps in its own, unscaled units.
        const float scale = _bodyLabel->getScaleX();
        // At a label scale of 0.5 the limit becomes 684 label units, which shows as 342. This must
        // happen before the sizes below are measured, since wrapping changes both width and
        // height.
        _bodyLabel->setMaxLineWidth(scale > 0 ? kMaxBodyWidth / scale : kMaxBodyWidth);
    }

    // The wider of the two texts decides. A title of 100 over a body of 200 by 40 gives a panel of
    // 230 by 100.
    const float textWidth = std::max(_titleLabel != nullptr ? shownWidth(_titleLabel) : 0.f, shownWidth(_bodyLabel));
    const engine::Size size(textWidth + kSidePadding,
                            shownHeight(_bodyLabel) + (_titleLabel != nullptr ? kTitledPadding : kUntitledPadding));
    _panel = UiUtil::createShadowBg(kPanelColor, size, 0, kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin,
                                    kPanelShadow, true);
    _panel->setPosition(engine::Vec2::ZERO);
    addChild(_panel);
    if (_titleLabel != nullptr) {
        // The title is placed from the top and the body from the bottom, so extra body lines push
        // them apart. In a panel 100 high, a body 40 high fills 20 to 60 and the title starts at
        // 66.
        _titleLabel->setPosition(kTextX, size.height - kTitleDrop);
        _panel->addChild(_titleLabel);
    }
    _bodyLabel->setPosition(kTextX, kBodyY);
    _panel->addChild(_bodyLabel);

    setContentSize(size);
    setPosition(point);
    // INT_MAX puts the bubble above its siblings in the scene. Without a running scene nothing
    // else holds it, so the caller must retain or add it before the autorelease pool drains.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(this, INT_MAX);
    return true;
}
