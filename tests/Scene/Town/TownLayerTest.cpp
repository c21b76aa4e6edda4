// Tests of the island layer on a fixture map: map and camera, buildings and figures, the frame step, touches, visits and teardown.
#include "Net/IslandRequestsFixture.h"

#include "Features/Social/PlayerGuestbook.h"
#include "UI/WindowManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/Town/BaseLayer.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationPetMenu.h"
#include "Scene/Town/SoldierSprite.h"
#include "Foundation/ScaleFactor.h"
#include "UI/ClewFont.h"
#include "UI/GreySprite.h"
#include "UI/ScrollViewMap.h"
#include "engine/base/Boxed.h"
#include "engine/base/Random.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"

#include "support/fakes/FakeServer.h"
#include "support/fakes/Frame.h"
#include "support/town/FigureFixtures.h"
#include "support/town/TownMaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Kind;
using town_test::gidRows;
using town_test::latticeText;
using town_test::staggeredMap;

// SetUp stores this scene as res/ccbi/b.ccbi. The lottery tree tests read the sequence names idle
// and idle_free back through getRunningTimeline, so those two names have to stay as they are
// spelled here.
constexpr const char* kScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
    {"class": "Node", "tag": 9999, "position": [50, 60]},
    {"class": "Node", "tag": 8080, "position": [10, 0], "size": [80, 40]}]},
  "sequences": [{"name": "idle", "duration": 1}, {"name": "idle_free", "duration": 1}, {"name": "produce", "duration": 1},
    {"name": "update", "duration": 1}, {"name": "building", "duration": 1}, {"name": "need_ripping", "duration": 1},
    {"name": "seeding", "duration": 1}, {"name": "cropstatus_1", "duration": 1}]})";

// The lattice is 20 tiles wide and 40 rows high. Every building the tests place lies inside it,
// the farthest at (14, 30), and the brute-force search in the touch test walks all 800 tiles.
constexpr int kMapW = 20;
constexpr int kMapH = 40;
// Tests give this uid to the visited account and later look for it in the watering request and in
// the guest book window, which shows that the visited player was addressed and not the own one.
constexpr int kGuestUid = 777;

/** A layer derived as the town and the visit derive theirs. */
class IslandLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(IslandLayer)
};

// Builds a touch from a world point and derives the UI point from it, so that both forms name the
// same spot. The touch is autoreleased, so use it at once or retain it. Fingers that are down
// together need different ids.
engine::Touch* touchAt(const engine::Vec2& world, int id = 0) {
    auto* t = new engine::Touch();
    t->setTouchInfo(id, engine::Director::getInstance()->convertToUI(world), world);
    t->autorelease();
    return t;
}

