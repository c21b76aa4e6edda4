// LabelEx: the bitmap-font label whose font size is applied as a scale of the font's own size 34.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/text/Label.h"

/**
 * The bitmap fonts are drawn at size 34; a size s asked for becomes the uniform scale
 * s / 34 x the screen scale. A font file that is missing or malformed is measured with the
 * engine's fallback font (the font cache logs it once), so the creators never fail on a bad
 * font; any bytes are accepted as text. Main thread only.
 */
class LabelEx : public engine::Label {
public:
    /** Left aligned, no wrap width, scaled to `size`, coloured; autoreleased. */
    static LabelEx* createWithBMFont(const std::string& font, const std::string& text, float size,
                                     const engine::Color3B& color);
    /** The font loaded with `imageOffset`, aligned and wrapped as given, scale 1; autoreleased. */
    static LabelEx* createWithBMFont(const std::string& font, const std::string& text,
                                     engine::TextHAlignment alignment, int maxLineWidth,
                                     const engine::Vec2& imageOffset);
    /** A plain system-font label with no text; autoreleased. */
    static LabelEx* create();
    /** A system-font label; `fontSize` is the engine's, not scaled; autoreleased. */
    static LabelEx* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

    /** Scale = ScaleFactor::getIphoneIpadValue(size / 34). */
    void setFontSize(float size);
    /** The on-screen size: the engine's (unscaled) content size times the label's scale. The
     *  engine's own getContentSize stays unscaled for generic node walks. */
    engine::Size getContentSize() const;

    ~LabelEx() override = default;

protected:
    LabelEx() = default;
};
