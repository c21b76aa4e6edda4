// Buildings on the town lattice, drawn on fixture scene files: placement and order, drag and drop, upgrade timers, collection bursts, farm plots and their requests at the fake game server.
#include "support/guide/GuideSteps.h"
#include "Net/IslandRequestsFixture.h"

#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/CollectAnimation.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/GoodsManager.h"
#include "Model/ZQUserCount.h"
#include "Model/ZQUserGoods.h"
#include "Features/Shop/ShopLayer.h"
#include "Model/GuideScriptManager.h"
#include "Model/ScriptManager.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/PathInfo.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/WindowManager.h"
#include "UI/GreySprite.h"
#include "UI/ProgressSprite.h"
#include "engine/base/Boxed.h"

#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXTiledMap.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/fakes/Frame.h"
#include "support/scripts/GameScripts.h"
#include "support/town/TownMaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Kind;
using town_test::gidRows;
using town_test::latticeText;
using town_test::staggeredMap;

engine::Vec2 tile(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// A scene with its anchor (tag 9999) at (50, 60) and a 80 × 40 touch box (tag 8080) at (10, 0).
constexpr const char* kScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
    {"class": "Node", "tag": 9999, "position": [50, 60]},
    {"class": "Node", "tag": 8080, "position": [10, 0], "size": [80, 40]}]},
  "sequences": [{"name": "idle", "duration": 1}, {"name": "produce", "duration": 1}, {"name": "update", "duration": 1},
    {"name": "destroy", "duration": 1}, {"name": "need_ripping", "duration": 1}, {"name": "seeding", "duration": 1},
    {"name": "cropstatus_1", "duration": 1}, {"name": "cropstatus_2", "duration": 1},
    {"name": "cropstatus_3", "duration": 1}, {"name": "cropstatus_4", "duration": 1}]})";
// There is one timeline for each footprint width; lifting a 3 × 3 building runs turf_3.
constexpr const char* kArrow = R"({"sceneFile": 1, "root": {"class": "Node"},
  "sequences": [{"name": "turf_1", "duration": 1}, {"name": "turf_2", "duration": 1}, {"name": "turf_3", "duration": 1}]})";

// Fixture for buildings on a 20 × 20 map. It writes its own catalogue and scene files, opens a
// connection to the fake game server and places buildings through build(). A test moves two times
// by hand: updateLogic() and frames() take steps, while advanceClock() moves the server clock on
// which finish and ripening times are measured.
class BuildingTest : public net_test::IslandRequestsTest {
public:
    static constexpr int kFactory = 5001;   // food factory, 2 × 2
    static constexpr int kAcademy1 = 5101;  // academy level 1, 2 × 2
    static constexpr int kAcademy2 = 5102;  // level 2: exp 7, build time 100 s
    static constexpr int kFarm = 5301;      // farm plot, 1 × 1, ripens in 100 s, yields 50
    static constexpr int kCoins3 = 5401;    // coin factory, 3 × 3
    static constexpr int kZeroTimes = 5501; // a farm row with no ripening time
    static constexpr int kZeroBuild = 5601; // academy-like row whose next level takes 0 s
    // The level 2 row of the same btid as kZeroBuild, which an upgrade of that building leads to.
    static constexpr int kZeroBuild2 = 5602;

protected:
    // The order counts: files and tables come first, then the map that buildings are drawn on, and
    // the connection last.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        globals["GLOBAL_HELP_WATER_INCREASE_PERCENTAGE"] = "20";
        writeTables();
        // The rows of writeTables() all name this scene file, so the buildings share its anchor,
        // touch box and timelines.
        fixtures().scene("res/ccbi/b.ccbi", kScene);
        fixtures().scene("turf_arrow.ccbi", kArrow);
        fixtures().scene("farmland_shovel.ccbi", R"({"sceneFile": 1, "root": {"class": "Node"}, "sequences": [{"name": "idle", "duration": 1}]})");
        // Twelve food frames and eleven coin frames, numbered from 0. Their height of 8 comes back
        // in the burst test, which allows an icon half of it, 4, above the start.
        std::vector<engine::test::FixtureTree::SheetFrame> particles;
        for (int i = 0; i <= 11; ++i) particles.push_back({"particle_foodcollect_" + std::to_string(i) + ".png", 8, 8});
        for (int i = 0; i <= 10; ++i) particles.push_back({"particle_coincollect_" + std::to_string(i) + ".png", 8, 8});
        fixtures().sheet("res/all/particle_rescollect.plist", particles, engine::Size(256, 64));
        fixtures().sheet("res/all/turfs.plist", {{"turf_yes.png", 64, 32}, {"turf_no.png", 64, 32},
                                                 {"building_5301_farmland_normal.png", 64, 32},
                                                 {"building_5301_farmland_need_ripping.png", 64, 32},
                                                 {"button_base_confirm.png", 126, 114}, {"button_base_cancel.png", 126, 114},
                                                 {"background_triangle_icon_blue.png", 32, 20},
                                                 {"background_triangle_icon_small.png", 16, 9},
                                                 {"icon_farmland_water.png", 40, 40},
                                                 {"icon_exp.png", 16, 16}, {"icon_foods.png", 16, 16},
                                                 {"icon_research.png", 32, 16}},
                         engine::Size(768, 128));
        // Loaded here because tests look up frames such as turf_no.png by name in the cache.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/all/turfs.plist");

        map = engine::TMXTiledMap::create(fixtures().tmx("user_map.tmx", staggeredMap(20, 20, gidRows(20, 20, 101))));
        // A fatal failure in SetUp ends it and skips the test body, but TearDown still runs and
        // must cope with members that were not set.
        ASSERT_NE(map, nullptr);
        scene()->addChild(map);
        MapManager::getInstance()->initWithTMX(map);
        // The same 101 is written into the map's rows above, so the two numbers have to change
        // together.
        PathInfo::getInstance()->setCpidVec({101});

        // A fatal failure inside a helper returns from the helper alone; this wrapper makes it
        // stop SetUp too.
        ASSERT_NO_FATAL_FAILURE(connectGame(server, connection, logic));
        frames().setDt(0.1f);
    }
    void TearDown() override {
        // Balances the retain in build(). A test that has a building removed must take it out of
        // the list first, or it would be released twice.
        for (BuildDisplayObject* o : objects) o->release();
        objects.clear();
        // Still null when SetUp stopped before the connection was made.
        if (logic) logic->release();
        FindPathManager::getInstance()->resetData();
        MapManager::destroyInstance();
        IslandRequestsTest::TearDown();
    }

    void writeTables() {
        // The lattice text has to fit the width and height of the row that uses it: "two" goes
        // into the 2 × 2 rows, "one" into the 1 × 1 rows and "three" into the 3 × 3 row.
        const std::string two = latticeText(2, 1);
        const std::string one = latticeText(1, 1);
        const std::string three = latticeText(3, 1);
        // Levels of one building are rows that share a btid. 5101 and 5102 are both 2021 with
        // levels 1 and 2, so finishing an upgrade of the first leads to the second; 5601 and 5602
        // form the same pair under 2026.
        rows("building.sc", "building",
             R"({"buildingid":5001,"btid":2028,"level":1,"width":2,"height":2,"maxfood":1000,"cancollect":1,"rsbase":"res/ccbi/b.ccbi","lattice":")" + two + R"("},
                {"buildingid":5101,"btid":2021,"level":1,"exp":5,"width":2,"height":2,"rsbase":"res/ccbi/b.ccbi","lattice":")" + two + R"("},
                {"buildingid":5102,"btid":2021,"level":2,"exp":7,"buildtime":100,"width":2,"height":2,"rsbase":"res/ccbi/b.ccbi","lattice":")" + two + R"("},
                {"buildingid":5301,"btid":2029,"level":1,"width":1,"height":1,"ripetime":100,"yield":50,"rsbase":"res/ccbi/b.ccbi","lattice":")" + one + R"("},
                {"buildingid":5401,"btid":2027,"level":1,"width":3,"height":3,"rsbase":"res/ccbi/b.ccbi","lattice":")" + three + R"("},
                {"buildingid":5501,"btid":2030,"level":1,"width":1,"height":1,"ripetime":0,"yield":5,"rsbase":"res/ccbi/b.ccbi","lattice":")" + one + R"("},
                {"buildingid":5601,"btid":2026,"level":1,"width":1,"height":1,"rsbase":"res/ccbi/b.ccbi","lattice":")" + one + R"("},
                {"buildingid":5701,"btid":2037,"level":1,"width":1,"height":1,"rsbase":"res/ccbi/b.ccbi","lattice":")" + one + R"("},
                {"buildingid":5801,"btid":2033,"level":1,"width":1,"height":1,"rsbase":"res/ccbi/b.ccbi","lattice":")" + one + R"("},
                {"buildingid":5901,"btid":2034,"level":1,"width":1,"height":1,"rsbase":"res/ccbi/b.ccbi","lattice":")" + one + R"("},
                {"buildingid":5011,"btid":2022,"level":1,"width":1,"height":1,"rsbase":"res/ccbi/b.ccbi","lattice":")" + one + R"("},
                {"buildingid":5602,"btid":2026,"level":2,"buildtime":0,"exp":2,"width":1,"height":1,"rsbase":"res/ccbi/b.ccbi","lattice":")" + one + R"("},
                {"buildingid":5021,"btid":2024,"level":1,"width":1,"height":1,"rsbase":"res/ccbi/b.ccbi","lattice":")" + one + R"("})");
        rows("buildingType.sc", "buildingType",
             R"({"btid":2021,"name":"TXT_ACADEMY"},{"btid":2026},{"btid":2027},{"btid":2028},{"btid":2029},{"btid":2030},{"btid":2022},{"btid":2033},{"btid":2034},{"btid":2037},{"btid":2024})");
        // One daily gem gift and one daily heart gift in the shop; three arena fights a day at VIP 1.
        rows("goodsClass.sc", "goodsClass", R"({"gcid":1501,"name":"TXT_GEMS","sort":1},{"gcid":1502,"name":"TXT_HEARTS","sort":2})");
        // The ids inside the gifts, 1001 for goods 100 and 1004 for goods 104, are the tags that
        // the shop's tip is expected to carry.
        rows("goodsInfo.sc", "goodsInfo",
             R"({"goodsid":100,"gcid":1501,"state":0,"get2mode":3,"get2id":1001,"get2value":10},
                {"goodsid":104,"gcid":1502,"state":0,"get3mode":3,"get3id":1004,"get3value":2})");
        // The key leads to gfid 6201, and the VIP table below gives that gfid the value 3 at VIP
        // 1. The arena test reads the result through the key, so both tables must use the same
        // gfid.
        rows("gameFunction.sc", "gameFunction", R"({"gfid":6201,"unkey":"FUNCTION_ARENA_DALIY_NUMBER"})");
        fixtures().json("res/sc/vipSetting.sc", R"({"s_vipSetting":{"1":[{"gfid":6201,"value":3}]}})");
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_HELP_WATER_INCREASE_PERCENTAGE":20,
            "GLOBAL_MUSIC_IOS_PATH":"res/music/"}})");
        // Makes the data manager read the files just written; the account is made afresh after it,
        // so that it starts from the new rows.
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
    }

    /** A placed building of that row at that tile, drawn on the tile map and stepped by the test. */
    BuildDisplayObject* build(int bdid, int buildingid, const engine::Vec2& at, bool withTurf = false) {
        ZQUserBuilding* record = place(bdid, buildingid);
        // EXPECT and a plain return, since the ASSERT macros can be used only in functions that
        // return void.
        EXPECT_NE(record, nullptr);
        if (record == nullptr) return nullptr;
        BuildSprite* sprite = BuildSprite::create();
        const ZQBuilding* row = record->getBuilding();
        EXPECT_TRUE(sprite->initWithParam(row->getRsbase(), bdid,
                                          engine::Size(static_cast<float>(row->getWidth()), static_cast<float>(row->getHeight()))));
        map->addChild(sprite);
        engine::Sprite* turf = nullptr;
        if (withTurf) {
            turf = engine::Sprite::create();
            map->addChild(turf);
        }
        BuildDisplayObject* object = BuildDisplayObject::create(sprite, turf, record);
        // create() gives an autoreleased object, so the list needs a hold of its own to keep the
        // building over the frames that follow.
        object->retain();
        objects.push_back(object);
        object->addColletNoti();
        object->setTilePosition(at);
        // The town layer occupies the footprint of every building it places.
        PathInfo::getInstance()->placeBuild(at, object->getMapSize(), record->getBtid(), bdid, row->getLattice());
        return object;
    }

    /** The bodies the server received for that request id, from `from` on. */
    std::vector<std::vector<uint8_t>> bodies(uint32_t id, std::size_t from = 0) {
        // The server keeps what it received during the whole test. Callers note the count before
        // an action and pass it as the start, so older frames of the same id are not mistaken for
        // new ones.
        std::vector<std::vector<uint8_t>> out;
        const auto got = server.received(id);
        for (std::size_t i = from; i < got.size(); ++i) out.push_back(got[i].body);
        return out;
    }
    /** Steps frames until the server has `count` frames of that id. */
    bool receivedCount(uint32_t id, std::size_t count) {
        // At least that many frames are enough here. A test that wants exactly one request
        // compares the whole result of bodies() afterwards.
        return until([&] { return server.received(id).size() >= count; });
    }
    static std::string running(const BuildDisplayObject* o) { return o->getBuildSprite()->getRunningTimeline(); }
    // Moves the server clock alone. No frame runs and no building is stepped, so an effect shows
    // only after the next updateLogic().
    void advanceClock(int seconds) {
        TimeManager* clock = TimeManager::getInstance();
        clock->setTimeValue(clock->getTimeValue() + seconds);
    }

    // Must stay declared before the scripts below: members are built in this order, and the
    // scripts take a reference to the server.
    FakeServer server{Kind::Game};
    engine::test::scripts::GameScripts game{server, {}};
    DispatchMessageManager* connection = nullptr;
    OperationSceneServerLogic* logic = nullptr;
    engine::TMXTiledMap* map = nullptr;
    std::vector<BuildDisplayObject*> objects;
    engine::test::Touches touches;
};

