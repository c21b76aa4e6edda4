// Edits of the generated table documents: rows and members added where a later set of assets needs them, and sound entries.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace generator {

// Table documents by file name.
using Files = std::vector<std::pair<std::string, std::string>>;

/** Ends the generator: a generated document lacks the shape an addition relies on. */
[[noreturn]] void shapeFault(const std::string& what);
/** The document of that name in `files`; null when there is none. */
std::string* find(Files& files, const std::string& name);
/** Adds comma-separated rows at the end of the document's first list ("[...]}}" closing it). */
void appendRows(std::string& document, const std::string& rows);
/** Adds comma-separated rows at the start of the document's first list. */
void prependRows(std::string& document, const std::string& rows);
/** Adds comma-separated members at the end of the document's inner object ("...}}" closing it). */
void appendMembers(std::string& document, const std::string& members);
/** Adds comma-separated members to the row holding `key` (for example "\"piid\":1001,"), right after it. */
void extendRow(std::string& document, const std::string& key, const std::string& members);

/** The sound table's "base" entries for these keys, each played from "<key>.mp3": "key,file" texts joined by ",". */
std::string soundEntries(std::initializer_list<const char*> keys);

}  // namespace generator
