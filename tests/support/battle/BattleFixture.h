// Battle test fixture: pet, skill and item tables, the player's teams, the battle's scene files, sheets and shaders.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "App/Bridges/PetSoundManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/PetNodeInfo.h"
#include "Scene/FightScene/PetSkillButton.h"
#include "UI/BaseButton.h"
#include "engine/audio/AudioEngine.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scenefile/NodeLoader.h"
#include "support/battle/BattleRecorder.h"
#include "support/ui/UiFixture.h"

namespace battle_test {

/**
 * The one battle fixture set; later battle tests extend it here.
 *
 * Species (piid: breed, element, tables by level 1..3, bullet, skill):
 *   1101: 11, water, attack [1000,1100,1200], health [5000,6000,7000], wait [2000,1900,1800], near, skill 1.
 *   2101: 21, fire,  attack [1500,1600,1700], health [4000,4000,4000], wait [1000,1000,1000], "bullet_fire", skill 2.
 *   3101: 31, soil,  as 2101 but near and skill 3 (no icon); 4101: 41, no element, as 3101;
 *   5101: 41, the unknown element 7, as 3101.
 * Skills: 1 (cool-down 3000, icon file "res/all/ccbi/skill_icon_1.ccbi", two effects, stored level 1);
 *   2 (cool-down 0, one effect, stored level 3); 3 (cool-down 2000, no icon).
 * Masteries: 7 (damage 1000, health 1000, attackwait 500, skillcd 300), giving m = 0.1 and w = 500.
 * Qualities count 5 % each. Item 3101: a battle item with three values and an effect row;
 * item 3102: a battle item without an effect row; 3199: an effect row without an item.
 * GLOBAL_DEFAULT_BATTLE_SPEED is 100.
 *
 * Scene files: the pet files "res/pets/petbreed_%d/petbreed_%d_battle.ccbi" of breeds 11, 21, 31,
 * 41 (the twelve sequences, each "attack"/"skill" with a "damage" event at 0.2 s; members
 * "shadow", "sprite", "toucharea" 80 x 100 at (-40, 0), "bulletPosition" at (30, 50); 41 lacks
 * "toucharea"); the info layout (slots "buff1".."buff6" every 22 points from (10, 40), scale 0.5);
 * the skill button (tag 10 icon holder 100 x 100, tag 12 skill-icon holder, tag 13 ready flash);
 * the skill icon (tag 5656 mask 40 x 100 in a texture 100 pixels high); the appear effect (0.5 s).
 */
class BattleTest : public ui_test::UiTest {
protected:
    static constexpr int kBattleItem = 3101;
    static constexpr int kItemWithoutEffect = 3102;

