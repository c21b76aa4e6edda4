// SelectButton: the square framed button of avatars and choices, with a tick for the chosen one.
#pragma once

#include <string>

#include "UI/BaseButton.h"

/**
 * A coloured panel ("bgNode", its colour layer the child kPanelTag) and a hidden tick in the
 * top-left corner. Callers add their picture inside. It lets touches through, so that a list
 * under it still scrolls. Main thread only.
 */
class SelectButton : public BaseButton {
public:
    static constexpr float kSide = 132.f;
    static constexpr int kTickTag = 111;
    static constexpr int kPanelTag = 321;
    static constexpr const char* kPanelName = "bgNode";
    static constexpr engine::Color3B kNormalColor{90, 170, 197};
    static constexpr engine::Color3B kChosenColor{242, 146, 41};

    /** A new autoreleased button (the text is not shown); null when it cannot be set up. */
    static SelectButton* createButton(const std::string& text);

    /** Colours the panel only; nothing without a panel. */
    void setColor(const engine::Color3B& color) override;
    /** Marks the button chosen: tick shown, panel orange. */
    void setlock();
    /** Back to the plain look: tick hidden, panel blue. */
    void setUnlock();

    bool isSelected() const { return _selected; }
    engine::Node* getTick() const { return getChildByTag(kTickTag); }
    /** The panel's colour layer, or null. */
    engine::Node* getPanel() const;

protected:
    SelectButton() = default;

private:
    bool initWithbutton();
    void setSelec();

    bool _selected = false;
};