// A test first fills an account, then calls island() to build the layer from it, and then drives
// the layer with step(), touches or posted notices. Whatever is added to the account later reaches
// the map only through the layer's own triggers, such as setRecomputePets or the new_pet_add_scene
// notice.
class TownLayerTest : public net_test::IslandRequestsTest {
protected:
    // Catalogue rows: academy 6101 (2 × 2) and 6102 its next level; lottery tree 6251, guest
    // book 6381, visitors' board 6391; farm plot 6291; villa 6371; people house 6351 and pet house 6361.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        registerFightNodeLoaders();
        // Writes and loads the tables and makes the account. The art written below has to match
        // the rsbase names in those tables.
        writeTables();
        fixtures().scene("res/ccbi/b.ccbi", kScene);
        town_test::writePetArt(fixtures(), "petbreed_10", {{"idle_rb", 2}, {"walk_rb", 2}, {"walk_rt", 2}, {"idle_rt", 2}});
        fixtures().sheet("user_map_left.plist", {{"user_map_left.png", 700, 500}}, engine::Size(700, 500));
        fixtures().sheet("user_map_right.plist", {{"user_map_right.png", 500, 480}}, engine::Size(500, 480));
        fixtures().sheet("common.plist", {{"common_x.png", 4, 4}}, engine::Size(4, 4));
        fixtures().tmx("user_map.tmx", staggeredMap(kMapW, kMapH, gidRows(kMapW, kMapH, 101)));
        // Jack gets art although peopleInfo has no row for him. When he is absent in the figure
        // test, the missing row is therefore the cause and not a missing sheet.
        for (const char* name : {"hero", "elsa", "jack"}) {
            fixtures().sheet(std::string(name) + "_rsbase.plist",
                             {{std::string(name) + "_idle_rb_0.png", 8, 8}, {std::string(name) + "_walk_rb_0.png", 8, 8},
                              {"character_shadow.png", 8, 4}},
                             engine::Size(64, 16));
        }
        // A fatal assertion inside connectGame returns only from connectGame itself. This wrapper
        // makes SetUp stop as well, so nothing after it runs on a half-made connection.
        ASSERT_NO_FATAL_FAILURE(connectGame(server, connection, logic));
        // This is the ppid of the hero's row in peopleInfo, and the tests look the player's own
        // figure up by it.
        myAccount->setPpid(9001);
        // With a fixed seed the rand48 draws begin at the same point in every test, whatever ran
        // before.
        engine::rand48::srand48(5);
    }
    void TearDown() override {
        // The order matters. The layer goes first, then the path searches its figures started are
        // given time to end, and only then are the logic and the town singletons released. The
        // pointer is null when a test has removed the layer itself or never built one.
        if (layer != nullptr) layer->removeFromParentAndCleanup(true);
        layer = nullptr;
        frames().step();
        letSearchesEnd(60000);
        if (logic) logic->release();
        releaseTownSingletons();
        IslandRequestsTest::TearDown();
    }

    // Writes the rows first, then reloads all tables so that the rows are read, and makes the
    // account last, so that it never meets the tables of an earlier test.
    void writeTables() {
        auto row = [](int id, int btid, int level, int w, const std::string& extra = "") {
            return town_test::buildingRow(id, btid, level, w, extra);
        };
        // 6101 and 6102 share btid 2021, so two placed buildings can be of one type while their
        // catalogue rows differ. Only 6102 has a build time and only 6291 a ripening time.
        rows("building.sc", "building",
             row(6101, 2021, 1, 2) + "," + row(6102, 2021, 2, 2, R"(,"buildtime":100)") + "," + row(6251, 2025, 1, 1) + "," +
                 row(6381, 2038, 1, 1) + "," + row(6391, 2039, 1, 1) + "," + row(6291, 2029, 1, 1, R"(,"ripetime":100)") +
                 "," + row(6371, 2037, 1, 1) + "," + row(6351, 2035, 1, 1) + "," + row(6361, 2036, 1, 1) + "," +
                 row(6221, 2022, 1, 1));
        // Each btid used in the building rows above has its entry here. A new building row with a
        // new btid needs one too.
        rows("buildingType.sc", "buildingType",
             R"({"btid":2021},{"btid":2022},{"btid":2025},{"btid":2029},{"btid":2035},{"btid":2036},{"btid":2037},{"btid":2038},{"btid":2039})");
        // Elsa and Jack each have a key and Rome has none. Together with the people rows below
        // this gives the figure test three outcomes: shown, unlocked but without a row, and
        // without a record.
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":6301,"unkey":"FUNCTION_NPC_SHOW_ELSA"},{"gfid":6302,"unkey":"FUNCTION_NPC_SHOW_JACK"},
                {"gfid":6304,"unkey":"FUNCTION_GUESTBOOK","target":"TXT_GUESTBOOK_LOCKED"})");
        // The NO_HOUSE texts are what getSay returns in the figure test. They differ from each
        // other, so the test can tell whose text was cleared.
        rows("peopleInfo.sc", "peopleInfo",
             R"({"ppid":9001,"name":"H","rsbase":"hero","say":[{"home":{"NO_HOUSE":"HERO_SAY"},"buildingtips":[]}]},
                {"ppid":5021,"name":"E","rsbase":"elsa","say":[{"home":{"NO_HOUSE":"ELSA_SAY"},"buildingtips":[]}]})");
        // The rsbase has to agree with the name petbreed_10 under which SetUp writes the pet art.
        rows("petsBreed.sc", "petsBreed",
             R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"rsbase":"petbreed_10.ccbi"})");
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        PathInfo::getInstance()->setCpidVec({101});
    }

    /** The island layer of `account`, set up and filled as a derived layer does, in the running scene. */
    BaseLayer* island(ZQAccount* account, bool visited = false) {
        // The account must hold its buildings and pets before this call, because the add calls
        // below read them from it. An earlier layer has to be removed beforehand, since the
        // pointer to it is overwritten here.
        readTownMapOnce();
        layer = IslandLayer::create();
        // This is an EXPECT because the function returns a value, and a gtest ASSERT can only be
        // used where the function returns void.
        EXPECT_NE(layer, nullptr);
        // The account and the visit flag are set before anything is added, so that the map is
        // filled for the right player and in the right mode.
        layer->setCurrentAccount(account);
        layer->setVisitParner(visited);
        layer->createDigBatches();
        scene()->addChild(layer);
        // The map comes before the buildings, since fixed sprites become children of the tile map
        // and positions are computed on its lattice.
        layer->addMap();
        // Set once more between the map and everything that stands on it, so that buildings, pets
        // and people are all placed under the same list.
        PathInfo::getInstance()->setCpidVec({101});
        layer->addBuilds();
        layer->addSoldiers();
        // People follow the buildings because a figure's home is one of the building objects:
        // Elsa's home, for example, is the academy.
        layer->addPerson();
        layer->addNPC();
        return layer;
    }
    // One step is the layer's update, then the path finder's check for finished work, then a frame
    // of the same length. With the default of 0.05 s, 20 steps make a second. Tests that call
    // update(0.f) directly run the layer's part alone, with no time passing and no frame between
    // cause and check.
    void step(int n = 1, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) {
            layer->update(dt);
            FindPathManager::getInstance()->checkOperationExcute();
            frames().step(dt);
        }
    }
    // bdid identifies this one building, while buildingid picks its catalogue row: (11, 6101, 4,
    // 6) is building 11 made from row 6101 with its tile at (4, 6). The result is null if the
    // account makes no building, and then no position is set.
    static ZQUserBuilding* placeAt(ZQAccount* account, int bdid, int buildingid, int x, int y) {
        ZQUserBuilding* b = account->getPBuildManager()->createUserBuildById(bdid, buildingid);
        if (b != nullptr) {
            b->setX(x);
            b->setY(y);
        }
        return b;
    }
    // Searches by type, not by bdid, and returns the first match, or null if no fixed sprite has
    // that type. A test with two fixed buildings of one type would only ever get the first.
    BuildSprite* fixedSprite(int btid) const {
        for (BuildSprite* s : layer->getFixedBuildSprites()) {
            if (s->getbtid() == btid) return s;
        }
        return nullptr;
    }
    // Gives the world point at which a tap hits the building. The centre is taken in the node's
    // own space, (40, 20) for a box of 80 × 40, and then converted, so the camera's scale and
    // offset are included. Without a touch box the sprite's own size is used.
    static engine::Vec2 boxCentre(BuildSprite* sprite) {
        engine::Node* box = BuildSprite::getSubNodeByTag(BuildSprite::kTouchAreaTag, sprite->getSceneNode());
        const engine::Node* node = box != nullptr ? box : sprite;
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    /** The walking pets of new owned pets, stepped until each has a figure on the map. */
    void ownPets(int n, int firstUpid = 1) {
        // The ids run on from firstUpid: ownPets(3, 4) makes the pets 4, 5 and 6. The loop itself
        // only adds them to the account, so call it before island().
        for (int i = 0; i < n; ++i) ownPet(firstUpid + i, 1001);
    }

    FakeServer server{Kind::Game};
    DispatchMessageManager* connection = nullptr;
    // Filled by connectGame. The fixture gives its reference back in TearDown, which checks for
    // null in case the connection was never made.
    OperationSceneServerLogic* logic = nullptr;
    // Holds no reference; the scene the layer was added to keeps it alive. A test that removes the
    // layer must set this to null or build a new island, or TearDown would use a dead pointer.
    BaseLayer* layer = nullptr;
};

// The expected sizes come from the two sheets of SetUp: the widths add up, 700 + 500, while the
// height is that of the left half alone, 500 and not the 480 of the right half.
TEST_F(TownLayerTest, TheMapFillsTheViewAndTheCameraZoomsWithinItsRange) {
    island(myAccount);
    const engine::Size view = engine::Director::getInstance()->getVisibleSize();
    EXPECT_FLOAT_EQ(layer->getMapWidth(), 1200.f) << "both halves' source widths";
    EXPECT_FLOAT_EQ(layer->getMapHeight(), 500.f) << "the left half's source height";
    // The larger of the two ratios is taken so that the map covers the view in both directions.
    // For a view of 960 × 640 the ratios are 0.8 and 1.28, so fit is 1.28, the zoom floor 1.92 and
    // the ceiling 6.4; fit grown by a fifth is 1.536 and gets raised to the floor.
    const float fit = std::max(view.width / 1200.f, view.height / 500.f);
    ScrollViewMap* camera = layer->getScrollView();
    ASSERT_NE(camera, nullptr);
    // The fit scale grown by a fifth lies below the floor, so the camera holds the container at 1.5 × fit.
    EXPECT_FLOAT_EQ(camera->getZoomScale(), 1.5f * fit);
    EXPECT_FLOAT_EQ(layer->getMapContainer()->getScale(), 1.5f * fit);
    EXPECT_EQ(camera->getParent(), layer);
    EXPECT_FLOAT_EQ(camera->getMinZoomScale(), 1.5f * fit);
    EXPECT_FLOAT_EQ(camera->getMaxZoomScale(), 5.f * fit);
    const engine::Vec2 low = camera->minContainerOffset();
    // The wanted x offset is -1200, but it may not pass the lower bound: a bound of -1000 gives
    // -1000, a bound of -1500 leaves -1200. The y expression below comes to 0 for any bound.
    EXPECT_FLOAT_EQ(camera->getContentOffset().x, std::max(-1200.f, low.x)) << "towards the right end, kept inside the bounds";
    EXPECT_FLOAT_EQ(camera->getContentOffset().y, std::min(0.f, std::max(0.f, low.y)));
    EXPECT_EQ(layer->getTileMap()->getParent(), layer->getMapContainer());
    EXPECT_EQ(layer->getTileMap()->getLocalZOrder(), BaseLayer::kTopZ);
    EXPECT_FLOAT_EQ(MapManager::getInstance()->getMapContentWidth(), 1200.f);
}

