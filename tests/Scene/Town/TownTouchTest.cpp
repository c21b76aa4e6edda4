// Tests of the touches on the own island: taps resolved by drawing order, drags of the selected building, tips, special buildings and bad touch sequences, read at the fake game server.
#include "support/guide/GuideSteps.h"
#include "Net/IslandRequestsFixture.h"

#include "Features/Building/GetPetUi.h"
#include "Features/Shop/MysteriousTree.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Social/ActiveUserLayer.h"
#include "Features/Social/MyGuestBook.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GameFunctionManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserChapter.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/Hud/PetTipsWindow.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationPetMenu.h"
#include "Scene/Town/OperationScene.h"
#include "Scene/Town/SoldierSprite.h"
#include "UI/MenuBg.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/ScrollViewMap.h"
#include "UI/WindowManager.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXTiledMap.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/ui/ToastText.h"
#include "support/town/FigureFixtures.h"
#include "support/town/TownMaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::test::BodyWriter;
using engine::test::Touches;

// The columns and rows of the staggered map that the fixture writes. The tests tap and stand
// figures at fixed tiles up to column 15 and row 30, so a smaller map would push those tiles off
// the island.
constexpr int kMapW = 20;
constexpr int kMapH = 40;
// Must equal the `ppid` of the row in peopleInfo.sc. The account is given this id and `hero()`
// looks the figure up by it, so a mismatch leaves `hero()` without the figure whose greeting the
// tests count.
constexpr int kHero = 9001;

// The scene shared by the buildings without art of their own. The node with tag 8080 is the touch
// box that `boxCentre` looks up. It spans x 10 to 90 and y 0 to 40 of the 100 by 80 scene, so it
// is smaller than the drawing.
constexpr const char* kScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
    {"class": "Node", "tag": 9999, "position": [50, 60]},
    {"class": "Node", "tag": 8080, "position": [10, 0], "size": [80, 40]}]},
  "sequences": [{"name": "idle", "duration": 1}, {"name": "produce", "duration": 1}, {"name": "update", "duration": 1},
    {"name": "building", "duration": 1}, {"name": "need_ripping", "duration": 1}, {"name": "seeding", "duration": 1},
    {"name": "cropstatus_1", "duration": 1}]})";

// A figure whose touch box reaches two rows up and down its column on the map, so that figures
// standing on different rows (and so with different drawing orders) can lie under one finger.
constexpr const char* kFigureScene = R"({"sceneFile": 1, "root": {"class": "petNode", "children": [
    {"class": "Sprite", "position": [0, 0], "member": {"name": "sprite", "assign": "root"}},
    {"class": "Sprite", "position": [0, 0], "member": {"name": "shadow", "assign": "root"}},
    {"class": "Node", "tag": 8080, "position": [-60, -100], "size": [120, 200]}]}})";

// Art for the cloud over chapter 103. Its file name in `writeTables` ends in the same number as
// the outline in the map's object group, and both are needed for the cloud that the tip test taps.
constexpr const char* kCloud = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
    {"class": "Sprite", "size": [100, 80]}, {"class": "Node", "tag": 9999, "position": [50, 60]}]}})";

/** A fixed building's scene file whose touch box sits `x` points right of its anchor. */
std::string fixedScene(int x) {
    // Only the box's left edge is spliced in, and its width stays 60. With the offsets -260, -120
    // and 200 the boxes cover -260 to -200, -120 to -60 and 200 to 260. No two overlap although
    // the buildings share one anchor, so a press at the centre of one box can mean only that
    // building.
    return R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
        {"class": "Node", "tag": 8080, "position": [)" + std::to_string(x) + R"(, 0], "size": [60, 30]}]},
      "sequences": [{"name": "idle", "duration": 1}, {"name": "idle_free", "duration": 1}]})";
}

/** Records the objects a notification was posted with. */
class Senders : public engine::Ref {
public:
    // The null last argument sets no filter on the posted object, so the recorder hears a
    // notification whichever building it was posted with. The drag test depends on that when it
    // compares `seen` with building 11.
    explicit Senders(const char* name) {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(Senders::on), name, nullptr);
    }
    // The centre was handed a plain `this`, and the tests keep the recorder on the stack, so it
    // has to be unregistered before it goes out of scope. The check covers a centre that does not
    // exist at that moment.
    ~Senders() override {
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    }
    // Keeps the bare pointer without retaining it. The list is good for comparing identity and
    // counting posts, not for reading the objects later.
    void on(engine::Ref* sender) { seen.push_back(sender); }
    std::vector<engine::Ref*> seen;
};

