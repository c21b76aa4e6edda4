// The speech-bubble tip: layout, tap inside swallowed and removing it, taps outside passed on, timed fade and removal.
#include <string>

#include <gtest/gtest.h>

#include "Foundation/TextsFixture.h"
#include "UI/ShowEitdBox.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "support/harness/Touches.h"

namespace {

// Tolerance for positions and sizes that come out of scaled float arithmetic.
constexpr float kEps = 1e-3f;

/** Scale 2 (half 1). Fonts: ASCII 20 wide, lines 40. The shared sheet holds the bubble and the tail. */
class Tip : public texts_test::TextsEnv {
protected:
    void SetUp() override {
        TextsEnv::SetUp();
        setScale(2.f);
        fonts("en", 20);
        load();
        // The sheet has to exist before the frame cache loads it below. Its picture sizes enter
        // the expected layout: the tail's 12 x 10 gives the offsets checked in the first test.
        fixtures().sheet("res/ui/ui-all.plist",
                         {{"9sprites_character_talk_background.png", 40, 40},
                          {"character_talk_background_triangle.png", 12, 10}},
                         engine::Size(64, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/ui-all.plist");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frames().step();
    }
    // Finds the text by its type among the direct children and returns null if there is none.
    static engine::Label* labelOf(ShowEitdBox* box) {
        for (engine::Node* child : box->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
        }
        return nullptr;
    }
    /** A box at `at` in the scene, with the tap handler. */
    ShowEitdBox* placed(const std::string& text, const engine::Vec2& at) {
        // The two flags ask for a bubble that fits its text and for the bitmap font. With "abcd"
        // the box is 120 x 100, which the tap positions in the tests rely on.
        ShowEitdBox* box = ShowEitdBox::createBox(text, true, true);
        box->setPosition(at);
        scene->addChild(box);
        box->addTouchDelete();
        return box;
    }
    engine::Scene* scene = nullptr;
    engine::test::Touches touches;
};

TEST_F(Tip, FixedWidthFitToTextAndWrapAt340Scaled) {
    struct Case {
        std::string text;
        bool fit;
        float boxWidth;  // of the bubble, shown
        float labelContentWidth;
    };
    // Bitmap font at size 17 and scale 2: shown at scale 1, so 20 per glyph.
    const std::string wide(40, 'a');  // 800 wide: wraps at 680
    // The first case keeps the fixed width 712 whatever the text. The others take the text width
    // plus 20 on each side: 80 + 40 = 120 for four glyphs. The 40 glyphs would need 800, so they
    // break after 34 and the label is 680 wide.
    for (const Case& c : {Case{"abcd", false, 712.f, 80.f}, Case{"abcd", true, 80.f + 40.f, 80.f},
                          Case{wide, true, 680.f + 40.f, 680.f}}) {
        SCOPED_TRACE(c.text.size());
        ShowEitdBox* box = ShowEitdBox::createBox(c.text, c.fit, true);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isCascadeOpacityEnabled());
        EXPECT_TRUE(box->isCascadeColorEnabled());
        engine::Label* label = labelOf(box);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getColor(), engine::Color3B(102, 102, 102));
        EXPECT_NEAR(label->getScale(), 1.f, kEps);
        EXPECT_NEAR(label->getContentSize().width, c.labelContentWidth, kEps);
        EXPECT_EQ(label->getLocalZOrder(), 1);
        // The text begins 20 from the left edge, also in the wide fixed bubble: four glyphs have
        // their centre at 20 + 40 = 60.
        EXPECT_NEAR(label->getPosition().x, 20.f + c.labelContentWidth / 2.f, kEps);

        const int lines = label->getStringNumLines();
        // Each line adds 40 to a padding of 40, so one line gives 80 and two give 120. The box
        // itself is 20 higher, 100 and 140.
        const float boxHeight = 40.f * static_cast<float>(lines) + 40.f;
        engine::Scale9Sprite* bubble = nullptr;
        engine::Sprite* tail = nullptr;
        for (engine::Node* child : box->getChildren()) {
            if (auto* b = dynamic_cast<engine::Scale9Sprite*>(child)) bubble = b;
            if (auto* t = dynamic_cast<engine::Sprite*>(child)) tail = t;
        }
        ASSERT_NE(bubble, nullptr);
        ASSERT_NE(tail, nullptr);
        // Content size times scale is the shown size, so the check holds whether the bubble is
        // stretched or scaled.
        EXPECT_NEAR(bubble->getContentSize().width * bubble->getScaleX(), c.boxWidth, kEps);
        EXPECT_NEAR(bubble->getContentSize().height * bubble->getScaleY(), boxHeight, kEps);
        EXPECT_EQ(bubble->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
        // The tail's height 10 at scale 2, halved, less 4: the bubble starts at 6. The height
        // counts horizontally because the tail is turned by 90 degrees.
        EXPECT_NEAR(bubble->getPosition().x, 10.f * 2.f * 0.5f - 4.f, kEps);
        EXPECT_EQ(tail->getLocalZOrder(), 123);
        EXPECT_FLOAT_EQ(tail->getRotation(), 90.f);
        EXPECT_EQ(tail->getPosition(), engine::Vec2(2.f, 12.f * 0.5f * 2.f));
        EXPECT_NEAR(box->getContentSize().width, c.boxWidth, kEps);
        EXPECT_NEAR(box->getContentSize().height, boxHeight + 20.f, kEps);
    }
}

TEST_F(Tip, SystemFontWrapsToo) {
    // System size 17 x 2 = 34: ASCII 17 wide.
    ShowEitdBox* box = ShowEitdBox::createBox(std::string(50, 'a'), true, false);
    // 50 characters of 17 need 850, more than the limit of 680. Exactly 40 fit on the first line
    // and 10 go to the second, so the label is 680 wide.
    ASSERT_NE(box, nullptr);
    engine::Label* label = labelOf(box);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), engine::Label::Type::SYSTEM);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 34.f);
    EXPECT_NEAR(label->getContentSize().width, 680.f, kEps);
    EXPECT_EQ(label->getStringNumLines(), 2);
}

