// Tests of the tip bubbles over figures: the friend-help tip and its request at the fake game server, upgrade and put-down tips, the research search.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ResourceManager.h"
#include "Net/IslandRequestsFixture.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/SoldierSprite.h"
#include "UI/MenuBg.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/fakes/FakeServer.h"
#include "support/fakes/Frame.h"
#include "support/town/FigureFixtures.h"
#include "support/town/TownMaps.h"

namespace town_test {
namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Kind;

constexpr const char* kBase = "petbreed_10";

// Gives the centre in world space, with the position and scale of every ancestor included, so a
// touch placed there lands on the node wherever the map stands.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// Joins the request fixture, with its fake game server, to a walk map and pet art, so a figure's
// tips can be touched and the messages they send can be read on the server side.
class FigureTipTest : public net_test::IslandRequestsTest {
protected:
    void SetUp() override {
        IslandRequestsTest::SetUp();
        writePetArt(fixtures(), kBase, {{"idle_rb", 2}});
        map = engine::TMXTiledMap::create(fixtures().tmx("user_map.tmx", staggeredMap(12, 12, gidRows(12, 12, 101))));
        ASSERT_NE(map, nullptr);
        scene()->addChild(map);
        MapManager::getInstance()->initWithTMX(map);
        // A fatal failure inside a helper only returns from that helper. The macro passes it on,
        // so the set-up stops here instead of going on without a connection.
        ASSERT_NO_FATAL_FAILURE(connectGame(server, connection, logic));
    }
    void TearDown() override {
        // The tear-down also runs after a set-up that stopped early, when logic may still be null.
        if (logic) logic->release();
        // The figures leave with the map, and the frame that follows empties the release pool,
        // before the frame registry, the path data and the map manager are reset. A figure on its
        // way out can thus still reach them.
        map->removeFromParentAndCleanup(true);
        frames().step();
        resetFigureRegistry();
        FindPathManager::getInstance()->resetData();
        MapManager::destroyInstance();
        IslandRequestsTest::TearDown();
    }

    // Without a pet the result is a figure such as the hero or an NPC, and setIsPet records which
    // kind it is. The pet is set before the figure joins the map.
    SoldierSprite* figure(ZQMyPetBreedInfo* pet) {
        ResourceManager::getInstance()->addSearchPath(std::string("res/pets/") + kBase);
        SoldierFrameManager::shareInstance()->addPlistForCache(std::string("res/pets/") + kBase + "/" + kBase, kBase);
        SoldierSprite* f = SoldierSprite::create();
        f->initWithParam(SoldierFrameManager::shareInstance()->getSoldierFrameObj(kBase));
        f->setTilePosition({5.f, 5.f});
        f->setSoldierData(pet);
        f->setIsPet(pet != nullptr);
        map->addChild(f);
        return f;
    }
    // The touch test is passed as a member pointer, so one helper can try different tests at the
    // same point.
    bool touch(SoldierSprite* f, bool (SoldierSprite::*test)(const engine::Touch*) const, const engine::Vec2& at) {
        auto* t = new engine::Touch();
        t->setTouchInfo(0, at, at);
        const bool hit = (f->*test)(t);
        t->release();
        return hit;
    }
    /** Rewrites the research catalogue (type, info and level rows) and makes a fresh account. */
    void researchCatalogue(const std::string& types, const std::string& infos, const std::string& levels) {
        rows("researchType.sc", "researchType", types);
        rows("researchInfo.sc", "researchInfo", infos);
        rows("researchLevel.sc", "researchLevel", levels);
        // The tables are read again only after all three files are written. The research queue is
        // set last because it belongs to the account just made.
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        myAccount->setResearchqueue(1);
    }

