// The building and pet action rows: buttons by type and state, layout and cascade, the one-second refresh, prices, clicks and drags, removal, the feed button.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Model/ZQPetBreedInfo.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationPetMenu.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "TownMenuFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/UiUtil.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace town_test {
namespace {

using engine::Vec2;
using engine::test::Touches;

class BuildMenuTest : public TownMenuTest {
protected:
    void SetUp() override {
        TownMenuTest::SetUp();
        menu = new OperationBuildMenu();
    }
    // The menu is released before the base teardown because its buttons and title are children of
    // the fixture's layer.
    void TearDown() override {
        menu->release();
        TownMenuTest::TearDown();
    }

    // A button's tag is its operation type, and the menu keeps its buttons from left to right, so
    // this list checks both the choice and the order of the row.
    std::vector<int> shownTypes() const {
        std::vector<int> types;
        for (ButtonNormal* b : menu->getButtons()) types.push_back(b->getTag());
        return types;
    }
    /** The resting x of button i of a row of n. */
    static float restX(int i, int n) {
        // n buttons have n - 1 gaps between them, and the row is centred on the screen, so button
        // 0 has its centre half a button in from the row's left edge. With n = 1 the sum comes
        // down to the middle of the screen.
        const float row = static_cast<float>(n) * kB + static_cast<float>(n - 1) * kGap;
        return kScreenWidth / 2 - row / 2 + kB / 2 + static_cast<float>(i) * (kB + kGap);
    }
    static float restY() { return s(12) + kB / 2; }

    OperationBuildMenu* menu = nullptr;
};

// Sends one kind of building after another through the same menu object. The types column holds
// the buttons' tags: the academy's 2 gives way to 3 and 6 once its state is 1, and it is left out
// at level 2, which has no next level.
TEST_F(BuildMenuTest, ButtonsFollowTheTypeAndStateInRowOrder) {
    // What a plot offers hangs on its ripening time and its timeline, not on the state column,
    // which stays 0 in the plot rows. These values tell the loop which of the two to set.
    enum Farm { NotFarm, Unseeded, GrowingInStage, GrowingWhileSeeding, Ripe };
    const struct {
        const char* name;
        int buildingid;
        int state;
        Farm farm;
        std::vector<int> types;
        std::vector<bool> grey;
        std::string title;
    } rows[] = {
        {"sell-only", 2401, 0, NotFarm, {15}, {false}, "Statue"},
        {"obstacle", 2501, 0, NotFarm, {14}, {false}, "Rock"},
        {"academy with a next level", 2101, 0, NotFarm, {1, 2, 8}, {false, false, false}, "Academy (Lv.1)"},
        {"academy at the top level", 2102, 0, NotFarm, {1, 8}, {false, false}, "Academy (Lv.2)"},
        {"academy under upgrade", 2101, 1, NotFarm, {1, 3, 6, 8}, {false, false, false, false}, "Academy (Lv.1)"},
        {"arena", 2601, 0, NotFarm, {1, 20}, {false, false}, ""},
        {"coin factory", 2701, 0, NotFarm, {1, 4}, {false, true}, "Mint"},
        {"food factory", 2801, 0, NotFarm, {1, 5}, {false, true}, ""},
        {"love house", 2201, 0, NotFarm, {1, 12}, {false, false}, ""},
        {"fusion house", 2301, 0, NotFarm, {1, 11}, {false, false}, ""},
        {"heart tree", 3301, 0, NotFarm, {1, 18}, {false, false}, ""},
        {"gem tree", 3401, 0, NotFarm, {1, 19}, {false, false}, ""},
        {"people house", 3501, 0, NotFarm, {1}, {false}, ""},
        {"pet house", 3601, 0, NotFarm, {1}, {false}, ""},
        {"villa", 3701, 0, NotFarm, {1, 21}, {false, false}, ""},
        {"plot waiting for seed", 2901, 0, Unseeded, {16}, {false}, ""},
        {"growing plot", 2901, 0, GrowingInStage, {7}, {false}, ""},
        {"plot still being seeded", 2901, 0, GrowingWhileSeeding, {7}, {true}, ""},
        {"ripe plot", 2901, 0, Ripe, {17}, {false}, ""},
    };
    int bdid = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BuildDisplayObject* object = building(bdid++, row.buildingid, row.state);
        ZQUserBuilding* record = object->getUserBuilding();
        record->setFinishtime(now() + 600);
        // A ripening time ahead of the clock means growing, one second behind it means ripe. An
        // unseeded plot gets neither call.
        if (row.farm == GrowingInStage || row.farm == GrowingWhileSeeding) record->setRipetime(now() + 600);
        if (row.farm == Ripe) record->setRipetime(now() - 1);
        // The two growing rows differ in this alone: under the seeding timeline button 7 is
        // present but grey, under a crop timeline it is live.
        object->setCurrentTimeLine(row.farm == GrowingWhileSeeding ? BuildTimeLineSeeding : BuildTimeLineCrop2);
        EXPECT_EQ(menu->addOperationButtonsForBuild(object, layer), 1);
        EXPECT_EQ(shownTypes(), row.types);
        std::vector<bool> grey;
        for (ButtonNormal* b : menu->getButtons()) {
            grey.push_back(b->getIsGray());
            // Buttons are children of the layer, not of the menu, so the menu has to take them off
            // the layer itself when the row changes.
            EXPECT_EQ(b->getParent(), layer);
        }
        EXPECT_EQ(grey, row.grey);
        auto* title = dynamic_cast<engine::Label*>(menu->getTitleLabel());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getParent(), layer);
        EXPECT_EQ(title->getString(), row.title);
    }
    // Each row replaced the one before it on the layer.
    EXPECT_EQ(layer->getChildrenCount(), menu->getButtons().size() + 1);
}

