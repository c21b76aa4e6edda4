// Label state and measuring: every change of text, font or box lays the text out again.
#include "engine/text/Label.h"

#include "engine/base/Log.h"

#include <new>

namespace engine {

// Keeps a label's text, font choice, wrap limit and box, and turns them into a line layout and a
// content size. Setters that affect measuring store their value and then run updateContent, which
// picks the metrics for the current type, lays the text out and resizes the node; getLines reads
// that stored layout. Effect setters only record values and leave the layout alone.
Label::Label() { _anchorPoint = Vec2(0.5f, 0.5f); }

Label* Label::create() {
    auto* label = new (std::nothrow) Label();
    if (!label || !label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    Label* label = create();
    if (!label) return nullptr;
    // The fields are written directly, since each setter would lay the text out again;
    // setBMFontFilePath then does it once, with text and wrap limit in place.
    label->_text = text;
    label->_hAlignment = hAlignment;
    label->_maxLineWidth = static_cast<float>(maxLineWidth);
    label->setBMFontFilePath(fntFile, imageOffset);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = create();
    if (!label) return nullptr;
    label->_text = text;
    label->_systemFontName = fontName;
    label->_systemFontSize = fontSize;
    label->_dimensions = dimensions;
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    label->updateContent();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    updateContent();
}

bool Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset) {
    _type = Type::BMFONT;
    _fntFile = fntFile;
    _imageOffset = imageOffset;
    // getBMFont never returns null, so the fallback check below needs no guard.
    _font = FontCache::getBMFont(fntFile);
    updateContent();
    return !_font->isFallback();
}

void Label::setSystemFontName(const std::string& fontName) {
    _type = Type::SYSTEM;
    _systemFontName = fontName;
    updateContent();
}

void Label::setSystemFontSize(float fontSize) {
    _type = Type::SYSTEM;
    _systemFontSize = fontSize;
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = width;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    updateContent();
}

// The override is not cleared by a change of font or type: it is ignored while the label is a
// system one and counts again once a bitmap font is set.
void Label::setLineHeight(float height) {
    if (_type != Type::BMFONT) {
        log("Label: setLineHeight applies to bitmap-font labels only");
        return;
    }
    _lineHeightOverride = height;
    updateContent();
}

float Label::getLineHeight() const {
    if (_type == Type::SYSTEM) return SystemFontMetrics(_systemFontSize).lineHeight();
    if (_lineHeightOverride > 0.f) return _lineHeightOverride;
    return _font ? _font->lineHeight() : 0.f;
}

std::vector<std::string> Label::getLines() const {
    std::vector<std::string> lines;
    lines.reserve(_layout.lines.size());
    for (const auto& line : _layout.lines) lines.push_back(encodeUtf8(line));
    return lines;
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    _outlineEnabled = true;
    _outlineColor = color;
    _outlineSize = outlineSize;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowColor = color;
    _shadowOffset = offset;
    _shadowBlur = blurRadius;
}

void Label::disableEffect() {
    _outlineEnabled = false;
    _shadowEnabled = false;
}

// A result of 0 or less means no wrapping, so lines then break only at newlines.
float Label::wrapWidth() const { return _dimensions.width > 0.f ? _dimensions.width : _maxLineWidth; }

// The metrics pointer is borrowed from the local, from _font or from the static fallback, and each
// outlives the layoutText call. For system size 20, "abcd" measures 40 x 25. With dimensions (30,
// 0) it wraps at 30 into "abc" and "d", and the content size is 30 x 50: the width from the box,
// the height from the layout.
void Label::updateContent() {
    const SystemFontMetrics system(_systemFontSize);
    const FontMetrics* metrics = &system;
    if (_type == Type::BMFONT) metrics = _font ? _font.get() : FontCache::fallbackFont().get();
    _layout = layoutText(_text, [metrics](char32_t c) { return metrics->advance(c); }, getLineHeight(), wrapWidth());
    const float width = _dimensions.width > 0.f ? _dimensions.width : _layout.width;
    const float height = _dimensions.height > 0.f ? _dimensions.height : _layout.height;
    setContentSize(Size(width, height));
}

}  // namespace engine
