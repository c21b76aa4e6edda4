// Fuzz target: parses arbitrary bytes as an XML property list and walks what comes out.
#include "engine/files/PropertyList.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value root;
    std::string error;
    const bool ok = engine::parsePropertyList(reinterpret_cast<const char*>(data), size, root, error);
    if (ok ? root.isNull() : (!root.isNull() || error.empty())) std::abort();
    if (ok) walk(root, 1);
    return 0;
}
