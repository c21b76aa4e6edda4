// Battle effects fixture: the element tunables and texts, the buff icons, and effect scene files whose events fire at known times.
#pragma once

#include <string>
#include <vector>

#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/NormalAttack.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "support/battle/BattleScreen.h"

namespace battle_test {

/**
 * The battle screen set (pets 1 to 6 owned: odd 1101, even 2101) plus effects. Suppress 150 %, be-suppressed 50 %; the texts
 * "TXT_STRONG_ATTACK" "Strong", "TXT_WEAK_ATTACK" "Weak", the eight effect names, "ITEM_NAME_3101" "Bubble"
 * and "TXT_EXIT_TO_RESEARCH_CONTENT" "Leave to research <$1>?".
 * Buff icons: shield "buff_shield.png", attack up and down "buff_attack.png", stun "buff_stun.png".
 *
 * Effect files under res/all/ccbi/ (root "effectNode"):
 *   hit_water.ccbi  "hit" 0.4 s, "effect" at 0.2 (the hit of form 1101);
 *   link_a/b/c.ccbi "play" 0.4 s, "showSingleEffect" at 0.1, "effect" at 0.2;
 *   carrier.ccbi    "cast" 0.4 s, "effect" at 0.2 (the first link of skills and items);
 *   buff_on.ccbi    "create" 0.2 s with "create" at 0.1, then "beattack" 0.2 s, "disappear" 0.3 s;
 *   bullet_fire.ccbi speed 500, "fly" looping (the bullet of form 2101); bullet_still.ccbi the same
 *   with "noRotation" and "positionAtShadow"; bullet_slow.ccbi without a speed;
 *   props.ccbi      all seven properties, drawing from "fx_battle.plist" and "battle_fx.plist";
 *   place_<flag>.ccbi one placement property each, place_none.ccbi none ("glow" 0.3 s);
 *   plain.ccbi      a root that is no effect node.
 * Enemy forms at level 1: 1101 water, attack 1000, 5000 HP, near; 2101 fire, attack 1500,
 * 4000 HP, far; 3101 soil; 4101 no element.
 */
class BattleEffectTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_DEFAULT_BATTLE_SPEED":100,
            "GLOBAL_PET_QUALITY_EACH":5,"GLOBAL_PET_QUALITY_MAX":80,"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_BATTLE_ENDS_TIME":90,
            "GLOBAL_ARENA_BATTLE_ENDS_TIME":60,"GLOBAL_BATTLE_AUTO_FUNCTION_ID":77,
            "GLOBAL_BATTLE_SUPPRESS_DAMAGE":150,"GLOBAL_BATTLE_BESUPPRESS_DAMAGE":50}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"PET_NAME_1101":"Drip",
            "TXT_STRONG_ATTACK":"Strong","TXT_WEAK_ATTACK":"Weak","TXT_BASE_REMOVE_DEBUFF":"Cleansed",
            "TXT_BASE_INVINCIBLE_AURA":"Aura","TXT_BASE_SHIELD":"Shield","TXT_BASE_INCREASE_ATK":"Atk up",
            "TXT_BASE_STUN":"Stun","TXT_BASE_DECREASE_ATK":"Atk down","TXT_BASE_CONTINUOUS_DAMAGE":"Burn",
            "ITEM_NAME_3101":"Bubble","TXT_EXIT_TO_RESEARCH_CONTENT":"Leave to research <$1>?"}})");
        fixtures().json("res/sc/petsskillType.sc", R"({"s_petsskillType":{"petsskillType":[
            {"unkey":"PETS_SKILL_TYPE_SHIELD","icon":"buff_shield.png"},
            {"unkey":"PETS_SKILL_TYPE_IMPROVE_DAMAGE","icon":"buff_attack.png"},
            {"unkey":"PETS_SKILL_TYPE_LOWER_DAMAGE","icon":"buff_attack.png"},
            {"unkey":"PETS_SKILL_TYPE_STOP_ATTACKWAIT","icon":"buff_stun.png"},
            {"unkey":"PETS_SKILL_TYPE_CONTINUE_DAMAGE1","icon":"buff_stun.png"},
            {"unkey":"PETS_SKILL_TYPE_CONTINUE_DAMAGE2","icon":"buff_stun.png"},
            {"unkey":"PETS_SKILL_TYPE_INVINCIBLE_AURA","icon":"buff_shield.png"},
            {"unkey":"PETS_SKILL_TYPE_DODGE","icon":"buff_shield.png"}]}})");
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadSettingSc();
        ScDataManager::getInstance()->loadLoadingSC();
        clearModel();
        for (int upid = 1; upid <= 6; ++upid) ownPet(upid, upid % 2 == 1 ? 1101 : 2101);
        account()->setNewuser(200, false, false);
        writeEffects();
    }

    static FightManager* fm() { return FightManager::getInstance(); }
    static FightPetObj* foe(int i) {
        return fm()->getFightPetObjByPetNodeType(PetNodeTypeEnemy)[static_cast<size_t>(i)];
    }
    static FightPetObj* own(int i) {
        return fm()->getFightPetObjByPetNodeType(PetNodeTypeOwn)[static_cast<size_t>(i)];
    }

    /** A skill effect of one kind (level index 0 unless given). */
    static SkillType skill(const char* unkey, int mode1, std::vector<int> value1, std::vector<int> value2,
                           int levelIndex = 0) {
        SkillType s;
        s.unkey = unkey;
        s.mode1 = mode1;
        s.value1 = std::move(value1);
        s.value2 = std::move(value2);
        s.levelIndex = levelIndex;
        return s;
    }

    /** The skill as a buff stored on the pet, begun on the link's own "create" frame. */
    EffectNode* buffOn(PetNode* pet, SkillType* s, PetNode* caster = nullptr) {
        EffectNode* e = EffectNode::create("buff_on.ccbi", caster, s, {});
        e->addToPetNode(pet, caster);
        e->playByName("create");
        frames().runUntil([e] { return e->getIsBuffNode(); }, 60);
        return e;
    }
    /** An item effect as a buff stored on the pet. */
    EffectNode* itemBuffOn(PetNode* pet, SkillType2* item) {
        EffectNode* e = EffectNode::create("buff_on.ccbi", item, {});
        e->addToPetNode(pet, nullptr);
        e->playByName("create");
        frames().runUntil([e] { return e->getIsBuffNode(); }, 60);
        return e;
    }

    /** The strings of the newest shown text container of the pet, in child order. */
    static std::vector<std::string> shownText(PetNode* pet) {
        pet->updateShowText(0.f);
        engine::Node* box = nullptr;
        for (engine::Node* child : pet->getChildren()) {
            if (child->getLocalZOrder() == PetNode::kTextZ) box = child;
        }
        std::vector<std::string> out;
        if (box == nullptr) return out;
        for (engine::Node* child : box->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label->getString());
        }
        return out;
    }

    /** Effects among the pet's children, by file. */
    static std::vector<EffectNode*> effectsOn(engine::Node* node, const std::string& file) {
        std::vector<EffectNode*> out;
        for (engine::Node* child : node->getChildren()) {
            auto* e = dynamic_cast<EffectNode*>(child);
            if (e != nullptr && e->getFileName() == std::string(EffectNode::kFolder) + file) out.push_back(e);
        }
        return out;
    }

    /** The cover share (0 to 100) of a buff icon on the pet's bar; -1 without the icon. */
    static float coverOf(PetNode* pet, const std::string& key) {
        if (pet->getNodeInfo() == nullptr) return -1.f;
        for (const BuffEntry& e : pet->getNodeInfo()->getBuffEntries()) {
            if (e.buffName != key) continue;
            auto* cover = dynamic_cast<engine::Sprite*>(e.buffIcon->getChildByTag(PetNodeInfo::kCoverTag));
            if (cover == nullptr || e.coverHeight <= 0.f) return -1.f;
            return cover->getTextureRect().size.height / e.coverHeight * 100.f;
        }
        return -1.f;
    }

