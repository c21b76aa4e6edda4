// Tests of the town scene on a fixture map: its layers and set-up, entry and exit, visits, the first purchase and the chapter clouds.
#include "Net/IslandRequestsFixture.h"

#include "App/Bridges/JavaBridge.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Social/VisitLoadingScene.h"
#include "Features/WorldMap/WorldLayer.h"
#include "Foundation/ScaleFactor.h"
#include "Guide/NoviceGuideOperationScene.h"
#include "Model/GameFunctionManager.h"
#include "Model/GoodsManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/QuestManager.h"
#include "Model/ZQUserChapter.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/Hud/PetTipsWindow.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "UI/ArrowsSprite.h"
#include "UI/ClewFont.h"
#include "UI/ScrollViewMap.h"
#include "Features/Shop/ShopItemButton.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "platform/MessageBridge.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/town/FigureFixtures.h"
#include "support/town/TownMaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Kind;
using engine::Vec2;

constexpr int kMapW = 20;
constexpr int kMapH = 40;
// The outline test flips y against the map's pixel height, kMapH * kTileH = 40 * 32 = 1280, so
// these values must agree with the map that writeMap() produces.
constexpr int kTileH = 32;
constexpr float kContentH = 500.f;  // the left half's source height
// Has to equal GLOBAL_GEMS_TREE_ITEM_ID in the globals table that SetUp() writes, because the
// purchase test counts the granted item by this id.
constexpr int kGemTreeItem = 3100;

// A cloud: its anchor child 9999 at (50, 60).
constexpr const char* kCloud = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
    {"class": "Sprite", "size": [100, 80]}, {"class": "Node", "tag": 9999, "position": [50, 60]}]}})";
// Served for chapter 104, so a marker there finds no place to stand and cloudAnchorInMap(104)
// gives (-1, -1).
constexpr const char* kCloudWithoutAnchor = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80]}})";
// Child 8080 is the node the tests tap. In "open" the frame event comes at 0.3 of a 1 second
// sequence, which leaves time to see the particle before the box goes away.
constexpr const char* kGiftBox = R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 60], "children": [
    {"class": "Node", "tag": 8080, "size": [60, 60]}]},
  "sequences": [{"name": "idle", "duration": 1}, {"name": "open", "duration": 1,
    "events": [{"time": 0.3, "name": "playParticle"}]}]})";
constexpr const char* kMarkerPart = R"({"sceneFile": 1, "root": {"class": "Node", "size": [40, 30]},
  "sequences": [{"name": "idle", "duration": 1}]})";

// Depth-first search for the first text that is not empty. A label answers with its own string and
// its children are not searched; if that string is empty, the search goes on with the next
// sibling. The result is empty when nothing is found, and the node must not be null.
std::string labelText(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label->getString();
    for (engine::Node* child : node->getChildren()) {
        std::string text = labelText(child);
        if (!text.empty()) return text;
    }
    return {};
}

