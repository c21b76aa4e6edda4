// The demo data set's battle: globals, texts, forms, skills and effects, and the files a test battle against the demo enemies loads.
#include "BattleAssets.h"
#include "TableEdits.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace generator {
namespace {

// Every form of the demo set is of breed 10; the pet files are that breed's.
// The breeds that fight: the demo forms' and the tutorial's starting pet's.
constexpr int kBreeds[] = {10, 11};
// Scene files name this path in their sprites and art() writes the sheet under it, so a frame used
// by sprite() with this sheet has to be in art()'s list as well.
constexpr const char* kUiSheet = "res/ui/battle-ui.plist";
constexpr const char* kEffectSheet = "res/all/battle_effect.plist";

// Wraps the JSON text of a root node into a scene document. `sequences` is the inside of the
// array, objects joined by commas without the brackets; when it is empty the key is left out
// altogether. The parts are pasted in unescaped, so callers must pass valid JSON. For example, a
// root of { "class": "Node" } alone gives { "sceneFile": 1, "root": { "class": "Node" } }.
std::string scene(const std::string& root, const std::string& sequences = "") {
    return R"({ "sceneFile": 1, "root": )" + root + (sequences.empty() ? "" : R"(, "sequences": [ )" + sequences + " ]") +
           " }";
}

// Builds one sprite node as JSON text. `extra` holds further members joined by commas, with no
// comma at either end, since the separator is added here: passing "tag": 10 puts it right after
// the frame object. Names go in unescaped.
std::string sprite(const std::string& sheet, const std::string& frame, const std::string& extra = "") {
    return R"({ "class": "Sprite", "frame": { "sheet": ")" + sheet + R"(", "name": ")" + frame + "\" }" +
           (extra.empty() ? "" : ", " + extra) + " }";
}

// A missile: its speed in points per second and one looping sequence without events.
std::string missile(int speed) {
    // The sequence loops because its "next" names itself. The speed ends up as a bare number, so
    // missile(600) yields "speed": 600 in the root's custom object.
    return scene(R"({ "class": "effectNode", "custom": { "speed": )" + std::to_string(speed) + R"( }, "children": [ )" +
                     sprite(kEffectSheet, "battle_effect_spark.png") + " ] }",
                 R"({ "name": "fly", "duration": 0.4, "next": "fly" })");
}

// Returns a bare member, not an object, so it can only stand inside a node's braces, either
// spliced in directly or as part of sprite()'s `extra`. member("shadow") gives "member": { "name":
// "shadow", "assign": "root" }. A caller that puts something before it has to supply the comma.
std::string member(const std::string& name) { return R"("member": { "name": ")" + name + R"(", "assign": "root" })"; }

// An effect whose one sequence fires "effect" halfway (hits, skill effects and markers).
std::string effect(const std::string& sequence) {
    // The event time is half of the fixed duration, 0.2 of 0.4 seconds, so the two numbers should
    // change together. The sequence has no "next", unlike the one in missile(), and its name is
    // the caller's: "hit", "play" or "idle" in this set.
    return scene(R"({ "class": "effectNode", "children": [ )" +
                     sprite(kEffectSheet, "battle_effect_spark.png") + " ] }",
                 R"({ "name": ")" + sequence + R"(", "duration": 0.4, "events": [ { "time": 0.2, "name": "effect" } ] })");
}

