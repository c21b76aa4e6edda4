// Value: a variant of none, bool, int, float, double, text, ValueVector and ValueMap.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
/** Iterates in byte order of the keys, so derived lists are deterministic. */
using ValueMap = std::map<std::string, Value>;

/**
 * Conversions never fail: text converts to numbers as strtod does (leading number, else 0;
 * out-of-range values are clamped for integers), numbers become text in the shortest form
 * that reads back to the same value, bools become "true" / "false". Text converts to bool
 * false for "", "0" and "false", else true. Lists and maps convert to 0, false and "".
 */
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    Value(bool v) : _v(v) {}
    Value(int v) : _v(v) {}
    Value(float v) : _v(v) {}
    Value(double v) : _v(v) {}
    Value(const char* v) : _v(std::string(v ? v : "")) {}
    Value(std::string v) : _v(std::move(v)) {}
    Value(ValueVector v) : _v(std::move(v)) {}
    Value(ValueMap v) : _v(std::move(v)) {}

    Type getType() const { return static_cast<Type>(_v.index()); }
    bool isNull() const { return getType() == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    /** An empty list or map when the value holds something else. */
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    /** Turns the value into a list or map (dropping what it held otherwise) and returns it. */
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& o) const { return _v == o._v; }
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value Null;

private:
    std::variant<std::monostate, bool, int, float, double, std::string, ValueVector, ValueMap> _v;
};

} // namespace engine