// Gives each test a small town: tables, map and cloud files, a fresh account and a live connection
// to a fake game server. A test sets the account up with chapters() and giveQuest(), rewrites the
// map if it needs to, and then calls enterTown(), since the clouds and outlines it checks are
// built from that data on entry.
class TownSceneTest : public net_test::IslandRequestsTest {
protected:
    // Order matters: the fixture files must exist before reLoadALLSC() reads the tables, and the
    // account is made after the reload so that it starts on these tables and not on an earlier
    // test's.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        fixtures().sheet("user_map_left.plist", {{"user_map_left.png", 700, 500}}, engine::Size(700, 500));
        fixtures().sheet("user_map_right.plist", {{"user_map_right.png", 500, 480}}, engine::Size(500, 480));
        fixtures().sheet("common.plist", {{"common_x.png", 4, 4}}, engine::Size(4, 4));
        // The default outline is a 100 x 50 rectangle for chapter 103; tests that tap other clouds
        // write their own map.
        writeMap({polygon("103", 800, 280, {{0, 0}, {100, 0}, {100, 50}, {0, 50}})});
        for (int c : {102, 103, 105}) fixtures().scene("map_cloud_coord_" + std::to_string(c) + ".ccbi", kCloud);
        fixtures().scene("map_cloud_coord_101.ccbi", kCloud);
        fixtures().scene("map_cloud_coord_104.ccbi", kCloudWithoutAnchor);
        fixtures().scene("res/all/ccbi/gift_box.ccbi", kGiftBox);
        fixtures().scene("cloud_adventure_chest.ccbi", kMarkerPart);
        fixtures().plist("res/all/effect/particle_gift_box_explosion.plist",
                         engine::ValueMap{{"duration", engine::Value(1.f)}, {"particleLifespan", engine::Value(1.f)}});
        // The unlock graph is 101 -> 102 -> 103 and 104, with 105 -> 103 as a second way to 103.
        // Chapter 102 carries three rewards: 30 of 1002 (coins), 5 of 1001 (gems) and 7 of 9999,
        // an id that stands for no resource and has to be skipped.
        fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{"kingdom":[],"island":[
            {"cpid":101,"unlockchapter":[102]},
            {"cpid":102,"name":"TXT_ISLE_102","unlockchapter":[103,104],"quest":[5002],
             "get1id":1002,"get1value":30,"get2id":1001,"get2value":5,"get3id":9999,"get3value":7},
            {"cpid":103,"name":"TXT_ISLE_103","quest":[5003]},{"cpid":104,"name":"TXT_ISLE_104"},
            {"cpid":105,"name":"TXT_ISLE_105","unlockchapter":[103]}]}})");
        // The "target" key of the visit function is the notice shown when a visit is refused; the
        // language table below turns it into "Visits open later".
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":7001,"unkey":"FUNCTION_VISIT_TOWN","target":"TXT_VISIT_LOCKED","show":1},
                {"gfid":7002,"unkey":"FUNCTION_SHOP"})");
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_GEMS_TREE_ITEM_ID":3100}})");
        rows("goodsClass.sc", "goodsClass", R"({"gcid":1501,"sort":1})");
        rows("goodsInfo.sc", "goodsInfo", R"({"goodsid":100,"gcid":1501,"state":0,"sort":1,"paymode":1008,"productid":"p.gems"})");
        // Just two keys have a text. Others come out as the key itself, and the marker test relies
        // on that when it looks for a label reading TXT_BASE_ADVENTURE.
        fixtures().json("res/language/en.lproj/text.sc",
                        R"({"s_text":{"TXT_VISIT_LOCKED":"Visits open later","TXT_ISLE_104":"Far isle"}})");
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // The connection is made in the background, so it is polled. A fatal failure here makes
        // GoogleTest skip the test body but still run TearDown().
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    void TearDown() override {
        // Leaving the town (if it still runs) is part of every test's clean-up.
        leaveForEmptyScene();
        // These singletons outlive the scene, so their map data would leak into the next test.
        // They are cleared after the town has left, because a running town takes its positions
        // from MapManager.
        FindPathManager::getInstance()->resetData();
        MapManager::destroyInstance();
        SoldierFindPathManager::destroyInstance();
        IslandRequestsTest::TearDown();
    }

    // The points are relative to (x, y), and y is measured from the top of the map as in the map
    // editor: the object at (800, 280) with a point (100, 50) has a corner at (900, 330).
    static engine::test::TmxObjectFixture polygon(const char* name, float x, float y, std::vector<Vec2> points) {
        engine::test::TmxObjectFixture o;
        o.name = name;
        o.x = x;
        o.y = y;
        o.points = std::move(points);
        return o;
    }
    // Fills the map with gid 101, puts the marks over single tiles and replaces user_map.tmx.
    // After a town has been entered, a new file no longer changes the tiles of later towns, but
    // their touch outlines do follow it.
    void writeMap(std::vector<engine::test::TmxObjectFixture> objects, const char* group = "polygon",
                  const std::vector<town_test::GidMark>& marks = {}) {
        engine::test::TmxFixture map = town_test::staggeredMap(kMapW, kMapH, town_test::gidRows(kMapW, kMapH, 101, marks));
        engine::test::TmxObjectGroupFixture g;
        g.name = group;
        g.objects = std::move(objects);
        map.objectGroups.push_back(std::move(g));
        fixtures().tmx("user_map.tmx", map);
    }
    /** Chapter 101 completed, then the given (cpid, state, new) records. */
    static void chapters(const std::vector<std::array<int, 3>>& list) {
        // The three numbers are chapter id, state and new mark. {102, 1, 1} is explored with its
        // reward waiting, {103, 0, 1} can be unlocked, and {104, 0, 0} is locked and shows just
        // its name.
        myAccount->addChapter(101, 1, 0, 0);
        for (const auto& c : list) myAccount->addChapter(c[0], c[1], 0, c[2]);
    }
    /** A quest to play next in the chapter, with a treasure (and a boss when given). */
    static void giveQuest(int cpid, int qiid, int boss = 0) {
        // The marker needs a quest to play in its chapter. With boss 0 the quest offers a treasure
        // alone; another value is a boss whose pet has to be found before the marker can be built.
        auto* quest = new ZQUserQuest();
        quest->setQiid(qiid);
        quest->setCpid(cpid);
        auto* info = new ZQQuestInfo();
        info->setTreasure(1);
        info->setBoss(boss);
        quest->setQuestInfo(info);  // the record takes the catalogue entry over
        // This hands over a whole list with one quest, so a test that needs quests in two chapters
        // builds the list itself instead of calling this twice.
        myAccount->getPQuestManager()->setUserQuestVector({quest});
    }
    /** The town, running. */
    OperationScene* enterTown() {
        // The map has to be read before the scene is created, as the town is built on it.
        // replaceScene() takes effect with the next frame, hence the step before the running scene
        // is compared. The checks are EXPECT because GoogleTest's ASSERT macros cannot be used in
        // a function that returns a value.
        readTownMapOnce();
        town = OperationScene::createScene(0);
        EXPECT_NE(town, nullptr);
        engine::Director::getInstance()->replaceScene(town);
        frames().step();
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), town);
        return town;
    }
    // Goes through the town pointer, so it is valid while that town is alive. A test that looks at
    // a layer after leaving keeps its own retained pointer.
    OperationLayer* layer() const { return town->getOperationLayer(); }
    /** A point in tile-map space as the world sees it. */
    Vec2 mapToWorld(const Vec2& p) const { return layer()->getTileMap()->convertToWorldSpace(p); }

    // Built with the fixture object, before SetUp() asks for its port, and destroyed after
    // TearDown() has finished.
    FakeServer server{Kind::Game};
    DispatchMessageManager* connection = nullptr;
    // Not owned: the director holds the running scene. Entering again overwrites the pointer, and
    // a test that needs the scene after it has left the screen must retain it.
    OperationScene* town = nullptr;
};

