// Shop, item and purchase requests: items, resources, goods and their reward modes, the store confirmation.
#include "Net/ProtocolFamilyFixture.h"

#include "Model/ActivityManager.h"
#include "Model/GoodsManager.h"
#include "Model/ZQUserActivityCount.h"
#include "Model/ZQUserGoods.h"
#include "Net/StoreClaims.h"
#include "support/fakes/Frame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace protocol_test {
namespace {

using engine::test::BodyWriter;

// Checks what buying, selling, using and claiming do to the account, and how the store's
// confirmation is credited. The table passed to run() covers requests that predict their effect at
// once. Store purchases take a longer path: requestIapPoid sends a claim, the confirmation 391989
// uses that claim up, rewards, purchase count, analytics and toast are applied, and the notes
// follow in the next frame. A confirmation without an outstanding claim is ignored, so the tests
// call claim() or requestIapPoid before the deliveries that should count.
const std::vector<std::string> kShopNotes = {"IOSiAP_BUY", "ACTIVITY_IAP"};
// Toast colours compared with toasts(): red for the work-queue notice, blue for both outcomes of a
// store confirmation.
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kBlue(170, 249, 255);

class ShopTest : public ProtocolEnv {
protected:
    // Returns a reference to the account's own row, so the goodsid must exist; goods 400 is the
    // unknown one and is checked through the wallet instead.
    static ZQUserGoods& goods(int goodsid) {
        return *account()->getPGoodsManager()->getGoodsInfoProhibitForGoodsid(goodsid);
    }
    static int coins() { return account()->getGcoin(); }
    static int gems() { return account()->getGems(); }
    static void wallet(int gemsHeld, int coinsHeld) {
        account()->setGems(gemsHeld);
        account()->setGcoin(coinsHeld);
    }
    // The body of answer 391989: the result first, 0 for a completed purchase, then the goods. The
    // short-body test leaves the second word out.
    static std::vector<uint8_t> confirmation(int result, int goodsid) {
        return BodyWriter().i32(result).i32(goodsid).take();
    }
    /** Claims a store order of its own, as the store bridge does after a receipt check, so one answer is awaited. */
    static void claim() {
        // Static, so the numbers go on from 7001 through the whole run: a number used twice would
        // not be claimed again, and the answer delivered next would find no claim.
        static int order = 7000;
        OperationSceneServerLogic::requestIapPoid(++order);
    }
};

TEST_F(ShopTest, EachRequestSendsItsFrameAndAppliesItsEffect) {
    run(
        {
            {"selling 3 of sellprice 15",
             [] {
                 pocket().addUserItem(3005, 5);
                 wallet(0, 100);
             },
             [] { OperationSceneServerLogic::requestSellItem(3005, 3); },
             {{326662, {3005, 3}}},
             {},
             {},
             [] {
                 // Three at 15 each add 45 to the 100 coins. In the next row nothing is held: the
                 // frame still goes out, the coins stay.
                 EXPECT_EQ(coins(), 145);
                 EXPECT_EQ(held(3005), 2);
             }},
            {"selling an item not held",
             [] { wallet(0, 100); },
             [] { OperationSceneServerLogic::requestSellItem(3005, 3); },
             {{326662, {3005, 3}}},
             {},
             {},
             [] { EXPECT_EQ(coins(), 100); }},
            {"using applies the three effects",
             [] {
                 pocket().addUserItem(3005, 1);
                 wallet(10, 100);
             },
             [] { OperationSceneServerLogic::requestUseItem(3005); },
             {{326670, {3005}}},
             {},
             {},
             [] {
                 // One use gives 7 coins, two of item 3007 and 1 gem, and takes the used item from
                 // the pocket.
                 EXPECT_EQ(coins(), 107);
                 EXPECT_EQ(held(3007), 2);
                 EXPECT_EQ(gems(), 11);
                 EXPECT_EQ(held(3005), 0);
             }},
            {"buying items with gems",
             [] { wallet(50, 0); },
             [] { OperationSceneServerLogic::requestGemsBuyItem(3005, 2); },
             {{326672, {3005, 2}}},
             {},
             {},
             [] {
                 EXPECT_EQ(held(3005), 2);
                 EXPECT_EQ(gems(), 42);
                 const std::vector<std::string> got = takeAnalytics();
                 EXPECT_EQ(got, std::vector<std::string>{event("GemsBuyItem", {{"iiid", "3005"}})});
             }},
            {"buying hearts",
             [] {
                 wallet(50, 0);
                 account()->setHeart(1);
             },
             [] { OperationSceneServerLogic::requestGemsBuyResource(1004, 10); },
             {{326667, {1004, 10}}},
             {},
             {},
             [] {
                 // The bought hearts are added to the one held, while getBuyheart counts what was
                 // bought: 10, not 11.
                 EXPECT_EQ(account()->getHeart(), 11);
                 EXPECT_EQ(counts().getBuyheart(), 10);
                 EXPECT_EQ(gems(), 47);
             }},
            {"buying energy",
             [] { wallet(50, 0); },
             [] { OperationSceneServerLogic::requestGemsBuyResource(1005, 101); },
             {{326667, {1005, 101}}},
             {},
             {},
             [] {
                 EXPECT_EQ(account()->getChicken(), 101);
                 EXPECT_EQ(counts().getBuychicken(), 101);
                 EXPECT_EQ(gems(), 45);
             }},
            {"buying coins counts nothing",
             [] { wallet(50, 0); },
             [] { OperationSceneServerLogic::requestGemsBuyResource(1002, 1000); },
             {{326667, {1002, 1000}}},
             {},
             {},
             [] {
                 EXPECT_EQ(coins(), 1000);
                 EXPECT_EQ(counts().getBuyheart() + counts().getBuychicken(), 0);
                 EXPECT_EQ(gems(), 25);
             }},
            {"buying goods sends 326683",
             [] { wallet(50, 0); },
             [] { OperationSceneServerLogic::requestBuyGoods(101, true); },
             {{326683, {101}}},
             {},
             {},
             [] {
                 // Goods 101 cost 30 gems. The end of the subscription is counted from actTime():
                 // two days of 86400 seconds.
                 EXPECT_EQ(gems(), 20);
                 EXPECT_EQ(held(3005), 1);
                 EXPECT_EQ(goods(101).getBuytimes(), 1);
                 EXPECT_EQ(goods(101).getEndtime(), actTime() + 2 * 86400) << "a subscription of get2day days";
             }},
            {"buying goods locally only",
             [] { wallet(50, 0); },
             [] { OperationSceneServerLogic::requestBuyGoods(101, false); },
             {},
             {},
             {},
             [] {
                 // With false the frame is left out, while price and purchase count are the same
                 // as in the row above.
                 EXPECT_EQ(gems(), 20);
                 EXPECT_EQ(goods(101).getBuytimes(), 1);
             }},
            {"unknown goods",
             [] { wallet(50, 50); },
             [] { OperationSceneServerLogic::requestBuyGoods(400, true); },
             {},
             {},
             {},
             [] {
                 EXPECT_EQ(gems(), 50);
                 EXPECT_EQ(coins(), 50);
             }},
            {"the work-queue goods add a queue",
             [] {
                 wallet(50, 0);
                 account()->setWorkqueue(1);
             },
             [] { OperationSceneServerLogic::requestBuyGoods(200, true); },
             {{326683, {200}}},
             {},
             {},
             [] {
                 // The queues go from 1 to 2 for 20 gems, and the row's own reward, one of item
                 // 3007, is granted as well.
                 EXPECT_EQ(account()->getWorkqueue(), 2);
                 EXPECT_EQ(gems(), 30) << "the second queue's price, not the row's";
                 EXPECT_EQ(held(3007), 1);
             }},
            {"the daily part of a subscription",
             [] { wallet(0, 0); },
             [] { OperationSceneServerLogic::requestEverydayReceive(101); },
             {{326710, {101}}},
             {},
             {},
             [] {
                 EXPECT_EQ(gems(), 10);
                 EXPECT_EQ(goods(101).getNextreceive(), actTime() + 86400);
             }},
            {"the daily part of unknown goods",
             nullptr,
             [] { OperationSceneServerLogic::requestEverydayReceive(400); },
             {},
             {},
             {},
             nullptr},
            {"claiming a store order",
             nullptr,
             [] { OperationSceneServerLogic::requestIapPoid(77); },
             {{326711, {77}}},
             {},
             {},
             nullptr},
        },
        kShopNotes);
}

TEST_F(ShopTest, RewardModesOverTwoPurchases) {
    // 100: get1 60 gems, get2 first purchase only 5 coins, get3 every purchase 2 of 3007 (not with
    // the first purchase's get2). 300: free once, then 40 coins; 20 energy each time.
    wallet(0, 100);
    // Goods 100 take nothing from the wallet: the 100 coins become 105 through the first-purchase
    // reward alone.
    OperationSceneServerLogic::requestBuyGoods(100, true);
    EXPECT_EQ(gems(), 60);
    EXPECT_EQ(coins(), 105);
    EXPECT_EQ(held(3007), 0);
    OperationSceneServerLogic::requestBuyGoods(100, true);
    EXPECT_EQ(gems(), 120);
    // The first-purchase coins are not paid again, and the items held back the first time arrive
    // now.
    EXPECT_EQ(coins(), 105);
    EXPECT_EQ(held(3007), 2);
    EXPECT_EQ(goods(100).getBuytimes(), 2);
    // The cooldown is stored as an end time, 5 seconds after the purchase, not as a length.
    EXPECT_EQ(goods(100).getCooldown(), kNow + 5);
    EXPECT_EQ(goods(100).getLasttime(), kNow);

    // Continues on the same account, so the 105 coins left over are what the second purchase of
    // goods 300 takes its 40 from.
    OperationSceneServerLogic::requestBuyGoods(300, true);
    EXPECT_EQ(coins(), 105) << "free on the first purchase";
    EXPECT_EQ(account()->getChicken(), 20);
    // getBuychicken adds up the energy, 20 here, while getDailybuychicken counts purchases, 1 and
    // then 2.
    EXPECT_EQ(counts().getBuychicken(), 20);
    EXPECT_EQ(counts().getDailybuychicken(), 1);
    OperationSceneServerLogic::requestBuyGoods(300, true);
    EXPECT_EQ(coins(), 65);
    EXPECT_EQ(counts().getDailybuychicken(), 2);
}

TEST_F(ShopTest, WorkQueueGoodsAtTheMaximumShowTheNoticeAndChangeNothing) {
    // Three queues are the maximum. The refusal leaves no charge, reward, purchase count or frame
    // behind, and it holds in the local mode too; one toast is expected in each round.
    for (const bool send : {true, false}) {
        SCOPED_TRACE(send);
        freshAccount();
        wallet(50, 0);
        account()->setWorkqueue(3);
        OperationSceneServerLogic::requestBuyGoods(200, send);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(account()->getWorkqueue(), 3);
        EXPECT_EQ(gems(), 50);
        EXPECT_EQ(goods(200).getBuytimes(), 0);
        EXPECT_EQ(held(3007), 0);
        EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{"TXT_WORK_QUEUE_MAX_TIPS", kRed}}));
    }
}

