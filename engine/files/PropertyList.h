// The XML property-list reader behind FileUtils' getValueMap / getValueVector operations.
#pragma once

#include "engine/base/Value.h"

#include <cstddef>
#include <string>

namespace engine {

/** How deep dicts and arrays may nest; deeper input is refused as malformed. */
constexpr int kPropertyListMaxDepth = 256;

/**
 * Parses an XML property list held in `size` bytes at `data` (null allowed when size is 0)
 * into `root`: dict → ValueMap, array → ValueVector, string / key / date → text, integer → int
 * (a double when it does not fit), real → double, true / false → bool, data → its Base64-decoded
 * bytes as text. A root element without the <plist> wrapper is accepted.
 *
 * Returns false, with `root` set to none and `error` saying why, for a binary list, malformed
 * XML, an unknown element, a dict key without a value (or a value without a key), a bad
 * number or Base64 block, entity declarations, or nesting deeper than kPropertyListMaxDepth.
 * Never reads past `size`.
 */
bool parsePropertyList(const char* data, size_t size, Value& root, std::string& error);

/** The same read with expat for every document. parsePropertyList reads plain documents
 *  itself and must give exactly this answer (root and error); checks compare the two. */
bool parsePropertyListWithExpat(const char* data, size_t size, Value& root, std::string& error);

} // namespace engine