TEST_F(TownSceneTest, TheSceneHoldsItsThreeLayersAndTheTownStartsAtTheFixedView) {
    // A stored view is planted so that entering has something to override; the offset check
    // further down expects the start tile, not this point.
    myAccount->setMapScale(2.5f);
    myAccount->setMapPoint(Vec2(-40, -30));
    chapters({});
    // Counts are taken before entering and compared as differences, so observers registered by
    // other objects do not disturb the check.
    std::vector<int> before;
    for (const char* name : OperationLayer::observedNotifications()) {
        before.push_back(engine::NotificationCenter::getInstance()->observerCount(name));
    }
    enterTown();
    struct Child {
        int tag;
        int z;
        bool visible;
    } expected[] = {{OperationScene::kWorldTag, -1, false}, {OperationScene::kUiTag, 0, true},
                    {OperationScene::kTownTag, -1, true}};
    for (const Child& c : expected) {
        engine::Node* child = town->getChildByTag(c.tag);
        ASSERT_NE(child, nullptr) << c.tag;
        EXPECT_EQ(child->getLocalZOrder(), c.z) << c.tag;
        EXPECT_EQ(child->isVisible(), c.visible) << c.tag;
    }
    EXPECT_NE(dynamic_cast<WorldLayer*>(town->getChildByTag(OperationScene::kWorldTag)), nullptr);
    // The layer has several base classes, so its address as a delegate may differ from its address
    // as a layer; the cast makes both sides the same kind of pointer.
    EXPECT_EQ(town->getUILayer()->getWDelegate(), static_cast<WinddowDelegate*>(layer()));
    EXPECT_EQ(layer()->getCurrentAccount(), myAccount);
    ASSERT_NE(layer()->getServerLogic(), nullptr);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isUpdateScheduled(static_cast<engine::Node*>(layer()))) << "entering started the step";
    for (size_t i = 0; i < OperationLayer::observedNotifications().size(); ++i) {
        const std::string name = OperationLayer::observedNotifications()[i];
        const auto& hud = OperationUILayer::observedNotifications();
        // Reduced to 0 or 1, so the display counts as one observer per name. For "switch_layer"
        // the expected rise is the town layer's 1 plus the world map's 1, plus 1 if the display
        // lists the name too.
        const int byHud = std::count(hud.begin(), hud.end(), name) > 0 ? 1 : 0;
        // The world map answers these two as well.
        const int byMap = name == "switch_layer" || name == "UNLOCK_CLOUD" ? 1 : 0;
        EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(name) - before[i], 1 + byMap + byHud)
            << name << ": the town layer (and the world map and the display) observe it";
    }
    // Pins the length of the list: adding or removing a notification of the layer means changing
    // this number as well.
    EXPECT_EQ(OperationLayer::observedNotifications().size(), 37u);
    // The saved view was applied first, then replaced by the fixed start view.
    ScrollViewMap* camera = layer()->getScrollView();
    ASSERT_NE(camera, nullptr);
    const float zoom = camera->getZoomScale();
    EXPECT_FLOAT_EQ(layer()->getMapContainer()->getScale(), zoom);
    const float x = MapManager::getInstance()->getTilePosition(50, 97).x * zoom;
    // The offset that centres a point is half the window width minus its scaled x, then held
    // within the camera's bounds. In a window 960 wide, a tile at 700 asks for 480 - 700 = -220;
    // if the lowest offset allowed were -200, the result would be -200.
    EXPECT_FLOAT_EQ(camera->getContentOffset().x,
                    std::clamp(engine::Director::getInstance()->getWinSize().width / 2 - x, camera->minContainerOffset().x,
                               camera->maxContainerOffset().x));

    // The tutorial's town tags only its town layer.
    OperationScene* tutorial = OperationScene::createScene_NoviceGuide(0);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_NE(dynamic_cast<NoviceGuideOperationScene*>(tutorial->getChildByTag(OperationScene::kTownTag)), nullptr);
    EXPECT_EQ(tutorial->getChildByTag(OperationScene::kWorldTag), nullptr);
    EXPECT_EQ(tutorial->getChildByTag(OperationScene::kUiTag), nullptr);
    // There are three children although two of the tags find nothing: the others are present but
    // untagged, so code that looks them up by tag gets null in the tutorial.
    EXPECT_EQ(tutorial->getChildrenCount(), 3u);

    // Leaving stores the camera, stops the step for good and drops every observer of the layer.
    camera->setZoomScale(camera->getZoomScale(), false);
    const float left = camera->getZoomScale();
    const Vec2 offset = camera->getContentOffset();
    // Keeps the layer alive past its scene so that its state can be checked after leaving; the
    // release at the end of the test balances it.
    layer()->retain();
    OperationLayer* gone = layer();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames().step();
    EXPECT_FLOAT_EQ(myAccount->getMapScale(), left);
    EXPECT_EQ(myAccount->getMapPoint(), offset);
    EXPECT_TRUE(gone->getTimerStopped());
    EXPECT_FALSE(scheduler->isUpdateScheduled(static_cast<engine::Node*>(gone)));
    EXPECT_EQ(gone->getServerLogic(), nullptr);
    // The call returns how many observers it removed, so 0 shows that the layer had already taken
    // itself out of the centre.
    EXPECT_EQ(engine::NotificationCenter::getInstance()->removeAllObservers(gone), 0);
    gone->release();
}