// The battle pet file: shadow, body, bullet point and touch area, and the fourteen sequences for both sides
// ("shoot" fires a skill's missile).
std::string petFile(int breed) {
    // The id goes into the folder, the sheet name and the frame names. art() builds the same
    // strings for the same breeds, so a change to the pattern has to be made in both places.
    const std::string id = std::to_string(breed);
    const std::string sheet = "res/pets/petbreed_" + id + "/petbreed_" + id + "_battle.plist";
    std::string sequences;
    // Two sides times seven names give the fourteen sequences, from "idle_rt" to "beattack_rb".
    for (const char* side : {"_rt", "_rb"}) {
        for (const char* name : {"idle", "skill", "shoot", "cheer", "walk", "attack", "beattack"}) {
            const std::string n = std::string(name) + side;
            // The flags test the bare name, before the side is added, so both sides get the same
            // events and loops. At most one of hits, casts and shoots is true for a name, which
            // keeps a sequence from getting two "events" keys.
            const bool hits = std::string(name) == "attack";
            const bool casts = std::string(name) == "skill";
            const bool shoots = std::string(name) == "shoot";
            const bool loops = std::string(name) == "idle" || std::string(name) == "walk";
            // The separator goes in front of every sequence but the first, because a trailing
            // comma would break the JSON array.
            if (!sequences.empty()) sequences += ", ";
            // Examples: "idle_rt" becomes { "name": "idle_rt", "duration": 0.5, "next": "idle_rt"
            // }, while "attack_rb" has no "next" and fires "damage" at 0.2. "cheer" and "beattack"
            // get neither. A loop has to name the sequence with its side, which is why n is used
            // there and not the bare name.
            sequences += R"({ "name": ")" + n + R"(", "duration": 0.5)" +
                         (loops ? R"(, "next": ")" + n + "\"" : std::string()) +
                         (hits ? R"(, "events": [ { "time": 0.2, "name": "damage" } ])" : std::string()) +
                         (casts ? R"(, "events": [ { "time": 0.2, "name": "fire1" } ])" : std::string()) +
                         (shoots ? R"(, "events": [ { "time": 0.2, "name": "bullet1" } ])" : std::string()) + " }";
        }
    }
    // The touch area starts at x = -40 and is 80 wide, so it is centred on the pet's origin; its
    // 80 x 100 is also the size art() gives the body frame. The bullet point sits at the body's
    // height, 30 to the side.
    return scene(R"({ "class": "petNode", "children": [ )" +
                     sprite(sheet, "pet" + id + "_shadow.png", R"("position": [0, 10], )" + member("shadow")) + ", " +
                     sprite(sheet, "pet" + id + "_body.png", R"("position": [0, 50], )" + member("sprite")) + ", " +
                     R"({ "class": "Node", "position": [30, 50], )" + member("bulletPosition") + " }, " +
                     R"({ "class": "Layer", "position": [-40, 0], "size": [80, 100], )" + member("toucharea") + " } ] }",
                 sequences);
}

// Builds the small panel with a pet's health, element, level and buff slots. Each part is assigned
// to a named member of the root, so renaming one here changes the name it is bound under.
std::string infoLayout() {
    std::string slots;
    // The slots become buff1 to buff6, 22 apart: i = 0 gives x = 10 and i = 5 gives x = 120. Each
    // piece begins with its own comma, which is why `slots` can follow the last fixed child below
    // without a separator.
    for (int i = 0; i < 6; ++i) {
        slots += ", " + sprite(kUiSheet, "battle_buff_slot.png",
                               R"("position": [)" + std::to_string(10 + 22 * i) + R"(, 40], "scale": 0.5, )" +
                                   member("buff" + std::to_string(i + 1)));
    }
    // element_center is a child of element_top, so its position counts from that sprite and not
    // from the panel. [12, 12] is the middle of the 24 x 24 frame art() draws for element_top.
    return scene(R"({ "class": "petInfoLayout", "size": [100, 50], "children": [ )" +
                 sprite(kUiSheet, "battle_pet_info_health.png", R"("position": [50, 20], )" + member("health_back")) +
                 ", " +
                 R"({ "class": "Sprite", "position": [10, 20], "frame": { "sheet": ")" + kUiSheet +
                 R"(", "name": "battle_pet_info_element_top_none.png" }, )" + member("element_top") + R"(, "children": [ )" +
                 sprite(kUiSheet, "battle_pet_info_element_center.png", R"("position": [12, 12], )" + member("element_center")) +
                 " ] }, " +
                 sprite(kUiSheet, "battle_pet_info_level_back.png", R"("position": [10, 20], )" + member("level_back")) +
                 slots + " ] }");
}