// The return value says whether a row was built: 0 for a null building or one without a record, 1
// as soon as there is a record, however little it holds.
TEST_F(BuildMenuTest, MissingRecordsLeaveButtonsOutAndNeverCrash) {
    EXPECT_EQ(menu->addOperationButtonsForBuild(nullptr, layer), 0);
    BuildDisplayObject* bare = BuildDisplayObject::create(nullptr, nullptr, nullptr);
    // create() hands back an autoreleased object, and this one is used again after frames have
    // run, so it needs a hold of its own.
    bare->retain();
    objects.push_back(bare);
    EXPECT_EQ(menu->addOperationButtonsForBuild(bare, layer), 0);
    EXPECT_TRUE(menu->getButtons().empty());
    EXPECT_EQ(layer->getChildrenCount(), 0);

    // A record with no catalogue row or type: no level to upgrade to, no type of its own.
    auto* loose = new ZQUserBuilding();
    BuildDisplayObject* object = BuildDisplayObject::create(nullptr, nullptr, loose);
    EXPECT_EQ(menu->addOperationButtonsForBuild(object, layer), 1);
    EXPECT_EQ(shownTypes(), (std::vector<int>{1}));
    // One second lets the periodic refresh pass over the incomplete record as well.
    frames().runFor(1.0);
    // Dropping the row stops its refresh timer too, so no refresh can come upon the record after
    // it is released.
    menu->removeOperationButtonsMust();
    loose->release();

    // A shown row is dropped when the next building has no record.
    EXPECT_EQ(menu->addOperationButtonsForBuild(building(1, 2101), layer), 1);
    EXPECT_EQ(menu->addOperationButtonsForBuild(bare, layer), 0);
    // Zero without a frame having run: a replaced row is taken off at once and does not slide out.
    EXPECT_EQ(layer->getChildrenCount(), 0);
}

