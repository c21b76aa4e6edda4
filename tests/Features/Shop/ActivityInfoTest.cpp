// Activity detail and reward chest tests: goal rows over reward lists, buttons by state, claims and store purchases, the countdown, the chest's reveal.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Net/IOSPayManager.h"
#include "Net/IOSiAP.h"
#include "Net/IOSiAP_Bridge.h"
#include "Features/Shop/ActivityRewards.h"
#include "Features/Shop/GetActivityReward.h"
#include "Features/Shop/PetActivityInfo.h"
#include "Features/Shop/ShopLayer.h"
#include "Model/ActivityManager.h"
#include "ShopFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadTouchDevour.h"
#include "UI/PromptBox.h"
#include "UI/ScrollViewPet.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "platform/JavaSide.h"

namespace shop_test {
namespace {

// Ties the goals to their activity: it goes into the activity's row and into each goal's row.
constexpr int kActid = 7;

// One goal as a test describes it. activity() splits it: the state goes to the player's record,
// the rest into the goals table.
struct Goal {
    int agid;
    int type;
    int state;  // the player's
    // The reward list as raw text, which may be malformed on purpose; activity() escapes it before
    // embedding it in the table's JSON.
    std::string goalsgets;
    int goodsid = 0;
};

// Tests the activity window from table rows to touches. activity() writes the tables, reloads them
// and sets the player's states; open() shows a window for the result; the tests then tap goal
// buttons and post the notifications that stand for the answers of server and store. A loop that
// opens several windows closes them and runs two frames between passes, so that each pass starts
// without the last one's window.
class ActivityInfoTest : public ShopTest {
protected:
    void TearDown() override {
        // The overlay and the product list are held by singletons that outlive a test, so both are
        // reset before the base fixture comes down.
        LoadTouchDevour::destroyInstance();
        IOSPayManager::getInstace()->setProductVector({});
        ShopTest::TearDown();
    }

    /** One running activity with these goals (in order) and the player's states. */
    ZQActivity* activity(const std::vector<Goal>& goals, int endsIn = 3600, int firstBuy = 0, int sum = 0) {
        // Read once, so that start and end count from the same moment. The activity began 10
        // seconds ago and is therefore running; an endsIn of 2 ends it two seconds from now.
        const int t = now();
        rows("activity", "{\"actid\":" + std::to_string(kActid) + ",\"state\":0,\"sort\":1,\"starttime\":" +
                             std::to_string(t - 10) + ",\"endtime\":" + std::to_string(t + endsIn) +
                             ",\"hassumcharge\":" + std::to_string(sum) + ",\"isfirstbuy\":" + std::to_string(firstBuy) +
                             ",\"title\":\"ACT\",\"content\":\"ACT_TEXT\"}");
        std::string list;
        for (const Goal& g : goals) {
            // Leaves its result in the member `escaped`, which the next statement reads, so it has
            // to run for each goal before that goal's text is put together.
            rapidjson_escape(g.goalsgets);
            // The sort value is the agid, so goals given with rising agids keep their order. The
            // title's <$1> is a slot the window fills, and requirecharge is 30 for each goal.
            list += std::string(list.empty() ? "" : ",") + "{\"agid\":" + std::to_string(g.agid) + ",\"actid\":" +
                    std::to_string(kActid) + ",\"state\":0,\"type\":" + std::to_string(g.type) +
                    ",\"title\":\"GOAL <$1>\",\"requirecharge\":30,\"goodsid\":" + std::to_string(g.goodsid) +
                    ",\"goalsgets\":\"" + escaped + "\",\"sort\":" + std::to_string(g.agid) + "}";
        }
        rows("activityGoals", list);
        ScDataManager::getInstance()->reLoadALLSC();
        // A new manager is set after the reload, when the new tables are in place. It replaces the
        // one of an earlier call, so the states have to be set again below, and activities or
        // goals taken from the earlier one should no longer be used.
        myAccount->setPActivityManager(new ActivityManager());
        for (const Goal& g : goals) myAccount->getPActivityManager()->getUserActivityGoalsgetForAgid(g.agid)->setState(g.state);
        return myAccount->getPActivityManager()->getActivityForActid(kActid);
    }
    // Puts a backslash before quotes and backslashes, so ["5"] becomes [\"5\"]. Control characters
    // are not handled, so a reward list must not contain a line break.
    void rapidjson_escape(const std::string& raw) {
        escaped.clear();
        for (char c : raw) {
            if (c == '"' || c == '\\') escaped += '\\';
            escaped += c;
        }
    }
    PetActivityInfo* open(ZQActivity* a) {
        PetActivityInfo* window = PetActivityInfo::createObject(a);
        show(window);
        return window;
    }
    // Looks for the overlay on the running scene, not in the window, so it can also tell whether
    // an overlay outlived its window.
    static bool overlayShown() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene != nullptr && scene->getChildByTag(LoadTouchDevour::kOverlayTag) != nullptr;
    }
    static int iconsOf(const PetActivityInfo* w, size_t strip) {
        // -1 stands for a strip that does not exist, which keeps it apart from 0, a strip without
        // icons.
        const auto& strips = w->getStrips();
        return strip < strips.size() ? static_cast<int>(strips[strip]->getContainer()->getChildrenCount()) : -1;
    }