TEST_F(TownLayerTest, ABrokenSheetOrMapGivesTheFallbacksAndNoCrash) {
    // The cases break the sheet at ever earlier points, from a frame lacking one key to text that
    // is no property list. Every one has to end in a zero size.
    struct Case {
        const char* why;
        std::string plist;
    } cases[] = {
        {"no sourceSize", R"(<?xml version="1.0"?><plist version="1.0"><dict><key>frames</key><dict>
            <key>half.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></dict></dict></plist>)"},
        {"no such frame", R"(<?xml version="1.0"?><plist version="1.0"><dict><key>frames</key><dict></dict></dict></plist>)"},
        {"no frames at all", R"(<?xml version="1.0"?><plist version="1.0"><dict></dict></plist>)"},
        {"not a property list", "garbage"},
    };
    // All cases write to the same file name, so each call has to read the sheet as it is now and
    // not reuse the previous result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fixtures().file("half.plist", c.plist);
        const engine::Size size = BaseLayer::getSourceSizeByPlist("half");
        EXPECT_FLOAT_EQ(size.width, 0.f);
        EXPECT_FLOAT_EQ(size.height, 0.f);
    }
    EXPECT_FLOAT_EQ(BaseLayer::getSourceSizeByPlist("missing").width, 0.f);

    // A map without the layer "layer" still loads; positions are the "no conversion" (-1, -1).
    fixtures().tmx("user_map.tmx", staggeredMap(kMapW, kMapH, gidRows(kMapW, kMapH, 101), 64, 32, "other"));
    // With the left sheet unreadable the map's width is 0 + 500.
    fixtures().file("user_map_left.plist", "garbage");
    // A building is placed as well, so that adding it and the three steps below also run on a map
    // where no tile has a position.
    placeAt(myAccount, 11, 6101, 4, 6);
    island(myAccount);
    EXPECT_FLOAT_EQ(layer->getMapWidth(), 500.f) << "the left half counts as zero";
    EXPECT_EQ(MapManager::getInstance()->getTilePosition(3, 3), engine::Vec2(-1.f, -1.f));
    step(3);
}

// The two academies become building objects with a footprint; the tree, guest book and board
// become fixed sprites. One island holds both kinds, so the test also checks that neither list
// takes in the other's buildings.
TEST_F(TownLayerTest, BuildingsBecomeObjectsOnTheLatticeOrFixedSprites) {
    placeAt(myAccount, 11, 6101, 4, 6);
    ZQUserBuilding* upgrading = placeAt(myAccount, 12, 6102, 8, 10);
    // State 1 with a finish time still ahead is an upgrade in progress, which is what makes the
    // building take up a work queue.
    upgrading->setState(1);
    upgrading->setFinishtime(kNow + 50);
    placeAt(myAccount, 21, 6251, 14, 30);
    placeAt(myAccount, 22, 6381, 5, 9);
    placeAt(myAccount, 23, 6391, 2, 12);
    // Read before the island is built, because adding the buildings is what raises the count.
    const int busyBefore = myAccount->getCurrentWork();
    island(myAccount);

    ASSERT_EQ(layer->getBuildArr().size(), 2);
    EXPECT_EQ(layer->getBuildArr().at(0)->getBuildDisBdid(), 11);
    EXPECT_EQ(layer->getBuildArr().at(0)->getLeftTopTile(), engine::Vec2(4.f, 6.f));
    EXPECT_FALSE(PathInfo::getInstance()->isWalkPointBuild(4, 6)) << "the academy's footprint is in the walk map";
    EXPECT_TRUE(PathInfo::getInstance()->isWalkPointBuild(14, 30)) << "a fixed sprite takes no footprint";
    EXPECT_EQ(myAccount->getCurrentWork(), busyBefore + 1) << "the building under upgrade holds a work queue";
    // Both academies have btid 2021, and the lookup gives the first one added. Type 2036 has a
    // catalogue row but stands nowhere on the island, hence the null below.
    EXPECT_EQ(layer->getBuildByBtid(2021), layer->getBuildArr().at(0));
    EXPECT_EQ(layer->getBuildByBtid(2036), nullptr);

    // The drawing order of a fixed sprite is ten times its row plus its column: the tree at (14,
    // 30) gets 314, the guest book at (5, 9) gets 95 and the board at (2, 12) gets 122.
    struct Fixed {
        int btid;
        int z;
    } fixed[] = {{2025, 30 * 10 + 14}, {2038, 9 * 10 + 5}, {2039, 12 * 10 + 2}};
    ASSERT_EQ(layer->getFixedBuildSprites().size(), 3);
    for (const Fixed& f : fixed) {
        SCOPED_TRACE(f.btid);
        BuildSprite* s = fixedSprite(f.btid);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getParent(), layer->getTileMap());
        EXPECT_EQ(s->getLocalZOrder(), f.z);
    }

    // A new server id reaches the building object holding the temporary one.
    post("NEW_BUILD_BDID", BuildBdidType::create(11, 4711));
    // Building 11 now answers to 4711, while building 12 keeps its id, so the notice changes just
    // the object whose id it names.
    EXPECT_EQ(layer->getBuildArr().at(0)->getBuildDisBdid(), 4711);
    EXPECT_EQ(layer->getBuildArr().at(1)->getBuildDisBdid(), 12);
}

// The menu's building shows whether a rebuild took place. It stays null after the first notice,
// when the academy is selected, and becomes the plot's model once the plot named in the notice is
// also the selected building.
TEST_F(TownLayerTest, ASownPlotRebuildsTheMenuOnlyWhenItIsTheSelectedBuilding) {
    placeAt(myAccount, 31, 6291, 10, 20);
    placeAt(myAccount, 11, 6101, 4, 6);
    island(myAccount);
    BuildDisplayObject* plot = layer->getBuildByBtid(2029);
    BuildDisplayObject* academy = layer->getBuildByBtid(2021);
    layer->setCurrentSelectBuild(academy);
    post("FarmBuildSeed", plot);
    EXPECT_EQ(layer->getBuildMenu()->getBuilding(), nullptr) << "not the selected building";
    layer->setCurrentSelectBuild(plot);
    post("FarmBuildSeed", plot);
    EXPECT_EQ(layer->getBuildMenu()->getBuilding(), plot->getUserBuilding());
    layer->setCurrentSelectBuild(nullptr);
}

