// Tab bar and tabbed window tests: pitch and gaps, the tap rules with sound and delegate, the two looks, badges, font fitting, and rebuilding the window's bar.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UI/BaseTableWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/TableUi.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "support/ui/WidgetFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;

// Writes the delegate calls down as text, in order. The index is read from the bar during the
// call, so an entry such as "index:2" also shows that the bar had stored the new index before it
// told its delegate.
struct TabLog : TableDelegate {
    std::vector<std::string> calls;
    void tableIndex(TableUi* bar) override { calls.push_back("index:" + std::to_string(bar->getTouchIndex())); }
    void onceSelected(TableUi* bar) override { calls.push_back("again:" + std::to_string(bar->getTouchIndex())); }
};

class TabBarTest : public WidgetTest {
protected:
    // At scale 1.5 the pitch is trunc(256.5) = 256 and a tab 252 wide.
    static constexpr float kPitch = 256;
    // Narrower than the pitch by 4, which leaves a gap between neighbouring tabs that belongs to
    // neither.
    static constexpr float kTab = 252;
    static constexpr float kHigh = 75;
    // Position of the bar in the scene. It is not the origin, so a test that mixes up bar and
    // scene coordinates misses its tab.
    const Vec2 kAt{20, 300};

    // Makes a bar titled "T0", "T1" and so on with tab 0 chosen and hangs it in the scene, which
    // then holds it. The delegate is set after creation, so the initial choice is not logged.
    TableUi* addBar(TableType type, int count = 3) {
        std::vector<std::string> titles;
        for (int i = 0; i < count; ++i) titles.push_back("T" + std::to_string(i));
        TableUi* bar = TableUi::createTabelUi(type, titles, 0);
        EXPECT_NE(bar, nullptr);
        bar->setPosition(kAt);
        bar->setTableUiDelegate(&log);
        scene->addChild(bar);
        return bar;
    }
    // Scene coordinates, ready for a touch. For tab 2: x = 20 + 512 + 126 = 658 and y = 300 + 37.5
    // = 337.5.
    Vec2 tabCentre(int i) const { return kAt + Vec2(i * kPitch + kTab / 2, kHigh / 2); }
    // The visible underline is taken as the sign of the chosen look. The cast holds for bars of
    // TableTypeTitle only, since the tabs of a TableTypeButton bar are ButtonNormal objects.
    static bool looksChosen(const engine::Node* tab) {
        return static_cast<const TableButton*>(tab)->getUnderline()->isVisible();
    }

    // Shared by every bar a test adds, so entries of several bars run together unless the test
    // clears it.
    TabLog log;
};

TEST_F(TabBarTest, FiveTitlesGiveFivePitchesAndTheGapsHitNothing) {
    TableUi* bar = addBar(TableTypeTitle, 5);
    EXPECT_EQ(bar->getTitleInterval(), 256);
    // The width counts the gap after the last tab as well: 5 * 256 = 1280, though tab 4 ends at
    // 1024 + 252 = 1276.
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 5 * kPitch);
    EXPECT_FLOAT_EQ(bar->getContentSize().height, kHigh);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->getTabs()[static_cast<size_t>(i)]->getPosition(), Vec2(i * kPitch, 0));

    // x 254 of the bar lies between tab 0 (0..252) and tab 1 (256..508).
    touches.tap(kAt + Vec2(254, 30));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(bar->getTouchIndex(), 0);
    EXPECT_EQ(clicksPlayed(), 0u);
    // Bar x 1275, one point inside the right edge of the last tab, which shows that a tab takes
    // touches over its full width.
    touches.tap(kAt + Vec2(4 * kPitch + kTab - 1, 30));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"index:4"}));
}

