// Scroll view: offsets and clamping, animated scrolling, dragging with its threshold, bounce-back,
// nested views sharing a drag, the scissor log; and the table cell's index.
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/Touches.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Reads the offset back from the view inside the callback, so each entry pairs one report with the
// position the view gives at that moment.
struct CountingDelegate : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* view) override {
        ++scrolls;
        offsets.push_back(view->getContentOffset());
    }
    int scrolls = 0;
    std::vector<Vec2> offsets;
};

// A 200 x 200 view at (100, 100) over a 400 x 600 container.
class ScrollViewTest : public EngineEnv {
protected:
    // The base set-up has to come first, since the rest runs on the engine it prepares. The
    // delegate is attached last, so building and placing the view adds nothing to its counts.
    void SetUp() override {
        EngineEnv::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frames().step();
        view = makeView(scene, Vec2(100, 100), Size(200, 200), Size(400, 600));
        view->setDelegate(&delegate);
    }

    // The position is in the parent's space, so a nested view is made by passing another view's
    // container as the parent. No container is handed in; the first test checks that the view has
    // one all the same.
    static ScrollView* makeView(Node* parent, const Vec2& at, const Size& viewSize, const Size& content) {
        ScrollView* v = ScrollView::create(viewSize, nullptr);
        v->setContentSize(content);
        v->setPosition(at);
        parent->addChild(v);
        return v;
    }

    // Fetch this again after every stepped frame. The result is a copy, and the log covers one
    // frame only: the clipping test finds 5 entries after its second frame, not 3 + 5.
    std::vector<Renderer::ScissorEntry> scissors() { return Director::getInstance()->getRenderer().scissorLog(); }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    // The view is given this object's address, so it has to live as long as the view may still
    // report.
    CountingDelegate delegate;
    Touches touches;
};

TEST_F(ScrollViewTest, SizesOffsetsAndChildrenBelongToTheContainer) {
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(view->getViewSize(), Size(200, 200));
    EXPECT_EQ(view->getContentSize(), Size(400, 600));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(400, 600));
    // Through a plain node the view is as big as what it shows.
    EXPECT_EQ(static_cast<Node*>(view)->getContentSize(), Size(200, 200));
    EXPECT_EQ(view->getBoundingBox(), Rect(100, 100, 200, 200));
    // The lower limit is the view size less the container's scaled size: 200 - 400 = -200 and 200
    // - 600 = -400. At scale 2 it is 200 - 800 = -600 and 200 - 1200 = -1000.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-200, -400));
    view->getContainer()->setScale(2.f);
    EXPECT_EQ(view->minContainerOffset(), Vec2(-600, -1000));
    view->getContainer()->setScale(1.f);
    EXPECT_EQ(view->maxContainerOffset(), Vec2::ZERO);
    EXPECT_TRUE(view->isClippingToBounds());
    EXPECT_TRUE(view->isBounceable());
    EXPECT_TRUE(view->isTouchEnabled());

    Node* item = Node::create();
    view->addChild(item, 3, 77);
    EXPECT_EQ(item->getParent(), view->getContainer());
    EXPECT_EQ(item->getTag(), 77);
    // The one child is the container; the item added above is counted there, not here.
    EXPECT_EQ(view->getChildrenCount(), 1);

    Node* other = Node::create();
    // The count stays at 1 below because the new container replaces the old one instead of joining
    // it.
    view->setContainer(other);
    EXPECT_EQ(view->getContainer(), other);
    EXPECT_EQ(other->getParent(), view);
    EXPECT_EQ(view->getChildrenCount(), 1);
}

