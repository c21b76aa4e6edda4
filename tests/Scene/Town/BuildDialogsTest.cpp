// The sell, remove and stop-upgrade confirmations: the answer left in the name or tag for each way of closing, the purchase of a missing price.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Shop/BuyResourceLayer.h"
#include "Scene/Town/BuildSellDelete.h"
#include "TownMenuFixture.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelEx.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"

namespace town_test {
namespace {

using engine::Vec2;
using engine::test::Touches;

/** What the town layer would read when each window closes. */
struct CloseLog : WinddowDelegate {
    // Name and tag are copied at the moment of closing, as the checks run later, when the window
    // may be gone.
    struct Closed {
        std::string name;
        int tag;
    };
    std::vector<Closed> closed;
    void windowClose(BaseWindow* window) override { closed.push_back({window->getName(), window->getTag()}); }
};

enum How { ByNo, ByYes, ByCloseButton, ByTapOutside };

class BuildDialogsTest : public TownMenuTest {
protected:
    // Returns the window as its own type, so that a test can reach its buttons. The delegate is
    // set before the window opens, and touches are sent only after the slide has ended.
    template <class W>
    W* show(W* window) {
        EXPECT_NE(window, nullptr);
        window->delegate = &log;
        window->addAtSceneCenter(true, true);
        frames().runFor(0.5);  // slid in
        return window;
    }
    // Closes the window in one of the four ways and runs the frames after it, so the log is
    // complete on return. The point (5, 5) is near the screen's corner, outside the window.
    void close(BaseWindow* window, BaseButton* no, BaseButton* yes, How how) {
        switch (how) {
        case ByNo: touches.tap(Touches::centreOf(no)); break;
        case ByYes: touches.tap(Touches::centreOf(yes)); break;
        case ByCloseButton: touches.tap(Touches::centreOf(window->getCloseButton())); break;
        case ByTapOutside: touches.tap(Vec2(5, 5)); break;
        }
        frames().runFor(0.5);
    }

    CloseLog log;
};

TEST_F(BuildDialogsTest, SellingIsNamedOnlyByYes) {
    const struct {
        const char* name;
        How how;
        std::string answer;
    } rows[] = {{"No", ByNo, ""}, {"tap outside", ByTapOutside, ""}, {"close button", ByCloseButton, ""}, {"Yes", ByYes, "BuildSell"}};
    // One record serves the four rows, since the dialog leaves an answer and does not carry out
    // the sale.
    ZQUserBuilding* statue = manager()->createUserBuildById(1, 2401);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.closed.clear();
        BuildSellDelete* w = show(BuildSellDelete::createWindow(BuildSellSasteSell, statue));
        auto* text = dynamic_cast<engine::Label*>(w->getContent()->getChildByTag(1024));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), "Sell it?");
        EXPECT_NE(labelShowing(w->getContent(), "250" + UiUtil::getResourceNameForId(RESOURCES_GCOIN)), nullptr);
        auto* yes = dynamic_cast<ButtonWithResTopright*>(w->getYesButton());
        ASSERT_NE(yes, nullptr);
        EXPECT_LT(w->getNoButton()->getPositionX(), yes->getPositionX());
        close(w, w->getNoButton(), yes, row.how);
        ASSERT_EQ(log.closed.size(), 1u);
        // The answer is the window's name: "BuildSell" after Yes and empty after the three other
        // ways, so a close alone must not be read as a yes.
        EXPECT_EQ(log.closed[0].name, row.answer);
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    }
    EXPECT_EQ(myAccount->getGcoin(), 1000) << "the dialog itself sells nothing";
}

TEST_F(BuildDialogsTest, RemovingWithEnoughIsNamedAtOnce) {
    ZQUserBuilding* rock = manager()->createUserBuildById(1, 2501);
    BuildSellDelete* w = show(BuildSellDelete::createWindow(BuildSellSasteRemove, rock));
    auto* text = dynamic_cast<engine::Label*>(w->getContent()->getChildByTag(1024));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Remove Rock?");
    auto* yes = dynamic_cast<ButtonWithResTopright*>(w->getYesButton());
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(yes->getNumberLabel(), nullptr);
    EXPECT_EQ(yes->getNumberLabel()->getString(), "300");
    // The account's 1000 coins cover the price of 300, so the number is white and Yes can answer
    // without a purchase.
    EXPECT_EQ(yes->getNumberLabel()->getColor(), engine::Color3B::WHITE);
    close(w, w->getNoButton(), yes, ByYes);
    ASSERT_EQ(log.closed.size(), 1u);
    EXPECT_EQ(log.closed[0].name, "BuildDelete");
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
}

TEST_F(BuildDialogsTest, RemovingWhenShortBuysTheMissingAmountFirst) {
    // 100 held against a price of 300 leaves 200 to buy, the count expected in the buying window.
    // The gems are plentiful so that the purchase does not fail for want of them.
    myAccount->setGcoin(100);
    myAccount->setGems(100000);
    ZQUserBuilding* rock = manager()->createUserBuildById(1, 2501);
    BuildSellDelete* w = show(BuildSellDelete::createWindow(BuildSellSasteRemove, rock));
    auto* yes = dynamic_cast<ButtonWithResTopright*>(w->getYesButton());
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->getNumberLabel()->getColor(), engine::Color3B(255, 0, 0));

    // With too little money Yes gives no answer yet: it opens the buying window on top, and the
    // dialog below keeps its empty name.
    close(w, w->getNoButton(), yes, ByYes);
    EXPECT_TRUE(log.closed.empty()) << "the remove dialog stays open";
    auto* buy = dynamic_cast<BuyResourceLayer*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getIds(), (std::vector<int>{RESOURCES_GCOIN}));
    EXPECT_EQ(buy->getCounts(), (std::vector<int>{200}));
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 2);
    EXPECT_EQ(w->getName(), "");

    ASSERT_NE(buy->getLeftButton(), nullptr);
    // Buying completes the removal, for the dialog below now gets its name and closes as well. The
    // log has a single entry because the buying window was not given this delegate.
    touches.tap(Touches::centreOf(buy->getLeftButton()));
    frames().runFor(0.5);
    ASSERT_EQ(log.closed.size(), 1u);
    EXPECT_EQ(log.closed[0].name, "BuildDelete");
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
}

// Here the answer travels in the window's tag instead of its name, so the name is not looked at.
TEST_F(BuildDialogsTest, StoppingAnUpgradeIsTaggedOnlyByYes) {
    const struct {
        const char* name;
        How how;
        bool confirmed;
    } rows[] = {{"No", ByNo, false}, {"tap outside", ByTapOutside, false}, {"close button", ByCloseButton, false}, {"Yes", ByYes, true}};
    ZQUserBuilding* academy = manager()->createUserBuildById(1, 2101);
    academy->setState(1);  // its upgrade runs
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.closed.clear();
        CancelUpgrade* w = show(CancelUpgrade::createWindow(academy));
        auto* text = dynamic_cast<engine::Label*>(w->getContent()->getChildByTag(1024));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), "Stop upgrading Academy?");
        close(w, w->getNoButton(), w->getYesButton(), row.how);
        ASSERT_EQ(log.closed.size(), 1u);
        // Compares two truths: the tag equals kConfirmedTag exactly in the row that pressed Yes.
        // What the tag is otherwise is left open.
        EXPECT_EQ(log.closed[0].tag == CancelUpgrade::kConfirmedTag, row.confirmed);
    }
}

} // namespace
} // namespace town_test
