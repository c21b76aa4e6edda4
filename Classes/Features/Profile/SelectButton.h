// SelectButton: a square button that keeps the colour it is given.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

/**
 * So far only its square and colour: what it shows inside is added by the caller as children.
 * Main thread only.
 */
class SelectButton : public engine::LayerColor {
public:
    static constexpr float kSide = 88.f;

    /** A new autoreleased button of that name, white until coloured; null when it cannot be made. */
    static SelectButton* createButton(const std::string& name);

protected:
    SelectButton() = default;
};
