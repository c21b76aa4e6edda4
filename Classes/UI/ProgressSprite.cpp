// ProgressSprite: the fills inside the bar's track and their placing from either end.
#include "UI/ProgressSprite.h"

#include <algorithm>
#include <new>

#include "UI/MaterialUtil.h"
#include "engine/scene/Layer.h"

namespace {
constexpr const char* kLeft = "item_background01_left.png";
constexpr const char* kCenter = "item_background01_center.png";
constexpr const char* kRight = "item_background01_right.png";
constexpr const char* kMaterial = "meterial_button_backgroud_01.png";
const engine::Color4B kFillColour(195, 230, 226, 255);
const engine::Color4B kAddFillColour(126, 210, 34, 255);
// The origin is stored as a float, so the enum value is converted once here. The value 1 is exact
// in a float, which makes the equality tests below reliable.
constexpr float kRightOrigin = static_cast<float>(ProgressOriginRight);
} // namespace

// The bar joins the autorelease pool only after both init steps succeed, so a failed one is still
// owned here and is deleted directly.
ProgressSprite* ProgressSprite::createProgressSprite(const engine::Rect& rect, ProgressOriginType origin,
                                                     const engine::Color3B& color, bool flag) {
    auto* bar = new (std::nothrow) ProgressSprite();
    if (bar == nullptr) return nullptr;
    if (!bar->init() || !bar->initWithRect(rect, origin, color, flag)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

ProgressSprite* ProgressSprite::createProgressSprite(const engine::Size& size, ProgressOriginType origin,
                                                     const engine::Color3B& color, bool flag) {
    return createProgressSprite(engine::Rect(0, 0, size.width, size.height), origin, color, flag);
}

// The frame must be built first, because the track that holds the fills comes from it. The track's
// size, not the rect passed in, sets the full length of both fills.
bool ProgressSprite::initWithRect(const engine::Rect& rect, ProgressOriginType origin, const engine::Color3B& color,
                                  bool flag) {
    if (!initWithWidth(kLeft, kCenter, kRight, rect, color, flag, false, true, true)) return false;
    engine::LayerColor* track = getMaterialLayer();
    const engine::Size trackSize = track->getContentSize();
    _trackWidth = trackSize.width;
    _progressLayer = engine::LayerColor::create(kFillColour, trackSize.width, trackSize.height);
    _addProgressLayer = engine::LayerColor::create(kAddFillColour, trackSize.width, trackSize.height);
    track->addChild(_progressLayer);
    track->addChild(_addProgressLayer);
    // A second material over the fills, so they look like part of the strip.
    MaterialUtil::getInstance()->addMaterial(track, kMaterial);
    // Both layers were created at full track width, and these calls shrink them to nothing. The
    // main fill goes first because setAddProgress reads its width.
    setProgress(0);
    setAddProgress(0);
    setOriginType(static_cast<float>(origin));
    return true;
}

// Width is the capped share of the track: on a 200 wide track, 0.25 gives 50 and 1.5 gives 200.
// The second fill is not moved, so call setAddProgress afterwards to line it up again.
void ProgressSprite::setProgress(float progress) {
    _progress = std::min(progress, 1.f);
    _progressLayer->changeWidth(_progress * _trackWidth);
}

// Starts where the main fill ends. With a track of 200 and a main fill of 120, the left origin
// puts it at x = 120. The right origin puts it at x = 80, from where it grows leftwards.
void ProgressSprite::setAddProgress(float progress) {
    _addProgress = std::clamp(progress, 0.f, 1.f);
    const float fillWidth = _progressLayer->getContentSize().width;
    const float x = _originType == kRightOrigin ? _trackWidth - fillWidth : fillWidth;
    _addProgressLayer->setPosition(x, 0);
    // The height is taken from the main fill, so the two stay equally tall.
    _addProgressLayer->changeWidthAndHeight(_addProgress * _trackWidth, _progressLayer->getContentSize().height);
}

void ProgressSprite::setOriginType(float origin) {
    _originType = origin;
    if (origin != kRightOrigin) return;
    for (engine::LayerColor* fill : {_progressLayer, _addProgressLayer}) {
        // Once the anchor counts for the position, (1, 0) makes that position the lower right
        // corner, and a wider fill extends to the left.
        fill->ignoreAnchorPointForPosition(false);
        fill->setAnchorPoint(engine::Vec2(1.f, 0.f));
    }
    _progressLayer->setPosition(_trackWidth, 0);
}

void ProgressSprite::setPrgressColor(const engine::Color3B& color) { _progressLayer->setColor(color); }

void ProgressSprite::setAddPrgressColor(const engine::Color3B& color) { _addProgressLayer->setColor(color); }
