// Boxed scalar values (Integer, Bool, Float, Double, String) carried by notifications and the bridge.
#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace engine {

/** Factories return autoreleased objects (main thread); `new` works on any thread. */
class Integer : public Ref {
public:
    explicit Integer(int v) : _value(v) {}
    static Integer* create(int v);
    int getValue() const { return _value; }
private:
    int _value;
};

class Bool : public Ref {
public:
    explicit Bool(bool v) : _value(v) {}
    static Bool* create(bool v);
    bool getValue() const { return _value; }
private:
    bool _value;
};

class Float : public Ref {
public:
    explicit Float(float v) : _value(v) {}
    static Float* create(float v);
    float getValue() const { return _value; }
private:
    float _value;
};

class Double : public Ref {
public:
    explicit Double(double v) : _value(v) {}
    static Double* create(double v);
    double getValue() const { return _value; }
private:
    double _value;
};

/** A text (any bytes). */
class String : public Ref {
public:
    explicit String(std::string text) : _string(std::move(text)) {}
    static String* create(const std::string& text);
    /** printf-style; the format must be the program's own, never outside text. */
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* getCString() const { return _string.c_str(); }
    const std::string& str() const { return _string; }
    std::size_t length() const { return _string.size(); }
    int intValue() const;
    double doubleValue() const;
    bool boolValue() const;
    bool isEqual(const String* other) const { return other && other->_string == _string; }
private:
    std::string _string;
};

} // namespace engine