// Each test first puts buildings, pets and items into the account, then calls `enterTown`, which
// builds the scene from them, and only then sends touches. The outcome is read from the layer, the
// account, the sounds played and the requests that arrived at the fake server. `building()`,
// `pet()`, `hero()` and `tile()` all go through `layer`, so they need an entered town.
class TownTouchTest : public net_test::IslandRequestsTest {
protected:
    // Buildings of 1 × 1 tiles: academy 6101, love house 6221, shop 6241, coin factory 6271 and
    // food factory 6281 (collectable from 40), farm plot 6291, heart tree 6331, statue 6301 (item
    // 3100), obstacle 6051; the academy 6111 of 2 × 2 tiles; the fixed lottery tree 6251, guest
    // book 6381 and visitors' board 6391. Chapters 101 (done) and 204 are island chapters, 103
    // can be unlocked. The hero 9001 greets with "hero_hello"; pets are of breed 10.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        registerFightNodeLoaders();
        writeTables();
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // The connection is not up as soon as `startConnect` returns, so this polls for it.
        // Without the wait a test could queue requests before there is a server to read them.
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    /** The tables and art above, then a fresh account; `extraRows` are further building rows. */
    void writeTables(const std::string& extraRows = "") {
        // Fills in the values the test buildings have in common. `extra` is spliced into the row
        // behind its other fields and must begin with a comma, as `,"ripetime":100` does. `art`
        // names a scene file under res/ccbi, by default the shared b.ccbi.
        auto row = [](int id, int btid, int side, const std::string& extra = "", const std::string& art = "b") {
            return town_test::buildingRow(id, btid, 1, side, extra, art);
        };
        // `extraRows` is glued directly to the last row, so it too must begin with a comma when it
        // isn't empty.
        rows("building.sc", "building",
             row(6101, 2021, 1) + "," + row(6111, 2021, 2) + "," + row(6221, 2022, 1) + "," + row(6241, 2024, 1) + "," +
                 row(6271, 2027, 1, R"(,"cancollect":40,"maxgcoin":500)") + "," +
                 row(6281, 2028, 1, R"(,"cancollect":40,"maxfood":500)") + "," + row(6291, 2029, 1, R"(,"ripetime":100)") +
                 "," + row(6251, 2025, 1, "", "tree") + "," + row(6381, 2038, 1, "", "book") + "," +
                 row(6391, 2039, 1, "", "board") + "," + row(6331, 2033, 1) + "," + row(6301, 2004, 1) + "," + row(6051, 2005, 1) + extraRows);
        // Holds every `btid` used by the building rows above. A building row with a new type needs
        // its entry here as well.
        rows("buildingType.sc", "buildingType",
             R"({"btid":2004},{"btid":2005},{"btid":2021},{"btid":2022},{"btid":2024},{"btid":2025},{"btid":2027},{"btid":2028},)"
             R"({"btid":2029},{"btid":2033},{"btid":2038},{"btid":2039})");
        rows("itemType.sc", "itemType", R"({"itid":3006,"preitid":0},{"itid":3001,"preitid":0})");
        // Items 3100 and 3101 both stand for the statue 6301 but differ in item type. The first is
        // posted as a shop purchase, the second is the one a figure offers to put down.
        rows("itemInfo.sc", "itemInfo",
             R"({"iiid":3100,"itid":3006,"buildingid":6301},{"iiid":3101,"itid":3001,"buildingid":6301},)"
             R"({"iiid":3005,"itid":3006})");
        // The `target` of a function names the text shown when its locked building is tapped. It
        // goes through text.sc below: TXT_BOOK_LOCKED becomes "The book opens later", which is the
        // toast the tests compare.
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":6401,"unkey":"FUNCTION_LOTTERY_TREE"},{"gfid":6402,"unkey":"FUNCTION_GUESTBOOK","target":"TXT_BOOK_LOCKED"},
                {"gfid":6403,"unkey":"FUNCTION_VISIT_TOWN","target":"TXT_VISIT_LOCKED"},{"gfid":6404,"unkey":"FUNCTION_SHOP"})");
        // The greeting takes two steps: the person's SELECT_MUSIC names the sound `hero_hello`,
        // and music.sc turns that into hello.mp3. The tests count the file name, so renaming
        // either link makes the counts drop to zero.
        rows("peopleInfo.sc", "peopleInfo",
             R"({"ppid":9001,"name":"H","rsbase":"hero","say":[{"home":{"NO_HOUSE":"","SELECT_MUSIC":"hero_hello"},"buildingtips":[]}]})");
        rows("petsBreed.sc", "petsBreed", R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"rsbase":"petbreed_10.ccbi"})");
        fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{"kingdom":[],"island":[
            {"cpid":101,"unlockchapter":[103]},{"cpid":103,"name":"TXT_ISLE_103"},{"cpid":204,"name":"TXT_ISLE_204"}]}})");
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["button_click,click.mp3","hero_hello,hello.mp3",
            "food_collect,collect.mp3","gcoin_collect,coins.mp3"],"guide":[]}})");
        fixtures().json("res/language/en.lproj/text.sc",
                        R"({"s_text":{"TXT_BOOK_LOCKED":"The book opens later","TXT_VISIT_LOCKED":"Visits open later"}})");
        fixtures().scene("res/ccbi/b.ccbi", kScene);
        // The fixed buildings all stand at the map's centre; their touch boxes lie side by side.
        for (const auto& [art, x] : {std::pair{"tree", -260}, std::pair{"book", 200}, std::pair{"board", -120}}) {
            fixtures().scene(std::string("res/ccbi/") + art + ".ccbi", fixedScene(x));
        }
        // The pet and the hero get the same figure scene. Its box runs 60 points to each side of
        // the anchor and 100 points up and down, so the same row offset puts either of them under
        // the finger.
        town_test::writePetArt(fixtures(), "petbreed_10", {{"idle_rb", 2}, {"walk_rb", 2}}, kFigureScene);
        fixtures().sheet("hero_rsbase.plist", {{"hero_idle_rb_0.png", 8, 8}, {"character_shadow.png", 8, 4}}, engine::Size(16, 16));
        fixtures().scene("hero_rsbase.ccbi", kFigureScene);
        fixtures().scene("map_cloud_coord_103.ccbi", kCloud);
        fixtures().sheet("user_map_left.plist", {{"user_map_left.png", 700, 500}}, engine::Size(700, 500));
        fixtures().sheet("user_map_right.plist", {{"user_map_right.png", 500, 480}}, engine::Size(500, 480));
        fixtures().sheet("common.plist",
                         {{"turf_yes.png", 4, 4}, {"turf_no.png", 4, 4}, {"itembutton_small.png", 40, 40},
                          {"icon_building_info.png", 30, 30}, {"icon_foods.png", 32, 32}, {"icon_ripping.png", 20, 20},
                          {"button_circle_for_farmland.png", 38, 38}},
                         engine::Size(128, 64));
        engine::test::TmxFixture map = town_test::staggeredMap(kMapW, kMapH, town_test::gidRows(kMapW, kMapH, 101));
        engine::test::TmxObjectGroupFixture clouds;
        clouds.name = "polygon";
        engine::test::TmxObjectFixture outline;
        // The outline's name is the chapter id under which the layer files the polygon, and the
        // tests fetch it with `getCloudPolygons().at(103)`.
        outline.name = "103";
        outline.x = 900;
        outline.y = 1100;
        outline.points = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
        clouds.objects.push_back(outline);
        map.objectGroups.push_back(clouds);
        fixtures().tmx("user_map.tmx", map);
        // The tables are read here, so every fixture file has to be written before this point. The
        // account follows, because its records refer to rows of these tables.
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadSettingSc();
        // Replaces the account, so anything a test placed earlier is gone after a second call of
        // `writeTables`. A test that wants extra rows calls it first and places its buildings
        // afterwards.
        freshAccount();
        myAccount->setPpid(kHero);
        // With only this chapter done the layer reports 101 as the current chapter. The test of
        // the special buildings adds 204 to move past it.
        myAccount->addChapter(101, 1, 0, 0);
    }
    void TearDown() override {
        // The lock lives in a singleton that outlasts the test. An assertion that fails while a
        // test holds the lock skips the line that frees it, and the next test's touches would then
        // be ignored.
        ScaleFactor::getInstance()->touchLock = 0;
        closeAllWindows();
        // The town scene is left before the singletons it works with are released, and the base
        // fixture takes down its own part last.
        leaveForEmptyScene();
        letSearchesEnd();
        releaseTownSingletons();
        IslandRequestsTest::TearDown();
    }

    // Sets the account's state of one function. The tests call it before `enterTown`, so the scene
    // is built with the state under test.
    static void function(const char* key, bool open) {
        myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(key)->setState(
            open ? ZQUserGameFunction::kOpen : ZQUserGameFunction::kLocked);
    }
    OperationLayer* enterTown() {
        readTownMapOnce();
        town = OperationScene::createScene(0);
        // A fatal `ASSERT_` cannot be used in a function that returns a value, so a missing scene
        // is only recorded here and the lines below still run.
        EXPECT_NE(town, nullptr);
        engine::Director::getInstance()->replaceScene(town);
        // The scene replacement is carried out by the frame loop, so one frame has to pass before
        // touches can reach the new town.
        frames().step();
        // The display's buttons lie over some of the island's tap points; the island's touches are tested alone.
        if (engine::Node* display = town->getChildByTag(100001)) display->setVisible(false);
        layer = town->getOperationLayer();
        return layer;
    }
    /** Leaves the town, so that no building object reads a record taken away next. */
    void leaveTown() {
        // Also works in the first round of a loop, when no town has been entered yet. Afterwards
        // the two pointers are null, so the lookup helpers must not be called again before the
        // next `enterTown`.
        leaveForEmptyScene();
        town = nullptr;
        layer = nullptr;
    }
    // Finds the drawn building for a record's id, or null when the town has none. Entering the
    // town again creates new objects, so a pointer from an earlier round must be looked up afresh.
    BuildDisplayObject* building(int bdid) const {
        for (BuildDisplayObject* b : layer->getBuildArr()) {
            if (b->getBuildDisBdid() == bdid) return b;
        }
        return nullptr;
    }
    // The tree, the guest book and the board are looked up by building type, since they stand at a
    // fixed place whatever tile their record names.
    BuildSprite* fixedSprite(int btid) const { return layer->getBuildSpriteForBtid(btid); }
    /** The world point of a tile's centre. */
    Vec2 tile(int x, int y) const {
        // The point goes through the map's present transform. It holds only as long as the camera
        // doesn't pan or zoom, which is why most tests compute it right at the touch.
        return layer->getTileMap()->convertToWorldSpace(MapManager::getInstance()->getTilePosition(x, y));
    }
    /** The world point of the centre of a drawn building's touch box. */
    static Vec2 boxCentre(BuildSprite* sprite) {
        // A building's box may lie well beside its anchor, as with the fixed ones, so aiming at
        // the sprite could miss it. When the scene has no node 8080, the sprite's own area is used
        // instead.
        engine::Node* box = BuildSprite::getSubNodeByTag(8080, sprite->getSceneNode());
        const engine::Node* node = box != nullptr ? box : sprite;
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    // Returns the first pet on the island, or null if there is none. The tests own at most one, so
    // the first is the one they mean.
    SoldierDisplayObject* pet() const { return layer->getSoldiers().empty() ? nullptr : layer->getSoldiers().at(0); }
    NPCAndHeroObject* hero() const { return layer->getHeroObject(kHero); }
    /** Puts a figure on a tile and holds it there until the next frame. */
    static void stand(SoldierSprite* figure, int x, int y) {
        // In this void helper the fatal check leaves only `stand`, and the calling test goes on.
        // Tests that use the figure afterwards therefore check the pointer themselves.
        ASSERT_NE(figure, nullptr);
        // A walk already under way would carry the figure off the tile again, so its actions are
        // stopped before it is placed.
        figure->stopAllActions();
        figure->setTilePosition(Vec2(static_cast<float>(x), static_cast<float>(y)));
    }
    // `expected` is the total number of requests of that id since the test's server started, not
    // the number since the last call. A test that has already sent some passes its earlier count
    // plus one.
    std::vector<std::vector<uint8_t>> bodies(int id, std::size_t expected) { return bodiesAt(server, id, expected); }
    /** Nothing of those ids reached the server, after every request queued before a marker did. */
    void nothingSent(const std::vector<int>& ids) {
        // Requests travel over one connection in order, so once the server has read this one it
        // has read all that was queued earlier, and an empty list then really means nothing was
        // sent. The marker itself has id 326685, so that id cannot be passed in `ids`; tests
        // compare its count instead. A marker left by an earlier call would end the wait at once,
        // so use this once per test.
        OperationSceneServerLogic::requestCollectBuilding(-1);  // a marker that is read after everything queued before it
        EXPECT_TRUE(until([&] {
            for (const auto& m : server.received(326685)) {
                if (m.body == body({-1})) return true;
            }
            return false;
        }));
        for (int id : ids) EXPECT_TRUE(server.received(id).empty()) << id;
    }
    static std::string lastToast() { return ui_test::lastToastText(); }
    /** Takes the building record out of the account and frees it. */
    static void removeRecord(int bdid) {
        // Does nothing for an id without a record, which the first round of the tap test relies
        // on. The manager hands the record over when it removes it, so it is released only if the
        // removal succeeded; otherwise the manager still owns it.
        ZQUserBuilding* record = buildings().getUserBuildingForBdid(bdid);
        if (record != nullptr && buildings().removeBuildingByBdid(bdid)) record->release();
    }
    // Builds a touch for calling the layer's code directly, without the path that `touches` takes
    // through the engine. It is autoreleased, so it has to be used before the next frame runs.
    static engine::Touch* touchAt(const Vec2& world, int id) {
        auto* t = new engine::Touch();
        t->setTouchInfo(id, engine::Director::getInstance()->convertToUI(world), world);
        t->autorelease();
        return t;
    }

    engine::test::FakeServer server{engine::test::Kind::Game};
    DispatchMessageManager* connection = nullptr;
    OperationScene* town = nullptr;
    OperationLayer* layer = nullptr;
    Touches touches;
};