TEST_F(BuildMenuTest, TheRowRisesFromTheRightAndRestsCentred) {
    ASSERT_EQ(menu->addOperationButtonsForBuild(building(1, 2101, 1), layer), 1);
    const auto& buttons = menu->getButtons();
    ASSERT_EQ(buttons.size(), 4);
    const float dt = 0.005f;
    // Frames of 5 ms are fine enough to tell apart starts that lie 30 ms apart, and 100 of them
    // make the 0.5 s in which the row comes to rest.
    frames().setDt(dt);
    std::vector<float> started(4, -1.f);
    for (int frame = 1; frame <= 100; ++frame) {
        frames().step();
        for (int i = 0; i < 4; ++i) {
            // A button waits with its centre half its height below the screen's lower edge. The
            // first frame that finds it higher counts as its start, and later frames leave the
            // entry alone.
            if (started[i] < 0 && buttons.at(i)->getPositionY() > -kB / 2) started[i] = static_cast<float>(frame) * dt;
        }
    }
    // The expected starts from right to left are 0.005, 0.035, 0.065 and 0.095 s, each with 7.5 ms
    // of tolerance for the frame grid.
    for (int i = 3; i >= 0; --i) {
        SCOPED_TRACE(i);
        // The rightmost starts in the first frame; each to its left 0.03 s after its neighbour.
        EXPECT_NEAR(started[i], dt + static_cast<float>(3 - i) * 0.03f, 1.5f * dt);
        EXPECT_NEAR(buttons.at(i)->getPositionX(), restX(i, 4), 0.01f);
        EXPECT_NEAR(buttons.at(i)->getPositionY(), restY(), 0.01f);
        EXPECT_EQ(buttons.at(i)->getOpacity(), 255);
    }
    // Row width 4 B + 3 gaps, centred on the screen.
    EXPECT_NEAR(restX(3, 4) + kB / 2 - (restX(0, 4) - kB / 2), 4 * kB + 3 * kGap, 0.01f);
    EXPECT_NEAR((restX(0, 4) + restX(3, 4)) / 2, kScreenWidth / 2, 0.01f);
    engine::Node* title = menu->getTitleLabel();
    EXPECT_EQ(title->getOpacity(), 255);
    EXPECT_NEAR(title->getPositionX(), kScreenWidth / 2, 0.01f);
    // The title's position is its centre, so its height above the edge is the margin of 12, a
    // button, the gap of 16 and half of its own scaled height.
    EXPECT_NEAR(title->getPositionY(),
                s(12) + kB + title->getContentSize().height * title->getScaleY() / 2 + s(16), 0.01f);

    // The point handed out for a button lies two button heights above its resting centre, not on
    // the button.
    const Vec2 finish = menu->getButtonPoint(OperationBuildFinishNow);
    EXPECT_NEAR(finish.x, restX(2, 4), 0.01f);
    EXPECT_NEAR(finish.y, restY() + 2 * kB, 0.01f);
    EXPECT_EQ(menu->getButtonForMenu(OperationBuildFinishNow), buttons.at(2));
    // While the upgrade runs there is no upgrade button; the zero point and the null pointer both
    // stand for "not shown".
    EXPECT_EQ(menu->getButtonPoint(OperationBuildUpgrade), Vec2::ZERO);
    EXPECT_EQ(menu->getButtonForMenu(OperationBuildUpgrade), nullptr);
}

TEST_F(BuildMenuTest, EmptyCollectButtonBrightensOnceProductionShows) {
    // 0.125 is exact in binary, so eight frames add up to exactly one second and the refresh falls
    // on a known frame.
    frames().setDt(0.125f);
    BuildDisplayObject* mint = building(1, 2701);
    mint->getUserBuilding()->setProductPet(360000);
    // Collected just now, so nothing is in stock when the row is built and the button starts grey
    // with its number hidden.
    mint->getUserBuilding()->setCollecttime(now());
    ASSERT_EQ(menu->addOperationButtonsForBuild(mint, layer), 1);
    ButtonNormal* collect = menu->getButtonForMenu(OperationBuildCollectCoins);
    ASSERT_NE(collect, nullptr);
    auto* number = dynamic_cast<engine::Label*>(collect->getChildByTag(OperationBuildMenu::kNumberTag));
    ASSERT_NE(number, nullptr);
    frames().runFor(0.5);
    EXPECT_TRUE(collect->getIsGray());
    EXPECT_EQ(collect->getOpacity(), 70);
    EXPECT_FALSE(number->isVisible());

    // This half second completes the first one and brings the refresh, which finds a stock of 1.
    // Two more seconds take the number to 3.
    frames().runFor(0.5);
    EXPECT_FALSE(collect->getIsGray());
    EXPECT_EQ(collect->getOpacity(), 255);
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(number->getString(), "1");
    frames().runFor(2.0);
    EXPECT_EQ(number->getString(), "3");

    // Collected, and its workers gone: empty again at the next refresh.
    mint->getUserBuilding()->setProductPet(0);
    mint->getUserBuilding()->setResources(0);
    frames().runFor(1.0);
    EXPECT_TRUE(collect->getIsGray());
    EXPECT_EQ(collect->getOpacity(), 70);
    EXPECT_FALSE(number->isVisible());
}