// Counts the notices of one name.
class NoticeCounter : public engine::Ref {
public:
    // Subscribes for as long as the counter lives. As it sits on a test's stack, the destructor
    // has to unsubscribe, or a later post would reach a dead object.
    explicit NoticeCounter(const std::string& name) : _name(name) {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(NoticeCounter::heard), name, nullptr);
    }
    ~NoticeCounter() override { engine::NotificationCenter::getInstance()->removeObserver(this, _name); }
    void heard(engine::Ref* object) {
        ++count;
        // A notice that carries no boxed integer is counted but leaves the last value as it was.
        if (auto* boxed = dynamic_cast<engine::Integer*>(object)) last = boxed->getValue();
    }
    int count = 0;
    int last = 0;

private:
    std::string _name;
};

// The centre is taken in the node's own space and converted, so the scale and position of its
// parents are included.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

TEST_F(BuildingTest, DrawingOrderFollowsTheFootprintAndAMovedBuildingDrawsOnTop) {
    BuildDisplayObject* factory = build(11, kFactory, tile(10, 4), true);
    EXPECT_EQ(factory->zOrder(), 59) << "rows 4 and 5, one even row: x' 9, last row 5";
    EXPECT_EQ(factory->resetZOrder(), 59);
    EXPECT_EQ(factory->getBuildSprite()->getLocalZOrder(), 59);
    EXPECT_EQ(factory->getTurfSprite()->getLocalZOrder(), 0);

    // Lifting alone does not count as moving; the change of tile below sets the flag, and
    // resetZOrder() then picks the moved order instead of the one from the footprint.
    factory->pickup();
    factory->changeBuildByTile(tile(2, 0));
    EXPECT_TRUE(factory->getMoved());
    factory->resetZOrder();
    EXPECT_EQ(factory->getBuildSprite()->getLocalZOrder(), BuildDisplayObject::kMovedOrder);
    EXPECT_EQ(factory->getTurfSprite()->getLocalZOrder(), BuildDisplayObject::kMovedTurfOrder);
    // The order is 99 below the largest 32-bit integer, above any order a footprint on this map
    // gives. The turf is one lower, so it stays under its own building.
    EXPECT_EQ(BuildDisplayObject::kMovedOrder, 2147483548);
    EXPECT_EQ(BuildDisplayObject::kMovedTurfOrder, 2147483547);
}

TEST_F(BuildingTest, FootprintWalkAndTheLiftedBuildingsWiderTouch) {
    struct Case {
        engine::Vec2 at;
        std::vector<engine::Vec2> inside;   // the footprint's tiles
        std::vector<engine::Vec2> lifted;   // one step more in each walk direction
        std::vector<engine::Vec2> outside;
    };
    // Traced for (4, 4): the first run is (4, 4) and, on odd row 5, (3, 5). The second starts at
    // (4, 5), as row 4 is even, and goes on to (4, 6). The lifted tile (3, 6) is the next step of
    // the first run, and (5, 6) and (4, 7) belong to a third run.
    const Case cases[] = {
        // From an even row: within a run y + 1, then x - 1 on odd rows; a new run starts y + 1, x + 1 after an odd row.
        {tile(4, 4), {tile(4, 4), tile(3, 5), tile(4, 5), tile(4, 6)}, {tile(3, 6), tile(5, 6), tile(4, 7)},
         {tile(5, 4), tile(5, 5), tile(3, 4)}},
        // From an odd row.
        {tile(6, 9), {tile(6, 9), tile(6, 10), tile(7, 10), tile(6, 11)}, {tile(5, 11), tile(7, 11), tile(6, 12)},
         {tile(5, 9), tile(7, 9), tile(5, 10)}},
    };
    int bdid = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << "," << c.at.y);
        BuildDisplayObject* o = build(++bdid, kFactory, c.at);
        for (const engine::Vec2& t : c.inside) EXPECT_TRUE(o->isSelectBuild(t)) << t.x << "," << t.y;
        for (const engine::Vec2& t : c.lifted) EXPECT_FALSE(o->isSelectBuild(t)) << "resting " << t.x << "," << t.y;
        for (const engine::Vec2& t : c.outside) EXPECT_FALSE(o->isSelectBuild(t)) << t.x << "," << t.y;
        // Lifting widens the touch by one tile along the walk, so tiles that were refused at rest
        // are now accepted, while those of the footprint still are.
        o->pickup();
        for (const engine::Vec2& t : c.inside) EXPECT_TRUE(o->isSelectBuild(t)) << "lifted " << t.x << "," << t.y;
        for (const engine::Vec2& t : c.lifted) EXPECT_TRUE(o->isSelectBuild(t)) << "lifted " << t.x << "," << t.y;
        o->putDown();
    }
}

