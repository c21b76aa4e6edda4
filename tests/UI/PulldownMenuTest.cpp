// Pull-down menu tests: the sort list's open, pick and re-pick rules, split presses, the collapsible section, the frozen open flag, the star chooser and the plain header.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/JigsawSprite.h"
#include "UI/PulldownMenu.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "support/ui/WidgetFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;

class PulldownMenuTest : public WidgetTest {
protected:
    // At scale 1.5: the square button 66 x 60, the header panel from (66, 6), items 288 x 72
    // hanging under it; item i of three is centred 45 + 72 i below the menu's origin.
    const Vec2 kAt{100, 600};
    const engine::Size kHeader{300, 54};
    const Vec2 kOff{800, 100};

    PulldownMenu* addMenu(MenuType type, const std::vector<std::string>& titles = {"Level", "Name", "Star"},
                          const std::vector<int>& numbers = {}) {
        PulldownMenu* menu = PulldownMenu::createPulldownMenu(type, "Sort", titles, numbers, kHeader);
        EXPECT_NE(menu, nullptr);
        menu->setPosition(kAt);
        menu->addTouchEndedListener([this](engine::Ref* sender, TouchType t) {
            reports.push_back(static_cast<int>(t));
            senders.push_back(sender);
        });
        scene->addChild(menu);
        return menu;
    }
    Vec2 header() const { return kAt + Vec2(66 + kHeader.width / 2, 6 + kHeader.height / 2); }
    Vec2 item(int i) const { return kAt + Vec2(66 + 12 + 144, -45 - 72.f * static_cast<float>(i)); }
    static bool shows(const PulldownMenu* menu, const char* icon) {
        return menu->getTitleButton()->getIconSprite()->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(icon);
    }
    static std::vector<bool> ticks(const PulldownMenu* menu) {
        std::vector<bool> out;
        for (const engine::Node* node : menu->getItems()) {
            out.push_back(node->getChildByTag(PulldownMenu::kItemTickTag)->isVisible());
        }
        return out;
    }
    static engine::Color3B labelColour(const PulldownMenu* menu, int i) {
        return menu->getItems()[static_cast<size_t>(i)]->getChildByTag(PulldownMenu::kItemLabelTag)->getColor();
    }
    static std::vector<bool> greyStars(const PulldownMenu* menu) {
        std::vector<bool> out;
        for (const GreySprite* star : menu->getStars()) out.push_back(star->isGray());
        return out;
    }

    std::vector<int> reports;
    std::vector<engine::Ref*> senders;
};