TEST_F(ShopTest, StoreConfirmation) {
    struct Case {
        const char* name;
        int result, goodsid;
        int buysBefore;  // of goods 100
        int gemsAfter, coinsAfter, itemsAfter, buytimesAfter;
        std::vector<std::string> finished;
        std::vector<Note> nextFrame;
        const char* toast;
        engine::Color3B colour;
        std::string analytics;
    };
    const std::vector<Note> credited = {n("IOSiAP_BUY", 1), n("ACTIVITY_IAP")};
    // The shop's store goods and the activity's wait are freed however the purchase ends.
    const std::vector<Note> uncredited = {n("IOSiAP_BUY"), n("ACTIVITY_IAP")};
    // Goods 100 give 60 gems each time. With no purchase before come 5 coins, with one before come
    // two of item 3007 instead, as in the reward-mode test.
    const std::vector<Case> cases = {
        {"a refusal",
         5,
         100,
         0,
         0,
         0,
         0,
         0,
         {},
         uncredited,
         "TXT_SHOP_IAP_GENERAL_ERROR",
         kBlue,
         event("IAPFailed", {{"goodsid", "100"}, {"status", "5"}})},
        {"the first purchase",
         0,
         100,
         0,
         60,
         5,
         0,
         1,
         {"p.gems"},
         credited,
         "TXT_BUY_SUCCESS",
         kBlue,
         event("IAPSuccessful", {{"goodsid", "100"}})},
        {"a later purchase",
         0,
         100,
         1,
         60,
         0,
         2,
         2,
         {"p.gems"},
         credited,
         "TXT_BUY_SUCCESS",
         kBlue,
         event("IAPSuccessful", {{"goodsid", "100"}})},
        {"unknown goods",
         0,
         400,
         0,
         0,
         0,
         0,
         0,
         {},
         uncredited,
         "TXT_BUY_SUCCESS",
         kBlue,
         event("IAPSuccessful", {{"goodsid", "400"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        // Empties the analytics list, so the comparison below sees what this confirmation reports
        // and nothing from an earlier case.
        takeAnalytics();
        goods(100).setBuytimes(c.buysBefore);
        // Without an outstanding claim the answer would be ignored and no toast or event would
        // appear.
        claim();
        NoteLog log(kShopNotes);
        deliver(391989, confirmation(c.result, c.goodsid));
        EXPECT_TRUE(log.notes().empty());
        frames().step();
        EXPECT_EQ(log.take(), c.nextFrame);
        EXPECT_EQ(gems(), c.gemsAfter);
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_EQ(held(3007), c.itemsAfter);
        // Reads goods 100 in each case. A confirmation for other goods must leave the count at
        // buysBefore; for goods 100 buytimesAfter already includes it, so a later purchase goes
        // from 1 to 2.
        EXPECT_EQ(goods(100).getBuytimes(), c.buytimesAfter + (c.goodsid == 100 ? 0 : c.buysBefore));
        EXPECT_EQ(finishedTransactions(), c.finished);
        EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, engine::Color3B>>{{c.toast, c.colour}}));
        EXPECT_EQ(takeAnalytics(), std::vector<std::string>{c.analytics});
        // Result 0 alone is not enough: the charge counters move when the goods are known as well,
        // though the success toast and event appear for unknown goods too.
        const bool credits = c.result == 0 && c.goodsid == 100;
        EXPECT_EQ(counts().getPaydollar(), credits ? 99 : 0);
        EXPECT_EQ(counts().getBuygems(), credits ? 60 : 0);
        // The charge also counts for activity 4. Its record may be absent while nothing was
        // credited, which is read as 0.
        const ZQUserActivityCount* sum = account()->getPActivityManager()->getUserActivityCountGoalsgetForActid(4);
        EXPECT_EQ(sum ? sum->getChargesum() : 0, credits ? 99 : 0);
    }
}

TEST_F(ShopTest, AStoreConfirmationCutShortCreditsAndShowsNothing) {
    // One body is empty and one stops after a result of 0, which by itself reads as a success.
    // Without the goodsid there is nothing to credit, so neither toast nor event appears.
    for (const std::vector<uint8_t>& body : {std::vector<uint8_t>{}, BodyWriter().i32(0).take()}) {
        SCOPED_TRACE(body.size());
        freshAccount();
        takeAnalytics();
        wallet(0, 0);
        // Keeps a claim outstanding, so the body's length is what stops the credit, not a missing
        // claim.
        claim();
        deliver(391989, body);
        frames().step();
        EXPECT_EQ(gems(), 0);
        EXPECT_EQ(goods(100).getBuytimes(), 0);
        EXPECT_TRUE(finishedTransactions().empty());
        EXPECT_TRUE(toasts().empty());
        EXPECT_TRUE(takeAnalytics().empty());
        EXPECT_EQ(counts().getPaydollar(), 0);
    }
}

TEST_F(ShopTest, StoreConfirmationGrantsNoItemsOfTheFirstRewardAndEndsASubscriptionOnlyOnTheFirstPurchase) {
    wallet(0, 0);
    claim();
    deliver(391989, confirmation(0, 101));
    EXPECT_EQ(held(3005), 0) << "the first reward is an item";
    EXPECT_EQ(gems(), 0) << "no price is paid";
    const int firstEnd = goods(101).getEndtime();
    EXPECT_GE(firstEnd, kNow + 2 * 86400);
    goods(101).setEndtime(kNow + 50);  // still running, so the goods manager leaves it too
    // The second answer needs a claim of its own, as the first answer used up the earlier one.
    claim();
    deliver(391989, confirmation(0, 101));
    EXPECT_EQ(goods(101).getEndtime(), kNow + 50) << "the second purchase sets no subscription end of its own";
    EXPECT_EQ(finishedTransactions(), (std::vector<std::string>{"p.sub", "p.sub"}));
}

TEST_F(ShopTest, EachClaimTakesOneAnswerAndAnOrderIsClaimedOncePerSession) {
    wallet(0, 0);
    OperationSceneServerLogic::requestIapPoid(77);
    NoteLog log(kShopNotes);
    // The answer of the one claim, repeated on the way: 60 gems once.
    for (int i = 0; i < 3; ++i) deliver(391989, confirmation(0, 100));
    frames().step();
    EXPECT_EQ(gems(), 60);
    EXPECT_EQ(goods(100).getBuytimes(), 1);
    EXPECT_EQ(finishedTransactions(), std::vector<std::string>{"p.gems"});
    EXPECT_EQ(log.take(), (std::vector<Note>{n("IOSiAP_BUY", 1), n("ACTIVITY_IAP")}));
    const std::vector<std::string> lines = logs().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "stage: store answer with no claim outstanding ignored"), 2);

    // The store reports the same purchase again: the order is not claimed twice, and what waits is freed.
    OperationSceneServerLogic::requestIapPoid(77);
    frames().step();
    // Still the single frame from the first claim: the repeated order sent none.
    EXPECT_EQ(sent(), (std::vector<Sent>{{326711, {77}}}));
    EXPECT_EQ(log.take(), (std::vector<Note>{n("IOSiAP_BUY"), n("ACTIVITY_IAP")}));
    EXPECT_TRUE(logs().contains("stage: store order 77 claimed before, not again"));

    // Two claims in flight take one answer each, a refusal included; a third answer credits nothing.
    OperationSceneServerLogic::requestIapPoid(78);
    OperationSceneServerLogic::requestIapPoid(79);
    deliver(391989, confirmation(0, 100));
    deliver(391989, confirmation(3, 100));
    deliver(391989, confirmation(0, 100));
    // 60 from before plus 60 from the first answer. The refusal takes the second claim, so the
    // third answer finds none; had the refusal left its claim open, the total would be 180.
    EXPECT_EQ(gems(), 120);
    EXPECT_EQ(DispatchMessageManager::getInstance()->storeClaims().outstanding(), 0u);
}

}  // namespace
}  // namespace protocol_test
