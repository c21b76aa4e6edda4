// The world map's files of the packaged resource root.
#include "WorldAssets.h"

#include <string>

namespace generator {
namespace {

// The sea: two halves side by side, each as high as the map; the tile map covers both.
constexpr int kHalfW = 1024, kSeaH = 1024;
constexpr int kTile = 32;

// An orthogonal map of the sea's size with no tiles drawn and one cloud outline (chapter 30001)
// in its "polygon" group, over the cloud of that chapter in the cloud scene.
std::string worldMap() {
    const int tilesX = 2 * kHalfW / kTile;
    const int tilesY = kSeaH / kTile;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" "
                      "renderorder=\"right-down\" width=\"" + std::to_string(tilesX) + "\" height=\"" +
                      std::to_string(tilesY) + "\" tilewidth=\"" + std::to_string(kTile) + "\" tileheight=\"" +
                      std::to_string(kTile) + "\" nextobjectid=\"2\">\n"
                      " <objectgroup name=\"polygon\">\n"
                      "  <object id=\"1\" name=\"30001\" x=\"1200\" y=\"400\">\n"
                      "   <polygon points=\"0,0 160,0 160,120 0,120\"/>\n"
                      "  </object>\n"
                      " </objectgroup>\n</map>\n";
    return xml;
}

// Island scene: the home island (30000) with the anchor its avatar and tip stand by, and the kingdom
// island (30001) under its cloud, and the kingdoms' island (20000).
constexpr const char* kIslandScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [0, 0], "children": [
    {"class": "Node", "tag": 30000, "position": [-300, -100], "size": [160, 120], "anchor": [0.5, 0.5], "children": [
        {"class": "Node", "tag": 9999, "position": [80, 60]}]},
    {"class": "Node", "tag": 30001, "position": [280, 0], "size": [160, 120], "anchor": [0.5, 0.5], "children": [
        {"class": "Node", "tag": 9999, "position": [80, 60]}]},
    {"class": "Node", "tag": 20000, "position": [0, -100], "size": [160, 120], "anchor": [0.5, 0.5], "children": [
        {"class": "Node", "tag": 9999, "position": [80, 60]}]}]}}
)";

// Cloud scene: the cloud over chapter 30001 with its anchor.
constexpr const char* kCloudScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [0, 0], "children": [
    {"class": "Node", "tag": 30001, "position": [280, 0], "size": [160, 120], "anchor": [0.5, 0.5], "children": [
        {"class": "Node", "tag": 9999, "position": [80, 60]}]}]}}
)";

// The marker over the island the player's chapter stands on.
constexpr const char* kMarkerScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [40, 40]}}
)";

// The gift box a chapter's opened cloud leaves: it idles, and its opening fires the particles. Its touch
// area (8080) reaches past the box, as far as the point below a town cloud's tip the tutorial's hand guards.
constexpr const char* kGiftScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [40, 40], "children": [
    {"class": "Node", "tag": 2048, "size": [40, 40]}, {"class": "Node", "tag": 8080, "position": [-20, -20], "size": [80, 80]}]},
    "sequences": [{"name": "idle", "duration": 1, "next": "idle"},
                  {"name": "open", "duration": 0.8, "events": [{"time": 0.3, "name": "playParticle"}]}]}
)";

// The route node of a pet meeting: it idles until the hero reaches it, then triggers; 5656 holds its bubble.
constexpr const char* kMeetScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [40, 40], "children": [
    {"class": "Node", "tag": 5656, "position": [20, 40]}]},
    "sequences": [{"name": "idle", "duration": 1, "next": "idle"}, {"name": "trigger", "duration": 0.5}]}
)";

// The hero (people 1) on an adventure's route.
constexpr const char* kHeroAdventureScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 100]},
    "sequences": [{"name": "adventure_walk", "duration": 0.5, "next": "adventure_walk"},
                  {"name": "adventure_idle", "duration": 0.5, "next": "adventure_idle"},
                  {"name": "adventure_cheer", "duration": 0.5}, {"name": "adventure_scare_big", "duration": 0.5}]}
)";

}  // namespace

void writeWorldAssets(Writer& w) {
    w.file("world_map.tmx", worldMap());
    sheet(w, "res/all/world_map_ocean_left.plist", {{"world_map_ocean_left.png", kHalfW, kSeaH}});
    sheet(w, "res/all/world_map_ocean_right.plist", {{"world_map_ocean_right.png", kHalfW, kSeaH}});
    w.file("res/all/ccbi/world_map.ccbi", kIslandScene);
    w.file("res/all/ccbi/world_map_cloud_coord.ccbi", kCloudScene);
    w.file("res/all/scene/adventure_world_map_location.ccbi", kMarkerScene);
    w.file("res/all/ccbi/gift_box.ccbi", kGiftScene);
    w.file("res/all/effect/particle_gift_box_explosion.plist", particles(0.5, "particleTexture00.png"));
    w.file("res/all/ccbi/adventure_event_meet.ccbi", kMeetScene);
    w.file("res/all/scene/people_1_adventure.ccbi", kHeroAdventureScene);
    // The arena keeper's face, whose timeline the keeper's tip names.
    w.file("res/all/scene/arena_keeper_face.ccbi", R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 90]},
    "sequences": [{"name": "smile", "duration": 1}]}
)");
    // The kingdom quest's landscape: far, middle and near layers.
    sheet(w, "res/all/adventure_landscape_1.plist",
          {{"adventure_landscape_1_longshot.png", 800, 400},
           {"adventure_landscape_1_centershot.png", 400, 400},
           {"adventure_landscape_1_shortshot.png", 400, 400}});
}

}  // namespace generator
