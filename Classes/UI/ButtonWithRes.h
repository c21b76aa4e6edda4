// ButtonWithResCenter and ButtonWithResTopright: shaped buttons showing a text with a small resource picture.
#pragma once

#include <string>

#include "UI/BaseButton.h"

namespace engine {
class Label;
class Sprite;
}
class LabelEx;

/**
 * Text and picture side by side, 4 apart, centred on the button as one group. Touch handling is
 * the base's. A picture frame the frame cache lacks leaves the button without a picture (or with
 * the old one for setIconName); operations on a missing label do nothing. Creators return
 * autoreleased buttons. Main thread only.
 */
class ButtonWithResCenter : public BaseButton {
public:
    static ButtonWithResCenter* create(DataDef::ButtonShape shape, const engine::Size& size,
                                       const engine::Color3B& color, const std::string& text,
                                       const std::string& iconFrame);

    /** Sets the text, or makes the label when there is none; an existing label is not laid out again. */
    void setText(const std::string& text);
    std::string setText() const;
    /** Label scale = size / 34 (the caller passes a scaled size). */
    void setTextSize(float size);
    void setTextColor(const engine::Color3B& color) override;
    void setIconName(const std::string& frame);
    /** Lays out text and picture as one centred group; only when both exist. */
    void updateChildPos();

    engine::Label* getLabel() const { return _label; }
    engine::Sprite* getIcon() const { return _icon; }

protected:
    ButtonWithResCenter() = default;
    bool initCreate(DataDef::ButtonShape shape, const engine::Size& size, const engine::Color3B& color,
                    const std::string& text, const std::string& iconFrame);
    void createLabel(const std::string& text);
    void createSprite(const std::string& frame);

private:
    engine::Label* _label = nullptr;
    engine::Sprite* _icon = nullptr;
};

/**
 * The text in the middle; the picture with a count beside it in the top-right corner. A count
 * below 1 hides both count and picture. Same failure rules as the centre button.
 */
class ButtonWithResTopright : public BaseButton {
public:
    static ButtonWithResTopright* create(DataDef::ButtonShape shape, const engine::Size& size,
                                         const engine::Color3B& color, const std::string& text, int number,
                                         const std::string& iconFrame);

    void setText(const std::string& text);
    std::string setText() const;
    void setTextSize(float size);
    void setTextColor(const engine::Color3B& color) override;
    void setIconName(const std::string& frame);
    /** Shows n beside the picture, or hides both for n < 1. */
    void setNumber(int n);
    void setNumberColor(const engine::Color3B& color);
    void setNumAndImageVisible(bool visible);

    LabelEx* getLabel() const { return _label; }
    engine::Sprite* getIcon() const { return _icon; }
    LabelEx* getNumberLabel() const { return _numberLabel; }

protected:
    ButtonWithResTopright() = default;
    bool initCreate(DataDef::ButtonShape shape, const engine::Size& size, const engine::Color3B& color,
                    const std::string& text, int number, const std::string& iconFrame);
    void createLabel(const std::string& text);
    void createSprite(const std::string& frame);
    void createNum(int n);

private:
    LabelEx* _label = nullptr;
    engine::Sprite* _icon = nullptr;
    LabelEx* _numberLabel = nullptr;
};
