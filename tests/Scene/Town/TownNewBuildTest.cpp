// Tests of placing a bought building in the town, the action menu's feature windows and the dragged farm icon, on the real town layer with requests read at the fake game server.
#include "Net/IslandRequestsFixture.h"
#include "support/guide/GuideSteps.h"

#include "Features/Arena/ArenaLayer.h"
#include "Features/Building/AcadmyMainUI.h"
#include "Features/Building/AssignWindow.h"
#include "Features/Building/GetPetUi.h"
#include "Features/Building/LoveMainUi.h"
#include "Features/Fusion/FousionSelect.h"
#include "Features/Shop/GemTreeUI.h"
#include "Features/Shop/HeartTreeUI.h"
#include "Features/Shop/MysteriousTree.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQUserBuilding.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/PathInfo.h"
#include "UI/ButtonNormal.h"
#include "UI/CommonDialog.h"
#include "UI/ScrollViewMap.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/tilemap/TMXTiledMap.h"

#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "UI/WindowManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/town/FigureFixtures.h"
#include "support/town/TownMaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::Touches;
using model_test::n;

// The island is 20 columns by 40 rows, and these numbers size the ground rows, the tmx file and
// the loops that mark tiles. Tile positions in the expectations, such as the centre (14, 29), hold
// for this size and the fixture's window, so changing either number moves them.
constexpr int kMapW = 20;
constexpr int kMapH = 40;
// The scene file SetUp stores as res/ccbi/b.ccbi, the path the 6991 row names as its rsbase. One
// scene is enough here because the tests look at places, records and requests, and never at the
// drawing of a particular building.
constexpr const char* kScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
    {"class": "Node", "tag": 9999, "position": [50, 60]},
    {"class": "Node", "tag": 8080, "position": [10, 0], "size": [80, 40]}]},
  "sequences": [{"name": "idle", "duration": 1}, {"name": "need_ripping", "duration": 1}, {"name": "seeding", "duration": 1},
    {"name": "cropstatus_1", "duration": 1}]})";


