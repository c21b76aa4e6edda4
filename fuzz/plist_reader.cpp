// Fuzz target: parses arbitrary bytes as an XML property list, walks what comes out, and checks
// that the quick reader of plain documents gives expat's answer.
#include "engine/files/PropertyList.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Every container holds only the kinds the reader makes, no deeper than its limit.
void walk(const engine::Value& v, int depth) {
    switch (v.getType()) {
    case engine::Value::Type::MAP:
        if (depth > engine::kPropertyListMaxDepth) std::abort();
        for (const auto& item : v.asValueMap()) walk(item.second, depth + 1);
        break;
    case engine::Value::Type::VECTOR:
        if (depth > engine::kPropertyListMaxDepth) std::abort();
        for (const auto& item : v.asValueVector()) walk(item, depth + 1);
        break;
    case engine::Value::Type::NONE:
    case engine::Value::Type::FLOAT: std::abort();
    default: break;
    }
}

// Value's == would call two NaN reals different; here they are the same answer.
bool same(const engine::Value& a, const engine::Value& b) {
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
    case engine::Value::Type::DOUBLE:
        return a.asDouble() == b.asDouble() || (std::isnan(a.asDouble()) && std::isnan(b.asDouble()));
    case engine::Value::Type::MAP: {
        const engine::ValueMap& x = a.asValueMap();
        const engine::ValueMap& y = b.asValueMap();
        if (x.size() != y.size()) return false;
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
            if (i->first != j->first || !same(i->second, j->second)) return false;
        }
        return true;
    }
    case engine::Value::Type::VECTOR: {
        const engine::ValueVector& x = a.asValueVector();
        const engine::ValueVector& y = b.asValueVector();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i) {
            if (!same(x[i], y[i])) return false;
        }
        return true;
    }
    default: return a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value root;
    std::string error;
    const bool ok = engine::parsePropertyList(reinterpret_cast<const char*>(data), size, root, error);
    if (ok ? root.isNull() : (!root.isNull() || error.empty())) std::abort();
    if (ok) walk(root, 1);
    engine::Value full;
    std::string fullError;
    const bool fullOk = engine::parsePropertyListWithExpat(reinterpret_cast<const char*>(data), size, full, fullError);
    if (fullOk != ok || !same(root, full) || fullError != error) std::abort();
    return 0;
}