    /** Music on, with the adventure's music among the battle's, so that resuming the adventure shows. */
    void adventureMusic() {
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["battle_background,battle.mp3",
            "home_music,home.mp3","adventure_background,adventure.mp3"],"guide":[]}})");
        fixtures().json("res/conf/setting.sc",
                        R"({"s_setting":{"sound":{"music":"true","effect":"true"},"language":{"lgkey":"en"}}})");
        ScDataManager::getInstance()->loadSettingSc();
        PetSoundManager::destroyInstance();
    }
    /** How often the adventure was resumed after a battle: its music started. */
    static int adventureResumes() {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->callsOf("playBackgroundMusic")) n += call.file.ends_with("adventure.mp3");
        return n;
    }

    void SetUp() override {
        UiTest::SetUp();
        writeTables();
        writeArt();
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadLoadingSC();
        clearModel();
        FightManager::destroy();
        registerFightNodeLoaders();
        engine::NodeLoaderLibrary::getInstance()->registerNodeLoader(
            "baseButton", engine::SimpleNodeLoader<BaseButton>::loader());
        logs().clear();
    }

    void TearDown() override {
        FightManager::destroy();
        clearModel();
        UiTest::TearDown();
    }

    static void clearModel() {
        TimeManager::clearTimeManager();
        AccountManager::clearAccountManager();
    }

    static ZQAccount* account() {
        AccountManager::getInstance();
        return myAccount;
    }
    static PetsManager* pets() { return account()->getPetsManager(); }

    /** The game-function catalogue and the player's records: each (key, show, state), gfids from 1, one target text. */
    static void gameFunctions(std::initializer_list<std::tuple<const char*, int, int>> rows, const char* target) {
        std::vector<ZQGameFunction*> catalogue;
        std::vector<ZQUserGameFunction*> records;
        int gfid = 0;
        for (const auto& [key, show, state] : rows) {
            auto* f = new ZQGameFunction();
            f->setGfid(++gfid);
            f->setUnkey(key);
            f->setShow(show);
            f->setTarget(target);
            catalogue.push_back(f);
            auto* u = new ZQUserGameFunction();
            u->setGfid(gfid);
            u->setState(state);
            u->setGameFunction(f);
            records.push_back(u);
        }
        account()->getPGameFunctionManager()->setGameFunctionScVector(catalogue);
        account()->getPGameFunctionManager()->setUserGameFunctionVector(records);
    }

    /** An owned pet of the form, listed with the player's pets. */
    static ZQMyPetBreedInfo* ownPet(int upid, int piid) {
        ZQMyPetBreedInfo* pet = pets()->createNewPet(upid, piid);
        if (pet != nullptr) pets()->addMyPetBreedInfoForPet(pet);
        return pet;
    }

    /** Sets the team of `type` (0 adventure, 1 player battles) to those upids and item. */
    static void team(int type, const std::vector<int>& upids, int item1 = 0) {
        std::vector<ZQPetPartner*> teams;
        for (ZQPetPartner* t : pets()->getMyPetPartnerList()) {
            if (t->getType() != type) teams.push_back(t);
        }
        ZQPetPartner* t = ZQPetPartner::create();
        t->setType(type);
        t->setPets(upids);
        t->setItem1(item1);
        teams.push_back(t);
        pets()->setMyPetPartnerList(teams);
    }

    /** An enemy of the form stored at `level`. */
    static ZQEnemyPetBreedInfo* enemy(int epid, int piid, int level) {
        ZQEnemyPetBreedInfo* e = pets()->createEnemyPetBreedInfoForEpid(epid, piid);
        if (e != nullptr) e->setLevel(level);
        return e;
    }

    /** A running battle layer, set in the battle manager. */
    FightLayer* runningLayer() {
        FightLayer* layer = FightLayer::create();
        recorder(layer);
        scene()->addChild(layer);
        FightManager::getInstance()->setFightScene(layer);
        return layer;
    }

    /** A battle pet node of the record's breed file, attached to `pet`, in the scene, registered. */
    PetNode* battlePet(FightPetObj* pet) {
        PetNode* node = PetNode::create(petFile(pet->getPbid()), nullptr);
        // A fixture fault, not a result: the test ends as failed.
        if (node == nullptr) throw std::logic_error("no pet file for breed " + std::to_string(pet->getPbid()));
        node->setFightPetObj(pet);
        scene()->addChild(node);
        node->registerNotice();
        return node;
    }

    static std::string petFile(int pbid) {
        return "res/pets/petbreed_" + std::to_string(pbid) + "/petbreed_" + std::to_string(pbid) + "_battle.ccbi";
    }