// Replaces `from` by `to` within the row holding `key`.
void replaceInRow(std::string& document, const std::string& key, const std::string& from, const std::string& to) {
    // A plain text search, not a parse: the row is taken to run from the first place `key` occurs
    // to the next closing brace. So `from` must come after the key, and an object nested between
    // the two would end the row early. Callers end the key with a comma so that "piid":1004,
    // cannot match a longer number such as 10040.
    const std::size_t row = document.find(key);
    const std::size_t end = row == std::string::npos ? row : document.find('}', row);
    // A missing key is carried on as npos, so it ends in the same fault as a missing `from`.
    const std::size_t at = row == std::string::npos ? row : document.find(from, row);
    // The second test rejects a match that lies in a later row; without it the wrong row would be
    // edited unnoticed. If the text has no closing brace, `end` is npos and any match after the
    // key is accepted.
    if (at == std::string::npos || at > end) shapeFault("no " + from + " in row " + key);
    document.replace(at, from.size(), to);
}


// Writes the battle's scene files as JSON text under .ccbi names. Frames are only named here,
// their pictures come from art(), and the tables filled in by addBattleAssets refer to several of
// these files by name, so a renamed file or frame needs its counterpart changed too.
void sceneFiles(Writer& w) {
    for (int breed : kBreeds) {
        const std::string id = std::to_string(breed);
        w.file("res/pets/petbreed_" + id + "/petbreed_" + id + "_battle.ccbi", petFile(breed));
    }
    w.file("res/all/ccbi/battle_pet_info_layout.ccbi", infoLayout());
    // The skill button's parts sit inside an inner baseButton bound as skill_back, not directly
    // under the root. All three are at [50, 60], the middle of the 100 x 120 button, and are told
    // apart by the tags 10, 12 and 13; the one tagged 12 is an empty node.
    w.file("res/all/ccbi/battle_pet_skill_button.ccbi",
                     scene(R"({ "class": "petSkillButton", "size": [100, 120], "children": [
                       { "class": "baseButton", "size": [100, 120], )" + member("skill_back") + R"(, "children": [ )" +
                           sprite(kUiSheet, "skill_button_back.png", R"("tag": 10, "position": [50, 60])") +
                           R"(, { "class": "Node", "tag": 12, "position": [50, 60] }, )" +
                           sprite(kUiSheet, "skill_ready.png", R"("tag": 13, "position": [50, 60])") + " ] } ] }"));
    // These three paths are the "icon" values of skills 1 to 3 in petsSkill.sc, and art() has one
    // mask frame for each. A fourth skill with its own icon would need all three places extended.
    for (int skill = 1; skill <= 3; ++skill) {
        w.file("res/all/ccbi/skill_icon_" + std::to_string(skill) + ".ccbi",
                         scene(R"({ "class": "Node", "children": [ )" +
                               sprite(kUiSheet, "skill_mask_" + std::to_string(skill) + ".png", R"("tag": 5656)") + " ] }"));
    }
    // The root has a size but no children, so the file supplies just a 60 x 60 area and the
    // half-second "appear" sequence.
    w.file("res/all/ccbi/pet_battle_appear_effect.ccbi",
                     scene(R"({ "class": "Node", "size": [60, 60] })", R"({ "name": "appear", "duration": 0.5 })"));
    // Only the avatar picture is inside headNode. vip_level and level_position are its siblings
    // under the root, so moving or hiding headNode does not affect them; name_position, in
    // contrast, belongs to nameNode and follows it.
    w.file("res/all/ccbi/battle_people_avater.ccbi",
                     scene(R"({ "class": "peopleAvater", "size": [120, 60], "children": [
                       { "class": "Node", )" + member("headNode") + R"(, "children": [ )" +
                           sprite(kUiSheet, "battle_pet_avater_black_back.png", R"("position": [30, 30], )" + member("avater")) +
                           " ] }, " +
                           sprite(kUiSheet, "battle_ui_lock_icon.png", R"("position": [70, 40], )" + member("vip_level")) +
                           R"(, { "class": "Node", "position": [70, 20], )" + member("level_position") + R"( },
                       { "class": "Node", )" + member("nameNode") + R"(, "children": [
                         { "class": "Node", "position": [90, 20], )" + member("name_position") + " } ] } ] }"));
    // Here the picture and both position nodes hang directly under the root, without the head and
    // name holders of the player's file above.
    w.file("res/all/ccbi/battle_pet_avater.ccbi",
                     scene(R"({ "class": "petAvater", "size": [80, 40], "children": [ )" +
                           sprite(kUiSheet, "battle_pet_avater_black_back.png", R"("position": [20, 20], )" + member("avater")) +
                           R"(, { "class": "Node", "position": [70, 10], )" + member("level_position") + R"( },
                       { "class": "Node", "position": [70, 30], )" + member("element_position") + " } ] }"));
    // The colour layer covers the whole 60 x 60 button, and the item's back, a 54 x 54 frame, is
    // placed at its middle.
    w.file("res/all/ccbi/battle_pet_item_button.ccbi",
                     scene(R"({ "class": "petPropsButton", "size": [60, 60], "children": [
                       { "class": "LayerColor", "size": [60, 60], )" + member("layerColorBG") + " }, " +
                           sprite(kUiSheet, "battle_item_back2.png", R"("position": [30, 30], )" + member("iconBG")) + " ] }"));
    // An empty node whose three sequences differ only in name; none has an event, and each lasts
    // 0.1 seconds.
    w.file("res/all/ccbi/element_relation.ccbi",
                     scene(R"({ "class": "Node", "size": [10, 10] })",
                           R"({ "name": "suppress", "duration": 0.1 }, { "name": "suppressed", "duration": 0.1 },
                              { "name": "plain", "duration": 0.1 })"));
    // The hit of a normal attack, the skills' effects, and the chosen target's marker.
    w.file("res/all/ccbi/hit_normal.ccbi", effect("hit"));
    // The missiles of the ranged form: its normal attack's and its skill's.
    w.file("res/all/ccbi/bullet_normal.ccbi", missile(600));
    // Slower than the normal attack's missile: 300 points take 0.75 seconds at 400 and 0.5 seconds
    // at 600. Form 1001 names both files, this one in "rsskillbulleteffect" and the other in
    // "rsbullet".
    w.file("res/all/ccbi/skill_bullet.ccbi", missile(400));
    // All four get the same picture and the sequence name "play". The three skill files are the
    // ones kSkillEffects hands to the forms, so the names have to agree.
    for (const char* file : {"skill_strike.ccbi", "skill_heal.ccbi", "skill_shield.ccbi", "item_heal.ccbi"}) {
        w.file(std::string("res/all/ccbi/") + file, effect("play"));
    }
    // Uses the same builder as the hits, but its sequence is called "idle".
    w.file("res/all/ccbi/selected_target_confirm.ccbi", effect("idle"));
    // The taming candy, and the result card's evolution effects (found through the scene folder).
    w.file("res/all/ccbi/battle_pet_tame_candy.ccbi",
           scene(R"({ "class": "effectNode", "children": [ )" + sprite(kEffectSheet, "battle_effect_spark.png") + " ] }",
                 R"({ "name": "idle", "duration": 0.4, "next": "idle" }, { "name": "eat", "duration": 0.6 })"));
    // The back half is a bare node without sequences; the timing is all in the front file.
    w.file("res/all/scene/pet_evovle_effect_back.ccbi", scene(R"({ "class": "Node" })"));
    // Written out in full because scene() has no way to add "autoPlay". "evolve" has to match the
    // sequence's name, and its events come in the order "flash" at 0.1, then "show" at 0.4.
    w.file("res/all/scene/pet_evovle_effect_front.ccbi",
           R"({ "sceneFile": 1, "root": { "class": "Node" }, "sequences": [ { "name": "evolve", "duration": 1.0,
                "events": [ { "time": 0.1, "name": "flash" }, { "time": 0.4, "name": "show" } ] } ], "autoPlay": "evolve" })");
    // The result panels' badge: the title's holder (tag 8888) and its ribbon.
    w.file("res/all/ccbi/battle_result_badge.ccbi",
                     scene(R"({ "class": "Node", "children": [ { "class": "Node", "children": [ { "class": "Node", "tag": 8888 }, )" +
                               sprite(kUiSheet, "battle_result_badge.png") + " ] }, " +
                               sprite(kUiSheet, "battle_result_badge.png", R"("opacity": 51)") + " ] }",
                           R"({ "name": "in", "duration": 0.5 })"));
}