TEST_F(TownLayerTest, FiguresAppearOnlyForUnlockedKeysOnceEachAndWithAPeopleRow) {
    // In these tests state 0 means unlocked. Jack is unlocked too, so that only his missing people
    // row keeps him away.
    GameFunctionManager* functions = myAccount->getPGameFunctionManager();
    functions->getUserGameFunctionForUnkey("FUNCTION_NPC_SHOW_ELSA")->setState(0);
    functions->getUserGameFunctionForUnkey("FUNCTION_NPC_SHOW_JACK")->setState(0);  // 5024 has no people row
    // The academy is Elsa's home. The people house is left out, so the hero has none.
    placeAt(myAccount, 11, 6101, 4, 6);
    island(myAccount);

    ASSERT_EQ(layer->getFigures().size(), 2) << "the hero and Elsa; Jack has no row, Rome no record";
    EXPECT_NE(layer->getHeroObject(9001), nullptr);
    NPCAndHeroObject* elsa = layer->getHeroObject(5021);
    ASSERT_NE(elsa, nullptr);
    EXPECT_EQ(elsa->getHomeBuild(), layer->getBuildByBtid(2021));
    EXPECT_TRUE(elsa->gethasHouse());
    EXPECT_EQ(layer->getHeroObject(9001)->getHomeBuild(), nullptr) << "no people house on the island";
    EXPECT_EQ(layer->getHeroObject(5024), nullptr);

    // On the own island the hero offers the upgrade tip, as there is nothing to put down.
    SoldierSprite* hero = layer->getHeroObject(9001)->getFigureSprite();
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(hero->getUpgradeTip(), nullptr);
    EXPECT_EQ(hero->getPutDownTip(), nullptr);

    // Both ways of adding a figure are tried again, the whole round and a single call for Elsa.
    // Neither may add a second one, and the single call reports this with null.
    layer->addNPC();
    EXPECT_EQ(layer->addNPCAndHero(5021, true, 2021), nullptr);
    EXPECT_EQ(layer->getFigures().size(), 2) << "never twice for one ppid";

    // A placed building's person stops asking for it.
    EXPECT_EQ(elsa->getSay(), "ELSA_SAY");
    // The notice carries a ppid. Only Elsa's text is emptied; the hero's has to survive.
    post("CreateBuildNotice", engine::Integer::create(5021));
    EXPECT_EQ(elsa->getSay(), "");
    EXPECT_EQ(layer->getHeroObject(9001)->getSay(), "HERO_SAY");
}

TEST_F(TownLayerTest, ATouchResolvesToTheNearestTileCentre) {
    island(myAccount);
    engine::TMXTiledMap* map = layer->getTileMap();
    MapManager* maps = MapManager::getInstance();
    // An independent answer to compare with: it measures the distance to all 800 tile centres and
    // keeps the smallest. On a tie the strict comparison keeps the tile found first, going row by
    // row.
    auto nearestOverAll = [&](const engine::Vec2& p) {
        engine::Vec2 best;
        float d = std::numeric_limits<float>::max();
        for (int y = 0; y < kMapH; ++y) {
            for (int x = 0; x < kMapW; ++x) {
                const float e = maps->getTilePosition(x, y).distance(p);
                if (e < d) {
                    d = e;
                    best = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
                }
            }
        }
        return best;
    };
    // Points around tile centres, near corners where the rough tile can be a row off.
    const engine::Vec2 offsets[] = {{0, 0}, {20, 6}, {-20, -6}, {30, 0}, {0, 15}, {-31, 1}, {10, -14}};
    int roughOff = 0;
    // Even and odd rows are both tried because a staggered map shifts every other row. The tiles
    // lie away from the border, so each has all its neighbours.
    for (int y : {6, 7, 12, 13}) {
        for (int x : {3, 8}) {
            for (const engine::Vec2& o : offsets) {
                // Distances are compared in the map's own space and the touch is given in world
                // space. The conversion between them carries the camera's scale and offset, which
                // the layer has to undo.
                const engine::Vec2 local = maps->getTilePosition(x, y) + o;
                const engine::Vec2 world = map->convertToWorldSpace(local);
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " +(" + std::to_string(o.x) + "," + std::to_string(o.y) + ")");
                const engine::Vec2 got = layer->getTileByTouch(touchAt(world));
                EXPECT_EQ(got, nearestOverAll(local));
                // The rough tile can have fractions, so it is floored before the comparison.
                const engine::Vec2 rough = maps->getTileByLayerPosition(world);
                if (engine::Vec2(std::floor(rough.x), std::floor(rough.y)) != got) ++roughOff;
            }
        }
    }
    // Guards the test itself. If the rough tile were right for all 56 touches, the layer's
    // correction would never have been exercised and the checks above would prove little.
    EXPECT_GT(roughOff, 0) << "the table should hold touches whose rough tile is off";
}

TEST_F(TownLayerTest, TwoFingersCountAsMovedAtOnce) {
    island(myAccount);
    // The ids differ, so the layer sees two fingers and not one finger twice.
    engine::Touch* a = touchAt({100, 100}, 1);
    engine::Touch* b = touchAt({300, 120}, 2);
    layer->onTouchesBegan({a}, nullptr);
    EXPECT_FALSE(layer->getTouchesMoved());
    EXPECT_TRUE(layer->getTouchDown());
    layer->onTouchesBegan({b}, nullptr);
    EXPECT_TRUE(layer->getSeveralTouches());
    // Neither touch has been moved since it began, so the flag can only come from the number of
    // fingers.
    layer->onTouchesMoved({a, b}, nullptr);
    EXPECT_TRUE(layer->getTouchesMoved()) << "with two fingers no distance is needed";
    layer->onTouchesEnded({a, b}, nullptr);

    // One finger needs more than 50 scaled points.
    engine::Touch* c = touchAt({100, 100}, 3);
    // A new touch has to clear the moved flag left by the two fingers, or the first check below
    // would fail.
    layer->onTouchesBegan({c}, nullptr);
    c->moveTo(engine::Director::getInstance()->convertToUI({110, 100}), {110, 100});
    layer->onTouchesMoved({c}, nullptr);
    EXPECT_FALSE(layer->getTouchesMoved());
    // The finger ends 2 points past the limit, counted from where it went down. From its last
    // position at 110 the way is 8 points short of the limit, so the check also shows that the
    // first 10 points are not forgotten.
    c->moveTo(engine::Director::getInstance()->convertToUI({100 + ScaleFactor::getIphoneIpadValue(50.f) + 2, 100}),
              {100 + ScaleFactor::getIphoneIpadValue(50.f) + 2, 100});
    layer->onTouchesMoved({c}, nullptr);
    EXPECT_TRUE(layer->getTouchesMoved());
}

