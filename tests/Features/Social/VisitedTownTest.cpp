// The visited town: the island of the visited account, the guide camera, dialogues and hands of the visit tutorial, and its analytics events.
#include "VisitFixture.h"

#include "Model/GuideScriptManager.h"
#include "Model/ZQUserBuilding.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/ScrollViewMap.h"
#include "engine/tilemap/TMXTiledMap.h"

#include "support/guide/GuideSteps.h"

#include <algorithm>

namespace visit_test {
namespace {

namespace guide = engine::test::guide;

// Enters the visited town from the player's own and checks what arrival builds and how posted
// notifications then steer the scene. Each test prepares the island with visitIsland before
// visitFromTown, because buildings, pets and the display are created from it on the way in. The
// guide tests arm a step with awaitSteps, trigger it, and read the outcome with passedSteps.
// Notifications posted by hand stand for the cues that a running guide would give.
class VisitedTownTest : public VisitTest {
protected:
    static GuideScriptManager& featureGuide() { return *myAccount->getPGuideScriptManager(); }
    // Sorted, so the comparison does not depend on the order in which the town built them.
    static std::vector<int> builtBdids(const VisitScene* town) {
        std::vector<int> ids;
        for (BuildDisplayObject* b : town->getBuildArr()) ids.push_back(b->getUserBuilding()->getBdid());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(VisitedTownTest, TheIslandIsTheVisitedAccountsWithWhatTheCatalogueKnows) {
    // 13 names a building and 23 a pet species the catalogue does not have.
    visitIsland(kVisited, {{11, 6101, 4, 4}, {12, 6291, 8, 8}, {13, 9999, 10, 10}}, {{21, 1001}, {22, 1001}, {23, 4242}});
    VisitScene* town = visitFromTown(kVisited);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getTag(), VisitScene::kTag);
    EXPECT_TRUE(town->getVisitParner());
    EXPECT_EQ(town->getCurrentAccount(), visitAccount);
    // An unknown building type is skipped without stopping the rest: 13 is missing while 11 and 12
    // stand.
    EXPECT_EQ(builtBdids(town), (std::vector<int>{11, 12}));
    // Pets appear over several frames, hence the wait for two. The five extra frames then give the
    // unknown species time to turn up wrongly as a third. Pets 21 and 22 share a species, and both
    // must appear.
    ASSERT_TRUE(until([&] { return town->getSoldiers().size() >= 2; }, 200));
    frames().run(5);
    EXPECT_EQ(town->getSoldiers().size(), 2u);
    ASSERT_NE(town->getVisitUI(), nullptr);
    EXPECT_EQ(town->getVisitUI()->getParent(), town);
    EXPECT_EQ(town->getVisitUI()->getLocalZOrder(), 12);
    const std::size_t children = town->getChildrenCount();
    // Arrival has already built the display, so this repeated call must change neither the child
    // count nor the number of VisitUI children.
    town->addUI();
    EXPECT_EQ(town->getChildrenCount(), children) << "a second call builds nothing";
    int displays = 0;
    for (engine::Node* child : town->getChildren()) displays += dynamic_cast<VisitUI*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(displays, 1);
}

TEST_F(VisitedTownTest, AFeatureGuideZoomsOnItsTileAndTheDialoguesReportTheirSteps) {
    visitIsland(kVisited, {{11, 6101, 4, 4}}, {});
    // Armed before the visit, because this step is reported during arrival and would be missed
    // afterwards.
    guide::awaitSteps(featureGuide(), {1070030});
    VisitScene* town = visitFromTown(kVisited);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(guide::passedSteps(featureGuide()), (std::vector<int>{1070030})) << "reported on arrival";
    ScrollViewMap* camera = town->getScrollView();
    ASSERT_NE(camera, nullptr);
    // The wanted zoom is 0.85 scaled for the device, but the camera's own limits win: with a
    // minimum of 1.0 the result would be 1.0.
    const float zoom = std::clamp(ScaleFactor::getIphoneIpadValue(0.85f), camera->getMinZoomScale(), camera->getMaxZoomScale());
    EXPECT_FLOAT_EQ(camera->getZoomScale(), zoom);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The tile position is in unzoomed map units, so it is multiplied by the zoom before being
    // compared with window sizes.
    const engine::Vec2 tile = MapManager::getInstance()->getTilePosition(42, 105) * zoom;
    const engine::Vec2 low = camera->minContainerOffset();
    const engine::Vec2 high = camera->maxContainerOffset();
    // Centring puts the tile at half the window: for a width of 960 and a scaled tile x of 700 the
    // offset is 480 - 700 = -220. Near the map's edge the clamp takes over, and the tile stays off
    // centre.
    EXPECT_FLOAT_EQ(camera->getContentOffset().x, std::clamp(window.width / 2 - tile.x, low.x, high.x));
    EXPECT_FLOAT_EQ(camera->getContentOffset().y, std::clamp(window.height / 2 - tile.y, low.y, high.y));

    // A dialogue without lines ends as it enters; its end reports the step of its say id, if any.
    const struct {
        int sayId;
        int awaited;
        bool reported;
    } dialogues[] = {
        {13913, 1070040, true}, {13914, 1070080, true}, {13000, 1070040, false}, {13913, 1070080, false},
    };
    // Say id and awaited step have to belong together. 13913 reports 1070040 and 13914 reports
    // 1070080, while 13000 has no step and 13913 must not pass an awaited 1070080.
    for (const auto& d : dialogues) {
        SCOPED_TRACE(d.sayId);
        guide::awaitSteps(featureGuide(), {d.awaited});
        post("NOVICE_DIALOGUE", engine::Integer::create(d.sayId));
        frames().run(2);
        EXPECT_EQ(guide::passedSteps(featureGuide()), d.reported ? std::vector<int>{d.awaited} : std::vector<int>{});
    }
}

TEST_F(VisitedTownTest, TheGuideHandPointsAtTheFeedButtonOrAWaterSpriteAndAWateringHintWithoutOneLocksTheVisit) {
    // Friendship is settled before the visit, since the display receives the relation when it is
    // created.
    befriend(kVisited);
    visitIsland(kVisited, {{11, 6101, 4, 4}, {12, 6291, 8, 8}}, {});
    guide::awaitSteps(featureGuide(), {1070030});
    VisitScene* town = visitFromTown(kVisited);
    ASSERT_NE(town, nullptr);
    frames().run(3);
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    VisitUI* ui = town->getVisitUI();
    ASSERT_NE(ui, nullptr);

    // The unhandled button number goes first, while no hand is up, so a hand raised by mistake
    // would be noticed.
    post("GUIDE_Ui_BUTTON", engine::Integer::create(2));
    EXPECT_FALSE(hand->isShowArrow()) << "only button 1 is handled";
    post("GUIDE_Ui_BUTTON", engine::Integer::create(1));
    EXPECT_EQ(ui->getFeedingButton()->getButtonType(), 1);
    ASSERT_TRUE(hand->isShowArrow());
    // For a button the hand hangs on the running scene rather than on the map, so it does not
    // scroll with the town.
    EXPECT_EQ(hand->getHand()->getParent(), running());
    const engine::Vec2 feed = engine::test::Touches::centreOf(ui->getFeedingButton());
    EXPECT_GT(hand->getHand()->getPosition().y, feed.y);
    // The hand is a shared singleton. Left up, it would make the next isShowArrow() check pass
    // without the new cue doing anything.
    hand->dismissArrowsSprite();

    // Type 2029 shows a water sprite on plot 12: the hand goes into the map above it.
    BuildDisplayObject* plot = town->getBuildByBtid(2029);
    ASSERT_NE(plot, nullptr);
    GreySprite* water = plot->getBuildSprite()->getWaterSprite();
    ASSERT_NE(water, nullptr);
    ASSERT_TRUE(water->isVisible());
    post("GUIDE_FRIEND_WATERING", engine::Integer::create(2029));
    ASSERT_TRUE(hand->isShowArrow());
    EXPECT_EQ(hand->getHand()->getParent(), town->getTileMap());
    // The watering hint holds the scene in three ways: the scroll view's move flag is set, the map
    // is no longer free and the buttons are disabled. GUIDE_INIT_VISIT has to undo all three.
    EXPECT_TRUE(town->getScrollView()->getMoveBuild());
    EXPECT_FALSE(town->getMapFree());
    EXPECT_FALSE(ui->getHomeButton()->isEnabled());
    post("GUIDE_INIT_VISIT");
    EXPECT_TRUE(town->getMapFree());
    EXPECT_FALSE(town->getScrollView()->getMoveBuild());
    EXPECT_TRUE(ui->getHomeButton()->isEnabled());
    hand->dismissArrowsSprite();

    // The academy shows no water sprite: map and buttons stay locked, with no hand, until the cue.
    post("GUIDE_FRIEND_WATERING", engine::Integer::create(2021));
    EXPECT_FALSE(hand->isShowArrow());
    EXPECT_TRUE(town->getScrollView()->getMoveBuild());
    // The add-friend button is not in this list because the visited account is a friend, and for a
    // friend the display has none.
    for (ButtonNormal* b : {ui->getHomeButton(), ui->getFeedingButton(), ui->getChatButton(), ui->getVipButton(),
                            ui->getAvatarButton(), ui->getRankButton(), ui->getSocialButton()}) {
        EXPECT_FALSE(b->isEnabled());
    }
    // Ten idle frames show that the lock does not lapse by itself; only the cue below lifts it.
    frames().run(10);
    EXPECT_TRUE(town->getScrollView()->getMoveBuild()) << "still locked";
    post("GUIDE_INIT_VISIT");
    EXPECT_FALSE(town->getScrollView()->getMoveBuild());
    EXPECT_TRUE(ui->getFeedingButton()->isEnabled());
}

TEST_F(VisitedTownTest, TheNewPlayersIslandAloneLogsTheEnterAndReturnEvents) {
    // The ordinary island goes first, so its zero counts cannot pick up events logged by the new
    // player's island.
    for (int uid : {kVisited, kNewUserIsland}) {
        SCOPED_TRACE(uid);
        leaveForEmptyScene();
        freshPlayer();
        visitIsland(uid, {}, {});
        ASSERT_NE(visitFromTown(uid), nullptr);
        const bool marked = uid == kNewUserIsland;
        // Counts whole lines that match exactly, for example
        // {"logEvent1":"Newuser_VisitUser_Enter"}, so the same event logged with further
        // parameters would not be counted.
        auto logged = [](const char* event) {
            const auto all = flurryParams();
            const std::string line = std::string(R"({"logEvent1":")") + event + "\"}";
            return std::count(all.begin(), all.end(), line);
        };
        EXPECT_EQ(logged("Newuser_VisitUser_Enter"), marked ? 1 : 0);
        post("Visit_go_Home");
        EXPECT_EQ(logged("Newuser_VisitUser_Return"), marked ? 1 : 0);
        EXPECT_NE(visitAccount, nullptr) << "the visited account is dropped only when the way home starts";
        // Leaving takes effect in the next frame. Until then, code answering the same notification
        // can still read visitAccount; after this step the pointer is null.
        frames().step();
        EXPECT_EQ(visitAccount, nullptr);
    }
}

}  // namespace
}  // namespace visit_test
