// Reader of the text form of bitmap-font (.fnt) descriptions.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BMGlyph {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
};

struct BMFontConfig {
    int size = 0;          // `info size`, 0 when absent
    float lineHeight = 0;  // `common lineHeight`, always > 0
    float base = 0;        // `common base`
    std::map<int, std::string> pages;     // page id -> image file as written (never loaded)
    std::map<char32_t, BMGlyph> glyphs;   // code point -> glyph
};

// Parses the text form: `info`, `common`, `page`, `char` lines of key=value pairs (values may be
// quoted); `chars`, `kerning` and unknown lines are skipped. Malformed input gives nullopt: no
// `common` line with a positive lineHeight, a number that does not parse or is out of range, a
// char without an id or with an id beyond U+10FFFF, or a binary font. Never reads past `text`.
std::optional<BMFontConfig> parseFnt(std::string_view text);

}  // namespace engine
