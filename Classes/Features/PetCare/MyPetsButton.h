// MyPetsButton: the pressable pet card of the pet lists, so far the card and the report of a press to its delegate.
#pragma once

#include <string>

#include "UI/TameButton.h"

class MyPetsButton;

/** Told when a card is clicked; held as a plain pointer, never owned. */
class MyPetsButtonDelegate {
public:
    virtual ~MyPetsButtonDelegate() = default;
    virtual void SavetagCallback(MyPetsButton* /*card*/) {}
};

/**
 * A TameButton card (picture, element, stars, colour through the base) whose click inside,
 * after the base's own handling, tells the delegate. The new-mark bubble and the list's
 * visible-area rule come with the pet care windows. Main thread only.
 */
class MyPetsButton : public TameButton {
public:
    /** Null when the card cannot be set up. */
    static MyPetsButton* creareButton(const std::string& picture, int element, TamePet variant);

    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    MyPetsButtonDelegate* delegate = nullptr;

protected:
    MyPetsButton() = default;
};
