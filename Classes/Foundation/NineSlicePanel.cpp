// The nine-slice panel laid out at twice its size and scaled down, so its corners stay small.
#include "Foundation/NineSlicePanel.h"

#include "Foundation/ScaleFactor.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"

// Builds a panel whose corners shrink with it: a cap in the frame's middle, an enlarged layout,
// then a scale back down.
engine::Scale9Sprite* makeHalfScalePanel(const std::string& frameName, const engine::Size& size) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return nullptr;
    const engine::Size frameSize = frame->getOriginalSize();
    // A 21 x 21 frame puts the cap at (10, 10), leaving 10 units of border on each side.
    const engine::Rect cap((frameSize.width - 1.f) / 2.f, (frameSize.height - 1.f) / 2.f, 1.f, 1.f);
    engine::Scale9Sprite* panel = engine::Scale9Sprite::createWithSpriteFrame(frame, cap);
    if (!panel) return nullptr;
    const float half = ScaleFactor::getInstance()->halfScale;
    // With half at 0.5, a 100 x 40 request is laid out at 200 x 80.
    if (half > 0.f) panel->setContentSize(engine::Size(size.width / half, size.height / half));
    ScaleFactor::setScaleNumber(panel, size.width, size.height);
    return panel;
}