engine::Vec2 tileAt(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

/**
 * A 20 × 40 island of chapter 101 in a 1024 × 768 window whose centre falls on tile (14, 29) and
 * which shows the columns 10 to 15 and the rows 19 to 37. Buildings are one tile unless named:
 * statue 6301 (ppid 77, item 3100), a 30 × 30 monument 6991 that fits nowhere (item 3108), love
 * house 6221 (item 3102), heart tree 6331 (item 3113), a second statue item 3116, academy
 * 6101 -> 6102 (100 s), farm plots 6291, food factory 6281, and one of each feature building;
 * item 3120 names no building. The tutorial is over unless a test says otherwise.
 */
class TownNewBuildTest : public net_test::IslandRequestsTest {
protected:
    // The order matters: table files, scene and sheets are written first, then reLoadALLSC reads
    // the tables, and only then is the account made and given its chapter, step and items. The
    // connection comes last, so a test body starts with a link that is already up.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        registerFightNodeLoaders();
        auto row = [](int id, int btid, int level, const std::string& extra) {
            return town_test::buildingRow(id, btid, level, 1, extra);
        };
        // The rows are joined into one JSON list by hand. The 6991 row carries its own trailing
        // comma inside the raw string, while the others get theirs from the concatenation; a new
        // row needs exactly one comma between it and each neighbour. The buildtime of 100 on 6102
        // is what keeps an upgrade of 6101 running.
        rows("building.sc", "building",
             row(6301, 2004, 1, R"(,"ppid":77,"exp":2,"sound":{"pickup":"","place":"building_place"})") + "," +
                 R"({"buildingid":6991,"btid":2004,"level":1,"width":30,"height":30,"rsbase":"res/ccbi/b.ccbi"},)" +
                 row(6221, 2022, 1, "") + "," + row(6101, 2021, 1, "") + "," + row(6102, 2021, 2, R"(,"buildtime":100)") + "," +
                 row(6291, 2029, 1, R"(,"ripetime":100,"yield":4)") + "," + row(6281, 2028, 1, "") + "," +
                 row(6231, 2023, 1, "") + "," + row(6261, 2026, 1, "") + "," + row(6331, 2033, 1, "") + "," +
                 row(6341, 2034, 1, "") + "," + row(6371, 2037, 1, ""));
        rows("buildingType.sc", "buildingType",
             R"({"btid":2004},{"btid":2021},{"btid":2022},{"btid":2023},{"btid":2026},{"btid":2028},{"btid":2029},)"
             R"({"btid":2033},{"btid":2034},{"btid":2037})");
        // Both 3100 and 3116 lead to building 6301, so a test can give the guide its own item
        // while the building itself stays the plain one-tile statue. Item 3120 leaves the
        // buildingid out on purpose.
        rows("itemInfo.sc", "itemInfo",
             R"({"iiid":3100,"itid":3006,"buildingid":6301},{"iiid":3108,"itid":3006,"buildingid":6991},)"
             R"({"iiid":3102,"itid":3006,"buildingid":6221},{"iiid":3113,"itid":3006,"buildingid":6331},)"
             R"({"iiid":3116,"itid":3006,"buildingid":6301},{"iiid":3120,"itid":3006})");
        // Two of these values return in the expectations: type 2004 on the no-queue list lets the
        // statue through during the tutorial, and 345 is the amount the food factory holds after
        // the confirmation at step 104.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_MUSIC_IOS_PATH":"res/music/","GLOBAL_CANCEL_UPGRADE_BUILDING_RETURN":50,
            "GLOBAL_BUILD_NO_QUEUE_ID":"[2004]","GLOBAL_NEWUSER_BUILD_FOOD_RESOURCES":345}})");
        fixtures().scene("res/ccbi/b.ccbi", kScene);
        fixtures().sheet("user_map_left.plist", {{"user_map_left.png", 700, 500}}, engine::Size(700, 500));
        fixtures().sheet("user_map_right.plist", {{"user_map_right.png", 500, 480}}, engine::Size(500, 480));
        fixtures().sheet("common.plist", {{"common_x.png", 4, 4}}, engine::Size(4, 4));
        fixtures().sheet("farm_icons.plist", {{"icon_ripping.png", 40, 40}, {"icon_reap.png", 40, 40}}, engine::Size(80, 40));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("farm_icons.plist");
        island(town_test::gidRows(kMapW, kMapH, 101));
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        myAccount->addChapter(101, 1, 0, 0);
        // Step 200 also takes the statue out of the tutorial's free placements, so by default a
        // confirmation needs a free queue even though type 2004 is on the list.
        myAccount->setNewuser(200, false, false);  // past the tutorial
        // Three pieces leave room for several purchases in one test, and the count shows when an
        // item is spent: buying leaves it at 3, confirming brings it to 2.
        items().addUserItem(3100, 3);
        items().addUserItem(3108, 1);
        items().addUserItem(3102, 1);
        items().addUserItem(3120, 1);
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    // Windows close while the town they may have as delegate still exists; then the town goes, and
    // the singletons it used are released after it. The base class cleans up last.
    void TearDown() override {
        closeAllWindows();
        leaveForEmptyScene();
        releaseTownSingletons();
        IslandRequestsTest::TearDown();
    }

    // Overwrites the map file, so a test that needs other ground calls this before enterTown.
    // SetUp has already written an island that is open everywhere, with 101 on every tile.
    void island(const std::vector<uint32_t>& gids) {
        fixtures().tmx("user_map.tmx", town_test::staggeredMap(kMapW, kMapH, gids));
    }
    // Records made with placeAt before this call get their building objects as the town is built,
    // which is why tests place first and enter afterwards. Each call makes a new scene and points
    // the town member at it; layer, building and select all read through that pointer.
    OperationLayer* enterTown() {
        readTownMapOnce();
        town = OperationScene::createScene(0);
        EXPECT_NE(town, nullptr);
        engine::Director::getInstance()->replaceScene(town);
        // The director switches to the replacing scene with a frame, so one is run before the
        // layer is touched.
        frames().step();
        // The fixture has no island rows, so the open chapter is handed to the walk map here.
        PathInfo::getInstance()->setCpidVec({101});
        // A bar's "+" button of the display lies over the confirm button of a building at the window's centre.
        if (engine::Node* display = town->getChildByTag(100001)) display->setVisible(false);
        return town->getOperationLayer();
    }
    /** An empty scene in place of the town, which is gone once this returns. */
    void leaveTown() {
        leaveForEmptyScene();
    }
    OperationLayer* layer() const { return town->getOperationLayer(); }
    // Searches the objects of the town layer, not the account's records: a record added after the
    // town was entered may have no object here, and the result is then null.
    BuildDisplayObject* building(int bdid) const {
        for (BuildDisplayObject* b : layer()->getBuildArr()) {
            if (b->getBuildDisBdid() == bdid) return b;
        }
        return nullptr;
    }
    // Sets the selection directly, without a touch, so no tap handling runs. An unknown bdid is
    // reported as a failure, but the null is still passed on and returned.
    BuildDisplayObject* select(int bdid) {
        BuildDisplayObject* b = building(bdid);
        EXPECT_NE(b, nullptr) << bdid;
        layer()->setCurrentSelectBuild(b);
        return b;
    }
    /** Buys the item as the inventory does; the building being placed, or null. */
    BuildDisplayObject* buy(int iiid) {
        post("STORE_BUY_BUILDING", items().getUserItemForItemVector(iiid));
        BuildDisplayObject* placing = layer()->getCurrentSelectBuild();
        // The selection alone does not prove a purchase, since an ordinary building may still be
        // selected from before. Checking getIsNew turns that case into null, so callers can assert
        // on the result.
        return placing != nullptr && placing->getIsNew() ? placing : nullptr;
    }
    // The ASSERT leaves only this helper when the button is missing, and the test goes on; what
    // the caller checks next then fails as well. The tap goes through the touch path, so a button
    // covered by another node would not be reached.
    void tapConfirm(BuildDisplayObject* placing) {
        ASSERT_NE(placing->getBuildSprite()->getBuildOkButton(), nullptr);
        touches.tap(Touches::centreOf(placing->getBuildSprite()->getBuildOkButton()));
    }
    // The tag carries the operation type, and it is the one thing that differs between these
    // buttons. They are handed straight to the layer's click and long-click methods, so they need
    // no parent and no place on the screen.
    static ButtonNormal* menuButton(int type) {
        ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(80, 60), engine::Color3B::WHITE, "", -1);
        EXPECT_NE(button, nullptr);
        if (button != nullptr) button->setTag(type);
        return button;
    }
    std::vector<std::vector<uint8_t>> bodies(int id, std::size_t expected) { return bodiesAt(server, id, expected); }
    /** A finger on that tile's point of the tile layer, as the touch entries would hand it to the layer. */
    engine::Touch* fingerOn(int x, int y) {
        const engine::Vec2 local = MapManager::getInstance()->getTilePosition(x, y);
        const engine::Vec2 world = layer()->getTileMap()->convertToWorldSpace(local);
        auto* touch = new engine::Touch();
        touch->autorelease();
        touch->setTouchInfo(++fingerIds, Touches::toView(world), world);
        // Checks the way back: the layer must turn the touch into the same tile it was made from.
        // Without this a wrong conversion would show up later as a plot that was not dug, far from
        // its cause.
        EXPECT_EQ(layer()->getTileByTouch(touch), tileAt(x, y));
        return touch;
    }

    engine::test::FakeServer server{engine::test::Kind::Game};
    DispatchMessageManager* connection = nullptr;
    // A plain pointer that owns nothing: the director keeps the scene alive while it runs. After
    // leaveTown it must not be used until enterTown has set it again.
    OperationScene* town = nullptr;
    Touches touches;
    // Raised before each use, so the first finger gets 101 and every later one a new number; two
    // fingers in one call therefore never share an id.
    int fingerIds = 100;
};

