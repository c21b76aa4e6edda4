// Bitmap-font loading through the search paths, with the fallback font for bad files.
#include "engine/text/FontCache.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/files/FileUtils.h"
#include "engine/files/ResolvedNames.h"

#include <sys/stat.h>

#include <map>
#include <optional>

namespace engine {
namespace {

/** What a file was when it was read. A download renames a new file over the old one, so the
 *  inode changes even when size and time do not. */
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size,
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

struct Parsed {
    FileStamp stamp;
    std::shared_ptr<const BMFont> font;
};

// Fonts of this many files at most are kept through a purge.
constexpr size_t kMaxRetired = 64;

struct Cache {
    std::map<std::string, std::shared_ptr<const BMFont>> fonts;  // by full path, or by name when unresolved
    // The font of a name that was found: labels are made by the dozen a frame in battle.
    ResolvedNames<std::shared_ptr<const BMFont>> byName;
    // The files parsed since the last purge, and those parsed before it: a purge (the start
    // makes two) is mostly followed by the same fonts read from the same files.
    std::map<std::string, FileStamp> stamps;
    std::map<std::string, Parsed> retired;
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
        const std::optional<FileStamp> stamp = stampOf(full);
        const auto old = cache().retired.find(full);
        if (stamp && old != cache().retired.end() && old->second.stamp == *stamp) {
            // A font of its own, as a parse would give, so its missing-glyph note starts anew.
            font = std::make_shared<const BMFont>(full, old->second.font->getConfig());
        } else if (auto config = parseFnt(files->getStringFromFile(full))) {
            font = std::make_shared<const BMFont>(full, std::move(*config));
        } else {
            log("BMFont: malformed font file: %s (using the fallback font)", full.c_str());
        }
        if (font && stamp) cache().stamps[full] = *stamp;
    }
    if (!font) font = fallbackFont();
    fonts.emplace(key, font);
    if (!full.empty()) byName.remember(fntFile, generation, font);
    return font;
}

void FontCache::purge() {
    Cache& c = cache();
    for (const auto& [full, stamp] : c.stamps) {
        const auto it = c.fonts.find(full);
        if (it != c.fonts.end()) c.retired[full] = Parsed{stamp, it->second};
    }
    if (c.retired.size() > kMaxRetired) c.retired.clear();
    c.stamps.clear();
    c.fonts.clear();
    c.byName.clear();
}

void FontCache::reset() {
    purge();
    cache().retired.clear();
}

}  // namespace engine
