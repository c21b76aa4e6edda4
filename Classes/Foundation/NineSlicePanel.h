// The nine-slice panel shared by the label builders and the tip: corners drawn at half the screen scale.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Scale9Sprite;
}

/**
 * A new autoreleased nine-slice sprite of the loaded frame `frameName` with the 1 x 1 centre
 * cap at ((w - 1) / 2, (h - 1) / 2), laid out at `size` / halfScale and scaled back to exactly
 * `size`. Null when the frame is not loaded.
 */
engine::Scale9Sprite* makeHalfScalePanel(const std::string& frameName, const engine::Size& size);
