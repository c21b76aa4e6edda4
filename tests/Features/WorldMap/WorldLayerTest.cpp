// Tests of the world map: building it from its files, the cloud outlines and taps, gift boxes, the kingdom's islands and bubbles, and the searches.
#include "WorldMapFixture.h"

#include <cstring>

#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/WorldMap/KingdomGoHomeTip.h"
#include "Features/WorldMap/WorldQuestUI.h"
#include "Foundation/ZBase64.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQGuildInfo.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/HeadButton.h"
#include "UI/MenuBg.h"
#include "UI/ScrollViewMap.h"
#include "engine/tilemap/TMXTiledMap.h"

#include "user_guild.pb.h"

namespace worldmap_test {
namespace {

using engine::test::BodyWriter;
using engine::test::Touches;

// The helpers put touches and kingdom data in front of the map. The kingdom comes in two halves,
// the player's own membership from joinKingdom and the member list as a server answer from
// serveMembers, and both have to be set before the map is shown, because showing it sends the
// request.
class WorldLayerTest : public WorldMapTest {
protected:
    /** The quest list on top, or null. */
    static WorldQuestUI* questList() { return topWindow<WorldQuestUI>(); }
    // The point is given in map coordinates and turned into a screen position for the view as it
    // is now, so it has to be worked out again after the map has moved or zoomed.
    void tapMap(WorldLayer* layer, const Vec2& p) {
        touches.tap(onScreen(layer, p));
        frames().step();
    }
    void tapIsland(WorldLayer* layer, int tag) {
        touches.tap(centreOf(layer->getIslandScene(), tag));
        frames().step();
    }
    /** The player in kingdom 9 at level 2 (member islands 100 to 103). */
    static void joinKingdom() {
        auto* info = new ZQGuildInfo();
        info->setGuid(9);
        // No level is set here: the level 2 named above has to come out of the experience, so
        // changing this number can change the islands the kingdom gets.
        info->setExp(100);
        myAccount->getPGuildInfoManager()->setGuildInfo(info);
    }
    static GUILD::mGuildMemberList members(const std::string& say = "") {
        GUILD::mGuildMemberList list;
        // The name is encoded here, but the signature goes in as it is, so a caller that wants one
        // passes it already encoded.
        const auto add = [&list](int uid, const char* name, int type, int position, const std::string& signature) {
            auto* m = list.add_memberlist();
            m->set_uid(uid);
            m->set_username(ZBase64().Encode(reinterpret_cast<const unsigned char*>(name), static_cast<int>(std::strlen(name))));
            m->set_usertype(type);
            m->set_positions(position);
            m->set_usersay(signature);
        };
        // The four members cover the roles the map tells apart: type 0 is a plain member, 2 a duke
        // and 1 the king. The position is the tag of the member's island, and the second row is
        // the player.
        add(11, "Ann", 0, 100, say);
        add(kUid, "Me", 0, 101, "");
        add(12, "Dan", 2, 102, "");
        add(13, "Kim", 1, 103, "");
        return list;
    }
    void serveMembers(const GUILD::mGuildMemberList& list) {
        // The list is turned into bytes once and the handler keeps its own copy, so the caller's
        // list may be a temporary.
        const std::string bytes = list.SerializeAsString();
        server.on(327443, [this, bytes](const engine::test::Frame&, engine::test::FakeServer::Conn& c) {
            server.reply(c, 392723, BodyWriter().block(bytes).take());
        });
    }
};

TEST_F(WorldLayerTest, TheMapIsBuiltFromTheSeaHalvesTheTileMapAndTheTwoScenes) {
    WorldLayer* layer = openMap(false);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getMapSize(), engine::Size(800, 320));
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The larger ratio is taken so that the map covers the screen both ways. On a screen of 960 x
    // 640 the ratios are 1.2 and 2, so the base is 2 and the map measures 1600 x 640.
    const float base = std::max(visible.width / 800, visible.height / 320);
    EXPECT_FLOAT_EQ(layer->getBaseScale(), base);
    ScrollViewMap* view = layer->getMapView();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->getMinZoomScale(), base);
    EXPECT_FLOAT_EQ(view->getMaxZoomScale(), 1.5f * base);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.2f * base);
    const float scale = ScaleFactor::getIphoneIpadValue(1);
    EXPECT_EQ(layer->getScrollvoewPoint(), Vec2(-600 * scale, -45 * scale));
    // The clouds at 3 are drawn over the islands at 1, which leaves 2 free for marks that lie
    // under a cloud. Both scenes sit at (400, 160), the middle of the 800 x 320 map.
    for (auto [scene, z] : {std::pair{layer->getIslandScene(), 1}, std::pair{layer->getCloudScene(), 3}}) {
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getParent(), layer->getTileMap());
        EXPECT_EQ(scene->getLocalZOrder(), z);
        EXPECT_EQ(scene->getPosition(), Vec2(400, 160));
    }
    // (x + px - 33, H' - (tiles high x tile height - y + 15) - py) with y already flipped by the reader.
    const auto& outlines = layer->getCloudOutlines();
    ASSERT_EQ(outlines.size(), 2u);
    // This outline spans x 270 to 330, and the next one starts at x 300. The strip between 300 and
    // 330 belongs to both, which the tap test uses with its point at x 315.
    EXPECT_EQ(outlines.at(30001), (std::vector<Vec2>{{270, 140}, {330, 140}, {330, 180}, {270, 180}}));
    EXPECT_EQ(outlines.at(30002).front(), Vec2(300, 140));
    EXPECT_EQ(myAccount->getBigMapScale(), view->getZoomScale());
}

