// Tests of the shop goods card: price strip widths and colours, free, store and subscription goods, the chicken and
// work-queue limits, reward texts, the flip and the refresh of saved faces.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Net/IOSPayManager.h"
#include "CardFixture.h"
#include "Foundation/ResourceManager.h"
#include "Model/ZQGoodsClass.h"
#include "Model/ZQGoodsInfo.h"
#include "Model/ZQUserCount.h"
#include "Model/ZQUserGoods.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/JigsawSprite.h"
#include "Features/Shop/ShopItemButton.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"

// Each case names only the goods fields it changes; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace ui_test {
namespace {

using engine::Color3B;
using engine::Size;
using engine::Vec2;

// The medium card at the screen scale 1.5: 445.5 x 295.5, margin 33.75.
constexpr float kW = 445.5f;
constexpr float kH = 295.5f;
constexpr float kM = 33.75f;
// The lower bound of the strip width. Short prices end here: with both texts empty the sum in the
// first test is 2 + 2 + 36 + 6 + 36 = 82, so the strip is 225 wide.
constexpr float kMinStrip = 225.f;
constexpr float kPad = 12.f;  // trunc(8 x 1.5)
constexpr float kGap = 6.f;   // trunc(4 x 1.5)
constexpr float kGem = 36.f;
// Half of the strip height 51, so the prices and the gem icon share the strip's middle line.
constexpr float kLineY = 25.5f;
// Seconds, the unit in which the tests set receive, end and cooldown times.
constexpr int kDay = 86400;

const Color3B kCard(195, 230, 226);
const Color3B kGreyCard(216, 216, 216);
const Color3B kGreenCard(203, 238, 173);
const Color3B kRed(173, 51, 51);
const Color3B kBlue(61, 146, 173);
const Color3B kDark(51, 51, 51);

/** The shown width of a text in the fixture's fonts at size 20: 20 per character at size 34. */
float priceWidth(const std::string& text) {
    // An empty text gives 0, which the callers turn into 2 with their + 2. A price that is not
    // shown therefore still adds 2 to the expected strip width.
    return static_cast<float>(text.size()) * 20.f * 20.f / 34.f * kWidgetScale;
}

/** A goods row by its fields; the rest stay at their defaults. */
struct Spec {
    // The cases set these fields with designated initializers, which C++ accepts only in
    // declaration order. Moving a field can stop cases from compiling, and a changed default
    // reaches each case that leaves the field out. The default 100 is an ordinary goods; the tests
    // use 200, 300 and 400 for goods that the card treats specially.
    int goodsid = 100;
    // 1502 prices the goods in gems, while the store test uses 1501 to get the store's price text
    // instead.
    int gcid = 1502;
    int price = 30;
    int oldprice = 0;
    std::string productid;
    int recommend = 0;
    int get1type = 1000;
    int get1id = 1001;
    int get1value = 60;
    // Selects how the second reward is announced. In the cases below 1 gives the "First:" line
    // until the first purchase, 2 gives "Each:", and 3 is the subscription with its daily reward.
    int get2mode = 0;
    int get2type = 1000;
    int get2day = 0;
    int get2id = 0;
    int get2value = 0;
    std::string icon = "goods_pack.png";
    // A text key, not the text itself. It resolves to "Gets <$2> <$3> for <$1> days", whose marks
    // are filled in on the info face.
    std::string intro = "GOODS_INTRO";
};

// Builds goods records and cards for the tests and owns the records. A test changes a record in
// place and then calls updateShopItemButton to make the card read it again. The card helpers
// reduce visibility and text to one value, so that a hidden part and an empty text stay
// distinguishable.
class ShopItemButtonTest : public CardTest {
  protected:
    void TearDown() override {
        // The pay manager is a singleton, so products set by one test would otherwise still be
        // there for the next one.
        IOSPayManager::getInstace()->setProductVector({});
        CardTest::TearDown();
        // Runs after the base teardown, so the records stay alive while the base class takes down
        // its own things.
        for (engine::Ref* r : _owned) r->release();
    }