// Each case builds its own island and town and takes them down again, because the place found
// depends on the ground, on the buildings standing there and on the window. The expected tiles pin
// the search order as well as the distance.
TEST_F(TownNewBuildTest, APlaceIsTheCentreTileOrTheNearestFittingTileFirstOnATie) {
    // Rows 19 to 37 of the columns 10 to 15 (what the window shows) as shared ground, where nothing is built.
    std::vector<town_test::GidMark> window;
    // Six columns by nineteen rows give 114 marks, which cover the window and nothing else; column
    // 16 right beside it stays open land.
    for (int x = 10; x <= 15; ++x) {
        for (int y = 19; y <= 37; ++y) window.push_back({x, y, 20});
    }
    const struct {
        const char* name;
        bool coveredWindow;
        bool blockedCentre;
        int buildingid;
        bool wholeMap;
        engine::Vec2 expected;
        // What isBuildPutDown answers, which is a different question from where the building is
        // put. With the window covered and no whole-map search the place falls back to the centre
        // (14, 29), yet the answer is true because land is left outside the window. For the 30 by
        // 30 monument it is false.
        bool fitsSomewhere;
    } cases[] = {
        {"free centre", false, false, 6301, false, tileAt(14, 29), true},
        // (14, 27) and (14, 31) lie 32 points from the centre, every other tile further.
        {"taken centre", false, true, 6301, false, tileAt(14, 27), true},
        {"taken centre, whole map", false, true, 6301, true, tileAt(14, 27), true},
        {"fits nowhere", false, false, 6991, true, tileAt(14, 29), false},
        {"nothing in the window", true, false, 6301, false, tileAt(14, 29), true},
        // Column 16 is the nearest land: rows 28 and 30 tie, 28 comes first.
        {"nothing in the window, whole map", true, false, 6301, true, tileAt(16, 28), true},
    };
    // Raised only in the cases with a blocker, so the second case uses 501 and the third 502. It
    // still names the current blocker when the case cleans up.
    int bdid = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        island(town_test::gidRows(kMapW, kMapH, 101, c.coveredWindow ? window : std::vector<town_test::GidMark>{}));
        // The blocker stands on the centre tile before the town is entered, so the town takes its
        // tile when it is built.
        if (c.blockedCentre) placeAt(++bdid, 6301, 14, 29);
        OperationLayer* here = enterTown();
        auto* record = new ZQUserBuilding();
        record->autorelease();
        record->setBuilding(buildings().getBuildingForBuildingid(c.buildingid));
        EXPECT_EQ(here->positionPutBuild(record, c.wholeMap), c.expected);
        EXPECT_EQ(here->isBuildPutDown(record), c.fitsSomewhere);
        leaveTown();  // before the blocker's record goes: its building points at it
        // The record is fetched by its bdid before the removal, because the list can no longer
        // find it afterwards; the pointer kept here is then released. In cases without a blocker
        // it is null and the block is skipped.
        if (ZQUserBuilding* blocker = c.blockedCentre ? buildings().getUserBuildingForBdid(bdid) : nullptr) {
            buildings().removeBuildingByBdid(bdid);
            blocker->release();
        }
        // The next case's map is read as a new run reads it.
        FindPathManager::getInstance()->resetData();
        MapManager::destroyInstance();
    }
}

TEST_F(TownNewBuildTest, AWholeMapPlacementMovesTheCameraToTheBuilding) {
    // Only tile (4, 8), out of the window, can take a building.
    std::vector<town_test::GidMark> land;
    // Marks every tile but one, 799 of the 800, so the search has a single possible answer and no
    // tie or distance can hide a mistake.
    for (int x = 0; x < kMapW; ++x) {
        for (int y = 0; y < kMapH; ++y) {
            if (x != 4 || y != 8) land.push_back({x, y, 20});
        }
    }
    island(town_test::gidRows(kMapW, kMapH, 101, land));
    // The guide's own item searches the whole map.
    engine::test::guide::awaitSteps(*myAccount->getPGuideScriptManager(), {1020080});
    items().addUserItem(3116, 1);
    enterTown();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Computes the tile's place in the world anew on each call, because it moves with the camera.
    // A stored position would give the same answer before and after the glide.
    auto onScreen = [&] {
        const engine::Vec2 at =
            layer()->getTileMap()->convertToWorldSpace(MapManager::getInstance()->getTilePosition(tileAt(4, 8)));
        return at.x >= 0 && at.x <= win.width && at.y >= 0 && at.y <= win.height;
    };
    // The tile must start outside the window, or the check after the glide would pass without any
    // camera movement.
    ASSERT_FALSE(onScreen());
    const engine::Vec2 before = layer()->getScrollView()->getContentOffset();
    BuildDisplayObject* placing = buy(3116);
    ASSERT_NE(placing, nullptr);
    EXPECT_EQ(placing->getLeftTopTile(), tileAt(4, 8));
    // Compared right after the purchase, before any frame has run: the building already has its
    // tile while the offset is unchanged. The 0.3 seconds of frames that follow carry the
    // movement.
    EXPECT_EQ(layer()->getScrollView()->getContentOffset(), before) << "the camera glides";
    frames().runFor(0.3);
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(engine::test::guide::passedSteps(*myAccount->getPGuideScriptManager()), (std::vector<int>{1020080}));
}

TEST_F(TownNewBuildTest, ABoughtBuildingWaitsAtTheCentreAndItsConfirmationSendsThePlace) {
    enterTown();
    // The log starts after the town is entered and before the purchase, so notices from entering
    // do not count and one sent too early, at the purchase, would be caught.
    notes = std::make_unique<model_test::NoteLog>(std::vector<std::string>{"CreateBuildNotice"});
    BuildDisplayObject* placing = buy(3100);
    ASSERT_NE(placing, nullptr);
    const int bdid = placing->getBuildDisBdid();
    EXPECT_EQ(bdid, kNow) << "the server time names it until the server does";
    EXPECT_EQ(placing->getLeftTopTile(), tileAt(14, 29));
    ZQUserBuilding* record = buildings().getUserBuildingForBdid(bdid);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->getIsNewCreate());
    EXPECT_EQ(layer()->getCurrentSelectBuild(), placing);
    // The frames give a request sent too early the time to reach the server; without them the
    // empty list would prove little.
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326673).empty()) << "nothing goes before the confirmation";

    tapConfirm(placing);
    EXPECT_TRUE(layer()->getPetsChanged());
    // The body holds the item, the temporary bdid, then column and row. The bdid sent is the one
    // the record is stored under on the client.
    EXPECT_EQ(bodies(326673, 1), (std::vector<std::vector<uint8_t>>{body({3100, bdid, 14, 29})}));
    EXPECT_EQ(takeNotes(), (std::vector<model_test::Note>{n("CreateBuildNotice", 77)})) << "the building row's ppid";
    EXPECT_FALSE(placing->getIsNew());
    EXPECT_FALSE(record->getIsNewCreate());
    EXPECT_EQ(layer()->getCurrentSelectBuild(), placing) << "it stays selected, as an ordinary building";
    EXPECT_FALSE(layer()->getBuildMenu()->getButtons().empty()) << "with its action menu";
    EXPECT_EQ(held(3100), 2);

    // The confirm observer went with the confirmation.
    post("BuildSpriteNewBuildConfirmNoti");
    EXPECT_EQ(bodies(326673, 1).size(), 1u);
}

