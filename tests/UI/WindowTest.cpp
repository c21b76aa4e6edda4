// Window tests: preset layout and bad presets, dim and stack, slide-in, the ways of closing, delegate order, touch lock, and the window stack's look-ups and closes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/TitleNode.h"
#include "UI/WindowManager.h"
#include "engine/scene/Layer.h"
#include "support/ui/WindowFixture.h"

namespace ui_test {
namespace {

using engine::Size;
using engine::Vec2;

/** Records the delegate calls of the windows it is given, in order. */
struct DelegateLog : WinddowDelegate {
    std::vector<std::string> calls;
    // When set, the delegate answers the question by closing the window itself, from inside the
    // callback.
    bool closeOnAsk = false;
    void windowClose(BaseWindow*) override { calls.push_back("close"); }
    void windowCloseByCallback(BaseWindow* w) override {
        calls.push_back("ask");
        // A delay of 0 closes within this call, so "close" and "callback" follow directly after
        // "ask" in the log.
        if (closeOnAsk) w->removeThisByTimer(0);
    }
    void windowMoveOver() override { calls.push_back("moveOver"); }
    void windowCreateOver(BaseWindow*) override { calls.push_back("createOver"); }
};

class WindowTest : public WindowKitTest {
protected:
    // The delegate and the callback are set before the window is shown, because a window that does
    // not slide reports moveOver and createOver from within addAtSceneCenter. Tests that care only
    // about closing clear the log after this call.
    BaseWindow* open(DataDef::WindowsType type, bool closeButton, bool slide = false, bool dim = true) {
        BaseWindow* w = BaseWindow::create(type, "", closeButton);
        w->delegate = &log;
        w->closeCallBack = [this](BaseWindow*) { log.calls.push_back("callback"); };
        w->addAtSceneCenter(slide, dim);
        return w;
    }
    WindowManager& stack() { return *WindowManager::getInstance(); }
    // Shared by all windows that open() makes, so with several windows it shows the order of calls
    // but not their sender.
    DelegateLog log;
};

TEST_F(WindowTest, LaysOutFromTheSizeTable) {
    BaseWindow* w = BaseWindow::create(DataDef::normalDialog, "Title", true);
    EXPECT_EQ(w->getBgSize(), Size(500, 350));
    EXPECT_EQ(w->getContentBgSize(), Size(470, 320));
    EXPECT_EQ(w->getContentColor(), engine::Color4B(255, 251, 239, 255));
    EXPECT_EQ(w->getCloseButtonSize(), Size(60, 54));
    // The panel is centred in a 1024 by 768 scene, which puts its lower left corner at (262, 209).
    // The content is centred in the panel in turn: (500 - 470) / 2 = 15 on both axes.
    EXPECT_EQ(w->getContentBg()->getPosition(), Vec2((1024 - 500) / 2.f, (768 - 350) / 2.f));
    EXPECT_EQ(w->getContent()->getPosition(), Vec2(15, 15));
    EXPECT_EQ(w->getWindowContentSize(), Size(470, 320));
    ASSERT_NE(w->getCloseButton(), nullptr);
    EXPECT_EQ(w->getContent()->getChildByTag(BaseWindow::kCloseButtonTag), w->getCloseButton());
    // The button's centre is half its size, 30 by 27, in from the upper right corner of the
    // content, then pushed out again by 8 and 4, which gives (448, 297).
    EXPECT_EQ(w->getCloseButtonPoint(), Vec2(470 - 30 + 8, 320 - 27 + 4));
    ASSERT_NE(w->getTitleNode(), nullptr);
    EXPECT_EQ(w->getTitleNode()->getPosition(), Vec2(235, 320 - 25));
    EXPECT_NE(w->getContent()->getChildByTag(BaseWindow::kTitleShadowTag), nullptr);
    EXPECT_EQ(BaseWindow::create(DataDef::middleNormalWindow)->getBgSize(), Size(700, 500));
}

// Missing pieces become 0 by position: "5" reads as (5, 0), "7" as the colour (7, 0, 0, 0) and
// ",9" as (0, 9). An empty piece must not shift the later ones forward, which is why split has to
// keep it.
TEST_F(WindowTest, EmptyOrShortPresetTextsReadAsZero) {
    BaseWindow* w = BaseWindow::create(DataDef::smallNormalWindow, true);  // "", "5", "7", ",9"
    EXPECT_EQ(w->getBgSize(), Size(0, 0));
    EXPECT_EQ(w->getContentBgSize(), Size(5, 0));
    EXPECT_EQ(w->getContentColor(), engine::Color4B(7, 0, 0, 0));
    EXPECT_EQ(w->getTitleSize(), Size(0, 9));
    EXPECT_EQ(w->getCloseButtonSize(), Size(0, 0));
    EXPECT_EQ(w->getTitleNode(), nullptr);
    // A type outside the presets loads nothing; the window still builds.
    EXPECT_EQ(BaseWindow::create(static_cast<DataDef::WindowsType>(9))->getBgSize(), Size(0, 0));
}

// The number of pieces is the number of separators plus one, so an empty text gives one empty
// piece and "1,2," gives three, the last of them empty.
TEST_F(WindowTest, SplitKeepsEveryPiece) {
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } rows[] = {
        {"60,54", {"60", "54"}}, {"", {""}}, {"5", {"5"}}, {",9", {"", "9"}}, {"1,2,", {"1", "2", ""}},
    };
    for (const auto& row : rows) {
        std::vector<std::string> out;
        BaseWindow::split(row.text, ",", out);
        EXPECT_EQ(out, row.pieces) << row.text;
    }
}

TEST_F(WindowTest, OnlyTheNewestWindowDimsAndTheOldDimReturnsWhenItGoes) {
    BaseWindow* a = open(DataDef::bigNormalWindow, true);
    engine::Node* dimA = a->getRootNode()->getChildByTag(BaseWindow::kDimTag);
    ASSERT_NE(dimA, nullptr);
    BaseWindow* b = open(DataDef::normalDialog, true);
    // The older window keeps its dim node and only hides it, so the same node can be shown again
    // below.
    EXPECT_FALSE(dimA->isVisible());
    EXPECT_EQ(stack().getOpenWindowCount(), 2);
    EXPECT_EQ(stack().getTopWindow(), b);
    b->removeWindowFromParent();
    // Closing and leaving the stack are not checked in the same breath: the window goes when the
    // frame drops its last reference, and only then does the stack report the older one as top.
    frames().step();
    EXPECT_EQ(stack().getTopWindow(), a);
    EXPECT_TRUE(dimA->isVisible());
    a->removeWindowFromParent();
    frames().step();
    EXPECT_EQ(stack().getOpenWindowCount(), 0);
}

// Both delegate calls come from within addAtSceneCenter, in this order, and the touch lock is left
// free since there is no slide to protect.
TEST_F(WindowTest, WithoutSlideTheWindowIsOpenAtOnce) {
    BaseWindow* w = open(DataDef::normalDialog, true);
    EXPECT_TRUE(w->getIsMoveOver());
    EXPECT_EQ(lock(), 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"moveOver", "createOver"}));
    EXPECT_EQ(w->getPosition(), Vec2(512, 384));
    EXPECT_FALSE(AdvertManager::getInstance()->getRequests().empty());  // the banners were hidden
}

