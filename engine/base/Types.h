// Plain geometry and colour values: points, sizes, rectangles, colours, affine transforms.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const;
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const;
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    Vec2 getMidpoint(const Vec2& o) const { return {(x + o.x) / 2.f, (y + o.y) / 2.f}; }
    /** A unit vector in the same direction; the zero vector stays zero. */
    Vec2 getNormalized() const;
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    /** True when both coordinates are within `tolerance` of the other point's. */
    bool fuzzyEquals(const Vec2& o, float tolerance) const;

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }

    static const Size ZERO;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.f; }
    float getMaxY() const { return origin.y + size.height; }

    /** Inclusive on all four edges. */
    bool containsPoint(const Vec2& p) const;
    /** True when the rectangles overlap or touch. */
    bool intersectsRect(const Rect& o) const;
    /** The smallest rectangle holding both. */
    Rect unionWithRect(const Rect& o) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
    bool equals(const Rect& o) const { return *this == o; }

    static const Rect ZERO;
};

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;
};

struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(const Color3B& c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, BLACK, RED, GREEN, BLUE;
};

struct Color4F {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    /** Each byte channel divided by 255. */
    explicit Color4F(const Color4B& c);
    explicit Color4F(const Color3B& c, float pa = 1.f);
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE, BLACK;
};

/** x' = a·x + c·y + tx, y' = b·x + d·y + ty. */
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    static const AffineTransform IDENTITY;

    static AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    /** Counter-clockwise by `radians` (a node's clockwise rotation r is rotation(-r)). */
    static AffineTransform rotation(float radians);

    /** The transform that applies *this first and `t` afterwards. */
    AffineTransform concat(const AffineTransform& t) const {
        return {a * t.a + b * t.c,          a * t.b + b * t.d,          c * t.a + d * t.c,
                c * t.b + d * t.d,          tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    /** The inverse; a singular transform gives the identity. */
    AffineTransform invert() const;
    Vec2 apply(const Vec2& p) const;
    /** The axis-aligned box of the transformed corners. */
    Rect apply(const Rect& r) const;
    bool operator==(const AffineTransform& o) const;
};

/** "{x,y}" with optional spaces; malformed text gives (0, 0). */
Vec2 PointFromString(std::string_view text);
/** "{w,h}" with optional spaces; malformed text gives (0, 0). */
Size SizeFromString(std::string_view text);
/** "{{x,y},{w,h}}" with optional spaces; malformed text gives the zero rectangle. */
Rect RectFromString(std::string_view text);

} // namespace engine