TEST_F(BuildMenuTest, FinishNowPriceFollowsTheRemainingTime) {
    frames().setDt(0.125f);
    BuildDisplayObject* academy = building(1, 2101, 1);
    // An hour left costs 20 gems. The jump of the server clock below leaves 600 s, but the label
    // follows only at the next refresh.
    academy->getUserBuilding()->setFinishtime(now() + 3600);
    ASSERT_EQ(menu->addOperationButtonsForBuild(academy, layer), 1);
    auto* price = dynamic_cast<engine::Label*>(
        menu->getButtonForMenu(OperationBuildFinishNow)->getChildByTag(OperationBuildMenu::kNumberTag));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "20");
    advanceServerClock(3000);
    // Seven frames, one short of the refresh; the single frame after them completes the second.
    frames().runFor(0.875);
    EXPECT_EQ(price->getString(), "20") << "refreshed only once a second";
    frames().runFor(0.125);
    // 599 s are left after the refresh's second.
    EXPECT_EQ(price->getString(), std::to_string(UiUtil::getGemsForTime(599)));
    // Guards the comparison above: if 599 s happened to cost 20 as well, it would pass without any
    // refresh.
    EXPECT_NE(price->getString(), "20");
}

TEST_F(BuildMenuTest, PricesAreRedWhenTheAccountIsShort) {
    const engine::Color3B red(255, 0, 0);
    const engine::Color3B white = engine::Color3B::WHITE;
    // The pairs sit on both sides of the border: a price of 1000 is red with 999 held and white
    // with 1000, so exactly enough counts as enough. Upgrade and removal are paid in coins,
    // finishing now in gems.
    const struct {
        const char* name;
        int buildingid;
        int state;
        int type;
        int resource;
        int held;
        std::string price;
        engine::Color3B colour;
    } rows[] = {
        {"upgrade, short by one", 2101, 0, OperationBuildUpgrade, RESOURCES_GCOIN, 999, "1000", red},
        {"upgrade, exactly enough", 2101, 0, OperationBuildUpgrade, RESOURCES_GCOIN, 1000, "1000", white},
        {"removal, short", 2501, 0, OperationBuildRemove, RESOURCES_GCOIN, 299, "300", red},
        {"removal, enough", 2501, 0, OperationBuildRemove, RESOURCES_GCOIN, 300, "300", white},
        {"finish now, short", 2101, 1, OperationBuildFinishNow, RESOURCES_GEMS, 19, "20", red},
        {"finish now, enough", 2101, 1, OperationBuildFinishNow, RESOURCES_GEMS, 20, "20", white},
    };
    int bdid = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        myAccount->setResourceValue(row.resource, row.held);
        BuildDisplayObject* object = building(bdid++, row.buildingid, row.state);
        object->getUserBuilding()->setFinishtime(now() + 3600);
        ASSERT_EQ(menu->addOperationButtonsForBuild(object, layer), 1);
        ButtonNormal* button = menu->getButtonForMenu(row.type);
        ASSERT_NE(button, nullptr);
        // The label is found by its text, so a wrong amount already fails at the null check,
        // before the colour is compared.
        engine::Label* price = labelShowing(button, row.price);
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getColor(), row.colour);
    }
}

