// Shop goods tests: sale versus full lists, class order, daily-reward windows, the new period after a purchase, the work-queue price, reward queries and bad tables.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Model/GoodsManager.h"
#include "ShopTestEnv.h"

namespace model_test {
namespace {

// Reduces a list to its ids in list order, so a single comparison checks both which goods are
// present and how they are sorted.
std::vector<int> ids(const std::vector<ZQUserGoods*>& goods) {
    std::vector<int> out;
    for (const ZQUserGoods* g : goods) out.push_back(g->getGoodsid());
    return out;
}

// Gives each test the same two tables. A test builds its own GoodsManager afterwards, so a test
// that needs other rows has to write them before it constructs the manager.
class GoodsTest : public ShopEnv {
protected:
    void SetUp() override {
        ShopEnv::SetUp();
        // Only classes 1501 and 1502 exist. Any goods row that names another gcid is an orphan.
        table("goodsClass.sc", R"({"s_goodsClass":{"goodsClass":[
            {"gcid":1501,"name":"TXT_GEMS","sort":1},{"gcid":1502,"name":"TXT_HEARTS","sort":2}]}})");
        // Each row has its own role. Goods 100 carries the daily reward (mode 3) in its second
        // slot and 104 in its third, while 101 has none. Row 102 is off sale through state 1, and
        // 103 names the absent class 9999. Row 200 is the one whose price the work-queue tests
        // watch.
        table("goodsInfo.sc", R"({"s_goodsInfo":{"goodsInfo":[
            {"goodsid":100,"gcid":1501,"state":0,"sort":5,"paymode":1008,"productid":"p.gems",
             "get1type":1000,"get1id":1001,"get1value":60,"get2mode":3,"get2type":1000,"get2day":2,"get2id":1001,"get2value":10},
            {"goodsid":101,"gcid":1501,"state":0,"sort":9,"paymode":1001,"price":30,
             "get1type":3000,"get1id":3005,"get1value":1,"get2mode":2,"get2type":1000,"get2id":1002,"get2value":20,
             "get3mode":1,"get3type":1000,"get3id":1004,"get3value":5},
            {"goodsid":102,"gcid":1501,"state":1,"sort":7,"paymode":1008,"productid":"p.hidden"},
            {"goodsid":103,"gcid":9999,"state":0,"sort":1,"productid":"p.orphan"},
            {"goodsid":104,"gcid":1502,"state":0,"sort":3,"paymode":1008,"get2day":1,"get3mode":3,"get3id":1004,"get3value":2},
            {"goodsid":200,"gcid":1502,"state":0,"sort":2,"paymode":1001,"price":999},
            {"goodsid":1521,"gcid":1502,"state":0,"sort":1}]}})");
    }
};