// ---- the tap ----

TEST_F(TownTouchTest, ATapGoesToTheFrontMostOfBuildingPetAndFigureByTheirDrawingOrder) {
    // The finger lands on the centre of tile (6, y). A 1 × 1 building on an odd row draws level
    // with a figure on its tile, on an even row one below it; the 2 × 2 academy draws 9 above;
    // a figure two rows lower (+2) draws 20 above, two rows higher (-2) 20 below.
    enum Build { None, Odd, Even, Tall };
    // Any number that is no real row offset would do; the rows below use only 0 and -2.
    constexpr int kAway = 99;
    // `picked` is about the pet, `reacts` about the figure and `selected` about the building. More
    // than one can be true: a figure greets and the building is still selected when the building
    // draws level with it or above. If pet and building draw level and a figure is also under the
    // finger, the figure alone reacts, even when it stands two rows behind.
    struct Case {
        const char* row;
        Build build;
        int petRow;     // offset from the building's row, kAway: not under the finger
        int figureRow;  // likewise
        bool picked;
        bool reacts;
        bool selected;
    } cases[] = {
        {"no pet, no figure", Odd, kAway, kAway, false, false, true},
        {"figure only, no building", None, kAway, 0, false, true, false},
        {"figure only, building below", Even, kAway, 0, false, true, false},
        {"figure only, building level", Odd, kAway, 0, false, true, true},
        {"pet only, building level", Odd, 0, kAway, true, false, false},
        {"pet only, building below", Even, 0, kAway, true, false, false},
        {"pet only, no building", None, 0, kAway, true, false, false},
        {"pet only, building above", Odd, -2, kAway, false, false, true},
        {"pet behind figure, building below figure", Even, -2, 0, false, true, false},
        {"pet behind figure, building level with figure", Odd, -2, 0, false, true, true},
        {"figure behind pet, building below pet", Even, 0, -2, true, false, false},
        {"figure behind pet, no building", None, 0, -2, true, false, false},
        {"figure behind pet, building above pet", Tall, 0, -2, false, true, true},
        {"figure behind pet, building level with pet", Odd, 0, -2, false, true, false},
        {"figure level with pet, building level", Odd, 0, 0, false, true, false},
        {"figure level with pet, no building", None, 0, 0, false, true, false},
        {"figure level with pet, building above", Tall, 0, 0, false, true, true},
    };
    ownPet(1, 1001);
    // Counted up for each building placed, so no two rounds share an id and a leftover object of
    // an earlier round can't pass for the present one.
    int bdid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        leaveTown();
        removeRecord(bdid);
        // Rows without a building also use row 11. The parity matters because it shifts the
        // building's drawing order by one against a figure on the same tile.
        const int y = c.build == Even ? 12 : 11;
        if (c.build != None) placeAt(++bdid, c.build == Tall ? 6111 : 6101, 6, y);
        enterTown();
        SoldierDisplayObject* walker = pet();
        NPCAndHeroObject* person = hero();
        ASSERT_NE(walker, nullptr);
        ASSERT_NE(person, nullptr);
        // A figure that is not wanted goes to row 30, 18 or 19 rows from the tapped one, while its
        // touch box reaches only two. Pet and hero get different columns there, so they stay apart
        // as well.
        stand(walker->getFigureSprite(), c.petRow == kAway ? 15 : 6, c.petRow == kAway ? 30 : y + c.petRow);
        stand(person->getFigureSprite(), c.figureRow == kAway ? 2 : 6, c.figureRow == kAway ? 30 : y + c.figureRow);
        // The drawing orders the row is about, against a figure standing on the tapped tile.
        const int level = 10 * y + 6;
        // On row 11 the level is 10 × 11 + 6 = 116. A pet two rows higher draws at 96, the small
        // academy at 116 and the tall one at 125. On row 12 the level is 126 and the academy draws
        // at 125. Checking this before the tap makes a change in drawing order fail here, not as a
        // puzzling wrong pick.
        if (c.petRow != kAway) {
            EXPECT_EQ(walker->resetZOrder() - level, 10 * c.petRow);
        }
        if (c.figureRow != kAway) {
            EXPECT_EQ(person->resetZOrder() - level, 10 * c.figureRow);
        }
        if (c.build != None) {
            EXPECT_EQ(building(bdid)->resetZOrder() - level, c.build == Odd ? 0 : c.build == Even ? -1 : 9);
        }
        // The list of sounds grows over all rounds, so the greeting is judged by the difference
        // between the counts before and after the tap.
        const std::size_t hellos = [&] {
            std::size_t n = 0;
            for (const std::string& s : sounds()) n += s == "hello.mp3";
            return n;
        }();
        if (c.build != None) {
            // Asked before the tap, because the tap changes what is selected. A figure that merely
            // greets doesn't count as taking the tap: in the row with a figure level with the
            // building the answer is false, since the building is selected too.
            EXPECT_EQ(layer->tapTakenInFront(building(bdid), touchAt(tile(6, y), 1)), !c.selected)
                << "the scene report's mark of a building that a tap there misses";
        }

        touches.tap(tile(6, y));

        EXPECT_EQ(layer->getPetSelected(), c.picked);
        EXPECT_EQ(walker->getIsSelect(), c.picked);
        EXPECT_EQ(layer->getPetMenu()->getSolderobject() == walker, c.picked);
        EXPECT_EQ(person->getIsSelect(), c.reacts);
        std::size_t after = 0;
        for (const std::string& s : sounds()) after += s == "hello.mp3";
        EXPECT_EQ(after - hellos, c.reacts ? 1u : 0u) << "the figure's greeting, once";
        BuildDisplayObject* chosen = layer->getCurrentSelectBuild();
        EXPECT_EQ(chosen != nullptr, c.selected);
        if (chosen != nullptr) {
            EXPECT_EQ(chosen->getBuildDisBdid(), bdid);
            EXPECT_TRUE(chosen->getSelected()) << "picked up";
            EXPECT_EQ(layer->getBuildMenu()->getBuilding(), chosen->getUserBuilding()) << "its action menu";
            EXPECT_FALSE(layer->getBuildMenu()->getButtons().empty());
        }
    }
}