    ZQUserGoods* goods(const Spec& s) {
        // Plain new leaves one reference with the fixture. The row, the class and the user record
        // all go into _owned and are released once each in TearDown, even if a test later detaches
        // the row from its record.
        auto* row = new ZQGoodsInfo();
        row->setGoodsid(s.goodsid);
        row->setGcid(s.gcid);
        row->setName("GOODS_NAME");
        row->setPrice(s.price);
        row->setOldprice(s.oldprice);
        row->setProductid(s.productid);
        row->setRecommend(s.recommend);
        row->setGet1type(s.get1type);
        row->setGet1id(s.get1id);
        row->setGet1value(s.get1value);
        row->setGet2mode(s.get2mode);
        row->setGet2type(s.get2type);
        row->setGet2day(s.get2day);
        row->setGet2id(s.get2id);
        row->setGet2value(s.get2value);
        row->setIcon(s.icon);
        row->setIntro(s.intro);
        auto* cls = new ZQGoodsClass();
        // The class carries the same gcid as the row, so both sources agree on the kind of goods.
        cls->setGcid(s.gcid);
        auto* user = new ZQUserGoods();
        user->setGoodsid(s.goodsid);
        user->setGoodsInfo(row);
        user->setGoodsClass(cls);
        _owned.insert(_owned.end(), {row, cls, user});
        return user;
    }

    ShopItemButton* card(ZQUserGoods* g) {
        ShopItemButton* c = ShopItemButton::createShopItemButton(g);
        EXPECT_NE(c, nullptr);
        // Cards of one test lie on top of each other at this point. That does no harm to tests
        // that just read properties; the test that taps makes a single card.
        c->setPosition(512, 384);
        scene->addChild(c);
        return c;
    }

    static bool stripShown(const ShopItemButton* c) {
        // A strip that was never created and one that is hidden both count as not shown, because
        // goods without a price may leave either state.
        return c->getPriceStrip() != nullptr && c->getPriceStrip()->isVisible();
    }
    static std::string line1(const ShopItemButton* c) {
        // The dash marks a hidden line, which keeps it apart from a visible line with an empty
        // text.
        return c->getStatusLine1()->isVisible() ? c->getStatusLine1()->getString() : "-";
    }
    static std::string line2(const ShopItemButton* c) {
        return c->getStatusLine2()->isVisible() ? c->getStatusLine2()->getString() : "-";
    }