TEST_F(ScrollViewTest, OffsetsClampOnlyWithoutBounceAndAlwaysReport) {
    struct Row {
        bool bounce;
        Vec2 asked;
        Vec2 kept;
    };
    const Row rows[] = {
        {true, Vec2(50, 30), Vec2(50, 30)},       // bouncing views may leave the range
        {false, Vec2(50, 30), Vec2(0, 0)},        // above the max
        {false, Vec2(-900, -900), Vec2(-200, -400)},  // below the min
        {false, Vec2(-10, -20), Vec2(-10, -20)},  // inside
    };
    for (const Row& row : rows) {
        view->setBounceable(row.bounce);
        // Read after the bounce switch, so the difference covers the setContentOffset call alone.
        const int before = delegate.scrolls;
        view->setContentOffset(row.asked);
        EXPECT_EQ(view->getContentOffset(), row.kept);
        EXPECT_EQ(delegate.scrolls, before + 1);
    }
    // Content smaller than the view stays pinned at the min offset: its top at the view's top.
    view->setBounceable(false);
    view->setContentSize(Size(100, 50));
    // Here the min offset, (200 - 100, 200 - 50) = (100, 150), is greater than the max of (0, 0),
    // so the order of clamping matters. The lower limit has to win: -30 passes the max and is then
    // raised to 100 and 150. Were the max applied last, the content would end at (0, 0).
    view->setContentOffset(Vec2(-30, -30));
    EXPECT_EQ(view->getContentOffset(), Vec2(100, 150));
}

TEST_F(ScrollViewTest, AnimatedOffsetTakesPointFifteenSecondsAndReportsEveryFrame) {
    // An animated request neither moves the content nor reports at once; the first change comes
    // with the next frame.
    view->setContentOffset(Vec2(0, -300), true);
    EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
    EXPECT_EQ(delegate.scrolls, 0);
    frames().step();  // 1/30 of 0.15 s
    EXPECT_NEAR(view->getContentOffset().y, -300.f * (1.f / 30.f) / 0.15f, 1e-3);
    EXPECT_EQ(delegate.scrolls, 1);
    // Four frames make 0.133 s, still short of 0.15 s, so the content is near -267 and not yet at
    // the target.
    frames().run(3);
    EXPECT_NE(view->getContentOffset(), Vec2(0, -300));
    EXPECT_EQ(delegate.scrolls, 4);
    frames().step();  // 5 × 1/30 ≥ 0.15
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    EXPECT_EQ(delegate.scrolls, 5);
    // A finished animation must stop reporting, so the count stays at 5 over these extra frames.
    frames().run(3);
    EXPECT_EQ(delegate.scrolls, 5);

    // Without bounce the target is clamped before the animation starts.
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, -5000), true);
    // Five frames are again enough, as the duration does not depend on the distance.
    frames().run(5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
}

TEST_F(ScrollViewTest, DragScrollsOnlyPastTheThresholdAndAlongItsAxis) {
    view->setDirection(ScrollView::Direction::VERTICAL);
    // Halfway through the vertical range of -400 to 0, so neither edge can affect the drag. This
    // call reports too, hence the reset of the count after it.
    view->setContentOffset(Vec2(0, -200));
    delegate.scrolls = 0;
    const int id = touches.down(Vec2(200, 200));
    EXPECT_TRUE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());

    touches.move(id, Vec2(200, 206.9f));  // below 7 points
    EXPECT_FALSE(view->isTouchMoved());
    touches.move(id, Vec2(230, 207));  // 7 along the axis; sideways distance does not count
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));  // crossing only arms the drag
    EXPECT_EQ(delegate.scrolls, 0);

    // Movement counts from the point where the threshold was crossed: 217 - 207 = 10, so -200
    // becomes -190. Counted from the touch-down at 200 it would jump to -183. The 30 points
    // sideways leave x at 0.
    touches.move(id, Vec2(260, 217));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -190));
    EXPECT_EQ(delegate.scrolls, 1);
    touches.move(id, Vec2(260, 197));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -210));

    touches.up(id);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    // Ten frames are twice what a bounce-back takes, so one started by mistake would show.
    frames().run(10);  // in range: nothing to bounce back
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -210));
}

TEST_F(ScrollViewTest, DragIsMeasuredInTheViewsOwnSpace) {
    view->setScale(2.f);  // world 100..500
    view->setContentOffset(Vec2(-100, -100));
    const int id = touches.down(Vec2(300, 300));
    // Arms the drag, though 10 world points are only 5 in the doubled view. The threshold of 7
    // therefore applies to world distance, while the scrolling is converted to the view's space.
    touches.move(id, Vec2(310, 300));
    // The world step of (20, 40) is halved by the scale to (10, 20), which takes (-100, -100) to
    // (-90, -80).
    touches.move(id, Vec2(330, 340));
    EXPECT_EQ(view->getContentOffset(), Vec2(-90, -80));
    touches.up(id);
}

