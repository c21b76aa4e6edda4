// The town's files of the packaged resource root: the island map and its halves, building and overlay scenes, figure sheets, the display's pictures.
#include "TownAssets.h"
#include "TableEdits.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace generator {
namespace {

// The island: a staggered map every tile of which is open land of chapter 101 (gid 101), as wide
// and as high as the walk map reaches (x 0..51, y 0..131).
constexpr int kMapTilesX = 52;
constexpr int kMapTilesY = 132;
constexpr int kTileW = 64;
constexpr int kTileH = 32;
constexpr int kIslandGid = 101;

// The clouds over the tutorial's islands, chapters 102 and 103: their tips on the map (tiles (22, 108)
// and (30, 108)), left of the buildings and low enough for the tutorial's view, whose lower edge is the map's.
struct CloudTip {
    int cpid, x, y;
};
constexpr CloudTip kCloudTips[] = {{102, 1408, 368}, {103, 1920, 368}};
constexpr int kCloudBoxW = 240, kCloudBoxH = 180;

std::string islandMap() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"staggered\" "
                      "renderorder=\"right-down\" width=\"" + std::to_string(kMapTilesX) + "\" height=\"" +
                      std::to_string(kMapTilesY) + "\" tilewidth=\"" + std::to_string(kTileW) + "\" tileheight=\"" +
                      std::to_string(kTileH) + "\" staggeraxis=\"y\" staggerindex=\"odd\" nextobjectid=\"3\">\n"
                      " <tileset firstgid=\"1\" name=\"island\" tilewidth=\"" + std::to_string(kTileW) +
                      "\" tileheight=\"" + std::to_string(kTileH) + "\">\n  <image source=\"island_tiles.png\" width=\"" +
                      std::to_string(kTileW * 8) + "\" height=\"" + std::to_string(kTileH * 8) + "\"/>\n </tileset>\n"
                      " <layer name=\"layer\" width=\"" + std::to_string(kMapTilesX) + "\" height=\"" +
                      std::to_string(kMapTilesY) + "\">\n  <data encoding=\"csv\">\n";
    const std::string gid = std::to_string(kIslandGid);
    for (int y = 0; y < kMapTilesY; ++y) {
        for (int x = 0; x < kMapTilesX; ++x) {
            xml += gid;
            if (x + 1 < kMapTilesX || y + 1 < kMapTilesY) xml += ",";
        }
        xml += "\n";
    }
    xml += "  </data>\n </layer>\n <objectgroup name=\"polygon\">\n";
    // The touch outlines of the tutorial islands' clouds: a box around each cloud's tip. The game
    // reads an outline point as (x + px - 33, 2113 - y - height - py) on the map.
    int id = 1;
    for (const CloudTip& cloud : kCloudTips) {
        const int x0 = cloud.x - kCloudBoxW / 2;
        const int y0 = cloud.y - kCloudBoxH / 2;
        const std::string w = std::to_string(kCloudBoxW);
        const std::string h = std::to_string(kCloudBoxH);
        xml += "  <object id=\"" + std::to_string(id++) + "\" name=\"" + std::to_string(cloud.cpid) + "\" x=\"" +
               std::to_string(x0 + 33) + "\" y=\"" + std::to_string(2113 - y0 - 2 * kCloudBoxH) + "\" width=\"" + w +
               "\" height=\"" + h + "\">\n   <polygon points=\"0,0 " + w + ",0 " + w + "," + h + " 0," + h + "\"/>\n  </object>\n";
    }
    return xml + " </objectgroup>\n</map>\n";
}

