// Value conversions between its kinds.
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

// Converts a Value to the kind a caller asks for, choosing by the kind it holds. Numeric reads
// meet in asDouble: asFloat and asInt return their own kind directly and send the rest through it.
// The const list and map readers leave the value alone, while their non-const overloads may
// replace its content, so constness decides whether a read can change it.
const Value Value::Null{};

namespace {

// Returned by reference when the kind does not match, so they must outlive each call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Casting an out-of-range double to int is undefined, hence the clamping: 3e9 gives 2147483647.
// NaN would pass both comparisons, so it goes first. Fractions are cut towards zero.
int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Templated so that a float is printed as a float: 0.1f gives "0.1", whereas widened to double it
// would show extra digits.
template <class F>
std::string shortest(F v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminator; its end pointer sets the length.
    return std::string(buffer, result.ptr);
}

} // namespace

double Value::asDouble() const {
    switch (getType()) {
    case Type::BOOLEAN: return std::get<bool>(_v) ? 1.0 : 0.0;
    case Type::INTEGER: return std::get<int>(_v);
    case Type::FLOAT: return std::get<float>(_v);
    case Type::DOUBLE: return std::get<double>(_v);
    case Type::STRING: return std::strtod(std::get<std::string>(_v).c_str(), nullptr);
    default: return 0.0;
    }
}

float Value::asFloat() const {
    if (getType() == Type::FLOAT) return std::get<float>(_v);
    return static_cast<float>(asDouble());
}

int Value::asInt() const {
    if (getType() == Type::INTEGER) return std::get<int>(_v);
    return clampToInt(asDouble());
}

bool Value::asBool() const {
    switch (getType()) {
    case Type::BOOLEAN: return std::get<bool>(_v);
    case Type::INTEGER: return std::get<int>(_v) != 0;
    case Type::FLOAT: return std::get<float>(_v) != 0.f;
    case Type::DOUBLE: return std::get<double>(_v) != 0.0;
    case Type::STRING: {
        const std::string& s = std::get<std::string>(_v);
        // Exact text match: "0.0" and "False" count as true.
        return !(s.empty() || s == "0" || s == "false");
    }
    default: return false;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::BOOLEAN: return std::get<bool>(_v) ? "true" : "false";
    case Type::INTEGER: return std::to_string(std::get<int>(_v));
    case Type::FLOAT: return shortest(std::get<float>(_v));
    case Type::DOUBLE: return shortest(std::get<double>(_v));
    case Type::STRING: return std::get<std::string>(_v);
    default: return "";
    }
}

const ValueVector& Value::asValueVector() const {
    if (auto* v = std::get_if<ValueVector>(&_v)) return *v;
    return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (auto* m = std::get_if<ValueMap>(&_v)) return *m;
    return kEmptyMap;
}

// A null value becomes an empty list that can be filled at once. Replacing the content invalidates
// references to what was held before.
ValueVector& Value::asValueVector() {
    if (!std::holds_alternative<ValueVector>(_v)) _v = ValueVector{};
    return std::get<ValueVector>(_v);
}

ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(_v)) _v = ValueMap{};
    return std::get<ValueMap>(_v);
}

} // namespace engine