TEST_F(BuildingTest, DroppingOnARedPlaceReturnsAndOccupiesTheOldFootprint) {
    BuildDisplayObject* blocker = build(31, kFactory, tile(10, 10));
    BuildDisplayObject* moved = build(32, kFactory, tile(4, 4));
    ASSERT_EQ(PathInfo::getInstance()->getBuildId(4, 4), 32);
    moved->pickup();
    EXPECT_EQ(PathInfo::getInstance()->getBuildId(4, 4), 0) << "lifting frees the footprint";
    moved->addNormalSelectTurf(map);
    ASSERT_EQ(moved->getSelectTurfs().size(), 4);
    // Puts the building on top of the blocker. The zero offset of moveTurf() moves nothing further
    // but has the place judged again, which turns the marks red.
    moved->setTilePosition(tile(10, 10));
    moved->moveTurf(engine::Vec2::ZERO);
    EXPECT_FALSE(moved->getIsNormalTurf());
    EXPECT_EQ(moved->getSelectTurfs().at(0)->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("turf_no.png"));
    // endMove() comes before putDown(): it takes the building back to its old tile, and that is
    // the footprint putDown() occupies. Drawn tile, record and path map have to agree afterwards.
    moved->endMove();
    moved->putDown();
    EXPECT_EQ(moved->getLeftTopTile(), tile(4, 4));
    EXPECT_EQ(moved->getUserBuilding()->getX(), 4);
    EXPECT_EQ(moved->getUserBuilding()->getY(), 4);
    EXPECT_EQ(PathInfo::getInstance()->getBuildId(4, 4), 32) << "occupied again";
    EXPECT_EQ(PathInfo::getInstance()->getBuildId(10, 10), 31) << "the other building keeps its place";
    EXPECT_EQ(moved->getSelectTurfs().size(), 0);
    // The building stands where it was before, so there is no move to tell the server about.
    EXPECT_FALSE(moved->canRequestMoveBuild());
    (void)blocker;

    // A green place: the building stays where it was dropped and may ask to move.
    moved->pickup();
    moved->setTilePosition(tile(4, 12));
    moved->moveTurf(engine::Vec2::ZERO);
    EXPECT_TRUE(moved->getIsNormalTurf());
    // Asked while the building is still lifted: a free tile that differs from the old one makes it
    // a move, and a move may be requested.
    EXPECT_TRUE(moved->isMoveBuild());
    EXPECT_TRUE(moved->canRequestMoveBuild());
    moved->putDown();
    EXPECT_EQ(moved->getLeftTopTile(), tile(4, 12));
    EXPECT_EQ(PathInfo::getInstance()->getBuildId(4, 12), 32);
}

TEST_F(BuildingTest, UpgradeEndingWhileRunningSendsTheFinishOnceAndFloatsTheExperience) {
    BuildDisplayObject* academy = build(41, kAcademy1, tile(6, 6));
    ZQUserBuilding* record = academy->getUserBuilding();
    record->setState(1);
    record->setFinishtime(kNow + 99);  // 1 s of 100 already passed: the bar would show 1 %
    // The flag is false on the player's own island; the visitor test passes true.
    academy->initBuildState(false);
    ASSERT_TRUE(academy->isUpgrading());
    ProgressSprite* bar = academy->getBuildSprite()->getProgressBar();
    ASSERT_NE(bar, nullptr);
    // The next level takes 100 s, and with 99 left the share done is (100 - 99) / 100 = 0.01.
    EXPECT_FLOAT_EQ(bar->getAddProgress(), 0.01f);
    EXPECT_EQ(running(academy), "update");

    const std::size_t before = server.received(326677).size();
    int finished = 0;
    // Keeps the two times in step: ten calls of 0.1 s go with one second of the server clock. 1200
    // calls cover 120 s, enough for the 99 that remain, and the loop ends at the first call that
    // reports a finish.
    for (int i = 0; i < 1200 && finished == 0; ++i) {
        if (i % 10 == 0) advanceClock(1);
        if (academy->updateLogic(0.1f)) ++finished;
    }
    ASSERT_EQ(finished, 1);
    // The record itself now points to the level 2 row, before any answer from the server has been
    // waited for.
    EXPECT_EQ(record->getBuilding()->getBuildingid(), kAcademy2);
    EXPECT_EQ(record->getState(), 0);
    EXPECT_EQ(academy->getBuildSprite()->getProgressBar(), nullptr);
    // Three more seconds of steps must not report the finish again, or the request would be sent
    // twice.
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(academy->updateLogic(0.1f));

    // The new level's experience rises 100 device units in 1 s; taken before any frame runs.
    engine::Node* font = academy->getBuildSprite()->getSceneNode()->getChildByName("collectFont");
    ASSERT_NE(font, nullptr);
    const float y0 = academy->getBuildSprite()->getInfoPoint().y;
    // Held because the node removes itself at the end of its rise, and its last position is read
    // after that.
    font->retain();
    // Four frames make the one second of the rise; a fifth is allowed because an action only
    // starts in the first frame it runs. The limit of 20 keeps a text that never goes from hanging
    // the test.
    frames().setDt(0.25f);
    int steps = 0;
    while (font->getParent() != nullptr && steps < 20) {
        frames().step();
        ++steps;
    }
    EXPECT_EQ(font->getParent(), nullptr) << "gone once it has risen";
    EXPECT_LE(steps, 5) << "one second of frames, and the one that first runs the action";
    EXPECT_FLOAT_EQ(font->getPosition().y - y0, ScaleFactor::getIphoneIpadValue(100.f));
    font->release();

    frames().setDt(0.1f);
    ASSERT_TRUE(receivedCount(326677, before + 1));
    // Compares the whole list, so a second finish request would fail as well as a wrong body. The
    // body begins with the building's id.
    EXPECT_EQ(bodies(326677, before), std::vector<std::vector<uint8_t>>{body({41, 0, 0})});
}

TEST_F(BuildingTest, UpgradeAlreadyPastAtLoadFinishesWithoutARequest) {
    BuildDisplayObject* academy = build(42, kAcademy1, tile(6, 6));
    academy->getUserBuilding()->setState(1);
    // The upgrade ended 5 s before loading. initBuildState() then switches to the new level by
    // itself and leaves no bar or running state behind for updateLogic() to finish.
    academy->getUserBuilding()->setFinishtime(kNow - 5);
    const std::size_t before = server.received(326677).size();
    academy->initBuildState(false);
    EXPECT_EQ(academy->getUserBuilding()->getBuilding()->getBuildingid(), kAcademy2);
    EXPECT_FALSE(academy->isUpgrading());
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(academy->updateLogic(0.1f));
    // A later request proves the connection is live and that no finish went before it.
    OperationSceneServerLogic::requestCollectBuilding(42);
    ASSERT_TRUE(receivedCount(326685, server.received(326685).size() + 1));
    EXPECT_EQ(server.received(326677).size(), before);
}

TEST_F(BuildingTest, AZeroBuildTimeFinishesAtTheNextWholeSecond) {
    BuildDisplayObject* arena = build(43, kZeroBuild, tile(6, 6));
    // With a duration of 0 the bar is still made, so the finish goes the usual way through
    // updateLogic().
    arena->upgradeBuild(0.f);
    ASSERT_NE(arena->getBuildSprite()->getProgressBar(), nullptr);
    // The steps are added up and the end is looked at once a whole second is full: 0.5 is not
    // enough, 0.5 + 0.5 is.
    EXPECT_FALSE(arena->updateLogic(0.5f));
    EXPECT_TRUE(arena->updateLogic(0.5f));
    EXPECT_EQ(arena->getUserBuilding()->getBuilding()->getBuildingid(), kZeroBuild2);
}

TEST_F(BuildingTest, CollectBurstsCountTheIconsAndLandWithinTheSpread) {
    struct Case {
        int produced;
        int icons;
    };
    // The expected counts fit one icon up to 25, and above that produced / 25 in whole numbers
    // plus one: 26 gives 2, 250 gives 11, 499 gives 20. The cap of 20 holds for 5000, which would
    // otherwise give 201.
    const Case cases[] = {{25, 1}, {26, 2}, {250, 11}, {499, 20}, {5000, 20}};
    int bdid = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.produced);
        ++bdid;
        // Two tiles further for each case, so the 2 × 2 footprints do not overlap.
        BuildDisplayObject* factory = build(bdid, kFactory, tile(2 + 2 * (bdid - 51), 2));
        factory->getUserBuilding()->setResources(c.produced);
        // The account is carried from case to case, so the gain is measured against the food held
        // just before.
        const int food = myAccount->getFood();
        const std::size_t before = server.received(326685).size();
        factory->collectResource(1003);
        CollectAnimation* burst = factory->getBuildSprite()->getCollectAnimation();
        // The icons are counted straight after collecting. receivedCount() below steps frames,
        // during which they fly and disappear.
        ASSERT_EQ(static_cast<int>(burst->getChildren().size()), c.icons);
        EXPECT_EQ(myAccount->getFood(), food + c.produced);
        EXPECT_EQ(running(factory), "produce");
        ASSERT_TRUE(receivedCount(326685, before + 1));
        EXPECT_EQ(bodies(326685, before).back(), body({bdid}));
    }

    // Each icon lands within the spread, no higher than half its height above the start, and is gone by 1.49 s.
    BuildDisplayObject* factory = build(70, kFactory, tile(14, 14));
    // 499 gives the full 20 icons, so the bounds below are tried on as many landings as one burst
    // can have.
    factory->getUserBuilding()->setResources(499);
    factory->collectResource(1003);
    CollectAnimation* burst = factory->getBuildSprite()->getCollectAnimation();
    const engine::Vec2 start = factory->getBuildSprite()->getInfoPoint();
    const float spread = ScaleFactor::getIphoneIpadValue(100.f);
    std::vector<engine::Node*> icons;
    for (engine::Node* icon : burst->getChildren()) {
        // The burst lets go of an icon when it is done; the hold keeps it so that its landing
        // place can be read.
        icon->retain();
        icons.push_back(icon);
    }
    frames().setDt(0.01f);
    // 150 steps of 0.01 s make 1.5 s, just past the time in which the last icon has to be gone.
    for (int step = 0; step < 150; ++step) frames().step();
    EXPECT_EQ(burst->getChildren().size(), 0) << "every icon gone within 1.49 s";
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->getParent(), nullptr);
        // A removed icon keeps the position it landed on; the fixture frames are 8 high.
        const engine::Vec2 landed = icons[i]->getPosition();
        // The range is half open: a landing exactly at the left end is allowed, one exactly at the
        // right end is not.
        EXPECT_GE(landed.x, start.x - spread);
        EXPECT_LT(landed.x, start.x + spread);
        EXPECT_LE(landed.y, start.y + 4.f);
        // The lowest landing is 50 scaled units below the start. One unit is allowed for rounding,
        // and the 4 is again half of the frame's height.
        EXPECT_GT(landed.y, start.y - ScaleFactor::getIphoneIpadValue(50.f) - 1.f + 4.f);
        icons[i]->release();
    }
}