// A choice needs press and release on the same tab. Picking another tab reports it with one click
// sound, and tapping the chosen one again reports onceSelected in silence.
TEST_F(TabBarTest, TapRules) {
    struct Case {
        const char* name;
        // Passed to setIsFristChangeState. When false, a tap moves the touch index but leaves the
        // look to the caller.
        bool firstChangeState;
        int pressOn;      // a tab, or -1 for a point outside every tab
        int releaseOn;
        std::vector<std::string> calls;
        int touchIndex;
        int shownChosen;  // the tab with the chosen look afterwards
        size_t clicks;
    };
    // The last row shows index and look apart: after the tap on tab 1 the index is 1, while tab 0
    // keeps the chosen look.
    const std::vector<Case> cases = {
        {"pick another", true, 2, 2, {"index:2"}, 2, 2, 1},
        {"released on another", true, 1, 2, {}, 0, 0, 0},
        {"released outside", true, 1, -1, {}, 0, 0, 0},
        {"tap the chosen one", true, 0, 0, {"again:0"}, 0, 0, 0},
        {"caller changes the look", false, 1, 1, {"index:1"}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        // The click counter runs on through all cases, so each case compares the difference and
        // not the total.
        const size_t clicksBefore = clicksPlayed();
        TableUi* bar = addBar(TableTypeTitle);
        bar->setIsFristChangeState(c.firstChangeState);
        // The outside point lies 200 above the bar's origin, and the bar is just 75 high.
        const auto point = [&](int i) { return i >= 0 ? tabCentre(i) : kAt + Vec2(100, 200); };
        const int id = touches.down(point(c.pressOn));
        touches.up(id, point(c.releaseOn));
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(bar->getTouchIndex(), c.touchIndex);
        // Checks all three tabs, so a second tab left with the chosen look fails as well.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(looksChosen(bar->getTabs()[static_cast<size_t>(i)]), i == c.shownChosen) << i;
        EXPECT_EQ(clicksPlayed() - clicksBefore, c.clicks);
        // The next case puts its bar in the same place, and with this one still there both would
        // lie under the touch.
        bar->removeFromParent();
    }
}

TEST_F(TabBarTest, ChosenLookOfBothStyles) {
    TableUi* titles = addBar(TableTypeTitle);
    auto* tab0 = static_cast<TableButton*>(titles->getTabs()[0]);
    auto* tab1 = static_cast<TableButton*>(titles->getTabs()[1]);
    EXPECT_EQ(tab0->getTitleLabel()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(tab1->getTitleLabel()->getColor(), engine::Color3B(170, 249, 255));
    // The two looks differ by font file as well as by colour, and the chosen one uses a file from
    // the shadow fonts.
    EXPECT_NE(tab0->getTitleLabel()->getBMFontFilePath(), tab1->getTitleLabel()->getBMFontFilePath());
    EXPECT_NE(tab0->getTitleLabel()->getBMFontFilePath().find("shadowFonts"), std::string::npos);
    // An index of -1 names no tab and must change nothing: look and index stay at tab 0.
    titles->setDefaultSelectIndex(-1);
    EXPECT_TRUE(looksChosen(tab0));
    EXPECT_EQ(titles->getTouchIndex(), 0);
    // Clears the spot for the second bar, which takes the same position and the same delegate.
    titles->removeFromParent();

    const engine::Color3B green(126, 210, 34);
    const engine::Color3B blue(90, 170, 197);
    TableUi* buttons = addBar(TableTypeButton);
    // Reads the tabs anew on each call, so the same lambda serves before and after the tap.
    const auto colours = [&] {
        std::vector<engine::Color3B> out;
        for (engine::Node* tab : buttons->getTabs()) out.push_back(tab->getColor());
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<engine::Color3B>{green, blue, blue}));
    touches.tap(tabCentre(2));
    EXPECT_EQ(colours(), (std::vector<engine::Color3B>{blue, blue, green}));
    // The log was not cleared in this test, so a single entry also proves that
    // setDefaultSelectIndex(-1) reported nothing.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"index:2"}));
    EXPECT_EQ(clicksPlayed(), 1u);  // the tab's own button stays silent
    EXPECT_EQ(lock(), 0);
}

TEST_F(TabBarTest, BadgesHideAtZeroAndComeBackAndAbsentTabsAreIgnored) {
    TableUi* bar = addBar(TableTypeTitle);
    engine::Node* tab = bar->getTabs()[1];
    // Zero on a tab that has had no badge must not create one.
    bar->setRightNum(1, 0);
    EXPECT_EQ(tab->getChildByName(TableButton::kBadgeName), nullptr);
    bar->setRightNum(1, 3);
    auto* number = tab->getChildByName<engine::Label*>(TableButton::kBadgeNumberName);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "3");
    // Zero hides the badge and keeps its nodes. The test goes on reading the same `number`
    // pointer, so a badge that was destroyed and rebuilt would break the checks that follow.
    bar->setRightNum(1, 0);
    EXPECT_FALSE(number->isVisible());
    EXPECT_FALSE(tab->getChildByName(TableButton::kBadgeName)->isVisible());
    bar->setRightNum(1, 5);
    EXPECT_TRUE(number->isVisible());
    EXPECT_TRUE(tab->getChildByName(TableButton::kBadgeName)->isVisible());
    EXPECT_EQ(number->getString(), "5");

    // The tab shadows carry no tag (-1); neither they nor a tab beyond the last take a badge.
    const size_t children = bar->getChildrenCount();
    // Without a range check, -1 could match the untagged shadows and give them a badge.
    bar->setRightNum(-1, 5);
    bar->setRightNum(3, 5);
    EXPECT_EQ(bar->getChildrenCount(), children);
    // The refused calls must not have landed on a valid tab either, so all but tab 1 are searched.
    for (engine::Node* t : bar->getTabs()) {
        if (t != tab) {
            EXPECT_EQ(t->getChildByName(TableButton::kBadgeName), nullptr);
        }
    }

    TableUi* buttons = addBar(TableTypeButton);
    buttons->setRightNum(2, 4);
    // In this style the number is read from the button itself and not from named badge children.
    EXPECT_EQ(static_cast<ButtonNormal*>(buttons->getTabs()[2])->getNumber(), 4);
}