TEST_F(TownTouchTest, ASelectedFigureGreetsOnlyOnceAndTappingTheSelectedBuildingPutsItDown) {
    placeAt(11, 6101, 6, 11);
    enterTown();
    // Ten rows from the academy, so the figure's box doesn't reach the building and each tap
    // concerns only one of them.
    stand(hero()->getFigureSprite(), 6, 21);
    touches.tap(tile(6, 21));
    touches.tap(tile(6, 21));
    std::size_t hellos = 0;
    for (const std::string& s : sounds()) hellos += s == "hello.mp3";
    EXPECT_EQ(hellos, 1u);

    ScriptManager* task = myAccount->getPScriptManager();
    engine::test::guide::awaitSteps(*task, {20001});
    task->setBdid(11);  // the guidance points at this building and waits for its pick-up
    touches.tap(tile(6, 11));
    ASSERT_EQ(layer->getCurrentSelectBuild(), building(11));
    EXPECT_EQ(engine::test::guide::passedSteps(*task), std::vector<int>{20001}) << "the pick-up's guidance";
    touches.tap(tile(6, 11));
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    EXPECT_FALSE(building(11)->getSelected());
    EXPECT_TRUE(layer->getBuildMenu()->getButtons().empty()) << "the action menu went with it";

    // A battle leaving for the town asks for the same.
    touches.tap(tile(6, 11));
    ASSERT_EQ(layer->getCurrentSelectBuild(), building(11));
    // Posted without an object: the layer puts down whatever is selected at that moment.
    engine::NotificationCenter::getInstance()->postNotification("putDownBuild");
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    EXPECT_FALSE(building(11)->getSelected());
}

TEST_F(TownTouchTest, AFullFactoryCollectsOnATapEvenWhileAnotherBuildingIsSelected) {
    // Both factories may be emptied from a stock of 40. The rows take the limit itself, a value
    // above it and 39, the last value that must not collect.
    struct Case {
        const char* why;
        int buildingid;
        int stock;
        bool collects;
    } cases[] = {
        {"full coin factory", 6271, 40, true},
        {"full food factory", 6281, 55, true},
        {"coin factory below the minimum", 6271, 39, false},
    };
    int bdid = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ++bdid;
        // The academy gets ids 21 to 23 and the factory the same id plus 100. The stock has to be
        // set before the town is entered, as the scene starts from the record.
        placeAt(bdid, 6101, 4, 11);
        placeAt(bdid + 100, c.buildingid, 8, 15)->setResources(c.stock);
        enterTown();
        touches.tap(tile(4, 11));
        ASSERT_EQ(layer->getCurrentSelectBuild(), building(bdid));
        // Coins and food are compared as a sum, so one check serves both kinds of factory. For the
        // first row the sum must rise by exactly 40.
        const int coins = myAccount->getGcoin();
        const int food = myAccount->getFood();
        // The server's list runs on over the rounds. A collecting round waits until its request
        // has arrived, so this count is settled when the next round takes it.
        const std::size_t before = server.received(326685).size();

        touches.tap(tile(8, 15));
        if (c.collects) {
            EXPECT_EQ(layer->getCurrentSelectBuild(), building(bdid)) << "the academy stays selected";
            EXPECT_TRUE(building(bdid)->getSelected());
            EXPECT_EQ(myAccount->getGcoin() + myAccount->getFood(), coins + food + c.stock);
            const auto sent = bodies(326685, before + 1);
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back(), body({bdid + 100}));
        } else {
            EXPECT_EQ(layer->getCurrentSelectBuild(), building(bdid + 100)) << "selected like any building";
            EXPECT_FALSE(building(bdid)->getSelected());
            EXPECT_EQ(myAccount->getGcoin() + myAccount->getFood(), coins + food);
            // Called with no ids, it only waits for the marker. After that, one request more than
            // before means that the tap itself sent none.
            nothingSent({});
            EXPECT_EQ(server.received(326685).size(), before + 1) << "only the marker";
        }
        leaveTown();
        removeRecord(bdid);
        removeRecord(bdid + 100);
    }
}

TEST_F(TownTouchTest, ATapOnACloudThatShowsATipPutsDownTheSelectedBuildingOrPet) {
    myAccount->addChapter(103, 0, 0, 1);
    placeAt(11, 6101, 4, 11);
    ownPet(1, 1001);
    enterTown();
    // In the map file y grows downwards, in the layer it grows upwards. The outline starts at a
    // corner and extends 100 points right and 50 down, so 10 right and 10 down from that corner
    // lies inside it.
    const Vec2 cloud = layer->getTileMap()->convertToWorldSpace(layer->getCloudPolygons().at(103)[0] + Vec2(10, -10));

    touches.tap(tile(4, 11));
    ASSERT_EQ(layer->getCurrentSelectBuild(), building(11));
    touches.tap(cloud);
    ASSERT_NE(layer->getCloudTip(), nullptr);
    EXPECT_EQ(layer->getCloudTip()->getCpid(), 103);
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    EXPECT_FALSE(building(11)->getSelected());
    EXPECT_TRUE(layer->getBuildMenu()->getButtons().empty());

    // Picking the pet puts a selected building down; the cloud showing its tip puts the pet down.
    touches.tap(tile(4, 11));
    SoldierDisplayObject* walker = pet();
    ASSERT_NE(walker, nullptr);
    // The pet is moved ten rows away from the academy, so that the next tap meets the pet alone.
    stand(walker->getFigureSprite(), 10, 21);
    touches.tap(tile(10, 21));
    ASSERT_TRUE(layer->getPetSelected());
    ASSERT_EQ(layer->getCurrentSelectBuild(), nullptr);
    ASSERT_NE(layer->getPetMenu()->getTitleLabel(), nullptr) << "the pet menu shows";
    touches.tap(cloud);
    ASSERT_NE(layer->getCloudTip(), nullptr);
    EXPECT_FALSE(layer->getPetSelected());
    EXPECT_EQ(layer->getPetMenu()->getTitleLabel(), nullptr) << "the pet menu went";

    // A tap elsewhere on the island or any move of a finger takes the tip away.
    touches.tap(tile(3, 25));
    EXPECT_EQ(layer->getCloudTip(), nullptr);
    // Clears the chapter id the layer remembers from the last cloud touched, so that the same
    // cloud is tapped as if for the first time.
    layer->setTouchLastCpid(0);
    touches.tap(cloud);
    ASSERT_NE(layer->getCloudTip(), nullptr);
    // One point of movement is enough to remove the tip; the finger doesn't have to leave its
    // tile.
    const int id = touches.down(tile(3, 25));
    touches.move(id, tile(3, 25) + Vec2(1, 0));
    EXPECT_EQ(layer->getCloudTip(), nullptr);
    touches.up(id);
}

