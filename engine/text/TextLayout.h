// Deterministic line breaking and measuring of label texts, independent of any node.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes UTF-8 leniently: every byte that does not start a valid, shortest-form sequence of a
// scalar value becomes one U+FFFD, and decoding goes on at the next byte. Accepts any bytes.
std::u32string decodeUtf8Lenient(std::string_view bytes);

// The byte length of the first `count` code points of `bytes`, decoded as decodeUtf8Lenient does.
size_t lenientUtf8PrefixBytes(std::string_view bytes, size_t count);

// Encodes code points as UTF-8; surrogates and values beyond U+10FFFF become U+FFFD.
std::string encodeUtf8(std::u32string_view text);

struct TextLayout {
    std::vector<std::u32string> lines;  // without the spaces dropped at breaks or trailing
    std::vector<float> lineWidths;      // advances summed, trailing spaces excluded
    float width = 0;                    // widest line
    float height = 0;                   // lines x line height; 0 for an empty text
};

// Lays `bytes` out in paragraphs split at '\n'. With wrapWidth > 0 lines break greedily between
// tokens (runs of non-space ASCII, or single other code points); a word wider than the width on
// an empty line is cut after as many characters as fit, at least one.
TextLayout layoutText(std::string_view bytes, const std::function<float(char32_t)>& advance, float lineHeight,
                      float wrapWidth);

}  // namespace engine
