// DrawNode: records the primitives drawn into it; its size does not change.
#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class DrawNode : public Node {
public:
    struct Primitive {
        enum class Kind { Polygon, SolidRect, Line, Dot };
        Kind kind = Kind::Polygon;
        std::vector<Vec2> points;  // polygon corners; rect origin and destination; line ends; dot centre
        Color4F fill;              // fill colour (line and dot colour)
        float width = 0;           // border width; line width; dot radius
        Color4F border;
    };

    ENGINE_CREATE_FUNC(DrawNode)

    /** `count` corners from `points`; a null array or a count below 1 records nothing. */
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth, const Color4F& borderColor);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void clear() { _primitives.clear(); }

    const std::vector<Primitive>& getPrimitives() const { return _primitives; }

protected:
    DrawNode() = default;

private:
    std::vector<Primitive> _primitives;
};

}  // namespace engine
