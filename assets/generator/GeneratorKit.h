// The generator's shared makers: placeholder pictures and sheets, and additions to the generated table documents.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace generator {

// (path, bytes) pairs: files of a pack, tables by file name, or files of the packaged root.
using Files = std::vector<std::pair<std::string, std::string>>;

struct Frame {
    const char* name;
    int w;
    int h;
};

/** A transparent 8-bit RGBA PNG of that size. */
std::string png(int w, int h);
/** A JPEG of only its start and frame header: enough for the image probe to read its size. */
std::string jpg(int w, int h);
/** A format-2 sprite sheet whose frames sit in a row ("<name>.plist"), and its texture beside it. */
Files sheet(const std::string& plist, const std::vector<Frame>& frames);

/** The document of that name in `files`; null when there is none. */
std::string* find(Files& files, const std::string& name);
/** Adds comma-separated rows at the end of the document's first list ("[...]}}" closing it). */
void appendRows(std::string& document, const std::string& rows);
/** Adds comma-separated members at the end of the document's inner object ("...}}" closing it). */
void appendMembers(std::string& document, const std::string& members);
/** Adds comma-separated members to the row that holds `key` (for example "\"piid\":1001,"), after it. */
void extendRow(std::string& document, const std::string& key, const std::string& members);

}  // namespace generator
