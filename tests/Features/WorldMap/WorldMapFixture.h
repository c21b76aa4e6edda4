// Fixture of the world-map tests: a small sea with cloud outlines, island and cloud scenes, three kingdom chapters with their quests, the player connected to the fake game server.
#pragma once

#include "Net/IslandRequestsFixture.h"

#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/WorldLayer.h"
#include "Foundation/ResourceManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/QuestManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQUserChapter.h"
#include "Net/DispatchMessageManager.h"
#include "UI/ClewFont.h"
#include "UI/LoadTouchDevour.h"
#include "UI/WindowManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "support/harness/Touches.h"
#include "support/ui/ToastText.h"
#include "support/ui/WindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace worldmap_test {

using engine::Vec2;

/**
 * The sea is two halves of 400 x 320 (the map 800 x 320, tiles 32 x 32). Both scenes stand at
 * the map's middle (400, 160). Islands, each 80 x 60 with its anchor (tag 9999) at (40, 30):
 * home 30000 at (-300, -100), the chapters' 30001 at (-100, 0), 30002 at (0, 100), 30003 at
 * (100, 0), the kingdom 20000 at (200, -100), dukes 20001 ("102") and 20002 ("103") at (-200,
 * 100) and (300, 100), members 100 to 103 from x -200 every 100 along y -140. Clouds 30001 at (-100, 0) and 30002 at
 * (0, 0), each with its anchor; their outlines: 30001 the map rectangle x 270..330, y 140..180,
 * 30002 x 300..430 over the same rows (the two overlap at x 300..330). Kingdom chapters 30001
 * (quests 7001 to 7003, opens 30002; rewards 5 gems and 7 coins), 30002, 30003 and 30012 all
 * start explorable; the members' base tag is 100. Energy 20.
 */
class WorldMapTest : public net_test::IslandRequestsTest {
protected:
    // Tag of the first member island. islandScene counts up from it and GLOBAL_KINGDOM_MEMBER_NUM
    // in SetUp holds the same 100, so the two must change together.
    static constexpr int kMemberBase = 100;