TEST_F(GoodsTest, GoodsOffSaleAreOnlyInTheFullListAndOrphanRowsInNeither) {
    Owned<GoodsManager> shop(new GoodsManager());
    struct Case {
        int goodsid;
        bool onSale;
        bool inFull;
    };
    // Row 102 (state 1) is missing from the sale list alone. Row 103 is missing from both lists
    // although its state is 0, because its class does not exist. The id 5555 is in no table.
    for (const Case& c : {Case{100, true, true}, Case{102, false, true}, Case{103, false, false},
                          Case{5555, false, false}}) {
        EXPECT_EQ(shop->getGoodsInfoForGoodsid(c.goodsid) != nullptr, c.onSale) << c.goodsid;
        EXPECT_EQ(shop->getGoodsInfoProhibitForGoodsid(c.goodsid) != nullptr, c.inFull) << c.goodsid;
    }
    // This compares pointers, not contents: a change made through one list shows through the
    // other. Later tests rely on that when they read an entry back.
    EXPECT_EQ(shop->getGoodsInfoForGoodsid(100), shop->getGoodsInfoProhibitForGoodsid(100))
        << "one record stands in both lists";

    // Within a class the higher sort comes first: 101 has 9, 102 has 7 and 100 has 5. The sale
    // list drops 102 and keeps the order of the others.
    EXPECT_EQ(ids(shop->getUserGoodsVectorForGcid(1501)), (std::vector<int>{101, 100}));
    EXPECT_EQ(ids(shop->getAllUserGoodsVectorForGcid(1501)), (std::vector<int>{101, 102, 100}));
    // Goods 101 is listed although its row has no productid, and the goods of class 1502 are left
    // out, so an entry here does not prove that a product id is set.
    EXPECT_EQ(ids(shop->getGoodsAllProductid()), (std::vector<int>{101, 102, 100}));
    EXPECT_EQ(ids(shop->getUserGoodsAllVector()), (std::vector<int>{100, 101, 104, 200, 1521})) << "table order";
    EXPECT_TRUE(shop->getUserGoodsVectorForGcid(9999).empty());

    // The lookup by product id goes through the full list, so it finds 102 although it is off
    // sale. It compares upper and lower case exactly and does not find an orphan row.
    ASSERT_NE(shop->getAllGoodsInfoForProductid("p.hidden"), nullptr);
    EXPECT_EQ(shop->getAllGoodsInfoForProductid("p.hidden")->getGoodsid(), 102);
    EXPECT_EQ(shop->getAllGoodsInfoForProductid("p.HIDDEN"), nullptr);
    EXPECT_EQ(shop->getAllGoodsInfoForProductid("p.orphan"), nullptr);
    ASSERT_NE(shop->getUserGoodsForRandom(), nullptr);
    EXPECT_EQ(shop->getUserGoodsForRandom()->getGoodsid(), 1521);

    ZQUserGoods* gems = shop->getGoodsInfoForGoodsid(100);
    ASSERT_NE(gems->getGoodsClass(), nullptr);
    EXPECT_EQ(gems->getGoodsClass()->getGcid(), 1501);
    EXPECT_EQ(gems->getGoodsInfo()->getProductid(), "p.gems");
}

TEST_F(GoodsTest, ClassPositionIsZeroForTheFirstClassAndForAnUnknownOne) {
    Owned<GoodsManager> shop(new GoodsManager());
    // Positions count from 0, and the unknown class 42 also gives 0. A caller can't tell it from
    // the first class by the position; the null from getGoodsClassForGcid is what tells them
    // apart.
    for (auto [gcid, index] : {std::pair{1501, 0}, {1502, 1}, {42, 0}}) {
        EXPECT_EQ(shop->getGoodsClassForIndex(gcid), index) << gcid;
    }
    EXPECT_EQ(shop->getGoodsClassForGcid(42), nullptr);
    EXPECT_EQ(shop->getGoodsClassAllVector().size(), 2u);
}

TEST_F(GoodsTest, RemovingFromSaleKeepsTheEntryInTheFullList) {
    Owned<GoodsManager> shop(new GoodsManager());
    shop->removeGoodsForGoodId(100);
    // An unknown id has to be a no-op: the list checked below lacks 100 and nothing else.
    shop->removeGoodsForGoodId(5555);
    EXPECT_EQ(shop->getGoodsInfoForGoodsid(100), nullptr);
    ASSERT_NE(shop->getGoodsInfoProhibitForGoodsid(100), nullptr);
    EXPECT_EQ(ids(shop->getUserGoodsAllVector()), (std::vector<int>{101, 104, 200, 1521}));
}

