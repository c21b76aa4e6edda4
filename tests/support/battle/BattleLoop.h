// Battle loop fixture: every form with its hit effect, a fire pet of its own wait, a skill pet whose skill heals and shields, and the element markers.
#pragma once

#include <string>

#include "support/battle/BattleEffects.h"

namespace battle_test {

/**
 * The battle effects set, with the pet table rewritten so that every form's hit lands
 * (hit_water.ccbi for all), plus:
 *   7101: fire, near (breed 31), attack 800, 2500 hit points, wait 1500 ms at every level;
 *   1201: water, near (breed 11), attack 1000, 2000 hit points, wait 1000 ms, skill 9 (a minute's cool-down);
 *   8101: water, near (breed 11), skill 10 with the missile bullet_fire.ccbi: damage on every enemy (7152)
 *         by link_a.ccbi, then a shield on the own side (7102) by link_b.ccbi;
 *   8102: as 8101 with the missile link_c.ccbi, which has no speed;
 *   8201: water (breed 11), skill 12 played after walking up to its target ("", "skill", ""), skill point 2;
 *   6101: water (breed 51, whose "skill" has two "fire1" frames at 0.1 and 0.3 s), skill 9 with
 *         the step lists "skill,skill", "" and "skill" and the effects link_a.ccbi, link_b.ccbi;
 *   skill 9: heal 5 on the weakest ally (7103), then a shield on the own side (7102);
 *   9101: water (breed 61, whose "skill" has one "fireall" frame at 0.2 s), skill 11 (4 s): a burn
 *         (buff_on.ccbi, 3 s) on every enemy (7152), then a heal on one ally drawn at random (7111, link_b.ccbi);
 *   9201: fire (breed 61), skill 12 (4 s): damage on the chosen or automatic enemy (7151, link_a.ccbi),
 *         then a heal on one burning, slowed or weakened ally drawn at random (7113, link_b.ccbi);
 *   9301: as 9201 but water and its first effect placed once for a whole side (effect location 1);
 *   all three play "skill" in place ("skill", "", "").
 * Item 3101 ("Bubble") reaches the own side (7102), one effect per pet and file (link_a.ccbi, link_b.ccbi).
 * The choice's dot "selected_target_indicator.png" is 10 points wide.
 * Own pet 7 is of form 6101; "res/all/ccbi/element_relation.ccbi" has three 0.1 s sequences.
 */
class BattleLoopTest : public BattleEffectTest {
protected:
    void SetUp() override {
        BattleEffectTest::SetUp();
        fixtures().scene("res/all/ccbi/element_relation.ccbi", R"({ "sceneFile": 1,
          "root": { "class": "Node", "size": [10, 10] },
          "sequences": [ { "name": "suppress", "duration": 0.1 }, { "name": "suppressed", "duration": 0.1 },
                         { "name": "plain", "duration": 0.1 } ] })");
        // The base forms, each with its hit effect (a hit without one never lands); 7101: a fire pet
        // of attack 800, 2500 hit points and a wait of 1500 ms, near; and 6101: a
        // water pet whose skill plays "skill" twice in place, walks nowhere and plays it once at home.
        const std::string hit = R"("rshit":"[\"hit_water.ccbi\"]")";
        fixtures().json("res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[)" +
            form(1101, 11, 1, 1, "[1000,1100,1200]", "[5000,6000,7000]", "[2000,1900,1800]", "",
                 hit + R"(,"name":"PET_NAME_1101","psidlevel":1,"effectlocation":2,"skillpoint":4,)"
                 R"("skilllocation":["top"],"rsskilltargeteffect":["link_a.ccbi"])") + "," +
            form(2101, 21, 2, 2, "[1500,1600,1700]", "[4000,4000,4000]", "[1000,1000,1000]", "bullet_fire.ccbi",
                 hit + R"(,"psidlevel":3)") + "," +
            form(3101, 31, 3, 3, "[1500,1600,1700]", "[4000,4000,4000]", "[1000,1000,1000]", "", hit) + "," +
            form(4101, 41, 0, 3, "[1500,1600,1700]", "[4000,4000,4000]", "[1000,1000,1000]", "", hit) + "," +
            form(7101, 31, 2, 3, "[800,800,800]", "[2500,2500,2500]", "[1500,1500,1500]", "", hit) + "," +
            form(1201, 11, 1, 9, "[1000,1000,1000]", "[2000,2000,2000]", "[1000,1000,1000]", "", hit) + "," +
            form(8101, 11, 1, 10, "[1000,1000,1000]", "[5000,5000,5000]", "[2000,2000,2000]", "",
                 hit + R"(,"psidlevel":1,"rsskillbulleteffect":"bullet_fire.ccbi",)"
                 R"("rsskilltargeteffect":["link_a.ccbi","link_b.ccbi"])") + "," +
            form(8102, 11, 1, 10, "[1000,1000,1000]", "[5000,5000,5000]", "[2000,2000,2000]", "",
                 hit + R"(,"psidlevel":1,"rsskillbulleteffect":"link_c.ccbi",)"
                 R"("rsskilltargeteffect":["link_a.ccbi","link_b.ccbi"])") + "," +
            form(8201, 11, 1, 12, "[1000,1000,1000]", "[5000,5000,5000]", "[2000,2000,2000]", "",
                 hit + R"(,"psidlevel":1,"effectlocation":0,"skillpoint":2,"skilllocation":["","skill",""],)"
                 R"("rsskilltargeteffect":["link_a.ccbi","link_b.ccbi"])") + "," +
            form(6101, 51, 1, 9, "[1000,1100,1200]", "[5000,6000,7000]", "[2000,1900,1800]", "",
                 hit + R"(,"psidlevel":1,"effectlocation":0,"skillpoint":4,)"
                 R"("skilllocation":["skill,skill","","skill"],"rsskilltargeteffect":["link_a.ccbi","link_b.ccbi"])") + "," +
            form(9101, 61, 1, 11, "[1000,1000,1000]", "[6000,6000,6000]", "[2000,2000,2000]", "",
                 hit + R"(,"psidlevel":1,"effectlocation":0,"skilllocation":["skill","",""],)"
                 R"("rsskilltargeteffect":["buff_on.ccbi","link_b.ccbi"])") + "," +
            form(9201, 61, 2, 12, "[1200,1200,1200]", "[5000,5000,5000]", "[1500,1500,1500]", "",
                 hit + R"(,"psidlevel":1,"effectlocation":0,"skilllocation":["skill","",""],)"
                 R"("rsskilltargeteffect":["link_a.ccbi","link_b.ccbi"])") + "," +
            form(9301, 61, 1, 12, "[1000,1000,1000]", "[5000,5000,5000]", "[2000,2000,2000]", "",
                 hit + R"(,"psidlevel":1,"effectlocation":1,"skilllocation":["skill","",""],)"
                 R"("rsskilltargeteffect":["link_a.ccbi","link_b.ccbi"])") +
            "]}}");
        // Skill 9 heals the weakest ally, then shields the caster's side; skill 10 strikes every enemy by missile, then shields.
        fixtures().json("res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[
            {"psid":1,"cooldown":3000,"icon":"res/all/ccbi/skill_icon_1.ccbi","effect":[
              {"unkey":"PETS_SKILL_TYPE_ONE_TIME_DAMAGE","type":1,"target":2,"mode1":1,"value1":[120,140],"mode2":0,"value2":[0]},
              {"unkey":"PETS_SKILL_TYPE_SHIELD","type":3,"target":1,"mode1":1,"value1":[30],"mode2":0,"value2":[2,3]}]},
            {"psid":2,"cooldown":0,"icon":"res/all/ccbi/skill_icon_1.ccbi","effect":[
              {"unkey":"PETS_SKILL_TYPE_HEAL","type":2,"target":1,"mode1":0,"value1":[800],"mode2":0,"value2":[]}]},
            {"psid":3,"cooldown":2000,"icon":"","effect":[]},
            {"psid":9,"cooldown":60000,"icon":"res/all/ccbi/skill_icon_1.ccbi","effect":[
              {"unkey":"PETS_SKILL_TYPE_HEAL","type":2,"target":7103,"mode1":0,"value1":[5],"mode2":0,"value2":[]},
              {"unkey":"PETS_SKILL_TYPE_SHIELD","type":3,"target":7102,"mode1":1,"value1":[30],"mode2":0,"value2":[2]}]},
            {"psid":10,"cooldown":60000,"icon":"res/all/ccbi/skill_icon_1.ccbi","effect":[
              {"unkey":"PETS_SKILL_TYPE_ONE_TIME_DAMAGE","type":1,"target":7152,"mode1":1,"value1":[100],"mode2":0,"value2":[0]},
              {"unkey":"PETS_SKILL_TYPE_SHIELD","type":3,"target":7102,"mode1":1,"value1":[30],"mode2":0,"value2":[2]}]},
            {"psid":11,"cooldown":4000,"icon":"res/all/ccbi/skill_icon_1.ccbi","effect":[
              {"unkey":"PETS_SKILL_TYPE_CONTINUE_DAMAGE1","type":8,"target":7152,"mode1":1,"value1":[10],"mode2":0,"value2":[3]},
              {"unkey":"PETS_SKILL_TYPE_HEAL","type":9,"target":7111,"mode1":0,"value1":[50],"mode2":0,"value2":[]}]},
            {"psid":12,"cooldown":4000,"icon":"res/all/ccbi/skill_icon_1.ccbi","effect":[
              {"unkey":"PETS_SKILL_TYPE_ONE_TIME_DAMAGE","type":10,"target":7151,"mode1":1,"value1":[100],"mode2":0,"value2":[0]},
              {"unkey":"PETS_SKILL_TYPE_HEAL","type":9,"target":7113,"mode1":0,"value1":[50],"mode2":0,"value2":[]}]}]}})");
        writeSkillPet(51, R"([ { "time": 0.1, "name": "fire1" }, { "time": 0.3, "name": "fire1" } ])");
        writeSkillPet(61, R"([ { "time": 0.2, "name": "fireall" } ])");
        fixtures().sheet("res/ui/battle-choice.plist", {{"selected_target_indicator.png", 10, 6}}, engine::Size(16, 8));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/battle-choice.plist");
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[
            {"iiid":3101,"itid":3001,"name":"ITEM_NAME_3101","battle":1,"battletarget":7102,"cooldown":2500,"icon":"item_icon_3101.png",
             "value1mode":7401,"value1type":1,"value1":30,"value2mode":7402,"value2type":0,"value2":500,
             "value3mode":7403,"value3type":0,"value3":2}]}})");
        fixtures().json("res/sc/itemEffect.sc", R"({"s_itemsEffect":{"itemsEffect":[
            {"iiid":3101,"effecttype":0,"rsskilltargeteffect":["link_a.ccbi","link_b.ccbi"]}]}})");
        fixtures().json("res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[
            {"pbid":11,"pcid":1,"pfid":100,"cdlevel":1},{"pbid":21,"pcid":1,"pfid":100,"cdlevel":1},
            {"pbid":31,"pcid":1,"pfid":100,"cdlevel":1},{"pbid":41,"pcid":1,"pfid":100,"cdlevel":1},
            {"pbid":51,"pcid":1,"pfid":100,"cdlevel":1},{"pbid":61,"pcid":1,"pfid":100,"cdlevel":1}]}})");
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadSettingSc();
        ScDataManager::getInstance()->loadLoadingSC();
        clearModel();
        for (int upid = 1; upid <= 6; ++upid) ownPet(upid, upid % 2 == 1 ? 1101 : 2101);
        ownPet(7, 6101);
        account()->setNewuser(200, false, false);
    }

    /** A breed of the breed 11 file whose "skill" has those frame events. */
    void writeSkillPet(int pbid, const std::string& skillEvents) {
        std::string sequences;
        for (const char* side : {"_rt", "_rb"}) {
            for (const char* name : {"idle", "skill", "cheer", "walk", "attack", "beattack"}) {
                const std::string n = std::string(name) + side;
                const bool skill = std::string(name) == "skill";
                const bool attack = std::string(name) == "attack";
                const bool loops = std::string(name) == "idle" || std::string(name) == "walk";
                if (!sequences.empty()) sequences += ",";
                sequences += R"({ "name": ")" + n + R"(", "duration": 0.5)" +
                             (loops ? R"(, "next": ")" + n + "\"" : std::string()) +
                             (attack ? R"(, "events": [ { "time": 0.2, "name": "damage" } ])" : std::string()) +
                             (skill ? R"(, "events": )" + skillEvents : std::string()) + " }";
            }
        }
        const std::string sheet = "res/pets/petbreed_11/petbreed_11.plist";
        fixtures().scene(petFile(pbid), R"({ "sceneFile": 1,
          "root": { "class": "petNode", "children": [
            { "class": "Sprite", "position": [0, 10], "frame": { "sheet": ")" + sheet + R"(", "name": "pet11_shadow.png" },
              "member": { "name": "shadow", "assign": "root" } },
            { "class": "Sprite", "position": [0, 50], "frame": { "sheet": ")" + sheet + R"(", "name": "pet11_body.png" },
              "member": { "name": "sprite", "assign": "root" } },
            { "class": "Node", "position": [30, 50], "member": { "name": "bulletPosition", "assign": "root" } },
            { "class": "Layer", "position": [-40, 0], "size": [80, 100], "member": { "name": "toucharea", "assign": "root" } } ] },
          "sequences": [ )" + sequences + " ] }");
    }

    static std::string form(int piid, int pbid, int trait, int psid, const char* attack, const char* health,
                            const char* wait, const char* bullet, const std::string& extra) {
        return "{\"piid\":" + std::to_string(piid) + ",\"pbid\":" + std::to_string(pbid) + ",\"petno\":" +
               std::to_string(piid) + ",\"trait\":" + std::to_string(trait) + ",\"psid\":" + std::to_string(psid) +
               ",\"attack\":" + attack + ",\"health\":" + health + ",\"attackwait\":" + wait +
               ",\"rsbullet\":\"" + bullet + "\",\"maxlevel\":3,\"rsicon\":\"pet_icon_" + std::to_string(pbid) +
               ".png\"," + extra + "}";
    }

};

} // namespace battle_test
