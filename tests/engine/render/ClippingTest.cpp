// Clipping rectangles in the scissor log, stencil clipping nodes, and draw-node recording.
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Draws small scenes and checks the renderer's scissor log, then checks stencil ownership and the
// primitives that a DrawNode stores. SetUp puts an empty scene on stage and steps one frame, so
// nodes added later join a running scene. The clipping tests change the tree, step a frame and
// read the log, which holds the entries of the latest frame only. The stencil and draw-node tests
// step no further frame and check object state directly.
class ClippingTest : public EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frames().step();
    }
    // Returns the live log by reference, so its contents change with the next frame; sets()
    // returns a copy.
    const std::vector<Renderer::ScissorEntry>& scissors() { return Director::getInstance()->getRenderer().scissorLog(); }
    // Without the enable and disable entries, a nested pair gives three sets: the outer clip, the
    // inner clip, then the outer one restored.
    std::vector<Renderer::ScissorEntry> sets() {
        std::vector<Renderer::ScissorEntry> out;
        for (const auto& e : scissors()) {
            if (e.op == "set") out.push_back(e);
        }
        return out;
    }

    Scene* scene = nullptr;
};

TEST_F(ClippingTest, NestedRectanglesIntersectInWorldSpaceAndRestore) {
    Node* holder = Node::create();
    holder->setPosition(20, 10);
    holder->setScale(2.f);
    scene->addChild(holder);
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 100, 50));
    outer->setPosition(40, 20);  // world origin (20 + 2·40, 10 + 2·20) = (100, 50)
    holder->addChild(outer);
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(0, 0, 50, 100));
    inner->setPosition(75, 0);  // world x 100 + 2·75 = 250: overlaps the outer clip's last 50 points
    outer->addChild(inner);
    // The clipping rectangle does not count as the node's content size.
    EXPECT_EQ(outer->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(outer->getContentSize(), Size::ZERO);

    frames().step();
    const auto& log = scissors();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].op, "enable");
    EXPECT_EQ(log[1].op, "set");
    // The 100 x 50 rectangle is doubled by the holder's scale to 200 x 100.
    EXPECT_EQ(log[1].rect, Rect(100, 50, 200, 100));
    EXPECT_EQ(log[1].node, outer);
    EXPECT_EQ(log[2].op, "set");
    // In world space the inner clip spans x 250 to 350 and y 50 to 250, the outer one x 100 to 300
    // and y 50 to 150. They share x 250 to 300 and y 50 to 150.
    EXPECT_EQ(log[2].rect, Rect(250, 50, 50, 100));
    EXPECT_EQ(log[2].node, inner);
    EXPECT_EQ(log[3].op, "set");
    EXPECT_EQ(log[3].rect, Rect(100, 50, 200, 100));
    // The inner node puts the outer rectangle back when its own visit ends, so this entry carries
    // its name.
    EXPECT_EQ(log[3].node, inner);
    EXPECT_EQ(log[4].op, "disable");
    EXPECT_EQ(log[4].node, outer);
    EXPECT_FALSE(Director::getInstance()->getOpenGLView()->isScissorEnabled());

    // Disjoint clips leave an empty rectangle, not a negative one.
    inner->setPosition(500, 0);
    frames().step();
    ASSERT_EQ(sets().size(), 3u);
    // The inner clip now starts at x 100 + 2·500 = 1100, past the outer edge at 300, so the width
    // stops at 0. The y ranges still overlap, which keeps the height at 100.
    EXPECT_EQ(sets()[1].rect.size.width, 0.f);
    EXPECT_EQ(sets()[1].rect.size.height, 100.f);
}

TEST_F(ClippingTest, DisabledOrHiddenClipsLeaveNoTrace) {
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 10, 10));
    scene->addChild(clip);
    ClippingRectangleNode* below = ClippingRectangleNode::create(Rect(0, 0, 5, 5));
    clip->addChild(below);

    clip->setClippingEnabled(false);
    frames().step();
    ASSERT_EQ(sets().size(), 1u);  // the child still visits and clips alone
    EXPECT_EQ(sets()[0].node, below);
    EXPECT_EQ(sets()[0].rect, Rect(0, 0, 5, 5));

    // Hiding skips the whole subtree, so the child's clip goes too, unlike with clipping merely
    // disabled.
    clip->setVisible(false);
    frames().step();
    EXPECT_TRUE(scissors().empty());
}

TEST_F(ClippingTest, StencilIsRetainedAndFollowsTheNodeOnStage) {
    DrawNode* stencil = DrawNode::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getStencil(), stencil);
    EXPECT_EQ(stencil->getReferenceCount(), 2u);  // the pool's and the clipping node's
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 1.f);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);

    EXPECT_FALSE(stencil->isRunning());
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    Sprite* replacement = Sprite::create();
    // The clipping node is running, so the swap takes the old stencil off stage and brings the new
    // one on at once.
    clip->setStencil(replacement);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(replacement->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(replacement->isRunning());
    // Only the pool's reference is left; no frame has run since the stencil was created.
    EXPECT_EQ(stencil->getReferenceCount(), 1u);
}

TEST_F(ClippingTest, DrawNodeRecordsPrimitivesWithoutChangingSize) {
    DrawNode* d = DrawNode::create();
    ASSERT_NE(d, nullptr);
    const Vec2 corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    d->drawPolygon(corners, 4, Color4F(1, 0, 0, 0.5f), 2.f, Color4F::WHITE);
    d->drawSolidRect(Vec2(1, 2), Vec2(3, 4), Color4F::BLACK);
    d->drawLine(Vec2(0, 0), Vec2(5, 5), Color4F::WHITE);
    d->drawDot(Vec2(7, 7), 3.f, Color4F::WHITE);
    // A null array, a zero count and a negative count are all ignored, so seven draw calls leave
    // four primitives.
    d->drawPolygon(nullptr, 3, Color4F::WHITE, 0, Color4F::WHITE);
    d->drawPolygon(corners, 0, Color4F::WHITE, 0, Color4F::WHITE);
    d->drawPolygon(corners, -2, Color4F::WHITE, 0, Color4F::WHITE);

    const auto& p = d->getPrimitives();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].kind, DrawNode::Primitive::Kind::Polygon);
    EXPECT_EQ(p[0].points.size(), 4u);
    EXPECT_EQ(p[0].points[2], Vec2(10, 10));
    EXPECT_FLOAT_EQ(p[0].fill.a, 0.5f);
    EXPECT_FLOAT_EQ(p[0].width, 2.f);
    EXPECT_EQ(p[1].kind, DrawNode::Primitive::Kind::SolidRect);
    EXPECT_EQ(p[1].points[1], Vec2(3, 4));
    EXPECT_EQ(p[3].kind, DrawNode::Primitive::Kind::Dot);
    // For a dot the width field holds the radius, for a polygon the border width.
    EXPECT_FLOAT_EQ(p[3].width, 3.f);
    EXPECT_EQ(d->getContentSize(), Size::ZERO);
    d->clear();
    EXPECT_TRUE(d->getPrimitives().empty());
}

}  // namespace
}  // namespace engine::test
