// Tests of the town's building actions on the real town layer: upgrades, finishing with gems, the answers of closed windows and automatic farming, read at the fake game server.
#include "Net/IslandRequestsFixture.h"

#include "Features/Building/BuildInfoFactor.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Model/TimeManager.h"
#include "Model/ZQUserBuilding.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSellDelete.h"
#include "Scene/Town/Map/FindPathManager.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/town/FigureFixtures.h"
#include "support/town/TownMaps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::Touches;

// The map has to contain the tiles the tests build on, which run from x 4 to 12 and y 10 to 20.
constexpr int kMapW = 20;
constexpr int kMapH = 40;
constexpr const char* kScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
    {"class": "Node", "tag": 9999, "position": [50, 60]},
    {"class": "Node", "tag": 8080, "position": [10, 0], "size": [80, 40]}]},
  "sequences": [{"name": "idle", "duration": 1}, {"name": "produce", "duration": 1}, {"name": "update", "duration": 1},
    {"name": "building", "duration": 1}, {"name": "need_ripping", "duration": 1}, {"name": "seeding", "duration": 1},
    {"name": "cropstatus_1", "duration": 1}]})";

// Each test first places its buildings in the account and then calls enterTown(), drives the town
// through notifications, clicks or touches, and compares the account, the displayed buildings and
// the messages that reached the server.
class TownActionsTest : public net_test::IslandRequestsTest {
protected:
    // Academy 6101 -> 6102 (100 s) -> 6103 (at once), the top level; a statue 6401 sold for 250
    // or cleared for 300 coins.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        registerFightNodeLoaders();
        auto row = [](int id, int btid, int level, const std::string& extra) {
            return town_test::buildingRow(id, btid, level, 2, extra);
        };
        // The build time is taken from the row being upgraded to: leaving 6101 takes the 100 s of
        // 6102, and leaving 6102 takes the 0 s of 6103.
        rows("building.sc", "building",
             row(6101, 2021, 1, R"(,"exp":3)") + "," + row(6102, 2021, 2, R"(,"buildtime":100,"exp":5)") + "," +
                 row(6103, 2021, 3, R"(,"buildtime":0,"exp":7)") + "," +
                 row(6401, 2004, 1, R"(,"sell":250,"paymode":1002,"price":300)") + "," +
                 row(6291, 2029, 1, R"(,"ripetime":100,"yield":4)") + "," + row(6271, 2027, 1, ""));
        rows("buildingType.sc", "buildingType", R"({"btid":2021},{"btid":2004},{"btid":2029},{"btid":2027})");
        fixtures().scene("res/ccbi/b.ccbi", kScene);
        fixtures().sheet("user_map_left.plist", {{"user_map_left.png", 700, 500}}, engine::Size(700, 500));
        fixtures().sheet("user_map_right.plist", {{"user_map_right.png", 500, 480}}, engine::Size(500, 480));
        fixtures().sheet("common.plist", {{"common_x.png", 4, 4}}, engine::Size(4, 4));
        fixtures().tmx("user_map.tmx", town_test::staggeredMap(kMapW, kMapH, town_test::gidRows(kMapW, kMapH, 101)));
        // The reload has to follow both rows() calls, or the loaded tables would lack the
        // buildings used here.
        ScDataManager::getInstance()->reLoadALLSC();
        freshAccount();
        myAccount->addChapter(101, 1, 0, 0);
        connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // The tests read requests at the server, so nothing can be checked before the connection
        // stands. A failure here keeps the test body from running.
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    void TearDown() override {
        // Windows and the town scene go before the singletons, and the base fixture is torn down
        // last, the reverse of the order in which they were set up.
        closeAllWindows();
        leaveForEmptyScene();
        releaseTownSingletons();
        IslandRequestsTest::TearDown();
    }