// The windows of earlier rows stay open, so the three rows run at stack index 0, 1 and 2. They
// start one half window size beyond the left edge, the top edge and the right edge: -512, 768 +
// 384 = 1152 and 1024 + 512 = 1536.
TEST_F(WindowTest, SlideInDirectionFollowsTheStackIndexAndHoldsTheLock) {
    const struct {
        Vec2 start;
    } rows[] = {{Vec2(-512, 384)}, {Vec2(512, 768 + 384)}, {Vec2(1024 + 512, 384)}};
    for (const auto& row : rows) {
        log.calls.clear();
        BaseWindow* w = open(DataDef::normalDialog, true, true);
        EXPECT_EQ(w->getPosition(), row.start);
        // The lock is held from the start of the slide until the window arrives, so the check
        // after 0.1 s still finds no delegate call and the one after 0.2 s finds both.
        EXPECT_EQ(lock(), 1);
        EXPECT_FALSE(w->getIsMoveOver());
        // The close button is ignored while sliding.
        w->closeButtonTouch(w->getCloseButton());
        EXPECT_FALSE(w->getIsClosing());
        frames().runFor(0.1);
        EXPECT_TRUE(log.calls.empty());
        frames().runFor(0.1);
        EXPECT_EQ(w->getPosition(), Vec2(512, 384));
        EXPECT_TRUE(w->getIsMoveOver());
        EXPECT_EQ(lock(), 0);
        EXPECT_EQ(log.calls, (std::vector<std::string>{"moveOver", "createOver"}));
    }
}

