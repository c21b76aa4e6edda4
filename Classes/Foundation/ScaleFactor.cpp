// ScaleFactor: the screen-scale rule and the helpers that apply it.
#include "Foundation/ScaleFactor.h"

#include <algorithm>

#include "engine/scene/Node.h"

// Derives one screen scale from the frame's size and multiplies layout numbers, sizes, points and
// rectangles by it. applyFrame stores the scale in the singleton and the getIphoneIpad helpers
// read it at call time, so a result computed before applyFrame uses the default of 1 and is not
// updated later. The setScaleNumber overloads and stretchTo ignore that scale, so a caller wanting
// a screen-scaled target passes lengths already scaled.
ScaleFactor* ScaleFactor::getInstance() {
    static ScaleFactor instance;
    return &instance;
}

float ScaleFactor::scaleForFrame(float width, float height) {
    // Negated so that a NaN height also ends here, which `height <= 0.f` would let through.
    if (!(height > 0.f)) return 1.0f;
    // 1024 x 768 (ratio 1.33) and 960 x 640 (exactly 1.5) both give 1.
    return width / height < 1.5f ? height / 768.f : height / 640.f;
}

void ScaleFactor::applyFrame(float width, float height) {
    ScaleFactor* s = getInstance();
    s->scale = scaleForFrame(width, height);
    s->halfScale = s->scale * 0.5f;
}

float ScaleFactor::getIphoneIpadValue(float value) { return value * getInstance()->scale; }

engine::Size ScaleFactor::getIphoneIpadSize(float width, float height) {
    const float s = getInstance()->scale;
    return {width * s, height * s};
}

engine::Size ScaleFactor::getIphoneIpadSize(const engine::Size& size) { return getIphoneIpadSize(size.width, size.height); }

engine::Vec2 ScaleFactor::getIphoneIpadPoint(const engine::Vec2& point) { return getIphoneIpadVec2(point.x, point.y); }

engine::Vec2 ScaleFactor::getIphoneIpadVec2(float x, float y) {
    const float s = getInstance()->scale;
    return {x * s, y * s};
}

engine::Rect ScaleFactor::getIphoneIpadRect(const engine::Rect& rect) {
    return {getIphoneIpadPoint(rect.origin), getIphoneIpadSize(rect.size)};
}

void ScaleFactor::setBMFontScaleNumber(engine::Node* node, float fontSize) {
    if (node == nullptr) return;
    // Font size 17 at a screen scale of 2 gives 17 / 34 x 2 = 1.
    node->setScale(fontSize / 34.f * getInstance()->scale);
}

namespace {
// A zero side would give an infinite scale; such a node keeps the scale it has.
bool hasContent(const engine::Node* node) {
    return node != nullptr && node->getContentSize().width > 0.f && node->getContentSize().height > 0.f;
}
}  // namespace

void ScaleFactor::setScaleNumber(engine::Node* node, float side) {
    if (!hasContent(node)) return;
    const engine::Size& content = node->getContentSize();
    // Content of 200 x 100 with side 50 takes min(0.25, 0.5), so it shows as 50 x 25.
    node->setScale(std::min(side / content.width, side / content.height));
}

void ScaleFactor::setScaleNumber(engine::Node* node, float width, float height) {
    if (!hasContent(node)) return;
    const engine::Size& content = node->getContentSize();
    node->setScale(width / content.width, height / content.height);
}

void ScaleFactor::stretchTo(engine::Node* node, float width, float height) {
    const engine::Size content = node->getContentSize();
    if (content.width > 0.f) node->setScaleX(width / content.width);
    if (content.height > 0.f) node->setScaleY(height / content.height);
}