    // Replaces any town entered before, so layers and display objects obtained from an earlier
    // call must not be used afterwards. Buildings are placed before this call, and one frame runs
    // before the layer is handed out.
    OperationLayer* enterTown() {
        readTownMapOnce();
        town = OperationScene::createScene(0);
        EXPECT_NE(town, nullptr);
        engine::Director::getInstance()->replaceScene(town);
        frames().step();
        return town->getOperationLayer();
    }
    // Searches the displayed buildings, not the account. Null means the town no longer shows that
    // id, which the removal checks rely on.
    BuildDisplayObject* building(int bdid) const {
        for (BuildDisplayObject* b : town->getOperationLayer()->getBuildArr()) {
            if (b->getBuildDisBdid() == bdid) return b;
        }
        return nullptr;
    }
    // A missing building is recorded as a failure, but the test goes on and the selection is then
    // set to null.
    BuildDisplayObject* select(int bdid) {
        BuildDisplayObject* b = building(bdid);
        EXPECT_NE(b, nullptr) << bdid;
        town->getOperationLayer()->setCurrentSelectBuild(b);
        return b;
    }
    // The expected count covers everything the server has received under this id since the test
    // began, not just what is new.
    std::vector<std::vector<uint8_t>> bodies(int id, std::size_t expected) { return bodiesAt(server, id, expected); }
    /** Starts the upgrade of `bdid` in the entered town; the gem price of finishing it now. */
    int upgradeAndPrice(int bdid) {
        // The price follows from the seconds left at this moment, so it holds only until the
        // server clock is moved on.
        select(bdid);
        post("build_upgrade");
        return UiUtil::getGemsForTime(building(bdid)->getUpgradeNeedSec());
    }

    // A member, so it exists before SetUp asks for its port and is still there when TearDown runs.
    engine::test::FakeServer server{engine::test::Kind::Game};
    DispatchMessageManager* connection = nullptr;
    OperationScene* town = nullptr;
    Touches touches;
};

TEST_F(TownActionsTest, UpgradeStartsTheTimerOrFinishesAtOnceAndTheTopLevelDoesNothing) {
    placeAt(11, 6101, 4, 10);
    placeAt(12, 6102, 8, 10);
    placeAt(13, 6103, 12, 10);
    enterTown();

    select(11);
    post("build_upgrade");
    // The request alone starts the timer: 6102 takes 100 s, so the end lies at kNow + 100.
    EXPECT_EQ(myAccount->getPBuildManager()->getUserBuildingForBdid(11)->getFinishtime(), kNow + 100);
    EXPECT_TRUE(building(11)->isUpgradingBuild());

    select(12);
    post("build_upgrade");
    // 6103 has a build time of 0, so the upgrade is already over when the notification returns.
    EXPECT_FALSE(building(12)->isUpgradingBuild());

    select(13);
    post("build_upgrade");  // no next level
    // No building has id 99, so this notification must pass without sending anything.
    engine::Integer* unknown = engine::Integer::create(99);
    post("Building_Upgrade_ForBdid", unknown);

    // An upgrade request carries the building's id and the building id it becomes. Exactly two are
    // expected: neither the top level nor the unknown id may add one.
    EXPECT_EQ(bodies(326674, 2), (std::vector<std::vector<uint8_t>>{body({11, 6102}), body({12, 6103})}));
    // The finish message holds the id, a flag for paying with gems and the gems paid. An upgrade
    // without build time reports 0 and 0.
    EXPECT_EQ(bodies(326677, 1), (std::vector<std::vector<uint8_t>>{body({12, 0, 0})}));
}