TEST_F(WindowTest, DuringTheSlideNoButtonReacts) {
    ButtonNormal* under = ButtonNormal::create("body.png", Size(50, 50));
    int clicks = 0;
    under->addTouchEndedListener([&](engine::Ref*, TouchType) { ++clicks; });
    under->setPosition(900, 700);
    // With the button in front, the window cannot cover it, so only the lock held by the slide can
    // stop the tap.
    scene->addChild(under, 100);  // in front of the window's blank menu
    open(DataDef::normalDialog, true, true);
    touches.tap(Vec2(900, 700));
    EXPECT_EQ(clicks, 0);
    frames().runFor(0.2);
    // The same tap works after the slide, which rules out a wrong position as the reason for the
    // silence before.
    touches.tap(Vec2(900, 700));
    EXPECT_EQ(clicks, 1);
}

// The delegate hears of the closing before the callback does, and both are told during the tap, a
// frame before the window leaves the stack. The button records four steps, where a tap outside the
// panel records only "task:0".
TEST_F(WindowTest, CloseButtonClosesAndTellsInOrder) {
    recordSteps(1);
    BaseWindow* w = open(DataDef::normalDialog, true);
    // Drops the two calls made by opening, so the list below holds only those of the close.
    log.calls.clear();
    touches.tap(engine::test::Touches::centreOf(w->getCloseButton()));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"close", "callback"}));
    EXPECT_EQ(steps.entries(), (std::vector<std::string>{"task:1", "novice:1", "guide:1", "task:0"}));
    frames().step();  // the last reference goes with the frame's pool
    EXPECT_EQ(stack().getOpenWindowCount(), 0);
    EXPECT_EQ(lock(), 0);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

// The panel spans 262 to 762 across and 209 to 559 up, so (512, 384) is inside and (20, 20)
// outside. A press that starts inside must not close the window wherever it ends, and it must
// still give the lock back.
TEST_F(WindowTest, TapOutsideClosesOnlyWhenPressAndReleaseAreOutside) {
    recordSteps(1);
    BaseWindow* w = open(DataDef::normalDialog, true);
    log.calls.clear();
    touches.tap(Vec2(512, 384));  // inside the panel
    const int id = touches.down(Vec2(512, 384));
    touches.up(id, Vec2(20, 20));  // started inside
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(lock(), 0);
    EXPECT_EQ(stack().getTopWindow(), w);
    touches.tap(Vec2(20, 20));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"close", "callback"}));
    EXPECT_EQ(steps.entries(), (std::vector<std::string>{"task:0"}));
    frames().step();
    EXPECT_EQ(stack().getOpenWindowCount(), 0);
}

// The close button and the switch are separate conditions: the first window lacks the button, the
// second has it but is switched off by setTouchColse(false). Either one is enough to keep the
// window open.
TEST_F(WindowTest, TapOutsideDoesNothingWithoutCloseButtonOrWhenSwitchedOff) {
    BaseWindow* plain = open(DataDef::normalDialog, false);
    touches.tap(Vec2(20, 20));
    EXPECT_EQ(stack().getTopWindow(), plain);
    plain->removeWindowFromParent();
    BaseWindow* off = open(DataDef::normalDialog, true);
    off->setTouchColse(false);
    touches.tap(Vec2(20, 20));
    EXPECT_EQ(stack().getTopWindow(), off);
    EXPECT_EQ(lock(), 0);
    off->removeWindowFromParent();
}