TEST_F(GoodsTest, LoginResetTouchesOnlyTheSaleListAndTouchSwitchOnlyStoreGoods) {
    Owned<GoodsManager> shop(new GoodsManager());
    // Both entries are fetched through the full list, as 102 can't be reached through the sale
    // list. Each field gets its own non-zero value, so one that the reset forgets shows up in the
    // comparison.
    for (int id : {100, 102}) {
        ZQUserGoods* g = shop->getGoodsInfoProhibitForGoodsid(id);
        g->setBuytimes(3);
        g->setNextreceive(4);
        g->setCooldown(5);
        g->setCreattime(6);
        g->setLasttime(7);
        g->setEndtime(8);
        g->setIsTouch(false);
    }
    // The reset zeroes the six counters and times and turns touch back on, but only for entries on
    // sale; 102 keeps its 3 and 8.
    shop->initUserGoodsAllVector();
    const ZQUserGoods* onSale = shop->getGoodsInfoProhibitForGoodsid(100);
    EXPECT_EQ(std::vector<int>({onSale->getBuytimes(), onSale->getNextreceive(), onSale->getCooldown(),
                                onSale->getCreattime(), onSale->getLasttime(), onSale->getEndtime()}),
              std::vector<int>(6, 0));
    EXPECT_TRUE(onSale->getIsTouch());
    const ZQUserGoods* offSale = shop->getGoodsInfoProhibitForGoodsid(102);
    EXPECT_EQ(offSale->getBuytimes(), 3);
    EXPECT_EQ(offSale->getEndtime(), 8);
    EXPECT_FALSE(offSale->getIsTouch());

    // Goods 100 and 104 have paymode 1008 and follow the switch. Goods 101 has paymode 1001 and
    // stays touchable.
    shop->setGoodsForTouch(false);
    EXPECT_FALSE(shop->getGoodsInfoForGoodsid(100)->getIsTouch());
    EXPECT_FALSE(shop->getGoodsInfoForGoodsid(104)->getIsTouch());
    EXPECT_TRUE(shop->getGoodsInfoForGoodsid(101)->getIsTouch()) << "paid with gems";
}

// The window is half open: nextreceive <= now < endtime. With both set to now the reward can't be
// collected; with the end one second later it can.
TEST_F(GoodsTest, DailyRewardIsCollectableFromNextReceiveUntilJustBeforeTheEnd) {
    Owned<GoodsManager> shop(new GoodsManager());
    struct Case {
        int goodsid;
        int nextreceive;  // relative to now
        int endtime;      // relative to now
        bool collectable;
    };
    const Case cases[] = {
        {100, 0, 1, true},      // from the very second
        {100, 0, 0, false},     // the end is excluded
        {100, 1, 5, false},     // not yet
        {100, -10, -1, false},  // period over
        {104, -1, 100, true},   // the daily reward may be the third one
        {101, -1, 100, false},  // no daily reward
    };
    // Entries are reused from case to case, so both times are written before each check and
    // nothing carries over from the previous one.
    for (const Case& c : cases) {
        ZQUserGoods* g = shop->getGoodsInfoForGoodsid(c.goodsid);
        g->setNextreceive(kNow + c.nextreceive);
        g->setEndtime(kNow + c.endtime);
        EXPECT_EQ(g->isEverydayReceive(), c.collectable)
            << c.goodsid << " next " << c.nextreceive << " end " << c.endtime;
    }

    // All three goods get an open window, but 101 has no daily reward, so it adds nothing and the
    // gems class counts 1 rather than 2.
    for (int id : {100, 101, 104}) {
        shop->getGoodsInfoForGoodsid(id)->setNextreceive(kNow);
        shop->getGoodsInfoForGoodsid(id)->setEndtime(kNow + 10);
    }
    EXPECT_EQ(shop->getEverydayReceiveForType(GOODS_CLASS_GEMS_GIFT), 1);
    EXPECT_EQ(shop->getEverydayReceiveForType(GOODS_CLASS_HEART_GIFT), 1);
    // The entry lives on in the full list with its window still open, yet the count falls to 0.
    shop->removeGoodsForGoodId(100);
    EXPECT_EQ(shop->getEverydayReceiveForType(GOODS_CLASS_GEMS_GIFT), 0) << "only the sale list counts";
}

