// Value conversions between kinds.
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// GCC 12 reports a false maybe-uninitialized inside std::variant for tables of Values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace engine {
namespace {

// Builds values of several kinds and reads them back through the converting accessors, which never
// need the kind to match. Numbers saturate or truncate towards int, text is parsed from its
// leading number, and containers convert to zero, false or empty text. The later tests cover
// number formatting, key order and equality between kinds.
TEST(ValueTest, ConversionsTable) {
    struct Case {
        Value v;
        int i;
        double d;
        bool b;
        const char* s;
    } cases[] = {
        {Value(), 0, 0, false, ""},
        {Value(true), 1, 1, true, "true"},
        {Value(false), 0, 0, false, "false"},
        {Value(-7), -7, -7, true, "-7"},
        {Value(0.1f), 0, double(0.1f), true, "0.1"},
        {Value(2.5), 2, 2.5, true, "2.5"},
        {Value(1e21), std::numeric_limits<int>::max(), 1e21, true, "1e+21"},
        {Value("12abc"), 12, 12, true, "12abc"},
        {Value(" 3.9"), 3, 3.9, true, " 3.9"},
        {Value("abc"), 0, 0, true, "abc"},
        {Value("0"), 0, 0, false, "0"},
        {Value("false"), 0, 0, false, "false"},
        {Value(""), 0, 0, false, ""},
        {Value("-1e99"), std::numeric_limits<int>::min(), -1e99, true, "-1e99"},
        {Value("nan"), 0, std::numeric_limits<double>::quiet_NaN(), true, "nan"},
        {Value(ValueVector{Value(1)}), 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.asInt(), c.i);
        // NaN differs from itself, so an equality check could not pass for the "nan" row.
        if (std::isnan(c.d)) EXPECT_TRUE(std::isnan(c.v.asDouble()));
        else EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asString(), c.s);
    }
}

TEST(ValueTest, ShortestRoundTripText) {
    EXPECT_EQ(Value(0.3).asString(), "0.3");
    EXPECT_EQ(Value(1.0 / 3).asString(), "0.3333333333333333");
    // A float is printed with the digits a float needs; 0.1f in the table above gives "0.1",
    // although it widens to a slightly different double.
    EXPECT_EQ(Value(1.5f).asString(), "1.5");
    EXPECT_EQ(Value(100.0).asString(), "100");
    // 0.1 + 0.2 is not the double nearest to 0.3, so the text must carry enough digits to read
    // back exactly the same value.
    const double back = std::stod(Value(0.1 + 0.2).asString());
    EXPECT_EQ(back, 0.1 + 0.2);
}

TEST(ValueTest, ContainersAndKinds) {
    ValueMap m{{"b", Value(2)}, {"a", Value("x")}};
    Value v(m);
    EXPECT_EQ(v.getType(), Value::Type::MAP);
    EXPECT_EQ(v.asValueMap().begin()->first, "a"); // byte order of keys
    EXPECT_TRUE(Value(3).asValueVector().empty());
    Value n;
    // Asking a null value for its mutable vector turns it into a vector, so the push is kept in n.
    n.asValueVector().push_back(Value(1.5f));
    EXPECT_EQ(n.getType(), Value::Type::VECTOR);
    EXPECT_EQ(n.asValueVector().at(0).getType(), Value::Type::FLOAT);
    EXPECT_EQ(Value("t"), Value(std::string("t")));
    // Equality includes the kind: int 1 and double 1.0 differ.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_TRUE(Value::Null.isNull());
}

} // namespace
} // namespace engine