TEST_F(BuildingTest, CollectNoticeCollectsOnlyTheNamedFactoryWithEnough) {
    BuildDisplayObject* factory = build(80, kFactory, tile(4, 4));
    factory->getUserBuilding()->setResources(30);
    const int food = myAccount->getFood();
    // A building answers the notice only when the number in it is its own id. 81 belongs to no
    // building here, so nothing is collected; 80 then takes the 30 in stock. The notice is
    // delivered within the post, so no frame is needed.
    engine::NotificationCenter::getInstance()->postNotification("collectResouce", engine::Integer::create(81));
    EXPECT_EQ(myAccount->getFood(), food) << "another building's id";
    engine::NotificationCenter::getInstance()->postNotification("collectResouce", engine::Integer::create(80));
    EXPECT_EQ(myAccount->getFood(), food + 30);
}

TEST_F(BuildingTest, GrowthStagesAtTheirThresholds) {
    BuildDisplayObject* farm = build(90, kFarm, tile(4, 4), true);
    struct Case {
        int remaining;
        int stage;
    };
    // 100 s to ripen: fractions 0.1, 0.2, 0.21, 0.6, 0.61, 1.0.
    const Case cases[] = {{90, 7}, {80, 7}, {79, 8}, {40, 8}, {39, 9}, {0, 10}, {-5, 10}};
    for (const Case& c : cases) {
        // The stage follows from the share of the 100 s that has passed: 80 left is exactly 0.2
        // and still stage 7, 79 left is 0.21 and stage 8, 40 left is exactly 0.6 and still 8.
        // Nothing left, or less than nothing, is stage 10.
        farm->getUserBuilding()->setRipetime(TimeManager::getInstance()->getCurrentTime() + c.remaining);
        EXPECT_EQ(farm->growthStage(), c.stage) << c.remaining;
    }

    // The stepper moves one stage per call once the fraction passes a threshold.
    farm->getUserBuilding()->setRipetime(TimeManager::getInstance()->getCurrentTime() + 80);
    farm->changeBuildTimeline(7);
    farm->updateLogic(0.1f);
    EXPECT_EQ(farm->getCurrentTimeLine(), 7) << "exactly 0.2 stays";
    // Now 79 s are left, the share is 0.21, and the stepper goes on to stage 8.
    advanceClock(1);
    farm->updateLogic(0.1f);
    EXPECT_EQ(farm->getCurrentTimeLine(), 8);
    // The plot is ripe at once, and growthStage() would say 10, but the stepper passes through 9
    // first and needs a second call for 10. No stage's picture is skipped.
    advanceClock(79);
    farm->updateLogic(0.1f);
    EXPECT_EQ(farm->getCurrentTimeLine(), 9);
    farm->updateLogic(0.1f);
    EXPECT_EQ(farm->getCurrentTimeLine(), 10);
    EXPECT_EQ(running(farm), "cropstatus_4");
}

TEST_F(BuildingTest, AZeroRipeningTimeCountsAsRipeWithoutDividing) {
    BuildDisplayObject* farm = build(91, kZeroTimes, tile(4, 4));
    // Fifty seconds are still to go, yet with a total of 0 no share can be worked out. The plot
    // counts as fully grown instead.
    farm->getUserBuilding()->setRipetime(TimeManager::getInstance()->getCurrentTime() + 50);
    EXPECT_EQ(farm->growthStage(), 10);
    // Started at 9 because the stepper moves one stage per call, so a single call is enough to
    // reach 10.
    farm->changeBuildTimeline(9);
    farm->updateLogic(0.1f);
    EXPECT_EQ(farm->getCurrentTimeLine(), 10);
}

TEST_F(BuildingTest, SeedAndWateredHarvestSendTheirRequestsAndPayTheBonus) {
    BuildDisplayObject* farm = build(92, kFarm, tile(4, 4), true);
    // No ripening time is set, so the plot waits for seed, which is timeline 5.
    farm->initBuildState(false);
    EXPECT_EQ(farm->getCurrentTimeLine(), 5);
    EXPECT_EQ(running(farm), "need_ripping");

    const std::size_t seeds = server.received(326686).size();
    // Seeding sets the ripening time at once to now plus the row's 100 s and sends the request;
    // the plot does not wait for the answer.
    farm->digFarm();
    EXPECT_EQ(farm->getCurrentTimeLine(), 6);
    EXPECT_EQ(farm->getUserBuilding()->getRipetime(), TimeManager::getInstance()->getCurrentTime() + 100);
    EXPECT_TRUE(farm->updateLogic(0.1f)) << "the shovel frame of a fresh seeding";
    ASSERT_TRUE(receivedCount(326686, seeds + 1));
    EXPECT_EQ(bodies(326686, seeds).back(), body({92}));

    // Skips the growing, since gainFarm() refuses a plot that is not ripe.
    farm->finishRipe();
    ZQUserBuilding* record = farm->getUserBuilding();
    record->setHelps({7, 1, 1});  // watered by player 7
    const int food = myAccount->getFood();
    const std::size_t gains = server.received(326687).size();
    farm->gainFarm();
    // The yield of 50 plus 20 % of it, 10, makes 60. The percentage comes from the global that
    // SetUp writes, and it is paid because the first help value names a player.
    EXPECT_EQ(myAccount->getFood(), food + 60) << "50 and 20 % for the watering";
    EXPECT_EQ(record->getHelpForValue(0), 0);
    // Harvesting puts the plot back to its beginning: helper cleared, no ripening time, waiting
    // for seed. Without this the bonus would be paid for the next crop too.
    EXPECT_EQ(record->getRipetime(), 0);
    EXPECT_EQ(farm->getCurrentTimeLine(), 5);
    // The watered variant: the yield with the bonus percentage beside it.
    engine::Node* font = farm->getBuildSprite()->getSceneNode()->getChildByName("collectFrameRes");
    ASSERT_NE(font, nullptr);
    auto* amount = font->getChildByName<engine::Label*>("amount");
    ASSERT_NE(amount, nullptr);
    // The text shows the plain yield and the bonus as a percentage beside it, not the 60 that is
    // paid.
    EXPECT_EQ(amount->getString(), "50");
    auto* bonus = font->getChildByName<engine::Label*>("bonus");
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getString(), "+20%");
    EXPECT_EQ(farm->getBuildSprite()->getCollectAnimation()->getChildren().size(), 10);
    ASSERT_TRUE(receivedCount(326687, gains + 1));
    EXPECT_EQ(bodies(326687, gains).back(), body({92}));

    // A harvest that is not ripe does nothing.
    const int after = myAccount->getFood();
    // The ripening time is 0 since the first harvest, so a second call finds nothing ripe and pays
    // nothing.
    farm->gainFarm();
    EXPECT_EQ(myAccount->getFood(), after);
}

TEST_F(BuildingTest, NameLabelTogglesAndRisesOverAnUpgradeBar) {
    BuildDisplayObject* idle = build(100, kAcademy1, tile(4, 4));
    BuildDisplayObject* upgrading = build(101, kAcademy1, tile(10, 10));
    BuildSprite* a = idle->getBuildSprite();
    BuildSprite* b = upgrading->getBuildSprite();
    // true works as a switch, adding the label or taking it away again, whereas false only takes
    // it away and does nothing when there is none.
    a->showNameandLevel(true);
    ASSERT_NE(a->getNameNode(), nullptr);
    a->showNameandLevel(true);
    EXPECT_EQ(a->getNameNode(), nullptr) << "a second call removes it";
    a->showNameandLevel(false);
    EXPECT_EQ(a->getNameNode(), nullptr);
    // Shown once more, as the height without a bar is what the other building's label is compared
    // with.
    a->showNameandLevel(true);

    // 50 s left of the next level's 100 s start the bar at one half.
    upgrading->upgradeBuild(50.f);
    b->showNameandLevel(true);
    ASSERT_NE(b->getNameNode(), nullptr);
    // Both buildings use the same scene, so the difference in height comes from the bar alone.
    EXPECT_FLOAT_EQ(b->getNameNode()->getPosition().y - a->getNameNode()->getPosition().y,
                    ScaleFactor::getIphoneIpadValue(74.f));
    EXPECT_FLOAT_EQ(b->getProgressBar()->getAddProgress(), 0.5f);
}

TEST_F(BuildingTest, ArrowTimelineAndTheTouchAreaEdge) {
    BuildDisplayObject* coins = build(110, kCoins3, tile(4, 4));
    BuildSprite* sprite = coins->getBuildSprite();
    coins->pickup();
    ASSERT_NE(sprite->getArrowNode(), nullptr);
    // The scene's animation manager is kept as the node's user object, which is how a running
    // timeline can be asked for.
    auto* arrow = dynamic_cast<engine::AnimationManager*>(sprite->getArrowNode()->getUserObject());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getRunningSequenceName(), "turf_3");
    coins->putDown();
    EXPECT_EQ(sprite->getArrowNode(), nullptr);

    engine::Node* area = BuildSprite::getSubNodeByTag(BuildSprite::kTouchAreaTag, sprite->getSceneNode());
    ASSERT_NE(area, nullptr);
    // Takes a point in the touch box's own coordinates and sends it as a world position, so the
    // cases below can be read against the 80 × 40 box whatever the place and scale of the
    // building.
    auto touchAt = [&](float x, float y) {
        auto* touch = new engine::Touch();
        const engine::Vec2 world = area->convertToWorldSpace(engine::Vec2(x, y));
        touch->setTouchInfo(0, world, world);
        const bool inside = sprite->isTouchArea(touch);
        touch->release();
        return inside;
    };
    EXPECT_TRUE(touchAt(0.f, 0.f));
    EXPECT_TRUE(touchAt(80.f, 40.f)) << "the far edge counts as inside";
    EXPECT_FALSE(touchAt(80.5f, 20.f));
    EXPECT_FALSE(touchAt(-0.5f, 20.f));
}