// A chapter cloud's scene: the town places it at the map's middle, (1632, 2096); its anchor (tag
// 9999) stands at the cloud's tip, where the tip window and the tutorial's hand go.
std::string cloudScene(const CloudTip& cloud) {
    return R"({"sceneFile": 1, "root": {"class": "Node", "size": [0, 0], "children": [
    {"class": "Node", "tag": 9999, "position": [)" + std::to_string(cloud.x - 1632) + ", " + std::to_string(cloud.y - 2096) +
           "]}]}}\n";
}

// A small scene with the named timelines and nothing drawn.
std::string overlayScene(std::initializer_list<const char*> timelines, const std::string& children = "") {
    std::string sequences;
    for (const char* name : timelines) {
        if (!sequences.empty()) sequences += ", ";
        sequences += std::string(R"({"name": ")") + name + R"(", "duration": 1})";
    }
    return R"({"sceneFile": 1, "root": {"class": "Node", "size": [32, 32], "children": [)" + children +
           R"(]}, "sequences": [)" + sequences + "]}\n";
}

// The walking pet: the battle pet node with its body and shadow and the reference box (tag 8080).
constexpr const char* kPetScene = R"({"sceneFile": 1, "root": {"class": "petNode", "size": [80, 100], "children": [
    {"class": "Sprite", "position": [0, 40], "member": {"name": "sprite", "assign": "root"}},
    {"class": "Sprite", "position": [0, 0], "member": {"name": "shadow", "assign": "root"}},
    {"class": "Layer", "tag": 8080, "position": [-30, 0], "size": [60, 80], "member": {"name": "toucharea", "assign": "root"}}]}}
)";

// The walking pet's animations, by the figure's kinds and facings.
std::vector<Frame> petFrames(const std::string& base) {
    std::vector<Frame> frames{{"character_shadow.png", 48, 24}, {"icon_material_seed.png", 32, 32}};
    for (const char* kind : {"idle", "walk", "cheer", "select", "skill"}) {
        for (const char* face : {"rb", "rt", "b"}) {
            for (int i = 0; i < 2; ++i) {
                frames.push_back({base + "_" + kind + "_" + face + "_" + std::to_string(i) + ".png", 64, 64});
            }
        }
    }
    return frames;
}

// A person's town figure: its frames by kind and facing, and the scene its boxes come from. Its
// shadow is the pets' one: a town whose hero stands alone still has it.
std::vector<Frame> heroFrames(const std::string& base) {
    std::vector<Frame> frames{{"character_shadow.png", 48, 24}};
    for (const char* kind : {"idle", "walk", "cheer", "select", "skill"}) {
        for (const char* face : {"rb", "rt", "b"}) {
            for (int i = 0; i < 2; ++i) frames.push_back({base + "_" + kind + "_" + face + "_" + std::to_string(i) + ".png", 64, 64});
        }
    }
    return frames;
}
constexpr const char* kHeroScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [80, 100], "children": [
    {"class": "Sprite", "tag": 1, "position": [0, 40]}, {"class": "Sprite", "tag": 2, "position": [0, 0]}]}}
)";