    FakeServer server{Kind::Game};
    DispatchMessageManager* connection = nullptr;
    OperationSceneServerLogic* logic = nullptr;
    engine::TMXTiledMap* map = nullptr;
};

// In each record the first number is the helping player, with 0 for nobody, and the last is 1
// while the help is unseen. Both have to be set, and no visit may be going on, for the tip to
// show.
TEST_F(FigureTipTest, TheHelpTipShowsOnlyForUnseenHelpOutsideAVisit) {
    struct Case {
        std::vector<int> helps;
        bool visiting;
        bool tip;
        const char* why;
    } cases[] = {
        {{7, 100, 1}, false, true, "a friend helped and the player has not seen it"},
        {{7, 100, 0}, false, false, "already seen, even with a helping uid"},
        {{0, 100, 1}, false, false, "no helping player"},
        {{}, false, false, "no help record"},
        {{7, 100, 1}, true, false, "during a visit"},
    };
    int upid = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Nothing in the loop ends the visit again, so the visiting case has to stay last in the
        // table.
        if (c.visiting) AccountManager::getInstance()->resetVisitAccout();
        ZQMyPetBreedInfo* pet = ownPet(upid++, 1001);
        pet->setHelps(c.helps);
        SoldierSprite* f = figure(pet);
        // The speech is started before the tip appears, so the check below shows that the tip
        // removes a bubble already there and does not merely block new ones.
        f->petSay("HELLO");
        f->updateFrame(0.2f);
        EXPECT_EQ(f->getHelpTip() != nullptr, c.tip);
        if (c.tip) {
            EXPECT_EQ(f->getSpeechBubble(), nullptr) << "no speech while the tip is shown";
            ASSERT_NE(f->getHelpTip()->getBody()->getChildByName("iconImage"), nullptr);
            // While the tip is up, new speech and work material are refused outright: neither
            // leaves a node on the figure.
            f->petSay("AGAIN");
            EXPECT_EQ(f->getSpeechBubble(), nullptr);
            f->addWorkMaterial("icon_material_seed.png");
            EXPECT_EQ(f->getWorkMaterial(), nullptr);
        }
        f->removeFromParentAndCleanup(true);
        frames().step();
    }
}

// One touch has three effects checked here: the tip goes, one request reaches the server and a
// text with the gained experience appears over the figure.
TEST_F(FigureTipTest, TouchingTheHelpTipAcknowledgesItAndFloatsTheExperience) {
    ZQMyPetBreedInfo* pet = ownPet(31, 1001);
    pet->setHelps({7, 100, 1});
    SoldierSprite* f = figure(pet);
    f->updateFrame(0.2f);
    ASSERT_NE(f->getHelpTip(), nullptr);
    frames().step();

    auto* t = new engine::Touch();
    t->setTouchInfo(0, {-5000.f, -5000.f}, {-5000.f, -5000.f});
    EXPECT_FALSE(f->TouchBangen(t)) << "outside the bubble";
    // The touch point is the exact centre of the bubble, so only the hidden map can make this
    // attempt fail. Hiding does not change positions, and the same point succeeds once the map is
    // visible again.
    map->setVisible(false);
    const engine::Vec2 at = centreOf(f->getHelpTip()->getBody());
    t->setTouchInfo(0, at, at);
    EXPECT_FALSE(f->TouchBangen(t)) << "a hidden ancestor";
    map->setVisible(true);
    // Counted before the touch, so requests that came earlier are not taken for this one.
    const std::size_t before = server.received(326713).size();
    EXPECT_TRUE(f->TouchBangen(t));
    t->release();
    EXPECT_EQ(f->getHelpTip(), nullptr);

    // The tip disappears within the touch itself, but the request has to travel over the
    // connection, so the test waits until the server has it.
    ASSERT_TRUE(until([&] { return server.received(326713).size() >= before + 1; }));
    BodyWriter w;
    w.u32(kUid);
    w.i32(4050);
    w.i32(31);
    // The whole body is compared, so a missing, added or reordered field fails. The last number,
    // 31, is the id given to the pet above.
    EXPECT_EQ(server.received(326713).back().body, w.take());
    bool floated = false;
    // The text sits two levels down, in a child of one of the figure's children, and is recognised
    // by its wording, which uses the pet's food count.
    for (engine::Node* child : f->getChildren()) {
        for (engine::Node* inner : child->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(inner);
            if (label && label->getString() == "+" + std::to_string(pet->getFoodCount()) + " Exp") floated = true;
        }
    }
    EXPECT_TRUE(floated);
}

