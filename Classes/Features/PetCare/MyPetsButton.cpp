// MyPetsButton: making the card and reporting a click.
#include "Features/PetCare/MyPetsButton.h"

#include "engine/events/Touch.h"

MyPetsButton* MyPetsButton::creareButton(const std::string& picture, int element, TamePet variant) {
    auto* card = new MyPetsButton();
    return finishButton(card, card->init() && card->initWithTamebutton(picture, element, variant));
}

void MyPetsButton::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // The extra reference keeps the card alive to the last line, even if a listener or the
    // delegate drops it.
    retain();
    // Tested before the base handles the release, so nothing the base does changes the answer.
    const bool inside = isTouchInside(touch);
    TameButton::onTouchEnded(touch, event);
    if (inside && delegate != nullptr) delegate->SavetagCallback(this);
    release();
}
