// NetGlobals: GLOBAL_* values for the network code, read through a replaceable lookup.
#include "Foundation/NetGlobals.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Foundation/ScDataManager.h"

namespace NetGlobals {
namespace {

// Serves GLOBAL_* values as text or numbers; number and integer both read through text, so a
// replaced lookup reaches them too. The function-local static is built on first use, so setLookup
// works even during static initialisation.
Lookup& current() {
    static Lookup lookup;
    return lookup;
}

}  // namespace

void setLookup(Lookup lookup) { current() = std::move(lookup); }

std::string text(const std::string& key) {
    const Lookup& lookup = current();
    return lookup ? lookup(key) : ScDataManager::getInstance()->getGlobalValueByKey(key);
}

float number(const std::string& key) {
    const std::string t = text(key);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || !std::isfinite(v)) return 0.f;
    return static_cast<float>(v);
}

int integer(const std::string& key) {
    const std::string t = text(key);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    // "12.7" gives 12, as strtol stops at the dot. ERANGE catches overflow where long is no wider
    // than int.
    if (end == t.c_str() || errno == ERANGE || v > INT_MAX || v < INT_MIN) return 0;
    return static_cast<int>(v);
}

}  // namespace NetGlobals