// Draws the pictures the scene files and tables refer to, each entry being a frame name with its
// width and height. The layouts above rely on some of these sizes, for instance the 24 x 24
// element frames, so resizing a frame may call for moving what is placed on it.
void art(Writer& w) {
    for (int breed : kBreeds) {
        const std::string id = std::to_string(breed);
        // The sheet path and both frame names must equal those petFile() builds from the same id.
        sheet(w, "res/pets/petbreed_" + id + "/petbreed_" + id + "_battle.plist",
              {{"pet" + id + "_body.png", 80, 100}, {"pet" + id + "_shadow.png", 60, 20}});
    }
    // A name the interface sheet gives too is left to it: this sheet goes when the battle ends, and
    // with it every frame of its names.
    sheet(w, kUiSheet, {{"battle_pet_info_health.png", 80, 10},
                         {"battle_pet_info_element_top_none.png", 24, 24},
                         {"battle_pet_info_element_top_water.png", 24, 24},
                         {"battle_pet_info_element_top_fire.png", 24, 24},
                         {"battle_pet_info_element_top_soil.png", 24, 24},
                         {"battle_pet_info_level_back.png", 26, 26},
                         {"battle_pet_info_element_center.png", 30, 30},
                         {"battle_buff_slot.png", 20, 20},
                         {"skill_icon_small_cover.png", 20, 20},
                         {"skill_button_back.png", 100, 100},
                         {"skill_ready.png", 100, 100},
                         {"skill_mask_1.png", 40, 100},
                         {"skill_mask_2.png", 40, 100},
                         {"skill_mask_3.png", 40, 100},
                         {"buff_shield.png", 20, 20},
                         {"buff_heal.png", 20, 20},
                         {"buff_strike.png", 20, 20},
                         {"battle_item_back2.png", 54, 54},
                         {"battle_timer_back.png", 90, 30},
                         {"battle_pet_avater_black_back.png", 20, 20},
                         {"battle_auto_on.png", 40, 40},
                         {"battle_auto_off.png", 40, 40},
                         {"battle_ui_runaway.png", 30, 30},
                         {"battle_ui_lock_icon.png", 16, 16},
                         {"selected_target_indicator.png", 10, 6},
                         {"battle_result_badge.png", 200, 60},
                         {"battle_result_background_defeat.png", 400, 300},
                         {"battle_result_background_win.png", 400, 300},
                         {"icon_arrow_level_up.png", 40, 20},
                         // The taming window's cards (their backs, stars, elements, quality badges, item tiles,
                         // selection tick and the refusals' toast are the interface sheet's).
                         {"background_triangle_icon_small.png", 20, 20}});
    // The one frame shared by the missiles, the hits and skill effects, the target marker and the
    // taming candy.
    sheet(w, kEffectSheet, {{"battle_effect_spark.png", 16, 16}});
    // The map below is 9 x 128 = 1152 points wide and 20 x 32 = 640 high, so it matches the
    // background in height and is 16 wider.
    sheet(w, "res/all/battle_backgroud1.plist", {{"battle_backgroud1_back.png", 1136, 640}});
    // The battle map under the background: 9 x 20 tiles of 128 x 32 points, so the stations (columns
    // 1 to 5, rows 7 to 15) stand apart in the window's middle; its one layer is empty.
    std::string gids;
    // Makes 180 comma-separated zeros, one for each cell; in the TMX format 0 means no tile. The
    // count has to follow the layer's width and height in the text below, so change them together.
    for (int i = 0; i < 9 * 20; ++i) gids += i == 0 ? "0" : ",0";
    w.file("res/all/battle_map.tmx",
                     R"(<?xml version="1.0" encoding="UTF-8"?>)"
                     R"(<map version="1.0" orientation="orthogonal" renderorder="right-down" width="9" height="20" tilewidth="128" tileheight="32">)"
                     R"(<tileset firstgid="1" name="tiles" tilewidth="128" tileheight="32"><image source="battle_tiles.png" width="256" height="64"/></tileset>)"
                     R"(<layer name="battle_layer" width="9" height="20"><data encoding="csv">)" + gids +
                         R"(</data></layer></map>)");
    // The size has to agree with the tileset's image entry, 256 x 64, which holds 2 x 2 tiles of
    // 128 x 32.
    w.file("res/all/battle_tiles.png", png(256, 64));
    // The taming hearts and the result card's ribbon burst: timing lists with their textures.
    w.file("res/all/effect/particleTexture00.png", png(8, 8));
    w.file("res/all/effect/particle_heart.png", png(16, 16));
    // The texture is given by bare name and lies in the same folder as the list, so the two files
    // should be moved together.
    w.file("res/all/effect/particle_battle_tame_heart.plist", particles(0.8, "particle_heart.png"));
    w.file("res/all/effect/particle_result_explosion_ribbon.plist", particles(0.5, "particleTexture00.png"));
    // The skill mask's cool-down program.
    w.file("res/shader/progressbar.fs",
                     "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\nuniform sampler2D u_texture;\n"
                     "void main() {\n    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);\n}\n");
    // The taming egg with its four movements.
    w.file("res/all/ccbi/pet_egg_effect.ExportJson",
                     R"({"armatureFile": 1, "armatures": [{"name": "pet_egg_effect", "size": [200, 200], "movements": [)"
                     R"({"name": "become_egg", "duration": 1.0, "loop": false},)"
                     R"({"name": "falldown", "duration": 0.8, "loop": false},)"
                     R"({"name": "idle_ready", "duration": 1.0, "loop": false},)"
                     R"({"name": "explosion_battle", "duration": 0.8, "loop": false},)"
                     // The love house's hatch opens the egg with this one.
                     R"({"name": "explosion", "duration": 0.8, "loop": false}]}]})");
}

}  // namespace