// A new period needs a daily reward and both times strictly before now. If either nextreceive or
// endtime equals now, the old end stays as it is.
TEST_F(GoodsTest, PurchaseStartsANewPeriodOnlyWhenTheOldOneHasRunOut) {
    Owned<GoodsManager> shop(new GoodsManager());
    struct Case {
        int goodsid;
        int nextreceive;  // relative to now
        int endtime;      // relative to now
        int expectedEnd;  // relative to now
    };
    // The length of the new period is get2day days counted from now, not from the old end: 2 for
    // goods 100, whose end moves from now - 1 to now + 2 days. Goods 104 takes its single day from
    // get2day too, although its daily reward is in the third slot.
    const Case cases[] = {
        {100, -1, -1, 2 * kDay},  // two days from now
        {100, -1, 100, 100},      // period still running
        {100, 0, -1, -1},         // next reward due this very second
        {100, -1, 0, 0},          // ends this very second
        {104, -5, -5, kDay},      // third-reward daily goods, one day
        {101, -1, -1, -1},        // no daily reward
    };
    for (const Case& c : cases) {
        ZQUserGoods* g = shop->getGoodsInfoForGoodsid(c.goodsid);
        g->setNextreceive(kNow + c.nextreceive);
        g->setEndtime(kNow + c.endtime);
        shop->setGoodsInfoEndTime(c.goodsid);
        EXPECT_EQ(g->getEndtime(), kNow + c.expectedEnd)
            << c.goodsid << " next " << c.nextreceive << " end " << c.endtime;
    }
    shop->setGoodsInfoEndTime(5555);  // unknown goods: nothing to change
}

TEST_F(GoodsTest, AHugeDayCountEndsThePeriodAtTheLastServerSecond) {
    // The table is replaced before the manager is built. 2,000,000,000 days of 86,400 seconds are
    // about 1.7e14 seconds, far more than an int holds, so the end has to stop at INT_MAX instead
    // of wrapping to a time in the past.
    table("goodsInfo.sc", R"({"s_goodsInfo":{"goodsInfo":[
        {"goodsid":100,"gcid":1501,"state":0,"sort":5,"get2mode":3,"get2day":2000000000}]}})");
    Owned<GoodsManager> shop(new GoodsManager());
    ZQUserGoods* g = shop->getGoodsInfoForGoodsid(100);
    ASSERT_NE(g, nullptr);
    shop->setGoodsInfoEndTime(100);
    EXPECT_EQ(g->getEndtime(), INT_MAX);
}

TEST_F(GoodsTest, WorkQueueGoodsArePricedAtTheNextQueue) {
    ZQAccount& player = *account();
    // The account's own manager is used here, because the queue price is worked out from the
    // number of queues that the account holds.
    GoodsManager* shop = player.getPGoodsManager();
    // The row pointer is taken once and read after every update, which shows that initQueueGoods
    // writes the price into the existing row.
    const ZQGoodsInfo* queueRow = shop->getGoodsInfoForGoodsid(200)->getGoodsInfo();
    EXPECT_EQ(queueRow->getPrice(), 999);
    struct Case {
        int owned;
        int price;
    };
    // The price is (owned + 1) * 10 for 0 to 4 owned queues, so 2 owned gives 30. Outside that
    // range, at 5 or -1, it is 0, and that 0 is written into the goods row as well.
    for (const Case& c : {Case{0, 10}, Case{1, 20}, Case{2, 30}, Case{3, 40}, Case{4, 50}, Case{5, 0}, Case{-1, 0}}) {
        player.setWorkqueue(c.owned);
        EXPECT_EQ(player.buyWorkerGems(), c.price) << c.owned;
        shop->initQueueGoods();
        EXPECT_EQ(queueRow->getPrice(), c.price) << c.owned;
    }
    EXPECT_EQ(shop->getGoodsInfoForGoodsid(101)->getGoodsInfo()->getPrice(), 30) << "other goods keep their price";
}

TEST_F(GoodsTest, WorkQueuePriceNeedsThePlayersAccount) {
    Owned<GoodsManager> shop(new GoodsManager());
    // This is the precondition of the test: no account has been created yet. Without one the price
    // from the table stays at 999; it does not become 0 as it does for a count out of range.
    ASSERT_EQ(myAccount, nullptr);
    shop->initQueueGoods();
    EXPECT_EQ(shop->getGoodsInfoForGoodsid(200)->getGoodsInfo()->getPrice(), 999);
}

