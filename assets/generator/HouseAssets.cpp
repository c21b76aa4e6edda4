// The files of the academy, love house and fusion house windows: their pictures, scene files, particles and sounds.
#include "HouseAssets.h"

#include <initializer_list>

namespace generator {

std::vector<Frame> houseFrames() {
    std::vector<Frame> frames;
    auto add = [&frames](std::initializer_list<const char*> names, int w, int h) {
        for (const char* name : names) frames.push_back({name, w, h});
    };
    // The three-part button faces and the window's small buttons.
    add({"button_style_trape_left.png", "button_style_trape_right.png", "button_style_paralle_left.png",
         "button_style_paralle_right.png"},
        20, 47);
    add({"button_style_trape_center.png", "button_style_paralle_center.png"}, 8, 47);
    add({"button_style_revtrape_medium.png"}, 40, 30);
    add({"icon_back.png", "icon_research_8106.png"}, 32, 32);
    add({"icon_back_glow.png"}, 30, 30);
    add({"9sprites_loading_background02.png"}, 11, 36);
    // The toast strip of the houses' notices.
    add({"toptips2_left.png", "toptips2_right.png", "toptips2_center.png"}, 24, 48);
    return frames;
}

void writeHouseAssets(Writer&) {}

}  // namespace generator