// Edits the tables and texts in place, then writes the files. Each table is optional and its block
// is skipped if it is not in the set, but a table that is there must already have the rows edited
// here, since replaceInRow reports a fault for a missing one. The texts and files are added in
// every case.
void addBattleAssets(Files& tables, std::string& texts, Writer& w) {
    if (std::string* globals = find(tables, "globals.sc")) {
        // The added text is a list of members without a comma at either end. The auto function id
        // 6004 refers to the gameFunction.sc row added in the next block, so both must keep the
        // same number. The arena rewards are a string that itself contains a JSON array, hence the
        // escaped quotes.
        appendMembers(*globals, R"("GLOBAL_DEFAULT_BATTLE_SPEED":100,"GLOBAL_BATTLE_ENDS_TIME":90,)"
                                R"("GLOBAL_ARENA_BATTLE_ENDS_TIME":60,"GLOBAL_BATTLE_AUTO_FUNCTION_ID":6004,)"
                                R"("GLOBAL_BATTLE_SUPPRESS_DAMAGE":150,"GLOBAL_BATTLE_BESUPPRESS_DAMAGE":50,)"
                                R"("GLOBAL_PET_QUALITY_EACH":5,"GLOBAL_PET_QUALITY_MAX":80,)"
                                // An arena win that betters the best rank pays gems by the places gained.
                                R"("GLOBAL_RANKING_ARENA_EACH_BATTLE_REWARDS":"[\"1,1001,5\",\"10,1001,20\"]")");
    }
    // The battle's game functions, open in the demo account: item, auto fight, the two faster speeds.
    if (std::string* functions = find(tables, "gameFunction.sc")) {
        // Only the auto fight row has a "target"; it is the key of a text added further down, so
        // renaming the key means changing both.
        appendRows(*functions, R"({"gfid":6003,"unkey":"FUNCTION_PARTNER_ITEM","state":0,"show":1},)"
                               R"({"gfid":6004,"unkey":"FUNCTION_BATTLE_AUTO","state":0,"show":1,"target":"TXT_BATTLE_AUTO_LOCKED"},)"
                               R"({"gfid":6005,"unkey":"FUNCTION_BATTLE_SPEED1","state":0,"show":1},)"
                               R"({"gfid":6006,"unkey":"FUNCTION_BATTLE_SPEED2","state":0,"show":1})");
    }
    // Every form lands its hit. Form 1001 is ranged: its normal attack and the first step of its skill
    // fire missiles, then it walks up to the enemies for the skill's second hit; the others' skills walk
    // nowhere and play their effects where they stand. The enemy form can be tamed for 5 to 30 hearts and no item.
    const char* const kSkillEffects[] = {R"(["skill_strike.ccbi"])", R"(["skill_heal.ccbi"])", R"(["skill_shield.ccbi"])",
                                         R"(["skill_strike.ccbi"])"};
    if (std::string* forms = find(tables, "petsInfo.sc")) {
        // The row already has a "cantame" member, so its value is replaced; extending the row with
        // it would leave the key there twice. The members in the next call are new to the row and
        // can simply be added.
        replaceInRow(*forms, "\"piid\":1004,", "\"cantame\":1", "\"cantame\":0");
        extendRow(*forms, "\"piid\":1004,", R"("heartmin":5,"heartmax":30,"tameiiid":0,"tamevalue":0)");
        // i runs from 1 to 4 for the forms 1001 to 1004, and i - 1 picks the effect list: form
        // 1002 gets the heal, and 1004 the strike again, like 1001.
        for (int i = 1; i <= 4; ++i) {
            const bool ranged = i == 1;
            // "shoot" and "skill" in "skilllocation" are sequence names of petFile() without their
            // side; the first fires "bullet1" and the second "fire1". Only the ranged branch adds
            // "rsskillbulleteffect". Note the two forms of list: "rshit" is a string containing an
            // array, while "rsskilltargeteffect" is a real array, so the latter takes no escaped
            // quotes.
            extendRow(*forms, "\"piid\":" + std::to_string(1000 + i) + ",",
                      std::string(R"("rshit":"[\"hit_normal.ccbi\"]","psidlevel":1,"effectlocation":0,"skillpoint":4,)") +
                          (ranged ? R"("rsbullet":"bullet_normal.ccbi","rsskillbulleteffect":"skill_bullet.ccbi",)"
                                    R"("skilllocation":["shoot","skill",""],)"
                                  : R"("rsbullet":"","skilllocation":["skill","","skill"],)") +
                          R"("rsskilltargeteffect":)" + kSkillEffects[i - 1]);
        }
    }
    // Skill 1 strikes every enemy, 2 heals the weakest ally, 3 shields the own side for two rounds.
    if (std::string* skills = find(tables, "petsSkill.sc")) {
        *skills = R"({"s_petsSkill":{"petsSkill":[)"
                  R"({"psid":1,"cooldown":5000,"icon":"res/all/ccbi/skill_icon_1.ccbi","effect":[)"
                  R"({"unkey":"PETS_SKILL_TYPE_ONE_TIME_DAMAGE","type":1,"target":7152,"mode1":1,"value1":[120],"mode2":0,"value2":[0]}]},)"
                  R"({"psid":2,"cooldown":6000,"icon":"res/all/ccbi/skill_icon_2.ccbi","effect":[)"
                  R"({"unkey":"PETS_SKILL_TYPE_HEAL","type":2,"target":7103,"mode1":0,"value1":[800],"mode2":0,"value2":[]}]},)"
                  R"({"psid":3,"cooldown":7000,"icon":"res/all/ccbi/skill_icon_3.ccbi","effect":[)"
                  R"({"unkey":"PETS_SKILL_TYPE_SHIELD","type":3,"target":7102,"mode1":1,"value1":[30],"mode2":0,"value2":[2]}]}]}})";
    }
    // The "unkey" values are the same as in the skills' effects above, but the numbers are not:
    // the shield is pstid 2 here and type 3 there. The icons are frames of the battle interface
    // sheet in art().
    if (std::string* kinds = find(tables, "petsskillType.sc")) {
        appendRows(*kinds, R"({"pstid":2,"unkey":"PETS_SKILL_TYPE_SHIELD","icon":"buff_shield.png"},)"
                           R"({"pstid":3,"unkey":"PETS_SKILL_TYPE_HEAL","icon":"buff_heal.png"},)"
                           R"({"pstid":4,"unkey":"PETS_SKILL_TYPE_ONE_TIME_DAMAGE","icon":"buff_strike.png"})");
    }
    // Runs whether or not any table was found. Keys must not already be in `texts`, because this
    // only appends and a repeated key would be in the JSON twice.
    appendMembers(texts, R"("TXT_BASE_AUTO":"Auto","TXT_BASE_CANCEL":"Cancel","TXT_BASE_YES":"Yes",)"
                         R"("TXT_EXIT_ADVENTURE_TITLE":"Leave the battle?","TXT_EXIT_ADVENTURE_CONTENT":"The battle counts as lost.",)"
                         R"("TXT_EXIT_ADVENTURE_CAUTION":"The adventure stops here.","TXT_EXIT_BATTLE_NAME":"Leave the battle?",)"
                         R"("TXT_EXIT_BATTLE_CONTENT":"The battle counts as lost.",)"
                         R"("TXT_EXIT_TO_RESEARCH_CONTENT":"Research <$1> at the academy?",)"
                         R"("TXT_VIP_BATTLE_SPEED_UP1":"A higher VIP level unlocks x2.","TXT_VIP_BATTLE_SPEED_UP2":"A higher VIP level unlocks x3.",)"
                         R"("TXT_BATTLE_PVP_AUTO_TIPS":"Player battles always fight automatically.",)"
                         R"("TXT_BATTLE_AUTO_LOCKED":"Auto fight opens later.","TXT_BATTLE_ITEM_NONE_TIPS":"No item left.",)"
                         R"("TXT_STRONG_ATTACK":"Strong","TXT_WEAK_ATTACK":"Weak","TXT_BASE_SHIELD":"Shield",)"
                         R"("TXT_BASE_REMOVE_DEBUFF":"Cleansed","TXT_BASE_INVINCIBLE_AURA":"Aura","TXT_BASE_INCREASE_ATK":"Atk up",)"
                         R"("TXT_BASE_STUN":"Stun","TXT_BASE_DECREASE_ATK":"Atk down","TXT_BASE_CONTINUOUS_DAMAGE":"Burn",)"
                         R"("TXT_BASE_VICTORY":"Victory","TXT_BASE_DEFEAT":"Defeat","TXT_BATTLE_DEFEAT_TIPS1":"Train your pets.",)"
                         R"("TXT_BATTLE_DEFEAT_TIPS2":"Try other pets.","TXT_HOW_TO_GET_MORE_POWER_PET":"How to get stronger pets",)"
                         R"("TXT_SHOW_ME":"Show me","TXT_BATTLE_VICTORY_TIPS1":"Well fought!","TXT_BATTLE_VICTORY_TIPS2":"Rewards",)"
                         R"("TXT_BATTLE_VICTORY_TIPS3":"Found","TXT_YOU_GOT":"You got","TXT_TREASURE_HUNT":"Treasure hunt",)"
                         R"("TXT_EXP_SUCCESS":"Experience","TXT_BASE_EVOLVE_SUCCESS":"Evolved!","TXT_YOU_GOT_NEW_PET":"A new pet!",)"
                         R"("TXT_SUCCESSFUL_TAME_GET":"Tamed","TXT_SELECT_PET_TO_TAME":"Choose a pet to tame",)"
                         R"("TXT_TAME_CONDITION":"Needs","TXT_SUCCESS_RATE":"Success rate","TXT_BASE_HEARTS":"Hearts",)"
                         R"("TXT_BASE_MAX":"Max","TXT_BASE_TAME":"Tame","TXT_BASE_ABANDOM":"Give up",)"
                         R"("TXT_PET_CAN_NOT_TAME":"This pet cannot be tamed.","TXT_ADVENTURE_NO_POPULATION_TIPS":"The pet room is full.",)"
                         R"("TXT_TAME_NOT_LIKE_YOU":"It does not like you.","TXT_TAME_FAILED_TITLE":"Taming failed",)"
                         R"("TXT_TAME_FAILED_CONTENT":"The pet ran away.","TXT_ADVENTURE_COMPLETED":"Adventure completed",)"
                         R"("TXT_FOUND_FOOD":"Food found","TXT_FOUND_GCOINS":"Coins found","TXT_FOUND_GEMS":"Gems found",)"
                         R"("TXT_FOUND_ITEMS":"Items found","TXT_UNLOCK_RESEARCH":"Research unlocked","TXT_TRAIT_NONE":"None",)"
                         R"("TXT_NEXT_LEVEL":"Next island","TXT_BASE_EXP":"Experience",)"
                         R"("PET_1":"Sprout","PET_2":"Pebble","PET_3":"Ember","PET_4":"Thistle")");
    // The two steps write different files and do not read each other's output, so only the names
    // they share tie them together.
    sceneFiles(w);
    art(w);
}

// Returns the entries as text and writes nothing itself, so the caller has to put them into the
// sound list.
std::string battleSounds() {
    // The battle's music and stings, and the adventure's music the battle hands back to.
    return soundEntries({"battle_background", "battle_win", "battle_defeat", "pet_get", "adventure_background"});
}

}  // namespace generator