TEST_F(TownSceneTest, EnteringAgainShowsItsOwnCopyOfTheMapReadOnceAtLoading) {
    // Three marked tiles with two different gids, each giving one exit point, hence the 3 expected
    // below.
    writeMap({}, "polygon", {{2, 3, 141}, {5, 8, 141}, {9, 12, 241}});
    chapters({});
    enterTown();
    MapManager* maps = MapManager::getInstance();
    // A copy, not a reference, so later entries are compared with the gids as they were after the
    // first one.
    const std::vector<int> gids = maps->getMap();
    ASSERT_EQ(maps->getAllExitPoints().size(), 3u);
    // The file changes after loading: the towns built later still walk the map read at loading.
    writeMap({}, "polygon", {{4, 4, 141}});
    // Starts at 2 because the first entry is above. Reading the new file would leave 1 exit point,
    // and adding to the old list on each entry would give 6, 9 and 12; 3 rules out both.
    for (int entry = 2; entry <= 4; ++entry) {
        SCOPED_TRACE(entry);
        leaveForEmptyScene();
        enterTown();
        EXPECT_EQ(maps->getAllExitPoints().size(), 3u);
        EXPECT_EQ(maps->getMap(), gids);
        EXPECT_EQ(maps->getTileMap(), layer()->getTileMap()) << "positions come from the shown copy";
    }
}

TEST_F(TownSceneTest, EnteringStartsTheProtocolLogicAndUnlockingAChapterReachesTheServerOnce) {
    // 102 explored: its record pays out; its followers 103 (already held) and 104 are unlocked.
    chapters({{102, 1, 1}, {103, 0, 1}});
    enterTown();
    // Rebuilds the clouds before the recorder below is registered, so nothing posted during this
    // rebuild can end up in its list.
    post("UNLOCK_CLOUD");
    std::vector<int> vanished;
    // Collects the chapter ids sent with CLOUD_VANISH; -1 stands for a payload that is not an
    // Integer. It lives on the stack and the centre knows its address, so it has to be removed
    // from the centre before the test returns.
    struct Recorder : engine::Ref {
        std::vector<int>* out;
        void note(engine::Ref* v) {
            auto* n = dynamic_cast<engine::Integer*>(v);
            out->push_back(n != nullptr ? n->getValue() : -1);
        }
    } recorder;
    recorder.out = &vanished;
    engine::NotificationCenter::getInstance()->addObserver(&recorder, ENGINE_SEL_CALLFUNC_O(Recorder::note), "CLOUD_VANISH",
                                                           nullptr);
    layer()->unlockChapter(102);
    // The request travels over a real socket, so the test waits for the server to have it before
    // looking at the body, whose one field is the chapter id.
    ASSERT_TRUE(until([&] { return !server.received(327177).empty(); }));
    EXPECT_EQ(server.received(327177).back().body, body({102}));
    EXPECT_EQ(vanished, std::vector<int>{102});
    EXPECT_TRUE(myAccount->canCompleteChapterByCpid(102));
    std::vector<int> unlockable = myAccount->getUnlockChapter();
    // Sorted because the order of the list is not part of the check. 103 was already held before
    // 102 was completed, so a second record for it would show up here as {103, 103, 104}.
    std::sort(unlockable.begin(), unlockable.end());
    EXPECT_EQ(unlockable, (std::vector<int>{103, 104})) << "one record per chapter id";
    EXPECT_EQ(layer()->getCloudForCpid(102), nullptr) << "the clouds were rebuilt without it";
    engine::NotificationCenter::getInstance()->removeAllObservers(&recorder);

    // stopTimer drops the protocol logic and the step does nothing more.
    layer()->stopTimer();
    EXPECT_EQ(layer()->getServerLogic(), nullptr);
    EXPECT_TRUE(layer()->getTimerStopped());
}

TEST_F(TownSceneTest, AVisitFollowsTheFunctionLockAndLeavesNoObserverOfTheOldTown) {
    // The lock holds back a visit when the function is locked and the tutorial is over: with state
    // 1, newuser 101 still visits and 102 does not. "kind" is expected twice, as the loading
    // scene's activity id and as the account's active-player value.
    struct Case {
        const char* why;
        int state;
        int newuser;
        const char* notice;
        int kind;
        bool visits;
    } cases[] = {
        {"unlocked", 0, 200, "Visit_Parnert_Home", 0, true},
        {"locked, shown, still in the tutorial", 1, 101, "Visit_Parnert_Home", 0, true},
        {"locked, shown, past the tutorial", 1, 102, "Visit_Parnert_Home", 0, false},
        {"from an activity", 0, 200, "VISITPARTNER_ACTIVITY", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A visit changes the account and clears the notification centre, so each case starts with
        // a new account and a new town.
        freshAccount();
        chapters({});
        myAccount->setNewuser(c.newuser, false, false);
        myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_VISIT_TOWN")->setState(c.state);
        enterTown();
        town->retain();  // looked at after it has left the screen
        // The list of notices keeps growing through the cases, so the refused visit is checked as
        // one more than before.
        const std::size_t shown = ClewFont::getInstance()->getShownNotices().size();
        post(c.notice, engine::Integer::create(4242));
        frames().step();
        VisitLoadingScene* loading = nullptr;
        // The loading view is a child of whatever scene runs after the post, so it is searched for
        // there; it stays null when the visit was refused and the town is still on screen.
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<VisitLoadingScene*>(child)) loading = layer;
        }
        if (!c.visits) {
            EXPECT_EQ(loading, nullptr);
            ASSERT_EQ(ClewFont::getInstance()->getShownNotices().size(), shown + 1);
            engine::Node* notice = ClewFont::getInstance()->getShownNotices().back();
            EXPECT_EQ(labelText(notice), "Visits open later");
            town->release();
            continue;
        }
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getUid(), 4242);
        EXPECT_EQ(loading->getActiviyid(), c.kind);
        EXPECT_EQ(myAccount->getIsActivePlayer(), c.kind);
        // The count covers the whole centre, not just the town's observers. Anything registered
        // before a visit is gone after it and must register again.
        EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(), 0) << "the centre was destroyed";
        EXPECT_EQ(town->getChildrenCount(), 0u);
        const int paid = myAccount->getHaspaid();
        // In a running town the value 1 marks the account as having paid, so an unchanged value
        // shows that nobody handles the notice now.
        post("IOSiAP_BUY", engine::Integer::create(1));
        EXPECT_EQ(myAccount->getHaspaid(), paid) << "the old town no longer listens";
        town->release();
    }
}