TEST_F(BuildingTest, NewBuildingConfirmIsPostedOnceUntilTheMenuIsRebuilt) {
    NoticeCounter confirms("BuildSpriteNewBuildConfirmNoti");
    NoticeCounter cancels("BuildSpriteNewBuildCancelNoti");
    // Not examined itself: it makes (10, 10) a red place for the new building.
    build(120, kFactory, tile(10, 10));
    BuildDisplayObject* fresh = build(121, kFactory, tile(4, 4));
    // build() has already occupied the footprint, but a new building does not stand anywhere yet.
    // It is taken off the path map, as otherwise it would be in its own way.
    PathInfo::getInstance()->talkUpBuild(tile(4, 4), fresh->getMapSize(), 2028);
    fresh->setIsNew(true);
    fresh->pickup();
    fresh->moveTurf(engine::Vec2::ZERO);
    BuildSprite* sprite = fresh->getBuildSprite();
    ASSERT_NE(sprite->getBuildOkButton(), nullptr);
    ButtonNormal* first = sprite->getBuildOkButton();
    // Called for each step of a drag, so the menu must not be rebuilt while the place stays
    // equally good or bad; the same button pointer proves it.
    fresh->moveTurf(engine::Vec2::ZERO);
    EXPECT_EQ(sprite->getBuildOkButton(), first) << "the same validity keeps the menu";
    frames().step();
    // Three taps post one notice: the menu remembers that it has been confirmed until it is
    // rebuilt.
    for (int i = 0; i < 3; ++i) {
        touches.tap(centreOf(sprite->getBuildOkButton()));
        frames().step();
    }
    EXPECT_EQ(confirms.count, 1);

    // A red place rebuilds it with a grey confirm that posts nothing; a green one again with a live confirm.
    fresh->setTilePosition(tile(10, 10));
    fresh->moveTurf(engine::Vec2::ZERO);
    ASSERT_NE(sprite->getBuildOkButton(), nullptr);
    // The action is called directly, so it is the action itself, and not only the grey button,
    // that has to refuse a red place.
    sprite->actionNewConfirm();
    EXPECT_EQ(confirms.count, 1);
    fresh->setTilePosition(tile(4, 12));
    fresh->moveTurf(engine::Vec2::ZERO);
    // The rebuilt menu may confirm again, but once: two calls raise the count from 1 to 2.
    sprite->actionNewConfirm();
    sprite->actionNewConfirm();
    EXPECT_EQ(confirms.count, 2);

    frames().step();
    touches.tap(centreOf(sprite->getBuildCancelButton()));
    frames().step();
    EXPECT_EQ(cancels.count, 1);
    // The notice carries the building's id, so a listener knows which new building to drop.
    EXPECT_EQ(cancels.last, 121);
    fresh->removeNewBuildMenu();
    EXPECT_EQ(sprite->getBuildOkButton(), nullptr);
}

TEST_F(BuildingTest, StatusIndicatorsFollowTheBuildingsStateFrameByFrame) {
    struct Case {
        const char* what;
        int buildingid;
        // Brings a freshly placed building into the state under test; the loop then gives it a
        // single updateLogic() and looks at both indicators.
        std::function<void(BuildDisplayObject*)> arrange;
        bool tip;
        bool label;
    };
    const Case cases[] = {
        {"a full factory", kFactory, [](BuildDisplayObject* o) { o->getUserBuilding()->setResources(30); }, true, false},
        {"a factory below its collect amount", kFactory, [](BuildDisplayObject* o) { o->getUserBuilding()->setResources(0); }, false, false},
        {"a full factory with its name shown", kFactory,
         [](BuildDisplayObject* o) {
             // The stock alone would bring up the tip, as in the first case; the shown name keeps
             // it away.
             o->getUserBuilding()->setResources(30);
             o->getBuildSprite()->showNameandLevel(true);
         },
         false, false},
        {"a villa without a pet", 5701, [](BuildDisplayObject*) {}, false, true},
        {"a villa with a pet", 5701, [](BuildDisplayObject* o) { o->getUserBuilding()->setVillaPet(3); }, false, false},
        {"an academy without research", kAcademy1, [](BuildDisplayObject*) {}, false, true},
        {"an academy with its name shown", kAcademy1,
         [](BuildDisplayObject* o) { o->getBuildSprite()->showNameandLevel(true); }, false, false},
        {"an academy under upgrade", kAcademy1, [](BuildDisplayObject* o) { o->upgradeBuild(50.f); }, false, false},
        {"a love house without breeding", 5011, [](BuildDisplayObject*) {}, false, true},
        {"a love house whose egg waits", 5011,
         [](BuildDisplayObject*) {
             // Breeding belongs to the account's pets and not to one house, so this state stays
             // set for whatever comes after. The case therefore has to follow the one without
             // breeding.
             pets().setUpid(ownPet(61, 1001)->getUpid());
             pets().setFinishtime(0);
         },
         true, false},
    };
    int bdid = 130;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++bdid;
        BuildDisplayObject* o = build(bdid, c.buildingid, tile(2 + 2 * (bdid - 131), 14));
        c.arrange(o);
        o->updateLogic(0.1f);
        // Tip and label are checked together in each case, so one appearing in place of the other
        // is noticed. No case expects both.
        EXPECT_EQ(o->getBuildSprite()->getTips() != nullptr, c.tip);
        EXPECT_EQ(o->getBuildSprite()->getStateLabel() != nullptr, c.label);
    }
}

TEST_F(BuildingTest, ARunningBreedingShowsItsBarAndNoLabel) {
    BuildDisplayObject* love = build(180, 5011, tile(4, 4));
    // First without breeding, so that the label is there and the next call has to take it away,
    // not merely leave it out.
    love->updateLogic(0.1f);
    ASSERT_NE(love->getBuildSprite()->getStateLabel(), nullptr);
    ZQMyPetBreedInfo* pet = ownPet(62, 1001);
    ASSERT_NE(pet->getPetLove(), nullptr);
    pets().setUpid(62);
    // The bar shows (600 - 150) / 600 = 0.75.
    pets().setFinishtime(TimeManager::getInstance()->getCurrentTime() + 150);  // 450 of 600 s passed
    love->updateLogic(0.1f);
    EXPECT_EQ(love->getBuildSprite()->getStateLabel(), nullptr);
    ASSERT_NE(love->getBuildSprite()->getSecondBar(), nullptr);
    EXPECT_FLOAT_EQ(love->getBuildSprite()->getSecondBar()->getAddProgress(), 0.75f);
    EXPECT_EQ(love->getBuildSprite()->getTips(), nullptr);
}

TEST_F(BuildingTest, ALiftedFullFactoryShowsItsTipTheFrameAfterItIsPutDownAndTheTipCollects) {
    BuildDisplayObject* factory = build(140, kFactory, tile(4, 4));
    factory->getUserBuilding()->setResources(40);
    BuildSprite* sprite = factory->getBuildSprite();
    factory->pickup();
    sprite->showNameandLevel(true);  // lifting showed it; a second call hides it again
    // Stock and hidden name would allow the tip; being lifted is the one thing left that keeps it
    // away.
    factory->updateLogic(0.1f);
    EXPECT_EQ(sprite->getTips(), nullptr) << "lifted";
    factory->putDown();
    // putDown() does not add the tip itself. It comes from the next updateLogic(), which looks at
    // the state anew.
    EXPECT_EQ(sprite->getTips(), nullptr);
    factory->updateLogic(0.1f);
    ASSERT_NE(sprite->getTips(), nullptr) << "the frame after it is put down";
    frames().step();

    const int food = myAccount->getFood();
    const std::size_t before = server.received(326685).size();
    auto* touch = new engine::Touch();
    const engine::Vec2 at = centreOf(sprite->getTips()->getBody());
    touch->setTouchInfo(0, at, at);
    // The touch goes through in the order the town would send it, press and then release. The
    // press already marks the touch as dealt with, and after the release the stock of 40 is paid
    // and the tip is gone.
    EXPECT_TRUE(sprite->isTouchTipsBengen(touch));
    EXPECT_TRUE(sprite->getDealLogic());
    EXPECT_TRUE(sprite->isTouchTipsEnd(touch));
    touch->release();
    EXPECT_EQ(myAccount->getFood(), food + 40);
    EXPECT_EQ(sprite->getTips(), nullptr);
    ASSERT_TRUE(receivedCount(326685, before + 1));
    EXPECT_EQ(bodies(326685, before).back(), body({140}));
}

TEST_F(BuildingTest, AWateredPlotShowsWhoWateredItAndItsTipMarksTheHelpSeen) {
    BuildDisplayObject* farm = build(150, kFarm, tile(4, 4));
    BuildSprite* sprite = farm->getBuildSprite();
    ZQUserBuilding* record = farm->getUserBuilding();
    // The first help value is the player who watered, the third tells whether the help is still to
    // be seen: with 0 there is no tip, with 1 there is.
    record->setHelps({7, 0, 0});
    farm->updateLogic(0.1f);
    EXPECT_EQ(sprite->getTips(), nullptr) << "already seen";
    record->setHelps({7, 0, 1});
    farm->updateLogic(0.1f);
    ASSERT_NE(sprite->getTips(), nullptr);
    frames().step();

    const std::size_t before = server.received(326713).size();
    auto* touch = new engine::Touch();
    const engine::Vec2 at = centreOf(sprite->getTips()->getBody());
    touch->setTouchInfo(0, at, at);
    // This tip acts on the press and needs no release: it goes away, the floating text shows up,
    // and the request follows.
    EXPECT_TRUE(sprite->isTouchTipsBengen(touch));
    touch->release();
    EXPECT_EQ(sprite->getTips(), nullptr);
    EXPECT_NE(sprite->getSceneNode()->getChildByName("collectFrameRes"), nullptr);
    ASSERT_TRUE(receivedCount(326713, before + 1));
    // The second number of the body is the building's id.
    EXPECT_EQ(bodies(326713, before).back(), body({2050, 150}));
}

