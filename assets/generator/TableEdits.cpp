// Edits of the generated table documents.
#include "TableEdits.h"

#include <cstdio>
#include <cstdlib>

namespace generator {

// Being declared noreturn, it lets callers use the position they searched for without another
// check.
void shapeFault(const std::string& what) {
    std::fprintf(stderr, "resource-generator: %s\n", what.c_str());
    std::exit(1);
}

// The first exact match wins. The pointer leads into the vector's own element, so adding or
// removing documents can leave it dangling.
std::string* find(Files& files, const std::string& name) {
    for (auto& [file, bytes] : files) {
        if (file == name) return &bytes;
    }
    return nullptr;
}

void appendRows(std::string& document, const std::string& rows) {
    const std::size_t end = document.rfind("]}}");
    if (end == std::string::npos) shapeFault("a table without a row list");
    // Only a bracket directly before the end counts as an empty list; then a leading comma would
    // break the JSON.
    const bool empty = end > 0 && document[end - 1] == '[';
    document.insert(end, (empty ? "" : ",") + rows);
}

void prependRows(std::string& document, const std::string& rows) {
    const std::size_t start = document.find('[');
    // The second search only proves the shape; the insertion uses the first bracket.
    if (start == std::string::npos || document.rfind("]}}") == std::string::npos) shapeFault("a table without a row list");
    const bool empty = document[start + 1] == ']';
    document.insert(start + 1, rows + (empty ? "" : ","));
}

void appendMembers(std::string& document, const std::string& members) {
    // Searching from the back skips braces closing nested objects.
    const std::size_t end = document.rfind("}}");
    if (end == std::string::npos) shapeFault("a document without an inner object");
    const bool empty = end > 0 && document[end - 1] == '{';
    document.insert(end, (empty ? "" : ",") + members);
}

void extendRow(std::string& document, const std::string& key, const std::string& members) {
    const std::size_t at = document.find(key);
    if (at == std::string::npos) shapeFault("no row " + key);
    // The key must include its trailing comma: "a":1, extended by "b":2 gives "a":1,"b":2, before
    // the next member.
    document.insert(at + key.size(), members + ",");
}

std::string soundEntries(std::initializer_list<const char*> keys) {
    std::string out;
    for (const char* key : keys) {
        if (!out.empty()) out += ",";
        // Key level_up gives "level_up,level_up.mp3", quotes included.
        out += std::string("\"") + key + "," + key + ".mp3\"";
    }
    return out;
}

}  // namespace generator
