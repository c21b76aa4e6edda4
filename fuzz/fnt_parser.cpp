// Fuzz target: parses arbitrary bytes as a text bitmap font and lays a text out with it.
#include "engine/text/BMFontParser.h"
#include "engine/text/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto font = engine::parseFnt(bytes);
    if (!font) return 0;
    if (!(font->lineHeight > 0)) std::abort();
    const auto advance = [&](char32_t c) {
        const auto it = font->glyphs.find(c);
        return it == font->glyphs.end() ? 0.f : static_cast<float>(it->second.xadvance);
    };
    // The font's own bytes make a text full of odd code points and spaces.
    const engine::TextLayout layout = engine::layoutText(bytes.substr(0, 512), advance, font->lineHeight, 64.f);
    if (layout.lines.size() != layout.lineWidths.size()) std::abort();
    return 0;
}
