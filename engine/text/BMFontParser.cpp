// Bitmap-font text parser: one tag per line, key=value pairs, strict numbers.
#include "engine/text/BMFontParser.h"

#include <charconv>
#include <cstdint>

namespace engine {
namespace {

// Glyph boxes and advances of real fonts are a few hundred pixels at most.
constexpr long kMaxMetric = 1 << 20;

struct Pair {
    std::string_view key;
    std::string_view value;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits "tag k=v k="quoted v" ..." into its tag and pairs; false on an unterminated quote.
bool splitLine(std::string_view line, std::string_view& tag, std::vector<Pair>& pairs) {
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isBlank(line[i])) ++i;
    const size_t tagStart = i;
    while (i < n && !isBlank(line[i])) ++i;
    tag = line.substr(tagStart, i - tagStart);
    pairs.clear();
    while (i < n) {
        while (i < n && isBlank(line[i])) ++i;
        if (i >= n) break;
        const size_t keyStart = i;
        while (i < n && line[i] != '=' && !isBlank(line[i])) ++i;
        const std::string_view key = line.substr(keyStart, i - keyStart);
        if (i >= n || line[i] != '=') {
            pairs.push_back({key, {}});
            continue;
        }
        ++i;  // '='
        if (i < n && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            pairs.push_back({key, line.substr(i + 1, close - i - 1)});
            i = close + 1;
        } else {
            const size_t valueStart = i;
            while (i < n && !isBlank(line[i])) ++i;
            pairs.push_back({key, line.substr(valueStart, i - valueStart)});
        }
    }
    return true;
}

bool toNumber(std::string_view text, long& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && out >= -kMaxMetric && out <= kMaxMetric;
}

// Reads a number into `out` when the key is present; false only when present and malformed.
bool readInt(const std::vector<Pair>& pairs, std::string_view key, int& out, bool* found = nullptr) {
    for (const Pair& p : pairs) {
        if (p.key != key) continue;
        long v = 0;
        if (!toNumber(p.value, v)) return false;
        out = static_cast<int>(v);
        if (found) *found = true;
        return true;
    }
    return true;
}

// The keys a char line reads; the first pair of each key counts, as for readInt.
enum CharKey : unsigned { kId, kX, kY, kWidth, kHeight, kXoffset, kYoffset, kXadvance, kPage, kCharKeys };

int charKey(std::string_view key) {
    switch (key.size()) {
        case 1: return key[0] == 'x' ? kX : key[0] == 'y' ? kY : -1;
        case 2: return key == "id" ? kId : -1;
        case 4: return key == "page" ? kPage : -1;
        case 5: return key == "width" ? kWidth : -1;
        case 6: return key == "height" ? kHeight : -1;
        case 7: return key == "xoffset" ? kXoffset : key == "yoffset" ? kYoffset : -1;
        case 8: return key == "xadvance" ? kXadvance : -1;
        default: return -1;
    }
}

// One walk over the pairs rather than one per key: a font has a char line per glyph.
bool parseChar(const std::vector<Pair>& pairs, BMFontConfig& font) {
    const std::string_view* first[kCharKeys] = {};
    for (const Pair& p : pairs) {
        const int k = charKey(p.key);
        if (k >= 0 && !first[k]) first[k] = &p.value;
    }
    if (!first[kId]) return false;
    long id = 0;
    if (!toNumber(*first[kId], id) || id < 0 || id > 0x10FFFF) return false;
    BMGlyph g;
    g.id = static_cast<char32_t>(id);
    int* const fields[kCharKeys] = {nullptr,    &g.x,       &g.y,        &g.width, &g.height,
                                    &g.xoffset, &g.yoffset, &g.xadvance, &g.page};
    for (unsigned k = kX; k < kCharKeys; ++k) {
        if (!first[k]) continue;
        long v = 0;
        if (!toNumber(*first[k], v)) return false;
        *fields[k] = static_cast<int>(v);
    }
    // Fonts list their glyphs in rising order, where the end is the place of each.
    font.glyphs.insert_or_assign(font.glyphs.end(), g.id, g);
    return true;
}

}  // namespace

std::optional<BMFontConfig> parseFnt(std::string_view text) {
    BMFontConfig font;
    bool haveCommon = false;
    std::vector<Pair> pairs;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // A NUL marks a binary font or a corrupt file, never the text form.
        if (line.find('\0') != std::string_view::npos) return std::nullopt;
        std::string_view tag;
        if (!splitLine(line, tag, pairs)) return std::nullopt;
        if (tag == "info") {
            if (!readInt(pairs, "size", font.size)) return std::nullopt;
        } else if (tag == "common") {
            int lineHeight = 0, base = 0;
            bool found = false;
            if (!readInt(pairs, "lineHeight", lineHeight, &found) || !readInt(pairs, "base", base)) return std::nullopt;
            if (!found || lineHeight <= 0) return std::nullopt;
            font.lineHeight = static_cast<float>(lineHeight);
            font.base = static_cast<float>(base);
            haveCommon = true;
        } else if (tag == "page") {
            int id = 0;
            if (!readInt(pairs, "id", id)) return std::nullopt;
            for (const Pair& p : pairs) {
                if (p.key == "file") font.pages[id] = std::string(p.value);
            }
        } else if (tag == "char") {
            if (!parseChar(pairs, font)) return std::nullopt;
        }
    }
    if (!haveCommon) return std::nullopt;
    return font;
}

}  // namespace engine