TEST_F(GoodsTest, RewardQueriesPickTheRewardOfTheMode) {
    Owned<GoodsManager> shop(new GoodsManager());
    const ZQUserGoods* bundle = shop->getGoodsInfoForGoodsid(101);  // first 3005, every purchase 1002, first purchase 1004
    struct Case {
        goodsGetMode mode;
        bool has;
        int id;
        int value;
    };
    // For a mode the goods lack, the id and value queries fall back to the first reward, here 3005
    // and 1, not to 0. Callers must ask isGoodsGetMode first to know whether the answer belongs to
    // the mode.
    for (const Case& c : {Case{GOODS_GET_EVERY_PURCHASE, true, 1002, 20}, Case{GOODS_GET_FIRST_PURCHASE, true, 1004, 5},
                          Case{GOODS_GET_EVERY_DAY, false, 3005, 1}}) {
        EXPECT_EQ(bundle->isGoodsGetMode(c.mode), c.has) << c.mode;
        EXPECT_EQ(bundle->getGoodsGetModeToId(c.mode), c.id) << c.mode;
        EXPECT_EQ(bundle->getGoodsGetModeToValue(c.mode), c.value) << c.mode;
    }
    EXPECT_TRUE(bundle->isGoodsHaveGetType(GOODS_TYPE_ITEM));
    EXPECT_TRUE(bundle->isGoodsHaveGetId(RESOURCES_HEART));
    // Goods 101 is paid with gems but gives none; the query looks at the rewards, not at the
    // payment.
    EXPECT_FALSE(bundle->isGoodsHaveGetId(RESOURCES_GEMS));

    // An entry without a table row must answer false or 0 instead of following a null pointer.
    ZQUserGoods loose;  // no goods row linked
    EXPECT_FALSE(loose.isGoodsGetMode(GOODS_GET_EVERY_DAY));
    EXPECT_EQ(loose.getGoodsGetModeToValue(GOODS_GET_EVERY_DAY), 0);
    EXPECT_FALSE(loose.isEverydayReceiveAt(kNow));
}

TEST_F(GoodsTest, RecommendationLabels) {
    struct Case {
        int kind;
        const char* text;  // no language table: the key stands for its text
        engine::Color3B colour;
    };
    // Kinds 1 to 3 have a label. The neighbours 0 and 4 check both ends of the range: empty text
    // and black.
    const Case cases[] = {{1, "TXT_BASE_HOT", {173, 51, 51}},
                          {2, "TXT_BASE_NEW_GOODS", {170, 249, 255}},
                          {3, "TXT_BASE_SALE", {242, 146, 40}},
                          {0, "", {0, 0, 0}},
                          {4, "", {0, 0, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZQUserGoods::getRecommendName(c.kind), c.text) << c.kind;
        EXPECT_TRUE(ZQUserGoods::getRecommendColor(c.kind) == c.colour) << c.kind;
    }
}

TEST_F(GoodsTest, EmptyOrMalformedTablesGiveAnEmptyShop) {
    // The goods rows from SetUp are still in place. With no usable class, whether the list is
    // empty or is a string where an array belongs, every row becomes an orphan and both lists stay
    // empty.
    for (const char* classes : {R"({"s_goodsClass":{"goodsClass":[]}})", R"({"s_goodsClass":{"goodsClass":"none"}})"}) {
        table("goodsClass.sc", classes);
        Owned<GoodsManager> shop(new GoodsManager());
        EXPECT_TRUE(shop->getGoodsAllProductid().empty()) << classes;
        EXPECT_TRUE(shop->getUserGoodsAllVector().empty()) << classes;
        EXPECT_EQ(shop->getGoodsInfoProhibitForGoodsid(100), nullptr) << classes;
        EXPECT_EQ(shop->getEverydayReceiveForType(GOODS_CLASS_GEMS_GIFT), 0);
        // Neither call returns anything to check; they are here to run against empty lists without
        // failing.
        shop->setGoodsInfoEndTime(100);
        shop->initUserGoodsAllVector();
    }
}

}  // namespace
}  // namespace model_test