TEST_F(TownSceneTest, TheFirstPaidPurchaseGrantsOneGemTreeItem) {
    chapters({});
    enterTown();
    ShopLayer* shop = ShopLayer::createShopLayer(0, 0, 0, false);
    ASSERT_NE(shop, nullptr);
    // Windows are looked up by name, so the shop gets its name here for the code that redraws an
    // open shop.
    shop->setName("ShopLayer");
    shop->addAtSceneCenter(false, true);
    frames().step();
    // Looks the item up anew on each call, so it can still be used after the account has been
    // exchanged. No record and a count of 0 both give 0.
    auto gemTrees = [&] {
        ZQUserItem* item = items().getUserItemForItemVector(kGemTreeItem);
        return item != nullptr ? item->getValue() : 0;
    };

    GoodsManager* goods = myAccount->getPGoodsManager();
    ASSERT_NE(goods->getGoodsInfoForGoodsid(100), nullptr);
    // Puts the shop in the state it has during a store purchase: the goods cannot be touched, and
    // the redraw of the cell dims the card. Without the dimmed start, the opacity check after the
    // notice would prove nothing.
    goods->setGoodsForTouch(false);
    shop->updateCell(0, true);
    ShopItemButton* card = shop->getShopItemForGoodsId(100);
    ASSERT_NE(card, nullptr);
    ASSERT_LT(card->getOpacity(), 255) << "a store purchase in progress dims the card";
    post("IOSiAP_BUY", engine::Integer::create(0));
    EXPECT_TRUE(goods->getGoodsInfoForGoodsid(100)->getIsTouch()) << "the store goods can be bought again";
    EXPECT_EQ(card->getOpacity(), 255) << "the open shop redraws its cards at once";
    EXPECT_EQ(myAccount->getHaspaid(), 0) << "0 only refreshes the store";
    EXPECT_EQ(gemTrees(), 0);

    // The value 1 reports a paid purchase. The first one takes haspaid from 0 to 1, grants one gem
    // tree item and queues the five guide scripts; with haspaid at 1 the next one grants nothing.
    post("IOSiAP_BUY", engine::Integer::create(1));
    EXPECT_EQ(myAccount->getHaspaid(), 1);
    EXPECT_EQ(gemTrees(), 1);
    EXPECT_EQ(myAccount->getPGuideScriptManager()->getScriptVector(),
              (std::vector<int>{1040000, 1040010, 1040020, 1040030, 1040040}))
        << "the gem-tree guide";
    post("IOSiAP_BUY", engine::Integer::create(1));
    EXPECT_EQ(gemTrees(), 1) << "a second purchase grants nothing";

    // The bridge's message counts as a paid purchase: a new account with a gem tree standing gets none.
    // The shop shows the old account's goods, so it goes with that account.
    WindowManager::getInstance()->closeWindow(shop);
    // Closing is not finished within the call, so two frames pass before the window is looked up
    // again.
    frames().run(2);
    ASSERT_EQ(WindowManager::getInstance()->getWindowByName(ShopLayer::kName), nullptr);
    // From here on "goods", "shop" and "card" belong to the old account and must not be used.
    freshAccount();
    // The building is what holds the grant back: the purchase is still recorded, but no item is
    // added.
    myAccount->getPBuildManager()->createUserBuildById(77, 1401);
    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(R"({"calling_method_name":"noticeRun"})");
    // The bridge passes the message on to the main thread's queue, so its effect is visible once
    // the queue has been run.
    engine::test::drainMainThreadQueue();
    EXPECT_EQ(myAccount->getHaspaid(), 1);
    EXPECT_EQ(gemTrees(), 0);
}