  private:
    // Holds one reference for each record object made by goods().
    std::vector<engine::Ref*> _owned;
};

// --- the price strip ---------------------------------------------------------------------------

TEST_F(ShopItemButtonTest, TheStripFitsBothPricesAndTheGemIconButNeverNarrowerThanTheMinimum) {
    // More than the highest price in the table, so each case is a purchase the player can afford.
    myAccount->setGems(1000000);
    struct Case {
        int price, oldprice;
        std::string shownPrice, shownOld;
    };
    // The cases cover no price at all, a price alone, two long prices, and a short price beside a
    // long former one. A price of 0 is expected as an empty text, not as "0".
    const Case cases[] = {
        {0, 0, "", ""},
        {30, 0, "30", ""},
        {123456, 200000, "123456", "200000"},
        {5, 999999, "5", "999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " / " << c.oldprice);
        ShopItemButton* b = card(goods({.price = c.price, .oldprice = c.oldprice}));
        JigsawSprite* strip = b->getPriceStrip();
        ASSERT_NE(strip, nullptr);
        ASSERT_TRUE(strip->isVisible());
        EXPECT_EQ(b->getGemPriceLabel()->getString(), c.shownPrice);
        // The strip is laid out with whole widths: each text gets 2 extra and is then cut to an
        // integer. The old price goes through the same step, also when it is empty.
        const float pw = std::trunc(priceWidth(c.shownPrice) + 2);
        const float ow = std::trunc(priceWidth(c.shownOld) + 2);
        // Three paddings of 12 stand at the left, between the two prices and at the right; the gap
        // of 6 and the gem of 36 follow the price. The fixed part is 78, to which the two text
        // widths are added.
        const float w = std::max(std::trunc(pw + ow + 3 * kPad + kGap + kGem), kMinStrip);
        EXPECT_FLOAT_EQ(strip->getContentSize().width, w);
        EXPECT_FLOAT_EQ(strip->getContentSize().height, 51);
        EXPECT_EQ(strip->getParent(), b->getFrontFace());
        // Anchored at its lower right corner, the strip keeps its right edge at 409.5 and grows to
        // the left as the prices get longer.
        EXPECT_EQ(strip->getAnchorPoint(), Vec2(1, 0));
        EXPECT_EQ(strip->getPosition(), Vec2(409.5f, -7.5f));
        EXPECT_EQ(strip->getLeftSprite()->getColor(), Color3B(66, 158, 189));
        ASSERT_NE(b->getGemIcon(), nullptr);
        EXPECT_TRUE(b->getGemIcon()->isVisible());
        EXPECT_TRUE(sizeNear(shown(b->getGemIcon()), Size(kGem, kGem)));
        EXPECT_FALSE(b->getStorePriceLabel()->isVisible());

        const bool hasOld = !c.shownOld.empty();
        EXPECT_EQ(b->getGemOldPriceLabel()->isVisible(), hasOld);
        EXPECT_EQ(b->getStrikeLine()->isVisible(), hasOld);
        if (hasOld) {
            // Struck out at the left, the price and its gem at the right.
            EXPECT_EQ(b->getGemOldPriceLabel()->getString(), c.shownOld);
            EXPECT_EQ(b->getGemOldPriceLabel()->getPosition(), Vec2(kPad, kLineY));
            EXPECT_EQ(b->getStrikeLine()->getPosition(), Vec2(kPad, 24));
            EXPECT_TRUE(sizeNear(b->getStrikeLine()->getContentSize(), Size(ow, 3)));
            EXPECT_EQ(b->getGemPriceLabel()->getAnchorPoint(), Vec2(1, 0.5f));
            // The price ends at w - 54 and the gem, centred at w - 30, begins at w - 48, which
            // leaves the gap of 6. At the minimum width 225 these are 171, 195 and 177.
            EXPECT_EQ(b->getGemPriceLabel()->getPosition(), Vec2(w - kPad - kGap - kGem, kLineY));
            EXPECT_EQ(b->getGemIcon()->getPosition(), Vec2(w - kPad - kGem / 2, kLineY));
        } else {
            EXPECT_EQ(b->getGemPriceLabel()->getAnchorPoint(), Vec2(0.5f, 0.5f));
            // Price, gap and gem are centred as one group, so the price moves left by half of 6 +
            // 36. At width 225 its centre is 112.5 - 21 = 91.5.
            EXPECT_EQ(b->getGemPriceLabel()->getPosition(), Vec2(w / 2 - (kGap + kGem) / 2, kLineY));
            // The gem is placed from the real width of the price, not from the rounded one that
            // sizes the strip: half the text, the gap, then half the gem.
            EXPECT_FLOAT_EQ(b->getGemIcon()->getPositionX(),
                            w / 2 - (kGap + kGem) / 2 + priceWidth(c.shownPrice) / 2 + kGap + kGem / 2);
        }
    }
}

// The boundary is inclusive: 30 gems pay a price of 30. The gems are set before each card is
// created, since the colour is worked out when the card reads its record.
TEST_F(ShopItemButtonTest, APriceAboveThePlayersGemsIsRedAndAtExactlyThemBlue) {
    ZQUserGoods* g = goods({.price = 30});
    for (const auto& [gems, colour] : {std::pair{29, kRed}, {30, kBlue}, {31, kBlue}, {0, kRed}}) {
        myAccount->setGems(gems);
        ShopItemButton* b = card(g);
        EXPECT_EQ(b->getGemPriceLabel()->getColor(), colour) << gems;
    }
}

TEST_F(ShopItemButtonTest, TheFirstPurchaseOfAFreeGoodsShowsTheFreeTextWithoutGem) {
    // Goods 400 still carries the price 50, so the free text must come from the purchase count of
    // 0 and not from an empty price.
    ZQUserGoods* g = goods({.goodsid = 400, .price = 50});
    ShopItemButton* b = card(g);
    EXPECT_EQ(b->getGemPriceLabel()->getString(), "Free");
    EXPECT_EQ(b->getGemPriceLabel()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(b->getGemIcon()->isVisible());

    // One purchase uses up the free offer. The refresh has to put back both the number and the gem
    // icon that the free state had hidden.
    g->setBuytimes(1);
    b->updateShopItemButton(g);
    EXPECT_EQ(b->getGemPriceLabel()->getString(), "50");
    EXPECT_TRUE(b->getGemIcon()->isVisible());

    ShopItemButton* other = card(goods({.goodsid = 401, .price = 50}));
    EXPECT_EQ(other->getGemPriceLabel()->getString(), "50") << "not a free goods";
}

TEST_F(ShopItemButtonTest, StoreGoodsShowTheStoresPriceTextOrNothingWithoutTheProduct) {
    // The price 499 and old price 150 are filled in to show that neither reaches the labels: for
    // store goods the text comes from the product list alone.
    ZQUserGoods* g = goods({.gcid = 1501, .price = 499, .oldprice = 150, .productid = "p.gems"});
    ShopItemButton* b = card(g);
    ASSERT_TRUE(stripShown(b));
    EXPECT_EQ(b->getStorePriceLabel()->getString(), "");
    // Without a matching product the label stays visible with an empty text, and the strip falls
    // back to its minimum width.
    EXPECT_TRUE(b->getStorePriceLabel()->isVisible());
    EXPECT_FALSE(b->getGemPriceLabel()->isVisible());
    EXPECT_FALSE(b->getGemOldPriceLabel()->isVisible());
    EXPECT_FALSE(b->getGemIcon()->isVisible());
    EXPECT_FLOAT_EQ(b->getPriceStrip()->getContentSize().width, kMinStrip);

    // The matching product comes second, so a lookup that took the first entry instead of
    // comparing product ids would show "EUR 1".
    IOSPayManager::getInstace()->setProductVector(
        {{"p.other", "", "", "EUR 1", 0.f, 0}, {"p.gems", "Gems", "", "USD 4.99 per month", 0.f, 0}});
    b->updateShopItemButton(g);
    engine::Label* priceLabel = b->getStorePriceLabel();
    EXPECT_EQ(priceLabel->getString(), "USD 4.99 per month");
    EXPECT_EQ(b->getStoreOldPriceLabel()->getString(), "") << "the bridge has no former prices";
    EXPECT_FALSE(b->getGemIcon()->isVisible());
    // The widths are measured on the labels, as the text belongs to the store. The sum has no gap
    // and no gem, because the icon is hidden for store goods.
    const float pw = std::trunc(shownWidth(priceLabel) + 2);
    const float ow = std::trunc(shownWidth(b->getStoreOldPriceLabel()) + 2);
    EXPECT_FLOAT_EQ(b->getPriceStrip()->getContentSize().width, std::max(pw + ow + 3 * kPad, kMinStrip));
    EXPECT_EQ(priceLabel->getColor(), kBlue);
    EXPECT_EQ(priceLabel->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

// The cooldown is an end time. One that lies 60 seconds ahead greys the strip, while one equal to
// the present moment already counts as over.
TEST_F(ShopItemButtonTest, TheStripGreysWhileTheGoodsCoolsDown) {
    ZQUserGoods* g = goods({.price = 30});
    g->setCooldown(now() + 60);
    ShopItemButton* b = card(g);
    EXPECT_EQ(b->getPriceStrip()->getLeftSprite()->getColor(), Color3B(143, 143, 143));
    g->setCooldown(now());
    b->updateShopItemButton(g);
    EXPECT_EQ(b->getPriceStrip()->getLeftSprite()->getColor(), Color3B(66, 158, 189));
}

// --- status lines ----------------------------------------------------------------------------------

TEST_F(ShopItemButtonTest, ASubscriptionWaitsThenOffersItsRewardThenSellsAgainWithItsBonusLine) {
    // The subscription passes through three states as the clock moves: waiting for the next
    // reward, reward ready, and run out. The same card is refreshed each time, so every state must
    // also undo what the one before it set.
    ZQUserGoods* g = goods({.gcid = 1502, .price = 80, .get2mode = 3, .get2day = 30, .get2id = 1001, .get2value = 10});
    const int start = now();
    // A purchase count together with an end time in the future makes the subscription active; the
    // strip is then hidden, as there is nothing to buy.
    g->setBuytimes(1);
    g->setNextreceive(start + kDay);
    g->setEndtime(start + 30 * kDay);
    ShopItemButton* b = card(g);

    EXPECT_EQ(b->getSprite()->getColor(), kGreyCard);
    EXPECT_FALSE(stripShown(b));
    EXPECT_FALSE(b->getRedPoint()->isVisible());
    EXPECT_EQ(line1(b), "Next: 1d");
    EXPECT_EQ(line2(b), "Ends: 30d");
    EXPECT_EQ(b->getStatusLine1()->getColor(), kDark);
    EXPECT_EQ(b->getStatusLine2()->getColor(), kDark);
    // Two lines share the space at 123 and 90. A single line, as in the sold-again state below,
    // stands at 120. Both are centred half a margin left of the card's middle, at 205.875.
    EXPECT_EQ(b->getStatusLine1()->getPosition(), Vec2(kW / 2 - kM / 2, 123));
    EXPECT_EQ(b->getStatusLine2()->getPosition(), Vec2(kW / 2 - kM / 2, 90));
    EXPECT_EQ(frameSize(b->getRewardIcon()), Size(64, 64)) << "the gems of the daily reward";
    // The amount is get2value, the daily reward, and not the 60 of the first reward.
    EXPECT_EQ(b->getAmountLabel()->getString(), "X 10");

    // One second past the receive time makes the reward claimable. The time left is then 30 days
    // less 1 day and 1 second, that is 28d 23h 59m 59s, shown as "28d 23h" because smaller units
    // are cut off.
    frames().clock().advance(kDay + 1);
    b->updateShopItemButton(g);
    EXPECT_EQ(b->getSprite()->getColor(), kGreenCard);
    EXPECT_TRUE(b->getRedPoint()->isVisible());
    EXPECT_FALSE(stripShown(b));
    EXPECT_EQ(line1(b), "Claim");
    // The claim line switches to the shadow font and a light colour; the last state checks that
    // the plain font comes back.
    EXPECT_EQ(b->getStatusLine1()->getBMFontFilePath(), ResourceManager::getInstance()->getBMFontFileNameByShadow());
    EXPECT_EQ(b->getStatusLine1()->getColor(), Color3B(170, 249, 255));
    EXPECT_EQ(line2(b), "Ends:28d 23h");
    EXPECT_EQ(b->getStatusLine2()->getColor(), Color3B(153, 153, 153));
    EXPECT_EQ(b->getAmountLabel()->getColor(), Color3B(255, 255, 255));

    // The clock is now 30 days and 1 second past the start, beyond the end time. The receive time
    // is past as well, so the end must win over the claim, or the card would stay green.
    frames().clock().advance(29 * kDay);
    b->updateShopItemButton(g);
    EXPECT_EQ(b->getSprite()->getColor(), kCard);
    EXPECT_FALSE(b->getRedPoint()->isVisible());
    ASSERT_TRUE(stripShown(b));
    EXPECT_EQ(b->getGemPriceLabel()->getString(), "80");
    EXPECT_EQ(line1(b), "30 days 10 Gems");
    EXPECT_EQ(b->getStatusLine1()->getBMFontFilePath(), ResourceManager::getInstance()->getBMFontFileName());
    EXPECT_EQ(b->getStatusLine1()->getColor(), kDark);
    EXPECT_EQ(line2(b), "-");
    EXPECT_EQ(b->getStatusLine1()->getPosition(), Vec2(kW / 2 - kM / 2, 120));
}

TEST_F(ShopItemButtonTest, ChickenGoodsAtTheVipDailyLimitWaitForTheDailyReset) {
    // The introduction key is replaced by one that resolves to "Pack", giving the unlimited cases
    // a short text to compare on the first line.
    ZQUserGoods* g = goods({.goodsid = 300, .price = 5, .get1id = 1005, .intro = "GOODS_NAME"});
    // The reset lies 3660 seconds ahead, which the limited card shows as "1h 1m".
    myAccount->getUserCount()->setLDailytaskendtime(now() + 3600 + 60);
    struct Case {
        int vip;
        int bought;
        bool limited;
    };
    // At vip 2 the third purchase reaches the limit, and a count above it stays limited. At vip 0
    // even nine purchases do not block the goods.
    for (const Case& c : {Case{2, 2, false}, Case{2, 3, true}, Case{2, 4, true}, Case{0, 9, false}}) {
        SCOPED_TRACE(testing::Message() << "vip " << c.vip << " bought " << c.bought);
        myAccount->setVip(c.vip);
        myAccount->getUserCount()->setDailybuychicken(c.bought);
        ShopItemButton* b = card(g);
        EXPECT_EQ(b->getSprite()->getColor(), c.limited ? kGreyCard : kCard);
        EXPECT_EQ(line1(b), c.limited ? "Again: 1h 1m" : "Pack");
        // The waiting text stands at 105, lower than the usual single line at 120.
        EXPECT_FLOAT_EQ(b->getStatusLine1()->getPositionY(), c.limited ? 105 : 120);
    }
}

TEST_F(ShopItemButtonTest, TheWorkQueueGoodsAtTheMaximumIsGreyWithoutStrip) {
    // The 999 in the row must not appear: the price of this goods depends on how many queues the
    // player has, and with two it is 30.
    ZQUserGoods* g = goods({.goodsid = 200, .price = 999});
    myAccount->setWorkqueue(2);
    ShopItemButton* b = card(g);
    ASSERT_TRUE(stripShown(b));
    EXPECT_EQ(b->getGemPriceLabel()->getString(), "30") << "the price of a third queue";
    EXPECT_EQ(b->getSprite()->getColor(), kCard);

    // Three queues are the maximum, so there is no further one to sell and the strip goes away on
    // the refresh.
    myAccount->setWorkqueue(3);
    b->updateShopItemButton(g);
    EXPECT_FALSE(stripShown(b));
    EXPECT_EQ(b->getSprite()->getColor(), kGreyCard);
}

TEST_F(ShopItemButtonTest, FoodAndCoinGoodsShowTheCoinsTextAndNoIntroductionUnlessABonusSetsIt) {
    // The second reward's id alone switches the text from food to coins. The number stays
    // get1value, so it reads 500 and not 20.
    ZQUserGoods* both = goods({.get1id = 1003, .get1value = 500, .get2id = 1002, .get2value = 20});
    ShopItemButton* b = card(both);
    EXPECT_EQ(b->getAmountLabel()->getString(), "500 Coins");
    EXPECT_EQ(b->getAmountLabel()->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(b->getRewardIcon()->getPosition(), Vec2(kW / 2, kH / 2));
    // Anchored at its bottom centre, the label stands 48 above the icon's centre, at 195.75 for a
    // centre of 147.75.
    EXPECT_EQ(b->getAmountLabel()->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(b->getAmountLabel()->getPosition(), Vec2(kW / 2, kH / 2 + 48));
    EXPECT_EQ(line1(b), "-");

    ShopItemButton* food = card(goods({.get1id = 1003, .get1value = 7}));
    EXPECT_EQ(food->getAmountLabel()->getString(), "7 Food");
    EXPECT_EQ(line1(food), "-");

    // A reward of another type gets the plain "X" amount, but its introduction is left off the
    // front just like that of food.
    ShopItemButton* item = card(goods({.get1type = 3000, .get1id = 3005, .get1value = 2}));
    EXPECT_EQ(item->getAmountLabel()->getString(), "X 2");
    EXPECT_EQ(line1(item), "-");

    ShopItemButton* bonus =
        card(goods({.get1id = 1002, .get1value = 100, .get2mode = 2, .get2id = 1001, .get2value = 5}));
    EXPECT_EQ(line1(bonus), "Each: 5 Gems");

    // The first-purchase bonus is announced while the purchase count is 0. After one purchase the
    // line is hidden and no introduction takes its place.
    ZQUserGoods* first = goods({.get1id = 1003, .get1value = 100, .get2mode = 1, .get2id = 1004, .get2value = 3});
    ShopItemButton* firstBuy = card(first);
    EXPECT_EQ(line1(firstBuy), "First: 3 Hearts");
    first->setBuytimes(1);
    firstBuy->updateShopItemButton(first);
    EXPECT_EQ(line1(firstBuy), "-");

    ShopItemButton* gems = card(goods({.get1id = 1001, .get1value = 60}));
    EXPECT_EQ(gems->getAmountLabel()->getString(), "X 60");
    EXPECT_EQ(gems->getAmountLabel()->getColor(), Color3B(170, 249, 255));
    EXPECT_FLOAT_EQ(gems->getRewardIcon()->getPositionY(), 180) << "gem goods sit higher";
    // For gems the amount stands beside the icon, not above it. The icon gives way to the left by
    // half the shown text width plus 3.75, and the label follows 48 + 3.75 to the right of the
    // icon's centre, just past its half width.
    EXPECT_FLOAT_EQ(gems->getRewardIcon()->getPositionX(), kW / 2 - shownWidth(gems->getAmountLabel()) / 2 - 3.75f);
    EXPECT_EQ(gems->getAmountLabel()->getPosition(), gems->getRewardIcon()->getPosition() + Vec2(48 + 3.75f, 0));
    EXPECT_TRUE(sizeNear(shown(gems->getRewardIcon()), Size(96, 96)));
    EXPECT_EQ(line1(gems), "Gets <$2> <$3> for <$1> days") << "the front shows the introduction as it stands";
}

// --- faces, flips and refreshes ----------------------------------------------------------------

TEST_F(ShopItemButtonTest, TheCardShowsItsTitleIntroductionAndRecommendation) {
    ShopItemButton* b = card(goods({.recommend = 1, .get2mode = 2, .get2day = 30, .get2id = 1001, .get2value = 10}));
    engine::Label* title = b->getTitleLabel();
    EXPECT_EQ(title->getString(), "Pack");
    // The title belongs to the card and not to a face, so it stays in place while the faces slide.
    EXPECT_EQ(title->getParent(), b);
    EXPECT_EQ(title->getPosition(), Vec2(kW / 2 + kM / 2, kH - 19.5f));
    EXPECT_FLOAT_EQ(title->getMaxLineWidth(), 400) << "the text width 445.5 - 45, as a whole number";
    // On the info face the marks are filled in: <$1> takes get2day 30, <$2> get2value 10, and <$3>
    // the name of reward 1001.
    EXPECT_EQ(b->getIntroLabel()->getString(), "Gets 10 Gems for 30 days");
    EXPECT_EQ(b->getIntroLabel()->getParent(), b->getInfoFace());
    EXPECT_EQ(b->getIntroLabel()->getPosition(), Vec2(kW / 2, kH - 97.5f));
    ASSERT_NE(b->getRecommendLabel(), nullptr);
    EXPECT_EQ(b->getRecommendLabel()->getString(), "Hot");
    EXPECT_EQ(b->getRecommendLabel()->getColor(), kRed);
    EXPECT_EQ(b->getRecommendLabel()->getPosition(), Vec2(15, 15));
    EXPECT_EQ(b->getClipView()->getPosition(), Vec2(kM, -kM));
    // The faces' height kM is the opposite of the clip view's -kM. The info face waits one card
    // width to the right with opacity 0, ready to slide in.
    EXPECT_EQ(b->getFrontFace()->getPosition(), Vec2(0, kM));
    EXPECT_EQ(b->getInfoFace()->getPosition(), Vec2(kW, kM));
    EXPECT_EQ(b->getInfoFace()->getOpacity(), 0);
    EXPECT_EQ(b->getRedPoint()->getPosition(), Vec2(kW - 12, kH - 12));

    ShopItemButton* plain = card(goods({.recommend = 0}));
    // Unlike the parts that are created and then hidden, the tag does not exist at all without a
    // text, so callers of the getter must expect null.
    EXPECT_EQ(plain->getRecommendLabel(), nullptr) << "no tag for an empty name";
    plain->setLeftBottomLabel("", Color3B(1, 2, 3));
    EXPECT_EQ(plain->getRecommendLabel(), nullptr);
}

TEST_F(ShopItemButtonTest, AnUntouchableGoodsDimsTheWholeCard) {
    ZQUserGoods* g = goods({});
    g->setIsTouch(false);
    ShopItemButton* b = card(g);
    // The dimming is set once on the card and cascades: a child with its own opacity 255 is
    // displayed with 120. Raising the card's opacity on the refresh therefore restores all of
    // them.
    EXPECT_EQ(b->getOpacity(), 120);
    EXPECT_EQ(b->getTitleLabel()->getDisplayedOpacity(), 120);
    EXPECT_EQ(b->getGemPriceLabel()->getDisplayedOpacity(), 120);
    g->setIsTouch(true);
    b->updateShopItemButton(g);
    EXPECT_EQ(b->getGemPriceLabel()->getDisplayedOpacity(), 255);
}

TEST_F(ShopItemButtonTest, AnEmptyIntroductionShowsNoInfoButton) {
    // A key whose text is empty and a missing key have the same result: the button exists but is
    // hidden.
    ShopItemButton* without = card(goods({.intro = "EMPTY_INTRO"}));
    ASSERT_NE(without->getInfoButton(), nullptr);
    EXPECT_FALSE(without->getInfoButton()->isVisible());
    ShopItemButton* missing = card(goods({.intro = ""}));
    EXPECT_FALSE(missing->getInfoButton()->isVisible());
    ShopItemButton* with = card(goods({}));
    EXPECT_TRUE(with->getInfoButton()->isVisible());
    EXPECT_EQ(with->getInfoButton()->getPosition(), Vec2(kW - 33, kH / 2));
}

TEST_F(ShopItemButtonTest, ASecondInfoPressDuringTheFlipIsIgnoredAndTheCardFlipsBackOnRequest) {
    ZQUserGoods* g = goods({});
    ShopItemButton* b = card(g);
    std::vector<std::string> heard;
    b->addTouchInfoListener([&](ShopItemButton* c, int index, bool info) {
        heard.push_back((c == b ? "card " : "other ") + std::to_string(index) + (info ? " info" : " front"));
    });
    int presses = 0;
    // Counts the touches that reach the button itself. This proves that the second tap arrives and
    // is then ignored, rather than missing its target.
    b->getInfoButton()->addTouchBeganListener([&presses](engine::Ref*, TouchType) { ++presses; });

    touches.tap(engine::test::Touches::centreOf(b->getInfoButton()));
    // The record is marked as soon as the flip starts, before the faces have arrived, so a refresh
    // can rely on it.
    EXPECT_TRUE(g->getIsShowInfo());
    // Still within the flip; the further 0.2 seconds below carry it past its end.
    frames().runFor(0.25);
    EXPECT_TRUE(b->getIsAction());
    EXPECT_FALSE(b->isEnabled()) << "no touches during the flip";
    touches.tap(engine::test::Touches::centreOf(b->getInfoButton()));
    EXPECT_EQ(presses, 2);
    frames().runFor(0.2);

    EXPECT_EQ(heard, (std::vector<std::string>{"card 0 info"}));
    EXPECT_FALSE(b->getIsAction());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(b->getIsShowInfo());
    EXPECT_FALSE(b->getFrontFace()->isVisible());
    // The front leaves to the left by one card width and is hidden there, while the info face
    // takes its place at x 0.
    EXPECT_EQ(b->getFrontFace()->getPosition(), Vec2(-kW, kM));
    EXPECT_TRUE(b->getInfoFace()->isVisible());
    EXPECT_EQ(b->getInfoFace()->getPosition(), Vec2(0, kM));
    EXPECT_EQ(b->getInfoFace()->getOpacity(), 255);
    // The info face is shown through a window narrower by a margin on each side: 445.5 - 67.5 =
    // 378. Flipping back restores the full width.
    EXPECT_FLOAT_EQ(b->getClipView()->getViewSize().width, kW - 2 * kM);

    // Two more requests arrive 0.1 seconds into the way back. If either were queued or restarted
    // the flip, the card would not rest on its front 0.4 seconds after the start.
    b->reverseAction();
    frames().runFor(0.1);
    b->reverseAction();  // falls into the flip
    b->infoTouch();      // so does this
    frames().runFor(0.3);
    EXPECT_FALSE(g->getIsShowInfo());
    EXPECT_TRUE(b->getFrontFace()->isVisible());
    EXPECT_EQ(b->getFrontFace()->getPosition(), Vec2(0, kM));
    EXPECT_EQ(b->getFrontFace()->getOpacity(), 255);
    EXPECT_FALSE(b->getInfoFace()->isVisible());
    EXPECT_EQ(b->getInfoFace()->getPosition(), Vec2(kW, kM));
    EXPECT_FLOAT_EQ(b->getClipView()->getViewSize().width, kW);
    // The listener hears the turn to the info face, but not the return through reverseAction.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ShopItemButtonTest, ARefreshShowsTheFaceTheRecordWasLeftOn) {
    ZQUserGoods* onInfo = goods({});
    onInfo->setIsShowInfo(true);
    ZQUserGoods* onFront = goods({.goodsid = 101});
    ShopItemButton* b = card(onFront);
    EXPECT_FALSE(b->getIsShowInfo());

    // The card takes over the face stored in the new record at once. No frames run before the
    // checks, so positions, visibility and opacity must be final without an animation.
    b->updateShopItemButton(onInfo);  // a recycled list cell
    EXPECT_TRUE(b->getIsShowInfo());
    EXPECT_TRUE(b->getInfoFace()->isVisible());
    EXPECT_EQ(b->getInfoFace()->getPosition(), Vec2(0, kM));
    EXPECT_FALSE(b->getFrontFace()->isVisible());
    EXPECT_EQ(b->getFrontFace()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(b->getClipView()->getViewSize().width, kW - 2 * kM);

    // The way back must reset the window width too, or a reused cell would keep showing its front
    // through the narrow one.
    b->updateShopItemButton(onFront);
    EXPECT_FALSE(b->getIsShowInfo());
    EXPECT_TRUE(b->getFrontFace()->isVisible());
    EXPECT_FALSE(b->getInfoFace()->isVisible());
    EXPECT_FLOAT_EQ(b->getClipView()->getViewSize().width, kW);
}

TEST_F(ShopItemButtonTest, ANullRecordHidesTheCardAndKeepsItsParts) {
    ZQUserGoods* g = goods({});
    ShopItemButton* b = card(g);
    engine::Label* title = b->getTitleLabel();
    JigsawSprite* strip = b->getPriceStrip();
    // Null is a valid input that empties the card: it is hidden and forgets its record, but title
    // and strip stay the same objects, ready for the next record.
    b->updateShopItemButton(nullptr);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->getGoodsData(), nullptr);
    EXPECT_EQ(b->getTitleLabel(), title);
    EXPECT_EQ(b->getPriceStrip(), strip);
    EXPECT_EQ(title->getParent(), b);
    // Without a record there is nothing to mark, so the press must start no flip; 0.4 seconds
    // would be enough for one to finish.
    b->infoTouch();
    frames().runFor(0.4);
    EXPECT_FALSE(b->getIsShowInfo());

    b->updateShopItemButton(g);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->getTitleLabel(), title);

    auto* rowless = goods({});
    // A record without its row is a different case from no record: the card is created, with an
    // empty title and neither info button nor strip.
    rowless->setGoodsInfo(nullptr);
    ShopItemButton* bare = card(rowless);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTitleLabel()->getString(), "");
    EXPECT_FALSE(bare->getInfoButton()->isVisible());
    EXPECT_FALSE(stripShown(bare));
    // Creation with null also returns a card, a hidden one, rather than a null pointer.
    EXPECT_EQ(ShopItemButton::createShopItemButton(nullptr)->isVisible(), false);
}

}  // namespace
}  // namespace ui_test