TEST_F(BuildMenuTest, ClicksAndPlotDragsReachTheLayer) {
    BuildDisplayObject* plot = building(1, 2901);
    ASSERT_EQ(menu->addOperationButtonsForBuild(plot, layer), 1);
    // Touches go to where the button is at that moment, so the row first gets its half second to
    // come to rest.
    frames().runFor(0.5);
    ButtonNormal* seed = menu->getButtonForMenu(OperationBuildSeed);
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->getContentSize(), engine::Size(s(102), s(102)));
    const Vec2 at = Touches::centreOf(seed);
    touches.drag(at, at + Vec2(0, s(40)), 4, frames());
    ASSERT_FALSE(layer->drags.empty());
    // How many reports one drag makes is left open, but each has to carry the seed type. The count
    // is kept to show at the end that dragging the info button adds none.
    EXPECT_EQ(layer->drags, std::vector<int>(layer->drags.size(), OperationBuildSeed));
    const size_t drags = layer->drags.size();

    frames().runFor(0.5);
    // Forgets whatever the drag may have left, so that the comparison below sees the two taps
    // alone.
    layer->clicks.clear();
    ASSERT_EQ(menu->addOperationButtonsForBuild(building(2, 2101), layer), 1);
    frames().runFor(0.5);
    touches.tap(Touches::centreOf(menu->getButtonForMenu(OperationBuildUpgrade)));
    frames().runFor(0.5);
    touches.tap(Touches::centreOf(menu->getButtonForMenu(OperationBuildInfo)));
    EXPECT_EQ(layer->clicks, (std::vector<int>{OperationBuildUpgrade, OperationBuildInfo}));
    frames().runFor(0.5);
    const Vec2 info = Touches::centreOf(menu->getButtonForMenu(OperationBuildInfo));
    touches.drag(info, info + Vec2(0, s(40)), 4, frames());
    EXPECT_EQ(layer->drags.size(), drags) << "only seed and harvest report drags";
}

TEST_F(BuildMenuTest, RemovalSlidesOutOrDropsAtOnce) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    ASSERT_EQ(menu->addOperationButtonsForBuild(building(1, 2101, 1), layer), 1);
    frames().runFor(0.5);
    EXPECT_FALSE(scheduler->timerNames(menu).empty());
    // A copy with holds of its own: the menu empties its list at once and the layer drops the
    // buttons after the slide, yet they are still examined after that.
    std::vector<ButtonNormal*> shown(menu->getButtons().begin(), menu->getButtons().end());
    for (ButtonNormal* b : shown) b->retain();

    // The menu forgets the row, the title and the timer straight away and disables the buttons, so
    // none can be pressed on the way out. The nodes themselves stay on the layer until they are
    // below the edge.
    menu->removeOperationButtons();
    EXPECT_TRUE(menu->getButtons().empty());
    EXPECT_EQ(menu->getTitleLabel(), nullptr);
    EXPECT_TRUE(scheduler->timerNames(menu).empty());
    for (ButtonNormal* b : shown) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(b->getParent(), layer) << "still sliding";
    }
    EXPECT_EQ(menu->getButtonPoint(OperationBuildInfo), Vec2::ZERO);
    frames().runFor(0.5);
    for (ButtonNormal* b : shown) {
        EXPECT_EQ(b->getParent(), nullptr);
        EXPECT_NEAR(b->getPositionY(), -kB / 2, 0.01f);
        b->release();
    }
    EXPECT_EQ(layer->getChildrenCount(), 0);

    ASSERT_EQ(menu->addOperationButtonsForBuild(building(2, 2101), layer), 1);
    // No frame runs between this call and the checks, so the nodes must be off the layer when it
    // returns.
    menu->removeOperationButtonsMust();
    EXPECT_EQ(layer->getChildrenCount(), 0);
    EXPECT_TRUE(scheduler->timerNames(menu).empty());
}

// --- the pet row ---------------------------------------------------------------------------

struct FeedWatch : engine::Ref {
    std::vector<engine::Ref*> fed;
    void onFeed(engine::Ref* object) { fed.push_back(object); }
};

// Fixture for the pet row: a menu, a pet and its level 7 record, each held from SetUp to TearDown,
// and a watch that hears the feed notice.
class PetMenuTest : public TownMenuTest {
protected:
    void SetUp() override {
        TownMenuTest::SetUp();
        menu = new OperationPetMenu();
        record = new ZQMyPetBreedInfo();
        record->setName("TXT_PET_DRIP");
        record->setLevel(7);
        pet = SoldierDisplayObject::create(record);
        pet->retain();
        engine::NotificationCenter::getInstance()->addObserver(&watch, ENGINE_SEL_CALLFUNC_O(FeedWatch::onFeed),
                                                               OperationPetMenu::kFeedNotification, nullptr);
    }
    void TearDown() override {
        // The watch dies with the fixture, so the notification centre has to drop it first; a
        // later post would otherwise reach a dead object.
        engine::NotificationCenter::getInstance()->removeAllObservers(&watch);
        menu->release();
        pet->release();
        record->release();
        TownMenuTest::TearDown();
    }