TEST_F(TownTouchTest, AtTutorialStep108TipsDoNotReactAndOnlyTheLoveHouseIsPickedUp) {
    placeAt(11, 6101, 4, 11);
    placeAt(12, 6221, 8, 11);
    placeAt(13, 6281, 12, 15)->setResources(60);
    myAccount->setNewuser(108, false, false);
    enterTown();
    // Tips are not there at once after entering. The wait lets the indicators come up, and the
    // assertion below stops the test if no tip was made to press.
    frames().runFor(1.2);  // the factory's indicators show its tip
    BuildSprite* factory = building(13)->getBuildSprite();
    ASSERT_NE(factory->getTips(), nullptr);
    const int food = myAccount->getFood();
    touches.tap(Touches::centreOf(factory->getTips()->getBody()));
    EXPECT_EQ(myAccount->getFood(), food) << "the tip did not collect";
    EXPECT_FALSE(layer->getTipTouched());

    touches.tap(tile(4, 11));
    EXPECT_FALSE(building(11)->getSelected()) << "not lifted";
    EXPECT_TRUE(layer->getBuildMenu()->getButtons().empty());
    // The checks above say only that the academy was not lifted, not what the layer holds as its
    // current building. Clearing it by hand lets the love house's tap start with nothing selected.
    layer->setCurrentSelectBuild(nullptr);
    engine::test::guide::awaitSteps(*myAccount->getPNoviceScriptManager(), {101810});
    touches.tap(tile(8, 11));
    EXPECT_EQ(layer->getCurrentSelectBuild(), building(12));
    EXPECT_TRUE(building(12)->getSelected());
    EXPECT_EQ(engine::test::guide::passedSteps(*myAccount->getPNoviceScriptManager()), std::vector<int>{101810});

    // Past the step the same tip collects the factory on the press.
    myAccount->setNewuser(109, false, false);
    // The step is changed while the town is open, and the same tip now reacts without a new entry.
    // The food rises by the whole stock of 60.
    touches.tap(Touches::centreOf(factory->getTips()->getBody()));
    EXPECT_EQ(myAccount->getFood(), food + 60);
    EXPECT_EQ(layer->getCurrentSelectBuild(), building(12)) << "a tip press is no tap";
}

TEST_F(TownTouchTest, TheLotteryTreeAndTheGuestBookReactOnlyPastChapter203AndLightUpBefore) {
    // The rows without chapter 204 must come first. The chapter is added to the account once and
    // never taken out, so a later row could not go back to the state before it.
    struct Case {
        const char* why;
        int btid;
        bool chapter204;
        bool open;
        const char* window;  // null: none
        const char* toast;   // null: none
    } cases[] = {
        {"lottery tree before", 2025, false, true, nullptr, nullptr},
        {"guest book before", 2038, false, true, nullptr, nullptr},
        {"visitors' board before", 2039, false, true, ActiveUserLayer::kName, nullptr},
        {"locked visitors' board", 2039, false, false, nullptr, "Visits open later"},
        {"lottery tree after", 2025, true, true, "MysteriousTree", nullptr},
        {"guest book after", 2038, true, true, MyGuestBook::kName, nullptr},
        {"locked guest book after", 2038, true, false, nullptr, "The book opens later"},
    };
    placeAt(21, 6251, 4, 11);
    placeAt(22, 6381, 8, 11);
    placeAt(23, 6391, 12, 11);
    placeAt(24, 6101, 14, 21);
    bool chapter204 = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.chapter204 && !chapter204) myAccount->addChapter(204, 1, 0, 0);
        chapter204 = c.chapter204;
        // All three functions take the row's state, although the row taps only one of the
        // buildings.
        function("FUNCTION_LOTTERY_TREE", c.open);
        function("FUNCTION_GUESTBOOK", c.open);
        function("FUNCTION_VISIT_TOWN", c.open);
        enterTown();
        ASSERT_EQ(layer->getCurrentChapterId(), c.chapter204 ? 204 : 101);
        // Another building is selected first, so that the check at the end of the round can see it
        // being put down.
        touches.tap(tile(14, 21));
        ASSERT_EQ(layer->getCurrentSelectBuild(), building(24));
        BuildSprite* sprite = fixedSprite(c.btid);
        ASSERT_NE(sprite, nullptr);
        const int clicks = static_cast<int>(sounds().size());

        // Press and release are sent separately, because the lighting can be seen only in between.
        const int id = touches.down(boxCentre(sprite));
        // An open building lights up, and the visitors' board does so even when locked. The locked
        // guest book stays dark, and it still shows its toast when released.
        EXPECT_EQ(layer->getColouredSpecials().size(), c.open || c.btid == 2039 ? 1 : 0) << "lit while the finger is down";
        touches.up(id);
        EXPECT_TRUE(layer->getColouredSpecials().empty());

        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        if (c.window != nullptr) {
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->getName(), c.window);
            EXPECT_EQ(top->delegate, layer);
        } else {
            EXPECT_EQ(top, nullptr);
        }
        // A sound counts only if it is new since the press, as the list still holds those of
        // earlier rounds. Just the lottery tree past chapter 203 is expected to click.
        const bool clicked = static_cast<int>(sounds().size()) > clicks && sounds().back() == "click.mp3";
        EXPECT_EQ(clicked, c.btid == 2025 && c.chapter204);
        if (c.toast != nullptr) {
            EXPECT_EQ(lastToast(), c.toast);
        }
        EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr) << "a special building's tap puts the selected one down";
        // An open window makes the layer ignore touches, so each must be gone before the next
        // round. The break keeps the loop from running forever if a window refuses to close, and
        // the half second lets the closing finish.
        while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) {
            if (!w->removeWindowFromParent()) break;
            frames().runFor(0.5);
        }
    }
}

TEST_F(TownTouchTest, TheShopOpensOnlyWhenUnlockedAndLightsUpUnderTheFinger) {
    // The order of the rows matters. A record of chapter 103 stays in the account once it has been
    // made, so the rows that need none come before those that set its mark.
    struct Case {
        const char* why;
        bool open;
        int show;
        int chapter103;  // -1 no record, else its new mark
        int step;
        int page;         // -1: no shop window
        bool staysSelected;
    } cases[] = {
        {"locked and hidden", false, 0, -1, 0, -1, true},
        {"locked but shown", false, 1, -1, 0, -1, false},
        {"open without a record of chapter 103", true, 0, -1, 0, 4, false},
        {"open, chapter 103 seen", true, 0, 0, 0, 4, false},
        {"open at tutorial step 101", true, 0, 0, 101, 0, false},
        {"open, chapter 103 not yet seen", true, 0, 1, 0, -1, false},
    };
    placeAt(51, 6241, 6, 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        function("FUNCTION_SHOP", c.open);
        // This changes the function's table entry, not the account's copy of its state, so every
        // row sets it anew.
        myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_SHOP")->getGameFunction()->setShow(c.show);
        if (c.chapter103 >= 0) {
            ZQUserChapter* chapter = myAccount->getChapterByCpid(103);
            if (chapter == nullptr) chapter = myAccount->addChapter(103, 1, 0, 0);
            chapter->setNew(c.chapter103);
        }
        // Set in every round, so that step 101 of one row doesn't carry over into the next.
        myAccount->setNewuser(c.step, false, false);
        enterTown();
        BuildDisplayObject* shopBuilding = building(51);
        ASSERT_NE(shopBuilding, nullptr);

        const int id = touches.down(tile(6, 11));
        EXPECT_EQ(layer->getColouredSpecials().size(), c.open ? 1 : 0) << "lit only when the shop is open";
        touches.up(id);
        EXPECT_TRUE(layer->getColouredSpecials().empty());

        auto* shop = dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getTopWindow());
        EXPECT_EQ(shop != nullptr, c.page >= 0);
        if (shop != nullptr) {
            EXPECT_EQ(shop->getName(), ShopLayer::kName);
            EXPECT_EQ(shop->getSource(), c.page);
            EXPECT_EQ(shop->delegate, layer);
            EXPECT_EQ(sounds().back(), "click.mp3");
        }
        // A locked and hidden shop does become the current building, yet without being lifted.
        // That is why the current building and its `getSelected` flag are checked apart.
        EXPECT_EQ(layer->getCurrentSelectBuild() == shopBuilding, c.staysSelected);
        EXPECT_FALSE(shopBuilding->getSelected()) << "the shop is never lifted";
        while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) {
            if (!w->removeWindowFromParent()) break;
            frames().runFor(0.5);
        }
    }
}

