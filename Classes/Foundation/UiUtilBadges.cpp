// UiUtil's badge helpers: the quality badge pictures.
#include "Foundation/UiUtil.h"

std::string UiUtil::getQualityIcon(int quality) {
    if (quality < 1 || quality > 12) return {};
    if (quality >= 11) return "icon_quality_back_" + std::to_string(quality) + ".png";
    // Qualities 1 to 10 share a picture per pair, named by the odd one: 3 and 4 give
    // "icon_quality_back_3-4.png".
    const int low = quality % 2 == 1 ? quality : quality - 1;
    return "icon_quality_back_" + std::to_string(low) + "-" + std::to_string(low + 1) + ".png";
}
