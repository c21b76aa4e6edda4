// Announcements and promotions window tests: the promotion list's two passes, the cards' countdowns, the announcement cards and taps, the detail window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Shop/ActivityLayer.h"
#include "Features/Shop/AnnounceLayer.h"
#include "Features/Shop/PetActivityInfo.h"
#include "Features/Shop/PetAnnounce.h"
#include "Features/Shop/PetAnnounceInfo.h"
#include "Features/Shop/ShopLayer.h"
#include "Model/ActivityManager.h"
#include "Model/AnnounceManager.h"
#include "ShopFixture.h"
#include "UI/ScrollViewPet.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace shop_test {
namespace {

// One activity and the state of its goal. The tests fill it by position, so {3, 0, 1, 2, 0} is
// activity 3, not a first-purchase offer, shown, ending 2 seconds from now, with goal state 0. A
// field added in the middle would silently shift these values.
struct Act {
    int actid;
    int firstBuy;
    int show;
    int endsIn;
    int goalState;  // of its one goal (agid = actid + 100)
};

// One announcement, also filled by position. The defaults describe one that has a text, no target
// at all and an hour left to run; go and url are two separate ways to give it a target.
struct Ann {
    int annid;
    int state = 0;
    int type = 0;
    std::string content = "TEXT";
    std::string go;
    int gotoid1 = 0;
    std::string url;
    int endsIn = 3600;
};

class AnnounceWindowTest : public ShopTest {
protected:
    // onScene puts its layers straight on the running scene and not through the window manager, so
    // closing the windows does not remove them. They have to go before the base class takes down
    // its own state.
    void TearDown() override {
        for (engine::Node* n : placed) n->removeFromParent();
        ShopTest::TearDown();
    }

    /** Running activities, listed highest first in the given order. */
    void activities(const std::vector<Act>& list) {
        // The clock is read once, so all rows share the same base time and their ends differ by
        // exactly the given endsIn values.
        const int t = now();
        std::string acts;
        std::string goals;
        // Counts down per entry: the first activity gets 100, the second 99. That is what makes
        // the order of the argument the order of the list.
        int sort = 100;
        for (const Act& a : list) {
            acts += std::string(acts.empty() ? "" : ",") + "{\"actid\":" + std::to_string(a.actid) +
                    ",\"state\":0,\"sort\":" + std::to_string(sort--) + ",\"starttime\":" + std::to_string(t - 10) +
                    ",\"endtime\":" + std::to_string(t + a.endsIn) + ",\"isfirstbuy\":" + std::to_string(a.firstBuy) +
                    ",\"showinoperation\":" + std::to_string(a.show) + ",\"title\":\"T\",\"subtitle\":\"S\"}";
            // Every activity gets exactly one goal, numbered actid + 100, so activity 3 owns goal
            // 103. The state in the row is 0 for all; the state a test asks for is set further
            // down.
            goals += std::string(goals.empty() ? "" : ",") + "{\"agid\":" + std::to_string(a.actid + 100) +
                     ",\"actid\":" + std::to_string(a.actid) + ",\"state\":0,\"type\":0,\"goalsgets\":\"[]\"}";
        }
        // The order matters: both tables are written, then loaded, and only then is the manager
        // replaced, so that the new one is built on these rows and not on those of an earlier
        // call.
        rows("activity", acts);
        rows("activityGoals", goals);
        ScDataManager::getInstance()->reLoadALLSC();
        myAccount->setPActivityManager(new ActivityManager());
        // Sets the goal states on the new manager's own records. The lookup result is used without
        // a null check, so each goal row written above must have reached the manager.
        for (const Act& a : list) {
            myAccount->getPActivityManager()->getUserActivityGoalsgetForAgid(a.actid + 100)->setState(a.goalState);
        }
    }
    // Builds a record that started 10 seconds ago and ends endsIn seconds from now. It comes from
    // a plain new, so the creator's reference is still open: tests that pass it directly to a
    // window release it afterwards.
    static ZQAnnounce* announce(const Ann& a) {
        auto* r = new ZQAnnounce();
        r->setAnnid(a.annid);
        r->setState(a.state);
        r->setType(a.type);
        r->setTitle("TITLE");
        r->setSubtitle("SUB");
        r->setContent(a.content);
        r->setGoto(a.go);
        r->setGotoid1(a.gotoid1);
        r->setGotourl(a.url);
        r->setStarttime(now() - 10);
        r->setEndtime(now() + a.endsIn);
        return r;
    }
    // Replaces the manager's whole list, keeping the given order. Call it before creating the
    // layer that is to show the list.
    static void announcements(const std::vector<Ann>& list) {
        std::vector<ZQAnnounce*> records;
        for (const Ann& a : list) records.push_back(announce(a));
        myAccount->getPAnnounceManager()->setAnnounceScVector(records);
    }
    // Adds the layer to the running scene, notes it for TearDown and runs one frame. The check is
    // an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
    template <class T>
    T* onScene(T* layer) {
        EXPECT_NE(layer, nullptr);
        engine::Director::getInstance()->getRunningScene()->addChild(layer, 5);
        placed.push_back(layer);
        frames().step();
        return layer;
    }
    // Keeps the list order, so comparing the result checks the sorting as well as the selection.
    static std::vector<int> actids(const ActivityLayer* layer) {
        std::vector<int> out;
        for (const ZQActivity* a : layer->getList()) out.push_back(a->getActid());
        return out;
    }
    // Gives null for a missing table, cell or card. labelText accepts null as well, so the two can
    // be chained without a crash.
    static engine::Node* card(TableViewPet* table, int index) {
        engine::TableViewCell* cell = table != nullptr ? table->cellAtIndex(index) : nullptr;
        return cell != nullptr ? cell->getChildByName("myCell") : nullptr;
    }
    static std::string labelText(const engine::Node* parent, const char* name) {
        auto* l = parent != nullptr ? dynamic_cast<engine::Label*>(parent->getChildByName(name)) : nullptr;
        return l != nullptr ? l->getString() : std::string("<none>");
    }

