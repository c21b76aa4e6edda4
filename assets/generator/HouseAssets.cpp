// The files of the academy, love house and fusion house windows: their pictures, scene files, particles and sounds.
#include "HouseAssets.h"

#include <initializer_list>
#include <string>
#include <tuple>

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
    // The pet cards: their backs, stars, elements, quality badges and the pets' icon (the battle's
    // cards draw them from here too).
    add({"item_background02_back.png"}, 100, 120);
    add({"item_background02_content.png"}, 90, 110);
    add({"icon_star.png"}, 20, 20);
    add({"icon_element_none.png", "icon_element_water.png", "icon_element_fire.png", "icon_element_soil.png"}, 12, 12);
    add({"icon_arrowdown.png"}, 16, 16);
    add({"icon_quality_back_1-2.png", "icon_quality_back_3-4.png"}, 36, 26);
    add({"pet_icon"}, 90, 90);
    // The title bar of the hatched pet's card.
    add({"battle_result_title_back_left.png"}, 40, 60);
    add({"battle_result_title_back_center.png"}, 8, 60);
    add({"button_style_paralle_small.png"}, 52, 47);
    add({"dash_backgournd.png"}, 8, 4);
    add({"button_style_triangle_down_small.png"}, 32, 16);
    // The fusion window: the item, the quality lights and letters, the effect's ring and sparks.
    add({"item_3300.png"}, 48, 48);
    add({"pet_quality_light_1.png", "pet_quality_light_2.png"}, 8, 30);
    for (char c = 'a'; c <= 'l'; ++c) frames.push_back({std::string("pet_quality_char_") + c + ".png", 10, 10});
    add({"pet_fusion_ring.png"}, 200, 200);
    add({"pet_fusion_spark.png"}, 6, 6);
    return frames;
}

namespace {

std::string sprite(int tag, const char* frame) {
    return std::string(R"({"class": "Sprite", "tag": )") + std::to_string(tag) +
           R"(, "frame": {"sheet": "res/ui/ui-all.plist", "name": ")" + frame + R"("}})";
}
std::string sparks() {
    return sprite(1, "pet_fusion_spark.png") + ", " + sprite(2, "pet_fusion_spark.png") + ", " +
           sprite(3, "pet_fusion_spark.png");
}
// A scene of those children and timelines (name, seconds, the timeline that follows or "").
std::string scene(const std::string& children, std::initializer_list<std::tuple<const char*, double, const char*>> timelines) {
    std::string sequences;
    for (const auto& [name, seconds, next] : timelines) {
        if (!sequences.empty()) sequences += ", ";
        sequences += std::string(R"({"name": ")") + name + R"(", "duration": )" + std::to_string(seconds) +
                     (*next != '\0' ? std::string(R"(, "next": ")") + next + "\"" : std::string()) + "}";
    }
    return R"({"sceneFile": 1, "root": {"class": "Node", "size": [32, 32], "children": [)" + children +
           R"(]}, "sequences": [)" + sequences + "]}\n";
}

}  // namespace

void writeHouseAssets(Writer& w) {
    const std::string ccbi = "res/all/ccbi/";
    // The fusion effect: the ring (tag 105) over four groups of sparks (tags 101 to 104).
    std::string groups = sprite(105, "pet_fusion_ring.png");
    for (int tag = 101; tag <= 104; ++tag) {
        groups += R"(, {"class": "Node", "tag": )" + std::to_string(tag) + R"(, "children": [)" + sparks() + "]}";
    }
    w.file(ccbi + "pet_fusion_effect_main.ccbi", scene(groups, {}));
    w.file(ccbi + "pet_fusion_effect_main_heti_bglight.ccbi", scene("", {{"BG_guang", 1.5, ""}}));
    w.file(ccbi + "pet_fusion_effect_main_lightmove.ccbi", scene(sparks(), {{"guangdian_move", 0.6, ""}}));
    w.file(ccbi + "pet_fusion_effect_main_heti_shanshuo.ccbi",
           scene(R"({"class": "Node", "tag": 8080, "children": [)" + sparks() + "]}", {{"BG_guang", 0.6, ""}}));
    w.file(ccbi + "exp_transfer_effect.ccbi", scene("", {{"idle", 1.0, "idle"}, {"move", 1.0, "move"}, {"heti", 1.2, ""}}));
    w.file("res/all/effect/particle_mysterytree_box_explosion.plist", particles(0.5, "particleTexture00.png"));
    // The hearts over the love house while a breeding runs.
    w.file("res/all/effect/lianai.plist", particles(1.0, "particle_heart.png"));
}

}  // namespace generator