TEST_F(TownLayerTest, ADigBatchGoesToTheNearestPetOrARandomOneOrWaits) {
    struct Case {
        const char* why;
        int pets;
        bool fingerDown;
        bool nearestExpected;
    } cases[] = {
        {"no pets: the batch waits", 0, false, false},
        {"the nearest pet able to seed", 3, false, true},
        {"a finger is down: a random pet", 3, true, false},
    };
    // The ids run on across the cases, so no case reuses the pets of an earlier one: the second
    // case gets 1 to 3, the third 4 to 6.
    int upid = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        freshAccount();
        PathInfo::getInstance()->setCpidVec({101});
        ZQUserBuilding* plot = placeAt(myAccount, 31, 6291, 10, 20);
        ownPets(c.pets, upid);
        upid += c.pets;
        // The layer of the previous case is still there. It is removed, and its path searches are
        // given time to end, before the next island is built.
        if (layer != nullptr) {
            layer->removeFromParentAndCleanup(true);
            letSearchesEnd(60000);
        }
        island(myAccount);
        ASSERT_EQ(static_cast<int>(layer->getSoldiers().size()), c.pets);
        step(2);
        // The touch begins before the batch is handed out, since the finger being down is what
        // switches the choice from nearest to random.
        if (c.fingerDown) layer->onTouchesBegan({touchAt({5, 5})}, nullptr);
        engine::Vector<BuildDisplayObject*> batch;
        batch.pushBack(layer->getBuildByBtid(2029));
        ASSERT_EQ(batch.front()->getUserBuilding(), plot);
        // The pet nearest to the plot when the step runs, measured as the layer measures.
        SoldierDisplayObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        const engine::Vec2 at = MapManager::getInstance()->getTilePosition(batch.front()->getLeftTopTile());
        for (SoldierDisplayObject* p : layer->getSoldiers()) {
            // Pets that cannot seed or have no figure are passed over, because the expected pet
            // has to be one that may take the batch.
            if (!p->canSeed() || p->getFigureSprite() == nullptr) continue;
            const float d = MapManager::getInstance()->getTilePosition(p->getFigureSprite()->getLeftTopTile()).distance(at);
            if (d < best) {
                best = d;
                nearest = p;
            }
        }
        layer->addDigBatch(batch);
        // Posed pets draw no random numbers in their step, however far their searches got, so
        // the pick below is the step's only draw from the shared generator.
        for (SoldierDisplayObject* p : layer->getSoldiers()) p->setIsSelect(true);
        // Seed the shared generator so that the random pick is not the nearest pet.
        int seed = 0;
        // Tries seeds until the first draw from 0 to 2 is not the nearest pet's index. Each trial
        // uses up a draw, so the seed found is set again afterwards and the layer's own draw
        // repeats the one just tested. If the layer drew from another range or drew more often,
        // this prediction would no longer hold.
        if (c.fingerDown && nearest != nullptr) {
            const ssize_t nearestIndex = layer->getSoldiers().getIndex(nearest);
            for (seed = 1; seed < 100; ++seed) {
                engine::random::seed(static_cast<unsigned>(seed));
                if (engine::random::randomInt(0, c.pets - 1) != nearestIndex) break;
            }
            engine::random::seed(static_cast<unsigned>(seed));
        }
        // Calls update directly with no time passing, so the pets stay where they were measured
        // and no other frame work comes between.
        layer->update(0.f);
        if (c.pets == 0) {
            EXPECT_EQ(layer->getDigBatches().size(), 1u);
            continue;
        }
        EXPECT_TRUE(layer->getDigBatches().empty());
        // All pets are counted, so a batch given to two of them would fail as well as one given to
        // none.
        int seeding = 0;
        SoldierDisplayObject* seeder = nullptr;
        for (SoldierDisplayObject* p : layer->getSoldiers()) {
            if (!p->getDigBatch().empty()) {
                ++seeding;
                seeder = p;
            }
        }
        EXPECT_EQ(seeding, 1);
        if (c.nearestExpected) {
            EXPECT_EQ(seeder, nearest);
        } else {
            EXPECT_NE(seeder, nearest);
        }
        layer->onTouchesEnded({}, nullptr);
    }
}

TEST_F(TownLayerTest, AReleasedPetLeavesInTheNextStepAndThePetMenuForgetsIt) {
    ownPets(2);
    island(myAccount);
    ASSERT_EQ(layer->getSoldiers().size(), 2);
    SoldierDisplayObject* going = layer->getSoldiers().at(0);
    // The pet, and below its figure, are retained because the test still looks at them after the
    // layer has let them go.
    going->retain();
    SoldierSprite* figure = going->getFigureSprite();
    ASSERT_NE(figure, nullptr);
    figure->retain();
    // The menu is made to refer to the pet that is about to leave, so that the null further down
    // shows it was cleared.
    layer->getPetMenu()->setSolderobject(going);
    step(1);
    going->setIsRelease(true);
    EXPECT_EQ(layer->getSoldiers().size(), 2) << "still there until the step sees it";
    step(1);
    EXPECT_EQ(layer->getSoldiers().size(), 1);
    EXPECT_FALSE(layer->getSoldiers().contains(going));
    EXPECT_EQ(layer->getPetMenu()->getSolderobject(), nullptr);
    EXPECT_EQ(figure->getParent(), nullptr);
    figure->release();
    going->release();

    // The released-pet field marks the pet and reruns the assignment in the same step.
    SoldierDisplayObject* other = layer->getSoldiers().at(0);
    // Here the pet is named by its upid and not marked directly. One step later it has to carry
    // the mark itself.
    layer->setReleasedPet(other->getSoldierData()->getUpid());
    step(1);
    EXPECT_TRUE(other->getIsNeedRelease());
}

TEST_F(TownLayerTest, AStepHoldsItsFiguresOnlyWhileItRuns) {
    // The step keeps its pet and figure lists from frame to frame; the references in them must
    // still go back when each step ends, or a pet that left would never be freed.
    ownPets(2);
    island(myAccount);
    ASSERT_EQ(layer->getSoldiers().size(), 2);
    step(1);
    // Counts are taken after one step and compared after three more. A reference left behind in
    // each frame would make them grow.
    std::vector<std::pair<engine::Ref*, unsigned>> held;
    for (SoldierDisplayObject* p : layer->getSoldiers()) held.emplace_back(p, p->getReferenceCount());
    for (NPCAndHeroObject* f : layer->getFigures()) held.emplace_back(f, f->getReferenceCount());
    step(3);
    for (const auto& [object, count] : held) EXPECT_EQ(object->getReferenceCount(), count);

    SoldierDisplayObject* going = layer->getSoldiers().at(0);
    going->retain();
    // This count includes the test's own reference and the layer's. A drop of exactly one means
    // that the layer's went and that no list kept between frames still holds the pet.
    const unsigned before = going->getReferenceCount();
    going->setIsRelease(true);
    step(1);
    ASSERT_FALSE(layer->getSoldiers().contains(going));
    EXPECT_EQ(going->getReferenceCount(), before - 1) << "only this test holds the pet that left";
    // Now the last reference of the test goes too. The step that follows would meet a freed pet if
    // the layer still listed it anywhere.
    going->release();
    step(1);
    EXPECT_EQ(layer->getSoldiers().size(), 1);
}

TEST_F(TownLayerTest, PetsAssignedAtTheStartOfAStepTakeThatStepsDigBatch) {
    placeAt(myAccount, 31, 6291, 10, 20);
    island(myAccount);
    ASSERT_TRUE(layer->getSoldiers().empty());
    engine::Vector<BuildDisplayObject*> batch;
    batch.pushBack(layer->getBuildByBtid(2029));
    layer->addDigBatch(batch);
    // A first update without pets shows that the batch is kept in the queue and not dropped.
    layer->update(0.f);
    EXPECT_EQ(layer->getDigBatches().size(), 1u);

    // The pet assignment runs before the batch is handed out, in the same step.
    ownPet(1, 1001);
    // Asks for a new assignment in the next update. Without it the pet would be in the account but
    // not on the map, as it was added after the island was built.
    layer->setRecomputePets(true);
    layer->update(0.f);
    ASSERT_EQ(layer->getSoldiers().size(), 1);
    EXPECT_TRUE(layer->getDigBatches().empty());
    EXPECT_FALSE(layer->getSoldiers().at(0)->getDigBatch().empty());
}