    OperationPetMenu* menu = nullptr;
    ZQMyPetBreedInfo* record = nullptr;
    SoldierDisplayObject* pet = nullptr;
    FeedWatch watch;
};

TEST_F(PetMenuTest, APetWithoutItsRecordShowsNothing) {
    SoldierDisplayObject* stray = SoldierDisplayObject::create(nullptr);
    menu->addPetMenu(stray, layer);
    menu->addPetMenu(nullptr, layer);
    EXPECT_TRUE(menu->getButtons().empty());
    EXPECT_EQ(menu->getTitleLabel(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0);
    // A shown row goes when the next pet has no record.
    menu->addPetMenu(pet, layer);
    // The old row goes without sliding, so the layer is empty before a frame has run.
    menu->addPetMenu(stray, layer);
    EXPECT_EQ(layer->getChildrenCount(), 0);
}

TEST_F(PetMenuTest, FeedPostsThePetAndDismissesTheRow) {
    menu->addPetMenu(pet, layer);
    ASSERT_EQ(menu->getButtons().size(), 1u);
    ButtonNormal* feed = menu->getButtons()[0];
    // Held because the layer lets go of the button after the slide, and its parent is checked
    // after that.
    feed->retain();
    auto* title = dynamic_cast<engine::Label*>(menu->getTitleLabel());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Drip (Lv.7)");
    EXPECT_EQ(title->getOpacity(), 70);
    EXPECT_NE(labelShowing(feed, "Feed"), nullptr);
    frames().runFor(0.5);
    EXPECT_NEAR(feed->getPositionX(), kScreenWidth / 2, 0.01f);
    EXPECT_NEAR(feed->getPositionY(), s(12) + kB / 2, 0.01f);
    EXPECT_EQ(title->getOpacity(), 255);

    // One tap posts the pet and dismisses the row before the call returns. The button is disabled
    // while it slides, so a second tap on the way cannot post again.
    touches.tap(Touches::centreOf(feed));
    EXPECT_EQ(watch.fed, (std::vector<engine::Ref*>{pet}));
    EXPECT_TRUE(menu->getButtons().empty());
    EXPECT_EQ(menu->getTitleLabel(), nullptr);
    EXPECT_FALSE(feed->isEnabled());
    frames().runFor(0.5);
    EXPECT_EQ(feed->getParent(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0);
    feed->release();
}

TEST_F(PetMenuTest, OnceAgainShowRebuildsWhileThePetIsSet) {
    menu->addPetMenu(pet, layer);
    menu->onceAgainShow();
    ASSERT_EQ(menu->getButtons().size(), 1u);
    EXPECT_EQ(menu->getSolderobject(), pet);
    frames().runFor(0.5);
    EXPECT_EQ(layer->getChildrenCount(), 2) << "the new row only, the old one slid away";

    // A pet that lost its record (released meanwhile) gets no row again.
    pet->setSoldierData(nullptr);
    menu->onceAgainShow();
    EXPECT_TRUE(menu->getButtons().empty());
    frames().runFor(0.5);
    EXPECT_EQ(layer->getChildrenCount(), 0);

    pet->setSoldierData(record);
    menu->addPetMenu(pet, layer);
    // With its record back the pet could be shown; clearing it in the menu is the second way in
    // which onceAgainShow has nothing to build.
    menu->setSolderobject(nullptr);
    menu->onceAgainShow();
    EXPECT_TRUE(menu->getButtons().empty());
    frames().runFor(0.5);
    EXPECT_EQ(layer->getChildrenCount(), 0);
}

TEST_F(PetMenuTest, AButtonStillSlidingOutlivesItsMenu) {
    menu->addPetMenu(pet, layer);
    frames().runFor(0.5);
    menu->dissMissPetMenu();
    // The slide is still running when the test lets go of the menu, so its end must not depend on
    // the menu. A new one takes its place because TearDown releases whatever the member points to.
    menu->release();
    menu = new OperationPetMenu();
    frames().runFor(0.5);
    EXPECT_EQ(layer->getChildrenCount(), 0);
}

} // namespace
} // namespace town_test
