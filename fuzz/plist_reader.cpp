// Fuzz target: parses arbitrary bytes as an XML property list, walks what comes out, and checks
// that the quick reader of plain documents gives expat's answer, and that a sheet the quick
// sheet read takes gives the fields the frame cache would read from the tree.
#include "engine/files/PropertyList.h"
#include "engine/render/SheetReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Every container holds only the kinds the reader makes, no deeper than its limit.
void walk(const engine::Value& v, int depth) {
    // The root is walked at depth 1, so a container at exactly kPropertyListMaxDepth passes and
    // one level deeper aborts. Plain values are not held to the limit.
    switch (v.getType()) {
    case engine::Value::Type::MAP:
        if (depth > engine::kPropertyListMaxDepth) std::abort();
        for (const auto& item : v.asValueMap()) walk(item.second, depth + 1);
        break;
    case engine::Value::Type::VECTOR:
        if (depth > engine::kPropertyListMaxDepth) std::abort();
        for (const auto& item : v.asValueVector()) walk(item, depth + 1);
        break;
    // Reals must arrive as DOUBLE, so a FLOAT is as wrong here as an empty value.
    case engine::Value::Type::NONE:
    case engine::Value::Type::FLOAT: std::abort();
    default: break;
    }
}

// Value's == would call two NaN reals different; here they are the same answer.
bool same(const engine::Value& a, const engine::Value& b) {
    // Types are compared first, so an integer 1 and a real 1.0 count as different answers.
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
    case engine::Value::Type::DOUBLE:
        return a.asDouble() == b.asDouble() || (std::isnan(a.asDouble()) && std::isnan(b.asDouble()));
    case engine::Value::Type::MAP: {
        const engine::ValueMap& x = a.asValueMap();
        const engine::ValueMap& y = b.asValueMap();
        if (x.size() != y.size()) return false;
        // The maps are walked in step, so equal maps must also iterate in the same order. The size
        // check above keeps j from running past its end.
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

// Returns a reference, not a copy: either into the map, which must outlive it, or to the shared
// null value when the key is absent.
const engine::Value& field(const engine::ValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? engine::Value::Null : it->second;
}

void checkSheet(const uint8_t* data, size_t size, bool ok, const engine::Value& root) {
    engine::sheet::PlainSheet quick;
    // The quick sheet read may decline any document, but then it must leave no frames behind.
    if (!engine::sheet::readPlainSheet(reinterpret_cast<const char*>(data), size, quick)) {
        if (!quick.frames.empty()) std::abort();
        return;
    }
    // A sheet the quick read accepts must also have parsed in full, with a dictionary at its root.
    if (!ok || root.getType() != engine::Value::Type::MAP) std::abort();
    const engine::ValueMap& top = root.asValueMap();
    const engine::Value& frames = field(top, "frames");
    if (frames.getType() != engine::Value::Type::MAP) std::abort();
    const engine::ValueMap& metadata = field(top, "metadata").asValueMap();
    if (quick.format != field(metadata, "format").asInt() ||
        quick.textureFileName != field(metadata, "textureFileName").asString() ||
        quick.size != field(metadata, "size").asString() || quick.frames.size() != frames.asValueMap().size()) {
        std::abort();
    }
    size_t i = 0;
    // Frames are matched by position, so the quick read must list them in the tree's map order.
    // The counts were compared above, which keeps i in range.
    for (const auto& [name, value] : frames.asValueMap()) {
        const engine::ValueMap& d = value.asValueMap();
        const engine::sheet::RawFrame& f = quick.frames[i++];
        if (f.name != name || f.frame != field(d, "frame").asString() || f.offset != field(d, "offset").asString() ||
            f.sourceSize != field(d, "sourceSize").asString() || f.rotated != field(d, "rotated").asBool()) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value root;
    std::string error;
    const bool ok = engine::parsePropertyList(reinterpret_cast<const char*>(data), size, root, error);
    // Success must give a non-null root; failure must give a null root and a non-empty error text.
    if (ok ? root.isNull() : (!root.isNull() || error.empty())) std::abort();
    if (ok) walk(root, 1);
    engine::Value full;
    std::string fullError;
    const bool fullOk = engine::parsePropertyListWithExpat(reinterpret_cast<const char*>(data), size, full, fullError);
    // Both readers must agree on failures too, down to the same error text.
    if (fullOk != ok || !same(root, full) || fullError != error) std::abort();
    // Called even when parsing failed, so that a sheet accepted from a refused document is caught.
    checkSheet(data, size, ok, root);
    return 0;
}