TEST_F(TownActionsTest, TheUpgradeWindowsButtonHasTheTownSendTheUpgradeOfItsBuilding) {
    placeAt(11, 6101, 4, 10);
    placeAt(12, 6101, 8, 10);
    enterTown();
    // Opened from the town, the window upgrades the selected building; tagged as the VIP
    // window's, it names its own building.
    const struct {
        int tag;
        int bdid;
    } cases[] = {{-1, 11}, {2034, 12}};
    for (const auto& c : cases) {
        // Building 11 is selected in both cases, so in the second one the id 12 can only come from
        // the window itself.
        select(11);
        BaseWindow* window = BuildInfoFactor::creatUpgradeUi(myAccount->getPBuildManager()->getUserBuildingForBdid(c.bdid));
        ASSERT_NE(window, nullptr);
        window->setTag(c.tag);
        window->addAtSceneCenter(false, true);
        // The window needs time to settle before the tap, which aims at the button's centre on
        // screen.
        frames().runFor(0.5);
        engine::Node* button = window->getContent()->getChildByName("upgrade");
        ASSERT_NE(button, nullptr);
        touches.tap(Touches::centreOf(button));
        frames().runFor(0.5);
        EXPECT_EQ(WindowManager::getInstance()->getWindowByName(BuildInfoFactor::kUpgradeName), nullptr) << c.tag;
    }
    EXPECT_EQ(bodies(326674, 2), (std::vector<std::vector<uint8_t>>{body({11, 6102}), body({12, 6102})}));
}

TEST_F(TownActionsTest, FinishingWithGemsPaysTheExactPriceAndShortGemsOpenTheShop) {
    placeAt(11, 6101, 4, 10);
    OperationLayer* layer = enterTown();
    const int price = upgradeAndPrice(11);
    ASSERT_GT(price, 0);

    // One gem short: the shop must open, nothing may be paid and the upgrade must keep running.
    myAccount->setGems(price - 1);
    layer->FinishBuilding(11);
    EXPECT_NE(dynamic_cast<GotoShopLayer*>(WindowManager::getInstance()->getTopWindow()), nullptr);
    EXPECT_EQ(myAccount->getGems(), price - 1);
    EXPECT_TRUE(building(11)->isUpgradingBuild());
    WindowManager::getInstance()->getTopWindow()->removeWindowFromParent();
    frames().runFor(0.5);

    // Having exactly the price is enough and leaves 0 gems.
    myAccount->setGems(price);
    layer->FinishBuilding(11);
    EXPECT_EQ(myAccount->getGems(), 0);
    EXPECT_FALSE(building(11)->isUpgradingBuild());
    // One message in all, so the attempt that was a gem short sent none. The flag is 1 here
    // because gems were paid.
    EXPECT_EQ(bodies(326677, 1), (std::vector<std::vector<uint8_t>>{body({11, 1, price})}));
}

TEST_F(TownActionsTest, WithoutAFreeQueueTheDialogOffersGemsAndFinishesNothingWhenNoUpgradeRuns) {
    placeAt(11, 6101, 4, 10);
    // With no queue at all the upgrade is refused although nothing is being built, so there is no
    // running upgrade the dialog could finish.
    myAccount->setWorkqueue(0);
    enterTown();
    select(11);
    // With no upgrade running, the id is -1 and the time 0.
    EXPECT_EQ(OperationLayer::shortestTimebdid(), -1);
    EXPECT_EQ(OperationLayer::shortestTimeBuild(), 0);
    post("build_upgrade");
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    frames().runFor(0.5);
    ASSERT_NE(dialog->getLeftButton(), nullptr);
    touches.tap(Touches::centreOf(dialog->getLeftButton()));
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    EXPECT_EQ(myAccount->getGems(), 100);
    // Leaves time for a wrongly sent message to arrive; checking at once could find the lists
    // empty too early.
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326674).empty());
    EXPECT_TRUE(server.received(326677).empty());
}

