// Tests of the buy-with-gems dialog and the go-to-shop prompt: prices and messages, buying in list order, the
// shortfall prompt, the resource bubble and the item tile's button through the touch entries, and the prompt's way
// into the shop.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Building/ItemShowView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Features/Shop/ShopLayer.h"
#include "ShopFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "engine/text/Label.h"
#include "support/ui/AccountRows.h"

namespace shop_test {
namespace {

using engine::test::Touches;

class BuyResourceTest : public ShopTest {};

TEST_F(BuyResourceTest, EachEntryIsPricedInGemsAndTheMessageNamesWhatIsMissing) {
    // The goods 200 in the table below are priced from this value, so a different queue price
    // would make those totals wrong.
    ASSERT_EQ(myAccount->buyWorkerGems(), 20) << "the second work queue";
    struct Case {
        const char* why;
        std::vector<int> ids;
        std::vector<int> counts;
        int total;
        const char* message;
    };
    // Each entry is rounded by itself and then added up: 7 hearts at a quarter are 1.75, so 2;
    // three items at 12 are 36; with 15 for the gold, 20 for the queue and 0 for the unknown id,
    // the mixed case gives 73. The unknown id gets the mixed message even when it is alone.
    const Case cases[] = {
        {"hearts at a quarter gem, rounded up", {1004}, {7}, 2, "TXT_BUY_MISSING_RESOURCES"},
        {"gold", {1002}, {550}, 15, "TXT_BUY_MISSING_RESOURCES"},
        {"an item at its buy price, three times", {3101}, {3}, 36, "TXT_BUY_MISSING_ITEMS"},
        {"the work-queue goods at the queue price", {200}, {1}, 20, "TXT_BUY_MISSING_RESOURCES"},
        {"an unknown item alone: free and neither kind", {9999}, {4}, 0, "TXT_BUY_MISSING_ITEMS_RESOURCES"},
        {"items and resources mixed", {1004, 3101, 1002, 200, 9999}, {7, 3, 550, 1, 4}, 73,
         "TXT_BUY_MISSING_ITEMS_RESOURCES"},
    };
    for (const Case& c : cases) {
        BuyResourceLayer* dialog = BuyResourceLayer::createBuyResourceLayer(c.ids, c.counts);
        ASSERT_NE(dialog, nullptr) << c.why;
        EXPECT_EQ(dialog->getTotalPrice(), c.total) << c.why;
        EXPECT_EQ(dialog->getTextLabel()->getString(), c.message) << c.why;
        auto* pay = dynamic_cast<ButtonWithResCenter*>(dialog->getLeftButton());
        ASSERT_NE(pay, nullptr) << c.why;
        // Called without an argument, setText returns the text the button shows.
        EXPECT_EQ(pay->setText(), std::to_string(c.total)) << c.why;
        // One icon per id, including the unknown one that costs nothing.
        EXPECT_EQ(dialog->getIconRow()->getChildrenCount(), c.ids.size()) << c.why;
    }
    // Both lists must have entries and be equally long; otherwise no dialog is created.
    EXPECT_EQ(BuyResourceLayer::createBuyResourceLayer(std::vector<int>{}, std::vector<int>{}), nullptr);
    EXPECT_EQ(BuyResourceLayer::createBuyResourceLayer(std::vector<int>{1004}, std::vector<int>{1, 2}), nullptr);
}

TEST_F(BuyResourceTest, AShortfallOfGemsIsNeverOfferedForGemsButSentToTheShopPrompt) {
    // Id 1001 stands for gems. The second list hides it between a resource and an item, to show
    // that a single gem entry is enough to refuse the whole dialog.
    for (const std::vector<int>& ids : {std::vector<int>{1001}, std::vector<int>{1004, 1001, 3101}}) {
        SCOPED_TRACE(ids.size());
        myAccount->setGems(20);
        // Thirty are asked for with 20 in hand. The call returns null, and the prompt comes up as
        // its side effect during the frames that follow.
        EXPECT_EQ(BuyResourceLayer::createBuyResourceLayer(ids, std::vector<int>(ids.size(), 30)), nullptr);
        frames().runFor(1.0);
        auto* prompt = top<GotoShopLayer>();
        ASSERT_NE(prompt, nullptr);
        EXPECT_FALSE(prompt->getFromShop());
        tap(prompt->getLeftButton());
        EXPECT_NE(top<ShopLayer>(), nullptr) << "the prompt leads to the real-money goods";
        // Going to the shop costs nothing and sends nothing; the other entries of the list are not
        // bought on the way.
        EXPECT_EQ(myAccount->getGems(), 20);
        EXPECT_TRUE(sentIds().empty());
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
}

/** Writes what reaches the opener, with the requests queued so far; the dialog's own button never clicks through. */
struct Opener : DialogDelegate {
    // Not owned. It has to be set before the dialog can call back, since both handlers use it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    void DialogBtnClick(CommonDialog*, BaseButton*, TouchType) override { log->push_back("click"); }
    void GemsBuyBtnClick(CommonDialog*) override {
        // Counting the queue at the moment of the call proves that the requests went out before
        // the opener was told.
        log->push_back("bought after " + std::to_string(net_test::queuedFrames().size()) + " requests");
    }
};

TEST_F(BuyResourceTest, EnoughGemsBuyEveryEntryInListOrderThenTellTheOpenerAndClose) {
    const std::vector<int> ids{1004, 3101, 1002, 200};
    const std::vector<int> counts{7, 3, 550, 1};
    struct Case {
        const char* why;
        int gemsOverTotal;
        bool bought;
    };
    // These entries cost 2 + 36 + 15 + 20 = 73, so the two cases sit on either side of the limit:
    // 73 gems buy, 72 lead to the prompt.
    for (const Case& c : {Case{"gems equal to the total", 0, true}, Case{"one gem short", -1, false}}) {
        // Starts each case with no requests from the one before, as the checks below compare the
        // complete list of what was sent.
        DispatchMessageManager::destroy_dmm();
        BuyResourceLayer* dialog = BuyResourceLayer::createBuyResourceLayer(ids, counts);
        ASSERT_NE(dialog, nullptr);
        myAccount->setGems(dialog->getTotalPrice() + c.gemsOverTotal);
        std::vector<std::string> log;
        Opener opener;
        opener.log = &log;
        dialog->delegate = &opener;
        dialog->btnCallBack = [&log](const std::string& name, BaseButton*, TouchType type) {
            log.push_back(name + " " + std::to_string(type));
        };
        // The tap closes the dialog, so the test holds a reference to be able to ask for its
        // closing state afterwards.
        dialog->retain();
        show(dialog);
        tap(dialog->getLeftButton());
        EXPECT_TRUE(dialog->getIsClosing()) << c.why;
        dialog->release();
        if (c.bought) {
            // Resources and the queue goods share one request and the item has another. The item's
            // place in second position shows that the list order is kept and that entries are not
            // grouped by kind.
            EXPECT_EQ(sentIds(), (std::vector<int>{326667, 326672, 326667, 326667})) << c.why;
            EXPECT_EQ(sent(326667), (std::vector<std::vector<int32_t>>{{kUid, 1004, 7}, {kUid, 1002, 550}, {kUid, 200, 1}}));
            EXPECT_EQ(sent(326672), (std::vector<std::vector<int32_t>>{{kUid, 3101, 3}}));
            // The opener hears of the purchase first, then the button callback runs. There is no
            // "click" entry, so the delegate's general click handler was not called.
            EXPECT_EQ(log, (std::vector<std::string>{"bought after 4 requests", "leftBtn 2"})) << c.why;
        } else {
            EXPECT_TRUE(sentIds().empty()) << c.why;
            auto* prompt = top<GotoShopLayer>();
            ASSERT_NE(prompt, nullptr) << c.why;
            EXPECT_FALSE(prompt->getFromShop());
            EXPECT_TRUE(log.empty()) << c.why;
        }
        // The dialog points to the local opener and log, so the windows are closed before these go
        // out of scope at the end of the round.
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
}

TEST_F(BuyResourceTest, AResourceBoxShowsItsNameOnlyWhilePressed) {
    BuyResourceLayer* dialog = BuyResourceLayer::createBuyResourceLayer(std::vector<int>{1004, 1002}, {7, 550});
    show(dialog);
    engine::Node* box = dialog->getIconBox(1);
    ASSERT_NE(box, nullptr);
    // The box's top left corner, taken in its parent's space and converted to world space. The
    // bubble hangs on the scene and not on the dialog, so its point has to be in world terms.
    const engine::Vec2 corner = box->getParent()->convertToWorldSpace(
        engine::Vec2(box->getBoundingBox().getMinX(), box->getBoundingBox().getMaxY()));
    const int id = touches.down(Touches::centreOf(box));
    frames().step();
    PromptBox* tip = dialog->getTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getSecondText(), UiUtil::getResourceNameForId(1002));
    EXPECT_EQ(tip->getFirstText(), "");
    EXPECT_EQ(tip->getParent(), scene);
    EXPECT_EQ(tip->getPoint(), corner);
    // Keeps the bubble alive past the release of the touch; otherwise its parent could not be
    // checked after the dialog has dropped it.
    tip->retain();
    touches.up(id);
    frames().step();
    EXPECT_EQ(dialog->getTooltip(), nullptr);
    EXPECT_EQ(tip->getParent(), nullptr) << "the bubble left the scene";
    tip->release();
}

TEST_F(BuyResourceTest, TheItemTileLeadsToTheMapTheResearchOrTheNotificationOrSaysNoResearchMakesIt) {
    struct Case {
        const char* why;
        int item;
        int kingdomState;
        std::string notification;
        std::vector<int> mapShown;
        std::vector<int> notified;
        std::string toast;
        bool dialogOpen;
    };
    // Item 3101 goes to the map unless the kingdom state is -1, when only the toast appears. Item
    // 3102 goes to the academy and closes the dialog, but with a notification name set it posts
    // its id under that name and the dialog stays. Item 3103 only gives the toast.
    const Case cases[] = {
        {"a material is searched for on the map", 3101, 0, "", {3101}, {}, "", true},
        {"while the kingdom is locked", 3101, -1, "", {}, {}, "TXT_FUNCTION_KINGDOM_LOCKED", true},
        {"a research item with a name set posts it", 3102, 0, "closeFight", {}, {3102}, "", true},
        {"a research item leads to the academy", 3102, 0, "", {}, {}, "", false},
        {"no research makes it", 3103, 0, "", {}, {}, "TXT_LOCKED_RESEARCH_ITEM", true},
    };
    for (const Case& c : cases) {
        functions({{6001, "FUNCTION_KINGDOM", c.kingdomState}});
        // Clears the toasts of the previous case, since the cases without one expect an empty last
        // text.
        ClewFont::getInstance()->reset();
        // Both recorders are created before the tap, so they catch what it posts, and they are new
        // in each round.
        ui_test::Posted map("ITEM_MAP_SHOW");
        ui_test::Posted named("closeFight");
        BuyResourceLayer* dialog = BuyResourceLayer::createBuyResourceLayer(c.item, 2);
        if (!c.notification.empty()) dialog->addNoti(c.notification);
        dialog->retain();
        show(dialog);
        // The first tap, on the icon, brings up the tile as a further child of the icon row. It is
        // found there by its type, and its own button gets the second tap.
        tap(dialog->getIconBox(0));
        ItemShowView* tile = nullptr;
        for (engine::Node* child : dialog->getIconRow()->getChildren()) {
            if (auto* found = dynamic_cast<ItemShowView*>(child)) tile = found;
        }
        ASSERT_NE(tile, nullptr) << c.why;
        EXPECT_EQ(tile->getItemIID(), c.item) << c.why;
        tap(tile->getActionButton());
        EXPECT_EQ(map.ids, c.mapShown) << c.why;
        EXPECT_EQ(named.ids, c.notified) << c.why;
        EXPECT_EQ(ui_test::lastToastText(), c.toast) << c.why;
        if (!c.toast.empty()) {
            EXPECT_EQ(lastToastColour(), (engine::Color3B{242, 146, 40})) << c.why;
        }
        EXPECT_EQ(!dialog->getIsClosing(), c.dialogOpen) << c.why;
        dialog->release();
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
}

TEST_F(BuyResourceTest, ThePromptTurnsAnOpenShopToItsFirstTabOrOpensTheRealMoneyGoods) {
    // First half: no shop is open, so the prompt has to create one.
    GotoShopLayer* prompt = GotoShopLayer::createGotoShopLayer(false);
    show(prompt);
    EXPECT_EQ(prompt->getName(), GotoShopLayer::kName);
    EXPECT_EQ(prompt->getTextLabel()->getString(), "TXT_BUY_GEMS");
    tap(prompt->getLeftButton());
    frames().runFor(1.0);
    auto* opened = top<ShopLayer>();
    ASSERT_NE(opened, nullptr) << "no shop was open: one opens";
    EXPECT_EQ(opened->getMode(), 1008);
    // The shop itself is the one window counted, so the prompt cannot be open any more.
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 1) << "the prompt closed";
    WindowManager::getInstance()->closeAllWindow();
    frames().run(2);

    // Second half: the shop starts on 1503, which is tab index 2, so the later index 0 proves that
    // the prompt moved it. Starting on the first tab would prove nothing.
    ShopLayer* shop = ShopLayer::createShopLayer(0, 1503, 0, false);
    show(shop);
    ASSERT_EQ(shop->getTableIndex(), 2);
    prompt = GotoShopLayer::createGotoShopLayer(true);
    show(prompt);
    tap(prompt->getLeftButton());
    frames().runFor(1.0);
    // Compares the pointers: the open shop is reused, and its goods list has changed along with
    // the tab.
    EXPECT_EQ(top<ShopLayer>(), shop) << "no second shop";
    EXPECT_EQ(shop->getTableIndex(), 0);
    EXPECT_EQ(shop->getGoods().front()->getGoodsid(), 100);
}

}  // namespace
}  // namespace shop_test
