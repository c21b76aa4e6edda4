// LabelEx: bitmap-font labels sized by scale.
#include "UI/LabelEx.h"

#include <new>

#include "Foundation/ScaleFactor.h"

namespace {
// The size every bitmap font of the game is drawn at.
constexpr float kFontBaseSize = 34.f;
} // namespace

// Uses the other overload with a wrap width of 0 and then applies the size as a scale.
LabelEx* LabelEx::createWithBMFont(const std::string& font, const std::string& text, float size,
                                   const engine::Color3B& color) {
    LabelEx* label = createWithBMFont(font, text, engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
    if (label == nullptr) return nullptr;
    label->setFontSize(size);
    label->setColor(color);
    return label;
}

LabelEx* LabelEx::createWithBMFont(const std::string& font, const std::string& text,
                                   engine::TextHAlignment alignment, int maxLineWidth,
                                   const engine::Vec2& imageOffset) {
    auto* label = new (std::nothrow) LabelEx();
    if (label == nullptr) return nullptr;
    // The label is not autoreleased yet at this point, so a failed init is answered with a plain
    // delete.
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    // A font that cannot be read leaves the fallback font in place: the text still shows.
    label->setBMFontFilePath(font, imageOffset);
    label->setHorizontalAlignment(alignment);
    label->setMaxLineWidth(static_cast<float>(maxLineWidth));
    // The text comes after the font, alignment and wrap width, so it is set on a label that is
    // already configured.
    label->setString(text);
    label->autorelease();
    return label;
}

LabelEx* LabelEx::create() {
    auto* label = new (std::nothrow) LabelEx();
    if (label == nullptr) return nullptr;
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

LabelEx* LabelEx::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize) {
    LabelEx* label = create();
    if (label == nullptr) return nullptr;
    label->setSystemFontName(fontName);
    label->setSystemFontSize(fontSize);
    label->setString(text);
    return label;
}

// Sets the scale rather than multiplying it, so repeated calls do not add up, and a later setScale
// replaces the font size. Size 17 gives 17 / 34 = 0.5 before the screen scale.
void LabelEx::setFontSize(float size) { setScale(ScaleFactor::getIphoneIpadValue(size / kFontBaseSize)); }

// Chosen by the static type: a call through an engine::Label pointer gets the unscaled size. A raw
// 200 x 34 at scale 0.5 gives 100 x 17 here.
engine::Size LabelEx::getContentSize() const {
    const engine::Size& raw = engine::Label::getContentSize();
    return engine::Size(raw.width * getScaleX(), raw.height * getScaleY());
}