TEST_F(TownLayerTest, TheLotteryTreeOfAVisitedIslandIsLeftAlone) {
    AccountManager::getInstance()->resetVisitAccout();
    placeAt(visitAccount, 21, 6251, 3, 7);
    // A free draw that is already due would make the tree of the own island play idle_free. Here
    // the timeline has to stay what it was before the steps.
    visitAccount->getUserCount()->setLotteryfreetime(kNow - 10);
    island(visitAccount, true);
    const std::string before = fixedSprite(2025)->getRunningTimeline();
    step(2);
    EXPECT_NE(before, "idle_free");
    EXPECT_EQ(fixedSprite(2025)->getRunningTimeline(), before);
}

TEST_F(TownLayerTest, APetLeavingTheMapIsNeverGivenADigBatch) {
    placeAt(myAccount, 31, 6291, 10, 20);
    ownPets(1);
    island(myAccount);
    ASSERT_EQ(layer->getSoldiers().size(), 1);
    step(2);
    // The pet is marked before the batch is queued, so both are pending in the same update. The
    // pet has to be gone before the batch looks for a taker.
    layer->getSoldiers().at(0)->setIsRelease(true);
    engine::Vector<BuildDisplayObject*> batch;
    batch.pushBack(layer->getBuildByBtid(2029));
    layer->addDigBatch(batch);
    layer->update(0.f);
    EXPECT_TRUE(layer->getSoldiers().empty());
    EXPECT_EQ(layer->getDigBatches().size(), 1u) << "the batch waits for a pet that stays";
    // A new pet arrives (the account still lists the old one, so it walks again too).
    ownPet(2, 1001);
    // The notice names the new pet by its upid, 2, and brings it onto the map that is already
    // standing.
    post("new_pet_add_scene", engine::Integer::create(2));
    ASSERT_FALSE(layer->getSoldiers().empty());
    step(2);
    EXPECT_TRUE(layer->getDigBatches().empty());
    int seeding = 0;
    // Counts the pets that hold a batch. Two may be walking by now, but only one may have taken
    // it.
    for (SoldierDisplayObject* p : layer->getSoldiers()) seeding += p->getDigBatch().empty() ? 0 : 1;
    EXPECT_EQ(seeding, 1);
}

TEST_F(TownLayerTest, AVillaPetDrawsAboveItsVillaAndShowsOnItsIcon) {
    ZQUserBuilding* villa = placeAt(myAccount, 51, 6371, 10, 20);
    ASSERT_NE(villa, nullptr);
    ZQMyPetBreedInfo* pet = ownPet(1, 1001);
    // 51 is the bdid of the villa placed above, and this link is what sends the pet there.
    pet->setBdid(51);
    island(myAccount);
    ASSERT_EQ(layer->getSoldiers().size(), 1);
    SoldierDisplayObject* walker = layer->getSoldiers().at(0);
    // Every poll runs a step, so the pet keeps walking while the test waits. The limit ends the
    // wait if it never arrives.
    ASSERT_TRUE(until([&] {
        step(1);
        return walker->getSoldierState() == SoldierStateInVilla;
    }, 60000)) << "the pet never reached its villa";
    // One more step after the arrival lets the drawing order and the icon follow the pet's new
    // state.
    step(1);
    BuildDisplayObject* house = layer->getBuildByBtid(2037);
    ASSERT_NE(walker->getFigureSprite(), nullptr);
    EXPECT_EQ(walker->getFigureSprite()->getLocalZOrder(), house->resetZOrder() + 1);
    // A missing tip counts as a hidden one, so the comparison holds in both cases: the tip is
    // visible exactly when the pet is at work.
    EXPECT_EQ(house->getBuildSprite()->getTips() != nullptr && house->getBuildSprite()->getTips()->isVisible(), walker->getInWork());
}