TEST_F(ScrollViewTest, WithoutBounceADragStopsAtTheEdges) {
    view->setBounceable(false);
    const int id = touches.down(Vec2(150, 150));
    touches.move(id, Vec2(160, 160));
    touches.move(id, Vec2(290, 290));  // would be (+130, +130)
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The finger is now far outside the view, but the drag it began inside goes on. The step of
    // -1090 on each axis is cut to the min offset.
    touches.move(id, Vec2(-800, -800));
    EXPECT_EQ(view->getContentOffset(), Vec2(-200, -400));
    touches.up(id);
    frames().run(6);
    EXPECT_EQ(view->getContentOffset(), Vec2(-200, -400));
}

TEST_F(ScrollViewTest, ReleaseOutOfRangeBouncesBackInPointFifteenSeconds) {
    const int id = touches.down(Vec2(150, 150));
    touches.move(id, Vec2(150, 160));
    touches.move(id, Vec2(170, 220));  // (+20, +60): above the max on both axes
    EXPECT_EQ(view->getContentOffset(), Vec2(20, 60));
    // Cleared so that the 5 expected below are the bounce-back's reports alone, one a frame.
    delegate.scrolls = 0;
    touches.up(id);
    EXPECT_EQ(view->getContentOffset(), Vec2(20, 60));
    // As with an animated offset, four frames fall short of 0.15 s and the fifth lands exactly on
    // the limit.
    frames().run(4);
    EXPECT_NE(view->getContentOffset(), Vec2::ZERO);
    frames().step();
    EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
    EXPECT_EQ(delegate.scrolls, 5);

    // A cancelled drag bounces back the same way; only the allowed axis is corrected.
    view->setDirection(ScrollView::Direction::VERTICAL);
    // Sets x beyond its max of 0 on purpose. Scrolling is vertical only, so x must keep its 30
    // through both cancels below, while y is corrected only when it is out of range.
    view->setContentOffset(Vec2(30, 0));
    const int again = touches.down(Vec2(150, 150));
    touches.move(again, Vec2(150, 140));
    touches.move(again, Vec2(150, 100));
    EXPECT_EQ(view->getContentOffset(), Vec2(30, -40));
    touches.cancel(again);
    frames().run(5);
    EXPECT_EQ(view->getContentOffset(), Vec2(30, -40));
    view->setContentOffset(Vec2(30, 50));
    // This touch never moves, so a release has to check the range even when the drag was never
    // armed.
    const int third = touches.down(Vec2(150, 150));
    touches.cancel(third);
    frames().run(5);
    EXPECT_EQ(view->getContentOffset(), Vec2(30, 0));
}

TEST_F(ScrollViewTest, ClaimsOnlyVisibleInsideSingleTouches) {
    int behind = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++behind;
        // Declines the touch, so this listener only counts and takes nothing from others.
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // One point left of the view's left edge at 100.
    const int outside = touches.down(Vec2(99, 150));
    EXPECT_FALSE(view->isDragging());
    touches.up(outside);

    const int edge = touches.down(Vec2(300, 300));  // the far corner counts as inside
    EXPECT_TRUE(view->isDragging());
    const int second = touches.down(Vec2(150, 150));
    // These two moves would arm a drag and then scroll by 40, so an unchanged offset shows that
    // the second finger is ignored.
    touches.move(second, Vec2(150, 190));
    touches.move(second, Vec2(150, 230));
    EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);  // only the first finger drags
    touches.up(second);
    touches.up(edge);
    // The three are the outside touch, the one on the corner and the second finger.
    EXPECT_EQ(behind, 3);  // not swallowed: the listener behind saw every touch

    // Only the scene is hidden and the view's own flag stays set, so the view has to look at its
    // ancestors too.
    scene->setVisible(false);
    const int hidden = touches.down(Vec2(150, 150));
    EXPECT_FALSE(view->isDragging());
    touches.up(hidden);
}

