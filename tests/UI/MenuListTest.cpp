// Drop-down list tests: the hit rectangles, picking and closing, marks under the finger, the visit entry, touches outside, the outside-press area and the delegate on destruction.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "UI/MenuList.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "support/ui/WidgetFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;

// Drives MenuList with simulated touches and compares what it reports with what stays on screen.
// Touches go in through the fixture, the list answers through its delegate or through the visit
// notification, and two recorders note those answers in order. The fixture connects both recorders
// and keeps an extra reference to the lists made by addList, because a list takes itself off the
// scene while a touch is being handled. Most tests then check the recorded calls first and the
// list's parent, delegate and colours after that.
struct ListLog : MenuListDelegate {
    std::vector<std::string> calls;
    // When set, the delegate unhooks itself from inside the index callback, so the list must look
    // at its delegate again afterwards.
    bool clearSelf = false;
    void menuListIndex(MenuList* list) override {
        calls.push_back("index:" + std::to_string(list->getMenuCurrIndex()));
        if (clearSelf) list->setMenuListDelegate(nullptr);
    }
    // The two closing callbacks differ: this one comes when a list is destroyed with its delegate
    // still set, and menuListClose comes when the list closes.
    void menuListCloseDelegate() override { calls.push_back("gone"); }
    void menuListClose() override { calls.push_back("close"); }
};

struct VisitWatch : engine::Ref {
    std::vector<int> ids;
    void onVisit(engine::Ref* object) {
        auto* id = dynamic_cast<engine::Integer*>(object);
        // The value -1000 marks a notification whose object is no Integer, so a wrong payload
        // shows up as a failed comparison.
        ids.push_back(id != nullptr ? id->getValue() : -1000);
    }
};

class MenuListTest : public WidgetTest {
protected:
    // At scale 1.5: items 288 x 72 at x 12, the lowest from y 9; the panel 310.5 x 234.
    static constexpr float kItemH = 72;
    const Vec2 kAt{300, 200};

    // The text table must be written before loadLoadingSC reads it. The observer is registered
    // with a null sender, and the matching removal in TearDown must run before the watch member is
    // destroyed.
    void SetUp() override {
        WidgetTest::SetUp();
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_VISIT_ISLAND":"Visit island"}})");
        ScDataManager::getInstance()->loadLoadingSC();
        engine::NotificationCenter::getInstance()->addObserver(&watch, ENGINE_SEL_CALLFUNC_O(VisitWatch::onVisit),
                                                               MenuList::kVisitNotification, nullptr);
    }
    // The lists hold a plain pointer to log and may call it while being destroyed. Releasing them
    // here, while the fixture's members still exist, keeps that pointer valid.
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(&watch);
        for (MenuList* list : kept) list->release();
        WidgetTest::TearDown();
    }

    /** A list on the scene with the recording delegate, kept alive past its removal. */
    MenuList* addList(const std::vector<std::string>& titles = {"Details", "Guest book", "Add friend"}) {
        MenuList* list = MenuList::createMenuList(titles);
        // ASSERT_NE cannot be used in a function that returns a value, hence the softer check.
        EXPECT_NE(list, nullptr);
        list->setPosition(kAt);
        list->setMenuListDelegate(&log);
        scene->addChild(list);
        // Without this reference a list that removed itself could be freed before the test reads
        // its labels and delegate.
        list->retain();
        kept.push_back(list);
        return list;
    }
    /** The world centre of item i of a three-item list. */
    Vec2 itemCentre(int i, int count = 3) const { return kAt + Vec2(12 + 144, (count - 1 - i) * kItemH + 9 + 36); }
    static bool onScene(const MenuList* list) { return list->getParent() != nullptr; }

    ListLog log;
    VisitWatch watch;
    std::vector<MenuList*> kept;
};