TEST_F(TownLayerTest, TheLotteryTreePlaysIdleWhileTheFreeDrawIsAhead) {
    placeAt(myAccount, 21, 6251, 3, 7);
    island(myAccount);
    BuildSprite* tree = fixedSprite(2025);
    ASSERT_NE(tree, nullptr);
    // The cases run on one tree, one after the other. The last goes back from idle_free to idle,
    // so the switch is tested in both directions.
    struct Case {
        int freeAt;
        const char* timeline;
    } cases[] = {{kNow + 100, "idle"}, {kNow - 1, "idle_free"}, {kNow + 5, "idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        myAccount->getUserCount()->setLotteryfreetime(c.freeAt);
        step(1);
        EXPECT_EQ(tree->getRunningTimeline(), c.timeline);
    }
}

TEST_F(TownLayerTest, UnderAPictureFillingTheWindowTheIslandLivesOnAndItsPicturesCatchUpBeforeTheNextDraw) {
    // The same island stepped seen and under a battle-like cover: what the game does must not differ.
    const int clock = TimeManager::getInstance()->getTimeValue();
    // One list of notes per run, the first for the island seen and the second for the island
    // covered. They are compared at the very end.
    std::vector<std::string> trace[2];
    for (const bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "covered" : "seen");
        std::vector<std::string>& seen = trace[covered ? 1 : 0];
        if (layer != nullptr) {
            layer->removeFromParentAndCleanup(true);
            layer = nullptr;
            letSearchesEnd(60000);
        }
        // Each run moves the clock forward by 3, so the second has to start from the saved value
        // again, or its upgrade would be over from the start.
        TimeManager::getInstance()->setTimeValue(clock);
        freshAccount();
        PathInfo::getInstance()->setCpidVec({101});
        ZQUserBuilding* upgrading = placeAt(myAccount, 12, 6102, 8, 10);
        upgrading->setState(1);
        upgrading->setFinishtime(kNow + 2);
        placeAt(myAccount, 21, 6251, 3, 7);
        placeAt(myAccount, 31, 6291, 10, 20);
        ZQUserBuilding* villa = placeAt(myAccount, 51, 6371, 14, 26);
        myAccount->getUserCount()->setLotteryfreetime(kNow - 1);
        // The covered run gets the ids 4 to 6, so its pets are not mixed up with those of the
        // first run.
        ownPets(3, covered ? 4 : 1);
        island(myAccount);
        ASSERT_EQ(layer->getSoldiers().size(), 3);
        step(1);
        // Drawn under the layer, a window-filling picture hides nothing; over it, everything.
        engine::Node* under = engine::Node::create();
        // This node claims to cover the window in both runs, but with order -1 it lies below the
        // layer. The layer must therefore take the drawing order into account and not just the
        // flag.
        under->setCoversWindow(true);
        scene()->addChild(under, -1);
        EXPECT_FALSE(layer->underCover());
        engine::Node* cover = engine::Node::create();
        // The node is added in both runs and only its flag differs, so the scene is otherwise the
        // same and any difference in the notes comes from being covered.
        cover->setCoversWindow(covered);
        scene()->addChild(cover, 1);
        EXPECT_EQ(layer->underCover(), covered);
        // Records as text what the game has done so far: pets left, batches waiting, the upgrade
        // in the model and on the object, and the tree's timeline.
        auto note = [&](const std::string& what) {
            seen.push_back(what + ": pets " + std::to_string(layer->getSoldiers().size()) + ", batches " +
                           std::to_string(layer->getDigBatches().size()) + ", upgrading " +
                           std::to_string(upgrading->getState()) + "/" +
                           std::to_string(layer->getBuildByBtid(2021)->isUpgradingBuild()) + ", tree " +
                           fixedSprite(2025)->getRunningTimeline());
        };
        note("start");

        // The count-down ends and the lottery tree follows its free draw.
        TimeManager::getInstance()->setTimeValue(clock + 3);
        // The free draw was due and now lies ahead again, so the tree has to change from idle_free
        // to idle even while nobody sees it.
        myAccount->getUserCount()->setLotteryfreetime(kNow + 100);
        step(40);  // the upgrade looks once a second
        note("count-down");
        EXPECT_FALSE(layer->getBuildByBtid(2021)->isUpgradingBuild());
        EXPECT_EQ(upgrading->getState(), 0);
        EXPECT_EQ(fixedSprite(2025)->getRunningTimeline(), "idle");

        // A released pet leaves and a dig batch goes to the nearest of those staying.
        SoldierDisplayObject* going = layer->getSoldiers().at(0);
        // The pet is marked before the batch is queued, and the search below leaves it out,
        // because it departs in the same update that hands the batch out.
        going->setIsRelease(true);
        for (SoldierDisplayObject* p : layer->getSoldiers()) p->setIsSelect(true);  // no random draws
        engine::Vector<BuildDisplayObject*> batch;
        batch.pushBack(layer->getBuildByBtid(2029));
        layer->addDigBatch(batch);
        SoldierDisplayObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        const engine::Vec2 at = MapManager::getInstance()->getTilePosition(batch.front()->getLeftTopTile());
        for (SoldierDisplayObject* p : layer->getSoldiers()) {
            if (p == going || !p->canSeed() || p->getFigureSprite() == nullptr) continue;
            const float d = MapManager::getInstance()->getTilePosition(p->getFigureSprite()->getLeftTopTile()).distance(at);
            if (d < best) {
                best = d;
                nearest = p;
            }
        }
        ASSERT_NE(nearest, nullptr);
        layer->update(0.f);
        note("release and batch");
        EXPECT_FALSE(layer->getSoldiers().contains(going));
        EXPECT_TRUE(layer->getDigBatches().empty());
        EXPECT_FALSE(nearest->getDigBatch().empty());

        // The other staying pet walks on.
        SoldierDisplayObject* walker = nullptr;
        // Three pets less the one that left makes two, so the one that is not the nearest is the
        // only candidate.
        for (SoldierDisplayObject* p : layer->getSoldiers()) {
            if (p != nearest) walker = p;
        }
        ASSERT_NE(walker, nullptr);
        // Selected pets hold still, so this one is deselected before it is expected to walk.
        walker->setIsSelect(false);
        ASSERT_NE(walker->getFigureSprite(), nullptr);
        const engine::Vec2 tile = walker->getFigureSprite()->getLeftTopTile();
        // The tile comes from the figure, so this shows that movement goes on under the cover and
        // not only the model's bookkeeping.
        EXPECT_TRUE(until([&] {
            step(1);
            return !(walker->getFigureSprite()->getLeftTopTile() == tile);
        }, 60000)) << "the pet never walked on";
        EXPECT_EQ(layer->underCover(), covered);

        // What is there for the eye alone: the drawing order and a status picture the model
        // no longer calls for (the villa got a pet). Garbled, and one more step under the cover...
        BuildDisplayObject* house = layer->getBuildByBtid(2037);
        ASSERT_NE(house->getBuildSprite()->getStateLabel(), nullptr) << "an empty villa asks for a pet";
        // The villa now has its pet in the model, which makes the label asking for one out of
        // date. Nothing has refreshed the picture yet.
        villa->setVillaPet(1);
        // A value that no tile on the map can yield, so a drawing order that was not recomputed
        // stands out at once.
        walker->getFigureSprite()->setLocalZOrder(-12345);
        house->getBuildSprite()->setLocalZOrder(-12345);
        step(1);
        // ...then the cover goes after the island's step, and the island is drawn with no step between.
        cover->removeFromParent();
        under->removeFromParent();
        EXPECT_FALSE(layer->underCover());
        engine::Renderer& renderer = engine::Director::getInstance()->getRenderer();
        renderer.beginFrame();
        // The layer is visited by hand and gets no update in between. Whatever is right below was
        // put right either by the last step or on the way to this drawing.
        layer->visit(renderer);
        EXPECT_EQ(house->getBuildSprite()->getStateLabel(), nullptr);
        EXPECT_EQ(house->getBuildSprite()->getLocalZOrder(), house->zOrder());
        EXPECT_EQ(walker->getFigureSprite()->getLocalZOrder(), walker->resetZOrder());
        // It is not enough that the values are right; the walking pet's figure must also be among
        // the nodes drawn in this frame.
        const auto& drawn = renderer.drawnNodes();
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), walker->getFigureSprite()), drawn.end());
    }
    // The runs may differ in when pictures are refreshed, but not in what the game did.
    EXPECT_EQ(trace[1], trace[0]);
}

TEST_F(TownLayerTest, WateringHelpOnAVisitedIsland) {
    AccountManager::getInstance()->resetVisitAccout();
    visitAccount->setUid(kGuestUid);
    island(visitAccount, true);

    const std::size_t shown = ClewFont::getInstance()->getShownNotices().size();
    // Negative numbers in this notice are refusals: each shows a message and sends nothing.
    // Positive numbers, as in the cases below, are the bdid of the plot to water.
    post("HELP_WATER", engine::Integer::create(-2));
    post("HELP_WATER", engine::Integer::create(-1));
    EXPECT_EQ(ClewFont::getInstance()->getShownNotices().size(), shown + 2);
    const auto& notices = ClewFont::getInstance()->getShownNotices();
    ASSERT_GE(notices.size(), 2u);

    // The relation sent is 0 unless both players share a guild, then 1, or 2 if they are friends
    // as well. Guild 0 means no guild, so two zeros do not count as shared, and friendship alone
    // changes nothing.
    struct Case {
        const char* why;
        int myGuild, theirGuild;
        bool friends;
        int relation;
    } cases[] = {
        {"no guild", 0, 0, false, 0},
        {"both without a guild, friends", 0, 0, true, 0},
        {"other guilds", 5, 6, true, 0},
        {"same guild, not friends", 5, 5, false, 1},
        {"same guild and friends", 5, 5, true, 2},
    };
    int bdid = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        myAccount->setGuid(c.myGuild);
        visitAccount->setGuid(c.theirGuild);
        // Removes the record an earlier case may have left, so each case starts without the
        // friendship.
        myAccount->getPFriendManager()->removeFriendForFuid(kGuestUid);
        if (c.friends) {
            auto* record = new ZQFriend();
            record->setFuid(kGuestUid);
            myAccount->getPFriendManager()->addFriendForFriend(record);
        }
        const std::size_t before = server.received(327444).size();
        post("HELP_WATER", engine::Integer::create(++bdid));
        ASSERT_TRUE(until([&] { return server.received(327444).size() > before; }));
        // The body holds the relation, the visited player's uid and the plot's bdid: 0, 777, 901
        // in the first case and 2, 777, 905 in the last.
        EXPECT_EQ(server.received(327444).back().body, body({c.relation, kGuestUid, bdid}));
    }
    EXPECT_EQ(server.received(327444).size(), 5u) << "the refusals sent nothing";
}

