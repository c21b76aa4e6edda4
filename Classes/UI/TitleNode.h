// TitleNode: the title bar of windows: a middle-stretched frame, a material strip and a caption that shrinks to fit.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Scale9Sprite;
}

/**
 * The bar and the caption are centred on the node's origin, so a window places the bar by its
 * centre. A bar frame the frame cache lacks leaves the bar and its material out (one log
 * line); the caption is still made. Main thread only.
 */
class TitleNode : public engine::Node {
public:
    /** A bar of these values, autoreleased; null arguments take the defaults. */
    static TitleNode* create(const char* bgFrame, const char* material, const engine::Size& size,
                             const std::string& title, float materialInset);
    /** A bar of the default frame, material, size (434, 54) scaled and inset 8 scaled, no title. */
    static TitleNode* create();

    /** Replaces the caption's text (nothing without a caption) and remembers it. */
    void setTitle(const std::string& title);
    /** The caption's current text; the remembered title when there is no caption. */
    std::string getTitle() const;
    /** Scales the caption to a font size: size / 34 x the screen scale. */
    void setTitleSize(float size);

    engine::Label* getTitleLabel() const { return _titleLabel; }
    engine::Scale9Sprite* getTitleBg() const { return _titleBg; }

protected:
    TitleNode();
    bool initTitle();

private:
    engine::Label* _titleLabel = nullptr;
    engine::Scale9Sprite* _titleBg = nullptr;
    std::string _title;
    engine::Size _titleSize;
    std::string _bgFrameName = "9sprites_window_title_background_01.png";
    std::string _materialName = "meterial_window_title_backgroud_01.png";
    float _materialInset = 0.f;
};
