// Boxed scalar factories and the String conversions.
#include "engine/base/Boxed.h"

#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

// Each factory allocates its box with new and hands that reference to autorelease(), so a caller
// that keeps the box beyond the pool's next drain must retain it. The String conversions parse the
// text on every call.
Integer* Integer::create(int v) { return static_cast<Integer*>((new Integer(v))->autorelease()); }
Bool* Bool::create(bool v) { return static_cast<Bool*>((new Bool(v))->autorelease()); }
Float* Float::create(float v) { return static_cast<Float*>((new Float(v))->autorelease()); }
Double* Double::create(double v) { return static_cast<Double*>((new Double(v))->autorelease()); }
String* String::create(const std::string& text) { return static_cast<String*>((new String(text))->autorelease()); }

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vformat(format, args);
    va_end(args);
    return create(text);
}

// Parses the leading number and ignores the rest: "12abc" gives 12, "abc" gives 0.
int String::intValue() const { return static_cast<int>(std::strtol(_string.c_str(), nullptr, 10)); }

double String::doubleValue() const { return std::strtod(_string.c_str(), nullptr); }

// The match is exact, so "False", "00" and " 0" all count as true.
bool String::boolValue() const { return !(_string.empty() || _string == "0" || _string == "false"); }

} // namespace engine