TEST_F(BuildingTest, AVisitorWatersOnlyAsFriendOrGuildMemberWithinTheDailyLimit) {
    fixtures().scene("res/all/ccbi/farmland_watering.ccbi",
                     R"({"sceneFile": 1, "root": {"class": "Node"}, "sequences": [{"name": "idle", "duration": 0.5}]})");
    NoticeCounter water("HELP_WATER");
    struct Case {
        const char* what;
        int myGuild;
        int theirGuild;
        int wateredBy;
        bool can;
        bool grey;
        int posted;  // 0: nothing
    };
    // The can is there on a plot nobody has watered and is grey for a stranger. Two zeros are not
    // a common guild, so the second case counts as a stranger too. The notice says why nothing was
    // watered: -1 for a stranger, -2 for the daily limit.
    const Case cases[] = {
        {"neither friend nor guild member", 0, 0, 0, true, true, -1},
        {"both without a guild", 0, 0, 0, true, true, -1},
        {"another guild", 4, 5, 0, true, true, -1},
        {"the same guild, over the daily limit", 4, 4, 0, true, false, -2},
        {"an already watered plot", 4, 4, 9, false, false, 0},
    };
    int bdid = 160;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++bdid;
        // Starts each case from a fresh visited account, so the guild set for the case before has
        // no effect.
        AccountManager::getInstance()->resetVisitAccout();
        ASSERT_NE(visitAccount, nullptr);
        visitAccount->setUid(777);
        visitAccount->setGuid(c.theirGuild);
        myAccount->setGuid(c.myGuild);
        BuildDisplayObject* farm = build(bdid, kFarm, tile(2 + 2 * (bdid - 161), 6));
        farm->getUserBuilding()->setHelps({c.wateredBy, 0, 0});
        farm->getUserBuilding()->setRipetime(TimeManager::getInstance()->getCurrentTime() + 50);
        // true puts the building into the view of a visitor, which is what makes the watering can
        // appear.
        farm->initBuildState(true);
        farm->changeBuildTimeline(7);
        for (int i = 0; i < 3; ++i) farm->updateLogic(0.1f);
        GreySprite* can = farm->getBuildSprite()->getWaterSprite();
        ASSERT_EQ(can != nullptr, c.can);
        // A watered plot has no can, so there is nothing to touch and the rest of the case is left
        // out.
        if (can == nullptr) continue;
        EXPECT_EQ(can->isGray(), c.grey);
        frames().step();
        auto* touch = new engine::Touch();
        const engine::Vec2 at = centreOf(can);
        touch->setTouchInfo(0, at, at);
        const int before = water.count;
        EXPECT_TRUE(farm->getBuildSprite()->touchWaterBangen(touch));
        farm->getBuildSprite()->touchWaterEnd(touch);
        touch->release();
        // Press and release together post one notice. The counter runs on through the cases, hence
        // the difference.
        EXPECT_EQ(water.count, before + 1);
        EXPECT_EQ(water.last, c.posted);
    }
}

TEST_F(BuildingTest, ARipeTreeShowsItsHarvestTipWhoseReleaseOpensTheTreesWindow) {
    struct Case {
        int buildingid;
        const char* window;
    };
    int bdid = 170;
    for (const Case& c : {Case{5801, "HeartTreeUI"}, Case{5901, "GemTreeUI"}}) {
        SCOPED_TRACE(c.window);
        ++bdid;
        BuildDisplayObject* tree = build(bdid, c.buildingid, tile(2 + 2 * (bdid - 171), 8));
        BuildSprite* sprite = tree->getBuildSprite();
        // One second short of ripe. After the clock has moved by that second the ripening time
        // equals the current time, and that already counts as ripe.
        tree->getUserBuilding()->setRipetime(TimeManager::getInstance()->getCurrentTime() + 1);
        tree->updateLogic(0.1f);
        EXPECT_EQ(sprite->getTips(), nullptr) << "not ripe yet";
        advanceClock(1);
        tree->updateLogic(0.1f);
        ASSERT_NE(sprite->getTips(), nullptr);
        frames().step();
        auto* touch = new engine::Touch();
        const engine::Vec2 at = centreOf(sprite->getTips()->getBody());
        touch->setTouchInfo(0, at, at);
        // The press may be accepted as long as it does not deal with the touch yet; the window
        // opens on the release.
        EXPECT_FALSE(sprite->isTouchTipsBengen(touch) && sprite->getDealLogic()) << "a press alone opens nothing";
        EXPECT_TRUE(sprite->isTouchTipsEnd(touch));
        touch->release();
        EXPECT_TRUE(sprite->getDealLogic());
        BaseWindow* window = WindowManager::getInstance()->getTopWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), c.window);
        // Closed at once, as the next case asks for the top window and must not find this one.
        window->removeThisByTimer(0.f);
    }
}

TEST_F(BuildingTest, IconNodesFollowTheResearchSpec) {
    fixtures().scene("res/ccbi/research.ccbi", R"({"sceneFile": 1, "root": {"class": "Node"},
      "sequences": [{"name": "grow", "duration": 1}, {"name": "grow_small", "duration": 1}]})");
    fixtures().scene("res/ccbi/plain.ccbi", R"({"sceneFile": 1, "root": {"class": "Node"},
      "sequences": [{"name": "idle", "duration": 2}]})");
    struct Case {
        const char* spec;
        bool made;
        const char* timeline;  // the one running; "" for none, nullptr for a picture
    };
    // The spec is a picture, or a scene file with an optional timeline after a comma. "grow" runs
    // grow_small because that scene has such a variant; "idle" has none and runs as it is. Without
    // a name after the file the node is made but nothing runs, and without a file there is no
    // node.
    const Case cases[] = {
        {"icon_research.png", true, nullptr},
        {"missing.png", false, ""},
        {"res/ccbi/research.ccbi,grow", true, "grow_small"},
        {"res/ccbi/plain.ccbi,idle", true, "idle"},
        {"res/ccbi/plain.ccbi", true, ""},
        {"res/ccbi/plain.ccbi,", true, ""},
        {",idle", false, ""},
        {"res/ccbi/missing.ccbi,idle", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        engine::Node* node = BuildSprite::createIconNode(c.spec);
        ASSERT_EQ(node != nullptr, c.made);
        if (node == nullptr) continue;
        if (c.timeline == nullptr) {
            ASSERT_NE(dynamic_cast<engine::Sprite*>(node), nullptr);
            // The frame is 32 × 16, yet both sides come out as 64 scaled units: each side is
            // scaled on its own, so the picture's proportions are not kept.
            const engine::Size side = node->getBoundingBox().size;
            EXPECT_FLOAT_EQ(side.width, ScaleFactor::getIphoneIpadValue(64.f));
            EXPECT_FLOAT_EQ(side.height, ScaleFactor::getIphoneIpadValue(64.f));
            continue;
        }
        auto* manager = dynamic_cast<engine::AnimationManager*>(node->getUserObject());
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->getRunningSequenceName(), c.timeline);
    }

    BuildSprite* sprite = build(190, kFactory, tile(4, 4))->getBuildSprite();
    EXPECT_FLOAT_EQ(sprite->getTimelineDuration("produce"), 1.f);
    // An unknown timeline has the duration 0 and is no error, so waiting for it ends at once.
    EXPECT_FLOAT_EQ(sprite->getTimelineDuration("no_such"), 0.f);
}

TEST_F(BuildingTest, TheAcademyShowsTheRunningResearchWithItsPictureAndBar) {
    fixtures().scene("res/ccbi/research.ccbi", R"({"sceneFile": 1, "root": {"class": "Node", "children": [
        {"class": "Node", "tag": 5858, "size": [20, 20]}]},
      "sequences": [{"name": "grow", "duration": 1}, {"name": "grow_small", "duration": 1}]})");
    BuildDisplayObject* academy = build(200, kAcademy1, tile(4, 4));
    BuildSprite* sprite = academy->getBuildSprite();
    academy->updateLogic(0.1f);
    ASSERT_NE(sprite->getStateLabel(), nullptr) << "no research: the invitation";

    ZQResearchInfoLevel* research = openResearch(8108);  // next level takes 60 s
    ASSERT_NE(research, nullptr);
    research->getResearchInfo()->setIcon("res/ccbi/research.ccbi,grow");
    research->setState(1);
    // 15 s left of the 60 the level takes, so 45 / 60 = 0.75 on the bar.
    research->setFinishtime(kNow + 15);
    academy->updateLogic(0.1f);
    EXPECT_EQ(sprite->getStateLabel(), nullptr);
    engine::Node* icon = sprite->getResearchIcon();
    ProgressSprite* bar = sprite->getSecondBar();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(sprite->getShownResearch(), 8108);
    EXPECT_FLOAT_EQ(bar->getAddProgress(), 0.75f);
    EXPECT_EQ(running(academy), "produce");
    // At the bar's left end, moved left and up by half of the picture's frame child and of the bar.
    EXPECT_EQ(icon->getAnchorPoint(), engine::Vec2(1.f, 0.f));
    // Half the bar's width leads from its middle to its left end, and the further 10 is half of
    // the 20 wide child with tag 5858 in the scene above.
    EXPECT_FLOAT_EQ(icon->getPosition().x, -bar->getContentSize().width * 0.5f - 10.f);
    EXPECT_FLOAT_EQ(icon->getPosition().y, bar->getPosition().y + bar->getContentSize().height * 0.5f);

    // An upgrade hides both; its end rebuilds the building and keeps them.
    academy->getUserBuilding()->setFinishtime(kNow + 50);
    // The research goes on during the upgrade, so its picture and bar are hidden and not removed;
    // the next checks use the same pointers.
    academy->upgradeBuild(50.f);
    academy->updateLogic(0.1f);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(bar->isVisible());
    academy->finishUpgrade();
    // Finishing the upgrade makes a new scene node. The picture has to be moved over to it, or it
    // would go with the old one.
    EXPECT_EQ(sprite->getResearchIcon(), icon);
    EXPECT_EQ(icon->getParent(), sprite->getSceneNode());
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(sprite->getSecondBar()->isVisible());

    // The clock is at kNow + 5, so 10 of the 60 s remain.
    advanceClock(5);
    academy->updateLogic(0.1f);
    EXPECT_NEAR(sprite->getSecondBar()->getAddProgress(), 1.f - 10.f / 60.f, 1e-5);

    // Another research takes the place of the shown one.
    ZQResearchInfoLevel* other = openResearch(8111);
    ASSERT_NE(other, nullptr);
    other->getResearchInfo()->setIcon("icon_research.png");
    other->setState(1);
    // 3 s from the clock's present time. The first research is still running here too, and the
    // sprite has to show the new one with its own picture.
    other->setFinishtime(kNow + 8);
    academy->updateLogic(0.1f);
    EXPECT_EQ(sprite->getShownResearch(), 8111);
    ASSERT_NE(sprite->getResearchIcon(), nullptr);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(sprite->getResearchIcon()), nullptr);

    // Due: both go; past due, the invitation comes back.
    research->setState(0);
    // The clock reaches kNow + 8, the very second in which the second research is due. Picture and
    // bar go, but the invitation is not shown yet.
    advanceClock(3);
    academy->updateLogic(0.1f);
    EXPECT_EQ(sprite->getResearchIcon(), nullptr);
    EXPECT_EQ(sprite->getSecondBar(), nullptr);
    EXPECT_EQ(sprite->getStateLabel(), nullptr);
    // One second past due the academy counts as free again: the label returns and the building
    // goes back to its idle timeline.
    advanceClock(1);
    academy->updateLogic(0.1f);
    EXPECT_NE(sprite->getStateLabel(), nullptr);
    EXPECT_EQ(running(academy), "idle");
}

