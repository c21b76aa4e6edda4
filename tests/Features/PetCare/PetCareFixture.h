// Pet care fixture: a pet catalogue of three classes and nine species with their attacks, stars and elements, the
// texts the my-pets window shows, the player's account at the scale 1 and a connection to the fake game server.
#pragma once

#include <string>
#include <vector>

#include "Features/PetCare/PetMypetInfo.h"
#include "Features/PetCare/PetMypets.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Net/IslandRequestsFixture.h"
#include "UI/WindowManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "support/harness/Touches.h"

namespace pet_care_test {

/** A species: class, stars, element and the attack of every level. */
struct Species {
    int piid;
    int pcid;
    int star;
    int trait;
    int attack;
};

/** A game-function row: its key, `show`, the player's state and new flag, and the catalogue's state. */
struct Function {
    const char* key;
    int show;
    int state;
    int isNew = 0;
    int catalogueState = 0;
};

/**
 * Species (piid: class, stars, element, attack): 1001 (1, 1, water, 1000), 1002 (1, 1, fire,
 * 2000), 1003 (1, 2, soil, 3000), 1004 (1, 3, none, 4000), 1005 (2, 3, water, 5000), 1006 (2, 1,
 * fire, 6000), 1007 (2, 4, soil, 7000), 1008 (1, 2, none, 3500), 1009 (3, 1, water, 500), each
 * with its card picture "pet_<piid>.png" and the maximum level 30. The feed table gives level
 * L to experience 100 L - 50 up to level 30. The player is uid 555.
 */
class PetCareTest : public net_test::IslandRequestsTest {
protected:
    static constexpr int kMaxLevel = 30;
    static inline const std::vector<Species> kSpecies = {
        {1001, 1, 1, 1, 1000}, {1002, 1, 1, 2, 2000}, {1003, 1, 2, 3, 3000}, {1004, 1, 3, 0, 4000},
        {1005, 2, 3, 1, 5000}, {1006, 2, 1, 2, 6000}, {1007, 2, 4, 3, 7000}, {1008, 1, 2, 0, 3500},
        {1009, 3, 1, 1, 500}};