TEST_F(TownNewBuildTest, AnItemWithoutABuildingPlacesNothing) {
    enterTown();
    // Counted after entering and compared at the end, so a record created and then left behind
    // would be noticed even though both calls return null.
    const std::size_t before = buildings().getAllUserBuilds().size();
    EXPECT_EQ(layer()->newBuildForItem(items().getUserItemForItemVector(3120)), nullptr);
    EXPECT_EQ(layer()->newBuildForItem(nullptr), nullptr);
    EXPECT_EQ(buildings().getAllUserBuilds().size(), before);
    EXPECT_EQ(layer()->getCurrentSelectBuild(), nullptr);
}

TEST_F(TownNewBuildTest, WithoutAFreeQueueTheConfirmationOffersGemsAndIsRetriedAfterwards) {
    placeAt(11, 6101, 4, 10);
    // The single queue is taken by the upgrade of academy 11, which lasts the 100 seconds of row
    // 6102. The statue's confirmation then finds none free.
    myAccount->setWorkqueue(1);
    enterTown();
    select(11);
    post("build_upgrade");
    ASSERT_FALSE(myAccount->canUpgradeBuild());
    // Read before the dialog is opened because the finishing request must carry this same price.
    // It also has to lie between 1 and the player's gems, or the tap on the dialog would not lead
    // to a paid finish.
    const int price = UiUtil::getGemsForTime(OperationLayer::shortestTimeBuild());
    ASSERT_GT(price, 0);
    ASSERT_LE(price, myAccount->getGems());

    BuildDisplayObject* placing = buy(3100);
    ASSERT_NE(placing, nullptr);
    tapConfirm(placing);
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    // The flag marks a confirmation as under way. It has to be cleared when the dialog opens,
    // otherwise a player who closes the dialog could not press the button again.
    EXPECT_FALSE(placing->getBuildSprite()->getConfirmSent()) << "the confirm button works again";
    EXPECT_TRUE(placing->getIsNew());
    frames().runFor(0.5);
    EXPECT_TRUE(server.received(326673).empty());

    // Finishing the soonest upgrade frees the queue; the confirmation then goes through.
    ASSERT_NE(dialog->getLeftButton(), nullptr);
    // One tap causes two requests: the finish of building 11 and then the place of the waiting
    // statue, without a second press on its confirm button.
    touches.tap(Touches::centreOf(dialog->getLeftButton()));
    EXPECT_EQ(bodies(326677, 1), (std::vector<std::vector<uint8_t>>{body({11, 1, price})}));
    EXPECT_EQ(bodies(326673, 1), (std::vector<std::vector<uint8_t>>{body({3100, kNow, 14, 29})}));
    EXPECT_FALSE(placing->getIsNew());
}

TEST_F(TownNewBuildTest, TheQueueFullRetryPlacesNothingOnceTheBuildingWasCancelled) {
    placeAt(11, 6101, 4, 10);
    // A statue of the same kind as the one being bought, so a retry that looked only at the
    // selection would find a building that fits and could send its place.
    placeAt(12, 6301, 8, 10);
    myAccount->setWorkqueue(1);
    enterTown();
    select(11);
    post("build_upgrade");
    BuildDisplayObject* placing = buy(3100);
    ASSERT_NE(placing, nullptr);
    tapConfirm(placing);
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getLeftButton(), nullptr);
    frames().runFor(0.5);
    // The building goes while the dialog stays open, so the dialog's left button still has its
    // retry pending. That retry must notice that its building is gone instead of using whatever is
    // selected.
    ASSERT_TRUE(layer()->cancelNewBuild());
    select(12)->pickup();  // an ordinary building is lifted when the retry comes: its own place fits it
    touches.tap(Touches::centreOf(dialog->getLeftButton()));
    EXPECT_EQ(bodies(326677, 1).size(), 1u) << "the upgrade is finished";
    EXPECT_TRUE(server.received(326673).empty()) << "and no place is sent for the selected statue";
}

TEST_F(TownNewBuildTest, TheTutorialPlacesItsListedBuildingsWithoutAFreeQueue) {
    // With no queue at all, even an idle town has none free, so a placement that goes through can
    // owe it only to the tutorial's list.
    myAccount->setWorkqueue(0);
    myAccount->setNewuser(100, false, false);
    enterTown();
    BuildDisplayObject* placing = buy(3100);  // a type 2004 building, on the tutorial's list
    ASSERT_NE(placing, nullptr);
    tapConfirm(placing);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    EXPECT_EQ(bodies(326673, 1).size(), 1u);

    myAccount->setNewuser(116, false, false);  // past the tutorial's free placements
    placing = buy(3100);
    ASSERT_NE(placing, nullptr);
    tapConfirm(placing);
    EXPECT_NE(dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow()), nullptr);
    // The count covers the whole test: the one request belongs to the placement at step 100, so a
    // total of one means the attempt at step 116 sent nothing.
    EXPECT_EQ(bodies(326673, 1).size(), 1u);
}