TEST_F(TownLayerTest, PressingAVisitedPlotsWateringCanEndsInTheWateringHelp) {
    AccountManager::getInstance()->resetVisitAccout();
    visitAccount->setUid(kGuestUid);
    ZQUserBuilding* plot = placeAt(visitAccount, 61, 6291, 10, 20);
    // No help given yet and 50 left until ripe: a plot in this state shows the watering can that
    // the test presses.
    plot->setHelps({0, 0, 0});
    plot->setRipetime(TimeManager::getInstance()->getCurrentTime() + 50);
    fixtures().sheet("res/all/water.plist", {{"icon_farmland_water.png", 40, 40}}, engine::Size(40, 40));
    // The can's picture has to be in the frame cache before the island is built and stepped.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/all/water.plist");
    island(visitAccount, true);
    step(3);
    BuildDisplayObject* farm = layer->getBuildByBtid(2029);
    GreySprite* can = farm->getBuildSprite()->getWaterSprite();
    ASSERT_NE(can, nullptr);
    ASSERT_TRUE(can->isGray()) << "not a guild member: the refusal";
    const engine::Size size = can->getContentSize();
    // The centre is converted to world space under the current camera, so the touch lands on the
    // can wherever the map is scrolled.
    const engine::Vec2 at = can->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));

    const std::size_t shown = ClewFont::getInstance()->getShownNotices().size();
    engine::Touch* t = touchAt(at);
    layer->onTouchesBegan({t}, nullptr);
    layer->onTouchesEnded({t}, nullptr);
    EXPECT_EQ(ClewFont::getInstance()->getShownNotices().size(), shown + 1) << "the orange refusal";

    // On the own island the same press is no watering.
    layer->setVisitParner(false);
    engine::Touch* u = touchAt(at);
    layer->onTouchesBegan({u}, nullptr);
    layer->onTouchesEnded({u}, nullptr);
    EXPECT_EQ(ClewFont::getInstance()->getShownNotices().size(), shown + 1);
}

TEST_F(TownLayerTest, TheGuestBookOfAVisitedPlayerOpensOnlyPastTheTutorial) {
    AccountManager::getInstance()->resetVisitAccout();
    visitAccount->setUid(kGuestUid);
    placeAt(visitAccount, 22, 6381, 5, 9);
    island(visitAccount, true);
    BuildSprite* book = fixedSprite(2038);
    ASSERT_NE(book, nullptr);
    // Counts the open windows that are guest books. Other windows are ignored, so the test does
    // not depend on what else is open.
    auto books = [&] {
        int n = 0;
        for (BaseWindow* window : WindowManager::getInstance()->getWindows()) {
            if (dynamic_cast<PlayerGuestbook*>(window) != nullptr) ++n;
        }
        return n;
    };
    // A press and release at one point. The centre is worked out anew each time in case the map
    // has moved.
    auto tap = [&] {
        engine::Touch* t = touchAt(boxCentre(book));
        layer->onTouchesBegan({t}, nullptr);
        layer->onTouchesEnded({t}, nullptr);
    };
    const std::size_t shown = ClewFont::getInstance()->getShownNotices().size();
    // The three taps go through the gates in turn: at step 101 nothing happens, at 102 the locked
    // function gives a message, and once its state is 0 the window opens.
    myAccount->setNewuser(101, false, false);
    tap();
    EXPECT_EQ(books(), 0);
    EXPECT_EQ(ClewFont::getInstance()->getShownNotices().size(), shown) << "at step 101 a tap does nothing";

    myAccount->setNewuser(102, false, false);
    tap();
    EXPECT_EQ(books(), 0) << "locked: a toast instead";
    EXPECT_EQ(ClewFont::getInstance()->getShownNotices().size(), shown + 1);

    myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_GUESTBOOK")->setState(0);
    tap();
    ASSERT_EQ(books(), 1);
    for (BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        if (auto* b = dynamic_cast<PlayerGuestbook*>(window)) {
            // The window has to belong to the player being visited and not to the one visiting.
            EXPECT_EQ(b->getUid(), kGuestUid);
        }
    }
}

TEST_F(TownLayerTest, TheGuestBookBadgeIsClearedOnTheOwnIslandOnly) {
    // The first case meets all conditions; each of the others takes away just one of them, the new
    // data, the book or the own island. A request in any of those would show which condition is
    // ignored.
    struct Case {
        const char* why;
        bool own;
        bool book;
        const char* bubbles;
        bool sent;
    } cases[] = {
        {"own island, new guest-book data", true, true, R"({"guestbook":1})", true},
        {"own island, nothing new", true, true, "", false},
        {"own island without a guest book", true, false, R"({"guestbook":1})", false},
        {"a visited island", false, true, R"({"guestbook":1})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        freshAccount();
        AccountManager::getInstance()->resetVisitAccout();
        ZQAccount* account = c.own ? myAccount : visitAccount;
        if (c.book) placeAt(account, 22, 6381, 5, 9);
        account->getUserCount()->setNewBubbleData(c.bubbles);
        if (layer != nullptr) {
            layer->removeFromParentAndCleanup(true);
            letSearchesEnd(60000);
        }
        island(account, !c.own);
        // Counts are compared with this value because the server keeps the requests of earlier
        // cases.
        const std::size_t before = server.received(326713).size();
        post("GUSET_NEW_AIR", engine::Bool::create(true));
        post("GUSET_NEW_AIR", engine::Bool::create(false));
        if (c.sent) {
            ASSERT_TRUE(until([&] { return server.received(326713).size() > before; }));
            // 2038 is the btid of the guest book, so the request clears the mark of that building
            // type.
            EXPECT_EQ(server.received(326713).back().body, body({2038, 0}));
        } else {
            // A later request shows the connection delivered everything before it.
            OperationSceneServerLogic::requestRemoveNewAir(1, 1);
            ASSERT_TRUE(until([&] { return server.received(326713).size() > before; }));
            EXPECT_EQ(server.received(326713).back().body, body({1, 1}));
            EXPECT_EQ(server.received(326713).size(), before + 1);
        }
    }
}

// The pets are removed after only three steps, while their path searches may still be running.
// Waiting for the searches once the layer is gone lets any late result arrive, which must not
// reach a freed pet.
TEST_F(TownLayerTest, DestructionWithPetsInMidSearchFreesEverything) {
    placeAt(myAccount, 11, 6101, 4, 6);
    ownPets(6);
    island(myAccount);
    step(3);
    EXPECT_EQ(layer->getSoldiers().size(), 6);
    // Set to values other than 0, so that the zeros checked after the removal can only come from
    // the layer's teardown.
    myAccount->setCloudsChestCpid(5);
    myAccount->setUnlockChapterCpid(6);
    layer->removeFromParentAndCleanup(true);
    layer = nullptr;
    EXPECT_EQ(myAccount->getCloudsChestCpid(), 0);
    EXPECT_EQ(myAccount->getUnlockChapterCpid(), 0);
    letSearchesEnd(60000);
}

}  // namespace