TEST_F(FigureTipTest, UpgradeAndPutDownTipsNeedAFreeWorkQueue) {
    // Item 3300 is the one that gets placed later on. The catalogue must be written and loaded
    // again before any account below uses it.
    fixtures().json("res/sc/itemType.sc", R"({"s_itemType":{"itemType":[{"itid":3006,"preitid":0},{"itid":3001,"preitid":0}]}})");
    fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[{"iiid":3005,"itid":3006},{"iiid":3200,"itid":3006},
        {"iiid":3300,"itid":3001,"icon":"icon_material_seed.png"}]}})");
    ScDataManager::getInstance()->reLoadALLSC();
    struct Case {
        int queues;
        int accountState;
        bool placeable;
        const char* tip;  // "upgrade", "putdown" or "none"
        const char* why;
    } cases[] = {
        {2, 0, false, "upgrade", "a free queue"},
        {2, 0, true, "putdown", "a placeable item wins over the upgrade"},
        {0, 0, true, "none", "every queue busy"},
        {0, 0, false, "none", "every queue busy, nothing to place"},
        {2, 9, true, "none", "the tutorial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        freshAccount();
        place(1, 1002);
        // Two buildings stand on the land, and the upgrade tip is expected to name this second
        // one.
        ZQUserBuilding* factory = place(2, 1101);
        myAccount->setWorkqueue(c.queues);
        myAccount->setState(c.accountState);
        if (c.placeable) items().addUserItem(3300, 1);
        SoldierSprite* hero = figure(nullptr);
        hero->showUpgradeBuildTips();
        const std::string tip = hero->getUpgradeTip() ? "upgrade" : hero->getPutDownTip() ? "putdown" : "none";
        EXPECT_EQ(tip, c.tip);
        // The string above stops at the first tip it finds, so this separate check is needed to
        // show that the two are never up together.
        EXPECT_FALSE(hero->getUpgradeTip() && hero->getPutDownTip());
        if (tip == "upgrade") {
            EXPECT_EQ(hero->getUpgradeBdid(), factory->getBdid());
            // The same point is tried with both touch tests: the put-down test must refuse the
            // upgrade bubble even for a hit in its centre.
            EXPECT_FALSE(touch(hero, &SoldierSprite::pudownBuildTouchBangen, centreOf(hero->getUpgradeTip()->getBody())));
            EXPECT_TRUE(touch(hero, &SoldierSprite::upgradeBuildTouchBangen, centreOf(hero->getUpgradeTip()->getBody())));
        }
        if (tip == "putdown") {
            EXPECT_EQ(hero->getPutDownItemid(), 3300);
            EXPECT_TRUE(touch(hero, &SoldierSprite::pudownBuildTouchBangen, centreOf(hero->getPutDownTip()->getBody())));
        }
        // Both dismissals run in every case, also where no tip came up, so they must cope with
        // having nothing to remove. Each also sets its id back to 0.
        hero->dismissUpgradeBuildTips();
        hero->dismissPutdownBuildTips();
        EXPECT_EQ(hero->getUpgradeBdid(), 0);
        EXPECT_EQ(hero->getPutDownItemid(), 0);
        hero->removeFromParentAndCleanup(true);
        frames().step();
    }
}

// In the first case all three researches are open and belong to type 8001, but 8110 and 8294 are
// passed over and 8106 is left. In the second, 8110 is skipped again and 8111 follows it. In the
// third, 8110 stands alone, so the search ends with 0.
TEST_F(FigureTipTest, TheResearchSearchSkipsTheReservedResearches) {
    struct Case {
        std::string types, infos, levels;
        std::vector<int> open;
        int riid;
        const char* why;
    } cases[] = {
        {R"({"rtid":8001,"prertid":0})",
         R"({"riid":8110,"rtid":8001,"upgrade":1},{"riid":8294,"rtid":8001,"upgrade":1},{"riid":8106,"rtid":8001,"upgrade":1})",
         R"({"rlid":81101,"riid":8110,"level":1},{"rlid":82941,"riid":8294,"level":1},
            {"rlid":81061,"riid":8106,"level":1,"paymode":1002,"price":20})",
         {8110, 8294, 8106}, 8106, "8110 and 8294 are never offered from the levelled type; 8106 by the fallback"},
        {R"({"rtid":8001,"prertid":0},{"rtid":8004,"prertid":0})",
         R"({"riid":8110,"rtid":8004,"upgrade":0},{"riid":8111,"rtid":8004,"upgrade":0})",
         R"({"rlid":81101,"riid":8110,"level":1},{"rlid":81111,"riid":8111,"level":1})",
         {8110, 8111}, 8111, "8110 is never offered from type 8004"},
        {R"({"rtid":8001,"prertid":0},{"rtid":8004,"prertid":0})", R"({"riid":8110,"rtid":8004,"upgrade":0})",
         R"({"rlid":81101,"riid":8110,"level":1})", {8110}, 0, "nothing else: no tip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        researchCatalogue(c.types, c.infos, c.levels);
        // With gcoin at 0 the first case still expects 8106, although its level row carries a
        // price of 20.
        myAccount->setGcoin(0);
        for (int riid : c.open) ASSERT_NE(openResearch(riid), nullptr) << riid;
        SoldierSprite* npc = figure(nullptr);
        npc->showResearchTips();
        EXPECT_EQ(npc->getRiid(), c.riid);
        // The id and the tip go together when the search ends: 0 means that no tip is shown.
        EXPECT_EQ(npc->getResearchTip() != nullptr, c.riid != 0);
        npc->dismissResearchTips();
        EXPECT_EQ(npc->getResearchTip(), nullptr);
        // Unlike the upgrade and put-down ids, this one outlives its tip, so a non-zero riid does
        // not prove that a tip is on screen.
        EXPECT_EQ(npc->getRiid(), c.riid) << "the riid stays";
        npc->removeFromParentAndCleanup(true);
        frames().step();
    }
}

}  // namespace
}  // namespace town_test