TEST_F(MenuListTest, HitRectanglesStartAtTheListOrigin) {
    MenuList* list = addList();
    struct Case {
        Vec2 p;  // in the list's space
        int index;
    };
    const std::vector<Case> cases = {
        {{156, 189}, 0}, {{156, 117}, 1}, {{156, 45}, 2},  // item centres
        {{156, 221}, 0},                                   // above the items, still on the panel
        {{289, 45}, 0},                                    // beside them
        {{100, 0}, 2},                                     // the bottom edge
        {{100, 78}, 1},                                    // the top 9 of the lowest item
        {{100, 72}, 2},
    };
    // Hit rows are 72 high and start at y 0, while the items are drawn from y 9. So y 78 falls in
    // row 1 although item 2 is drawn there, and the shared edge at 72 goes to the lower row. A
    // point in no row gives 0, so a result of 0 does not prove a hit.
    for (const Case& c : cases) {
        EXPECT_EQ(list->getIndexAt(c.p), c.index) << c.p.x << "," << c.p.y;
    }
}

TEST_F(MenuListTest, PressAndReleaseOnOneItemPicksItOnceThenClosesAndLeaves) {
    MenuList* list = addList();
    const int id = touches.down(itemCentre(1));
    EXPECT_EQ(list->getLabels()[1]->getColor(), MenuList::kMarkedColor);
    touches.up(id);
    // The choice is reported before the closing, so the delegate can still read the index from the
    // list.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"index:1", "close"}));
    EXPECT_FALSE(onScene(list));
    EXPECT_EQ(list->getMenuListDelegate(), nullptr);
    EXPECT_EQ(list->getLabels()[1]->getColor(), MenuList::kNormalColor);
}

TEST_F(MenuListTest, ReleaseOnAnotherItemPicksNothing) {
    MenuList* list = addList();
    const int id = touches.down(itemCentre(0));
    // Press and release must agree on the item. Here the mark is taken back, the index stays -1
    // and the list remains open.
    touches.up(id, itemCentre(2));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(list->getMenuCurrIndex(), -1);
    EXPECT_TRUE(onScene(list));
    for (engine::Label* label : list->getLabels()) EXPECT_EQ(label->getColor(), MenuList::kNormalColor);
}

TEST_F(MenuListTest, UnavailableItemIsNeverMarkedButStillReported) {
    MenuList* list = addList();
    // The colour doubles as the item's state: a label in this colour is not marked on press. The
    // delegate still hears of the pick and has to decide what it means.
    list->setLabelColor(2, MenuList::kUnavailableColor);
    list->setLabelColor(3, engine::Color3B::RED);  // beyond the last: ignored
    const int id = touches.down(itemCentre(2));
    EXPECT_EQ(list->getLabels()[2]->getColor(), MenuList::kUnavailableColor);
    touches.up(id);
    EXPECT_EQ(list->getLabels()[2]->getColor(), MenuList::kUnavailableColor);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"index:2", "close"}));
}

TEST_F(MenuListTest, VisitEntryPostsTheVisitWithItsIdAndStays) {
    const std::string visit = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_VISIT_ISLAND");
    // The visit entry is recognised by its text, so the test makes sure the table was loaded
    // before it uses that text as a title.
    ASSERT_EQ(visit, "Visit island");
    struct Case {
        int fuid;
        std::vector<int> posted;
        std::vector<std::string> calls;
        bool stays;
    };
    // An id of 7 turns the entry into a notification, with no delegate call and no closing. With
    // id 0 the same entry acts as a plain item.
    for (const Case& c : std::vector<Case>{{7, {7}, {}, true}, {0, {}, {"index:1", "close"}, false}}) {
        SCOPED_TRACE("fuid " + std::to_string(c.fuid));
        log.calls.clear();
        watch.ids.clear();
        MenuList* list = addList({"Details", visit, "Add friend"});
        list->setVisitFuid(c.fuid);
        touches.tap(itemCentre(1));
        EXPECT_EQ(watch.ids, c.posted);
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(onScene(list), c.stays);
        // The list left over from the first round would otherwise lie under the second round's
        // touch.
        if (onScene(list)) list->removeFromParent();
    }
}