// The layer is handed each closed window directly, with the name and tag that a player's answer
// would leave on it, so no button is touched. Each case starts with 1000 coins: selling adds 250
// to make 1250, clearing takes 300 to make 700, and stopping an upgrade changes nothing.
TEST_F(TownActionsTest, ClosedWindowsSellClearOrStopOnlyByTheirAnswer) {
    const struct {
        const char* name;
        int mode;  // 0 sell, 1 clear, 2 stop the upgrade
        const char* windowName;
        int tag;
        int request;  // 0 none
        int coins;
        bool gone;
    } cases[] = {
        {"sold", 0, BuildSellDelete::kSellName, 0, 326681, 1250, true},
        {"sale refused", 0, "", 0, 0, 1000, false},
        {"cleared", 1, BuildSellDelete::kDeleteName, 0, 326682, 700, true},
        {"upgrade stopped", 2, "", CancelUpgrade::kConfirmedTag, 326680, 1000, false},
        {"upgrade kept", 2, "", 0, 0, 1000, false},
    };
    int bdid = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new id for each case, 21 to 25, because the server's record and the account carry over
        // from one case to the next.
        ++bdid;
        placeAt(bdid, c.mode == 2 ? 6101 : 6401, 4, 10);
        myAccount->setGcoin(1000);
        OperationLayer* layer = enterTown();
        select(bdid);
        if (c.mode == 2) post("build_upgrade");
        const std::size_t before = c.request != 0 ? server.received(c.request).size() : 0;
        std::map<int, std::size_t> sent;
        // Counts all three kinds of request beforehand, so that a request of the wrong kind is
        // noticed as well as a missing one.
        for (int id : {326680, 326681, 326682}) sent[id] = server.received(id).size();
        BuildDisplayObject* chosen = building(bdid);
        ASSERT_NE(chosen, nullptr);
        // Closing the window may remove the building, so neither this pointer nor chosen is used
        // after windowClose(); the checks look the building up again by its id.
        ZQUserBuilding* user = chosen->getUserBuilding();
        // The cast gives both branches of the conditional a common type.
        BaseWindow* window = c.mode == 2 ? static_cast<BaseWindow*>(CancelUpgrade::createWindow(user))
                                         : BuildSellDelete::createWindow(c.mode == 0 ? BuildSellSasteSell : BuildSellSasteRemove, user);
        ASSERT_NE(window, nullptr);
        window->setName(c.windowName);
        window->setTag(c.tag);
        layer->windowClose(window);
        frames().runFor(3.0);  // the floating amount of a removed building ends
        EXPECT_EQ(myAccount->getGcoin(), c.coins);
        EXPECT_EQ(building(bdid) == nullptr, c.gone);
        EXPECT_EQ(myAccount->getPBuildManager()->getUserBuildingForBdid(bdid) == nullptr, c.gone);
        if (c.request != 0) {
            // Earlier cases may have left messages under the same id, so only the last one is
            // compared.
            EXPECT_EQ(bodies(c.request, before + 1).back(), body({bdid}));
        }
        if (c.mode == 2) {
            BuildDisplayObject* kept = building(bdid);
            ASSERT_NE(kept, nullptr);
            // The upgrade survives exactly when no request was expected, that is, when the player
            // kept it.
            EXPECT_EQ(kept->isUpgradingBuild(), c.request == 0);
        }
        frames().runFor(0.3);
        for (int id : {326680, 326681, 326682}) {
            // The case's own request grows by one and the others stay as they were. A refused case
            // has request 0, which matches no id, so nothing may grow.
            EXPECT_EQ(server.received(id).size(), sent[id] + (id == c.request ? 1 : 0)) << id;
        }
    }
}