TEST_F(TownTouchTest, TheLoveHouseWithAHatchedEggShowsTheHatchingInsteadOfBeingPickedUp) {
    placeAt(12, 6221, 8, 11);
    pets().setUpid(7);
    // A finish time 60 seconds ahead means the egg is still breeding. Setting it to 0 further down
    // makes it hatched, while the town stays open.
    pets().setFinishtime(kNow + 60);
    enterTown();
    touches.tap(tile(8, 11));
    EXPECT_EQ(layer->getCurrentSelectBuild(), building(12)) << "still breeding: picked up as usual";
    EXPECT_TRUE(building(12)->getSelected());
    // Puts the love house down again. Otherwise the next tap would hit a selected building, which
    // is a different case.
    touches.tap(tile(8, 11));
    ASSERT_EQ(layer->getCurrentSelectBuild(), nullptr);

    pets().setFinishtime(0);
    touches.tap(tile(8, 11));
    // The hatching is looked for as a named child of the running scene, not as the window
    // manager's top window.
    EXPECT_NE(engine::Director::getInstance()->getRunningScene()->getChildByName(GetPetUi::kName), nullptr);
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    BuildDisplayObject* loveHouse = building(12);
    ASSERT_NE(loveHouse, nullptr);
    EXPECT_FALSE(loveHouse->getSelected());
}

TEST_F(TownTouchTest, APressOnAPetsHelpTipAcknowledgesItAndIsNoTap) {
    placeAt(11, 6101, 6, 11);
    ownPet(1, 1001)->setHelps({7, 100, 1});
    enterTown();
    touches.tap(tile(6, 11));
    ASSERT_EQ(layer->getCurrentSelectBuild(), building(11));
    SoldierDisplayObject* walker = pet();
    ASSERT_NE(walker, nullptr);
    SoldierSprite* figure = walker->getFigureSprite();
    ASSERT_NE(figure, nullptr);
    // Runs the figure's own update by hand so that the help tip is there to press, without waiting
    // for frames in which the pet could walk off.
    figure->updateFrame(0.2f);
    ASSERT_NE(figure->getHelpTip(), nullptr);

    const int id = touches.down(Touches::centreOf(figure->getHelpTip()->getBody()));
    EXPECT_TRUE(layer->getPetTouched());
    touches.up(id);
    EXPECT_FALSE(layer->getPetTouched());
    EXPECT_FALSE(layer->getTouchDown()) << "the ended press holds no dig batch back";
    EXPECT_EQ(layer->getCurrentSelectBuild(), building(11)) << "no tap put the academy down";
    EXPECT_EQ(figure->getHelpTip(), nullptr);
    EXPECT_EQ(bodies(326713, 1).back(), body({4050, 1}));
}

// ---- the drag ----

TEST_F(TownTouchTest, TheSelectedBuildingFollowsTheFingerByWholeTilesAndItsNewPlaceIsSent) {
    placeAt(11, 6101, 6, 11);
    enterTown();
    // Registered before the drag starts, so that it hears every post. One entry at the end shows
    // that the building is announced once for the whole drag and not once for each tile.
    Senders moved("Build_move");
    touches.tap(tile(6, 11));
    ASSERT_EQ(layer->getCurrentSelectBuild(), building(11));

    const int id = touches.down(tile(6, 11));
    EXPECT_TRUE(layer->getMovingBuild());
    EXPECT_TRUE(layer->getScrollView()->getMoveBuild()) << "the camera is locked";
    EXPECT_TRUE(layer->getBuildMenu()->getButtons().empty()) << "the action menu is taken away";
    // The press begins on the building's own tile, so building and finger keep to the same tile
    // throughout. The step from (7, 12) to (8, 15) jumps several rows at once, as a quick finger
    // does.
    struct Step {
        int x, y;      // the tile under the finger
        int bx, by;    // where the building's left-top tile is then
    } steps[] = {{7, 11, 7, 11}, {7, 12, 7, 12}, {8, 15, 8, 15}, {6, 15, 6, 15}, {6, 14, 6, 14}};
    for (const Step& s : steps) {
        // The offset keeps the finger off the tile's exact centre. The building must still land on
        // the whole tile.
        touches.move(id, tile(s.x, s.y) + Vec2(3, 2));
        frames().step();
        EXPECT_EQ(building(11)->getLeftTopTile(), Vec2(static_cast<float>(s.bx), static_cast<float>(s.by))) << s.x << "," << s.y;
    }
    touches.up(id);
    EXPECT_FALSE(layer->getScrollView()->getMoveBuild()) << "unlocked again";
    EXPECT_EQ(moved.seen, std::vector<engine::Ref*>{building(11)});
    // Five places were shown, but only the last one, (6, 14), is sent, and only on release.
    EXPECT_EQ(bodies(326675, 1), (std::vector<std::vector<uint8_t>>{body({11, 6, 14})}));
    EXPECT_EQ(myAccount->getPBuildManager()->getUserBuildingForBdid(11)->getY(), 14);
    EXPECT_EQ(layer->getCurrentSelectBuild(), building(11)) << "still selected, with its menu";
    EXPECT_EQ(layer->getBuildMenu()->getBuilding(), building(11)->getUserBuilding());
    EXPECT_FALSE(layer->getBuildMenu()->getButtons().empty());

    // The tile the building left is free for another building, the new one taken.
    EXPECT_TRUE(PathInfo::getInstance()->canPlaceBuild(Vec2(6, 11), engine::Size(1, 1)));
    // The new tile is asked about only after the building has been put down there.
    layer->putDownBuild(true);
    EXPECT_FALSE(PathInfo::getInstance()->canPlaceBuild(Vec2(6, 14), engine::Size(1, 1)));
}

TEST_F(TownTouchTest, AnObstacleIsNeverDragged) {
    placeAt(61, 6051, 6, 11);
    enterTown();
    // An obstacle can be selected like other buildings. The test shows that selection alone
    // doesn't make the next press a drag.
    touches.tap(tile(6, 11));
    ASSERT_EQ(layer->getCurrentSelectBuild(), building(61));
    const int id = touches.down(tile(6, 11));
    EXPECT_FALSE(layer->getMovingBuild());
    EXPECT_FALSE(layer->getScrollView()->getMoveBuild()) << "the camera stays free";
    touches.move(id, tile(9, 15));
    frames().step();
    touches.up(id);
    EXPECT_EQ(building(61)->getLeftTopTile(), Vec2(6, 11));
    nothingSent({326675});
}

TEST_F(TownTouchTest, ARefusedPlaceSendsNothingAndTheBuildingGoesBack) {
    placeAt(11, 6101, 6, 11);
    placeAt(12, 6101, 10, 11);
    enterTown();
    Senders moved("Build_move");
    touches.tap(tile(6, 11));
    // The goal is the tile of building 12. The building may be shown there, but the move is not
    // accepted: the account keeps x = 6, and putting it down returns it to (6, 11).
    touches.drag(tile(6, 11), tile(10, 11), 4, frames());
    EXPECT_EQ(building(11)->getLeftTopTile(), Vec2(10, 11)) << "shown on the taken place";
    EXPECT_FALSE(building(11)->getIsNormalTurf()) << "shown as refused";

    touches.tap(tile(3, 25));  // beside everything: puts it down
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    EXPECT_EQ(building(11)->getLeftTopTile(), Vec2(6, 11));
    EXPECT_EQ(myAccount->getPBuildManager()->getUserBuildingForBdid(11)->getX(), 6);
    EXPECT_TRUE(moved.seen.empty());
    nothingSent({326675});
}

