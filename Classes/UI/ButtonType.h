// ButtonType: the description of one dialog button that callers of the message dialog fill in.
#pragma once

#include <string>

#include "engine/base/Types.h"

/**
 * A plain record, copied freely. Kind 0 is a plain text button, 1 an icon and text in the
 * middle, 2 an icon and a number at the top right; any other kind gives no button.
 */
class ButtonType {
public:
    int kind = 0;
    std::string iconName;
    std::string caption;
    engine::Color3B buttonColor{216, 216, 216};
    int number = 0;
    engine::Color3B captionColor{255, 255, 255};
    /** Seconds of the dialog's countdown; 0 means none. */
    int countdown = 0;

    ButtonType() = default;
    void setBtnColorBlue() { buttonColor = engine::Color3B{90, 170, 197}; }
};