TEST_F(TownNewBuildTest, APlaceThatNoLongerFitsStaysInPlacing) {
    enterTown();
    BuildDisplayObject* placing = buy(3100);
    ASSERT_NE(placing, nullptr);
    // Another building lands on the tile meanwhile.
    PathInfo::getInstance()->placeBuild(tileAt(14, 29), engine::Size(1, 1), 2004, 901, town_test::latticeText(1, 1));
    // The tile was free when the building was bought and is taken now, so the confirmation has to
    // test the place again instead of relying on the earlier search.
    tapConfirm(placing);
    frames().runFor(0.5);
    EXPECT_TRUE(server.received(326673).empty());
    EXPECT_TRUE(placing->getIsNew());
    EXPECT_EQ(layer()->getCurrentSelectBuild(), placing);
    EXPECT_FALSE(placing->getBuildSprite()->getConfirmSent());

    // Frees the tile in the walk map again. The same building can then be confirmed where it
    // stands, which shows that the refused attempt left its observer and its button working.
    PathInfo::getInstance()->talkUpBuild(tileAt(14, 29), engine::Size(1, 1), 2004);
    tapConfirm(placing);
    EXPECT_EQ(bodies(326673, 1), (std::vector<std::vector<uint8_t>>{body({3100, kNow, 14, 29})}));
}

TEST_F(TownNewBuildTest, CancellingAPlacingBuildingRemovesItAndItsRecordAndSendsNothing) {
    placeAt(11, 6101, 4, 10);
    enterTown();
    // Both counts are taken with the town already built, so they include academy 11 and serve as
    // the level to which each cancel must return.
    const std::size_t records = buildings().getAllUserBuilds().size();
    const ssize_t objects = layer()->getBuildArr().size();

    // By its cancel button.
    BuildDisplayObject* placing = buy(3100);
    ASSERT_NE(placing, nullptr);
    ASSERT_NE(placing->getBuildSprite()->getBuildCancelButton(), nullptr);
    touches.tap(Touches::centreOf(placing->getBuildSprite()->getBuildCancelButton()));
    EXPECT_EQ(layer()->getCurrentSelectBuild(), nullptr);
    EXPECT_EQ(buildings().getAllUserBuilds().size(), records);
    EXPECT_EQ(layer()->getBuildArr().size(), objects);

    // Before another building is tapped: only a building being placed is cancelled.
    ASSERT_NE(buy(3100), nullptr);
    EXPECT_TRUE(layer()->cancelNewBuild());
    EXPECT_EQ(buildings().getAllUserBuilds().size(), records);
    select(11);
    // For an ordinary building the call does nothing, returns false and keeps the selection, so it
    // can be made without first checking what is selected.
    EXPECT_FALSE(layer()->cancelNewBuild());
    EXPECT_EQ(layer()->getCurrentSelectBuild(), building(11));

    // A second purchase while one is being placed replaces it.
    ASSERT_NE(buy(3100), nullptr);
    ASSERT_NE(buy(3100), nullptr);
    // One more, not two: the second purchase removes the first building together with its record
    // before it adds its own.
    EXPECT_EQ(buildings().getAllUserBuilds().size(), records + 1);
    EXPECT_EQ(layer()->getBuildArr().size(), objects + 1);
    frames().runFor(0.5);
    EXPECT_TRUE(server.received(326673).empty());
    // An item is spent by the confirmation, so four purchases that were never confirmed leave all
    // three pieces.
    EXPECT_EQ(held(3100), 3);
}

TEST_F(TownNewBuildTest, TwoBuildingsBoughtInOneSecondKeepTheirOwnRecords) {
    enterTown();
    BuildDisplayObject* first = buy(3100);
    ASSERT_NE(first, nullptr);
    tapConfirm(first);
    // The clock still shows the same second and the first record already holds kNow as its bdid,
    // so the second takes the next number, kNow + 1.
    BuildDisplayObject* second = buy(3100);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->getBuildDisBdid(), kNow + 1);
    EXPECT_EQ(first->getLeftTopTile(), tileAt(14, 29)) << "the first stays where it was placed";
    EXPECT_EQ(second->getLeftTopTile(), tileAt(14, 27)) << "the first one's tile is taken";
    tapConfirm(second);
    EXPECT_EQ(bodies(326673, 2),
              (std::vector<std::vector<uint8_t>>{body({3100, kNow, 14, 29}), body({3100, kNow + 1, 14, 27})}));
    // Looks up the first record by its own bdid. Had both shared one number, this lookup could
    // return the second building's place, (14, 27).
    EXPECT_EQ(buildings().getUserBuildingForBdid(kNow)->getX(), 14);
    EXPECT_EQ(buildings().getUserBuildingForBdid(kNow)->getY(), 29);
}

TEST_F(TownNewBuildTest, TutorialPlacementsSearchTheWholeMapRunTheirScriptsAndReportNoSpace) {
    myAccount->setNewuser(104, false, false);
    // Starts empty, so the 345 read later can come only from the confirmation.
    placeAt(21, 6281, 4, 10)->setResources(0);  // the food factory
    enterTown();
    NoviceScriptManager& novice = *myAccount->getPNoviceScriptManager();
    // The two steps mark two moments: 102090 is passed when the step's building is bought, 102100
    // when a building is confirmed. Queuing both shows that the first does not run the second
    // along with it.
    engine::test::guide::awaitSteps(novice, {102090, 102100});
    // Item 3108 is the step's own building, the monument that fits nowhere.
    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    // The monument is handed out for placing although no tile can hold it; the lack of space is
    // reported as an event instead of refusing the purchase.
    ASSERT_NE(buy(3108), nullptr);
    EXPECT_EQ(engine::test::guide::passedSteps(novice), (std::vector<int>{102090}));
    EXPECT_EQ(flurryParams(), (std::vector<std::string>{net_test::eventText("NoSpaceForToturialBuilding", "buildingID", "6991")}));
    EXPECT_TRUE(layer()->cancelNewBuild());

    // Any building confirmed at this step fills the food factory and moves the tutorial on.
    BuildDisplayObject* statue = buy(3100);
    ASSERT_NE(statue, nullptr);
    tapConfirm(statue);
    EXPECT_EQ(buildings().getUserBuildingForBdid(21)->getResources(), 345);
    EXPECT_EQ(myAccount->getNewuser(), 105);
    EXPECT_EQ(engine::test::guide::passedSteps(novice), (std::vector<int>{102090, 102100}));
    EXPECT_EQ(layer()->getCurrentSelectBuild(), nullptr) << "put down for the next step";
    EXPECT_EQ(bodies(326673, 1).size(), 1u);
}