TEST_F(TownTouchTest, AFingerThatStaysOnTheFirstTileIsATapAndPutsTheBuildingDown) {
    placeAt(11, 6101, 6, 11);
    enterTown();
    touches.tap(tile(6, 11));
    ASSERT_EQ(layer->getCurrentSelectBuild(), building(11));
    // Within the tile and within 50 scaled points, over several frames.
    touches.drag(tile(6, 11), tile(6, 11) + Vec2(6, 3), 3, frames(), 2);
    // Being put down is what a tap on a selected building does, so this shows that the small
    // movement was not taken for a drag.
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    EXPECT_FALSE(building(11)->getSelected());
    EXPECT_EQ(building(11)->getLeftTopTile(), Vec2(6, 11));
    nothingSent({326675});
}

TEST_F(TownTouchTest, ASecondFingerMakesAMultiTouchThatMovesAndSendsNothing) {
    placeAt(11, 6101, 6, 11);
    enterTown();
    touches.tap(tile(6, 11));
    const int first = touches.down(tile(6, 11));
    // The drag has really begun and shifted the building by one tile before the second finger
    // comes down. That one tile must not be sent either once both fingers are up.
    touches.move(first, tile(7, 11));
    frames().step();
    ASSERT_EQ(building(11)->getLeftTopTile(), Vec2(7, 11));

    ASSERT_TRUE(layer->getScrollView()->getMoveBuild());
    const int second = touches.down(tile(12, 25));
    EXPECT_TRUE(layer->getSeveralTouches());
    EXPECT_FALSE(layer->getScrollView()->getMoveBuild()) << "two fingers pan and zoom the camera";
    touches.move(first, tile(9, 15));
    touches.moveMany({{first, tile(10, 17)}, {second, tile(13, 27)}});
    frames().step();
    EXPECT_EQ(building(11)->getLeftTopTile(), Vec2(7, 11)) << "not moved further";
    // The fingers are lifted one after the other. The first finger, left alone for a moment, must
    // not resume its drag or count as a tap.
    touches.up(second);
    touches.up(first);
    nothingSent({326675});
    EXPECT_EQ(layer->getCurrentSelectBuild(), building(11)) << "nothing tapped either";

    // Both fingers gone: one finger taps again.
    touches.tap(tile(3, 25));
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
}

TEST_F(TownTouchTest, TappingAnotherBuildingWhilePlacingANewOneCancelsTheNewOneFirst) {
    placeAt(11, 6101, 6, 11);
    enterTown();
    items().addUserItem(3100, 1);
    const std::size_t records = buildings().getAllUserBuilds().size();
    // Posts the purchase as the shop would, with the user's item as its object. The record of the
    // new building is added at once, before its place is settled, which is why cancelling has to
    // remove it again.
    engine::NotificationCenter::getInstance()->postNotification("STORE_BUY_BUILDING", items().getUserItemForItemVector(3100));
    BuildDisplayObject* placing = layer->getCurrentSelectBuild();
    ASSERT_NE(placing, nullptr);
    ASSERT_TRUE(placing->getIsNew());
    ASSERT_EQ(buildings().getAllUserBuilds().size(), records + 1);
    const Vec2 at = placing->getLeftTopTile();

    // The new building can be dragged like any selected building; nothing is sent for it.
    const Vec2 from = tile(static_cast<int>(at.x), static_cast<int>(at.y));
    // The distance is taken between two tiles of one row, columns 1 and 3, and added to the
    // starting point. That moves the building by exactly two columns, wherever it was first
    // placed.
    touches.drag(from, from + (tile(3, 25) - tile(1, 25)), 3, frames());
    EXPECT_EQ(placing->getLeftTopTile(), at + Vec2(2, 0));
    EXPECT_EQ(layer->getCurrentSelectBuild(), placing) << "still placing";

    touches.tap(tile(6, 11));
    EXPECT_EQ(buildings().getAllUserBuilds().size(), records) << "the new record went";
    // From here on `placing` serves only as an address to search for. The object may already be
    // freed, so it must not be read.
    EXPECT_FALSE(layer->getBuildArr().contains(placing));
    EXPECT_EQ(layer->getCurrentSelectBuild(), building(11));
    EXPECT_TRUE(building(11)->getSelected());
    nothingSent({326673, 326675});
}

TEST_F(TownTouchTest, TheSeedIconDraggedOverThreePlotsSowsThemAsOneDigBatch) {
    placeAt(31, 6291, 4, 11);
    placeAt(32, 6291, 8, 11);
    placeAt(33, 6291, 12, 11);
    placeAt(11, 6101, 10, 11);
    enterTown();
    touches.tap(tile(4, 11));
    ASSERT_EQ(layer->getCurrentSelectBuild(), building(31));
    ButtonNormal* seed = layer->getBuildMenu()->getButtonForMenu(16);
    ASSERT_NE(seed, nullptr);
    const std::size_t batches = layer->getDigBatches().size();

    // The long-pressed button holds the touch lock, so the finger's own press never reaches the map.
    ScaleFactor::getInstance()->touchLock = 1;
    // Called directly in place of a real long press. It hangs the seed icon on the finger and
    // locks the camera, so the moves that follow sow instead of panning.
    layer->longClickOperationButton(seed);
    ASSERT_NE(layer->getDragIcon(), nullptr);
    EXPECT_TRUE(layer->getScrollView()->getMoveBuild());
    const int id = touches.down(tile(4, 12));
    // The path also crosses the bare tile (6, 11) and the academy at (10, 11). Neither may enter
    // the batch, which therefore holds three plots in the order the finger met them.
    for (const Vec2& over : {tile(4, 11), tile(6, 11), tile(8, 11), tile(10, 11), tile(12, 11)}) {
        touches.move(id, over);
        frames().step();
    }
    touches.up(id);
    ScaleFactor::getInstance()->touchLock = 0;

    EXPECT_EQ(layer->getDragIcon(), nullptr);
    EXPECT_EQ(layer->getLongPressOperation(), 0);
    EXPECT_FALSE(layer->getScrollView()->getMoveBuild()) << "the camera is given back";
    ASSERT_EQ(layer->getDigBatches().size(), batches + 1);
    const auto& batch = layer->getDigBatches().back();
    ASSERT_EQ(batch.size(), 3);
    EXPECT_EQ(batch.at(0), building(31));
    EXPECT_EQ(batch.at(1), building(32));
    EXPECT_EQ(batch.at(2), building(33));
    EXPECT_EQ(bodies(326686, 3), (std::vector<std::vector<uint8_t>>{body({31}), body({32}), body({33})}));
    EXPECT_EQ(layer->getBuildMenu()->getBuilding(), building(31)->getUserBuilding()) << "the menu is back";
}

TEST_F(TownTouchTest, APressOnATipBubbleIsNoTapAndLocksTheCameraWhileTheFingerMoves) {
    placeAt(11, 6101, 14, 29);
    // A time five seconds in the past makes the tree ripe as soon as the town opens.
    placeAt(41, 6331, 6, 15)->setRipetime(kNow - 5);
    enterTown();
    frames().runFor(1.2);  // the ripe tree's indicators show its tip
    BuildSprite* tree = building(41)->getBuildSprite();
    ASSERT_NE(tree->getTips(), nullptr);
    // Taken once and used for both presses, so it relies on the camera and the tip staying where
    // they are.
    const Vec2 onTip = Touches::centreOf(tree->getTips()->getBody());

    // Released on the tip: the tree's window, and nothing tapped.
    int id = touches.down(onTip);
    EXPECT_TRUE(layer->getTipTouched());
    EXPECT_EQ(layer->getTipBuild(), building(41));
    touches.move(id, onTip + Vec2(2, 1));
    EXPECT_TRUE(layer->getScrollView()->getMoveBuild());
    touches.up(id);
    EXPECT_FALSE(layer->getScrollView()->getMoveBuild());
    EXPECT_FALSE(layer->getTipTouched());
    EXPECT_FALSE(layer->getTouchDown());
    ASSERT_NE(WindowManager::getInstance()->getTopWindow(), nullptr);
    EXPECT_EQ(WindowManager::getInstance()->getTopWindow()->getName(), "HeartTreeUI");
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    WindowManager::getInstance()->getTopWindow()->removeWindowFromParent();
    frames().runFor(0.5);

    // Dragged off the tip and released on the academy: no window, and the academy is not tapped.
    ASSERT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    // A tip acts only if the finger is also released on it. The press still belongs to the tip, so
    // the academy under the release is not tapped.
    id = touches.down(onTip);
    touches.move(id, tile(14, 29));
    touches.up(id);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    EXPECT_FALSE(layer->getScrollView()->getMoveBuild());
    EXPECT_FALSE(layer->getTouchDown()) << "the ended press holds no dig batch back";
}

