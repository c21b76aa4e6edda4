// Tests of the bitmap-font label, the materials, the title bar and the three-slice bars.
#include <gtest/gtest.h>

#include "UI/JigsawSprite.h"
#include "UI/LabelEx.h"
#include "UI/MaterialUtil.h"
#include "UI/TitleNode.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"
#include "support/ui/UiFixture.h"

namespace ui_test {
namespace {

// Builds bitmap-font labels, material fills, title bars and three-slice bars through their
// factories, then reads the resulting nodes back: sizes, positions, scales, tints and log lines.
// The pieces build on one another, since a title bar holds a caption and a clipped material strip,
// and a three-slice bar holds a material layer. Expected numbers are worked out for a screen scale
// of 2, so 434 x 54 units become 868 x 108. Nodes are reached by getter, by
// MaterialUtil::kMaterialTag or by child position, so a change of child order can fail these tests
// too.
constexpr const char* kFont = "res/language/en.lproj/normalFonts.fnt";

using LabelExTest = UiTest;

TEST_F(LabelExTest, FontSizeBecomesScaleOfSize34TimesScreenScale) {
    struct Case {
        float size;
        float scale;
    };
    // Size 34 is the neutral size. With a screen scale of 2, size 17 gives 17 / 34 x 2 = 1 and
    // size 51 gives 51 / 34 x 2 = 3.
    for (const Case c : {Case{17, 0.5f * kScale}, Case{34, kScale}, Case{51, 1.5f * kScale}}) {
        LabelEx* label = LabelEx::createWithBMFont(kFont, "abc", c.size, engine::Color3B(1, 2, 3));
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scale) << c.size;
        EXPECT_FLOAT_EQ(label->getScaleY(), c.scale) << c.size;
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
        EXPECT_EQ(label->getColor(), engine::Color3B(1, 2, 3));
    }
}

TEST_F(LabelExTest, ContentSizeIsTheShownSizeWhileTheEngineSizeStaysUnscaled) {
    LabelEx* label = LabelEx::createWithBMFont(kFont, "abc", 34, engine::Color3B::WHITE);
    ASSERT_NE(label, nullptr);
    // One object answers with two sizes, depending on the pointer's static type, so LabelEx's
    // getter hides the engine's and does not override it. Layout code holding an engine::Node*
    // gets the unscaled 30 x 40, and code holding a LabelEx* gets 60 x 80.
    const engine::Node* asNode = label;
    EXPECT_EQ(asNode->getContentSize(), engine::Size(30, 40));
    EXPECT_EQ(label->getContentSize(), engine::Size(60, 80));
}

TEST_F(LabelExTest, AlignedFormKeepsScaleOneAndTheWrapWidth) {
    // This overload takes a wrap width where the other takes a font size, and applies no scale.
    // "abc" alone is 30 units wide, so a second word cannot share a 40-unit line and the text
    // breaks in two.
    LabelEx* label = LabelEx::createWithBMFont(kFont, "abc def", engine::TextHAlignment::CENTER, 40,
                                               engine::Vec2(1, 2));
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getScale(), 1.f);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(label->getImageOffset(), engine::Vec2(1, 2));
}

TEST_F(LabelExTest, MissingFontShowsTheTextInTheFallbackFontWithOneLogLine) {
    // A missing font is not a failure for the caller: the pointer is valid and the text is kept,
    // so only the fallback flag and the log tell.
    LabelEx* label = LabelEx::createWithBMFont("res/language/xx.lproj/none.fnt", "hi", 17, engine::Color3B::WHITE);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isUsingFallbackFont());
    EXPECT_EQ(label->getString(), "hi");
    // An exact count catches a silent fallback as well as a message repeated for one label.
    EXPECT_EQ(logs().count("none.fnt"), 1);
}

using MaterialTest = UiTest;

TEST_F(MaterialTest, WholeNodeMaterialIsARepeatingTextureInATouchlessClipOfTheNodeSize) {
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(100, 50));
    MaterialUtil::getInstance()->addMaterial(panel, "meterial_content_backgroud_01.png");
    auto* view = panel->getChildByTag<engine::ScrollView*>(MaterialUtil::kMaterialTag);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), engine::Size(100, 50));
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_EQ(view->getPosition(), engine::Vec2::ZERO);
    ASSERT_EQ(view->getContainer()->getChildrenCount(), 1);
    auto* sprite = dynamic_cast<engine::Sprite*>(view->getContainer()->getChildren().at(0));
    ASSERT_NE(sprite, nullptr);
    // The rectangle takes the node's size, not the texture's. Where it runs past the texture's
    // edge, the repeat wrapping below tiles the image; with clamping, the edge pixels would be
    // smeared instead.
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 100, 50));
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2::ZERO);
    const auto& params = sprite->getTexture()->getTexParameters();
    // The GL constants are plain int literals, so the cast keeps the comparison from mixing signed
    // and unsigned values.
    EXPECT_EQ(params.wrapS, static_cast<unsigned>(GL_REPEAT));
    EXPECT_EQ(params.wrapT, static_cast<unsigned>(GL_REPEAT));
    // A linear filter without mipmaps can sample a texture that has no mipmap levels.
    EXPECT_EQ(params.minFilter, static_cast<unsigned>(GL_LINEAR));
}