// A confirmation is opened while the upgrade runs, the upgrade then ends by itself, and only
// afterwards is the confirmation accepted. Accepting must neither pay, nor finish a second time,
// nor send a stop.
TEST_F(TownActionsTest, ConfirmationsOfAnUpgradeThatEndedMeanwhileOnlyClose) {
    TimeManager* clock = TimeManager::getInstance();
    for (const int type : {6, 3}) {  // finish now, stop the upgrade
        SCOPED_TRACE(type);
        const int bdid = 30 + type;
        placeAt(bdid, 6101, 4, 10);
        myAccount->setGems(1000);
        myAccount->setGcoin(1000);
        OperationLayer* layer = enterTown();
        upgradeAndPrice(bdid);
        ASSERT_TRUE(building(bdid)->isUpgradingBuild());
        ButtonNormal* pressed = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(80, 60), engine::Color3B::WHITE, "", -1);
        ASSERT_NE(pressed, nullptr);
        // clickOperationButton() picks the action by the button's tag, so a button made here can
        // stand in for one from the town's own menu.
        pressed->setTag(type);
        layer->clickOperationButton(pressed);
        BaseWindow* window = WindowManager::getInstance()->getTopWindow();
        ASSERT_NE(window, nullptr);
        frames().runFor(0.5);  // the slide-in
        // Taken before the clock moves, so that the one finish message caused by the upgrade
        // ending on its own can be told from a second one.
        const std::size_t finished = server.received(326677).size();

        // The upgrade takes 100 s, so 101 s puts its end in the past. The frames that follow let
        // the town notice it.
        clock->setTimeValue(clock->getTimeValue() + 101);  // the server clock passes the upgrade's end
        frames().runFor(1.5);
        ASSERT_FALSE(building(bdid)->isUpgradingBuild()) << "it finished on its own";
        ASSERT_EQ(bodies(326677, finished + 1).size(), finished + 1);
        ASSERT_EQ(WindowManager::getInstance()->getTopWindow(), window) << "its confirmation still shows";
        // The two confirmations are different classes, and each keeps its accepting button under
        // another getter.
        BaseButton* yes = type == 6 ? static_cast<CommonDialog*>(window)->getLeftButton() : static_cast<CancelUpgrade*>(window)->getYesButton();
        frames().clock().advance(1);
        touches.tap(Touches::centreOf(yes));
        frames().runFor(0.5);
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
        EXPECT_EQ(myAccount->getGems(), 1000);
        EXPECT_EQ(building(bdid)->getUserBuilding()->getBuilding()->getBuildingid(), 6102) << "one level up, not two";
        EXPECT_FALSE(building(bdid)->isUpgradingBuild());
        frames().runFor(0.3);
        EXPECT_EQ(server.received(326677).size(), finished + 1) << "no second finish";
        EXPECT_TRUE(server.received(326680).empty()) << "no stop of an upgrade that is over";
        // Sets the clock back, so that the second pass starts from the same time as the first.
        clock->setTimeValue(clock->getTimeValue() - 101);
    }
}

// With T as the start of 51, 51 ends at T + 100 and 52, started at T + 50, ends at T + 150. The
// offer is made at T + 50 and accepted at T + 110, when 51 is done and 52 has 40 s left.
TEST_F(TownActionsTest, TheFullQueueOfferFinishesOnlyTheBuildingItPriced) {
    TimeManager* clock = TimeManager::getInstance();
    for (int bdid : {51, 52, 53}) placeAt(bdid, 6101, 4 + 4 * (bdid - 51), 10);
    myAccount->setWorkqueue(2);
    // Enough gems to finish 52 as well, so an unchanged amount shows that the offer did not move
    // on to it.
    myAccount->setGems(1000);
    enterTown();
    upgradeAndPrice(51);
    clock->setTimeValue(clock->getTimeValue() + 50);
    frames().runFor(1.5);
    upgradeAndPrice(52);  // ends 50 s after 51
    select(53);
    // Both queues are taken by 51 and 52, so this opens the offer instead of starting an upgrade.
    post("build_upgrade");
    auto* offer = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(offer, nullptr) << "both queues busy";
    frames().runFor(0.5);  // the slide-in

    clock->setTimeValue(clock->getTimeValue() + 60);  // 51 ends on its own; 52 runs on
    frames().runFor(1.5);
    ASSERT_FALSE(building(51)->isUpgradingBuild());
    ASSERT_TRUE(building(52)->isUpgradingBuild());
    ASSERT_EQ(WindowManager::getInstance()->getTopWindow(), offer);
    frames().clock().advance(1);
    touches.tap(Touches::centreOf(offer->getLeftButton()));
    frames().runFor(0.5);
    EXPECT_EQ(myAccount->getGems(), 1000) << "the priced building is done; the other one is not paid for";
    EXPECT_TRUE(building(52)->isUpgradingBuild());
    // Undoes both moves of the clock, 50 s and 60 s.
    clock->setTimeValue(clock->getTimeValue() - 110);
}