    void SetUp() override {
        IslandRequestsTest::SetUp();
        ScaleFactor::getInstance()->scale = 1.f;
        ScaleFactor::getInstance()->halfScale = 0.5f;
        std::vector<engine::test::FixtureTree::SheetFrame> frames = {
            {"icon_new_add_item.png", 8, 8},          {"element_up.png", 12, 14},
            {"icon_tutorial_hand.png", 60, 80},       {"icon_star.png", 10, 10},
            {"item_background02_back.png", 20, 20},   {"item_background02_content.png", 20, 20},
            {"icon_skill_selected.png", 20, 20},      {"icon_element_none.png", 16, 16},
            {"icon_element_water.png", 16, 16},       {"icon_element_fire.png", 16, 16},
            {"icon_element_soil.png", 16, 16},        {"button_style_paralle_small.png", 52, 47}};
        for (const Species& s : kSpecies) frames.push_back({"pet_" + std::to_string(s.piid) + ".png", 64, 64});
        const std::string sheet = fixtures().sheet("res/ui/pets.plist", frames, engine::Size(1024, 128));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        rows("petsClass.sc", "petsClass",
             R"({"pcid":1,"sort":1,"name":"TXT_CLASS_A"},{"pcid":2,"sort":2,"name":"TXT_CLASS_B"},
                {"pcid":3,"sort":3,"name":"TXT_CLASS_C"})");
        rows("petsBreed.sc", "petsBreed",
             R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1},{"pbid":20,"pcid":2,"pfid":100,"pcdid":200,"cdlevel":1},
                {"pbid":30,"pcid":3,"pfid":100,"pcdid":200,"cdlevel":1})");
        std::string exp = "0";
        std::string food = "10";
        for (int level = 1; level <= kMaxLevel; ++level) {
            exp += "," + std::to_string(100 * level);
            food += ",10";
        }
        rows("petsFeed.sc", "petsFeed",
             R"({"pfid":100,"rules":{"exp":[)" + exp + "],\"food\":[" + food + "],\"num\":[" + food + "]}}");
        std::string species;
        for (const Species& s : kSpecies) {
            std::string attack = std::to_string(s.attack);
            for (int level = 1; level < kMaxLevel; ++level) attack += "," + std::to_string(s.attack);
            if (!species.empty()) species += ",";
            species += "{\"piid\":" + std::to_string(s.piid) + ",\"pbid\":" + std::to_string(s.pcid * 10) +
                       ",\"petno\":" + std::to_string(s.piid) + ",\"star\":" + std::to_string(s.star) +
                       ",\"trait\":" + std::to_string(s.trait) + ",\"psid\":1,\"rsicon\":\"pet_" +
                       std::to_string(s.piid) + ".png\",\"maxlevel\":" + std::to_string(kMaxLevel) +
                       ",\"attack\":[" + attack + "],\"health\":[" + attack + "],\"attackwait\":[" + attack + "]}";
        }
        rows("petsInfo.sc", "petsInfo", species);
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_BASE_MY_PETS":"My pets",
            "TXT_BASE_ALL":"All","TXT_CLASS_A":"Alpha","TXT_CLASS_B":"Beta","TXT_CLASS_C":"Gamma",
            "TXT_BASE_SORT_BY":"Sort","TXT_BASE_LEVEL":"Level","TXT_BASE_STAR":"Star","TXT_BASE_QUALITY":"Quality",
            "TXT_BASE_POWER":"Power","TXT_BASE_WORK":"Work","TXT_BASE_BATTLE_PARTNER":"Team",
            "TXT_MY_PETS_NO_HAVE":"No pets"}})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        freshAccount();
        myAccount->setPScriptManager(new ScriptManager());
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
    }
    void TearDown() override {
        while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) w->removeFromParent();
        frames().step();
        IslandRequestsTest::TearDown();
    }

    /** An owned pet of that species at that level. */
    static ZQMyPetBreedInfo* own(int upid, int piid, int level = 1) {
        LOADING::mUserPets_userPets row;
        row.set_upid(upid);
        row.set_piid(piid);
        row.set_exp(100 * level - 50);
        pets().addMyPetBreedInfoForUserPets(row);
        return pets().getMyPetBreedInfoForUpid(upid);
    }
    /** Replaces the owned pets: (upid, piid) pairs, all at level 1. */
    static void ownOnly(const std::vector<std::pair<int, int>>& list) {
        pets().changeMyPetBreedInfoAllVector({});
        for (auto [upid, piid] : list) own(upid, piid);
    }
    /**
     * Replaces the game-function catalogue and the player's records by these rows, with gfids from firstGfid on and
     * the target text key targetPrefix + key, or "TXT_TARGET" without a prefix.
     */
    static void functions(const std::vector<Function>& list, int firstGfid = 6001, const char* targetPrefix = nullptr) {
        std::vector<ZQGameFunction*> catalogue;
        std::vector<ZQUserGameFunction*> records;
        int gfid = firstGfid - 1;
        for (const Function& f : list) {
            auto* row = new ZQGameFunction();
            row->setGfid(++gfid);
            row->setUnkey(f.key);
            row->setShow(f.show);
            row->setState(f.catalogueState);
            row->setTarget(targetPrefix != nullptr ? std::string(targetPrefix) + f.key : std::string("TXT_TARGET"));
            catalogue.push_back(row);
            auto* record = new ZQUserGameFunction();
            record->setGfid(gfid);
            record->setState(f.state);
            record->setNew(f.isNew);
            record->setGameFunction(row);
            records.push_back(record);
        }
        myAccount->getPGameFunctionManager()->setGameFunctionScVector(catalogue);
        myAccount->getPGameFunctionManager()->setUserGameFunctionVector(records);
    }
    /** Team `type` with these entries, replacing the teams of that type. */
    static ZQPetPartner* team(int type, const std::vector<int>& entries) {
        std::vector<ZQPetPartner*> teams;
        for (ZQPetPartner* t : pets().getMyPetPartnerList()) {
            if (t->getType() != type) teams.push_back(t);
        }
        ZQPetPartner* t = ZQPetPartner::create();
        t->setType(type);
        t->setPets(entries);
        teams.push_back(t);
        pets().setMyPetPartnerList(teams);
        return t;
    }
    static std::vector<int> upids(const std::vector<ZQMyPetBreedInfo*>& list) {
        std::vector<int> out;
        for (const ZQMyPetBreedInfo* p : list) out.push_back(p != nullptr ? p->getUpid() : 0);
        return out;
    }
    static std::vector<int> upids(const PetList& list) { return upids(PetMypetTableView::plain(list)); }
    /**
     * The figure of breed `pbid`: a pet node whose body sprite "pet<pbid>_body.png" (80 x 100 at (0, 50)) comes from
     * its own sheet, with the sequences idle_rb, walk_rb, attack_rb and cheer_rb of 0.3 s each; and the level-up
     * effect, a node with one 0.5 s timeline that plays at once.
     */
    void writeFigure(int pbid) {
        registerFightNodeLoaders();
        const std::string id = std::to_string(pbid);
        const std::string folder = "res/pets/petbreed_" + id + "/petbreed_" + id;
        fixtures().sheet(folder + ".plist", {{"pet" + id + "_body.png", 80, 100}}, engine::Size(128, 128));
        std::string sequences;
        for (const char* name : {"idle_rb", "walk_rb", "attack_rb", "cheer_rb"}) {
            sequences += std::string(sequences.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "duration": 0.3})";
        }
        fixtures().scene(folder + ".ccbi", R"({"sceneFile": 1, "root": {"class": "petNode", "children": [
            {"class": "Sprite", "position": [0, 50], "frame": {"sheet": ")" + folder + R"(.plist", "name": "pet)" + id +
                                                R"(_body.png"}, "member": {"name": "sprite", "assign": "root"}}]},
            "sequences": [)" + sequences + "]}");
        fixtures().scene("pet_level_up_effect.ccbi", R"({"sceneFile": 1, "root": {"class": "Node"},
            "sequences": [{"name": "play", "duration": 0.5}], "autoPlay": "play"})");
    }
    /** The my-pets window showing this pet, at the scene's centre. */
    PetMypets* openMyPets(int upid) {
        PetMypets* w = PetMypets::createPets(upid);
        EXPECT_NE(w, nullptr);
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(false, false);
        frames().step();
        return w;
    }
    /** The detail page of this pet on the running scene. */
    PetMypetInfo* page(ZQMyPetBreedInfo* pet) {
        PetMypetInfo* p = PetMypetInfo::createpetInfo(pet);
        EXPECT_NE(p, nullptr);
        if (p != nullptr) engine::Director::getInstance()->getRunningScene()->addChild(p);
        frames().step();
        return p;
    }
    /** Taps the node, past the buttons' debounce. */
    void tap(const engine::Node* node) {
        frames().clock().advance(1);  // past the buttons' debounce
        touches.tap(engine::test::Touches::centreOf(node));
        frames().step();
    }
    void connect() {
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }

    engine::test::FakeServer server{engine::test::Kind::Game};
    engine::test::Touches touches;
};

}  // namespace pet_care_test