TEST_F(WorldLayerTest, MissingGroupOrSeaGiveEmptyPartsAndScaleOne) {
    // The broken files have to be written before the map opens, because it is built from them at
    // that moment.
    writeMap(false);
    fixtures().file("res/all/world_map_ocean_left.plist", "not a sheet");
    fixtures().file("res/all/world_map_ocean_right.plist", "not a sheet");
    WorldLayer* layer = openMap(false);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getCloudOutlines().empty());
    EXPECT_EQ(layer->getMapSize(), engine::Size(0, 0));
    // With a map size of zero there is nothing to divide the screen by, so the scale falls back to
    // 1.
    EXPECT_FLOAT_EQ(layer->getBaseScale(), 1.f);
    // An id that no island has gives the zero point, so a caller can't tell it from an island that
    // really stands there.
    EXPECT_EQ(layer->getIsLandPosByCpid(12345), Vec2::ZERO);
}

TEST_F(WorldLayerTest, TheEvenOddRule) {
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The notch cuts down to (5, 5). A line to the right from (5, 8) crosses the edges at x 8 and
    // x 10, an even number, so the point is outside; from (2, 6) it crosses at 4, 6 and 10, an odd
    // number, so it is inside.
    const std::vector<Vec2> notch{{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}};
    const struct {
        const std::vector<Vec2>& outline;
        Vec2 p;
        bool inside;
    } cases[] = {
        {square, {5, 5}, true},   {square, {15, 5}, false}, {square, {5, -1}, false},
        {square, {5, 0}, true},   // the lower vertex row counts
        {square, {5, 10}, false},  // the upper one does not
        {notch, {5, 8}, false},   {notch, {2, 6}, true},    {{}, {0, 0}, false},
    };
    // An outline without points has no edges to cross, so the empty case counts as outside.
    for (const auto& c : cases) EXPECT_EQ(WorldLayer::pointsInPolygon(c.outline, c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(WorldLayerTest, ATapOpensTheQuestListOfTheChapterUnderIt) {
    const struct {
        const char* what;
        Vec2 at;
        const char* title;
    } cases[] = {
        {"cloud 30001 alone", {285, 160}, "First kingdom"},
        {"where 30001 and 30002 overlap the lower id", {315, 160}, "First kingdom"},
        {"cloud 30002 alone", {400, 160}, "TXT_K2"},
    };
    // Each case gets a fresh map and takes it away at the end, so neither an open list nor a moved
    // view carries over to the next tap.
    for (const auto& c : cases) {
        WorldLayer* layer = openMap();
        tapMap(layer, c.at);
        WorldQuestUI* list = questList();
        ASSERT_NE(list, nullptr) << c.what;
        EXPECT_EQ(list->getTitleLabel()->getString(), c.title) << c.what;
        EXPECT_TRUE(list->getIsMoveOver()) << c.what;
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        layer->removeFromParent();
    }
}

TEST_F(WorldLayerTest, MovedOrTwoFingerTouchesOpenNothing) {
    WorldLayer* layer = openMap();
    // The camera follows the fingers: each gesture starts from the same view.
    const auto cloud = [&] {
        layer->getMapView()->setZoomScale(1.2f * layer->getBaseScale());
        layer->centreOn(Vec2(400, 160));
        return onScreen(layer, Vec2(285, 160));
    };
    // The limit grows with the device's scale. The two drags lie 5 on either side of it, so where
    // the scale is 1 a move of 55 is a drag and one of 45 is still a tap.
    const float limit = ScaleFactor::getIphoneIpadValue(50);
    Vec2 at = cloud();
    touches.drag(at, at + Vec2(limit + 5, 0), 4, frames());
    frames().step();
    EXPECT_EQ(questList(), nullptr) << "moved beyond the limit";
    at = cloud();
    // Neither finger moves between down and up, so the number of touches is the only thing that
    // can turn this gesture down.
    touches.downMany({{1, at}, {2, at + Vec2(40, 0)}});
    touches.upMany({{1, at}, {2, at + Vec2(40, 0)}});
    frames().step();
    EXPECT_EQ(questList(), nullptr) << "two fingers";
    at = cloud();
    touches.drag(at, at + Vec2(limit - 5, 0), 4, frames());
    frames().step();
    EXPECT_NE(questList(), nullptr) << "a small move is still a tap";
}

TEST_F(WorldLayerTest, HomeKeepsOneTipAndTheSeaTakesItAway) {
    WorldLayer* layer = openMap();
    tapIsland(layer, WorldLayer::kHomeIsland);
    // The second tap on the same island must not stack another tip, which the count of children
    // below would show as 2.
    tapIsland(layer, WorldLayer::kHomeIsland);
    int tips = 0;
    for (engine::Node* child : layer->getIslandScene()->getChildren()) tips += dynamic_cast<KingdomGoHomeTip*>(child) != nullptr;
    EXPECT_EQ(tips, 1);
    ASSERT_NE(layer->getOwnAvatar(), nullptr);
    EXPECT_FALSE(layer->getOwnAvatar()->isVisible());
    // This point near the corner of the map lies in open sea. Tapping it removes the tip and
    // brings back the avatar that the tip had hidden.
    tapMap(layer, Vec2(780, 300));
    EXPECT_EQ(layer->getGoHomeTip(), nullptr);
    EXPECT_TRUE(layer->getOwnAvatar()->isVisible());
    EXPECT_EQ(questList(), nullptr);

    tapIsland(layer, WorldLayer::kHomeIsland);
    ASSERT_NE(layer->getGoHomeTip(), nullptr);
    // The touch is sent to a screen position, so the view has to be moved until the button can be
    // reached.
    layer->centreOn(Vec2(100, 100));  // the button on the screen
    touches.tap(Touches::centreOf(layer->getGoHomeTip()->getHomeButton()));
    frames().step();
    EXPECT_FALSE(layer->isVisible()) << "the tip's button goes home";
}

TEST_F(WorldLayerTest, LockedIslandsToastOrStaySilent) {
    // A script is started first, so the test can tell the silent island, which leaves it running,
    // from the toast, which stops it.
    myAccount->getPScriptManager()->bigMapExploreScript();
    setChapter(30003, 1, 0);  // neither explorable, nor unlockable, nor complete
    WorldLayer* layer = openMap();
    const std::size_t before = toasts();
    tapIsland(layer, WorldLayer::kKingdomIsland);  // chapter 30012 is only explorable
    EXPECT_EQ(toasts(), before);
    EXPECT_EQ(topWindow<BaseWindow>(), nullptr);
    EXPECT_TRUE(myAccount->getPScriptManager()->isRunScript());
    tapIsland(layer, 30003);
    EXPECT_EQ(lastToast(), "Locked");
    EXPECT_FALSE(myAccount->getPScriptManager()->isRunScript()) << "the task guidance stops";

    // Once chapter 30012 can be unlocked the kingdom island opens the kingdom window.
    setChapter(30012, 0, 1);
    tapIsland(layer, WorldLayer::kKingdomIsland);
    EXPECT_NE(topWindow<GuildMainUi>(), nullptr) << "a player without a kingdom";
}

TEST_F(WorldLayerTest, CloudsFollowTheChapters) {
    setChapter(30002, 1, 0);  // can be completed: its cloud goes
    setChapter(30003, 0, 1);  // can be unlocked: its island carries the marker
    // Chapter 30012 decides about the kingdom's island and starts out as not unlockable, so 30003
    // is the only chapter that can get the marker when the map is built.
    setChapter(30012, 1, 0);
    WorldLayer* layer = openMap(false);
    engine::Node* clouds = layer->getCloudScene();
    EXPECT_FALSE(clouds->getChildByTag(30002)->isVisible());
    // The gift box carries its chapter's id as its tag, as the cloud does, so the same number is
    // looked up twice: first the cloud, then the box inside it.
    ASSERT_NE(clouds->getChildByTag(30001)->getChildByTag(30001), nullptr) << "the gift box of the explorable chapter";
    engine::Node* anchor = layer->getIslandScene()->getChildByTag(30003)->getChildByTag(WorldLayer::kAnchorTag);
    EXPECT_NE(anchor->getChildByName(WorldLayer::kMarkerName), nullptr);

    // A pass that meets a marker stops there: an island after it gets none.
    setChapter(30012, 0, 1);
    // Both 30003 and 30012 can be unlocked now, but the pass stops at the marker 30003 already
    // has, so island 20000 goes without one.
    layer->refreshCloud();
    EXPECT_EQ(layer->getIslandScene()->getChildByTag(20000)->getChildByTag(WorldLayer::kAnchorTag)->getChildByName(
                  WorldLayer::kMarkerName),
              nullptr);
    setChapter(30003, 1, 0);
    layer->refreshCloud();
    EXPECT_EQ(anchor->getChildByName(WorldLayer::kMarkerName), nullptr) << "no longer unlockable";
}

TEST_F(WorldLayerTest, AGiftBoxPaysOnceAndOpensTheChapter) {
    WorldLayer* layer = openMap();
    engine::Node* cloud = layer->getCloudScene()->getChildByTag(30001);
    engine::Node* box = cloud->getChildByTag(30001)->getChildByTag(WorldLayer::kGiftBodyTag);
    ASSERT_NE(box, nullptr);
    const int gems = myAccount->getGems(), coins = myAccount->getGcoin();
    touches.tap(Touches::centreOf(box));
    // The second tap comes with no frame in between, while the box is already opening. The reward
    // is paid at the first tap and not at the end of the animation, so paying again would show at
    // once as 10 gems.
    touches.tap(Touches::centreOf(box));
    EXPECT_EQ(myAccount->getGems(), gems + 5);
    EXPECT_EQ(myAccount->getGcoin(), coins + 7);
    engine::Node* display = box->getChildByTag(WorldLayer::kRewardTag);
    ASSERT_NE(display, nullptr);
    const float y = display->getPositionY();
    // The reward rises by 200 and has come to rest after 2.1 s. The request for the chapter and
    // the hiding of the cloud belong to later steps of the opening.
    frames().runFor(2.1f);
    EXPECT_NEAR(display->getPositionY(), y + 200, 0.5f);
    ASSERT_TRUE(until([&] { return !server.received(327177).empty(); }));
    EXPECT_EQ(server.received(327177).front().body, body({30001}));
    EXPECT_EQ(chapter(30001)->getNew(), 0);
    EXPECT_TRUE(myAccount->canUnlockChapterByCpid(30002)) << "finishing opens the next chapter";
    frames().runFor(1.1f);
    EXPECT_FALSE(cloud->isVisible());
    EXPECT_EQ(myAccount->getGems(), gems + 5) << "paid once";
}

TEST_F(WorldLayerTest, ACloudRefreshDuringTheOpeningKeepsTheBoxSoTheChapterOpensOnceAndPaysOnce) {
    // The tap that opens the box also opens the chapter's quest list, which answers the energy
    // reward with a cloud refresh while the box is still opening.
    chapter(30001)->setGet2id(1005);
    // The second reward becomes 4 units of energy, while the gems stay at 5. It has to be set
    // before the tap, since the tap pays.
    chapter(30001)->setGet2value(4);
    WorldLayer* layer = openMap();
    engine::Node* cloud = layer->getCloudScene()->getChildByTag(30001);
    // The box is looked up anew at each call, because a cloud refresh may replace the node, and
    // null comes back when there is none. Inside this test the name hides the fixture's body
    // helper.
    const auto body = [cloud] {
        engine::Node* box = cloud->getChildByTag(30001);
        return box != nullptr ? box->getChildByTag(WorldLayer::kGiftBodyTag) : nullptr;
    };
    ASSERT_NE(body(), nullptr);
    // This pointer serves only for comparison: if the refresh had built a new box, the node under
    // the tag would be another one and the running animation would be lost.
    const engine::Node* opening = cloud->getChildByTag(30001);
    const int gems = myAccount->getGems(), energy = myAccount->getChicken();
    touches.tap(Touches::centreOf(body()));
    frames().step();
    ASSERT_NE(questList(), nullptr);
    EXPECT_EQ(myAccount->getChicken(), energy + 4);
    frames().runFor(0.5f);
    EXPECT_EQ(cloud->getChildByTag(30001), opening) << "the opening box was not replaced";
    ASSERT_TRUE(until([&] { return !server.received(327177).empty(); })) << "the open timeline reached its end";
    frames().runFor(1.1f);
    EXPECT_EQ(chapter(30001)->getNew(), 0);
    EXPECT_FALSE(cloud->isVisible());
    ASSERT_NE(body(), nullptr);
    // The box still exists under the hidden cloud. A further tap on it must neither send a second
    // request nor pay again.
    touches.tap(Touches::centreOf(body()));
    frames().runFor(2.f);
    EXPECT_EQ(server.received(327177).size(), 1u);
    EXPECT_EQ(myAccount->getGems(), gems + 5);
    EXPECT_EQ(myAccount->getChicken(), energy + 4);
}

TEST_F(WorldLayerTest, AnOpeningChapterAlreadySeenSendsNothing) {
    WorldLayer* layer = openMap();
    engine::Node* box = layer->getCloudScene()->getChildByTag(30001)->getChildByTag(30001)->getChildByTag(WorldLayer::kGiftBodyTag);
    touches.tap(Touches::centreOf(box));
    // The chapter is marked as seen after the tap but before the opening ends. The end of the
    // animation then skips finishing it, so 30002 stays explorable only, yet the island's name
    // still appears.
    chapter(30001)->setNew(0);
    frames().runFor(1.f);
    EXPECT_TRUE(myAccount->canExploreChapterByCpid(30002)) << "finishChapter did not run";
    EXPECT_TRUE(layer->getIslandScene()->getChildByTag(30001)->getChildByTag(WorldLayer::kNameTag)->isVisible());
}

TEST_F(WorldLayerTest, ShowingAsksForTheMembersOnceAndBuildsTheKingdomsIslands) {
    joinKingdom();
    serveMembers(members());
    WorldLayer* layer = openMap();
    const auto sent = bodiesAt(server, 327443, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front(), body({9, 1}));
    // The islands are filled from the answer, so nothing about them can be checked before it has
    // been handled.
    ASSERT_TRUE(until([&] { return !layer->isMemberRequestOutstanding(); }));
    engine::Node* islands = layer->getIslandScene();
    const struct {
        int tag;
        bool shown;
    } places[] = {{100, true}, {101, false}, {102, false}, {103, false}};
    // Only Ann, the plain member, shows up on a member island. The player's own island and those
    // of the duke and the king stay hidden, and the last two appear on 20001 and 20000 instead.
    for (const auto& p : places) EXPECT_EQ(islands->getChildByTag(p.tag)->isVisible(), p.shown) << p.tag;
    auto* name = dynamic_cast<engine::Label*>(islands->getChildByTag(100)->getChildByTag(WorldLayer::kMemberNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Ann");
    EXPECT_NE(islands->getChildByTag(20001)->getChildByTag(WorldLayer::kDukeAvatarTag), nullptr);
    auto* duke = dynamic_cast<engine::Label*>(islands->getChildByTag(20001)->getChildByTag(WorldLayer::kDukeNameTag));
    ASSERT_NE(duke, nullptr);
    EXPECT_EQ(duke->getString(), "Dan");
    EXPECT_EQ(islands->getChildByTag(20002)->getChildByTag(WorldLayer::kDukeAvatarTag), nullptr) << "one duke";
    EXPECT_NE(islands->getChildByTag(20000)->getChildByTag(WorldLayer::kKingAvatarTag), nullptr);
    auto* king = dynamic_cast<engine::Label*>(islands->getChildByTag(20000)->getChildByTag(WorldLayer::kKingNameTag));
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->getString(), "Kim");

    // While an answer is outstanding a new showing asks nothing more.
    server.on(327443, [](const engine::test::Frame&, engine::test::FakeServer::Conn&) {});
    // Each pair of posts hides the map and shows it again. The first showing sends the second
    // request, which the silent handler above never answers, so the second showing sends none and
    // the total stays 2.
    post("switch_layer");
    post("switch_layer");
    post("switch_layer");
    post("switch_layer");
    EXPECT_EQ(bodiesAt(server, 327443, 2).size(), 2u);
}

TEST_F(WorldLayerTest, NoKingdomAsksNothing) {
    openMap();
    auto* info = new ZQGuildInfo();
    info->setGuid(0);
    myAccount->getPGuildInfoManager()->setGuildInfo(info);
    // The map has been shown with no kingdom set at all and is now shown with kingdom id 0; both
    // count as having none. Only the showing after joinKingdom may send a request.
    post("switch_layer");
    post("switch_layer");
    joinKingdom();
    serveMembers(members());
    post("switch_layer");
    post("switch_layer");
    EXPECT_EQ(bodiesAt(server, 327443, 1).size(), 1u) << "only the showing with a kingdom";
}

TEST_F(WorldLayerTest, AMembersBubbleVisitsShowsDetailsAndItsSignature) {
    const struct {
        std::string say;
        std::string shown;
    } cases[] = {
        {"", "Hello there"},
        {ZBase64().Encode(reinterpret_cast<const unsigned char*>("hi\xff"), 3), "hi\xEF\xBF\xBD"},
    };
    // An empty signature falls back to the default line. The byte 0xff can't occur in valid UTF-8,
    // so it is shown as the replacement character U+FFFD, which takes the three bytes EF BF BD.
    for (const auto& c : cases) {
        joinKingdom();
        serveMembers(members(c.say));
        WorldLayer* layer = openMap();
        ASSERT_TRUE(until([&] { return !layer->isMemberRequestOutstanding() && GuildMembersData::getInstce()->getMemberNum() == 4; }));
        frames().step();
        tapIsland(layer, 100);
        MenuBg* bubble = layer->getMemberBubble();
        ASSERT_NE(bubble, nullptr);
        std::vector<std::string> lines;
        std::vector<ButtonNormal*> buttons;
        for (engine::Node* child : bubble->getChildren()) {
            // The bubble holds several children, and its signature label is recognised by its z
            // order of 12 alone, so a change of that order in the bubble breaks this search.
            if (auto* label = dynamic_cast<engine::Label*>(child); label != nullptr && label->getLocalZOrder() == 12) {
                lines = label->getLines();
            }
            // The buttons are told apart by their order among the children: the first visits the
            // member and the second opens the details.
            if (auto* b = dynamic_cast<ButtonNormal*>(child)) buttons.push_back(b);
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.shown);
        ASSERT_EQ(buttons.size(), 2u);
        // The log has to exist before the tap, as it can only record notes posted while it is
        // listening.
        net_test::NoteLog visits({"Visit_Parnert_Home"});
        touches.tap(Touches::centreOf(buttons[0]));
        const auto seen = visits.take();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen.front().arg, 11);
        touches.tap(Touches::centreOf(buttons[1]));
        frames().step();
        auto* details = topWindow<PetPartnerManeger>();
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->getUid(), 11);
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        // A second tap while the bubble is open only closes it.
        tapIsland(layer, 100);
        EXPECT_EQ(layer->getMemberBubble(), nullptr);
        layer->removeFromParent();
    }
}

TEST_F(WorldLayerTest, AnItemSearchMarksItsIslandsAndGuidesToTheBestQuest) {
    setChapter(30003, 0, 1);
    WorldLayer* layer = openMap();
    // The search follows the posted item id. For 3007 it leaves one mark, remembers the item in
    // the account and points the guide at a chapter and a quest.
    post("ITEM_MAP_SHOW", engine::Integer::create(3007));
    ASSERT_EQ(layer->getSearchMarks().size(), 1u);
    engine::Node* mark = layer->getSearchMarks().front();
    EXPECT_EQ(mark->getLocalZOrder(), 2) << "under the cloud of an explorable chapter";
    const float y = mark->getPositionY();
    // The mark bobs with a period of 2 s, up by 20 in the first second and back down in the next.
    frames().runFor(1.f);
    EXPECT_NEAR(mark->getPositionY(), y + 20, 0.5f);
    frames().runFor(1.f);
    EXPECT_NEAR(mark->getPositionY(), y, 0.5f);
    EXPECT_EQ(myAccount->getBigMapItemIiid(), 3007);
    ScriptManager* guide = myAccount->getPScriptManager();
    EXPECT_EQ(guide->getCpid(), 30001);
    EXPECT_EQ(guide->getFoundId(), 7002);

    post("ITEM_MAP_SHOW", engine::Integer::create(3300));
    EXPECT_TRUE(layer->getSearchMarks().empty()) << "an icon that does not split in two ends the search";
    // The toasts are counted after the search for 3300, so only a toast raised by 3301 can make up
    // the difference of one.
    const std::size_t before = toasts();
    post("ITEM_MAP_SHOW", engine::Integer::create(3301));
    EXPECT_EQ(layer->getSearchMarks().size(), 2u) << "the marks stay";
    EXPECT_EQ(toasts(), before + 1);
    EXPECT_EQ(layer->getSearchMarks().back()->getLocalZOrder(), 5);

    // Hiding the map ends the search, so both the marks and the remembered item id are cleared.
    post("switch_layer");
    EXPECT_TRUE(layer->getSearchMarks().empty());
    EXPECT_EQ(myAccount->getBigMapItemIiid(), 0);
}

TEST_F(WorldLayerTest, APetSearchWaitsForTheKingdomAndPlacesMirroredFigures) {
    auto* row = new ZQGameFunction();
    row->setGfid(7100);
    row->setUnkey("FUNCTION_KINGDOM");
    auto* mine = new ZQUserGameFunction();
    mine->setGfid(7100);
    // The state decides whether the search may run: at -1 the post leaves no mark, and after the
    // change to 0 the same post places one. The pointer is kept so that the state can be changed
    // between the two.
    mine->setState(-1);
    mine->setGameFunction(row);
    myAccount->getPGameFunctionManager()->setGameFunctionScVector({row});
    myAccount->getPGameFunctionManager()->setUserGameFunctionVector({mine});
    WorldLayer* layer = openMap();
    post("PET_MAP_SHOW", engine::Integer::create(1001));
    EXPECT_TRUE(layer->getSearchMarks().empty());
    mine->setState(0);
    post("PET_MAP_SHOW", engine::Integer::create(1001));
    ASSERT_EQ(layer->getSearchMarks().size(), 1u);
    engine::Node* figure = layer->getSearchMarks().front();
    EXPECT_EQ(figure->getName(), "_ccbiActinNode");
    // A scale of -1 along x mirrors the figure without changing its size.
    EXPECT_EQ(figure->getScaleX(), -1.f);
    EXPECT_EQ(figure->getPosition(), layer->getPetPosByCpid(30001));
    EXPECT_EQ(myAccount->getBigMapPetPiid(), 1001);
    EXPECT_EQ(myAccount->getPScriptManager()->getFoundId(), 7001);
}

TEST_F(WorldLayerTest, ShowingStartsTheGuidanceItFinds) {
    auto* row = new ZQGameFunction();
    row->setGfid(7101);
    row->setUnkey("FUNCTION_KINGDOMS_GUIDE1");
    auto* mine = new ZQUserGameFunction();
    mine->setGfid(7101);
    mine->setState(-1);
    mine->setGameFunction(row);
    myAccount->getPGameFunctionManager()->setGameFunctionScVector({row});
    myAccount->getPGameFunctionManager()->setUserGameFunctionVector({mine});
    // The map is built but not yet shown, so the post that follows is its first showing, and that
    // is what starts the guidance.
    WorldLayer* layer = openMap(false);
    post("switch_layer");
    EXPECT_TRUE(myAccount->getPGuideScriptManager()->isRunScript());
    // Its first step's dialogue has no lines here, so it ends at once and the guide moves on.
    EXPECT_EQ(myAccount->getPGuideScriptManager()->getScriptCount(), 1030010);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float zoom = layer->getMapView()->getZoomScale();
    const Vec2 island = layer->getIsLandPosByCpid(30002);
    // This offset brings the island to the middle of the screen. With zoom 2, a width of 960 and
    // an island at x 400 it is -800 + 480 = -320, and the island then appears at 800 - 320 = 480.
    EXPECT_EQ(layer->getMapView()->getContentOffset(),
              Vec2(-island.x * zoom + visible.width / 2, -island.y * zoom + visible.height / 2));
    // State 0 keeps the kingdom guidance from starting again, so the showings below are left to
    // the exploration script.
    mine->setState(0);

    const struct {
        const char* what;
        int unlockable;  // 0: none
        int step;
    } cases[] = {
        {"an island to open", 30003, 70003},
        {"only a cloud to explore", 0, 70002},
    };
    for (const auto& c : cases) {
        if (c.unlockable != 0) setChapter(c.unlockable, 0, 1);
        // The first case left 30003 unlockable. Here it is given values that end this, so that
        // only a cloud remains to be explored; the order of the two cases matters.
        if (c.unlockable == 0) setChapter(30003, 1, 1);
        post("switch_layer");  // hidden
        myAccount->getPScriptManager()->stopScript();
        // The script is stopped and started again while the map is hidden, so each case begins at
        // step 70001 and the showing alone moves it on.
        myAccount->getPScriptManager()->bigMapExploreScript();
        ASSERT_EQ(myAccount->getPScriptManager()->getScriptCount(), 70001);
        post("switch_layer");
        EXPECT_EQ(myAccount->getPScriptManager()->getScriptCount(), c.step) << c.what;
    }
}

TEST_F(WorldLayerTest, GuideHandsStandOnTheMapWithoutShieldOrMask) {
    setChapter(30003, 0, 1);
    WorldLayer* layer = openMap();
    // The size of island 30003 is used for the middle of 30002 as well, so the expected points
    // hold only as long as both islands are equally large.
    const engine::Size isle = layer->getIsLandSizeByCpid(30003);
    const struct {
        const char* cue;
        engine::Ref* arg;
        Vec2 at;
    } cases[] = {
        {"GUIDE_BIG_MAP_CLOUD", engine::Integer::create(30002), layer->getCloudPosByCpid(30002) + Vec2(0, 100)},
        {"BIG_MAP_CLOUD_ARROW", nullptr, layer->getCloudPosByCpid(30002) + Vec2(0, 100)},  // the last explorable cloud
        {"BIG_MAP_SMALL_ISLAND_ARROW", nullptr, layer->getPosByCpid(30003) + Vec2(isle.width / 2, isle.height / 2)},
        {"GUIDE_BIG_MAP_SMALL_ISLAND", engine::Integer::create(30001),  // the island chapter 30001 opens
         layer->getPosByCpid(30002) + Vec2(isle.width / 2, isle.height / 2)},
    };
    for (const auto& c : cases) {
        post(c.cue, c.arg);
        ArrowsSprite* arrows = ArrowsSprite::getInstance();
        ASSERT_NE(arrows->getHand(), nullptr) << c.cue;
        // The hand is a child of the map's root, so its position is in map coordinates and it
        // stays on its target when the map is moved.
        EXPECT_EQ(arrows->getHand()->getParent(), layer->getMapRoot()) << c.cue;
        EXPECT_EQ(arrows->getHand()->getPosition(), c.at) << c.cue;
        EXPECT_EQ(arrows->getShield(), nullptr) << c.cue;
        EXPECT_EQ(arrows->getMask(), nullptr) << c.cue;
    }
}

TEST_F(WorldLayerTest, GuideDialoguesEndInTheirSteps) {
    const struct {
        int dialogue;
        int defaultChapterNew;
        int from;
        int step;
    } cases[] = {
        {13651, 1, 1030000, 1030010},  // the default chapter still new: its step runs
        {13651, 0, 1030000, 1030020},  // else the guide jumps to the quest list
        {13652, 1, 1030100, 1030040},
    };
    for (const auto& c : cases) {
        WorldLayer* layer = openMap();
        GuideScriptManager* guide = myAccount->getPGuideScriptManager();
        guide->initBigMapNoveiceVector();
        // The list of steps is filled before the index is set, so the dialogue's end finds the
        // guide at the step the case starts from.
        guide->setScriptIndex(c.from);
        // The flag is changed after the map has been built and before the dialogue is posted, so
        // it is the end of the dialogue that reads it and picks the next step.
        chapter(30001)->setNew(c.defaultChapterNew);
        post("WORLD_DIALOGUE", engine::Integer::create(c.dialogue));
        frames().step();
        EXPECT_EQ(guide->getScriptCount(), c.step) << c.dialogue << " " << c.defaultChapterNew;
        layer->removeFromParent();
    }
}

}  // namespace
}  // namespace worldmap_test