TEST_F(TownActionsTest, AutomaticFarmingHarvestsRipePlotsAndDigsEveryPlotInOneBatch) {
    // The plots cover the three states told apart by the ripe time: 0 for one not sown, a past
    // time for a ripe one and a future time for one still growing. Building 34 is no plot and must
    // be left alone.
    placeAt(31, 6291, 4, 10)->setRipetime(0);          // to be dug
    placeAt(32, 6291, 8, 10)->setRipetime(kNow - 1);   // ripe
    placeAt(33, 6291, 12, 10)->setRipetime(kNow + 50);  // growing
    placeAt(34, 6101, 4, 20);
    OperationLayer* layer = enterTown();
    // Batches are counted from here, so any made while entering the town do not disturb the
    // checks.
    const std::size_t batches = layer->getDigBatches().size();

    post("AUTO_FARM");  // the automatic flag is off
    EXPECT_EQ(layer->getDigBatches().size(), batches);

    myAccount->setIsauto(true);
    post("AUTO_FARM");
    ASSERT_EQ(layer->getDigBatches().size(), batches + 1);
    std::vector<int> dug;
    for (BuildDisplayObject* b : layer->getDigBatches().back()) dug.push_back(b->getBuildDisBdid());
    EXPECT_EQ(dug, (std::vector<int>{31, 32})) << "the harvested plot is dug again; no other building";
    // Only the ripe plot 32 is harvested, while both 31 and 32 send a dig request.
    EXPECT_EQ(bodies(326687, 1), (std::vector<std::vector<uint8_t>>{body({32})}));
    EXPECT_EQ(bodies(326686, 2), (std::vector<std::vector<uint8_t>>{body({31}), body({32})}));

    // Nothing left to do: the batch is appended all the same.
    post("AUTO_FARM");
    ASSERT_EQ(layer->getDigBatches().size(), batches + 2);
    // By now 31 and 32 have been dug and 33 is still growing, so the new batch holds no plot.
    EXPECT_TRUE(layer->getDigBatches().back().empty());
}

TEST_F(TownActionsTest, ACollectClickGreysItsButtonAndAGreyButtonDoesNothing) {
    placeAt(41, 6271, 4, 10);
    OperationLayer* layer = enterTown();
    select(41);
    for (int type : {4, 5}) {
        SCOPED_TRACE(type);
        // The last argument is the number on the badge. It starts at 5 so that its change to -1
        // can be seen.
        ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(80, 60), engine::Color3B::WHITE, "", 5);
        ASSERT_NE(button, nullptr);
        button->setTag(type);
        layer->clickOperationButton(button);
        EXPECT_TRUE(button->getIsGray());
        EXPECT_EQ(button->getOpacity(), 70);
        EXPECT_EQ(button->getNumber(), -1) << "the badge is gone";
    }
    ButtonNormal* sell = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(80, 60), engine::Color3B::WHITE, "", -1);
    ASSERT_NE(sell, nullptr);
    sell->setTag(15);
    // The same button is clicked grey and then not grey, so the grey state alone explains why the
    // first click opens nothing.
    sell->setGray(true);
    layer->clickOperationButton(sell);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    sell->setGray(false);
    layer->clickOperationButton(sell);
    EXPECT_NE(dynamic_cast<BuildSellDelete*>(WindowManager::getInstance()->getTopWindow()), nullptr);
}

