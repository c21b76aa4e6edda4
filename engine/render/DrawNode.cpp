// DrawNode primitive recording.
#include "engine/render/DrawNode.h"

namespace engine {

// Turns each draw call into one Primitive appended to a list, which keeps call order until clear()
// empties it. Polygon corners are copied, so the caller's array need not outlive the call. Shapes
// with a single colour store it as both fill and border.
void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 1) return;
    Primitive p;
    p.kind = Primitive::Kind::Polygon;
    p.points.assign(points, points + count);
    p.fill = fill;
    p.width = borderWidth;
    p.border = borderColor;
    _primitives.push_back(std::move(p));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    _primitives.push_back({Primitive::Kind::SolidRect, {origin, destination}, color, 0, color});
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    _primitives.push_back({Primitive::Kind::Line, {from, to}, color, 1, color});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    // Recorded as a Line whose width is the full thickness: radius 2 gives width 4, and radius 0.5
    // matches drawLine's width of 1.
    _primitives.push_back({Primitive::Kind::Line, {from, to}, color, radius * 2, color});
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    _primitives.push_back({Primitive::Kind::Dot, {position}, color, radius, color});
}

}  // namespace engine