// The pictures of the display, the action menus, the tips and the placing of buildings.
std::vector<Frame> interfaceFrames() {
    std::vector<Frame> frames;
    auto add = [&frames](std::initializer_list<const char*> names, int w, int h) {
        for (const char* name : names) frames.push_back({name, w, h});
    };
    add({"itembutton_small.png", "button_circle_for_farmland.png", "button_style_revtrape_small.png"}, 40, 40);
    add({"itembutton_big.png"}, 220, 302);  // a building card in the pocket
    add({"icon_foods.png", "icon_gcoin.png", "icon_heart.png", "icon_energy.png", "icon_gems.png", "icon_exp.png",
         "icon_work_queue.png", "icon_add.png", "icon_clock.png", "icon_workpet.png"},
        32, 32);
    add({"icon_building_info.png", "icon_building_upgrade.png", "icon_cancel.png", "icon_research.png",
         "icon_reskin.png", "icon_currentpet.png", "icon_fusion.png", "icon_love.png", "icon_receive.png",
         "icon_sale.png", "icon_mainscene_ripe.png", "icon_mainscene_reap.png", "icon_arena2.png", "icon_my_pets.png",
         "icon_info.png", "icon_reap.png", "icon_ripping.png", "icon_battlepartner.png", "icon_skill_locked.png"},
        64, 64);
    add({"icon_my_pocket.png", "icon_all_pets.png", "icon_quest.png", "icon_academy.png", "icon_setting.png",
         "icon_world.png", "icon_returnhome.png", "icon_arena.png", "icon_rank.png", "icon_sns.png", "icon_bulletin.png",
         "icon_chat_room.png", "icon_shield.png"},
        64, 64);
    add({"icon_magnifying.png", "icon_loading_windmill.png", "icon_skill_selected.png"}, 48, 48);
    add({"toptips1_left.png", "toptips1_right.png", "toptips1_center.png"}, 24, 48);
    add({"background_triangle_icon_big.png", "button_tips.png", "icon_ahivement_star.png"}, 40, 40);
    add({"icon_new_add_item.png", "element_up.png"}, 24, 28);
    add({"energy_timer_back.png"}, 80, 24);
    add({"icon_default_avatar_0.png"}, 64, 64);
    add({"button_base_confirm.png", "button_base_cancel.png"}, 126, 114);
    add({"9sprites_allcorner_background.png", "9sprites_allcorner_background_small.png",
         "9sprites_rounded_rect_background.png", "9sprites_topcorner_background.png",
         "9sprites_bottocorner_background.png", "9sprites_window01_backgroud_01.png"},
        30, 30);
    add({"background_triangle_icon_blue.png"}, 20, 12);
    add({"item_background01_left.png", "item_background01_right.png"}, 12, 34);
    add({"item_background01_center.png"}, 8, 34);
    for (int vip = 0; vip <= 10; ++vip) frames.push_back({"icon_vip_" + std::to_string(vip) + ".png", 40, 24});
    add({"town_operation_tips.png", "pet_egg_effect_piece_whole.png", "icon_farmland_water.png"}, 40, 40);
    // The shop's goods cards.
    add({"itembutton_medium.png"}, 297, 197);
    return frames;
}

// The collect bursts' pieces.
std::vector<Frame> particleFrames() {
    std::vector<Frame> frames;
    for (int i = 0; i <= 10; ++i) frames.push_back({"particle_foodcollect_" + std::to_string(i) + ".png", 24, 24});
    for (int i = 0; i <= 9; ++i) frames.push_back({"particle_coincollect_" + std::to_string(i) + ".png", 24, 24});
    return frames;
}

}  // namespace

std::vector<Frame> withTownFrames(const std::string& plist, std::vector<Frame> frames) {
    std::vector<Frame> more;
    if (plist == "res/ui/ui-all.plist") more = interfaceFrames();
    else if (plist == "res/all/particle_rescollect.plist") more = particleFrames();
    frames.insert(frames.end(), more.begin(), more.end());
    return frames;
}

// A building's scene: the node of its size with the info point (tag 9999) over its top and the
// touch area (tag 8080) covering it, and every timeline the building states run.
std::string buildingScene(int w, int h) {
    std::string sequences;
    for (const char* name : {"idle", "idle_free", "produce", "building", "destroy", "update", "need_ripping", "seeding",
                             "cropstatus_1", "cropstatus_2", "cropstatus_3", "cropstatus_4"}) {
        if (!sequences.empty()) sequences += ", ";
        sequences += std::string(R"({"name": ")") + name + R"(", "duration": 1})";
    }
    const std::string size = "[" + std::to_string(w) + ", " + std::to_string(h) + "]";
    return R"({"sceneFile": 1, "root": {"class": "Node", "size": )" + size + R"(, "children": [
    {"class": "Node", "tag": 9999, "position": [)" + std::to_string(w / 2) + ", " + std::to_string(h) + R"(]},
    {"class": "Node", "tag": 8080, "position": [0, 0], "size": )" + size + R"(}]},
  "sequences": [)" + sequences + "]}\n";
}

std::string townSounds() {
    return soundEntries({"home_music", "button_click", "level_up", "food_collect", "gcoin_collect", "building_move",
                         "building_finished", "building_construct", "building_cannot_place"});
}

