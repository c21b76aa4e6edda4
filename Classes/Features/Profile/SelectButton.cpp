// SelectButton: making the square.
#include "Features/Profile/SelectButton.h"

#include <new>

#include "Foundation/ScaleFactor.h"

SelectButton* SelectButton::createButton(const std::string& name) {
    auto* button = new (std::nothrow) SelectButton();
    if (button == nullptr) return nullptr;
    const float side = ScaleFactor::getIphoneIpadValue(kSide);
    if (!button->initWithColor(engine::Color4B(255, 255, 255, 255), side, side)) {
        delete button;
        return nullptr;
    }
    button->setName(name);
    button->autorelease();
    return button;
}