    // Plain pointers without a reference of their own; the scene keeps these layers alive until
    // TearDown removes them.
    std::vector<engine::Node*> placed;
};

TEST_F(AnnounceWindowTest, PromotionsTakeFirstPurchaseOffersByPaymentThenTheOthers) {
    struct Case {
        int paid;
        int firstGoal;  // state of activity 1's goal
        std::vector<int> listed;
    };
    const Case cases[] = {
        {0, 0, {1, 2}},  // never paid: every running first-purchase offer shown in town
        {1, 0, {1}},     // paid: only the offer with a goal still to collect
        {1, 2, {3}},     // paid and every offer collected: the ordinary activities
        {2, 0, {3}},     // another value keeps no offer
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: 12 means paid 1 and first
        // goal 2.
        SCOPED_TRACE(c.paid * 10 + c.firstGoal);
        // Activities 1 and 2 are shown first-purchase offers, 3 is a shown ordinary one, 4 and 5
        // are the hidden counterparts and may not appear in any case. Goal 102 stays at state 2,
        // so with paid 1 only goal 101 decides: state 0 lists {1}, state 2 leaves no offer and the
        // list falls to {3}.
        activities({{1, 1, 1, 900, c.firstGoal}, {2, 1, 1, 900, 2}, {3, 0, 1, 900, 0}, {4, 0, 0, 900, 0},
                    {5, 1, 0, 900, 0}});
        myAccount->setHaspaid(c.paid);
        ActivityLayer* layer = ActivityLayer::createActivityLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(actids(layer), c.listed);
    }
}

TEST_F(AnnounceWindowTest, NoPromotionShowsOnlyTheNoneTextAndRunsNoCountdown) {
    // The single activity is ordinary and has show 0, so neither the first-purchase pass nor the
    // ordinary one finds anything.
    activities({{4, 0, 0, 900, 0}});
    myAccount->setHaspaid(0);
    ActivityLayer* layer = onScene(ActivityLayer::createActivityLayer());
    EXPECT_EQ(layer->getTable(), nullptr);
    EXPECT_EQ(labelText(layer, "none"), "TXT_ANNOUNCE_NONE_TIPS");
    EXPECT_FALSE(layer->isScheduled(ENGINE_SEL_SCHEDULE(ActivityLayer::eachSecondCallBack)));
}

TEST_F(AnnounceWindowTest, EndedCardLeavesTheRebuiltListAndATapOpensTheDetail) {
    activities({{3, 0, 1, 2, 0}, {6, 0, 1, 900, 0}});
    myAccount->setHaspaid(0);
    ActivityLayer* layer = onScene(ActivityLayer::createActivityLayer());
    ASSERT_NE(layer->getTable(), nullptr);
    EXPECT_EQ(actids(layer), (std::vector<int>{3, 6}));
    EXPECT_NE(labelText(card(layer->getTable(), 0), "lastTime"), "<none>");
    // Activity 3 ends after 2 seconds, so 3 seconds put it past its end while activity 6 still has
    // almost 900. The frames that follow give the scheduled callback time to notice.
    frames().clock().advance(3);
    frames().runFor(1.5);
    EXPECT_EQ(actids(layer), (std::vector<int>{6}));
    EXPECT_EQ(layer->getTable()->cellAtIndex(1), nullptr) << "the table was reloaded";

    // Index 0 belonged to activity 3 before the rebuild. Getting activity 6 shows that the tap
    // reads the new list.
    layer->doClickThing(0);
    auto* info = top<PetActivityInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getActivity()->getActid(), 6);
}