TEST_F(Tip, TapInsideRemovesAtOnceAndIsSwallowed) {
    // Counts the touches that the box lets through to a listener behind it.
    int below = 0;
    auto* under = engine::EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(under, 10);

    ShowEitdBox* box = placed("abcd", engine::Vec2(400, 300));
    // The extra reference keeps the box alive once its parent lets go of it, so its state can
    // still be read; the release at the end balances it.
    box->retain();
    // Starts a timed removal first, so that the tap has to win over one that is already pending.
    box->deletebox(1.f);
    // The box reaches 60 to each side and 50 up and down from its position, so an offset of 10 and
    // 5 is well inside.
    touches.tap(engine::Vec2(400 + 10, 300 + 5));
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_TRUE(box->isRemovedByTouch());
    EXPECT_EQ(below, 0);

    // The timed removal that was pending does nothing now.
    frames().runFor(3.f);
    EXPECT_EQ(box->getParent(), nullptr);
    box->release();
}

TEST_F(Tip, TapsOutsideOrWhileHiddenPassOn) {
    int below = 0;
    auto* under = engine::EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(under, 10);

    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    ShowEitdBox* box = ShowEitdBox::createBox("abcd", true, true);
    box->setPosition(engine::Vec2(400, 300));
    holder->addChild(box);
    box->addTouchDelete();
    frames().step();
    // The taps are derived from the real size, as the touch area is centred on the box's position:
    // half the size plus 2 misses it, half the size less 1 hits it.
    const engine::Size size = box->getContentSize();

    // Just outside the rectangle centred on the origin, on each side.
    touches.tap(engine::Vec2(400 + size.width / 2.f + 2.f, 300));
    touches.tap(engine::Vec2(400, 300 - size.height / 2.f - 2.f));
    EXPECT_EQ(box->getParent(), holder);
    EXPECT_EQ(below, 2);

    // Hidden in two ways: by its own flag, then by its parent's while its own flag is true. The
    // second needs a check of the ancestors as well. Both taps hit the middle of the box and must
    // still pass on.
    box->setVisible(false);
    touches.tap(engine::Vec2(400, 300));
    box->setVisible(true);
    holder->setVisible(false);
    touches.tap(engine::Vec2(400, 300));
    EXPECT_EQ(box->getParent(), holder);
    EXPECT_EQ(below, 4);

    holder->setVisible(true);
    // Visible again, the box takes a tap 1 inside its left edge, so the count below stays at 4.
    touches.tap(engine::Vec2(400 - size.width / 2.f + 1.f, 300));
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(below, 4);
}

TEST_F(Tip, TimedRemovalStaysThenFadesHalfASecondThenGoes) {
    ShowEitdBox* box = placed("abcd", engine::Vec2(400, 300));
    box->retain();
    box->deletebox(5.f);
    // Just before the 5 seconds are over the box is still fully opaque, so the fade comes after
    // the waiting time and is not part of it.
    frames().runFor(4.9f);
    EXPECT_EQ(box->getParent(), scene);
    EXPECT_EQ(box->getOpacity(), 255);
    // 5.25 seconds in, halfway through the fade: the box is still in the scene and partly
    // transparent.
    frames().runFor(0.1f + 0.25f);
    EXPECT_EQ(box->getParent(), scene);
    EXPECT_LT(box->getOpacity(), 255);
    EXPECT_GT(box->getOpacity(), 0);
    // 5.6 seconds in, past the end of the fade at 5.5. The touch flag stays false, which lets a
    // caller tell the two kinds of removal apart.
    frames().runFor(0.35f);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_FALSE(box->isRemovedByTouch());
    box->release();
}

TEST_F(Tip, MissingPicturesLeaveTheTextAlone) {
    // Drops the frames that SetUp loaded, so neither bubble nor tail can be built. The box is
    // created all the same, with the label as its one child.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    ShowEitdBox* box = ShowEitdBox::createBox("abcd", false, true);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getChildrenCount(), 1);
    EXPECT_NE(labelOf(box), nullptr);
}

}  // namespace