TEST_F(TownSceneTest, TouchOutlinesComeFromThePolygonGroup) {
    // Three shapes of input: a named rectangle, an object without a name that has one point, and a
    // named object without points.
    writeMap({polygon("103", 800, 280, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}), polygon("", 10, 20, {{1, 2}}),
              polygon("105", 0, 0, {})});
    chapters({});
    enterTown();
    const auto& outlines = layer()->getCloudPolygons();
    const float m = kMapH * kTileH;
    const float oy = m - 280;  // the engine's y of an object drawn 280 from the top
    // Where the code is expected to put a point, in the left half's coordinates. With m = 1280 and
    // oy = 1000, corner (0, 0) of 103 gives (800 - 33, 500 - (280 + 15)) = (767, 205) and corner
    // (100, 50) gives (867, 155): x grows and y falls along the object.
    auto at = [&](float ox, float px, float py) { return Vec2(ox + px - 33, kContentH - (m - oy + 15) - py); };
    ASSERT_EQ(outlines.count(103), 1u);
    EXPECT_EQ(outlines.at(103), (std::vector<Vec2>{at(800, 0, 0), at(800, 100, 0), at(800, 100, 50), at(800, 0, 50)}));
    ASSERT_EQ(outlines.count(0), 1u) << "an object without a name counts as chapter 0";
    // Comes to (-22, 463), so points outside the picture are kept as they are and not moved to its
    // edge.
    EXPECT_EQ(outlines.at(0), (std::vector<Vec2>{Vec2(10 + 1 - 33, kContentH - (m - (m - 20) + 15) - 2)}));
    ASSERT_EQ(outlines.count(105), 1u);
    // An object without points still gets its entry, so finding a chapter in the map does not mean
    // that it has an outline to hit.
    EXPECT_TRUE(outlines.at(105).empty());

    // A map without the group gives no outline.
    writeMap({polygon("103", 800, 280, {{0, 0}, {100, 0}, {100, 50}})}, "other");
    // Builds a second town with its own outlines. "outlines" above refers to the first layer's map
    // and must not be read after this.
    enterTown();
    EXPECT_TRUE(layer()->getCloudPolygons().empty());
}