TEST_F(ScrollViewTest, NestedViewsBothScrollOneDrag) {
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentOffset(Vec2(0, -200));
    // The outer offset shifts the strip: 100 - 200 + 250 = 150 is its bottom edge in the world.
    ScrollView* strip = makeView(view->getContainer(), Vec2(0, 250), Size(200, 100), Size(800, 100));
    strip->setDirection(ScrollView::Direction::HORIZONTAL);
    // The strip sits at world (100, 150)..(300, 250).
    const int id = touches.down(Vec2(200, 200));
    EXPECT_TRUE(strip->isDragging());
    EXPECT_TRUE(view->isDragging());
    // Ten points on each axis, enough to arm both views with one move.
    touches.move(id, Vec2(190, 190));
    // The step is (-30, -20). The strip takes only the x part and the outer view only the y part.
    touches.move(id, Vec2(160, 170));
    EXPECT_EQ(strip->getContentOffset(), Vec2(-30, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -220));
    touches.up(id);
}

TEST_F(ScrollViewTest, DisablingTouchDuringADragLeavesTheOffset) {
    const int id = touches.down(Vec2(150, 150));
    touches.move(id, Vec2(150, 160));
    touches.move(id, Vec2(150, 190));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 30));
    // Drops the drag at once and without the release step, so the content stays at 30, above the
    // max of 0.
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_FALSE(view->isDragging());
    touches.move(id, Vec2(150, 100));
    touches.up(id);
    frames().run(6);  // no bounce-back either
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 30));

    const int later = touches.down(Vec2(150, 150));
    EXPECT_FALSE(view->isDragging());
    touches.up(later);
    // Enabling must make the view claim new touches again, which the next touch checks.
    view->setTouchEnabled(true);
    const int back = touches.down(Vec2(150, 150));
    EXPECT_TRUE(view->isDragging());
    touches.up(back);
}

TEST_F(ScrollViewTest, ClipsToItsWorldRectangleWithinTheCurrentOne) {
    frames().step();
    auto log = scissors();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].op, "enable");
    EXPECT_EQ(log[1].op, "set");
    EXPECT_EQ(log[1].rect, Rect(100, 100, 200, 200));
    EXPECT_EQ(log[1].node, view);
    EXPECT_EQ(log[2].op, "disable");

    // A nested view inside a scaled parent clips to the overlap and restores the outer clip.
    ScrollView* inner = makeView(view->getContainer(), Vec2(150, 0), Size(100, 100), Size(100, 100));
    // The overlap is x from 250 to 300 and y from 100 to 300, hence the 50 x 200 rectangle below.
    inner->setScale(2.f);  // world (250, 100)..(450, 300): overlaps the outer view's last 50 points
    frames().step();
    log = scissors();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[2].op, "set");
    EXPECT_EQ(log[2].rect, Rect(250, 100, 50, 200));
    EXPECT_EQ(log[2].node, inner);
    // After the inner view the outer rectangle is set again, so that what the outer view draws
    // next is clipped properly. Clipping is enabled and disabled once for the whole nest.
    EXPECT_EQ(log[3].rect, Rect(100, 100, 200, 200));
    EXPECT_EQ(log[4].op, "disable");

    // With the outer clip gone the inner view is no longer cut, and gets its full 200 x 200
    // rectangle.
    view->setClippingToBounds(false);
    frames().step();
    log = scissors();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].rect, Rect(250, 100, 200, 200));
    // Hiding the outer view keeps the inner one from being drawn as well, so nothing is logged.
    view->setVisible(false);
    frames().step();
    EXPECT_TRUE(scissors().empty());
}

TEST_F(ScrollViewTest, ClosingTheViewDuringAnAnimationIsSafe) {
    view->setContentOffset(Vec2(0, -100), true);
    frames().step();
    EXPECT_EQ(delegate.scrolls, 1);
    // Clean-up stops the animation and its reports; the view goes with its last holder.
    view->removeFromParent();
    // The view may already be destroyed here, so the fixture's pointer must not be used. Only the
    // delegate, which belongs to the fixture, is checked.
    frames().run(6);
    EXPECT_EQ(delegate.scrolls, 1);
}

// Index -1 means that the cell stands for no row. The 4 in between proves that reset really
// changes the value.
TEST(TableViewCellTest, IndexStartsAndResetsToMinusOne) {
    TableViewCell* cell = TableViewCell::create();
    EXPECT_EQ(cell->getIdx(), -1);
    cell->setIdx(4);
    EXPECT_EQ(cell->getIdx(), 4);
    cell->reset();
    EXPECT_EQ(cell->getIdx(), TableViewCell::INVALID_INDEX);
    EXPECT_EQ(cell->getAnchorPoint(), Vec2::ZERO);
}

}  // namespace
}  // namespace engine::test