TEST_F(MaterialTest, CentredMaterialIsPlacedByItsCentre) {
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(100, 50));
    MaterialUtil::getInstance()->addMaterial(panel, engine::Size(80, 30));
    auto* view = panel->getChildByTag<engine::ScrollView*>(MaterialUtil::kMaterialTag);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), engine::Size(80, 30));
    // The anchor counts for the position only while this flag is off. Otherwise the view's corner,
    // not its centre, would sit at (50, 25).
    EXPECT_FALSE(view->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(view->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(view->getPosition(), engine::Vec2(50, 25));
    // Half of 80 x 30 taken from the centre (50, 25) gives the corner (10, 10), so an equal margin
    // of 10 is left on all four sides.
    EXPECT_EQ(view->getBoundingBox(), engine::Rect(10, 10, 80, 30));
}

// The same bar goes through three calls. The first two must leave no child behind, or the count of
// 1 after the third would not hold.
TEST_F(MaterialTest, RectangleMaterialNeedsAVisibleParent) {
    engine::Node* parent = engine::Node::create();
    engine::Node* bar = engine::Node::create();
    bar->setContentSize(engine::Size(100, 50));
    bar->setScale(2.f, 3.f);
    const engine::Rect region(5, 6, 70, 20);

    MaterialUtil::getInstance()->addMaterial(bar, region, "meterial_button_backgroud_01.png");
    EXPECT_EQ(bar->getChildrenCount(), 0) << "no parent";

    parent->addChild(bar);
    // The parent is hidden and the bar itself stays visible, so the refusal here comes from the
    // ancestor.
    parent->setVisible(false);
    MaterialUtil::getInstance()->addMaterial(bar, region, "meterial_button_backgroud_01.png");
    EXPECT_EQ(bar->getChildrenCount(), 0) << "hidden parent";

    parent->setVisible(true);
    MaterialUtil::getInstance()->addMaterial(bar, region, "meterial_button_backgroud_01.png");
    ASSERT_EQ(bar->getChildrenCount(), 1);
    auto* clip = dynamic_cast<engine::ClippingRectangleNode*>(bar->getChildren().at(0));
    ASSERT_NE(clip, nullptr);
    // The clip keeps the region as passed, in the bar's own units, without the bar's scale.
    EXPECT_EQ(clip->getClippingRegion(), region);
    auto* sprite = dynamic_cast<engine::Sprite*>(clip->getChildren().at(0));
    ASSERT_NE(sprite, nullptr);
    // The texture area does follow the scale: 100 x 2 by 50 x 3.
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 200, 150));
}

TEST_F(MaterialTest, UnloadableMaterialAddsNothing) {
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(10, 10));
    // The load has to succeed before a view is attached; an empty view left on the panel would
    // fail the count below.
    MaterialUtil::getInstance()->addMaterial(panel, "res/all/no_such_material.png");
    EXPECT_EQ(panel->getChildrenCount(), 0);
    // A name that materialFile does not map comes back unchanged, which lets callers pass their
    // own path. The known material name below gets the res/all/ folder put in front.
    EXPECT_EQ(MaterialUtil::materialFile("other.png"), "other.png");
    EXPECT_EQ(MaterialUtil::materialFile("meterial_window_title_backgroud_01.png"),
              "res/all/meterial_window_title_backgroud_01.png");
}

using TitleNodeTest = UiTest;

TEST_F(TitleNodeTest, DefaultBarStretchesItsMiddleColumnUnderAMaterialStrip) {
    TitleNode* title = TitleNode::create();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getContentSize(), engine::Size(434 * kScale, 54 * kScale));
    EXPECT_TRUE(title->isCascadeOpacityEnabled());
    engine::Scale9Sprite* bg = title->getTitleBg();
    ASSERT_NE(bg, nullptr);
    // The stretchable part is one column at x 20 over the full height of 54, so the ends keep
    // their shape and only the middle widens.
    EXPECT_EQ(bg->getCapInsets(), engine::Rect(20, 0, 1, 54));
    EXPECT_EQ(bg->getPreferredSize(), engine::Size(868, 108));
    EXPECT_EQ(bg->getPosition(), engine::Vec2::ZERO);
    ASSERT_EQ(bg->getChildrenCount(), 1);
    auto* clip = dynamic_cast<engine::ClippingRectangleNode*>(bg->getChildren().at(0));
    ASSERT_NE(clip, nullptr);
    // From the column's x, 8 scaled up, to the bar's end less one frame width.
    EXPECT_EQ(clip->getClippingRegion(), engine::Rect(20, 16, 868 - 41, 108 - 16));
}