TEST_F(AnnounceWindowTest, FirstPurchaseCardShowsForever) {
    activities({{1, 1, 1, 900, 0}});
    myAccount->setHaspaid(0);
    ActivityLayer* layer = onScene(ActivityLayer::createActivityLayer());
    // The row does have an end, 900 seconds ahead, but the first-purchase flag takes precedence
    // over the countdown text.
    EXPECT_EQ(labelText(card(layer->getTable(), 0), "lastTime"), "TXT_BASE_END_TIME: TXT_BASE_FOREVER");
}

TEST_F(AnnounceWindowTest, AnnouncementCardsFollowTheManagersList) {
    // No announcements have been set yet, so this layer covers the empty case. It stays on the
    // scene beside the second one.
    AnnounceLayer* empty = onScene(AnnounceLayer::createAnnounceLayer());
    EXPECT_EQ(labelText(empty, "none"), "TXT_ANNOUNCE_NONE_TIPS");
    EXPECT_FALSE(empty->isScheduled(ENGINE_SEL_SCHEDULE(AnnounceLayer::eachSecondCallBack)));

    // Each entry covers one kind of card: the first has state 2 and gets the "hot" mark, the
    // second has type 1 and gets no title, the third has neither.
    announcements({{1, 2, 0, "TEXT", "", 0, "", 3600}, {2, 0, 1, "TEXT", "", 0, "", 3600}, {3, 0, 0, "TEXT", "", 0, "", 3600}});
    AnnounceLayer* layer = onScene(AnnounceLayer::createAnnounceLayer());
    ASSERT_EQ(layer->getList().size(), 3u);
    EXPECT_EQ(layer->getList()[1]->getAnnid(), 2);
    engine::Node* hot = card(layer->getTable(), 0);
    ASSERT_NE(hot, nullptr);
    ASSERT_NE(hot->getChildByName("hot"), nullptr);
    EXPECT_GT(hot->getChildByName("hot")->getPositionX(), hot->getChildByName("title")->getPositionX());
    EXPECT_EQ(card(layer->getTable(), 2)->getChildByName("hot"), nullptr);
    engine::Node* plain = card(layer->getTable(), 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getChildByName("title"), nullptr);
    // The card is 105 high inside a cell of 130, which leaves 25 between cards. Both pass through
    // the scale helper, so the check holds for either device size.
    EXPECT_FLOAT_EQ(plain->getContentSize().height, ScaleFactor::getIphoneIpadValue(105));
    EXPECT_FLOAT_EQ(layer->tableCellSizeForIndex(layer->getTable(), 1).height, ScaleFactor::getIphoneIpadValue(130));
}

