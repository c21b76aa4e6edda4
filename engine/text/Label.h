// Label: bitmap-font and system-font text with deterministic metrics and wrapping.
#pragma once

#include "engine/scene/Node.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/**
 * Anchor (0.5, 0.5). The text may hold any bytes: it is kept as given, and invalid UTF-8 is
 * measured and shown as U+FFFD. Metrics are unscaled, at the font's own size:
 *  - bitmap fonts advance by each glyph's xadvance (0 for a glyph the font lacks) with the
 *    font's line height (or the one set); a missing or malformed .fnt file measures with the
 *    fallback font;
 *  - system fonts advance 0.5 x size below U+0080 and 1.0 x size otherwise, lines 1.25 x size.
 * The wrap width is the dimensions' width when above 0, else the maximum line width. The
 * content size takes each dimension when above 0, else the natural size (widest line, lines x
 * line height). Alignment, colour, outline and shadow are recorded and change no metric.
 * Labels never load or retain textures. Main thread only.
 */
class Label : public Node {
public:
    enum class Type { BMFONT, SYSTEM };

    /** A system-font label ("sans", 12) with no text. */
    static Label* create();
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    /** Makes this a bitmap-font label; true unless the fallback font stands in for the file. */
    virtual bool setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBMFontFilePath() const { return _fntFile; }
    const Vec2& getImageOffset() const { return _imageOffset; }
    /** Makes this a system-font label; the name does not affect metrics. */
    virtual void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _systemFontName; }
    /** Makes this a system-font label. */
    virtual void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _systemFontSize; }
    Type getLabelType() const { return _type; }

    virtual void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    virtual void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    /** Bitmap labels only (ignored, with a log line, for system fonts); 0 or less restores the font's. */
    virtual void setLineHeight(float height);
    /** The line height in force. */
    float getLineHeight() const;

    void setAlignment(TextHAlignment h) { _hAlignment = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) { _hAlignment = h, _vAlignment = v; }
    void setHorizontalAlignment(TextHAlignment h) { _hAlignment = h; }
    void setVerticalAlignment(TextVAlignment v) { _vAlignment = v; }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    /** 0 for an empty text. */
    int getStringNumLines() const { return static_cast<int>(_layout.lines.size()); }
    /** The lines as shown, in UTF-8 (invalid input bytes appear as U+FFFD). */
    std::vector<std::string> getLines() const;
    const std::vector<float>& getLineWidths() const { return _layout.lineWidths; }
    /** (widest line, lines x line height), before dimensions apply. */
    Size getNaturalSize() const { return Size(_layout.width, _layout.height); }
    /** True when a bitmap label measures with the fallback font. */
    bool isUsingFallbackFont() const { return _type == Type::BMFONT && _font && _font->isFallback(); }

    /** Kept apart from the node colour. */
    virtual void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    virtual void enableOutline(const Color4B& color, int outlineSize = -1);
    virtual void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2.f, -2.f),
                              int blurRadius = 0);
    virtual void disableEffect();
    bool isOutlineEnabled() const { return _outlineEnabled; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }
    bool isShadowEnabled() const { return _shadowEnabled; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlur; }

protected:
    Label();
    void updateContent();

private:
    float wrapWidth() const;

    Type _type = Type::SYSTEM;
    std::string _text;
    std::string _fntFile;
    Vec2 _imageOffset;
    std::shared_ptr<const BMFont> _font;
    std::string _systemFontName = "sans";
    float _systemFontSize = 12.f;
    float _maxLineWidth = 0.f;
    Size _dimensions;
    float _lineHeightOverride = 0.f;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    TextLayout _layout;

    Color4B _textColor = Color4B::WHITE;
    bool _outlineEnabled = false;
    Color4B _outlineColor;
    int _outlineSize = -1;
    bool _shadowEnabled = false;
    Color4B _shadowColor;
    Size _shadowOffset;
    int _shadowBlur = 0;
};

}  // namespace engine