TEST_F(TownNewBuildTest, TheTutorialAndTheFeatureGuideMoveOnWhenTheirBuildingIsConfirmed) {
    // Each row describes one placement from purchase to confirmation: the account's state before,
    // the scripts expected at each of the two moments, and what the layer and the account look
    // like afterwards.
    const struct {
        const char* name;
        int step;
        bool guide;  // the feature guide runs at its placing step
        int marker;  // the account's marker chapter
        int iiid;
        std::vector<int> placingScripts;  // tutorial, or the guide's when it runs
        int nextStep;
        std::vector<int> confirmScripts;
        // Steps reached by a jump, not by running the list in order. They are compared with the
        // step that is current after the confirmation, not with those already passed.
        std::vector<int> scriptIndexes;
        bool putDown;
        bool movable;
        std::vector<int> chapterScripts;
    } cases[] = {
        {"love house", 107, false, 0, 3102, {101720}, 108, {}, {101800}, true, true, {}},
        {"heart tree", 113, false, 0, 3113, {200320}, 114, {200330}, {}, false, false, {}},
        // The guide gives the confirm button its step 1, which the button reports when pressed.
        {"guide, marker chapter", 200, true, 203, 3116, {1020080}, 200, {1}, {}, true, true, {203}},
        {"guide, gift-box chapter", 200, true, 0, 3116, {1020080}, 200, {1}, {}, true, true, {205}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        leaveTown();  // before the account and its records go
        freshAccount();
        myAccount->addChapter(101, 1, 0, 0);
        items().addUserItem(c.iiid, 1);
        myAccount->setNewuser(c.step, false, false);
        // The machines wait at the steps this placement is to report; a jump target sits behind a
        // parked step, so only a jump makes it current.
        GuideScriptManager& guide = *myAccount->getPGuideScriptManager();
        NoviceScriptManager& novice = *myAccount->getPNoviceScriptManager();
        constexpr int kParked = engine::test::guide::kParkedStep;
        // For the love house this gives 101720, the parked step, 101800: running in order stops at
        // the parked step, so being at 101800 proves a jump. For the heart tree it gives 200320,
        // 200330 and the parked step, with nothing behind it.
        std::vector<int> tutorial = c.guide ? std::vector<int>{} : c.placingScripts;
        tutorial.insert(tutorial.end(), c.confirmScripts.begin(), c.confirmScripts.end());
        tutorial.push_back(kParked);
        tutorial.insert(tutorial.end(), c.scriptIndexes.begin(), c.scriptIndexes.end());
        novice.setScriptVector(tutorial);
        if (c.guide) engine::test::guide::awaitSteps(guide, {1020080, 1020090});
        enterTown();
        // The clouds set both chapters on entering; these stand for what they found.
        myAccount->setUnlockChapterCpid(c.marker);
        // Tells the two guide rows apart: with marker 203 the script of chapter 203 runs, with
        // marker 0 the gift-box chapter 205 takes its place. In the tutorial rows neither may
        // start a chapter script.
        myAccount->setCloudsChestCpid(205);
        BuildDisplayObject* placing = buy(c.iiid);
        ASSERT_NE(placing, nullptr);
        // Reads the machine that the row is about, the feature guide or the tutorial, right after
        // the purchase. Scripts meant for the confirmation must not have run yet.
        EXPECT_EQ(engine::test::guide::passedSteps(c.guide ? guide.getScriptVector() : novice.getScriptVector(),
                                                   c.guide ? guide.getScriptIndex() : novice.getScriptIndex()),
                  c.placingScripts);
        if (c.guide) {
            EXPECT_EQ(guide.getScriptValue(), 1020090);
        }
        tapConfirm(placing);
        EXPECT_FALSE(placing->getIsNew());
        EXPECT_EQ(myAccount->getNewuser(), c.nextStep);
        std::vector<int> expectedRun = c.guide ? std::vector<int>{} : c.placingScripts;
        expectedRun.insert(expectedRun.end(), c.confirmScripts.begin(), c.confirmScripts.end());
        std::vector<int> ran = engine::test::guide::passedSteps(novice);
        // A jump over the parked step leaves it among the passed ones, although it never ran, so
        // it is taken out before the comparison.
        std::erase(ran, kParked);
        EXPECT_EQ(ran, expectedRun);
        // Turns the current step into a list that is empty unless a jump happened. For the love
        // house the index is 2, more than the one script run, and the value is 101800; for the
        // heart tree the current step is the parked one, so the list is empty.
        EXPECT_EQ(novice.getScriptValue() != kParked && novice.getScriptIndex() > expectedRun.size()
                      ? std::vector<int>{novice.getScriptValue()}
                      : std::vector<int>{},
                  c.scriptIndexes);
        EXPECT_EQ(layer()->getCurrentSelectBuild() == nullptr, c.putDown);
        EXPECT_EQ(layer()->getBuildsMovable(), c.movable);
        const ScriptManager* task = myAccount->getPScriptManager();
        // The chapter is read only while its script runs, so a chapter number left without a
        // running script counts as none.
        EXPECT_EQ(task->isRunScript() ? std::vector<int>{task->getCpid()} : std::vector<int>{}, c.chapterScripts);
    }
}

TEST_F(TownNewBuildTest, MenuButtonsOpenTheirBuildingsWindowsWithTheTownAsDelegate) {
    placeAt(31, 6101, 2, 6);   // academy
    placeAt(32, 6231, 4, 6);   // fusion house
    placeAt(33, 6221, 6, 6);   // love house
    placeAt(34, 6331, 8, 6);   // heart tree
    placeAt(35, 6341, 10, 6);  // gem tree
    placeAt(36, 6261, 12, 6);  // arena
    placeAt(37, 6371, 14, 6);  // villa
    // Cleared before the town is entered, so the check after the loop shows that opening the
    // academy's window stored building 31.
    myAccount->setPAcademyBuilding(nullptr);
    enterTown();
    enum Breeding { None, Running, Finished };
    const struct {
        const char* name;
        int bdid;
        int type;
        Breeding breeding;
        const char* window;  // null: no window
    } cases[] = {
        {"academy", 31, 8, None, AcadmyMainUI::kName},
        {"fusion house", 32, 11, None, FousionSelect::kName},
        {"love house, no breeding", 33, 12, None, LoveMainUi::kName},
        {"love house, breeding", 33, 12, Running, LoveMainUi::kName},
        {"love house, egg waiting", 33, 12, Finished, nullptr},
        {"heart tree", 34, 18, None, HeartTreeUI::kName},
        {"gem tree", 35, 19, None, GemTreeUI::kName},
        {"arena", 36, 20, None, ArenaLayer::kName},
        {"villa", 37, 21, None, AssignWindow::kName},
        {"type 9", 31, 9, None, nullptr},
        {"type 10", 31, 10, None, nullptr},
        {"type 13", 31, 13, None, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pet id and the finish time together give the state: id 0 means no breeding, id 7
        // with kNow + 60 means it is still running, and id 7 with time 0 means the egg is waiting.
        pets().setUpid(c.breeding == None ? 0 : 7);
        pets().setFinishtime(c.breeding == Running ? kNow + 60 : 0);
        select(c.bdid);
        layer()->clickOperationButton(menuButton(c.type));
        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        if (c.window == nullptr) {
            EXPECT_EQ(top, nullptr);
        } else {
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->getName(), c.window);
            EXPECT_EQ(top->delegate, layer());
        }
        if (auto* love = dynamic_cast<LoveMainUi*>(top)) {
            EXPECT_EQ(love->getPage(), c.breeding == Running ? 3 : 1);
            // While breeding runs the window opens on page 3 and holds no building; otherwise it
            // opens on page 1 with the love house that was selected.
            EXPECT_EQ(love->getBuilding(), c.breeding == Running ? nullptr : buildings().getUserBuildingForBdid(c.bdid));
        }
        engine::Node* egg = town->getChildByName(GetPetUi::kName);
        EXPECT_EQ(egg != nullptr, c.breeding == Finished) << "the egg layer goes on the running scene";
        // The egg layer and the window are both removed before the next row, because each row
        // reads the top window and looks for the egg by name; a leftover would be taken for its
        // own result.
        if (egg != nullptr) egg->removeFromParent();
        if (top != nullptr) {
            top->removeWindowFromParent();
            frames().runFor(0.5);
        }
    }
    EXPECT_EQ(myAccount->getPAcademyBuilding(), buildings().getUserBuildingForBdid(31)) << "the academy is stored when none was";
    placeAt(38, 6101, 16, 6);
    ZQUserBuilding* stored = myAccount->getPAcademyBuilding();
    // The second academy was added while the town was up, so the town is entered again to give
    // building 38 an object that can be selected.
    enterTown();
    select(38);
    layer()->clickOperationButton(menuButton(8));
    EXPECT_EQ(myAccount->getPAcademyBuilding(), stored) << "a stored academy stays";
}

TEST_F(TownNewBuildTest, TheVillaWindowReportsNewResidentsUntilAWindowCloses) {
    placeAt(37, 6371, 14, 6);
    enterTown();
    select(37);
    layer()->clickOperationButton(menuButton(21));
    auto* villa = dynamic_cast<AssignWindow*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(villa, nullptr);
    EXPECT_EQ(villa->getVilla(), buildings().getUserBuildingForBdid(37));
    // Cleared first, because entering the town or opening the window may have set the flag
    // already; only the notification can set it now.
    layer()->setRecomputePets(false);
    post("AssignPetToVillaNotiKey", engine::Integer::create(5));
    EXPECT_TRUE(layer()->getRecomputePets());

    villa->removeWindowFromParent();
    frames().runFor(0.5);
    // The same notification is sent again after the window has closed. The flag staying false
    // shows that the layer stopped listening, not just that nothing arrived.
    layer()->setRecomputePets(false);
    post("AssignPetToVillaNotiKey", engine::Integer::create(5));
    EXPECT_FALSE(layer()->getRecomputePets());
}

TEST_F(TownNewBuildTest, TutorialStepsOfTheLoveHouseAndTheDigButton) {
    placeAt(33, 6221, 6, 6);
    // A ripe time of 0 makes the plot one that is still to be dug, which is the state the dig
    // button works on.
    placeAt(41, 6291, 4, 10)->setRipetime(0);
    enterTown();

    myAccount->setNewuser(108, false, false);
    BuildDisplayObject* house = select(33);
    // Lifted before the click, as a player might have left it, so the love house step has to put
    // down a building that is really up.
    house->pickup();
    layer()->clickOperationButton(menuButton(12));
    EXPECT_NE(dynamic_cast<LoveMainUi*>(WindowManager::getInstance()->getTopWindow()), nullptr);
    EXPECT_EQ(layer()->getCurrentSelectBuild(), nullptr) << "the love house is put down at step 108";
    WindowManager::getInstance()->getTopWindow()->removeWindowFromParent();
    frames().runFor(0.5);

    myAccount->setNewuser(15, false, false);
    engine::test::guide::awaitSteps(*myAccount->getPNoviceScriptManager(), {101510});
    select(41);
    // Type 16 is the dig button. At step 15 the same click moves the tutorial past 101510 and
    // sends the plot's bdid to the server, so neither effect may replace the other.
    layer()->clickOperationButton(menuButton(16));
    EXPECT_EQ(engine::test::guide::passedSteps(*myAccount->getPNoviceScriptManager()), (std::vector<int>{101510}));
    EXPECT_EQ(bodies(326686, 1), (std::vector<std::vector<uint8_t>>{body({41})}));
}

TEST_F(TownNewBuildTest, TheLotteryTreeWindowStartsTheWorldMapGuideOnlyWithBothFlags) {
    enterTown();
    const struct {
        const char* name;
        const char* windowName;
        bool arrow;
        bool mapButton;
        bool guided;
    } cases[] = {
        {"both flags", "MysteriousTree", true, true, true},
        {"no world-map arrow", "MysteriousTree", false, true, false},
        {"no map button", "MysteriousTree", true, false, false},
        {"renamed", "Other", true, true, false},
    };
    GuideScriptManager& guide = *myAccount->getPGuideScriptManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        myAccount->setIsBigMapArrow(c.arrow);
        myAccount->setIsShowMapButton(c.mapButton);
        // Clears the script list the previous row may have left. Without it the first row's
        // 1030200 would still be there and the later rows would look guided.
        guide.stopScript();
        MysteriousTree* tree = MysteriousTree::createWindow();
        ASSERT_NE(tree, nullptr);
        tree->setName(c.windowName);
        ASSERT_EQ(layer()->getCurrentSelectBuild(), nullptr) << "the tree is a fixed sprite: nothing is selected";
        // Called directly with a tree that was never opened through the window manager, since only
        // the layer's answer to the closing is tested. That answer depends on the window's name,
        // as the renamed row shows.
        layer()->windowClose(tree);
        EXPECT_EQ(guide.getScriptVector() == std::vector<int>{1030200}, c.guided) << "the world-map button guide";
        // Starting the guide uses up the map-button flag: with both flags it goes from true to
        // false, while the rows that start no guide keep the value they set.
        EXPECT_EQ(myAccount->getIsShowMapButton(), c.mapButton && !c.guided);
    }
}