TEST_F(AnnounceWindowTest, CardTapOpensTheTextOrTheShopOrNothing) {
    struct Case {
        Ann a;
        const char* opens;
    };
    // A text wins over the target: the first entry names the shop but opens the detail window.
    // Only with an empty content does the tap follow the target, and FUNCTION_MAP leads nowhere.
    const Case cases[] = {
        {{1, 0, 0, "TEXT", "FUNCTION_SHOP", 1502, "", 3600}, PetAnnounceInfo::kName},
        {{2, 0, 0, "", "FUNCTION_SHOP", 1502, "", 3600}, ShopLayer::kName},
        {{3, 0, 0, "", "FUNCTION_MAP", 1502, "", 3600}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.annid);
        announcements({c.a});
        AnnounceLayer* layer = onScene(AnnounceLayer::createAnnounceLayer());
        layer->doClickThing(0);
        BaseWindow* shown = WindowManager::getInstance()->getTopWindow();
        // No window and a null name both turn into an empty string, so the third case passes only
        // if nothing opened.
        EXPECT_EQ(shown != nullptr ? shown->getName() : std::string(), c.opens != nullptr ? c.opens : "");
        if (auto* shop = dynamic_cast<ShopLayer*>(shown)) {
            EXPECT_EQ(shop->getTab(), 1502);
        }
        // Without this the window of one case would still be on top when the next case looks.
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
}

TEST_F(AnnounceWindowTest, DetailButtonAndTextAreaFollowTheTarget) {
    struct Case {
        const char* go;
        const char* url;
        bool button;
        float height;
    };
    // Either kind of target is enough for the button. The button takes 91 from the text area: 378
    // without it, 287 with it.
    const Case cases[] = {{"", "", false, 378}, {"FUNCTION_SHOP", "", true, 287}, {"", "http://x", true, 287}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.go) + c.url);
        PetAnnounceInfo* w = PetAnnounceInfo::createObject(announce({1, 0, 0, "TEXT", c.go, 0, c.url, 3600}));
        ASSERT_NE(w, nullptr);
        w->getAnnounce()->release();  // the window holds its own reference
        EXPECT_EQ(w->getContent()->getChildByName("myBtn") != nullptr, c.button);
        auto* scroll = dynamic_cast<ScrollViewPet*>(w->getContent()->getChildByName("mybg")->getChildByName("scroll"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_FLOAT_EQ(scroll->getViewSize().height, ScaleFactor::getIphoneIpadValue(c.height));
    }
    EXPECT_EQ(PetAnnounceInfo::createObject(nullptr), nullptr);
}

TEST_F(AnnounceWindowTest, GoButtonBeforeTheEndOpensTheShopAndAfterItOnlyToasts) {
    announcements({{1, 0, 0, "TEXT", "FUNCTION_SHOP", 1502, "", 2}});
    ZQAnnounce* record = myAccount->getPAnnounceManager()->getAnnounceScVector().at(0);
    PetAnnounceInfo* w = PetAnnounceInfo::createObject(record);
    show(w);
    frames().clock().advance(3);
    // The manager is told to update by hand, so the record leaves its list while the window is
    // still showing it. The window must go on working from its own reference.
    myAccount->getPAnnounceManager()->updateAnnounce(now());
    ASSERT_TRUE(myAccount->getPAnnounceManager()->getAnnounceScVector().empty()) << "the manager dropped it";
    frames().runFor(1.5);
    EXPECT_EQ(labelText(w->getContent(), "timeLb"), "TXT_ANNOUNCE_ENDS_TIPS");
    engine::Node* go = w->getContent()->getChildByName("myBtn");
    ASSERT_NE(go, nullptr);
    // The button stays after the end and only its tag changes, which is why the tap below gives a
    // toast and leaves the window open.
    EXPECT_EQ(go->getTag(), PetAnnounceInfo::kEndedTag);
    tap(go);
    EXPECT_EQ(top<PetAnnounceInfo>(), w);
    EXPECT_EQ(ui_test::lastToastText(), "TXT_ANNOUNCE_ENDS_TIPS");
    EXPECT_EQ(lastToastColour(), (engine::Color3B{255, 0, 0}));

    // A second window, with an hour left, is shown over the ended one, so the test can tell
    // closing the pressed window from closing all of them.
    PetAnnounceInfo* running = PetAnnounceInfo::createObject(announce({2, 0, 0, "TEXT", "FUNCTION_SHOP", 1502, "", 3600}));
    running->getAnnounce()->release();
    show(running);
    tap(running->getContent()->getChildByName("myBtn"));
    frames().runFor(1.0);
    auto* shop = top<ShopLayer>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getTab(), 1502);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(PetAnnounceInfo::kName), w) << "only the pressed one closed";
}

TEST_F(AnnounceWindowTest, TabsSwitchTheLists) {
    PetAnnounce* w = PetAnnounce::createObject();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getMultiplex(), nullptr);
    EXPECT_NE(dynamic_cast<AnnounceLayer*>(w->getMultiplex()->getEnabledLayer()), nullptr);
    // The window is never shown, so no touch reaches the bar. The index is set first because the
    // handler receives nothing but the bar.
    w->getTabBar()->setTouchIndex(1);
    w->tableIndex(w->getTabBar());
    EXPECT_NE(dynamic_cast<ActivityLayer*>(w->getMultiplex()->getEnabledLayer()), nullptr);
}

}  // namespace
}  // namespace shop_test
