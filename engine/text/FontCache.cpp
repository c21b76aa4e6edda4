// Bitmap-font loading through the search paths, with the fallback font for bad files.
#include "engine/text/FontCache.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/files/FileUtils.h"
#include "engine/files/ResolvedNames.h"

#include <map>

namespace engine {
namespace {

struct Cache {
    std::map<std::string, std::shared_ptr<const BMFont>> fonts;  // by full path, or by name when unresolved
    // The font of a name that was found: labels are made by the dozen a frame in battle.
    ResolvedNames<std::shared_ptr<const BMFont>> byName;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

BMFont::BMFont(std::string path, BMFontConfig config) : _path(std::move(path)), _config(std::move(config)) {
    for (const auto& [c, glyph] : _config.glyphs) {
        if (c >= _asciiAdvance.size()) break;
        _asciiAdvance[c] = static_cast<float>(glyph.xadvance);
        _asciiKnown[c] = true;
    }
}

BMFont::BMFont() : _path("<fallback>"), _fallback(true) { _config.lineHeight = _fallbackMetrics.lineHeight(); }

float BMFont::advance(char32_t c) const {
    if (_fallback) return _fallbackMetrics.advance(c);
    if (c < _asciiAdvance.size() && _asciiKnown[c]) return _asciiAdvance[c];
    const auto it = _config.glyphs.find(c);
    if (it != _config.glyphs.end()) return static_cast<float>(it->second.xadvance);
    if (!_missingLogged) {
        _missingLogged = true;
        log("BMFont: %s has no glyph U+%04X (missing glyphs advance 0)", _path.c_str(), static_cast<unsigned>(c));
    }
    return 0.f;
}

float BMFont::lineHeight() const { return _fallback ? _fallbackMetrics.lineHeight() : _config.lineHeight; }

std::shared_ptr<const BMFont> FontCache::fallbackFont() {
    static const std::shared_ptr<const BMFont> fallback = std::make_shared<const BMFont>();
    return fallback;
}

std::shared_ptr<const BMFont> FontCache::getBMFont(const std::string& fntFile) {
    assertMainThread("FontCache::getBMFont");
    FileUtils* files = FileUtils::getInstance();
    const uint64_t generation = files->searchGeneration();
    auto& byName = cache().byName;
    if (const auto* named = byName.find(fntFile, generation)) return *named;
    const std::string full = fntFile.empty() ? std::string() : files->fullPathForFilename(fntFile);
    const std::string& key = full.empty() ? fntFile : full;
    auto& fonts = cache().fonts;
    const auto it = fonts.find(key);
    if (it != fonts.end()) {
        if (!full.empty()) byName.remember(fntFile, generation, it->second);
        return it->second;
    }

    std::shared_ptr<const BMFont> font;
    if (full.empty()) {
        log("BMFont: font file not found: %s (using the fallback font)", fntFile.c_str());
    } else {
        const std::string text = files->getStringFromFile(full);
        if (auto config = parseFnt(text)) {
            font = std::make_shared<const BMFont>(full, std::move(*config));
        } else {
            log("BMFont: malformed font file: %s (using the fallback font)", full.c_str());
        }
    }
    if (!font) font = fallbackFont();
    fonts.emplace(key, font);
    if (!full.empty()) byName.remember(fntFile, generation, font);
    return font;
}

void FontCache::purge() {
    cache().fonts.clear();
    cache().byName.clear();
}

}  // namespace engine
