// Parsed bitmap fonts cached by full path, the fallback font, and the system-font metric rule.
#pragma once

#include "engine/text/BMFontParser.h"

#include <array>
#include <memory>
#include <string>

namespace engine {

/** The metrics a label measures with. Immutable once made, except the missing-glyph note. */
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    /** Advance of one code point, unscaled. */
    virtual float advance(char32_t c) const = 0;
    virtual float lineHeight() const = 0;
};

/** The system-font rule: 0.5 x size below U+0080, 1.0 x size otherwise; lines 1.25 x size. */
class SystemFontMetrics final : public FontMetrics {
public:
    explicit SystemFontMetrics(float size) : _size(size) {}
    float advance(char32_t c) const override { return c < 0x80 ? 0.5f * _size : _size; }
    float lineHeight() const override { return 1.25f * _size; }

private:
    float _size;
};

/** A parsed .fnt file, or the fallback font (the system rule at size 34) standing in for one. */
class BMFont final : public FontMetrics {
public:
    /** Takes the parsed configuration; `path` names it in log lines. */
    BMFont(std::string path, BMFontConfig config);
    /** The fallback font. */
    BMFont();

    /** A glyph the font lacks advances 0; the first such glyph logs one line for the font. */
    float advance(char32_t c) const override;
    float lineHeight() const override;
    bool isFallback() const { return _fallback; }
    const std::string& getPath() const { return _path; }
    const BMFontConfig& getConfig() const { return _config; }

private:
    std::string _path;
    BMFontConfig _config;
    bool _fallback = false;
    SystemFontMetrics _fallbackMetrics{34.f};
    mutable bool _missingLogged = false;
    // The font's ASCII advances read straight: labels measure every glyph on each new text.
    std::array<float, 128> _asciiAdvance{};
    std::array<bool, 128> _asciiKnown{};
};

/** Main thread only. */
class FontCache {
public:
    /** The font of `fntFile`, parsed once per full path. A missing or malformed file gives
     *  the shared fallback font and logs one line per file until the next purge. Never null.
     *  A name whose file was found is not resolved again while the file service's search
     *  generation holds. */
    static std::shared_ptr<const BMFont> getBMFont(const std::string& fntFile);
    static std::shared_ptr<const BMFont> fallbackFont();
    /** Drops every parsed font (labels keep theirs) and forgets the files already reported.
     *  What a file parsed into is kept: a font asked for again while its file is the same one,
     *  unchanged (inode, size and time), is made from that without a parse. */
    static void purge();
    /** A purge that keeps nothing. */
    static void reset();
};

}  // namespace engine