private:
    static std::string effectFile(const std::string& custom, const std::string& sequences,
                                  const std::string& children = "") {
        return R"({ "sceneFile": 1, "root": { "class": "effectNode", "custom": {)" + custom + R"(}, "children": [)" +
               children + R"(] }, "sequences": [)" + sequences + "] }";
    }

    void writeEffects() {
        fixtures().sheet("res/all/fx_battle.plist", {{"fx_spark.png", 16, 16}}, engine::Size(32, 32));
        fixtures().sheet("res/all/battle_fx.plist", {{"fx_glow.png", 16, 16}}, engine::Size(32, 32));
        const std::string hit = R"({ "name": "hit", "duration": 0.4, "events": [ { "time": 0.2, "name": "effect" } ] })";
        fixtures().scene("res/all/ccbi/hit_water.ccbi", effectFile("", hit));
        for (const char* link : {"link_a", "link_b", "link_c"}) {
            fixtures().scene(std::string("res/all/ccbi/") + link + ".ccbi",
                             effectFile("", R"({ "name": "play", "duration": 0.4, "events": [
                                 { "time": 0.1, "name": "showSingleEffect" }, { "time": 0.2, "name": "effect" } ] })"));
        }
        fixtures().scene("res/all/ccbi/carrier.ccbi", effectFile("", R"({ "name": "cast", "duration": 0.4,
            "events": [ { "time": 0.2, "name": "effect" } ] })"));
        fixtures().scene("res/all/ccbi/buff_on.ccbi", effectFile("", R"(
            { "name": "create", "duration": 0.2, "events": [ { "time": 0.1, "name": "create" } ] },
            { "name": "beattack", "duration": 0.2 }, { "name": "disappear", "duration": 0.3 })"));
        const std::string fly = R"({ "name": "fly", "duration": 0.5, "next": "fly" })";
        fixtures().scene("res/all/ccbi/bullet_fire.ccbi", effectFile(R"("speed": 500)", fly));
        fixtures().scene("res/all/ccbi/bullet_still.ccbi",
                         effectFile(R"("speed": 500, "noRotation": true, "positionAtShadow": true)", fly));
        fixtures().scene("res/all/ccbi/bullet_slow.ccbi", effectFile("", fly));
        fixtures().scene("res/all/ccbi/props.ccbi",
                         effectFile(R"("belowCharacter": true, "positionAtShadow": true, "positionAtHead": true,
                                       "positionAtCaster": true, "noRotation": true, "hasDirection": true, "speed": 320)",
                                    R"({ "name": "idle_rt", "duration": 0.3 }, { "name": "idle_rb", "duration": 0.3 })",
                                    R"({ "class": "Sprite", "frame": { "sheet": "res/all/fx_battle.plist", "name": "fx_spark.png" } },
                                       { "class": "Sprite", "frame": { "sheet": "res/all/battle_fx.plist", "name": "fx_glow.png" } })"));
        const std::string still = R"({ "name": "glow", "duration": 0.3 })";
        for (const char* flag : {"belowCharacter", "positionAtShadow", "positionAtHead", "positionAtCaster"}) {
            fixtures().scene(std::string("res/all/ccbi/place_") + flag + ".ccbi",
                             effectFile(std::string("\"") + flag + "\": true", still));
        }
        fixtures().scene("res/all/ccbi/place_none.ccbi", effectFile("", still));
        fixtures().scene("res/all/ccbi/plain.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node" } })");
    }
};

} // namespace battle_test