TEST_F(TownActionsTest, TheFullQueuePriceIsRedAtExactlyTheGemsAndFinishingStillSucceeds) {
    placeAt(11, 6101, 4, 10);
    placeAt(12, 6101, 8, 10);
    // A single queue, which building 11 takes, so the upgrade of 12 leads to the offer to finish
    // 11.
    myAccount->setWorkqueue(1);
    enterTown();
    select(11);
    post("build_upgrade");
    ASSERT_EQ(OperationLayer::shortestTimebdid(), 11);
    const int price = UiUtil::getGemsForTime(OperationLayer::shortestTimeBuild());
    ASSERT_GT(price, 0);
    // The gems are set before the offer opens, since its label is checked as it was made then.
    myAccount->setGems(price);
    select(12);
    post("build_upgrade");
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    auto* button = dynamic_cast<ButtonWithResCenter*>(dialog->getLeftButton());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getLabel(), nullptr);
    EXPECT_EQ(button->getLabel()->getString(), std::to_string(price));
    // Red although the gems suffice: here the colour starts at equality, unlike the finish-now
    // dialog, whose price turns red only when the gems are fewer. The tap below shows that paying
    // still works.
    EXPECT_EQ(button->getLabel()->getColor(), engine::Color3B(255, 0, 0));
    frames().runFor(0.5);
    touches.tap(Touches::centreOf(button));
    frames().runFor(0.5);
    EXPECT_EQ(myAccount->getGems(), 0);
    // The gems finish 11, the building that held the queue, not 12, which was selected.
    EXPECT_EQ(bodies(326677, 1), (std::vector<std::vector<uint8_t>>{body({11, 1, price})}));
    EXPECT_EQ(bodies(326674, 1).size(), 1u) << "the second building is not upgraded by the dialog";
}

TEST_F(TownActionsTest, TheFinishNowPriceIsRedOnlyWhenTheGemsFallShortOfIt) {
    placeAt(11, 6101, 4, 10);
    OperationLayer* layer = enterTown();
    const int price = upgradeAndPrice(11);
    ASSERT_GT(price, 0);
    const engine::Color3B red(255, 0, 0);
    // One below, equal and one above: only the first may be red. The server clock stands still in
    // between, so the price stays the same.
    for (const int gems : {price - 1, price, price + 1}) {
        SCOPED_TRACE(gems);
        myAccount->setGems(gems);
        select(11);
        ButtonNormal* finish = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(80, 60), engine::Color3B::WHITE, "", -1);
        ASSERT_NE(finish, nullptr);
        finish->setTag(6);
        layer->clickOperationButton(finish);
        auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName(), "finishNow");
        auto* button = dynamic_cast<ButtonWithResCenter*>(dialog->getLeftButton());
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->getLabel(), nullptr);
        EXPECT_EQ(button->getLabel()->getString(), std::to_string(price));
        EXPECT_EQ(button->getLabel()->getColor() == red, gems < price);
        // The next pass looks at the top window, which has to be its own dialog and not this one.
        closeAllWindows();
    }
}

TEST_F(TownActionsTest, RipeningNowCostsItsGemsOrOpensTheShop) {
    placeAt(51, 6291, 4, 10)->setRipetime(kNow + 600);
    OperationLayer* layer = enterTown();
    select(51);
    const int price = myAccount->getPBuildManager()->getUserBuildingForBdid(51)->ripeNeedGems();
    ASSERT_GT(price, 0);
    // Acts on the building selected above. An ASSERT inside the lambda leaves only the lambda, and
    // needs it to return nothing.
    auto click = [&] {
        ButtonNormal* ripen = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(80, 60), engine::Color3B::WHITE, "", -1);
        ASSERT_NE(ripen, nullptr);
        ripen->setTag(7);
        layer->clickOperationButton(ripen);
    };
    myAccount->setGems(price - 1);
    click();
    EXPECT_NE(dynamic_cast<GotoShopLayer*>(WindowManager::getInstance()->getTopWindow()), nullptr);
    EXPECT_EQ(myAccount->getGems(), price - 1);
    WindowManager::getInstance()->getTopWindow()->removeWindowFromParent();
    frames().runFor(0.5);
    // Gives a stray request time to arrive before the check that none was sent.
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326688).empty());

    myAccount->setGems(price);
    click();
    EXPECT_EQ(myAccount->getGems(), 0);
    EXPECT_EQ(bodies(326688, 1), (std::vector<std::vector<uint8_t>>{body({51})}));
    // Ripening sets the plot ready for harvest but does not harvest it.
    EXPECT_TRUE(myAccount->getPBuildManager()->getUserBuildingForBdid(51)->isNeedGain());
}

}  // namespace