TEST_F(TownTouchTest, AFiguresUpgradeTipStartsTheGuidanceInsteadOfATap) {
    // Adds level 2 of the academy's type, so that the placed academy 6101 has something to be
    // upgraded to. The call also starts a new account, hence it stands before `placeAt`.
    writeTables(R"(,{"buildingid":6102,"btid":2021,"level":2,"width":1,"height":1,"rsbase":"res/ccbi/b.ccbi","buildtime":100})");
    placeAt(11, 6101, 6, 11);
    enterTown();
    SoldierSprite* figure = hero()->getFigureSprite();
    ASSERT_NE(figure, nullptr);
    // Two rows in front of the academy. The tip is pressed at the centre of its own body, and
    // neither the figure nor the building may take that press.
    stand(figure, 6, 13);
    ASSERT_NE(figure->getUpgradeTip(), nullptr);
    touches.tap(Touches::centreOf(figure->getUpgradeTip()->getBody()));
    EXPECT_EQ(myAccount->getPScriptManager()->getScriptVector(), (std::vector<int>{20001, 20002, 20003}));
    EXPECT_EQ(myAccount->getPScriptManager()->getBdid(), 11);
    EXPECT_EQ(myAccount->getPScriptManager()->getPocketItemId(), 0);
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    EXPECT_FALSE(hero()->getIsSelect()) << "the figure itself was not tapped";
}

TEST_F(TownTouchTest, AFiguresPutDownTipStartsThePutDownGuidanceForTheItem) {
    placeAt(11, 6101, 6, 11);
    // Item 3101 must be in the account before the town is entered, or the figure would have
    // nothing to offer.
    items().addUserItem(3101, 1);
    enterTown();
    SoldierSprite* figure = hero()->getFigureSprite();
    ASSERT_NE(figure, nullptr);
    stand(figure, 6, 13);
    ASSERT_NE(figure->getPutDownTip(), nullptr);
    touches.tap(Touches::centreOf(figure->getPutDownTip()->getBody()));
    EXPECT_EQ(myAccount->getPScriptManager()->getScriptVector(), (std::vector<int>{97000, 97010, 97020}));
    // The put-down guidance carries the item and leaves the building id at 0. The upgrade guidance
    // does it the other way round.
    EXPECT_EQ(myAccount->getPScriptManager()->getPocketItemId(), 3101);
    EXPECT_EQ(myAccount->getPScriptManager()->getBdid(), 0);
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
}

TEST_F(TownTouchTest, AFiguresResearchTipStartsTheResearchGuidance) {
    placeAt(11, 6101, 6, 11);
    myAccount->setResearchqueue(1);
    ASSERT_NE(openResearch(8106), nullptr);
    enterTown();
    SoldierSprite* figure = hero()->getFigureSprite();
    ASSERT_NE(figure, nullptr);
    stand(figure, 6, 13);
    // Shows the tip by hand, so the test doesn't depend on when the figure would bring it up.
    figure->showResearchTips();
    ASSERT_NE(figure->getResearchTip(), nullptr);
    // Rules out zero, because the comparison of the two research ids below would also hold if
    // neither had been set.
    ASSERT_NE(figure->getRiid(), 0);
    EXPECT_TRUE(layer->tapTakenInFront(building(11), touchAt(Touches::centreOf(figure->getResearchTip()->getBody()), 1)));
    touches.tap(Touches::centreOf(figure->getResearchTip()->getBody()));
    EXPECT_EQ(myAccount->getPScriptManager()->getResearchId(), figure->getRiid());
    EXPECT_EQ(myAccount->getPScriptManager()->getScriptVector(), (std::vector<int>{10004, 10003}));
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
}

// ---- touches that do nothing ----

TEST_F(TownTouchTest, TouchesWhileAWindowIsOpenOrTheTouchLockIsHeldDoNothing) {
    placeAt(11, 6101, 6, 11);
    enterTown();

    // Set straight on the singleton, as a pressed button would hold it. The tap must not even be
    // recorded as a finger down.
    ScaleFactor::getInstance()->touchLock = 1;
    touches.tap(tile(6, 11));
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    EXPECT_FALSE(layer->getTouchDown());
    ScaleFactor::getInstance()->touchLock = 0;

    // A window swallows the touches it covers, so the layer's handlers are called directly.
    BaseWindow* window = BaseWindow::create(DataDef::smallNormalWindow);
    ASSERT_NE(window, nullptr);
    window->addAtSceneCenter(false, false);
    frames().runFor(0.5);
    ASSERT_GT(WindowManager::getInstance()->getOpenWindowCount(), 0);
    // One touch object goes through all three phases, as the engine would send a real one. It is
    // used up before the frames below run.
    engine::Touch* t = touchAt(tile(6, 11), 7);
    layer->onTouchesBegan({t}, nullptr);
    layer->onTouchesMoved({t}, nullptr);
    layer->onTouchesEnded({t}, nullptr);
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr);
    EXPECT_FALSE(layer->getTouchDown());
    window->removeWindowFromParent();
    frames().runFor(0.5);
    ASSERT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);

    // Serves as the counterpart: the same point selects the academy now, so the earlier taps
    // failed because of the lock and the window and not because they missed.
    touches.tap(tile(6, 11));
    EXPECT_EQ(layer->getCurrentSelectBuild(), building(11)) << "the same tap once the window is gone";
}

TEST_F(TownTouchTest, TouchEventsOutOfOrderDoNothingAndSendNothing) {
    placeAt(11, 6101, 6, 11);
    // With 80 in stock the factory is well over its limit of 40. Any stray end taken for a tap
    // would show in the coins and in a collect request.
    placeAt(12, 6271, 10, 11)->setResources(80);
    enterTown();
    touches.tap(tile(6, 11));
    ASSERT_EQ(layer->getCurrentSelectBuild(), building(11));

    // Moves and ends of touches that never went down, and an end twice over.
    engine::Touch* stray = touchAt(tile(10, 11), 5);
    layer->onTouchesMoved({stray}, nullptr);
    layer->onTouchesEnded({stray}, nullptr);
    layer->onTouchesEnded({stray}, nullptr);
    // This one lies on the selected building itself, where a move without a press could be
    // mistaken for a drag and an end for the tap that puts it down.
    engine::Touch* drag = touchAt(tile(6, 11), 6);
    layer->onTouchesMoved({drag}, nullptr);
    layer->onTouchesEnded({drag}, nullptr);
    layer->onTouchesCancelled({touchAt(tile(6, 11), 8)}, nullptr);
    EXPECT_EQ(layer->getCurrentSelectBuild(), building(11));
    EXPECT_EQ(building(11)->getLeftTopTile(), Vec2(6, 11));
    EXPECT_EQ(myAccount->getGcoin(), 1000) << "the full factory under the stray end was not collected";

    // A drag that is cancelled half way is neither a move nor a tap, and leaves nothing tracked.
    const int id = touches.down(tile(6, 11));
    touches.move(id, tile(7, 13));
    frames().step();
    // The building had already followed the finger to another tile. Cancelling must drop that drag
    // without sending it.
    touches.cancel(id);
    EXPECT_FALSE(layer->getTouchDown());
    touches.tap(tile(3, 25));
    EXPECT_FALSE(layer->getSeveralTouches()) << "the cancelled finger is not tracked";
    EXPECT_EQ(layer->getCurrentSelectBuild(), nullptr) << "the next tap works";
    nothingSent({326675});
    EXPECT_EQ(server.received(326685).size(), 1u) << "only the marker";
}

}  // namespace