    // Writes the resource files first, then reloads the catalogues, then fills the account, and
    // connects last. The order matters: quests() looks its rows up in the reloaded catalogue, and
    // the start tests need a live connection.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        // The list-valued globals are strings that themselves hold JSON text, hence the escaped
        // quotes. GLOBAL_DAILY_TASK_REWARDS mixes a pair, a lone id and a triple, so its entries
        // do not all have the same length.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_KINGDOM_MEMBER_NUM":100,"GLOBAL_KINGDOMS_DEFAULT_CHAPTER":30001,
            "GLOBAL_DAILY_TASK_TARGET":"[1,2,3]","GLOBAL_GUIDE_RECEIVE_TASK_ID":103,"GLOBAL_DAILY_TASK_REWARDS":"[\"1001,5\",\"1002\",\"1,2,3\"]",
            "GLOBAL_DAILY_TASK_REWARDS1":"[\"1002,20\"]","GLOBAL_DAILY_TASK_REWARDS2":"[\"1001,9\"]"}})");
        // Island chapter 102 exists for quest 5001, the target of task 203 below. Among the
        // kingdom chapters 30001 alone has quests and rewards.
        fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{"island":[{"cpid":102,"name":"TXT_ISLE","quest":[5000,5001]}],"kingdom":[
            {"cpid":30001,"name":"TXT_K1","type":0,"quest":[7001,7002,7003],"unlockchapter":[30002],
             "get1id":1001,"get1value":5,"get2id":1002,"get2value":7,"academylevel":0},
            {"cpid":30002,"name":"TXT_K2","type":0,"quest":[],"unlockchapter":[]},
            {"cpid":30003,"name":"TXT_K3","type":0,"quest":[],"unlockchapter":[]},
            {"cpid":30012,"name":"TXT_K12","type":0,"quest":[],"unlockchapter":[]}]}})");
        // The prices are chosen against the 20 energy set below: 5 and 5 can be paid, 30 cannot.
        // Just 7001 lists finds, so its view panel is the one with a pet and an item to show.
        rows("quest.sc", "quest",
             R"({"qiid":7001,"cpid":30001,"sort":1,"paymode":1005,"price":5,"foundpets":[1001],"founditems":[3007],
                 "usetime":30,"rsbackgroud":["grove.plist,250","fight_bg"]},
                {"qiid":7002,"cpid":30001,"sort":2,"paymode":1005,"price":5},
                {"qiid":7003,"cpid":30001,"sort":3,"paymode":1005,"price":30})");
        // Item 3007 names quest 7002 in foundqiid although 7001 lists it in founditems. The two
        // directions are separate data: the view panel of 7001 shows the item, while the row
        // marked for a sought 3007 is that of 7002. Icons 3300 and 3301 cover a name with two
        // commas and a scene with a sequence name.
        rows("itemInfo.sc", "itemInfo",
             R"({"iiid":3100,"itid":3006},{"iiid":3005,"itid":3006},{"iiid":3106,"itid":3006},{"iiid":3200,"itid":3006},
                {"iiid":3007,"itid":3006,"name":"ITEM_3007","intro":"ITEM_3007_INTRO","icon":"item_3007.png",
                 "foundcpid":[30001],"foundqiid":[7002]},
                {"iiid":3300,"itid":3006,"icon":"bad,comma,icon","foundcpid":[30001,30003],"foundqiid":[7002]},
                {"iiid":3301,"itid":3006,"icon":"mark.ccbi,spin","foundcpid":[30001,30003],"foundqiid":[]})");
        // attack, health and attackwait hold one value per level, two for a maxlevel of 2. Pet
        // 1002 has neither an icon nor a place where it is found.
        rows("petsInfo.sc", "petsInfo",
             R"({"piid":1001,"pbid":10,"petno":1,"prepiid":0,"nextpiid":0,"star":1,"trait":1,"psid":1,
                 "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2,
                 "foundcpid":[30001],"foundqiid":[7001],"rsicon":"pet_1001.png"},
                {"piid":1002,"pbid":10,"petno":2,"prepiid":0,"nextpiid":0,"star":1,"trait":1,"psid":1,
                 "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2})");
        // Four frames of 20 x 20 side by side fill the 80 x 20 sheet exactly; another frame needs
        // a wider sheet.
        fixtures().sheet("res/all/world_marks.plist", {{"item_3007.png", 20, 20}, {"pet_1001.png", 20, 20}, {"icon_skill_selected.png", 20, 20},
                                                               {"icon_ahivement_star.png", 20, 20}},
                         engine::Size(80, 20));
        // The scene and the sequence that the icon "mark.ccbi,spin" of item 3301 names.
        fixtures().scene("mark.ccbi", R"({"sceneFile":1,"root":{"class":"Node"},"sequences":[{"name":"spin","duration":1}]})");
        // The 10 in the path is the pbid of both pets above. idle_rb names itself as next, so it
        // loops.
        fixtures().scene("res/pets/petbreed_10/petbreed_10.ccbi",
                         R"({"sceneFile":1,"root":{"class":"Node"},"sequences":[{"name":"idle_rb","duration":1,"next":"idle_rb"}]})");
        // Academy levels 1 and 2; pet houses of 1 to 4 places.
        rows("building.sc", "building",
             R"({"buildingid":1001,"btid":2021,"level":1},{"buildingid":1002,"btid":2021,"level":2},
                {"buildingid":3601,"btid":2036,"level":1,"pets":1},{"buildingid":3602,"btid":2036,"level":1,"pets":2},
                {"buildingid":3603,"btid":2036,"level":1,"pets":3},{"buildingid":3604,"btid":2036,"level":1,"pets":4})");
        // Type 2036 has no name on purpose of the data alone: the pet houses are told apart by
        // their ids and pets counts, while the academy carries a text key.
        rows("buildingType.sc", "buildingType", R"({"btid":2021,"name":"TXT_ACADEMY"},{"btid":2036})");
        rows("researchInfo.sc", "researchInfo",
             R"({"riid":8106,"rtid":8001,"upgrade":1,"name":"RESEARCH_8106"},{"riid":8108,"rtid":8001,"upgrade":1},
                {"riid":8111,"rtid":8001,"upgrade":0},{"riid":8300,"rtid":8001,"upgrade":1})");
        // What the adventure window of quest 7001 needs: its landscape, the hero and one event.
        rows("eventType.sc", "eventType", R"({"etid":1,"unkey":"ADVENTURE_TREASURE_BOX","rsbase":"","trigger":2})");
        // serveEvents in the quest list tests answers with eiid 740 and qiid 7001, so this row
        // must keep both ids.
        rows("event.sc", "event", R"({"eiid":740,"qiid":7001,"etid":1,"location":40})");
        // setPpid(5001) below picks this row; its rsbase is the stem of the hero_adventure.ccbi
        // scene written further down.
        fixtures().json("res/sc/peopleInfo.sc",
                        R"({"s_peopleInfo":{"peopleInfo":[{"ppid":5001,"name":"P","rsbase":"res/all/hero"}]}})");
        // The three layers are 800 + 400 + 400 = 1600 wide, the width of the sheet. Their common
        // stem matches the grove.plist named by quest 7001.
        fixtures().sheet("res/all/grove.plist",
                         {{"grove_longshot.png", 800, 400}, {"grove_centershot.png", 400, 400}, {"grove_shortshot.png", 400, 400}},
                         engine::Size(1600, 400));
        // Walk and idle chain to themselves and loop; cheer has no next and plays once.
        fixtures().scene("res/all/hero_adventure.ccbi", R"({"sceneFile":1,"root":{"class":"Node","size":[60,100]},
            "sequences":[{"name":"adventure_walk","duration":0.5,"next":"adventure_walk"},
                         {"name":"adventure_idle","duration":0.5,"next":"adventure_idle"},
                         {"name":"adventure_cheer","duration":0.5}]})");
        // Daily tasks 101 (feed pets, 3 a day) and 103 (the arena); challenges 201 (academy level 2),
        // 202 (research 8106 at its level row 81062), 203 (quest 5001 of island 102), 207 (the store review).
        rows("task.sc", "task", R"(
            {"tkid":101,"everday":1,"state":0,"unkey":"TASK_DAILY_FEED_MY_PETS","targetvalue":3,"sort":5,"guide":1,
             "name":"TXT_T101","target":"Feed <$1>","get1id":1002,"get1value":50},
            {"tkid":103,"everday":1,"state":0,"unkey":"TASK_DAILY_ARENA","targetvalue":1,"sort":4},
            {"tkid":201,"everday":0,"state":0,"targettype":2000,"targetid":2021,"targetvalue":2,"guide":1,"target":"Build <$1> to <$2>"},
            {"tkid":202,"everday":0,"state":0,"targettype":8000,"targetid":8106,"targetvalue":0,"target":"Learn <$1>"},
            {"tkid":203,"everday":0,"state":0,"targettype":12000,"targetid":5001,"target":"Clear <$1> #<$2>"},
            {"tkid":207,"everday":0,"state":0,"unkey":"TAS_STORE_COMMENT","guide":1,"sort":9,"target":"Rate us","get1id":1001,"get1value":10})");
        fixtures().json("res/sc/guildLevel.sc", R"({"s_guildLevel":{"member":[1,3],"max":2,"exp":[0,100]}})");
        // Tests compare shown text with these strings, with <$1> replaced by a value: "Room <$1>"
        // is expected as "Room 2" and "Academy <$1>" as "Academy 2". Changing a text here changes
        // those expectations.
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_K1":"First kingdom","TXT_BASE_QUEST":"Quest",
            "TXT_YOU_ARE_HERE":"You are here","TXT_KINGDOM_CHAPTER_LOCKED":"Locked",
            "TXT_KINGDOMS_QUEST_UNLOCK_TIPS":"Finish the quest above","TXT_USER_SAY_SIGNATURE_DEFAULT":"Hello there",
            "TXT_CHAPTER_NOT_OPEN_TIPS":"Not open","TXT_CHAPTER_ACADEMYLEVEL_TIPS":"Academy <$1>",
            "TXT_ADVENTURE_PARTNER_NONE":"No team","TXT_ADVENTURE_NO_POPULATION_CONTENT":"Room <$1>",
            "TXT_SENDING_DATA_WAIT_TIPS":"Sending","TXT_TASK_DAILY_RECEIVE_TIPS":"<$1> for level <$2>, <$3> to go","TXT_TASK_GUIDE_NO_BUILDING_TIPS":"No building","TXT_NOT_ENOUGH_CHICKEN_CONTENT":"Buy energy"}})");
        // The two halves together must be as large as the tile map: 400 + 400 = 25 tiles of 32,
        // and 320 = 10 tiles of 32.
        fixtures().sheet("res/all/world_map_ocean_left.plist", {{"world_map_ocean_left.png", 400, 320}}, engine::Size(400, 320));
        fixtures().sheet("res/all/world_map_ocean_right.plist", {{"world_map_ocean_right.png", 400, 320}}, engine::Size(400, 320));
        writeMap(true);
        fixtures().scene(WorldLayer::kIslandScene, islandScene());
        // The clouds reuse tags 30001 and 30002 of the islands, and each tag is also the name of
        // its outline in the tile map.
        fixtures().scene(WorldLayer::kCloudScene, R"({"sceneFile":1,"root":{"class":"Node","children":[)" +
                                                      isle(30001, -100, 0) + "," + isle(30002, 0, 0) + "]}}");
        // idle loops and open runs once. The playParticle event fires at 0.3 s, well before open
        // ends at 0.8 s, so a test can tell the two moments apart.
        fixtures().scene(WorldLayer::kGiftScene, R"({"sceneFile":1,"root":{"class":"Node","size":[40,40],"children":[
            {"class":"Node","tag":8080,"size":[40,40]}]},
            "sequences":[{"name":"idle","duration":1,"next":"idle"},
                         {"name":"open","duration":0.8,"events":[{"time":0.3,"name":"playParticle"}]}]})");
        fixtures().scene("adventure_world_map_location.ccbi", R"({"sceneFile":1,"root":{"class":"Node"}})");
        // Has to follow the writing of the .sc files and come before quests(), which copies rows
        // out of the loaded quest catalogue.
        ScDataManager::getInstance()->reLoadALLSC();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/all/world_marks.plist");
        // The chapters, quests, energy and hero below belong to this account, so they are set
        // after it is made.
        freshAccount();
        for (int cpid : {30001, 30002, 30003, 30012}) myAccount->addKingdomChapter(cpid, 1, 0, 1);
        // State 0 is unfinished; a test that needs a finished quest calls quests() again with
        // state 1.
        quests({{7001, 0}, {7002, 0}, {7003, 0}});
        // Enough for the quests that cost 5 and too little for the one that costs 30; a start of
        // 7001 leaves 15.
        myAccount->setChicken(20);
        myAccount->setPpid(5001);
        // The step after the swap lets the empty scene become the running one before a test adds
        // windows or a map to it.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames().step();
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // connection.
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    // Undoes SetUp from the top down: windows go first, then the scene they stood on, then the
    // singletons, and the base fixture last.
    void TearDown() override {
        WindowManager::getInstance()->closeAllWindow();
        leaveForEmptyScene();
        // Both singletons hold state a test leaves behind, such as the wait overlay and the
        // chapter type, which would otherwise reach the next test.
        LoadTouchDevour::destroyInstance();
        EventInfoManager::destroy();
        IslandRequestsTest::TearDown();
    }

    // JSON of one island or cloud. With the anchor at 0.5 the position is the middle of the 80 x
    // 60 box, and the child 9999 at (40, 30) lies on that same point. isle(30001, -100, 0) in a
    // scene standing at (400, 160) is thus centred on map point (300, 160). The name goes in
    // unescaped, so it must hold no quotes.
    static std::string isle(int tag, int x, int y, const std::string& name = "") {
        return R"({"class":"Node","tag":)" + std::to_string(tag) + R"(,"name":")" + name + R"(","position":[)" +
               std::to_string(x) + "," + std::to_string(y) +
               R"(],"size":[80,60],"anchor":[0.5,0.5],"children":[{"class":"Node","tag":9999,"position":[40,30]}]})";
    }
    static std::string islandScene() {
        std::string children = isle(30000, -300, -100) + "," + isle(30001, -100, 0) + "," + isle(30002, 0, 100) + "," +
                               isle(30003, 100, 0) + "," + isle(20000, 200, -100) + "," + isle(20001, -200, 100, "102") +
                               "," + isle(20002, 300, 100, "103");
        // Gives tags 100, 101, 102 and 103 the x positions -200, -100, 0 and 100.
        for (int t = kMemberBase; t <= kMemberBase + 3; ++t) children += "," + isle(t, -200 + (t - kMemberBase) * 100, -140);
        return R"({"sceneFile":1,"root":{"class":"Node","children":[)" + children + "]}}";
    }
    // x and y place the object, and the points are relative to that place, not to the map.
    static engine::test::TmxObjectFixture outline(const char* name, float x, float y, std::vector<Vec2> points) {
        engine::test::TmxObjectFixture o;
        o.name = name;
        o.x = x;
        o.y = y;
        o.points = std::move(points);
        return o;
    }
    /** The map; with the group, the two cloud outlines (raw y 165 puts the rows at 140..180). */
    void writeMap(bool withGroup) {
        engine::test::TmxFixture map;
        map.width = 25;
        map.height = 10;
        map.tileW = 32;
        map.tileH = 32;
        if (withGroup) {
            engine::test::TmxObjectGroupFixture g;
            g.name = "polygon";
            // The raw x values are 33 above the map's: 303..363 becomes 270..330 and 333..463
            // becomes 300..430. Move both outlines alike to keep their overlap at 300..330.
            g.objects = {outline("30001", 303, 165, {{0, 0}, {60, 0}, {60, -40}, {0, -40}}),
                         outline("30002", 333, 165, {{0, 0}, {130, 0}, {130, -40}, {0, -40}})};
            map.objectGroups.push_back(std::move(g));
        }
        fixtures().tmx(WorldLayer::kMapFile, map);
    }
    /** The player's quests of chapter 30001 as (qiid, state), with their catalogue rows. */
    static void quests(const std::vector<std::pair<int, int>>& list) {
        std::vector<ZQUserQuest*> out;
        for (const auto& [qiid, state] : list) {
            // The new objects are handed over through setUserQuestVector, and the fixture keeps no
            // pointer to them.
            auto* q = new ZQUserQuest();
            q->setQiid(qiid);
            q->setCpid(30001);
            q->setState(state);
            // Each quest gets its own copy of its catalogue row, so a later reload of the
            // catalogue does not touch it. An id without a row stays in the list with no quest
            // info set.
            for (const auto& row : ScDataManager::getInstance()->getQuest().quest) {
                if (row.qiid == qiid) q->setQuestInfo(new ZQQuestInfo(row));
            }
            out.push_back(q);
        }
        myAccount->getPQuestManager()->setUserQuestVector(out);
    }
    // The result may be null for a chapter the account lacks, which is why setChapter checks it.
    static ZQUserChapter* chapter(int cpid) { return myAccount->getChapterByCpid(cpid); }
    /** Sets a chapter record's state, new flag and type. */
    static void setChapter(int cpid, int state, int isNew, int type = 0) {
        ZQUserChapter* c = chapter(cpid);
        // A failed assertion leaves this helper alone; the calling test goes on with the record
        // unchanged.
        ASSERT_NE(c, nullptr) << cpid;
        c->setState(state);
        c->setNew(isNew);
        c->setType(type);
    }

    /** A world map on the running scene with tag 100000, shown when asked. */
    WorldLayer* openMap(bool show = true) {
        WorldLayer* layer = WorldLayer::create();
        EXPECT_NE(layer, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // above and null goes back to the caller.
        if (layer == nullptr) return nullptr;
        // The map is added hidden and gets one frame before the switch_layer note asks for it, so
        // a test can also look at it unshown with openMap(false).
        layer->setVisible(false);
        engine::Director::getInstance()->getRunningScene()->addChild(layer, 0, 100000);
        frames().step();
        if (show) post("switch_layer");
        layer->centreOn(Vec2(400, 160));  // the map's middle at the screen's centre
        return layer;
    }
    /** The screen point of a tile-map point. */
    static Vec2 onScreen(WorldLayer* layer, const Vec2& p) { return layer->getMapRoot()->convertToWorldSpace(p); }
    /** The screen point of the centre of a child of a scene. */
    static Vec2 centreOf(engine::Node* scene, int tag) {
        engine::Node* node = scene->getChildByTag(tag);
        // A missing tag gives (-1, -1), a point off the screen, so a tap there misses instead of
        // using a null node.
        return node != nullptr ? engine::test::Touches::centreOf(node) : Vec2(-1, -1);
    }
    static std::string lastToast() { return ui_test::lastToastText(); }
    // Counts the notices shown at the moment; compare it before and after an action, since earlier
    // ones may still be up.
    static std::size_t toasts() { return ClewFont::getInstance()->getShownNotices().size(); }
    // Null means either no window at all or one of another type on top. A null result therefore
    // does not prove that no T is open further down.
    template <typename T>
    static T* topWindow() {
        return dynamic_cast<T*>(WindowManager::getInstance()->getTopWindow());
    }

    // Built with the fixture object, so its port is known when SetUp connects, and destroyed after
    // TearDown has run.
    engine::test::FakeServer server{engine::test::Kind::Game};
    // Borrowed from the singleton; the fixture does not delete it.
    DispatchMessageManager* connection = nullptr;
    engine::test::Touches touches;
};

}  // namespace worldmap_test
