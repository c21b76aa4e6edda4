// Geometry, colour and affine-transform arithmetic, and the "{x,y}" text parsers.
#include "engine/base/Types.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

// Defines the shared geometry and colour constants, the point, rectangle and transform arithmetic
// too long for the header, and parsers for brace texts. The arithmetic takes and returns plain
// values and keeps no state between calls. The parsers share one Cursor, which moves along the
// text and drops its ok flag at the first mismatch, so each parser runs all its steps and tests
// the flag once at the end. A caller cannot tell malformed text from text that spells out zeros.
const Vec2 Vec2::ZERO{0.f, 0.f};
const Vec2 Vec2::ONE{1.f, 1.f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};
const Size Size::ZERO{0.f, 0.f};
const Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::MAGENTA{255, 0, 255};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::RED{255, 0, 0, 255};
const Color4B Color4B::GREEN{0, 255, 0, 255};
const Color4B Color4B::BLUE{0, 0, 255, 255};
const Color4F Color4F::WHITE{1.f, 1.f, 1.f, 1.f};
const Color4F Color4F::BLACK{0.f, 0.f, 0.f, 1.f};

const AffineTransform AffineTransform::IDENTITY{};

float Vec2::length() const { return std::sqrt(lengthSquared()); }

float Vec2::distance(const Vec2& o) const { return (*this - o).length(); }

Vec2 Vec2::getNormalized() const {
    const float len = length();
    // A zero length is caught before the division, which would give NaN. For (3, 4) the length is
    // 5 and the result (0.6, 0.8).
    return len == 0.f ? Vec2() : Vec2(x / len, y / len);
}

// Tests each axis by itself, so the accepted area is a square: with tolerance 1, (0, 0) and (1, 1)
// match although they lie about 1.41 apart.
bool Vec2::fuzzyEquals(const Vec2& o, float tolerance) const {
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    // Looks for a gap on either axis and negates the answer. The strict comparisons let a shared
    // edge count: x ranges 0..10 and 10..20 intersect.
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
}

// An empty rectangle still contributes its origin: the zero rectangle joined with {10, 10, 5, 5}
// gives {0, 0, 15, 15}.
Rect Rect::unionWithRect(const Rect& o) const {
    const float minX = std::min(getMinX(), o.getMinX());
    const float minY = std::min(getMinY(), o.getMinY());
    const float maxX = std::max(getMaxX(), o.getMaxX());
    const float maxY = std::max(getMaxY(), o.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Color4F::Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}

Color4F::Color4F(const Color3B& c, float pa) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(pa) {}

AffineTransform AffineTransform::rotation(float radians) {
    const float s = std::sin(radians);
    const float co = std::cos(radians);
    return {co, s, -s, co, 0.f, 0.f};
}

// Scale (2, 4) with translation (10, 20) has determinant 8 and inverts to scale (0.5, 0.25) with
// translation (-5, -5), which takes (10, 20) back to (0, 0).
AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    // NaN compares unequal to 0, so the finiteness test is needed to stop it, along with infinity.
    if (det == 0.f || !std::isfinite(det)) return IDENTITY;
    const float inv = 1.f / det;
    return {inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty)};
}

Vec2 AffineTransform::apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

// All four corners are needed because a rotation can make any of them the extreme one. A quarter
// turn takes {0, 0, 2, 1} to about {-1, 0, 1, 2}.
Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool AffineTransform::operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
}

namespace {

// A tiny cursor over "{...}" texts; every failure leaves `ok` false.
struct Cursor {
    // A view, not a copy: the text must outlive the cursor.
    std::string_view s;
    size_t i = 0;
    // Never set back to true, so a later step that succeeds cannot hide an earlier failure.
    bool ok = true;

    void skipSpace() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    }
    // On a mismatch the position stays where it is and only the flag changes.
    void expect(char ch) {
        skipSpace();
        if (i < s.size() && s[i] == ch) ++i;
        else ok = false;
    }
    float number() {
        skipSpace();
        size_t j = i;
        while (j < s.size() && s[j] != ',' && s[j] != '}' && s[j] != ' ' && s[j] != '\t') ++j;
        const std::string_view token = s.substr(i, j - i);
        // Nearly every number of a sheet is a plain integer: read without a text copy and strtod,
        // with strtod's value (a minus zero stays one).
        const bool minus = !token.empty() && token[0] == '-';
        const std::string_view digits = token.substr(minus ? 1 : 0);
        // Nine digits reach at most 999,999,999, which fits an int; longer tokens take the strtod
        // path.
        if (!digits.empty() && digits.size() <= 9 &&
            std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
            int value = 0;
            for (const char ch : digits) value = value * 10 + (ch - '0');
            i = j;
            // Widened before the sign is applied, since an int has no minus zero: "-0" gives -0.0.
            const double v = value;
            return static_cast<float>(minus ? -v : v);
        }
        // strtod needs a terminated string, which a view does not promise.
        const std::string text(token);
        if (text.empty()) {
            ok = false;
            return 0.f;
        }
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // The whole token must be used up, so "12px" fails, as do "nan" and "inf".
        if (end != text.c_str() + text.size() || !std::isfinite(v)) ok = false;
        i = j;
        return static_cast<float>(v);
    }
    // Refuses anything but whitespace after the closing brace, such as "{1,2}x".
    void finish() {
        skipSpace();
        if (i != s.size()) ok = false;
    }
};

// After a failure the outputs may hold partial values; callers check the flag before using them.
bool readPair(Cursor& c, float& first, float& second) {
    c.expect('{');
    first = c.number();
    c.expect(',');
    second = c.number();
    c.expect('}');
    return c.ok;
}

} // namespace

Vec2 PointFromString(std::string_view text) {
    Cursor c{text};
    float x = 0, y = 0;
    readPair(c, x, y);
    c.finish();
    return c.ok ? Vec2(x, y) : Vec2();
}

Size SizeFromString(std::string_view text) {
    Cursor c{text};
    float w = 0, h = 0;
    readPair(c, w, h);
    c.finish();
    return c.ok ? Size(w, h) : Size();
}

// In "{{1,2},{30,40}}" the outer braces and middle comma are read here, and readPair takes {1,2}
// as origin and {30,40} as size.
Rect RectFromString(std::string_view text) {
    Cursor c{text};
    float x = 0, y = 0, w = 0, h = 0;
    c.expect('{');
    readPair(c, x, y);
    c.expect(',');
    readPair(c, w, h);
    c.expect('}');
    c.finish();
    return c.ok ? Rect(x, y, w, h) : Rect();
}

} // namespace engine
