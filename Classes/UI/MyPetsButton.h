// MyPetsButton: the pressable pet card of the pet lists, with its new mark and its delegate.
#pragma once

#include <string>

#include "UI/TameButton.h"

class GreySprite;
class MyPetsButton;

/** Told when a card is clicked; held as a plain pointer, never owned. */
class MyPetsButtonDelegate {
public:
    virtual ~MyPetsButtonDelegate() = default;
    virtual void SavetagCallback(MyPetsButton* /*card*/) {}
};

/**
 * A TameButton card (picture, element, stars, colour through the base) with its own touch
 * phases: a press is taken only inside the card, with every ancestor visible, inside the
 * visible rectangle of the list it sits in and while the global touch lock is free. A click
 * inside tells the delegate first, then plays the click and reports the card's button type to
 * the tutorial alone. The scalings are relative to the card's scale when it entered the scene,
 * so a card fitted into a list keeps its size. Main thread only.
 */
class MyPetsButton : public TameButton {
public:
    static constexpr const char* kNewFrame = "icon_new_add_item.png";

    /** Null when the card cannot be set up. */
    static MyPetsButton* creareButton(const std::string& picture, int element, TamePet variant);

    /** Adds the new mark at the top right corner (once); shown until setAirState(false). */
    void createNewAir();
    /** Shows or hides the new mark; nothing before createNewAir. */
    void setAirState(bool shown);
    /** The new mark exists and is visible. */
    bool airNodeVisble() const;
    GreySprite* getNewAir() const { return _newAir; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    MyPetsButtonDelegate* delegate = nullptr;
    float pressScale = 0.95f;
    float releaseScale = 1.0f;

protected:
    MyPetsButton() = default;

private:
    GreySprite* _newAir = nullptr;
};