// The press outside takes the lock, and the release acts only if the lock is still held. Setting
// it to 0 in between makes a tap that would otherwise close the window count for nothing.
TEST_F(WindowTest, AReleaseFindingTheLockFreeDoesNothing) {
    BaseWindow* w = open(DataDef::normalDialog, true);
    const int id = touches.down(Vec2(20, 20));
    ScaleFactor::getInstance()->touchLock = 0;  // freed by something else meanwhile
    touches.up(id);
    EXPECT_EQ(stack().getTopWindow(), w);
    w->removeWindowFromParent();
}

// While setIsFirstColse is on, removeWindowFromParent only asks the delegate and the window stays.
// The question does not use the flag up, so each further call asks again. removeThisByTimer is not
// held back by it, which is how the delegate can close the window from its answer.
TEST_F(WindowTest, FirstCloseAsksTheDelegateEveryTime) {
    BaseWindow* w = open(DataDef::normalDialog, true);
    w->setIsFirstColse(true);
    log.calls.clear();
    w->removeWindowFromParent();
    w->removeWindowFromParent();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ask", "ask"}));
    EXPECT_EQ(stack().getTopWindow(), w);
    log.closeOnAsk = true;
    w->removeWindowFromParent();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ask", "ask", "ask", "close", "callback"}));
    frames().step();
    EXPECT_EQ(stack().getOpenWindowCount(), 0);
}

TEST_F(WindowTest, ClosingTwiceIsHarmless) {
    BaseWindow* w = open(DataDef::normalDialog, true);
    // The extra reference keeps the pointer valid over the repeated calls, each of which must
    // notice that the window is already closing. It is given back before the frame, so the window
    // can go then.
    w->retain();
    log.calls.clear();
    w->removeWindowFromParent();
    w->removeWindowFromParent();
    w->removeThisByTimer(0);
    w->startRemoveThisByTimer();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"close", "callback"}));
    w->release();
    frames().step();
    EXPECT_EQ(stack().getOpenWindowCount(), 0);

    // Never shown: closed without the callback, once.
    BaseWindow* hidden = BaseWindow::create(DataDef::normalDialog);
    hidden->delegate = &log;
    hidden->closeCallBack = [this](BaseWindow*) { log.calls.push_back("callback"); };
    log.calls.clear();
    // The delegate is told even for a window that was not shown, while the callback depends on
    // having been shown. The second call, by another route, must add nothing.
    hidden->removeWindowFromParent();
    hidden->removeThisByTimer(0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"close"}));
}

// The slide is asked for here but has no effect: the window is in place at once and takes no lock.
// The point (3, 3) would be outside a centred panel. The content is 29 smaller than the scene on
// each axis, 995 by 739.
TEST_F(WindowTest, FullScreenNeverSlidesNorClosesOnATapOutside) {
    BaseWindow* w = BaseWindow::create("Title", true);
    w->addAtSceneCenter(true, true);
    EXPECT_TRUE(w->getIsMoveOver());
    EXPECT_EQ(lock(), 0);
    touches.tap(Vec2(3, 3));
    EXPECT_EQ(stack().getTopWindow(), w);
    EXPECT_EQ(w->getWindowContentSize(), Size(1024 - 29, 768 - 29));
    w->removeWindowFromParent();
}

// The delegate is a plain pointer to another window. When that window is destroyed, the pointer
// has to be cleared in the windows still open, or the last close below would call into freed
// memory.
TEST_F(WindowTest, DestroyingAWindowForgetsItAsTheDelegateOfOthers) {
    struct DelegateWindow : BaseWindow, WinddowDelegate {
        // Builds the window in the same steps a factory would: construct, init, apply the preset,
        // then autorelease. BaseWindow::create cannot be used because it returns a BaseWindow,
        // which is no delegate.
        static DelegateWindow* make() {
            auto* w = new DelegateWindow();
            w->init();
            w->initWindow(DataDef::normalDialog);
            w->autorelease();
            return w;
        }
    };
    BaseWindow* child = open(DataDef::normalDialog, true);
    DelegateWindow* parent = DelegateWindow::make();
    parent->addAtSceneCenter(false, true);
    child->delegate = parent;
    parent->removeWindowFromParent();
    // The parent is destroyed only when the frame lets go of it, and the clearing happens with
    // that.
    frames().step();
    EXPECT_EQ(child->delegate, nullptr);
    child->removeWindowFromParent();
}