TEST_F(TitleNodeTest, CaptionShrinksBelow24UntilItFitsTheBarLess16Scaled) {
    // At 10 units a character this is 1000 units, far too wide at the starting size of 24.
    const std::string longTitle(100, 'w');
    TitleNode* title = TitleNode::create("9sprites_window_title_background_01.png",
                                         "meterial_window_title_backgroud_01.png", engine::Size(868, 108), longTitle,
                                         16);
    ASSERT_NE(title, nullptr);
    engine::Label* caption = title->getTitleLabel();
    ASSERT_NE(caption, nullptr);
    // The order 2 puts the caption above siblings that keep the default order of 0.
    EXPECT_EQ(caption->getLocalZOrder(), 2);
    EXPECT_EQ(caption->getColor(), engine::Color3B::WHITE);
    // 1000 units at size 34: size s shows 1000 x s / 34 x 2, which fits 836 up to s = 14.
    EXPECT_FLOAT_EQ(caption->getScaleX(), 14.f / 34.f * kScale);

    TitleNode* shortTitle = TitleNode::create("9sprites_window_title_background_01.png",
                                              "meterial_window_title_backgroud_01.png", engine::Size(868, 108),
                                              "Shop", 16);
    ASSERT_NE(shortTitle, nullptr);
    // Four characters take about 56 units at size 24, so no shrinking happens and 24 is the upper
    // limit.
    EXPECT_FLOAT_EQ(shortTitle->getTitleLabel()->getScaleX(), 24.f / 34.f * kScale);
    shortTitle->setTitle("Bag");
    EXPECT_EQ(shortTitle->getTitle(), "Bag");
}

TEST_F(TitleNodeTest, MissingBarFrameStillGivesACaption) {
    TitleNode* title = TitleNode::create("no_such_frame.png", nullptr, engine::Size(100, 40), "Hi", 4);
    ASSERT_NE(title, nullptr);
    // The background may be null on a valid title node, so code that uses getTitleBg must check
    // it. The caption does not depend on the frame.
    EXPECT_EQ(title->getTitleBg(), nullptr);
    ASSERT_NE(title->getTitleLabel(), nullptr);
    EXPECT_EQ(title->getTitle(), "Hi");
    EXPECT_TRUE(logs().contains("no_such_frame.png"));
}

using JigsawTest = UiTest;

TEST_F(JigsawTest, CapsKeepTheirProportionsAndTheCentreFillsBetween) {
    // Left 20 x 40, centre 8 x 40, right 10 x 20; the bar is 200 x 40 at (7, 9).
    JigsawSprite* bar = JigsawSprite::createSpriteImageNames(
        "item_background01_left.png", "item_background01_center.png", "item_background01_right.png",
        engine::Rect(7, 9, 200, 40), engine::Color3B(10, 20, 30), false, true, false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPosition(), engine::Vec2(7, 9));
    EXPECT_EQ(bar->getContentSize(), engine::Size(200, 40));
    // The left frame is scaled to the bar's height: 20 x 40 / 40 = 20. The right cap takes the
    // same width whatever its own frame measures.
    EXPECT_FLOAT_EQ(bar->getCapWidth(), 20.f);
    // Both caps: (cap width / left width, bar height / right height).
    for (engine::Sprite* cap : {bar->getLeftSprite(), bar->getRightSprite()}) {
        EXPECT_FLOAT_EQ(cap->getScaleX(), 1.f);
        EXPECT_FLOAT_EQ(cap->getScaleY(), 2.f);
        EXPECT_EQ(cap->getAnchorPoint(), engine::Vec2::ZERO);
        EXPECT_EQ(cap->getColor(), engine::Color3B(10, 20, 30));
    }
    EXPECT_EQ(bar->getLeftSprite()->getPosition(), engine::Vec2(0, 0));
    // The right cap is anchored at its lower left corner, so its x is the bar's width less one
    // cap: 200 - 20.
    EXPECT_EQ(bar->getRightSprite()->getPosition(), engine::Vec2(180, 0));
    EXPECT_FALSE(bar->getRightSprite()->isFlippedX());
    // Between the caps lie 200 - 2 x 20 = 160 units, filled by stretching the 8-unit centre frame
    // 20 times.
    EXPECT_FLOAT_EQ(bar->getCenterSprite()->getScaleX(), 160.f / 8.f);
    EXPECT_FLOAT_EQ(bar->getCenterSprite()->getScaleY(), 1.f);
    EXPECT_EQ(bar->getCenterSprite()->getPosition(), engine::Vec2(20, 0));
    // The material layer exists even when it is not wanted, merely hidden, which is why the bar
    // still has four children.
    EXPECT_FALSE(bar->getMaterialLayer()->isVisible());
    // Children: left, right, centre, material.
    const auto& children = bar->getChildren();
    ASSERT_EQ(children.size(), 4);
    EXPECT_EQ(children.at(0), bar->getLeftSprite());
    EXPECT_EQ(children.at(1), bar->getRightSprite());
    EXPECT_EQ(children.at(2), bar->getCenterSprite());
    EXPECT_EQ(children.at(3), bar->getMaterialLayer());
}

