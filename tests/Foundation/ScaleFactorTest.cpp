// Screen scale for the reference frames, the scale helpers and the node fitting rules.
#include <gtest/gtest.h>

#include "Foundation/ScaleFactor.h"
#include "engine/scene/Node.h"
#include "support/harness/EngineEnv.h"

namespace {

// Checks the screen scale derived from a frame size, the helpers that multiply by it, and the
// rules that fit a node to a wanted size. The scale lives in one shared instance that applyFrame()
// rewrites, so tests that depend on it set their frame first. TearDown applies 1024x768, whose
// scale is 1, so that no later test inherits another scale.
class Scale : public engine::test::EngineEnv {
protected:
    void TearDown() override {
        ScaleFactor::applyFrame(1024, 768);
        EngineEnv::TearDown();
    }
};

TEST_F(Scale, ReferenceFramesGiveTheStatedScales) {
    // In this list the 4:3 frames scale by height over 768 and the wider ones by height over 640,
    // for example 1080 / 640 = 1.6875. A frame without height gives 1 instead of 0.
    const struct {
        float w, h, scale;
    } frames[] = {
        {1024, 768, 1.0f}, {1920, 1080, 1.6875f}, {960, 640, 1.0f}, {2048, 1536, 2.0f},
        {1136, 640, 1.0f}, {800, 600, 600.f / 768.f}, {100, 0, 1.0f},
    };
    for (const auto& f : frames) {
        ScaleFactor::applyFrame(f.w, f.h);
        EXPECT_FLOAT_EQ(ScaleFactor::getInstance()->scale, f.scale) << f.w << "x" << f.h;
        EXPECT_FLOAT_EQ(ScaleFactor::getInstance()->halfScale, f.scale * 0.5f) << f.w << "x" << f.h;
    }
}

TEST_F(Scale, HelpersMultiplyByTheScale) {
    ScaleFactor::applyFrame(2048, 1536);
    EXPECT_FLOAT_EQ(ScaleFactor::getIphoneIpadValue(3), 6);
    EXPECT_EQ(ScaleFactor::getIphoneIpadSize(3, 4), engine::Size(6, 8));
    EXPECT_EQ(ScaleFactor::getIphoneIpadSize(engine::Size(1, 2)), engine::Size(2, 4));
    EXPECT_EQ(ScaleFactor::getIphoneIpadPoint(engine::Vec2(1, -2)), engine::Vec2(2, -4));
    EXPECT_EQ(ScaleFactor::getIphoneIpadVec2(5, 6), engine::Vec2(10, 12));
    const engine::Rect r = ScaleFactor::getIphoneIpadRect(engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(r.origin, engine::Vec2(2, 4));
    EXPECT_EQ(r.size, engine::Size(6, 8));
}

TEST_F(Scale, NodesAreScaledToFontSizesAndBoxes) {
    ScaleFactor::applyFrame(2048, 1536);
    engine::Node* node = engine::Node::create();
    ScaleFactor::setBMFontScaleNumber(node, 17);
    // The screen scale is 2 here, yet font size 17 leaves the node at 1. Null nodes are accepted
    // and ignored.
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    ScaleFactor::setBMFontScaleNumber(nullptr, 17);

    node->setContentSize(engine::Size(100, 50));
    // One size fits the width and scales both axes alike: 40 / 100 = 0.4.
    ScaleFactor::setScaleNumber(node, 40);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.4f);
    // Two sizes fit each axis by itself: 40 / 100 and 40 / 50.
    ScaleFactor::setScaleNumber(node, 40, 40);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.8f);

    // A node without content keeps its scale rather than taking an infinite one.
    node->setContentSize(engine::Size(0, 50));
    ScaleFactor::setScaleNumber(node, 10);
    ScaleFactor::setScaleNumber(node, 10, 10);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.4f);
    ScaleFactor::setScaleNumber(nullptr, 10);
    EXPECT_EQ(ScaleFactor::getInstance()->touchLock, 0);
}

// Unlike the two-size setScaleNumber(), whose scale stays as it was when the width is 0,
// stretchTo() decides for each side alone.
TEST_F(Scale, StretchingFitsEachSideWithContentApart) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(100, 50));
    ScaleFactor::stretchTo(node, 40, 40);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.8f);

    // A side without content keeps its scale; the other is still fitted.
    node->setContentSize(engine::Size(0, 20));
    ScaleFactor::stretchTo(node, 10, 10);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.4f);
    // The height is still fitted, 10 / 20, although the width is 0.
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    node->setContentSize(engine::Size(20, 0));
    ScaleFactor::stretchTo(node, 10, 30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    // Left over from the call before; 30 / 0 is never applied.
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
}

}  // namespace