TEST_F(PulldownMenuTest, SortMenuOpensOnTheHeaderAndAPickClosesShowsTicksAndReportsOnce) {
    PulldownMenu* menu = addMenu(MenuTypeList);
    EXPECT_EQ(menu->getTitleLabel()->getString(), "Level");
    EXPECT_FALSE(menu->getListContainer()->isVisible());
    EXPECT_TRUE(shows(menu, "icon_arrowdown.png"));

    touches.tap(header());
    EXPECT_TRUE(menu->getIsOpen());
    EXPECT_TRUE(menu->getListContainer()->isVisible());
    EXPECT_TRUE(shows(menu, "icon_arrowup.png"));
    EXPECT_TRUE(reports.empty());

    touches.tap(item(1));
    EXPECT_FALSE(menu->getIsOpen());
    EXPECT_FALSE(menu->getListContainer()->isVisible());
    EXPECT_TRUE(shows(menu, "icon_arrowdown.png"));
    EXPECT_EQ(menu->getTitleLabel()->getString(), "Name");
    EXPECT_EQ(ticks(menu), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(menu->getMenuCurrIndex(), 1);
    EXPECT_EQ(reports, (std::vector<int>{TouchReleased}));
    EXPECT_EQ(senders, (std::vector<engine::Ref*>{menu}));
    EXPECT_EQ(clicksPlayed(), 2u);
}

TEST_F(PulldownMenuTest, RepickingTheCurrentItemReportsOnlyForTheTopOne) {
    struct Case {
        int current;
        size_t reports;
        bool open;
    };
    for (const Case& c : std::vector<Case>{{1, 0, true}, {2, 0, true}, {0, 1, false}}) {
        SCOPED_TRACE("current " + std::to_string(c.current));
        reports.clear();
        PulldownMenu* menu = addMenu(MenuTypeList);
        menu->setMenuSelected(c.current);
        touches.tap(header());
        ASSERT_TRUE(menu->getIsOpen());
        touches.tap(item(c.current));
        EXPECT_EQ(reports.size(), c.reports);
        EXPECT_EQ(menu->getIsOpen(), c.open);
        EXPECT_EQ(menu->getMenuCurrIndex(), c.current);
        menu->removeFromParent();
    }
}

TEST_F(PulldownMenuTest, PressOnOneItemReleasedOnAnotherOnlyMovesTheIndex) {
    PulldownMenu* menu = addMenu(MenuTypeList);
    touches.tap(header());
    const int id = touches.down(item(0));
    EXPECT_EQ(labelColour(menu, 0), PulldownMenu::kMarkedColor);
    touches.up(id, item(2));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(labelColour(menu, i), engine::Color3B(0, 0, 0)) << i;
    EXPECT_EQ(menu->getMenuCurrIndex(), 2);
    EXPECT_EQ(menu->getTitleLabel()->getString(), "Level");
    EXPECT_EQ(ticks(menu), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(menu->getIsOpen());
    EXPECT_TRUE(reports.empty());
}

TEST_F(PulldownMenuTest, ClosedSortMenuPressedOnTheHeaderAndReleasedOffItOpens) {
    PulldownMenu* menu = addMenu(MenuTypeList);
    const int id = touches.down(header());
    touches.up(id, kOff);
    EXPECT_TRUE(menu->getIsOpen());
    EXPECT_TRUE(menu->getListContainer()->isVisible());
    EXPECT_TRUE(reports.empty());
}

TEST_F(PulldownMenuTest, SquareButtonTogglesTheListWithoutReport) {
    PulldownMenu* menu = addMenu(MenuTypeList);
    touches.tap(engine::test::Touches::centreOf(menu->getTitleButton()));
    EXPECT_TRUE(menu->getIsOpen());
    frames().runFor(0.3);  // past the button's debounce
    touches.tap(engine::test::Touches::centreOf(menu->getTitleButton()));
    EXPECT_FALSE(menu->getIsOpen());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(lock(), 0);
}

TEST_F(PulldownMenuTest, SectionReportsEveryToggleUnlessOpeningIsFrozen) {
    PulldownMenu* menu = addMenu(MenuTypeSection);
    EXPECT_EQ(menu->getHeaderPanel()->getContentSize(), engine::Size(s(470), s(36)));
    engine::Node* page = engine::Node::create();
    page->setContentSize(engine::Size(400, 120));
    menu->addchild(page);
    EXPECT_EQ(menu->getListContainer()->getContentSize(), engine::Size(400, 120));
    const Vec2 sectionHeader = kAt + Vec2(66 + s(470) / 2, 6 + s(36) / 2);

    touches.tap(sectionHeader);
    EXPECT_TRUE(menu->getIsOpen());
    EXPECT_TRUE(page->getParent()->isVisible());
    touches.tap(sectionHeader);
    EXPECT_FALSE(menu->getIsOpen());
    EXPECT_FALSE(page->getParent()->isVisible());
    EXPECT_EQ(reports, (std::vector<int>{TouchReleased, TouchReleased}));

    reports.clear();
    menu->setIsCloseOpen(0);
    touches.tap(sectionHeader);
    EXPECT_TRUE(menu->getIsOpen());
    EXPECT_FALSE(menu->getListContainer()->isVisible());
    EXPECT_TRUE(shows(menu, "icon_arrowdown.png"));
    touches.tap(sectionHeader);
    EXPECT_FALSE(menu->getIsOpen());
    EXPECT_TRUE(reports.empty());
}

TEST_F(PulldownMenuTest, StarChooserGreysTheStarsTheCurrentItemLacks) {
    PulldownMenu* menu = addMenu(MenuTypeStars, {"Easy", "Normal", "Hard"}, {3, 1});
    ASSERT_EQ(menu->getStars().size(), 3u);
    EXPECT_EQ(greyStars(menu), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(ticks(menu), (std::vector<bool>{false, false, false}));

    touches.tap(header());
    touches.tap(item(1));
    EXPECT_EQ(menu->getTitleLabel()->getString(), "Normal");
    EXPECT_EQ(greyStars(menu), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(menu->getIsOpen());
    EXPECT_EQ(reports.size(), 1u);

    // Item 2 has no star count: the header text follows, the stars stay.
    touches.tap(header());
    touches.tap(item(2));
    EXPECT_EQ(menu->getTitleLabel()->getString(), "Hard");
    EXPECT_EQ(greyStars(menu), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(reports.size(), 2u);

    // Re-picking the current one reports nothing.
    touches.tap(header());
    touches.tap(item(2));
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(PulldownMenuTest, PlainHeaderReportsATapWithAClick) {
    PulldownMenu* menu = addMenu(MenuTypeHeader, {});
    EXPECT_TRUE(shows(menu, "icon_add.png"));
    touches.tap(header());
    EXPECT_EQ(reports, (std::vector<int>{TouchReleased}));
    EXPECT_EQ(clicksPlayed(), 1u);
    touches.tap(kOff);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PulldownMenuTest, HiddenMenuTakesNoTouches) {
    PulldownMenu* menu = addMenu(MenuTypeSection);
    menu->setVisible(false);
    touches.tap(kAt + Vec2(66 + s(470) / 2, 6 + s(36) / 2));
    EXPECT_FALSE(menu->getIsOpen());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace ui_test