TEST_F(TownSceneTest, TheEvenOddTestOnEdgesAndVertices) {
    // Counting one side of each pair keeps neighbouring shapes apart: (10, 5) is outside this
    // square but would be inside one that starts at x = 10, so a tap on a shared edge belongs to
    // one shape.
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{5, 5}, true},   {{15, 5}, false}, {{-1, 5}, false}, {{5, 0}, true},  {{5, 10}, false},
        {{10, 5}, false}, {{0, 0}, true},   {{10, 10}, false}, {{5, -1}, false},
    };
    // The left edge and the bottom edge count inside, the right and top outside; a point left of it crosses twice.
    for (const Case& c : cases) {
        EXPECT_EQ(OperationLayer::pointsInPolygon(square, c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // An empty outline contains no point, which matters because objects without points are stored
    // with an empty list.
    EXPECT_FALSE(OperationLayer::pointsInPolygon({}, Vec2(0, 0)));
}

TEST_F(TownSceneTest, TheGiftBoxComesFirstAndTheMarkerFollowsOnceItIsOpened) {
    // 102 explored (its reward waits), 103 unlockable, 104 locked without new mark; 101 completed.
    chapters({{102, 1, 1}, {103, 0, 1}, {104, 0, 0}});
    // Chapter 103 needs a quest for its marker; without one, the missing marker below would not
    // show that the gift box holds it back.
    giveQuest(103, 5003);
    enterTown();
    std::vector<int> clouds;
    for (engine::Node* c : layer()->getClouds()) clouds.push_back(c->getTag());
    // A cloud's tag is its chapter id. 105 is in the list although the account has no record of
    // it, so a cloud does not imply a chapter record.
    EXPECT_EQ(clouds, (std::vector<int>{102, 103, 104, 105})) << "101 is completed and below 102 anyway";
    ASSERT_NE(layer()->getGiftBox(), nullptr);
    EXPECT_EQ(layer()->getCloudCpidD(), 102);
    EXPECT_EQ(myAccount->getCloudsChestCpid(), 102);
    EXPECT_EQ(layer()->getSenderNode(), nullptr) << "no marker while the gift box stands";
    EXPECT_EQ(layer()->getGiftBox()->getPosition(), layer()->cloudAnchorInMap(102));

    // Tapping the box pays at once and shields the screen; the animation's end unlocks the chapter.
    const int coins = myAccount->getGcoin();
    const int gems = myAccount->getGems();
    engine::Node* target = layer()->getGiftBox()->getChildByTag(8080);
    // (30, 30) is the middle of the 60 x 60 target, turned into world space because touches are
    // given there.
    engine::test::Touches().tap(target->convertToWorldSpace(Vec2(30, 30)));
    EXPECT_EQ(myAccount->getGcoin(), coins + 30);
    // Chapter 102's rewards arrive as 30 coins and 5 gems, and the third entry, 7 of id 9999,
    // changes neither.
    EXPECT_EQ(myAccount->getGems(), gems + 5) << "both resources paid at once, the unknown id skipped";
    EXPECT_EQ(myAccount->getCloudsChestCpid(), 0);
    // Child 133 comes with the payout; a box that has no rewards to pay does not get it.
    ASSERT_NE(target->getChildByTag(133), nullptr);
    EXPECT_TRUE(ArrowsSprite::getInstance()->isShowArrow()) << "the touch shield is up";
    bool particle = false;
    // The target belongs to the gift box, so its children are read only while the layer still has
    // the box. The particle is recognised as a child with a tag other than 133 and has to be
    // caught between the frame event and the end of the animation.
    ASSERT_TRUE(until([&] {
        if (layer()->getGiftBox() != nullptr) {
            for (engine::Node* child : target->getChildren()) particle = particle || child->getTag() != 133;
        }
        return layer()->getGiftBox() == nullptr;
    }));
    EXPECT_TRUE(particle) << "the frame event played the particle";
    ASSERT_TRUE(until([&] { return !server.received(327177).empty(); }));
    EXPECT_EQ(server.received(327177).back().body, body({102}));
    EXPECT_TRUE(myAccount->canCompleteChapterByCpid(102));
    ASSERT_NE(layer()->getSenderNode(), nullptr) << "the marker followed over 103";
    // The marker stands 20 above the cloud's anchor, over 103, since 102 is now complete and 103
    // is the chapter to play next.
    EXPECT_EQ(layer()->getSenderNode()->getPosition(), layer()->cloudAnchorInMap(103) + Vec2(0, 20));
    EXPECT_EQ(layer()->getGiftBox(), nullptr);
}

TEST_F(TownSceneTest, SeveralUnlockableChaptersLeaveOneMarkerThroughRebuilds) {
    chapters({{103, 0, 1}, {105, 0, 1}});
    auto* first = new ZQUserQuest();
    first->setQiid(5103);
    first->setCpid(103);
    first->setQuestInfo(new ZQQuestInfo());
    first->getQuestInfo()->setTreasure(1);
    auto* second = new ZQUserQuest();
    second->setQiid(5105);
    second->setCpid(105);
    second->setQuestInfo(new ZQQuestInfo());
    second->getQuestInfo()->setTreasure(1);
    myAccount->getPQuestManager()->setUserQuestVector({first, second});
    enterTown();
    // Counts the marker node itself and its label, which are separate children of the tile map;
    // hence 2 for one marker. A rebuild that removed the node but left the label would raise the
    // number.
    auto markers = [&] {
        int n = 0;
        for (engine::Node* child : layer()->getTileMap()->getChildren()) {
            if (labelText(child) == "TXT_BASE_ADVENTURE" || child == layer()->getSenderNode()) ++n;
        }
        return n;
    };
    const int once = markers();
    post("UNLOCK_CLOUD");
    post("UNLOCK_CLOUD");
    EXPECT_EQ(markers(), once) << "a rebuild leaves no marker behind";
    // Both chapters qualify, and the later one, 105, ends up holding the marker.
    EXPECT_EQ(myAccount->getUnlockChapterCpid(), 105);
    ASSERT_NE(layer()->getSenderNode(), nullptr);
    EXPECT_EQ(layer()->getSenderNode()->getPosition(), layer()->cloudAnchorInMap(105) + Vec2(0, 20));
    EXPECT_EQ(once, 2) << "one marker and its label";
}

TEST_F(TownSceneTest, AVisitedIslandGetsCloudsButNoMarkerOrGiftBox) {
    chapters({{103, 0, 1}});
    giveQuest(103, 5003);
    enterTown();
    ASSERT_NE(layer()->getSenderNode(), nullptr) << "the own island shows the marker";
    // The flag is set after entry, so the clouds have to be dealt again before it shows. The
    // marker from the own island must be removed by that rebuild, not just left uncreated.
    layer()->setVisitParner(true);
    layer()->dealClouds();
    EXPECT_NE(layer()->getCloudForCpid(103), nullptr) << "the clouds are still drawn";
    EXPECT_EQ(layer()->getSenderNode(), nullptr);
    // Called directly with a valid cloud, so the refusal tested is the one inside
    // createCloudsChest() and not that of its callers.
    layer()->createCloudsChest(layer()->getCloudForCpid(103), 103);
    EXPECT_EQ(layer()->getGiftBox(), nullptr);
    EXPECT_EQ(layer()->getCloudCpidD(), 0);
}

TEST_F(TownSceneTest, TappingCloudsShowsTipsOrNames) {
    // Four rectangles that do not overlap, one per kind of chapter: unlockable, locked, explored
    // and, for 101, already open.
    writeMap({polygon("103", 800, 280, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}),
              polygon("104", 300, 280, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}),
              polygon("102", 100, 280, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}),
              polygon("101", 500, 280, {{0, 0}, {100, 0}, {100, 50}, {0, 50}})});
    chapters({{102, 1, 1}, {103, 0, 1}, {104, 0, 0}});
    enterTown();
    // Hides the fixture's member of the same name: in this test "town" is the layer, and the scene
    // is reached as this->town.
    OperationLayer* town = layer();
    // Outlines run downwards from their first corner, so the step is (10, -10): for 103 the corner
    // (767, 205) gives (777, 195), inside x 767 to 867 and y 155 to 205.
    auto inside = [&](int cpid) { return town->getCloudPolygons().at(cpid)[0] + Vec2(10, -10); };
    const Vec2 openTile(3, 3);  // open land of 101 whatever outline the tap falls in

    // Unlockable: the tip, the cloud highlighted; the same cloud again keeps its tip.
    ASSERT_TRUE(town->dealTouchCloud(openTile, inside(103)));
    EXPECT_EQ(town->getTouchCpid(), 103);
    EXPECT_EQ(town->getTouchLastCpid(), 103);
    PetTipsWindow* tip = town->getCloudTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getCpid(), 103);
    EXPECT_EQ(town->getHighlightedCloud(), town->getCloudForCpid(103));
    ASSERT_TRUE(town->dealTouchCloud(openTile, inside(103)));
    // The same pointer means that the tip was kept; a second tap neither closes it nor builds
    // another.
    EXPECT_EQ(town->getCloudTip(), tip);

    // Locked without the new mark: the chapter's name over the cloud, the tip gone.
    ASSERT_TRUE(town->dealTouchCloud(openTile, inside(104)));
    EXPECT_EQ(town->getCloudTip(), nullptr);
    EXPECT_EQ(town->getTouchLastCpid(), 104);
    ASSERT_NE(town->getCloudNameLabel(), nullptr);
    EXPECT_EQ(town->getCloudNameLabel()->getString(), "Far isle");
    EXPECT_EQ(town->getCloudNameLabel()->getParent(), town->getCloudForCpid(104));
    EXPECT_EQ(town->getHighlightedCloud(), town->getCloudForCpid(104));

    // Explorable: the gift box takes the tap; name and highlight go.
    ASSERT_TRUE(town->dealTouchCloud(openTile, inside(102)));
    // The last touched chapter is updated even though neither tip nor name is shown for it.
    EXPECT_EQ(town->getTouchLastCpid(), 102);
    EXPECT_EQ(town->getCloudNameLabel(), nullptr);
    EXPECT_EQ(town->getHighlightedCloud(), nullptr);

    // An open chapter's outline or no outline at all: not a cloud tap.
    EXPECT_FALSE(town->dealTouchCloud(openTile, inside(101)));
    EXPECT_FALSE(town->dealTouchCloud(openTile, Vec2(-5000, -5000)));

    // "switch_layer" twice shows the town again without the tip.
    town->setTouchLastCpid(0);
    // A tip has to be open before the switch, or its absence afterwards would show nothing.
    ASSERT_TRUE(town->dealTouchCloud(openTile, inside(103)));
    ASSERT_NE(town->getCloudTip(), nullptr);
    post("switch_layer");
    EXPECT_FALSE(town->isVisible());
    EXPECT_TRUE(this->town->getWorldLayer()->isVisible());
    post("switch_layer");
    EXPECT_TRUE(town->isVisible());
    EXPECT_FALSE(this->town->getWorldLayer()->isVisible());
    EXPECT_EQ(town->getCloudTip(), nullptr);
    EXPECT_EQ(town->getTouchLastCpid(), 0);
}