TEST_F(TownNewBuildTest, TheLongPressedSeedIconDugThreePlotsIntoOneBatch) {
    placeAt(51, 6291, 4, 10)->setRipetime(0);
    placeAt(52, 6291, 6, 10)->setRipetime(0);
    placeAt(53, 6291, 8, 10)->setRipetime(0);
    placeAt(54, 6101, 10, 10);  // the academy reads as "to be dug" too: it has no ripe time
    placeAt(55, 6291, 12, 10)->setRipetime(kNow + 50);  // growing
    enterTown();
    select(51);
    const std::size_t batches = layer()->getDigBatches().size();

    ButtonNormal* seed = menuButton(16);
    // The long press hides the menu, locks the camera and sets the operation to the button's tag.
    // All three are checked here because endIconDrag has to undo them.
    layer()->longClickOperationButton(seed);
    engine::Sprite* icon = layer()->getDragIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getParent(), layer()->getTileMap());
    EXPECT_EQ(icon->getAnchorPoint(), engine::Vec2(0.5f, 0.1f));
    EXPECT_EQ(layer()->getLongPressOperation(), 16);
    EXPECT_TRUE(layer()->getScrollView()->getMoveBuild()) << "the camera is locked";
    EXPECT_TRUE(layer()->getBuildMenu()->getButtons().empty());
    layer()->longClickOperationButton(seed);
    EXPECT_EQ(layer()->getDragIcon(), icon) << "one icon at a time";

    // The path crosses plot 51 twice and then 52, 53, the academy and the growing plot. The
    // expected batch is 51, 52, 53: a plot counts once, the order is that of the finger, and the
    // last two are passed over.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 10}, {4, 10}, {6, 10}, {8, 10}, {10, 10}, {12, 10}}) {
        engine::Touch* finger = fingerOn(x, y);
        EXPECT_TRUE(layer()->moveDragIcon({finger}));
        const engine::Vec2 at = layer()->getTileMap()->convertToNodeSpace(finger->getLocation());
        // The icon is set half its height above the finger, so that it stays visible; for an icon
        // 40 high that is 20 points. The finger is converted into the tile layer's space because
        // the icon is its child.
        EXPECT_EQ(icon->getPosition(), engine::Vec2(at.x, at.y + icon->getContentSize().height / 2));
    }
    EXPECT_EQ(layer()->getDigBatches().size(), batches) << "the batch waits for the release";
    layer()->endIconDrag();
    EXPECT_EQ(layer()->getDragIcon(), nullptr);
    EXPECT_EQ(layer()->getLongPressOperation(), 0);
    ASSERT_EQ(layer()->getDigBatches().size(), batches + 1);
    std::vector<int> dug;
    for (BuildDisplayObject* b : layer()->getDigBatches().back()) dug.push_back(b->getBuildDisBdid());
    EXPECT_EQ(dug, (std::vector<int>{51, 52, 53}));
    // The batch groups the plots on the client only: the server still gets one request for each
    // plot, in the order they were touched.
    EXPECT_EQ(bodies(326686, 3), (std::vector<std::vector<uint8_t>>{body({51}), body({52}), body({53})}));
    EXPECT_EQ(buildings().getUserBuildingForBdid(54)->getRipetime(), 0);
    EXPECT_FALSE(layer()->getBuildMenu()->getButtons().empty()) << "the selected plot's menu is back";
    // Without an icon the call returns false, so the caller can tell that the touch was not used
    // and let it do something else.
    EXPECT_FALSE(layer()->moveDragIcon({fingerOn(4, 10)})) << "no icon drag any more";
}

