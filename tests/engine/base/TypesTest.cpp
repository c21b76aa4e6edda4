// Rectangles, transforms and the "{x,y}" parsers.
#include "engine/base/Types.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Runs the base value types through worked inputs and compares the results with hand-computed
// ones. Direct arithmetic is compared exactly, while results that pass through sine and cosine get
// a 1e-4 tolerance. The parser tests feed good and malformed text and expect a zero value whenever
// the text is refused.
TEST(RectTest, ContainsPointIsInclusiveOnEveryEdge) {
    const Rect r(10, 20, 30, 40);
    struct Case { Vec2 p; bool inside; } cases[] = {
        {{10, 20}, true},   {{40, 60}, true},  {{10, 60}, true}, {{40, 20}, true}, {{25, 40}, true},
        {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{20, 19.99f}, false}, {{20, 60.01f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(RectTest, IntersectAndUnion) {
    const Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.intersectsRect(Rect(10, 10, 5, 5))); // touching corners count
    EXPECT_FALSE(a.intersectsRect(Rect(10.5f, 0, 5, 5)));
    // The union spans x from min(0, -5) to max(10, 5) and y from 0 to 25, giving width 15 and
    // height 25.
    EXPECT_EQ(a.unionWithRect(Rect(-5, 5, 10, 20)), Rect(-5, 0, 15, 25));
}

TEST(AffineTransformTest, ConcatAppliesLeftFirstAndInvertUndoes) {
    const AffineTransform scale = AffineTransform::scaling(2, 3);
    const AffineTransform move = AffineTransform::translation(5, -1);
    // (1,1) scales to (2,3), then moves to (7,2). The other order would give (12,0), so the point
    // tells the two orders apart.
    const Vec2 p = scale.concat(move).apply(Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 2);
    const AffineTransform t = AffineTransform::rotation(0.7f).concat(scale).concat(move);
    const Vec2 back = t.invert().apply(t.apply(Vec2(3, -4)));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, -4, 1e-4);
    // A zero scale has no inverse, and the fallback is the identity.
    EXPECT_EQ(AffineTransform::scaling(0, 0).invert(), AffineTransform::IDENTITY);
}

TEST(AffineTransformTest, RectGivesTheBoxOfTheTurnedCorners) {
    // A quarter turn maps (x,y) to (-y,x), so corner (10,20) lands at (-20,10) and width and
    // height swap.
    const Rect box = AffineTransform::rotation(static_cast<float>(M_PI / 2)).apply(Rect(0, 0, 10, 20));
    EXPECT_NEAR(box.origin.x, -20, 1e-4);
    EXPECT_NEAR(box.origin.y, 0, 1e-4);
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 10, 1e-4);
}

TEST(ParseTest, PointSizeAndRectFromText) {
    // A refused text gives (0,0) as a whole; "{1,2}x" does not keep the numbers already read.
    struct Case { const char* text; Vec2 expected; } points[] = {
        {"{1,2}", {1, 2}},        {" { -3.5 , 4e1 } ", {-3.5f, 40}}, {"{1,2", {0, 0}},  {"1,2", {0, 0}},
        {"{a,2}", {0, 0}},        {"{1,2}x", {0, 0}},                {"", {0, 0}},       {"{,}", {0, 0}},
        {"{1,2,3}", {0, 0}},
        // Around the quick read of plain integers: the longest it takes, one digit more, signs.
        {"{999999999,1234567890}", {999999999.f, 1234567890.f}}, {"{-12,007}", {-12, 7}},
        {"{+5,1}", {5, 1}},       {"{-,1}", {0, 0}},                 {"{--1,1}", {0, 0}},
    };
    for (const Case& c : points) EXPECT_EQ(PointFromString(c.text), c.expected) << c.text;
    // -0 equals 0 under ==, so the sign has to be checked by its bit.
    EXPECT_TRUE(std::signbit(PointFromString("{-0,0}").x));
    EXPECT_FALSE(std::signbit(PointFromString("{-0,0}").y));
    EXPECT_EQ(SizeFromString("{ 30 ,40}"), Size(30, 40));
    EXPECT_EQ(SizeFromString("{30;40}"), Size());
    EXPECT_EQ(RectFromString("{{1, 2}, {3, 4}}"), Rect(1, 2, 3, 4));
    EXPECT_EQ(RectFromString("{ { 1,2 } ,{3,4} }"), Rect(1, 2, 3, 4));
    // A bad second half discards the good first half too.
    EXPECT_EQ(RectFromString("{{1,2},{3}}"), Rect());
    EXPECT_EQ(RectFromString("{{1,2}{3,4}}"), Rect());
}

} // namespace
} // namespace engine