TEST_F(TownSceneTest, ATipLeftOfTheScreenIsPushedInside) {
    chapters({{103, 0, 1}});
    enterTown();
    OperationLayer* town = layer();
    // Move the camera so that the cloud's anchor lies left of the screen.
    engine::Node* cloud = town->getCloudForCpid(103);
    ASSERT_NE(cloud, nullptr);
    // (50, 60) is where the cloud fixture puts its anchor child 9999.
    const Vec2 anchor = cloud->convertToWorldSpace(Vec2(50, 60));
    ScrollViewMap* camera = town->getScrollView();
    // Moving the camera by anchor.x + 300 aims for an anchor at x = -300: one at 400 is moved 700
    // to the left. The bounds may hold the camera back, so the position is read again and the test
    // is skipped if the cloud is still on screen.
    camera->setContentOffset(camera->getContentOffset() - Vec2(anchor.x + 300, 0), false);
    const Vec2 p = cloud->convertToWorldSpace(Vec2(50, 60));
    if (p.x >= 0) GTEST_SKIP() << "the camera bounds keep this cloud on screen";
    // Set by hand because addCloudTips() is called without the tap that normally records the
    // chapter.
    town->setTouchCpid(103);
    town->addCloudTips(103, Vec2::ZERO);
    PetTipsWindow* tip = town->getCloudTip();
    ASSERT_NE(tip, nullptr);
    // The tip is placed by its centre, so its left side is x minus half the scaled width; the
    // unscaled width would give the wrong edge.
    const float w = tip->getContentSize().width * tip->getScale();
    EXPECT_NEAR(tip->getPositionX() - w / 2, ScaleFactor::getIphoneIpadValue(4), 1e-3) << "its left side 4 points inside";
    EXPECT_FLOAT_EQ(tip->getPositionY(), p.y) << "only one correction applies";
}

TEST_F(TownSceneTest, BrokenCloudDataGivesTheFallbacks) {
    struct Case {
        const char* why;
        int cpid;
        int boss;  // 0: no quest record at all
    } cases[] = {
        {"a cloud file without its anchor", 104, -1},
        {"no quest to play", 103, 0},
        {"a boss without a pet breed", 103, 4711},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        freshAccount();
        chapters({{c.cpid, 0, 1}});
        // A boss of -1 gives a quest without a boss, as max(-1, 0) = 0, which leaves the missing
        // anchor as that case's one defect. The quest id follows the chapter: 104 gives 5104.
        if (c.boss != 0) giveQuest(c.cpid, 5000 + c.cpid, std::max(c.boss, 0));
        enterTown();
        // The cloud must exist in each case, so the missing marker is due to the broken data and
        // not to a missing cloud.
        ASSERT_NE(layer()->getCloudForCpid(c.cpid), nullptr);
        EXPECT_EQ(layer()->getSenderNode(), nullptr);
    }
    EXPECT_EQ(layer()->cloudAnchorInMap(104), Vec2(-1, -1));

    // A gift box without a chapter record opens without rewards and still unlocks.
    const int coins = myAccount->getGcoin();
    layer()->createCloudsChest(layer()->getCloudForCpid(105), 105);  // 105 has no chapter record
    ASSERT_NE(layer()->getGiftBox(), nullptr);
    engine::Node* target = layer()->getGiftBox()->getChildByTag(8080);
    engine::test::Touches().tap(target->convertToWorldSpace(Vec2(30, 30)));
    // With no record there is nothing to pay, so the payout's child 133 is missing and the coins
    // stay the same, yet the box still plays its animation and sends the unlock.
    EXPECT_EQ(target->getChildByTag(133), nullptr);
    EXPECT_EQ(myAccount->getGcoin(), coins);
    ASSERT_TRUE(until([&] { return layer()->getGiftBox() == nullptr; }));
    ASSERT_TRUE(until([&] { return !server.received(327177).empty(); }));
    EXPECT_EQ(server.received(327177).back().body, body({105}));
}

}  // namespace