TEST_F(BuildingTest, AResearchWithABadIconSpecOrNoTimeStillCountsWithoutItsPicture) {
    struct Case {
        const char* spec;
        int riid;
        float fraction;
    };
    // The bar depends on the running research, not on whether its picture could be made: 15 s left
    // of 60 give 0.75 with either bad spec. With no total time the bar is full, so nothing is
    // divided by 0.
    const Case cases[] = {
        {",grow", 8108, 0.75f},
        {"missing.png", 8108, 0.75f},
        {"icon_research.png", 8300, 1.f},  // a level row without a research time
    };
    int bdid = 210;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        ++bdid;
        // Drops the research of the case before, which would otherwise still belong to the
        // account. It has to come before build(), so that the building belongs to the new account.
        freshAccount();
        BuildDisplayObject* academy = build(bdid, kAcademy1, tile(2 + 2 * (bdid - 211), 10));
        ZQResearchInfoLevel* research = openResearch(c.riid);
        ASSERT_NE(research, nullptr);
        research->getResearchInfo()->setIcon(c.spec);
        research->setState(1);
        research->setFinishtime(kNow + 15);
        academy->updateLogic(0.1f);
        BuildSprite* sprite = academy->getBuildSprite();
        ASSERT_NE(sprite->getSecondBar(), nullptr);
        EXPECT_FLOAT_EQ(sprite->getSecondBar()->getAddProgress(), c.fraction);
        // Ended by its state and not by the clock: the finish time still lies ahead, and the bar
        // must go all the same.
        research->setState(0);
        academy->updateLogic(0.1f);
        EXPECT_EQ(sprite->getSecondBar(), nullptr) << "the bar goes with the research";
        EXPECT_EQ(sprite->getResearchIcon(), nullptr);
    }
}

TEST_F(BuildingTest, TheConfirmMenuCuesTheTutorials) {
    NoticeCounter cues("NOVICE_POCKER_CURSOR_MAP_BUILD");
    struct Case {
        const char* what;
        int state;
        int newuser;
        int buildingid;
        bool featureGuide;
        int taskStep;  // 0: no task guide runs
        bool cancelGrey;
        int notices;
        bool confirmReportsStep1;
    };
    // Three sources can cue: the tutorial, a feature guide and the task guide. The stages 104, 107
    // and 113 cue only with the building listed for them, so 113 passes over the gem tree. In the
    // last row the tutorial and the feature guide give one notice each, and the task guide, though
    // at 97010, adds none.
    const Case cases[] = {
        {"no tutorial", 0, 0, kFactory, false, 0, false, 0, false},
        {"the account in its tutorial", 9, 0, kAcademy1, false, 0, true, 1, false},
        {"stage 104 with a food factory", 0, 104, kFactory, false, 0, true, 1, false},
        {"stage 104 with another building", 0, 104, kAcademy1, false, 0, false, 0, false},
        {"stage 107 with a love house", 0, 107, 5011, false, 0, true, 1, false},
        {"stage 113 with a heart tree", 0, 113, 5801, false, 0, true, 1, false},
        {"stage 113 with a gem tree", 0, 113, 5901, false, 0, false, 0, false},
        {"a feature guide", 0, 0, kFactory, true, 0, false, 1, true},
        {"the task guide asking for a building", 0, 0, kFactory, false, 97010, false, 1, false},
        {"the task guide at another step", 0, 0, kFactory, false, 97011, false, 0, false},
        {"the tutorial and a feature guide", 9, 0, kFactory, true, 97010, true, 2, true},
    };
    int bdid = 220;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++bdid;
        myAccount->setState(c.state);
        myAccount->setNewuser(c.newuser, false, false);
        GuideScriptManager* guide = myAccount->getPGuideScriptManager();
        // Both guides are stopped and given their steps anew, as the account is the same in each
        // case and a guide left from the one before would cue as well.
        guide->stopScript();
        guide->setScriptVector(c.featureGuide ? std::vector<int>{engine::test::guide::kParkedStep} : std::vector<int>{});
        ScriptManager* task = myAccount->getPScriptManager();
        task->stopScript();
        task->setScriptVector(c.taskStep != 0 ? std::vector<int>{c.taskStep} : std::vector<int>{});
        BuildSprite* sprite = build(bdid, c.buildingid, tile(2 + 2 * (bdid - 221), 16))->getBuildSprite();
        const int before = cues.count;
        sprite->addNewBuildMenu(false);
        ASSERT_NE(sprite->getBuildCancelButton(), nullptr);
        // The tutorial takes the way out by greying the cancel button. A feature guide or the task
        // guide alone leaves it live.
        EXPECT_EQ(sprite->getBuildCancelButton()->getIsGray(), c.cancelGrey);
        EXPECT_FALSE(sprite->getBuildOkButton()->getIsGray());
        EXPECT_EQ(cues.count - before, c.notices);
        // The confirm button gets type 1 in the two cases with a feature guide, and not for the
        // tutorial or the task guide.
        EXPECT_EQ(sprite->getBuildOkButton()->getButtonType() == 1, c.confirmReportsStep1);
        sprite->addNewBuildMenu(false);
        EXPECT_EQ(cues.count - before, c.notices) << "an unchanged menu cues nothing again";
    }
}

TEST_F(BuildingTest, ARemovedBuildingFloatsItsRewardFromWhereItStoodThenGoes) {
    BuildDisplayObject* academy = build(230, kAcademy1, tile(4, 4));
    BuildSprite* sprite = academy->getBuildSprite();
    // Held so that its parent can still be asked for after the map has let go of it.
    sprite->retain();
    engine::Node* scene = sprite->getSceneNode();
    const engine::Vec2 from = scene->getPosition();
    objects.erase(std::find(objects.begin(), objects.end(), academy));  // the removal releases it
    academy->removeBuildAndGetExp();
    EXPECT_FALSE(scene->isVisible()) << "the picture goes at once";
    // The text hangs on the sprite and not on the scene node, because the children of a hidden
    // node are not drawn either. It takes over the scene node's position and scale to appear in
    // the same place.
    engine::Node* font = sprite->getChildByName("collectFont");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getPosition(), from);
    EXPECT_FLOAT_EQ(font->getScale(), scene->getScale());
    // Experience: the tinted icon with a smaller, lighter copy on it.
    auto* icon = font->getChildByName<engine::Sprite*>("icon");
    auto* glow = font->getChildByName<engine::Sprite*>("iconGlow");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(icon->getColor(), engine::Color3B(0, 168, 230));
    EXPECT_EQ(glow->getColor(), engine::Color3B(24, 227, 255));
    EXPECT_EQ(glow->getPosition(), icon->getPosition());
    EXPECT_LT(glow->getBoundingBox().size.width, icon->getBoundingBox().size.width);
    auto* amount = font->getChildByName<engine::Label*>("amount");
    ASSERT_NE(amount, nullptr);
    // The level 1 row gives 5 experience.
    EXPECT_EQ(amount->getString(), "5");
    EXPECT_FLOAT_EQ(font->getContentSize().width,
                    amount->getBoundingBox().size.width + icon->getBoundingBox().size.width);

    font->retain();
    frames().setDt(0.25f);
    // Ends when the sprite has left the map; the limit of 20 frames, 5 s, keeps the test from
    // hanging if it never does.
    for (int i = 0; i < 20 && sprite->getParent() != nullptr; ++i) frames().step();
    EXPECT_EQ(sprite->getParent(), nullptr) << "removed from the map once the text has risen";
    EXPECT_EQ(font->getParent(), nullptr);
    // The rise is 50 scaled units cut down to a whole number, hence the two casts; without them
    // the comparison would fail wherever the scaled value has a fraction.
    EXPECT_FLOAT_EQ(font->getPosition().y - from.y, static_cast<float>(static_cast<int>(ScaleFactor::getIphoneIpadValue(50.f))));
    font->release();
    sprite->release();
}

TEST_F(BuildingTest, ARemovedBuildingWhoseTextIsDroppedWithItsSceneStillGoes) {
    BuildDisplayObject* academy = build(231, kAcademy1, tile(4, 4));
    objects.erase(std::find(objects.begin(), objects.end(), academy));  // the removal releases it
    frames().step();  // the creation's autorelease is done with
    academy->retain();
    // The two holds are the one from build(), which the erased list no longer accounts for, and
    // the one just taken.
    ASSERT_EQ(academy->getReferenceCount(), 2u);
    academy->removeBuildAndGetExp();
    // The removal uses up the hold from build(), yet the count stays at 2, since the object must
    // live until its text has finished.
    EXPECT_EQ(academy->getReferenceCount(), 2u) << "the building holds itself while its text rises";
    // The map goes before the text has risen: its action, and with it the callback, are dropped.
    academy->getBuildSprite()->removeFromParentAndCleanup(true);
    // The callback at the end of the rise can no longer come, so the hold has to be let go in
    // another way. Otherwise the count would stay at 2 and the building would never be freed.
    frames().step();
    EXPECT_EQ(academy->getReferenceCount(), 1u) << "the building's hold on itself is let go";
    academy->release();
}