private:
    void writeTables() {
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_DEFAULT_BATTLE_SPEED":100,
            "GLOBAL_PET_QUALITY_EACH":5,"GLOBAL_PET_QUALITY_MAX":80,"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"PET_NAME_1101":"Drip"}})");
        fixtures().json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":[0,100,300],"maxLevel":3}})");
        fixtures().json("res/sc/itemType.sc", R"({"s_itemType":{"itemType":[{"itid":3001,"preitid":0}]}})");
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[
            {"iiid":3101,"itid":3001,"battle":1,"battletarget":4,"value1mode":7401,"value1type":1,"value1":30,
             "value2mode":7402,"value2type":0,"value2":500,"value3mode":7403,"value3type":0,"value3":2},
            {"iiid":3102,"itid":3001,"battle":1,"battletarget":2,"value1mode":7401,"value1":5}]}})");
        fixtures().json("res/sc/itemEffect.sc", R"({"s_itemsEffect":{"itemsEffect":[
            {"iiid":3101,"effecttype":2,"rsskilltargeteffect":["item_heal.ccbi","item_glow.ccbi"]},
            {"iiid":3199,"effecttype":1,"rsskilltargeteffect":[]}]}})");
        fixtures().json("res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1,"name":"C1"}]}})");
        fixtures().json("res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[
            {"pbid":11,"pcid":1,"pfid":100,"cdlevel":1},{"pbid":21,"pcid":1,"pfid":100,"cdlevel":1},
            {"pbid":31,"pcid":1,"pfid":100,"cdlevel":1},{"pbid":41,"pcid":1,"pfid":100,"cdlevel":1}]}})");
        fixtures().json("res/sc/petsFeed.sc", R"({"s_petsFeed":{"petsFeed":[
            {"pfid":100,"rules":{"exp":[0,100,300],"food":[10,20,30],"num":[5,6,7]}}]}})");
        fixtures().json("res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[
            {"psid":1,"cooldown":3000,"icon":"res/all/ccbi/skill_icon_1.ccbi","effect":[
              {"unkey":"PETS_SKILL_TYPE_ONE_TIME_DAMAGE","type":1,"target":2,"mode1":1,"value1":[120,140],"mode2":0,"value2":[0]},
              {"unkey":"PETS_SKILL_TYPE_SHIELD","type":3,"target":1,"mode1":1,"value1":[30],"mode2":0,"value2":[2,3]}]},
            {"psid":2,"cooldown":0,"icon":"res/all/ccbi/skill_icon_1.ccbi","effect":[
              {"unkey":"PETS_SKILL_TYPE_HEAL","type":2,"target":1,"mode1":0,"value1":[800],"mode2":0,"value2":[]}]},
            {"psid":3,"cooldown":2000,"icon":"","effect":[]}]}})");
        fixtures().json("res/sc/petsMastery.sc", R"({"s_petsMastery":{"petsMastery":[
            {"pmid":7,"star":2,"health":1000,"damage":1000,"attackwait":500,"skillcd":300}]}})");
        fixtures().json("res/sc/petsInfo.sc", std::string(R"({"s_petsInfo":{"petsInfo":[)") +
            form(1101, 11, 1, 1, "[1000,1100,1200]", "[5000,6000,7000]", "[2000,1900,1800]", "",
                 R"("name":"PET_NAME_1101","psidlevel":1,"effectlocation":2,"skillpoint":4,"rshit":"[\"hit_water.ccbi\"]",)"
                 R"("changecolor":["0,60,10,20,30"],"skilllocation":["top"],"rsskilltargeteffect":["skill_water.ccbi"],)"
                 R"("rsskillbulleteffect":"skill_bullet_water.ccbi")") + "," +
            form(2101, 21, 2, 2, "[1500,1600,1700]", "[4000,4000,4000]", "[1000,1000,1000]", "bullet_fire.ccbi",
                 R"("psidlevel":3)") + "," +
            form(3101, 31, 3, 3, "[1500,1600,1700]", "[4000,4000,4000]", "[1000,1000,1000]", "", "") + "," +
            form(4101, 41, 0, 3, "[1500,1600,1700]", "[4000,4000,4000]", "[1000,1000,1000]", "", "") + "," +
            form(5101, 41, 7, 3, "[1500,1600,1700]", "[4000,4000,4000]", "[1000,1000,1000]", "", "") + "]}}");
    }

    static std::string form(int piid, int pbid, int trait, int psid, const char* attack, const char* health,
                            const char* wait, const char* bullet, const std::string& extra) {
        std::string s = "{\"piid\":" + std::to_string(piid) + ",\"pbid\":" + std::to_string(pbid) +
                        ",\"petno\":" + std::to_string(piid) + ",\"trait\":" + std::to_string(trait) +
                        ",\"psid\":" + std::to_string(psid) + ",\"attack\":" + attack + ",\"health\":" + health +
                        ",\"attackwait\":" + wait + ",\"rsbullet\":\"" + bullet + "\",\"maxlevel\":3" +
                        ",\"rsicon\":\"pet_icon_" + std::to_string(pbid) + ".png\"";
        if (!extra.empty()) s += "," + extra;
        return s + "}";
    }

    void writeArt() {
        fixtures().sheet("res/ui/battle-ui.plist",
                         {{"battle_pet_info_health.png", 80, 10},
                          {"battle_pet_info_element_top_none.png", 24, 24},
                          {"battle_pet_info_element_top_water.png", 24, 24},
                          {"battle_pet_info_element_top_fire.png", 24, 24},
                          {"battle_pet_info_element_top_soil.png", 24, 24},
                          {"battle_pet_info_level_back.png", 26, 26},
                          {"battle_pet_info_element_center.png", 30, 30},
                          {"battle_buff_slot.png", 20, 20},
                          {"skill_icon_small_cover.png", 20, 20},
                          {"buff_shield.png", 20, 20},
                          {"buff_attack.png", 20, 20},
                          {"buff_stun.png", 20, 20},
                          {"pet_icon_11.png", 90, 90},
                          {"pet_icon_21.png", 144, 72},
                          {"skill_button_back.png", 100, 100},
                          {"skill_ready.png", 100, 100}},
                         engine::Size(1024, 256));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/battle-ui.plist");
        fixtures().sheet("res/all/skill_icons.plist", {{"skill_mask_1.png", 40, 100}}, engine::Size(64, 100), true);
        fixtures().file("res/shader/progressbar.fs", "// draws the picture above percenty\n");
        fixtures().file("res/shader/hsv.glsl", "// hue ranges\n");
        for (int pbid : {11, 21, 31, 41}) writePetFile(pbid, pbid != 41);
        fixtures().scene("res/all/ccbi/battle_pet_info_layout.ccbi", infoLayout());
        fixtures().scene("res/all/ccbi/battle_pet_skill_button.ccbi", R"({ "sceneFile": 1,
          "root": { "class": "petSkillButton", "size": [100, 120], "children": [
            { "class": "baseButton", "size": [100, 120], "member": { "name": "skill_back", "assign": "root" },
              "children": [
                { "class": "Sprite", "tag": 10, "position": [50, 60],
                  "frame": { "sheet": "res/ui/battle-ui.plist", "name": "skill_button_back.png" } },
                { "class": "Node", "tag": 12, "position": [50, 60] },
                { "class": "Sprite", "tag": 13, "position": [50, 60],
                  "frame": { "sheet": "res/ui/battle-ui.plist", "name": "skill_ready.png" } } ] } ] } })");
        fixtures().scene("res/all/ccbi/skill_icon_1.ccbi", R"({ "sceneFile": 1,
          "root": { "class": "Node", "children": [
            { "class": "Sprite", "tag": 5656,
              "frame": { "sheet": "res/all/skill_icons.plist", "name": "skill_mask_1.png" } } ] } })");
        fixtures().scene(PetNode_appear(), R"({ "sceneFile": 1, "root": { "class": "Node", "size": [60, 60] },
          "sequences": [ { "name": "appear", "duration": 0.5 } ] })");
    }

    static const char* PetNode_appear() { return "res/all/ccbi/pet_battle_appear_effect.ccbi"; }

    static std::string infoLayout() {
        std::string slots;
        for (int i = 0; i < 6; ++i) {
            slots += R"(, { "class": "Sprite", "position": [)" + std::to_string(10 + 22 * i) +
                     R"(, 40], "scale": 0.5, "frame": { "sheet": "res/ui/battle-ui.plist", "name": "battle_buff_slot.png" },)"
                     R"( "member": { "name": "buff)" + std::to_string(i + 1) + R"(", "assign": "root" } })";
        }
        return R"({ "sceneFile": 1, "root": { "class": "petInfoLayout", "size": [100, 50], "children": [
            { "class": "Sprite", "position": [50, 20],
              "frame": { "sheet": "res/ui/battle-ui.plist", "name": "battle_pet_info_health.png" },
              "member": { "name": "health_back", "assign": "root" } },
            { "class": "Sprite", "position": [10, 20],
              "frame": { "sheet": "res/ui/battle-ui.plist", "name": "battle_pet_info_element_top_none.png" },
              "member": { "name": "element_top", "assign": "root" },
              "children": [ { "class": "Sprite", "position": [12, 12],
                "frame": { "sheet": "res/ui/battle-ui.plist", "name": "battle_pet_info_element_center.png" },
                "member": { "name": "element_center", "assign": "root" } } ] },
            { "class": "Sprite", "position": [10, 20],
              "frame": { "sheet": "res/ui/battle-ui.plist", "name": "battle_pet_info_level_back.png" },
              "member": { "name": "level_back", "assign": "root" } })" + slots + "] } }";
    }

    void writePetFile(int pbid, bool withTouchArea) {
        const std::string id = std::to_string(pbid);
        const std::string sheet = "res/pets/petbreed_" + id + "/petbreed_" + id + ".plist";
        fixtures().sheet(sheet, {{"pet" + id + "_body.png", 80, 100}, {"pet" + id + "_shadow.png", 60, 20}},
                         engine::Size(256, 128));
        std::string sequences;
        for (const char* side : {"_rt", "_rb"}) {
            for (const char* name : {"idle", "skill", "cheer", "walk", "attack", "beattack"}) {
                const std::string n = std::string(name) + side;
                const bool hits = std::string(name) == "attack" || std::string(name) == "skill";
                const bool loops = std::string(name) == "idle" || std::string(name) == "walk";
                if (!sequences.empty()) sequences += ",";
                sequences += R"({ "name": ")" + n + R"(", "duration": 0.5)" +
                             (loops ? R"(, "next": ")" + n + "\"" : std::string()) +
                             (hits ? R"(, "events": [ { "time": 0.2, "name": "damage" } ])" : std::string()) + " }";
            }
        }
        const std::string touch = withTouchArea ? R"(,
            { "class": "Layer", "position": [-40, 0], "size": [80, 100],
              "member": { "name": "toucharea", "assign": "root" } })" : "";
        fixtures().scene(petFile(pbid), R"({ "sceneFile": 1,
          "root": { "class": "petNode", "custom": { "mytest": 3 }, "children": [
            { "class": "Sprite", "position": [0, 10],
              "frame": { "sheet": ")" + sheet + R"(", "name": "pet)" + id + R"(_shadow.png" },
              "member": { "name": "shadow", "assign": "root" } },
            { "class": "Sprite", "position": [0, 50],
              "frame": { "sheet": ")" + sheet + R"(", "name": "pet)" + id + R"(_body.png" },
              "member": { "name": "sprite", "assign": "root" } },
            { "class": "Node", "position": [30, 50], "member": { "name": "bulletPosition", "assign": "root" } })" +
            touch + R"( ] },
          "sequences": [ )" + sequences + " ] }");
    }
};

} // namespace battle_test
