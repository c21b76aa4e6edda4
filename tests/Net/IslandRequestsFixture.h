// Fixture of the building, research and breeding request tests: a small island catalogue, the player's account, recorded notes, sounds and analytics.
#pragma once

#include "App/Bridges/PetSoundManager.h"
#include "Features/Social/ChatDataInfo.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/ItemManager.h"
#include "Model/ModelTestEnv.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/ConnectionFixture.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/PathInfo.h"
#include "UI/BaseWindow.h"
#include "UI/WindowManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "platform/FakeJavaSide.h"
#include "support/fakes/FakeServer.h"
#include "support/harness/FrameDriver.h"
#include "support/tables/TableRows.h"
#include "support/town/FigureFixtures.h"

#include "user_loading.pb.h"

#include <memory>
#include <string>
#include <vector>

namespace net_test {

using model_test::Note;
using model_test::NoteLog;

/**
 * Buildings: academy 1001 (exp 5) / 1002 (1000 coins, exp 7); gem tree 1401 / 1402 (levels 1, 2,
 * exp 3); coin factory 1101 / 1102 (10 coins); food factory 1201; farm plot 1301 (type 2029 named
 * "TXT_FARM"); obstacle 2501 (type 2005, exp 4). Functions 6102 energy limit, 6104 photo; VIP 1
 * adds 10 energy, VIP 2 adds 4. Items 3100 (a building), 3005 (material A), 3007 (a reward),
 * 3106 (the gem tree), 3200 (the love item). Research 8106 (levelled: 81061 costs 20 coins and 2
 * of A per unit, 60 s, rewards 4 of 3007; 81062), 8108 (81081, 81082), 8111 (one level), 8300
 * (levelled, 83001 takes 0 s). Pets of species 1001 and 1002 (breed 10): love costs 2 of 3200,
 * rates [25, 25, 25, 25], hatching 600 s, cool-down 900 s. The player 555 holds 1000 coins,
 * 100 gems, 50 hearts, 10 of A and 5 of 3200; the server time is kNow.
 */
class IslandRequestsTest : public ConnectionTest {
public:
    static constexpr int kNow = 1704067200;
    static constexpr int kUid = 555;

protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        globals = steadyNetworkGlobals();
        loadTables(50);
    }
    void TearDown() override {
        // The town's display makes the chat model, which must not outlive the test's connections.
        ChatDataInfo::destroy();
        notes.reset();
        AccountManager::clearAccountManager();
        TimeManager::clearTimeManager();
        PathInfo::destroyInstance();
        PetSoundManager::destroyInstance();
        ConnectionTest::TearDown();
        ScDataManager::destroy();
    }

    /**
     * Connects the game connection to `server` and starts an island-requests protocol that
     * receives on it: both kept in the caller's `connection` and `protocol`, the protocol the
     * caller's to release. A connection that does not come up fails the test.
     */
    void connectGame(const engine::test::FakeServer& server, DispatchMessageManager*& connection,
                     OperationSceneServerLogic*& protocol) {
        connection = DispatchMessageManager::getInstance();
        const size_t accepted = server.connections();
        connection->startConnect("127.0.0.1", server.port());
        // Up on both ends: a test pushes on the connection the server accepted last.
        ASSERT_TRUE(until([&] { return connection->isConnect() && server.connections() > accepted; }));
        protocol = new OperationSceneServerLogic();
        protocol->init([](const std::string&) {});
        protocol->startReceiveData();
    }

    /** Writes "res/sc/<file>" holding the rows of the table `name`. */
    void rows(const std::string& file, const std::string& name, const std::string& list) {
        engine::test::tables::writeRows(fixtures(), file, name, list);
    }

