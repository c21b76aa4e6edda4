// ButtonNormal: the standard text button: a shaped or single-sprite body, a fitted caption, a number badge and two grey states.
#pragma once

#include <string>

#include "UI/BaseButton.h"

namespace engine {
class Label;
class Sprite;
}
class LabelEx;

/**
 * A BaseButton with a caption in the shadow bitmap font that shrinks to fit the button's width
 * less 16 scaled, and an optional badge ("button_tips.png") at the top right. A missing badge
 * frame leaves the button without a badge; getters give "" or -1 without the parts they read.
 * Creators return autoreleased buttons. Main thread only.
 */
class ButtonNormal : public BaseButton {
public:
    /** A shaped button; `number` -1 means no badge. */
    static ButtonNormal* create(DataDef::ButtonShape shape, const engine::Size& size, const engine::Color3B& color,
                                const std::string& text, int number);
    /** A single-sprite button with an optional icon (names of 2 characters or fewer mean none). */
    static ButtonNormal* createWithFrameName(const std::string& frame, const engine::Size& size,
                                             const engine::Color3B& color, const std::string& icon, bool tint);
    /** A single-sprite button without colour or icon. */
    static ButtonNormal* create(const std::string& frame, const engine::Size& size);

    /** Sets the caption (making it when there is none) and refits it. */
    void setText(const std::string& text);
    std::string getText() const;
    /** Fits the caption: the largest size not above `size` at which it fits. */
    void setTextSize(int size);
    void setTextColor(const engine::Color3B& color) override;
    /** n > 0 shows or updates the badge; n <= 0 removes it. */
    void setNumber(int n);
    /** The badge's number, or -1 without a badge. */
    int getNumber() const;
    /** Pulses the badge, unless the last setNumber kept the number or made the badge. */
    void createAction();
    /** Grey and not clickable, or back to normal. */
    void setGray(bool gray);
    /** Grey but still clickable, or back to normal. */
    void setGrayToTouch(bool gray);

    engine::Label* getTextLabel() const { return _textLabel; }
    engine::Sprite* getNumberBg() const { return _numberBg; }
    LabelEx* getNumberLabel() const { return _numberLabel; }
    int getTextSize() const { return _textSize; }
    bool getIsNumberKept() const { return _isNumberKept; }

    ~ButtonNormal() override = default;

protected:
    ButtonNormal() = default;
    bool initCreate(DataDef::ButtonShape shape, const engine::Size& size, const std::string& text,
                    const engine::Color3B& color, int number);
    void createLabel(const std::string& text);
    void createNumBg(int n);
    /** Puts the badge and its number back to their base scales. */
    void bodySpriteNumber();
    void applyGrey(bool gray);

private:
    engine::Label* _textLabel = nullptr;
    engine::Sprite* _numberBg = nullptr;
    LabelEx* _numberLabel = nullptr;
    int _textSize = 0;
    float _numberBgScale = 0.f;
    bool _isNumberKept = false;
};