TEST_F(TabBarTest, FontSizeStartsAtTwentyAndShrinksToTheTabWidth) {
    // 20 points per character at size 34: 20 characters fit 168 scaled up to size 14.
    EXPECT_EQ(TableUi::getFontSize({}), 20);
    EXPECT_EQ(TableUi::getFontSize({"ab"}), 20);
    // The widest title decides for all. Twenty characters are 400 wide at size 34, so size 14
    // gives about 165, which fits 168, and size 15 gives about 176, which does not. Sixteen
    // characters alone would allow 17.
    EXPECT_EQ(TableUi::getFontSize({"ab", std::string(20, 'x'), std::string(16, 'y')}), 14);
    TableUi* bar = TableUi::createTabelUi({"ab", std::string(20, 'x')}, 0);
    ASSERT_NE(bar, nullptr);
    // The short title "ab" gets the scale of the long one, since a bar uses one font size
    // throughout.
    for (engine::Node* tab : bar->getTabs()) {
        EXPECT_FLOAT_EQ(static_cast<TableButton*>(tab)->getTitleLabel()->getScale(), 14.f / 34.f * kWidgetScale);
    }
}

// --- BaseTableWindow ------------------------------------------------------------------

class PagedWindow : public BaseTableWindow {
public:
    // Builds the window in two steps and returns null if either fails, dropping the half-made
    // object. On success the window is autoreleased, so the caller has to put it into the scene
    // before the pool is drained.
    static PagedWindow* make() {
        auto* w = new PagedWindow();
        if (!w->init() || !w->initWindow(DataDef::normalDialog, "", false)) {
            w->release();
            return nullptr;
        }
        w->autorelease();
        return w;
    }
    // Records each page the window is told to show, whether by code or by a tap.
    void onSelectTableIndex(int index) override { pages.push_back(index); }
    std::vector<int> pages;
};

// Counts direct children only. The comparison yields 0 or 1 and is added as a number.
int barsIn(const engine::Node* content) {
    int n = 0;
    for (const engine::Node* child : content->getChildren()) n += dynamic_cast<const TableUi*>(child) != nullptr;
    return n;
}

TEST_F(TabBarTest, TabbedWindowKeepsOneBarOnTopOfItsContentAndPassesChoicesOn) {
    PagedWindow* window = PagedWindow::make();
    ASSERT_NE(window, nullptr);
    // Without a bar the request still reaches onSelectTableIndex, so a page can be opened before
    // the tabs are built.
    window->openTableByIndex(2);  // no bar yet
    EXPECT_EQ(window->pages, (std::vector<int>{2}));

    window->addAtSceneCenter(false, true);
    ASSERT_TRUE(window->initTableWindow({"a", "b"}));
    // New names for an existing bar must replace it: three tabs result, and still one bar in the
    // content.
    window->setTableButtonNameVec({"x", "y", "z"});
    engine::LayerColor* content = window->getContent();
    EXPECT_EQ(barsIn(content), 1);
    TableUi* bar = window->getTableBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTabs().size(), 3u);
    EXPECT_EQ(bar->getTableUiDelegate(), window);
    // Top edge centred 11 scaled above the content layer.
    const engine::Rect box = boxIn(bar, content);
    EXPECT_FLOAT_EQ(box.getMidX(), content->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(box.getMaxY(), content->getContentSize().height + s(11));
    window->addTableButtonName("w");
    EXPECT_EQ(barsIn(content), 1);
    // The bar is fetched from the window again, because a change of names may have replaced the
    // one held in `bar`.
    EXPECT_EQ(window->getTableBar()->getTabs().size(), 4u);

    window->pages.clear();
    // Choosing by code reports the page exactly once and also moves the chosen look.
    window->openTableByIndex(1);
    EXPECT_EQ(window->pages, (std::vector<int>{1}));
    EXPECT_TRUE(looksChosen(window->getTableBar()->getTabs()[1]));

    // Tab 3 exists only through the name added later, so the tap shows that the rebuilt bar still
    // reports to the window.
    touches.tap(engine::test::Touches::centreOf(window->getTableBar()->getTabs()[3]));
    EXPECT_EQ(window->pages, (std::vector<int>{1, 3}));
    window->removeWindowFromParent();
    // Gives whatever the removal set off a second of frames to finish before the fixture is torn
    // down.
    frames().runFor(1.0);
}

}  // namespace
}  // namespace ui_test