TEST_F(MenuListTest, DelegateThatClearsItselfKeepsTheListOnScreen) {
    log.clearSelf = true;
    MenuList* list = addList();
    touches.tap(itemCentre(0));
    // No "close" follows, because the list finds no delegate after the callback and skips its own
    // removal too.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"index:0"}));
    EXPECT_TRUE(onScene(list));
    EXPECT_EQ(list->getMenuCurrIndex(), 0);
}

TEST_F(MenuListTest, TouchOutsideTheItemsRemovesTheListAtItsFirstMoveOrRelease) {
    MenuList* moved = addList();
    // The point (50, 50) lies left of and below the list, whose origin is at (300, 200). The press
    // alone changes nothing.
    int id = touches.down(Vec2(50, 50));
    EXPECT_TRUE(onScene(moved));
    touches.move(id, Vec2(52, 50));
    EXPECT_FALSE(onScene(moved));
    // The finger is still down when the list has gone, so the release must cope with a target that
    // left the scene.
    touches.up(id);

    MenuList* released = addList();
    id = touches.down(Vec2(50, 50));
    EXPECT_TRUE(onScene(released));
    touches.up(id);
    EXPECT_FALSE(onScene(released));

    // A touch on the panel's margin is the panel's own: nothing happens.
    MenuList* margin = addList();
    // Items run from x 12 to 300 and the panel goes on to 310.5, so this touch lands on the strip
    // to their right.
    id = touches.down(kAt + Vec2(300, 120));
    touches.move(id, kAt + Vec2(302, 120));
    touches.up(id);
    EXPECT_TRUE(onScene(margin));
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(MenuListTest, PressOutsideTheGivenAreaTellsTheDelegateToClose) {
    MenuList* list = addList();
    list->createBGSize(engine::Rect(-200, -100, 700, 500));  // (100, 100) to (800, 600) on screen
    int id = touches.down(Vec2(150, 150));
    EXPECT_TRUE(log.calls.empty());
    touches.up(id);

    list = addList();
    list->createBGSize(engine::Rect(-200, -100, 700, 500));
    id = touches.down(Vec2(900, 700));
    // Here the press itself closes, without waiting for a move or release, and the delegate is
    // dropped so it hears nothing more.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"close"}));
    EXPECT_EQ(list->getMenuListDelegate(), nullptr);
    touches.up(id);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"close"}));  // no notice of the destruction either
}

TEST_F(MenuListTest, ListDestroyedWithItsDelegateSaysSo) {
    // Made without addList on purpose: the extra reference taken there would keep the list from
    // being destroyed.
    MenuList* list = MenuList::createMenuList({"a", "b"});
    ASSERT_NE(list, nullptr);
    list->setMenuListDelegate(&log);
    scene->addChild(list);
    list->removeFromParent();
    frames().step();  // the pool lets go of it
    EXPECT_EQ(log.calls, (std::vector<std::string>{"gone"}));
}

TEST_F(MenuListTest, ItemLookupsOutOfRangeDoNothing) {
    MenuList* list = addList();
    EXPECT_EQ(list->getMenuListFotIndex(3), nullptr);
    EXPECT_EQ(list->getMenuListFotIndex(-1), nullptr);
    list->setLabelSelected(-1);
    list->setLabelSelected(3);
    // Index 7 is ignored, and index 1 then shows the tick on that item while item 0 stays without
    // one.
    list->swithIdx(7);
    list->swithIdx(1);
    EXPECT_TRUE(list->getMenuListFotIndex(1)->getChildByTag(MenuList::kTickTag)->isVisible());
    EXPECT_FALSE(list->getMenuListFotIndex(0)->getChildByTag(MenuList::kTickTag)->isVisible());
}

}  // namespace
}  // namespace ui_test