TEST_F(TownNewBuildTest, TheLongPressedHarvestIconHarvestsRipePlotsAndOtherButtonsHaveNoIcon) {
    // One second in the past makes this plot ripe, and 50 seconds ahead leaves the other one
    // growing, so a single sweep over both shows which of them is harvested.
    placeAt(61, 6291, 4, 10)->setRipetime(kNow - 1);
    placeAt(62, 6291, 6, 10)->setRipetime(kNow + 50);
    enterTown();
    select(61);
    const std::size_t batches = layer()->getDigBatches().size();
    // Type 15 stands for the buttons without a drag icon: the long press must leave no icon
    // behind, and a finger moved afterwards is not taken by the layer.
    layer()->longClickOperationButton(menuButton(15));
    EXPECT_EQ(layer()->getDragIcon(), nullptr);
    EXPECT_FALSE(layer()->moveDragIcon({fingerOn(4, 10)}));

    layer()->longClickOperationButton(menuButton(17));
    ASSERT_NE(layer()->getDragIcon(), nullptr);
    // Both fingers arrive in one call, so every touch of the list has to be looked at, not just
    // the first. The growing plot under the second one must still be left alone.
    EXPECT_TRUE(layer()->moveDragIcon({fingerOn(4, 10), fingerOn(6, 10)}));
    layer()->endIconDrag();
    EXPECT_EQ(bodies(326687, 1), (std::vector<std::vector<uint8_t>>{body({61})}));
    EXPECT_EQ(layer()->getDigBatches().size(), batches) << "harvesting digs nothing";
    // Harvest and dig share the same drag, so the frames give a wrong dig request the time to
    // arrive before its absence is checked.
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326686).empty());
}

}  // namespace