    // Result of the last rapidjson_escape() call, overwritten by the next.
    std::string escaped;
};

TEST_F(ActivityInfoTest, NullActivityGivesNoWindow) { EXPECT_EQ(PetActivityInfo::createObject(nullptr), nullptr); }

TEST_F(ActivityInfoTest, GoalRowsShowOneIconPerReadableEntry) {
    struct Case {
        const char* goalsgets;
        bool row;   // a strip and a button
        int icons;
    };
    // What decides about the row is whether the text is a JSON array. Broken text or an object
    // gives no row; an array gives one even when none of its entries can be shown.
    const Case cases[] = {
        {"not json", false, 0},
        {R"({"a":"1000,1002,5,0"})", false, 0},
        {R"(["1000,1002,500,0"])", true, 1},
        {R"(["3000,3101,2,0"])", true, 1},
        {R"(["1000,1002,5","1000,1002,5,0,1","2000,1,1,0","1000,x,5,0",""])", true, 0},
        {R"(["3000,9999,1,0","4000,77,1,3"])", true, 0},  // no catalogue row, no species
        {R"([5,"1000,1001,1,0",null])", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goalsgets);
        PetActivityInfo* w = open(activity({{21, 0, 0, c.goalsgets}}));
        EXPECT_EQ(w->getGoalButtons().size(), c.row ? 1u : 0u);
        EXPECT_EQ(w->getStrips().size(), c.row ? 1u : 0u);
        if (c.row) {
            EXPECT_EQ(iconsOf(w, 0), c.icons);
        }
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
}

TEST_F(ActivityInfoTest, AmountsAndRunningNumbers) {
    // The first goal has no readable list and so no row. Strip 0 and button 0 therefore belong to
    // goal 22, and button 1 to goal 23, whose empty array still makes a row.
    PetActivityInfo* w = open(activity({{21, 1, 0, "bad"}, {22, 1, 0, R"(["1000,1002,500,0","3000,3101,2,0"])"},
                                        {23, 0, 0, R"([])"}}));
    const auto& icons = w->getStrips().at(0)->getContainer()->getChildren();
    ASSERT_EQ(icons.size(), 2u);
    auto amount = [](engine::Node* icon) {
        auto* l = dynamic_cast<engine::Label*>(icon->getChildByName("amount"));
        return l != nullptr ? l->getString() : std::string("?");
    };
    // A resource amount goes through the shared number formatting, while a goods amount is written
    // as "x" and the count.
    EXPECT_EQ(amount(icons.at(0)), UiUtil::getResValue(500));
    EXPECT_EQ(amount(icons.at(1)), "x2");
    // The title is found beside the button, as a child of the same parent.
    auto titleOf = [](const ButtonNormal* b) {
        auto* l = dynamic_cast<engine::Label*>(b->getParent()->getChildByName("title"));
        return l != nullptr ? l->getString() : std::string("?");
    };
    // A type 1 goal fills its title with a running number, which counts the rows shown: goal 22 is
    // second in the table but gets 1. The type 0 goal below fills in its required charge of 30
    // instead.
    EXPECT_EQ(titleOf(w->getGoalButtons().at(0)), "GOAL 1") << "the malformed row takes no number";
    EXPECT_EQ(titleOf(w->getGoalButtons().at(1)), "GOAL 30TXT_BASE_USDOLLAR");
}

TEST_F(ActivityInfoTest, ButtonFollowsStateAndType) {
    struct Case {
        int state;
        int type;
        const char* text;
        engine::Color3B colour;
    };
    // State 1 can be claimed and state 2 is done. In state 0 the type decides: type 1 offers to
    // buy, type 0 to show the way. A null text stands for the done case, where the completed mark
    // replaces the button.
    const Case cases[] = {{1, 0, "TXT_BASE_RECEIVE1", {126, 210, 34}},
                          {0, 0, "TXT_SHOW_ME", {90, 170, 197}},
                          {0, 1, "TXT_BASE_BUY", {90, 170, 197}},
                          {2, 0, nullptr, {}}};
    for (const Case& c : cases) {
        // Packs both values into one number: state 1 with type 0 reads 10, state 2 with type 0
        // reads 20.
        SCOPED_TRACE(c.state * 10 + c.type);
        PetActivityInfo* w = open(activity({{21, c.type, c.state, R"(["1000,1002,5,0"])"}}));
        const ButtonNormal* b = w->getGoalButtons().at(0);
        EXPECT_EQ(b->isVisible(), c.text != nullptr);
        EXPECT_EQ(w->getCompletedMarks().at(0)->isVisible(), c.text == nullptr);
        if (c.text != nullptr) {
            EXPECT_EQ(b->getText(), c.text);
            EXPECT_EQ(b->getInitColor(), c.colour);
        }
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
}

TEST_F(ActivityInfoTest, ClaimQueuesTheRequestAndTheAnswerOpensTheChest) {
    PetActivityInfo* w = open(activity({{21, 0, 1, R"(["1000,1002,5,0"])"}}));
    tap(w->getGoalButtons().at(0));
    EXPECT_TRUE(overlayShown());
    // One request with the user id and the goal's agid; the overlay stays up until the answer.
    EXPECT_EQ(sent(326939), (std::vector<std::vector<int32_t>>{{kUid, 21}}));
    // Plays the server's answer. The agid travels as the posted object and ends up in the chest.
    engine::NotificationCenter::getInstance()->postNotification("ACTIVITY_GOALS_RECEIVE", engine::Integer::create(21));
    EXPECT_FALSE(overlayShown());
    GetActivityReward* chest = nullptr;
    // The chest is added to the activity window itself, so it is searched among that window's
    // children.
    for (engine::Node* child : w->getChildren()) {
        if (auto* c = dynamic_cast<GetActivityReward*>(child)) chest = c;
    }
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->getAgid(), 21);

    // The test changes the state itself, since the notification carries no data; the window reads
    // the states again when it arrives, and swaps the button for the completed mark.
    myAccount->getPActivityManager()->getUserActivityGoalsgetForAgid(21)->setState(2);
    engine::NotificationCenter::getInstance()->postNotification("ACTIVITY_IAP");
    EXPECT_FALSE(w->getGoalButtons().at(0)->isVisible());
    EXPECT_TRUE(w->getCompletedMarks().at(0)->isVisible());
}

TEST_F(ActivityInfoTest, AClaimNobodyAnswersEndsItsWaitAfterTheReplyTimeOutAndALateAnswerStillCounts) {
    PetActivityInfo* w = open(activity({{21, 0, 1, R"(["1000,1002,5,0"])"}}));
    tap(w->getGoalButtons().at(0));
    ASSERT_TRUE(overlayShown());
    // The wait ends between 29 and 31 seconds: the overlay is still up at the first check and gone
    // two seconds later, with a toast.
    frames().runFor(29.0);
    EXPECT_TRUE(overlayShown()) << "the answer may still come";
    frames().runFor(2.0);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(ui_test::lastToastText(), "TXT_GET_DATA_FAILED");
    EXPECT_TRUE(w->getGoalButtons().at(0)->isVisible()) << "the claim can be made again";
    // The wait is over, yet the window still listens, so the reward of a late answer is shown like
    // any other.
    engine::NotificationCenter::getInstance()->postNotification("ACTIVITY_GOALS_RECEIVE", engine::Integer::create(21));
    bool chest = false;
    for (engine::Node* child : w->getChildren()) chest = chest || dynamic_cast<GetActivityReward*>(child) != nullptr;
    EXPECT_TRUE(chest);
}

TEST_F(ActivityInfoTest, AWindowThatGoesWhileItWaitsTakesItsOverlayAlong) {
    PetActivityInfo* w = open(activity({{21, 0, 1, R"(["1000,1002,5,0"])"}}));
    tap(w->getGoalButtons().at(0));
    ASSERT_TRUE(overlayShown());
    // No answer is posted here, so closing the window is what has to take the overlay off the
    // scene.
    WindowManager::getInstance()->closeAllWindow();
    frames().run(2);
    EXPECT_FALSE(overlayShown());
}

TEST_F(ActivityInfoTest, StoreRowShowsPricesOnlyForAListedProductAndBuysEither) {
    // The unlisted pass must come first: emptying the product vector does not undo a listing, so
    // after the listed pass the product would still have its price.
    for (bool listed : {false, true}) {  // the store keeps what it once listed
        SCOPED_TRACE(listed);
        IOSPayManager::getInstace()->setProductVector({});
        // Calls are counted per pass, so the count expected at the end is 0 or 1 and not a running
        // sum.
        engine::platform::JavaSide::getInstance().clearCalls();
        if (listed) {
            // The store's answer to the product request, as its bridge hands it over.
            auto* answer = engine::Dictionary::create();
            // The answer maps a product id to a JSON text with its price. The id has to be that of
            // goods 100, which the goal below names, or no price would show.
            answer->setObject(engine::String::create(R"({"price":"$0.99"})"), "p.gems");
            IOSPayManager::getInstace()->getIOSiAPBridge()->getIOSiAP()->callProductInfo(nullptr, answer);
        }
        PetActivityInfo* w = open(activity({{21, 1, 0, R"(["1000,1002,5,0"])", 100}}));
        ButtonNormal* b = w->getGoalButtons().at(0);
        // Null without a listing; with one it holds the price and a strike mark.
        engine::Node* group = w->getPriceGroup(b);
        EXPECT_EQ(group != nullptr, listed);
        if (group != nullptr) {
            auto* price = dynamic_cast<engine::Label*>(group->getChildByName("price"));
            ASSERT_NE(price, nullptr);
            EXPECT_EQ(price->getString(), "$0.99");
            EXPECT_NE(group->getChildByName("strike"), nullptr);
        }
        tap(b);
        // The store bridge answers an unlisted product at once.
        EXPECT_EQ(overlayShown(), listed);
        engine::NotificationCenter::getInstance()->postNotification("ACTIVITY_IAP");
        EXPECT_FALSE(overlayShown());
        // An unlisted product never gets as far as the platform's purchase call.
        EXPECT_EQ(engine::platform::JavaSide::getInstance().callsOf("buyProduct").size(), listed ? 1u : 0u);
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
}

TEST_F(ActivityInfoTest, TotalLineAndCountdown) {
    // Ends in two seconds and has the sum flag set, so the total line is there and starts at 0.
    PetActivityInfo* w = open(activity({}, 2, 0, 1));
    ASSERT_NE(w->getTotalLabel(), nullptr);
    EXPECT_EQ(w->getTotalLabel()->getString(), "0TXT_BASE_USDOLLAR");
    auto* time = dynamic_cast<engine::Label*>(w->getContent()->getChildByName("timeLb"));
    ASSERT_NE(time, nullptr);
    // Moves the clock past the end, 3 seconds against 2, and then runs frames long enough for the
    // countdown to update its label.
    frames().clock().advance(3);
    frames().runFor(1.5);
    EXPECT_EQ(time->getString(), "TXT_ANNOUNCE_ENDS_TIPS");
    EXPECT_EQ(time->getColor(), (engine::Color3B{173, 51, 51}));

    WindowManager::getInstance()->closeAllWindow();
    frames().run(2);
    // Here the end lies an hour ahead, but the first-purchase flag makes the label say forever
    // instead of counting down. Without the sum flag there is no total line.
    PetActivityInfo* none = open(activity({}, 3600, 1, 0));
    EXPECT_EQ(none->getTotalLabel(), nullptr);
    auto* forever = dynamic_cast<engine::Label*>(none->getContent()->getChildByName("timeLb"));
    ASSERT_NE(forever, nullptr);
    EXPECT_EQ(forever->getString(), "TXT_BASE_END_TIME: TXT_BASE_FOREVER");
}

TEST_F(ActivityInfoTest, ShowMeOfAFirstPurchaseOfferClosesEveryWindowBeforeTheShop) {
    for (int firstBuy : {1, 0}) {
        SCOPED_TRACE(firstBuy);
        // A shop on tab 1503 is already open, so the tab 1501 expected later can only come from
        // the shop that the button opens.
        BaseWindow* other = ShopLayer::createShopLayer(0, 1503, 0, false);
        show(other);
        PetActivityInfo* w = open(activity({{21, 0, 0, R"(["1000,1002,5,0"])"}}, 3600, firstBuy));
        tap(w->getGoalButtons().at(0));
        // Gives the old windows time to close and the new one to open before the top window is
        // read.
        frames().runFor(1.0);
        auto* shop = top<ShopLayer>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getTab(), 1501);
        EXPECT_EQ(shop->getMode(), 0);
        // The activity window stands for the windows that were open before the tap: it is gone for
        // a first-purchase offer and stays under the shop otherwise.
        const bool othersStay = WindowManager::getInstance()->getWindowByName(PetActivityInfo::kName) != nullptr;
        EXPECT_EQ(othersStay, firstBuy == 0);
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
}

TEST_F(ActivityInfoTest, DraggingAStripFreezesTheMainViewAndTheOtherWayRound) {
    std::string many = "[";
    // Twelve icons to a strip and five goals below give both directions something to scroll.
    for (int i = 0; i < 12; ++i) many += std::string(i ? "," : "") + "\"1000,1002,5,0\"";
    many += "]";
    std::vector<Goal> goals;
    for (int agid = 21; agid < 26; ++agid) goals.push_back({agid, 0, 0, many});
    PetActivityInfo* w = open(activity(goals));
    ScrollViewPet* strip = w->getStrips().at(0);
    ScrollViewPet* main = w->getMainView();
    const engine::Rect shown = main->getViewRect();
    const engine::Rect stripRect = strip->getViewRect();
    ASSERT_TRUE(shown.intersectsRect(stripRect)) << "the first row is in view";
    const engine::Vec2 onStrip(stripRect.getMidX(), stripRect.getMidY());

    // Six moves of 15 to the left, a frame apart, add up to a drag of 90 along the strip.
    int id = touches.down(onStrip);
    frames().step();
    for (int step = 1; step <= 6; ++step) {
        touches.move(id, engine::Vec2(onStrip.x - 15.f * static_cast<float>(step), onStrip.y));
        frames().step();
    }
    // Checked while the finger is still down, as the freeze lasts for the drag and lifting the
    // finger ends it.
    EXPECT_FALSE(main->getMEnabled());
    touches.up(id);
    frames().step();
    EXPECT_TRUE(main->getMEnabled());

    // The second drag starts 10 above the lower edge of the main view and goes up by 90, so it
    // scrolls the main view.
    const engine::Vec2 onPanel(shown.getMidX(), shown.getMinY() + 10.f);
    id = touches.down(onPanel);
    frames().step();
    for (int step = 1; step <= 6; ++step) {
        touches.move(id, engine::Vec2(onPanel.x, onPanel.y + 15.f * static_cast<float>(step)));
        frames().step();
    }
    // The main view freezes all the strips, not just one under the finger, and the release must
    // free them all again.
    for (ScrollViewPet* each : w->getStrips()) EXPECT_FALSE(each->getMEnabled());
    touches.up(id);
    frames().step();
    for (ScrollViewPet* each : w->getStrips()) EXPECT_TRUE(each->getMEnabled());
}

TEST_F(ActivityInfoTest, PressingARewardShowsItsNameAndAmountUntilRelease) {
    PetActivityInfo* w = open(activity({{21, 0, 0, R"(["1000,1002,500,0"])"}}));
    engine::Node* icon = w->getStrips().at(0)->getContainer()->getChildren().at(0);
    const int id = touches.down(engine::test::Touches::centreOf(icon));
    frames().step();
    ASSERT_NE(w->getTooltip(), nullptr);
    EXPECT_EQ(w->getTooltip()->getSecondText(), UiUtil::getResourceName(1002));
    // The tooltip gives the plain number, unlike the label on the icon, which uses the formatted
    // one.
    EXPECT_EQ(w->getTooltip()->getFirstText(), "500");
    touches.up(id);
    frames().step();
    // The tooltip lives as long as the press; after the release the window must hold no pointer to
    // it.
    EXPECT_EQ(w->getTooltip(), nullptr);
}

TEST_F(ActivityInfoTest, TooltipAtTheRightEdgeEndsAtTheIcon) {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // One icon has room on its right, the other sits 4 from the edge, where a box growing to the
    // right would leave the screen.
    for (float x : {width / 4, width - 4}) {
        SCOPED_TRACE(x);
        BaseButton* icon = activity_rewards::createIcon({activity_rewards::kResource, 1002, 5, 0}, 1, 0);
        ASSERT_NE(icon, nullptr);
        icon->setPosition(x, 100);
        engine::Director::getInstance()->getRunningScene()->addChild(icon);
        PromptBox* box = activity_rewards::showTooltip(icon, "Title", "A body long enough to need some room on the screen");
        ASSERT_NE(box, nullptr);
        // An anchor of 1 puts the box's right end at its position, so it extends to the left.
        const bool turned = box->getAnchorPoint().x == 1.f;
        EXPECT_EQ(turned, x > width / 2);
        // Half a unit of tolerance allows for rounding in the layout.
        EXPECT_LE(box->getBoundingBox().getMaxX(), width + 0.5f);
        activity_rewards::removeTooltip(box);
        icon->removeFromParent();
    }
}

// Tests the chest without the activity window: chest() sets up a goal that is already claimed,
// state 2, and puts the layer for its agid straight on the scene.
class RewardChestTest : public ActivityInfoTest {
protected:
    GetActivityReward* chest(const std::string& goalsgets) {
        activity({{21, 0, 2, goalsgets}});
        GetActivityReward* layer = GetActivityReward::createGetActivityReward(21);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_NE(layer, nullptr);
        // The order 50 puts the chest above what a test adds lower down, such as the button at 1
        // in the swallow test.
        engine::Director::getInstance()->getRunningScene()->addChild(layer, 50);
        return layer;
    }
};

TEST_F(RewardChestTest, RevealsInOrderKeepingGapsAndShowsOkAfterTheLast) {
    std::string list = "[";
    // Seventeen entries with the third unreadable. The amounts run from 1 to 17, the entry at
    // index 2 excepted.
    for (int i = 0; i < 17; ++i) list += std::string(i ? "," : "") + (i == 2 ? "\"bad\"" : "\"1000,1002," + std::to_string(i + 1) + ",0\"");
    list += "]";
    GetActivityReward* layer = chest(list);
    const auto& icons = layer->getRewardButtons();
    // The first 15 entries get places, and the unreadable one among them leaves its place empty,
    // so there are 14 icons. From there on the icon's index is one less than its entry: icon 2
    // shows entry 3.
    ASSERT_EQ(icons.size(), 14u) << "15 places, one of them a gap";
    EXPECT_EQ(icons.at(2)->getButtonIndex(), 3);
    // The distance between neighbours is measured from the first two icons, which have no gap
    // between them, so the test does not depend on the layout's real numbers.
    const float step = icons.at(1)->getPositionX() - icons.at(0)->getPositionX();
    EXPECT_FLOAT_EQ(icons.at(2)->getPositionX(), icons.at(0)->getPositionX() + 3 * step) << "entry 3 keeps its place";
    EXPECT_FLOAT_EQ(icons.at(3)->getPositionY(), icons.at(0)->getPositionY()) << "the first row holds entries 0 to 4";
    EXPECT_FLOAT_EQ(icons.at(4)->getPositionX(), icons.at(0)->getPositionX()) << "entry 5 starts the second row";
    EXPECT_LT(icons.at(4)->getPositionY(), icons.at(3)->getPositionY());
    EXPECT_EQ(icons.back()->getButtonIndex(), 14) << "entries after the 15th are not shown";
    for (size_t k = 0; k < icons.size(); ++k) {
        EXPECT_FALSE(layer->getOkButton()->isVisible()) << k;
        EXPECT_FALSE(icons[k]->isVisible()) << k;
        // Waits at most 60 frames for each icon, so a reveal that stalls fails the test instead of
        // hanging it.
        for (int frame = 0; frame < 60 && !icons[k]->isVisible(); ++frame) frames().step();
        EXPECT_TRUE(icons[k]->isVisible()) << k;
        if (k + 1 < icons.size()) {
            // The next icon must still be hidden when this one appears, which proves they come one
            // at a time and in order.
            EXPECT_FALSE(icons[k + 1]->isVisible()) << k;
        }
    }
    // The loop found OK hidden before each icon, the last one included, so it has to appear
    // together with the last.
    EXPECT_TRUE(layer->getOkButton()->isVisible());
    // Without this hold the layer could be destroyed by its own OK button, and the parent check
    // after the tap would read freed memory.
    layer->retain();  // OK drops the scene's hold
    tap(layer->getOkButton());
    EXPECT_EQ(layer->getParent(), nullptr);
    layer->release();
}

TEST_F(RewardChestTest, NoIconShowsOkAtOnceAndTouchesBelowAreSwallowed) {
    bool below = false;
    auto* button = ButtonNormal::create(DataDef::ButtonShape(0), engine::Size(300, 300), engine::Color3B::WHITE, "", -1);
    // The listener writes to a local variable, so the button is taken off the scene before the
    // test ends.
    button->addTouchEndedListener([&below](engine::Ref*, TouchType) { below = true; });
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    button->setPosition(screen.width / 2, screen.height - 300);
    engine::Director::getInstance()->getRunningScene()->addChild(button, 1);
    // The only entry gives no icon, so there is nothing to reveal and OK must be visible after a
    // single frame.
    GetActivityReward* layer = chest(R"(["9,9,9,9"])");
    frames().step();
    EXPECT_TRUE(layer->getRewardButtons().empty());
    EXPECT_TRUE(layer->getOkButton()->isVisible());
    tap(button);
    // The button lies under the chest on the scene; the tap at its centre must stop at the chest.
    EXPECT_FALSE(below);
    layer->removeFromParent();
    button->removeFromParent();
}

}  // namespace
}  // namespace shop_test