std::string blockedLattice(int n) {
    const int side = 3 * n;
    std::string out;
    for (int r = 0; r < side; ++r) {
        if (r > 0) out += ';';
        for (int c = 0; c < side; ++c) out += c > 0 ? ",1" : "1";
    }
    return out;
}

void writeTownAssets(Writer& w) {
    w.file("user_map.tmx", islandMap());
    // The two halves of the map picture: the texture and the sheet that gives its size.
    const int mapW = kMapTilesX * kTileW + kTileW / 2;
    const int mapH = kMapTilesY * kTileH / 2 + kTileH / 2;
    const struct {
        const char* name;
        int width;
    } halves[] = {{"user_map_left", mapW / 2}, {"user_map_right", mapW - mapW / 2}};
    for (const auto& half : halves) {
        sheet(w, std::string(half.name) + ".plist", {{std::string(half.name) + ".png", half.width, mapH}});
        w.file(std::string(half.name) + ".pvr.ccz", pvrCcz(half.width, mapH));
    }
    // The material of buttons and strips, drawn from a texture of its own.
    w.file("res/all/meterial_button_backgroud_01.png", png(16, 16));
    // The island's shared sheet (loaded with the map, and by the tutorial's cartoon under this folder) and the buildings' turf sheet.
    sheet(w, "res/all/common.plist", {{"turf_yes.png", 64, 32}, {"turf_no.png", 64, 32}, {"common_shadow.png", 16, 16}});
    sheet(w, "all_building.plist", {{"turf_1.png", 64, 32}, {"turf_2.png", 128, 64}, {"turf_4.png", 256, 128}});

    const std::string scenes = "res/all/scene/";
    w.file(scenes + kAcademyScene, buildingScene(256, 200));
    w.file(scenes + kFoodFactoryScene, buildingScene(128, 110));
    w.file(scenes + kFlagScene, buildingScene(64, 80));
    w.file(scenes + kGemTreeScene, buildingScene(128, 140));
    w.file(scenes + "turf_arrow.ccbi", overlayScene({"turf_1", "turf_2", "turf_3", "turf_4"}));
    w.file(scenes + "farmland_shovel.ccbi", overlayScene({"idle"}));
    w.file(scenes + "humanhouse_zzz.ccbi", overlayScene({"none"}));
    w.file(scenes + "icon_free_gems.ccbi", overlayScene({"idle"}));
    w.file(scenes + "icon_quest_tips.ccbi", overlayScene({"idle", "new", "finish"}));
    // The level-up effect: the number label is the tag-8888 child of the tag-8888 node.
    w.file(scenes + "user_level_up_effect.ccbi",
           overlayScene({"idle"}, R"({"class": "Node", "tag": 8888, "children": [
        {"class": "LabelBMFont", "tag": 8888, "font": "res/language/en.lproj/normalFonts.fnt", "text": "1"}]})"));
    w.file("res/all/ccbi/gusetbook_newmessage.ccbi", overlayScene({"idle"}));
    w.file("res/all/ccbi/icon_new_message.ccbi", overlayScene({"idle"}));
    w.file("res/all/ccbi/farmland_watering.ccbi", overlayScene({"idle"}));

    for (const CloudTip& cloud : kCloudTips) {
        w.file(scenes + "map_cloud_coord_" + std::to_string(cloud.cpid) + ".ccbi", cloudScene(cloud));
    }

    writePetFigure(w, kPetArtBase);
    writeHeroFigure(w, "people_1");
}

void writePetFigure(Writer& w, const std::string& base) {
    // Its figure sheet and scene file, found through "res/pets/<base>".
    const std::string pets = "res/pets/" + base + "/" + base;
    sheet(w, pets + ".plist", petFrames(base));
    w.file(pets + ".ccbi", kPetScene);
}

void writeHeroFigure(Writer& w, const std::string& base) {
    sheet(w, "res/all/" + base + "_rsbase.plist", heroFrames(base));
    w.file("res/all/scene/" + base + "_rsbase.ccbi", kHeroScene);
}

}  // namespace generator