// --- the window stack ---------------------------------------------------------------------

TEST_F(WindowTest, StackLookUps) {
    EXPECT_EQ(stack().getTopWindow(), nullptr);
    EXPECT_EQ(stack().getWindowByIndex(0), nullptr);
    BaseWindow* a = open(DataDef::normalDialog, true);
    BaseWindow* b = open(DataDef::normalDialog, true);
    a->setTag(7);
    b->setTag(7);
    b->setName("shop");
    // Both windows carry tag 7, and the search returns the one opened first.
    EXPECT_EQ(stack().getWindowByTag(7), a);
    EXPECT_EQ(stack().getWindowByTag(8), nullptr);
    EXPECT_EQ(stack().getWindowByName("shop"), b);
    // Names are compared as a whole, so the beginning of a name finds nothing.
    EXPECT_EQ(stack().getWindowByName("sho"), nullptr);
    EXPECT_EQ(stack().getWindowByIndex(1), b);
    EXPECT_EQ(stack().getWindowByIndex(2), nullptr);
    // Both ends of the range are checked, so a negative index gives null just as one past the end
    // does.
    EXPECT_EQ(stack().getWindowByIndex(-1), nullptr);
    EXPECT_EQ(stack().getWindowIndexBy(b), 1);
    BaseWindow* loose = BaseWindow::create(DataDef::normalDialog);
    EXPECT_EQ(stack().getWindowIndexBy(loose), -1);
    // Adding a window that is already listed must not list it twice: a single removal brings the
    // count from 2 to 1 and moves the second window to index 0.
    stack().addWindow(a);
    stack().removeWindow(a);
    EXPECT_EQ(stack().getOpenWindowCount(), 1);
    EXPECT_EQ(stack().getWindowByIndex(0), b);
    stack().closeAllWindow();
}

// The number says how many windows to close from the top. With three open, 2 leaves the oldest, 5
// closes all three without running past the end, 0 closes none and -1 closes all.
TEST_F(WindowTest, ClosingTheTopWindowsAndAll) {
    const struct {
        int n;
        int left;
    } rows[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {5, 0}, {-1, 0}};
    for (const auto& row : rows) {
        std::vector<BaseWindow*> windows;
        for (int i = 0; i < 3; ++i) windows.push_back(open(DataDef::normalDialog, true));
        log.calls.clear();
        stack().closeWindow(row.n);
        frames().step();
        EXPECT_EQ(stack().getOpenWindowCount(), row.left) << row.n;
        if (row.left > 0) {
            // The survivors are the oldest ones, so the new top is the window at position left - 1
            // in opening order.
            EXPECT_EQ(stack().getTopWindow(), windows[static_cast<size_t>(row.left - 1)]) << row.n;
        }
        // The delegate is cleared before each close; only the close callbacks are heard.
        for (const std::string& call : log.calls) EXPECT_EQ(call, "callback") << row.n;
        stack().closeAllWindow();
        frames().step();
        EXPECT_EQ(stack().getOpenWindowCount(), 0);
    }
    EXPECT_EQ(lock(), 0);
}

TEST_F(WindowTest, CloseWindowByPointerAndRemovingCloseListeners) {
    BaseWindow* a = open(DataDef::normalDialog, true);
    BaseWindow* b = open(DataDef::normalDialog, true);
    // Takes away the close callbacks but leaves the delegates, so closing by pointer is still
    // heard as "close" and nothing more.
    stack().removeAllCloseListener();
    log.calls.clear();
    stack().closeWindow(a);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"close"}));
    EXPECT_EQ(stack().getTopWindow(), b);
    // A null window is accepted and reported as done, leaving the open window alone.
    EXPECT_TRUE(stack().closeWindow(static_cast<BaseWindow*>(nullptr)));
    stack().closeAllWindow();
}

}  // namespace
}  // namespace ui_test