TEST_F(BuildingTest, DecorationsAndTheBrightHighlight) {
    fixtures().scene("humanhouse_zzz.ccbi", R"({"sceneFile": 1, "root": {"class": "Node"}, "sequences": [{"name": "none", "duration": 1}]})");
    fixtures().scene("res/all/ccbi/gusetbook_newmessage.ccbi",
                     R"({"sceneFile": 1, "root": {"class": "Node"}, "sequences": [{"name": "idle", "duration": 1}]})");
    BuildDisplayObject* house = build(240, kAcademy1, tile(4, 4));
    BuildSprite* sprite = house->getBuildSprite();
    sprite->addSleepAnimation();
    engine::Node* marks = sprite->getSleepNode();
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->getPosition(), engine::Vec2(50.f, 60.f)) << "at the anchor child";
    EXPECT_EQ(dynamic_cast<engine::AnimationManager*>(marks->getUserObject())->getRunningSequenceName(), "none");
    // Rebuilds the scene node. A decoration has to be carried over to the new node, so both the
    // same pointer and the new parent are checked.
    house->finishUpgrade();
    EXPECT_EQ(sprite->getSleepNode(), marks) << "kept across a rebuild";
    EXPECT_EQ(marks->getParent(), sprite->getSceneNode());
    sprite->removeSleepAnimation();
    EXPECT_EQ(sprite->getSleepNode(), nullptr);
    EXPECT_EQ(sprite->getSceneNode()->getChildrenCount(), 3) << "anchor, touch box and burst only";

    sprite->addGusetBookState(true);
    engine::Node* badge = sprite->getGuestBookBadge();
    ASSERT_NE(badge, nullptr);
    // Asking twice keeps the one badge and does not stack a second on it.
    sprite->addGusetBookState(true);
    EXPECT_EQ(sprite->getGuestBookBadge(), badge);
    EXPECT_FLOAT_EQ(badge->getScale(), 0.2f);
    EXPECT_EQ(badge->getPosition(), sprite->getInfoPoint());
    EXPECT_EQ(dynamic_cast<engine::AnimationManager*>(badge->getUserObject())->getRunningSequenceName(), "idle");
    sprite->addGusetBookState(false);
    EXPECT_EQ(sprite->getGuestBookBadge(), nullptr);

    // The highlight reaches two levels of sprites below the scene root, and only while on.
    fixtures().scene("res/ccbi/sprites.ccbi", R"({"sceneFile": 1, "root": {"class": "Node", "children": [
        {"class": "Sprite", "name": "one", "frame": {"name": "turf_yes.png"}, "children": [
          {"class": "Sprite", "name": "two", "frame": {"name": "turf_yes.png"}, "children": [
            {"class": "Sprite", "name": "three", "frame": {"name": "turf_yes.png"}}]}]}]}})");
    auto* bright = engine::GLProgram::createWithByteArrays("v", "f");
    // The highlight finds its program in the cache under this name. The sources are placeholders,
    // since only the pointers are compared.
    engine::GLProgramCache::getInstance()->addGLProgram(bright, "bright");
    engine::GLProgram* plain =
        engine::GLProgramCache::getInstance()->getGLProgram(engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    BuildSprite* special = BuildSprite::create();
    map->addChild(special);
    ASSERT_TRUE(special->initWithParam("res/ccbi/sprites.ccbi", 241, engine::Size(1, 1)));
    auto* one = special->getSceneNode()->getChildByName<engine::Sprite*>("one");
    ASSERT_NE(one, nullptr);
    auto* two = one->getChildByName<engine::Sprite*>("two");
    auto* three = two->getChildByName<engine::Sprite*>("three");
    // Taken from the third level, which the highlight does not reach, so it can serve as the
    // untouched program in the checks below.
    engine::GLProgram* own = three->getGLProgram();
    // Putting down without having picked up must leave the programs alone.
    special->putdownSpecialBuild();
    EXPECT_EQ(one->getGLProgram(), own) << "nothing to undo";
    special->pickupSpecialBuild();
    EXPECT_TRUE(special->getSelectedSpecial());
    EXPECT_EQ(one->getGLProgram(), bright);
    EXPECT_EQ(two->getGLProgram(), bright);
    EXPECT_EQ(three->getGLProgram(), own);
    special->putdownSpecialBuild();
    EXPECT_FALSE(special->getSelectedSpecial());
    // Putting down sets the standard program from the cache on both levels; it does not bring back
    // a remembered one.
    EXPECT_EQ(one->getGLProgram(), plain);
    EXPECT_EQ(two->getGLProgram(), plain);
}

TEST_F(BuildingTest, TheShopOffersTheGemGiftFirstAndTheHeartGiftTheFrameAfterItIsTaken) {
    NoticeCounter arrows("Gems_And_Hearts_Arrow");
    GoodsManager* goods = myAccount->getPGoodsManager();
    // Opens both gifts: each can be received from now on and ends in 1000 s.
    for (int id : {100, 104}) {
        ASSERT_NE(goods->getGoodsInfoForGoodsid(id), nullptr);
        goods->getGoodsInfoForGoodsid(id)->setNextreceive(kNow);
        goods->getGoodsInfoForGoodsid(id)->setEndtime(kNow + 1000);
    }
    BuildDisplayObject* shop = build(250, 5021, tile(4, 4));
    BuildSprite* sprite = shop->getBuildSprite();
    shop->updateLogic(0.1f);
    ASSERT_NE(sprite->getTips(), nullptr);
    // With both gifts open the gem gift wins. The tag is the id of the resource given, 1001 here
    // and 1004 for the hearts.
    EXPECT_EQ(sprite->getTips()->getTag(), 1001);
    goods->getGoodsInfoForGoodsid(100)->setNextreceive(kNow + 500);  // taken
    // One call exchanges the tip: the old one goes and the heart gift's comes in the same step.
    shop->updateLogic(0.1f);
    ASSERT_NE(sprite->getTips(), nullptr);
    EXPECT_EQ(sprite->getTips()->getTag(), 1004);

    frames().step();
    auto* touch = new engine::Touch();
    const engine::Vec2 at = centreOf(sprite->getTips()->getBody());
    touch->setTouchInfo(0, at, at);
    // The release alone opens the shop; no press is sent before it here.
    EXPECT_TRUE(sprite->isTouchTipsEnd(touch));
    touch->release();
    EXPECT_TRUE(sprite->getDealLogic());
    auto* window = dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(window, nullptr);
    // The shop opens on the tab of the gift in the tip, 1502 being the gcid of the heart goods.
    EXPECT_EQ(window->getTab(), 1502);
    EXPECT_EQ(window->getSource(), 6);
    EXPECT_EQ(arrows.count, 1);
    EXPECT_EQ(arrows.last, 1527);
    window->removeThisByTimer(0.f);

    // Taken as well: its next time of receiving lies 500 s ahead.
    goods->getGoodsInfoForGoodsid(104)->setNextreceive(kNow + 500);
    shop->updateLogic(0.1f);
    EXPECT_EQ(sprite->getTips(), nullptr) << "both taken";
}

TEST_F(BuildingTest, TheArenaInvitesUntilTodaysFightsReachTheVipAllowance) {
    myAccount->setVip(1);
    // Makes sure that the tables lead to an allowance of 3, since the cases below are chosen
    // around that number.
    ASSERT_EQ(myAccount->getVipValue("FUNCTION_ARENA_DALIY_NUMBER"), 3);
    BuildDisplayObject* arena = build(260, kZeroBuild, tile(4, 4));
    BuildSprite* sprite = arena->getBuildSprite();
    struct Case {
        int fought;
        bool label;
    };
    // One building serves all four cases, so the label must not only appear at 0 and stay at 2 but
    // also be taken away at 3, where the allowance is used up. More fights than allowed behave
    // like exactly enough.
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.fought);
        myAccount->getUserCount()->setLDailyarena(c.fought);
        arena->updateLogic(0.1f);
        EXPECT_EQ(sprite->getStateLabel() != nullptr, c.label);
    }
}

TEST_F(BuildingTest, AnUnbuildableSceneFileLeavesTheNodeOut) {
    // A scene that can be built but has neither the anchor nor the touch box, nor any timeline.
    fixtures().scene("res/ccbi/bare.ccbi", R"({"sceneFile": 1, "root": {"class": "Node"}})");
    struct Case {
        const char* file;
        bool built;
    };
    for (const Case& c : {Case{"res/ccbi/missing.ccbi", false}, Case{"res/ccbi/bare.ccbi", true}}) {
        SCOPED_TRACE(c.file);
        BuildSprite* sprite = BuildSprite::create();
        scene()->addChild(sprite);
        // A missing file makes initWithParam() return false and leaves the scene node null; the
        // sprite itself stays usable, and the calls below must get along without the node.
        EXPECT_EQ(sprite->initWithParam(c.file, 1, engine::Size(2, 2)), c.built);
        EXPECT_EQ(sprite->getSceneNode() != nullptr, c.built);
        // Without the scene node, or without its 9999 and 8080 children, every call is skipped or falls back.
        sprite->changeBuildState("idle");
        sprite->showNameandLevel(true);
        sprite->addProgress(0.5f, 10.f);
        sprite->pickup();
        sprite->addCollectFont(5, 1003, true, nullptr);
        sprite->digFarm();
        // Without an anchor child the info point falls back to 12 scaled units above the sprite's
        // origin, so tips and texts still have a place.
        EXPECT_EQ(sprite->getInfoPoint(), engine::Vec2(0.f, ScaleFactor::getIphoneIpadValue(12.f)));
        auto* touch = new engine::Touch();
        touch->setTouchInfo(0, engine::Vec2::ZERO, engine::Vec2::ZERO);
        // Without a touch box no point counts as inside, not even the origin.
        EXPECT_FALSE(sprite->isTouchArea(touch));
        touch->release();
        EXPECT_EQ(sprite->getAouchAreaPoint(), engine::Vec2::ZERO);
        sprite->removeFromParent();
    }
}

}  // namespace