    /** Writes the catalogue with that cancel refund percentage, reloads it and makes a fresh account. */
    void loadTables(int cancelReturn) {
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_MUSIC_IOS_PATH":"res/music/",
            "GLOBAL_CANCEL_UPGRADE_BUILDING_RETURN":)" + std::to_string(cancelReturn) + "}}");
        fixtures().json("res/conf/setting.sc", R"({"s_setting":{"sound":{"music":"false","effect":"true"},"language":{"lgkey":"en"}}})");
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["building_construct,construct.mp3",
            "building_finished,finished.mp3","food_collect,collect.mp3"],"guide":[]}})");
        fixtures().json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":[0,100,300],"maxLevel":3}})");
        rows("building.sc", "building",
             R"({"buildingid":1001,"btid":2021,"level":1,"exp":5},
                {"buildingid":1002,"btid":2021,"level":2,"exp":7,"paymode":1002,"price":1000},
                {"buildingid":1401,"btid":2034,"level":1,"exp":3},{"buildingid":1402,"btid":2034,"level":2,"exp":3},
                {"buildingid":1101,"btid":2027,"level":1,"exp":0},{"buildingid":1102,"btid":2027,"level":2,"exp":0,"paymode":1002,"price":10},
                {"buildingid":1201,"btid":2028,"level":1,"exp":0},{"buildingid":1301,"btid":2029,"level":1,"exp":0},
                {"buildingid":2501,"btid":2005,"level":1,"exp":4})");
        rows("buildingType.sc", "buildingType",
             R"({"btid":2021},{"btid":2027},{"btid":2028},{"btid":2029,"name":"TXT_FARM"},{"btid":2034},{"btid":2005})");
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":6102,"unkey":"FUNCTION_CHICKEN_MAX_VIP_ADD"},{"gfid":6104,"unkey":"FUNCTION_UPLOAD_PHOTO"})");
        fixtures().json("res/sc/vipSetting.sc",
                        R"({"s_vipSetting":{"1":[{"gfid":6102,"value":10}],"2":[{"gfid":6102,"value":4}]}})");
        rows("itemType.sc", "itemType", R"({"itid":3006,"preitid":0})");
        rows("itemInfo.sc", "itemInfo",
             R"({"iiid":3100,"itid":3006},{"iiid":3005,"itid":3006},{"iiid":3007,"itid":3006},
                {"iiid":3106,"itid":3006},{"iiid":3200,"itid":3006})");
        rows("researchType.sc", "researchType", R"({"rtid":8001,"prertid":0})");
        rows("researchInfo.sc", "researchInfo",
             R"({"riid":8106,"rtid":8001,"upgrade":1},{"riid":8108,"rtid":8001,"upgrade":1},
                {"riid":8111,"rtid":8001,"upgrade":0},{"riid":8300,"rtid":8001,"upgrade":1})");
        rows("researchLevel.sc", "researchLevel",
             R"({"rlid":81061,"riid":8106,"level":1,"paymode":1002,"price":20,"stuff1id":3005,"stuff1value":2,
                 "researchtime":60,"get1type":3000,"get1id":3007,"get1value":4},
                {"rlid":81062,"riid":8106,"level":2,"paymode":1002,"price":30,"researchtime":60},
                {"rlid":81081,"riid":8108,"level":1,"researchtime":60},{"rlid":81082,"riid":8108,"level":2},
                {"rlid":81111,"riid":8111,"level":1,"researchtime":30},
                {"rlid":83001,"riid":8300,"level":1,"researchtime":0})");
        rows("petsClass.sc", "petsClass", R"({"pcid":1,"sort":1,"name":"C1","intro":"I1"})");
        rows("petsBreed.sc", "petsBreed", R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1})");
        rows("petsSkill.sc", "petsSkill", R"({"psid":1,"cooldown":5000,"icon":"s1","effect":[]})");
        rows("petsFeed.sc", "petsFeed", R"({"pfid":100,"rules":{"exp":[0,100],"food":[10,20],"num":[5,6]}})");
        rows("petsLove.sc", "petsLove",
             R"({"pbid":10,"target":[10],"hatch":[10],"rate":[25,25,25,25],"paymode":3200,"price":2,"time":600,"cooldown":900})");
        rows("petsInfo.sc", "petsInfo",
             R"({"piid":1001,"pbid":10,"petno":1,"prepiid":0,"nextpiid":0,"star":1,"trait":1,"psid":1,
                 "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2},
                {"piid":1002,"pbid":10,"petno":2,"prepiid":0,"nextpiid":0,"star":1,"trait":1,"psid":1,
                 "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadSettingSc();
        freshAccount();
    }

    /** A new player account as described above; notes, sounds and analytics recorded from now on. */
    void freshAccount() {
        notes.reset();
        AccountManager::clearAccountManager();
        PetSoundManager::destroyInstance();
        AccountManager::getInstance();
        TimeManager* clock = TimeManager::getInstance();
        clock->setTimeValue(0);
        clock->setTimeValue(kNow - clock->getCurrentTime());
        myAccount->setUid(kUid);
        myAccount->setGcoin(1000);
        myAccount->setGems(100);
        myAccount->setHeart(50);
        myAccount->setWorkqueue(2);
        items().addUserItem(3005, 10);
        items().addUserItem(3200, 5);
        engine::test::drainMainThreadQueue();
        notes = std::make_unique<NoteLog>(std::vector<std::string>{
            "airchangenum", "NPC_RESEARCH_TIPS", "NPC_UPGRADE_BUILD_TIPS", "RESEARCH_ITEM_OK", "FinishResearch",
            "NEW_BUILD_BDID"});
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        effectsBefore = engine::AudioEngine::getInstance()->callsOf("playEffect").size();
    }

public:
    // Reached by the tables of cases, which are built outside the fixture.
    static BuildingManager& buildings() { return *myAccount->getPBuildManager(); }
    static ResearchManager& research() { return *myAccount->getPResearchManager(); }
    static PetsManager& pets() { return *myAccount->getPetsManager(); }
    static ItemManager& items() { return *myAccount->getItemManager(); }
    static int held(int iiid) {
        const ZQUserItem* item = items().getUserItemForItemVector(iiid);
        return item ? item->getValue() : 0;
    }
    static ZQUserBuilding* place(int bdid, int buildingid) { return buildings().createUserBuildById(bdid, buildingid); }
    static ZQUserBuilding* placeAt(int bdid, int buildingid, int x, int y) {
        ZQUserBuilding* b = place(bdid, buildingid);
        if (b != nullptr) {
            b->setX(x);
            b->setY(y);
        }
        return b;
    }

    // ---- leaving a town test's scene, in the order its parts may be let go ----
    /** Closes every open window, each given half a second to leave. */
    void closeAllWindows() {
        while (BaseWindow* top = WindowManager::getInstance()->getTopWindow()) {
            if (!top->removeWindowFromParent()) break;
            frames().runFor(0.5);
        }
    }
    /** Replaces the running scene by an empty one and lets the old one go. */
    void leaveForEmptyScene() {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames().step();
        frames().step();
    }
    /** Waits until no walker's path search is parked, so none outlives the walk map. */
    void letSearchesEnd(int maxFrames = 3000) {
        EXPECT_TRUE(until([] {
            SoldierFindPathManager::getInstance()->update(0.f);
            FindPathManager::getInstance()->checkOperationExcute();
            return SoldierFindPathManager::getInstance()->size() == 0;
        }, maxFrames)) << "a parked search never ended";
    }
    /**
     * What the loading scene does before any town is built: the walk map and the island exit
     * points read from "user_map.tmx", once per map state.
     */
    static void readTownMapOnce() {
        MapManager* maps = MapManager::getInstance();
        if (maps->getIsCreate()) return;
        PathInfo::getInstance()->setMaxGid(1000);
        engine::TMXTiledMap* map = engine::TMXTiledMap::create("user_map.tmx");
        ASSERT_NE(map, nullptr);
        maps->initWithTMX(map);
        maps->setIsCreate(true);
        maps->computeExitPointForIsland();
    }
    /** The figure registry, the walk map and the path searches, let go. */
    static void releaseTownSingletons() {
        town_test::resetFigureRegistry();
        FindPathManager::getInstance()->resetData();
        MapManager::destroyInstance();
        SoldierFindPathManager::destroyInstance();
    }
    /** An opened research record (rlid 0, marked new), owned by the manager. */
    static ZQResearchInfoLevel* openResearch(int riid) {
        research().setBreakUpResearchInfoLevelForRiid(riid);
        return research().getResearchInfoLevelForRiid(riid);
    }
    static ZQMyPetBreedInfo* ownPet(int upid, int piid) {
        LOADING::mUserPets_userPets row;
        row.set_upid(upid);
        row.set_piid(piid);
        pets().addMyPetBreedInfoForUserPets(row);
        return pets().getMyPetBreedInfoForUpid(upid);
    }

protected:
    /** The sound keys' files played since the account was made, without the path. */
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        const auto calls = engine::AudioEngine::getInstance()->callsOf("playEffect");
        for (std::size_t i = effectsBefore; i < calls.size(); ++i) {
            const std::string& file = calls[i].file;
            out.push_back(file.substr(file.rfind('/') + 1));
        }
        return out;
    }
    static void post(const std::string& name, engine::Ref* object = nullptr) {
        engine::NotificationCenter::getInstance()->postNotification(name, object);
    }
    /** A request body as the player sends it: the uid, then the fields. */
    static std::vector<uint8_t> body(const std::vector<int32_t>& fields) {
        engine::test::BodyWriter w;
        w.u32(kUid);
        for (int32_t f : fields) w.i32(f);
        return w.take();
    }
    /** The bodies of the requests of that id the server has read, once `expected` arrived and a little longer. */
    std::vector<std::vector<uint8_t>> bodiesAt(engine::test::FakeServer& server, int id, std::size_t expected) {
        EXPECT_TRUE(until([&] { return server.received(id).size() >= expected; })) << id;
        frames().runFor(0.3);  // and nothing more of it
        std::vector<std::vector<uint8_t>> out;
        for (const auto& m : server.received(id)) out.push_back(m.body);
        return out;
    }
    /** The names of the notes posted so far, forgotten afterwards. */
    std::vector<Note> takeNotes() { return notes->take(); }

    std::unique_ptr<NoteLog> notes;
    std::size_t effectsBefore = 0;
};

/** An analytics event with parameters as the Java side receives it. */
inline std::string eventText(const std::string& name, const std::string& key, const std::string& value) {
    return R"({"logEvent3":")" + name + R"(","parameters":"{\"parameters\":[{\")" + key + R"(\":\")" + value + R"(\"}]}"})";
}

}  // namespace net_test