TEST_F(JigsawTest, MirroredRightCapIsTheLeftFrameFlippedAndTheStripSitsInside) {
    JigsawSprite* bar = JigsawSprite::createSpriteImageNames("item_background01_left.png",
                                                             "item_background01_center.png", engine::Size(200, 40),
                                                             engine::Color3B::WHITE, false, false, true);
    ASSERT_NE(bar, nullptr);
    engine::Sprite* right = bar->getRightSprite();
    // This overload takes no right frame. The left one is reused and flipped, so its size is 20 x
    // 40 and the vertical scale is 40 / 40 = 1.
    EXPECT_TRUE(right->isFlippedX());
    EXPECT_EQ(right->getContentSize(), engine::Size(20, 40));
    EXPECT_FLOAT_EQ(right->getScaleY(), 1.f);
    engine::LayerColor* strip = bar->getMaterialLayer();
    EXPECT_TRUE(strip->isVisible());
    // The strip spans the centre, 200 - 2 x 20, and leaves 12 free above and below. That margin
    // follows the bar's height: the 20-high bar in the rebuild test leaves 6 on either side.
    EXPECT_EQ(strip->getContentSize(), engine::Size(160, 40 - 24));
    EXPECT_EQ(strip->getPosition(), engine::Vec2(20, 12));
    EXPECT_EQ(strip->getColor(), engine::Color3B(255, 251, 239));
    EXPECT_NE(strip->getChildByTag(MaterialUtil::kMaterialTag), nullptr);
}

TEST_F(JigsawTest, RebuildTintsEveryPieceAndRemeasures) {
    JigsawSprite* bar = JigsawSprite::createSpriteImage(engine::Size(200, 40), engine::Color3B(1, 1, 1), false);
    ASSERT_NE(bar, nullptr);
    // The rebuild works on the existing bar, so cap width, positions, tints and strip must all be
    // computed anew from the 100 x 20 size.
    bar->resetSpriteWithNames(engine::Size(100, 20), engine::Color3B(9, 8, 7), "item_background01_left.png",
                              "item_background01_center.png", "item_background01_right.png", true);
    // Half the height gives half the cap: 20 x 20 / 40 = 10. The right cap then starts at 100 - 10
    // = 90 and the centre covers 80.
    EXPECT_FLOAT_EQ(bar->getCapWidth(), 10.f);
    EXPECT_TRUE(bar->getRightSprite()->isFlippedX());
    // The size is that of the left frame. With mirroring on, the right frame's name passed above
    // has no effect.
    EXPECT_EQ(bar->getRightSprite()->getContentSize(), engine::Size(20, 40));
    EXPECT_EQ(bar->getRightSprite()->getPosition(), engine::Vec2(90, 0));
    EXPECT_FLOAT_EQ(bar->getCenterSprite()->getScaleX(), 80.f / 8.f);
    for (engine::Sprite* piece : {bar->getLeftSprite(), bar->getRightSprite(), bar->getCenterSprite()}) {
        EXPECT_EQ(piece->getColor(), engine::Color3B(9, 8, 7));
    }
    EXPECT_EQ(bar->getMaterialLayer()->getContentSize(), engine::Size(80, 20 - 12));
}

TEST_F(JigsawTest, MissingFrameGivesNoBar) {
    // One missing piece voids the whole bar, unlike the title bar, which survives without its
    // frame. Callers have to check for null.
    EXPECT_EQ(JigsawSprite::createSpriteImageNames("item_background01_left.png", "missing.png",
                                                   engine::Size(100, 20), engine::Color3B::WHITE, false, false,
                                                   false),
              nullptr);
    EXPECT_TRUE(logs().contains("missing.png"));
}

} // namespace
} // namespace ui_test
