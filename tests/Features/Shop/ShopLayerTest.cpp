// Tests of the shop window through the touch entries and the frame driver, with the server clock pinned: modes and
// tabs, the badges, the entry events, the card touches, confirming a purchase, the bars and the claim of
// background store orders.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/UniqueID_Data.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Shop/ShopViewCell.h"
#include "Model/ZQUserCount.h"
#include "ShopFixture.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelProgressLayer.h"
#include "engine/base/Boxed.h"
#include "engine/text/Label.h"

namespace shop_test {
namespace {

class ShopLayerTest : public ShopTest {
protected:
    // Opens the shop with entry source 0 and waits out the slide-in, so that its cards can be
    // tapped at once. Mode 0 lists every class, 1008 the store goods and 1005 the energy goods.
    ShopLayer* open(int mode, int goodsClassId = 0) {
        ShopLayer* shop = ShopLayer::createShopLayer(mode, goodsClassId, 0, false);
        show(shop);
        return shop;
    }
    // The order is part of the result: goods come by falling sort value, so class 1501 with sorts
    // 3, 2 and 1 reads 100, 101, 102.
    static std::vector<int> goodsIds(const ShopLayer* shop) {
        std::vector<int> out;
        for (const ZQUserGoods* g : shop->getGoods()) out.push_back(g->getGoodsid());
        return out;
    }
    // A tab of another type reads "?", which keeps the positions of the others.
    static std::vector<std::string> tabTitles(const ShopLayer* shop) {
        std::vector<std::string> out;
        for (const engine::Node* tab : shop->getTabBar()->getTabs()) {
            const auto* button = dynamic_cast<const ButtonNormal*>(tab);
            out.push_back(button != nullptr ? button->getText() : "?");
        }
        return out;
    }
    // The two frames after closing let the windows go before the next case opens its own shop.
    void closeAll() {
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
};

TEST_F(ShopLayerTest, TheModeChoosesTheClassesAndGoodsAndAPresentPreselectedClassItsTab) {
    struct Case {
        const char* why;
        int mode;
        int preselect;
        int shopState;  // -2: no record
        bool chapterNew;
        std::vector<std::string> tabs;
        int tab;
        std::vector<int> goods;
    };
    const std::vector<std::string> all{"TXT_GEMS", "TXT_ENERGY", "TXT_OTHER"};
    // A shop that is locked, has no record or meets a new first chapter falls back to the store
    // goods: 102 is in class 1501 too but is paid in gems, so it is missing there. The energy mode
    // likewise drops 301, whose reward id is 1004 and not 1005. Class 1503 is the third, hence tab
    // 2; 1777 matches none and leaves tab 0.
    const Case cases[] = {
        {"every class, the first selected", 0, 0, 0, false, all, 0, {100, 101, 102}},
        {"a preselected class", 0, 1503, 0, false, all, 2, {1590, 200, 1520}},
        {"an absent class leaves the first tab", 0, 1777, 0, false, all, 0, {100, 101, 102}},
        {"the shop locked", 0, 1503, -1, false, {"TXT_GEMS"}, 0, {100, 101}},
        {"no shop record", 0, 0, -2, false, {"TXT_GEMS"}, 0, {100, 101}},
        {"the first chapter still new", 0, 0, 0, true, {"TXT_GEMS"}, 0, {100, 101}},
        {"the real-money goods", 1008, 0, 0, false, {"TXT_GEMS"}, 0, {100, 101}},
        {"the energy goods", 1005, 0, 0, false, {"TXT_ENERGY"}, 0, {300, 302}},
    };
    for (const Case& c : cases) {
        // An empty record list has to give the same result as a record in the locked state -1.
        if (c.shopState == -2) {
            functions({});
        } else {
            functions({{7000, "FUNCTION_SHOP", c.shopState}});
        }
        if (c.chapterNew) myAccount->addChapter(103, 0, 0, 1);
        ShopLayer* shop = open(c.mode, c.preselect);
        EXPECT_EQ(shop->getName(), ShopLayer::kName) << c.why;
        EXPECT_EQ(tabTitles(shop), c.tabs) << c.why;
        EXPECT_EQ(shop->getTableIndex(), c.tab) << c.why;
        EXPECT_EQ(goodsIds(shop), c.goods) << c.why;
        // Two cards a column; an odd count hides the last lower card.
        auto* last = dynamic_cast<ShopViewCell*>(shop->getGoodsList()->cellAtIndex((c.goods.size() - 1) / 2));
        ASSERT_NE(last, nullptr) << c.why;
        // Three goods give cell (3 - 1) / 2 = 1, whose lower card has nothing to show; two goods
        // give cell 0 with both cards in use.
        EXPECT_EQ(last->getItemButtonDown()->isVisible(), c.goods.size() % 2 == 0) << c.why;
        for (int id : c.goods) EXPECT_NE(shop->getShopItemForGoodsId(id), nullptr) << c.why << " " << id;
        closeAll();
        // Takes back the chapter added for one row, which would otherwise keep the later rows at
        // the store goods.
        myAccount->initChapters();
    }
}

TEST_F(ShopLayerTest, EachTabsBadgeCountsItsOwnClassesDailyRewards) {
    const int at = now();
    // A reward is due when its receive time has passed and its end time has not. This makes one
    // due goods in class 1501, two in 1502 and none in 1503; a badge fed from the total would read
    // 3.
    for (int id : {100, 300, 302}) {
        entry(id).setNextreceive(at - 10);
        entry(id).setEndtime(at + 1000);
    }
    struct Case {
        int mode;
        std::vector<int> badges;
    };
    for (const Case& c : {Case{1005, {2}}, Case{1008, {1}}, Case{0, {1, 2, 0}}}) {
        ShopLayer* shop = open(c.mode);
        std::vector<int> badges;
        for (const engine::Node* tab : shop->getTabBar()->getTabs()) {
            // A tab without a badge reads -1.
            badges.push_back(std::max(0, dynamic_cast<const ButtonNormal*>(tab)->getNumber()));
        }
        EXPECT_EQ(badges, c.badges) << c.mode;
        closeAll();
    }
}

TEST_F(ShopLayerTest, TheEntryPointIsLoggedByName) {
    const char* names[] = {"",        "fromChickenTab", "fromGemsTab", "fromHammerTab", "fromBuilding",
                           "fromBuildingGem", "fromBuildingHeart", "fromVip", "fromAcademy", "fromPocket"};
    // The source number is the index into the names; 0 has no name and must log nothing. Creating
    // the shop is enough for the event, so it is not shown here.
    for (int source = 0; source < 10; ++source) {
        // An event left from the preceding source would still be there for logged() to find.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        ShopLayer* shop = ShopLayer::createShopLayer(1008, 0, source, false);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getSource(), source);
        if (source == 0) {
            EXPECT_FALSE(logged("EnterShop")) << source;
        } else {
            EXPECT_TRUE(logged("EnterShop", {"shopSource", names[source]})) << source;
        }
    }
}

TEST_F(ShopLayerTest, ACardTouchRunsTheChecksInOrderAndTheFirstThatHoldsEndsIt) {
    const engine::Color3B red{255, 0, 0}, orange{242, 146, 40}, blue{170, 249, 255};
    struct Case {
        const char* why;
        int mode;
        int preselect;
        int goodsid;
        std::function<void(ZQUserGoods&, int now)> state;
        std::string toast;
        engine::Color3B colour;
        std::vector<std::vector<int32_t>> claimed;
        bool confirm;
    };
    const auto none = [](ZQUserGoods&, int) {};
    // The rows follow the order of the checks, and two of them meet several conditions at once to
    // prove it. The VIP-limit row also has a reward not yet due and a purchase in progress; the
    // row with the due reward also has a cooldown still running. An empty toast stands for a touch
    // that passes all checks and asks for confirmation.
    const Case cases[] = {
        {"the work queues at their maximum", 0, 1503, 200, [](ZQUserGoods&, int) { myAccount->setWorkqueue(3); },
         "TXT_WORK_QUEUE_MAX_TIPS", red, {}, false},
        {"the energy goods at the VIP limit, before any time check", 1005, 0, 300,
         [](ZQUserGoods& g, int at) {
             // The limit at VIP 0 is 2 a day, so a count of 2 reaches it; the later row with 1
             // stays below and gets the confirmation.
             myAccount->getUserCount()->setDailybuychicken(2);
             g.setNextreceive(at + 10);
             g.setEndtime(at + 10);
             g.setIsTouch(false);
         },
         "TXT_SHOP_CHICKEN_BUY_MAX_TIPS", red, {}, false},
        {"today's reward taken", 1005, 0, 302,
         [](ZQUserGoods& g, int at) {
             // The reward period still runs but the next receive time lies ahead, so today's share
             // is gone. In the claim row that time is one second past.
             g.setNextreceive(at + 10);
             g.setEndtime(at + 10);
         },
         "TXT_SHOP_GOODS_RECEIVE_COOLDOWN", red, {}, false},
        {"a store purchase in progress", 1005, 0, 302, [](ZQUserGoods& g, int) { g.setIsTouch(false); },
         "TXT_SHOP_BUY_GEMS_PENDING", orange, {}, false},
        {"the daily reward due is claimed, not bought", 1005, 0, 302,
         [](ZQUserGoods& g, int at) {
             g.setNextreceive(at - 1);
             g.setEndtime(at + 100);
             g.setCooldown(at + 100);
         },
         "TXT_RECEIVE_SUCCESS", blue, {{kUid, 302}}, false},
        {"cooling down", 1005, 0, 302, [](ZQUserGoods& g, int at) { g.setCooldown(at + 5); },
         "TXT_SHOP_GOODS_IS_COOLDOWN", red, {}, false},
        {"an energy goods below the limit asks", 1005, 0, 300,
         [](ZQUserGoods&, int) { myAccount->getUserCount()->setDailybuychicken(1); }, "", red, {}, true},
        {"a gem goods asks", 0, 0, 102, none, "", red, {}, true},
    };
    for (const Case& c : cases) {
        DispatchMessageManager::destroy_dmm();
        // The rows that ask expect no toast, so one from an earlier row must not remain.
        ClewFont::getInstance()->reset();
        myAccount->setWorkqueue(1);
        myAccount->getUserCount()->setDailybuychicken(0);
        // The goods are rebuilt first and changed afterwards; the other way round the row's times
        // and flags would be lost.
        goods().initUserGoodsAllVector();
        c.state(entry(c.goodsid), now());
        ShopLayer* shop = open(c.mode, c.preselect);
        ShopItemButton* card = shop->getShopItemForGoodsId(c.goodsid);
        ASSERT_NE(card, nullptr) << c.why;
        tap(card);
        EXPECT_EQ(ui_test::lastToastText(), c.toast) << c.why;
        if (!c.toast.empty()) {
            EXPECT_EQ(lastToastColour(), c.colour) << c.why;
        }
        // Request 326710 claims a reward and 326683 buys. The touch alone buys in none of the
        // rows: those that ask only open the dialog.
        EXPECT_EQ(sent(326710), c.claimed) << c.why;
        EXPECT_TRUE(sent(326683).empty()) << c.why;
        EXPECT_EQ(shop->getConfirmDialog() != nullptr, c.confirm) << c.why;
        closeAll();
    }
}

TEST_F(ShopLayerTest, ACardOnItsInfoSideFlipsBack) {
    ShopLayer* shop = open(0, 1503);
    ShopItemButton* card = shop->getShopItemForGoodsId(1520);
    ASSERT_NE(card, nullptr);
    // The second that follows lets the flip finish. A tap on the front of a gem goods would open
    // the confirmation; on the info side it is spent on turning the card back.
    card->infoTouch();
    frames().runFor(1.0);
    ASSERT_TRUE(card->getIsShowInfo());
    tap(card);
    frames().runFor(1.0);
    EXPECT_FALSE(card->getIsShowInfo());
    EXPECT_EQ(shop->getConfirmDialog(), nullptr);
}

TEST_F(ShopLayerTest, AStoreGoodsStartsTheStorePurchase) {
    ShopLayer* shop = open(1008);
    ASSERT_NE(shop->getCloseButton(), nullptr);
    // Goods 100 has the store pay mode 1008, so the touch goes to the purchase without a
    // confirmation, and the close button changes to type 1.
    tap(shop->getShopItemForGoodsId(100));
    EXPECT_EQ(shop->getCloseButton()->getButtonType(), 1);
    EXPECT_TRUE(logged("touchIAPItem", {"goodsid", "100"}));
    EXPECT_EQ(shop->getConfirmDialog(), nullptr);
}

TEST_F(ShopLayerTest, TheConfirmationShowsThePriceOrFreeAndBuysWithThePayModeResource) {
    struct Case {
        const char* why;
        int preselect;
        int goodsid;
        int gems;
        int buytimes;
        std::string caption;
        bool red;
        bool bought;
        int gemsAfter;
    };
    // Goods 102 costs 30, so 29 gems fall short and 30 are just enough. Goods 1590 is free while
    // its buytimes is 0 and costs 12 once it has been bought.
    const Case cases[] = {
        {"short of gems: the prompt, nothing sent", 1501, 102, 29, 0, "30", true, false, 29},
        {"exactly enough", 1501, 102, 30, 0, "30", false, true, 0},
        {"a first-free goods costs nothing once", 1503, 1590, 0, 0, "TXT_BASE_FREE", false, true, 0},
        {"a first-free goods bought before", 1503, 1590, 12, 1, "12", false, true, 0},
        {"the work-queue goods at the queue price", 1503, 200, 20, 0, "999", true, true, 0},
    };
    for (const Case& c : cases) {
        DispatchMessageManager::destroy_dmm();
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        goods().initUserGoodsAllVector();
        entry(c.goodsid).setBuytimes(c.buytimes);
        // With one work queue owned the next is the second, which the globals price at 20 gems;
        // that is why the last row goes from 20 to 0.
        myAccount->setWorkqueue(1);
        myAccount->setGems(c.gems);
        ShopLayer* shop = open(0, c.preselect);
        tap(shop->getShopItemForGoodsId(c.goodsid));
        CommonDialog* confirm = shop->getConfirmDialog();
        ASSERT_NE(confirm, nullptr) << c.why;
        frames().runFor(1.0);
        // Goods 102 takes its name from the text table, NAME_FREE has no text there and shows as
        // its key, and goods 200 has no name, which leaves "Buy ?".
        const std::string name = c.goodsid == 102 ? "Gem pack" : c.goodsid == 1590 ? "NAME_FREE" : "";
        EXPECT_EQ(confirm->getTextLabel()->getString(), "Buy " + name + "?") << c.why;
        // The type of the button tells the cases apart: a price stands on a ButtonWithResCenter, a
        // free purchase on a plain ButtonNormal without a price colour to check. Called without an
        // argument, setText() hands back the caption.
        if (auto* priced = dynamic_cast<ButtonWithResCenter*>(confirm->getLeftButton())) {
            EXPECT_EQ(priced->setText(), c.caption) << c.why;
            // The parentheses around the colour are needed, because the macro would split the
            // braces at their commas.
            EXPECT_EQ(priced->getLabel()->getColor() == (engine::Color3B{255, 0, 0}), c.red) << c.why;
        } else {
            auto* free = dynamic_cast<ButtonNormal*>(confirm->getLeftButton());
            ASSERT_NE(free, nullptr) << c.why;
            EXPECT_EQ(free->getText(), c.caption) << c.why;
        }
        tap(confirm->getLeftButton());
        frames().runFor(1.0);
        EXPECT_EQ(shop->getConfirmDialog(), nullptr) << c.why;
        // The confirmation is gone either way. A purchase leaves the shop on top, while a
        // shortfall puts the prompt over it, marked as coming from the shop.
        if (c.bought) {
            EXPECT_EQ(sent(326683), (std::vector<std::vector<int32_t>>{{kUid, c.goodsid}})) << c.why;
            EXPECT_EQ(ui_test::lastToastText(), "TXT_BUY_SUCCESS") << c.why;
            EXPECT_TRUE(logged("BuyItemInShop", {"goodsid", std::to_string(c.goodsid), "gcid", std::to_string(c.preselect)}))
                << c.why;
            EXPECT_EQ(top<ShopLayer>(), shop) << c.why;
        } else {
            EXPECT_TRUE(sent(326683).empty()) << c.why;
            auto* prompt = top<GotoShopLayer>();
            ASSERT_NE(prompt, nullptr) << c.why;
            EXPECT_TRUE(prompt->getFromShop()) << c.why;
        }
        // No reply is fed in, so the gems are already taken when the request is queued; the row
        // that falls short keeps its 29.
        EXPECT_EQ(myAccount->getGems(), c.gemsAfter) << c.why;
        closeAll();
    }
}

TEST_F(ShopLayerTest, TheFirstFreePurchaseEndsTheShopStageOfTheTutorial) {
    // Stage 101 is the starting point, and buying goods 1590 must move the account to 102. The
    // purchase is the free first one, so no gems are set.
    myAccount->setNewuser(101, false, false);
    steps.arm(1010040);
    ShopLayer* shop = open(0, 1503);
    tap(shop->getShopItemForGoodsId(1590));
    ASSERT_NE(shop->getConfirmDialog(), nullptr);
    frames().runFor(1.0);
    tap(shop->getConfirmDialog()->getLeftButton());
    EXPECT_EQ(myAccount->getNewuser(), 102);
    const std::vector<std::string> entries = steps.entries();
    // Other steps may be recorded as well, so the entry is searched for instead of comparing the
    // whole list.
    EXPECT_NE(std::find(entries.begin(), entries.end(), "novice:1010040"), entries.end());
}

TEST_F(ShopLayerTest, TheAccountNotificationsResetTheirBars) {
    myAccount->setMaxChicken(40);
    myAccount->setChicken(5);
    ShopLayer* shop = open(1008);
    // The account changes after the shop has opened, so the new numbers cannot come from the
    // opening. The notifications carry no value: the bars have to fetch it from the account.
    myAccount->setGems(1234);
    myAccount->setGcoin(77);
    myAccount->setMaxChicken(50);
    myAccount->setChicken(9);
    auto* centre = engine::NotificationCenter::getInstance();
    for (const char* name : {"account_gems", "account_gcoin", "account_energy"}) centre->postNotification(name);
    frames().run(3 * LabelProgressLayer::kCountFrames);  // the numbers count up frame by frame
    // The bars are found by position: 1 is gcoin, 3 energy and 4 gems. Their presence is checked
    // first because the lines below dereference them.
    for (int bar = 0; bar < 5; ++bar) ASSERT_NE(shop->getBar(bar), nullptr) << bar;
    EXPECT_EQ(shop->getBar(4)->getCurrentCount(), 1234);
    EXPECT_EQ(shop->getBar(1)->getCurrentCount(), 77);
    LabelProgressLayer* energy = shop->getBar(3);
    EXPECT_EQ(energy->getMaxCount(), 50);
    EXPECT_EQ(energy->getCurrentCount(), 9);
    EXPECT_EQ(energy->getBodyText(), "9/50");
}

TEST_F(ShopLayerTest, DestroyingTheShopClaimsEachPendingStoreOrderOnceAndEmptiesTheList) {
    UniqueID_Data* state = UniqueID_Data::getInstance();
    // The list belongs to a shared instance, so orders left there earlier would be claimed too.
    state->clearPendingPurchaseId();
    state->addPendingPurchaseId("4711");
    // Order ids are text in the list but a number in the request: "12ab" is read up to its first
    // letter and goes out as 12.
    state->addPendingPurchaseId("12ab");
    open(1008);
    closeAll();
    EXPECT_EQ(sent(326711), (std::vector<std::vector<int32_t>>{{kUid, 4711}, {kUid, 12}}));
    // The emptied list keeps the next shop from claiming the same orders again.
    EXPECT_TRUE(state->getPendingPurchaseId().empty());
}

}  // namespace
}  // namespace shop_test

namespace shop_test {
namespace {

class ShopTutorialTest : public ShopTest {};

TEST_F(ShopTutorialTest, TheGiftTipPointsTheHandAtItsGoodsAfterTheSlideIn) {
    ShopLayer* shop = ShopLayer::createShopLayer(0, 1503, 5, true);
    ASSERT_NE(shop, nullptr);
    // Posted between creation and show(), so the shop can do no more than remember the goods id;
    // the hand is placed once the slide-in is over.
    engine::NotificationCenter::getInstance()->postNotification("Gems_And_Hearts_Arrow", engine::Integer::create(1520));
    EXPECT_TRUE(shop->getGemsAndHearts());
    EXPECT_EQ(shop->getMgoodsId(), 1520);
    show(shop);
    ShopItemButton* card = shop->getShopItemForGoodsId(1520);
    ASSERT_NE(card, nullptr);
    const engine::Node* hand = ArrowsSprite::getInstance()->getHand();
    ASSERT_NE(hand, nullptr);
    // With the scene as its parent, the hand's position can be compared with world coordinates
    // directly.
    EXPECT_EQ(hand->getParent(), scene);
    const engine::Vec2 centre = card->getParent()->convertToWorldSpace(card->getPosition());
    // The hand's tap loop moves it up and down from 60 above the card's top edge.
    EXPECT_EQ(hand->getPositionX(), centre.x);
    EXPECT_GT(hand->getPositionY(), centre.y + card->getBoundingBox().size.height / 2);
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield(), nullptr);
    EXPECT_EQ(ArrowsSprite::getInstance()->getMask(), nullptr);
    // The remembered id is used up when the hand is placed, and 0 means that none is waiting.
    EXPECT_EQ(shop->getMgoodsId(), 0);
}

TEST_F(ShopTutorialTest, TheShopReportsItsStepsToTheScripts) {
    struct Case {
        const char* why;
        int step;
        int stage;
        enum { kNothing, kSecondTab, kClose } act;
        std::string entry;
    };
    // The first row needs stage 101, the others run at stage 0. The prefix of the entry tells
    // which script took the step, the tutorial or the feature guide.
    const Case cases[] = {
        {"entering at the shop stage", 1010010, 101, Case::kNothing, "novice:1010010"},
        {"a tab tap", 1010020, 0, Case::kSecondTab, "novice:1010020"},
        {"the close button to a running feature guide", 1040010, 0, Case::kClose, "guide:1040010"},
    };
    for (const Case& c : cases) {
        myAccount->setNewuser(c.stage, false, false);
        // Armed before the shop is created, because the first row's step is reported while the
        // shop opens.
        steps.arm(c.step);
        ShopLayer* shop = ShopLayer::createShopLayer(0, 0, 0, false);
        show(shop);
        if (c.act == Case::kSecondTab) tap(shop->getTabBar()->getTabs()[1]);
        if (c.act == Case::kClose) tap(shop->getCloseButton());
        const std::vector<std::string> entries = steps.entries();
        EXPECT_NE(std::find(entries.begin(), entries.end(), c.entry), entries.end()) << c.why;
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
}

}  // namespace
}  // namespace shop_test
