// Fuzz target: lays out arbitrary bytes as label text under the system-font rule, wrapped and not.
#include "engine/text/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the wrap width (0 = none), the rest is the text.
    const float wrap = static_cast<float>(data[0] % 64) * 3.f;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto advance = [](char32_t c) { return c < 0x80 ? 6.f : 12.f; };
    const engine::TextLayout layout = engine::layoutText(text, advance, 15.f, wrap);
    if (layout.lines.size() != layout.lineWidths.size()) std::abort();
    for (const float w : layout.lineWidths) {
        // A line exceeds the width only when it holds a single glyph wider than the box.
        if (wrap > 0 && w > wrap + 12.f) std::abort();
    }
    const std::u32string decoded = engine::decodeUtf8Lenient(text);
    if (engine::decodeUtf8Lenient(engine::encodeUtf8(decoded)) != decoded) std::abort();
    return 0;
}
