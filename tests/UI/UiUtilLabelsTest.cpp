// The label builders' trees on the engine's deterministic metrics: names, tags, sizes, scales and z-order.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Foundation/ResourceManager.h"
#include "Foundation/TextsFixture.h"
#include "Model/ZQAccount.h"
#include "UI/UiUtil.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

constexpr float kEps = 1e-3f;
constexpr float kBubbleScale = 34.f / 36.f;

/**
 * Screen scale 1.5 (half 0.75), so scaled numbers and the half-scale panels both show. Both
 * fonts: ASCII glyphs 20 wide, lines 40. The shared sheet holds the builders' frames.
 */
class Labels : public texts_test::TextsEnv {
protected:
    // The order matters: the sheet has to be made before the frame cache is asked to load it by
    // the same path. The frame sizes are inputs to the numbers in the tests, for example the 30
    // wide panel and the 50 wide half of the tip bar.
    void SetUp() override {
        TextsEnv::SetUp();
        setScale(1.5f);
        fonts("en", 20);
        load();
        fixtures().sheet("res/ui/ui-all.plist",
                         {{"9sprites_rounded_rect_background.png", 30, 30},
                          {"9sprites_character_talk_background.png", 40, 40},
                          {"character_talk_background_triangle.png", 12, 10},
                          {"town_operation_tips.png", 50, 30}},
                         engine::Size(256, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/ui-all.plist");
    }
    // The size after the node's own scale, in its parent's units; scales further up the tree are
    // not counted.
    static float shownW(const engine::Node* n) { return n->getContentSize().width * n->getScaleX(); }
    static float shownH(const engine::Node* n) { return n->getContentSize().height * n->getScaleY(); }
    static std::string normalFont() { return "res/language/en.lproj/normalFonts.fnt"; }
    static std::string shadowFont() { return "res/language/en.lproj/shadowFonts.fnt"; }
};

TEST_F(Labels, BitmapLabelTakesFontSizeColourAndWrapWidth) {
    engine::Label* plain = UiUtil::createWithBMFont("abc", normalFont(), 17.f, engine::Color3B(1, 2, 3));
    EXPECT_EQ(plain->getBMFontFilePath().find("normalFonts.fnt") != std::string::npos, true);
    // Size 34 stands for the plain screen scale, so 17 gives 0.5 x 1.5 = 0.75. The content width
    // stays unscaled: three glyphs of 20 make 60.
    EXPECT_NEAR(plain->getScale(), 17.f / 34.f * 1.5f, kEps);
    EXPECT_EQ(plain->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_NEAR(plain->getContentSize().width, 60.f, kEps);
    EXPECT_FALSE(plain->isUsingFallbackFont());

    // Seven characters of 20 need 140, more than 100, so the text breaks at the space into two
    // lines of 60 and is 2 x 40 = 80 high. The wrap width is compared before the label's scale of
    // 1.5 and is not divided by it.
    engine::Label* wrapped =
        UiUtil::createWithBMFont("aaa bbb", normalFont(), 34.f, engine::Color3B::WHITE, engine::TextHAlignment::CENTER, 100);
    EXPECT_EQ(wrapped->getStringNumLines(), 2);
    EXPECT_NEAR(wrapped->getDimensions().width, 100.f, kEps);
    EXPECT_NEAR(wrapped->getContentSize().height, 80.f, kEps);
    EXPECT_EQ(wrapped->getHorizontalAlignment(), engine::TextHAlignment::CENTER);

    engine::Label* shadow = UiUtil::createWithBMFont("x", 34.f, engine::Color3B::WHITE);
    EXPECT_EQ(shadow->getBMFontFilePath(), ResourceManager::getInstance()->getBMFontFileNameByShadow());
}

TEST_F(Labels, MissingFontMeasuresWithTheFallbackAndNeverFails) {
    engine::Label* label = UiUtil::createWithBMFont("abc", "res/language/xx.lproj/none.fnt", 17.f, engine::Color3B::WHITE);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isUsingFallbackFont());
}

// Neither the size nor the scale of the plain system label takes in the screen scale of 1.5; the
// effects of the outlined one do.
TEST_F(Labels, SystemLabelsUseTheSizeAsGivenAndTheOutlinedOneItsEffects) {
    engine::Label* ttf = UiUtil::createTTF("ab", 20.f, engine::Color3B(9, 9, 9));
    EXPECT_EQ(ttf->getLabelType(), engine::Label::Type::SYSTEM);
    EXPECT_EQ(ttf->getSystemFontName(), "Arial-BoldMT");
    EXPECT_FLOAT_EQ(ttf->getSystemFontSize(), 20.f);
    EXPECT_FLOAT_EQ(ttf->getScale(), 1.f);
    EXPECT_EQ(ttf->getColor(), engine::Color3B(9, 9, 9));

    engine::Label* outlined = UiUtil::createWithTTF("ab", 20.f, engine::Color3B::WHITE);
    EXPECT_TRUE(outlined->isOutlineEnabled());
    EXPECT_EQ(outlined->getOutlineSize(), 1);  // 1.2 x 1.5 = 1.8, cut
    EXPECT_EQ(outlined->getOutlineColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_TRUE(outlined->isShadowEnabled());
    // The shadow offset keeps the fraction of 1.2 x 1.5 that the whole-number outline size loses.
    // Negative height puts the shadow below the text.
    EXPECT_NEAR(outlined->getShadowOffset().height, -1.8f, kEps);
    EXPECT_EQ(outlined->getShadowBlurRadius(), 0);
}

// Adds a player for the texts that name one. The fixture owns the account, and the global
// myAccount only borrows it for the length of a test.
class LabelsWithPlayer : public Labels {
protected:
    void SetUp() override {
        Labels::SetUp();
        _account = std::make_unique<ZQAccount>();
        _account->setUsername("<$username>Pia");
        myAccount = _account.get();
    }
    void TearDown() override {
        // The global is cleared before the account is destroyed, so it never points at a dead
        // object, not even during the base teardown.
        myAccount = nullptr;
        _account.reset();
        Labels::TearDown();
    }

private:
    std::unique_ptr<ZQAccount> _account;
};

// The text picks the font: with the placeholder it becomes a system label, whose size does follow
// the screen scale (20 x 1.5 = 30), and otherwise it stays a bitmap label.
TEST_F(LabelsWithPlayer, UsernamePlaceholderSwitchesToTheSystemFont) {
    // A name holding the placeholder itself is inserted once: the replacement always ends.
    engine::Label* named = UiUtil::createTTforBMFont("<$username>", 20, engine::Color3B::WHITE, engine::Size(200, 0));
    EXPECT_EQ(named->getLabelType(), engine::Label::Type::SYSTEM);
    EXPECT_EQ(named->getString(), "<$username>Pia");
    EXPECT_FLOAT_EQ(named->getSystemFontSize(), 30.f);
    EXPECT_EQ(named->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(named->getVerticalAlignment(), engine::TextVAlignment::TOP);

    engine::Label* plain = UiUtil::createTTforBMFont("abcde fghij", 34, engine::Color3B::WHITE, engine::Size(120.5f, 0));
    EXPECT_EQ(plain->getLabelType(), engine::Label::Type::BMFONT);
    EXPECT_EQ(plain->getBMFontFilePath().find("normalFonts.fnt") != std::string::npos, true);
    EXPECT_EQ(plain->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    // The width is cut to a whole number, 120.5 to 120. Eleven characters of 20 need 220, so the
    // text breaks at the space into two lines of 100.
    EXPECT_FLOAT_EQ(plain->getDimensions().width, 120.f);
    EXPECT_EQ(plain->getStringNumLines(), 2);

    // Ten bytes are too short for the placeholder rule.
    EXPECT_EQ(UiUtil::createTTforBMFont("<$usernam>", 20, engine::Color3B::WHITE, engine::Size(0, 0))->getLabelType(),
              engine::Label::Type::BMFONT);
}

TEST_F(Labels, LabelOnPanelIsShownAtTheScreenScaleWhateverTheSize) {
    for (bool bitmap : {true, false}) {
        SCOPED_TRACE(bitmap ? "bitmap" : "system");
        engine::Node* node = UiUtil::createBMFontLabelBg("abcd", normalFont(), 10.f, engine::Color3B(1, 1, 1),
                                                         engine::Color3B(200, 100, 50), bitmap);
        // The panel has to be the first child and the label the second, so that the text is drawn
        // over the panel.
        ASSERT_EQ(node->getChildrenCount(), 2);
        auto* panel = dynamic_cast<engine::Scale9Sprite*>(node->getChildren().at(0));
        auto* label = dynamic_cast<engine::Label*>(node->getChildren().at(1));
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->getScale(), 1.5f, kEps);
        // Bitmap: 4 glyphs of 20; system at size 10: 4 x 5.
        const float labelShown = (bitmap ? 80.f : 20.f) * 1.5f;
        // Bitmap: 36 + 80 x 1.5 = 156; system: 36 + 20 x 1.5 = 66. The height is 25 x 1.5 = 37.5
        // in both rounds and does not follow the label.
        const float w = 24.f * 1.5f + labelShown;
        const float h = 25.f * 1.5f;
        EXPECT_NEAR(node->getContentSize().width, w, kEps);
        EXPECT_NEAR(node->getContentSize().height, h, kEps);
        // The panel is drawn at half the screen scale, so its content size is larger to make up
        // for it: 156 / 0.75 = 208. The caps of 14.5 on both sides leave one unit of the 30 wide
        // frame to stretch.
        EXPECT_NEAR(panel->getContentSize().width, w / 0.75f, kEps);
        EXPECT_NEAR(shownW(panel), w, kEps);
        EXPECT_NEAR(shownH(panel), h, kEps);
        EXPECT_EQ(panel->getColor(), engine::Color3B(200, 100, 50));
        EXPECT_NEAR(panel->getCapInsets().origin.x, 14.5f, kEps);
        EXPECT_NEAR(panel->getCapInsets().size.width, 1.f, kEps);
        EXPECT_EQ(panel->getPosition(), engine::Vec2(w / 2.f, h / 2.f));
        EXPECT_EQ(label->getPosition(), panel->getPosition());
    }
}

TEST_F(Labels, BitmapBubbleKeepsNarrowTextAndWrapsWideText) {
    struct Case {
        std::string text;
        float labelContentWidth;
        float padding;
    };
    // The switch to the wide layout lies between 240 and 260 of unscaled text. Thirteen glyphs
    // still fit on one line, but the label takes the full wrap width of 300 and the padding grows
    // from 16 to 36, which is why the height formula below has one line for all three cases.
    for (const Case& c : {Case{"abcd", 80.f, 16.f}, Case{std::string(12, 'a'), 240.f, 16.f},
                          Case{std::string(13, 'a'), 300.f, 36.f}}) {
        SCOPED_TRACE(c.text);
        engine::Node* bubble = UiUtil::createPetSayNode(c.text, false);
        EXPECT_TRUE(bubble->isCascadeOpacityEnabled());
        auto* label = bubble->getChildByName<engine::Label*>("Text");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getColor(), engine::Color3B(102, 102, 102));
        EXPECT_NEAR(label->getScale(), kBubbleScale, kEps);
        EXPECT_NEAR(label->getContentSize().width, c.labelContentWidth, kEps);
        EXPECT_EQ(label->getLocalZOrder(), 1);
        EXPECT_EQ(label->getPosition(), engine::Vec2::ZERO);

        // For "abcd": 80 x 34 / 36 + 16 x 1.5 = 99.6 wide and 37.8 + 24 = 61.8 high.
        const float bw = c.labelContentWidth * kBubbleScale + c.padding * 1.5f;
        const float bh = 40.f * kBubbleScale + 16.f * 1.5f;
        auto* background = dynamic_cast<engine::Scale9Sprite*>(bubble->getChildren().at(0));
        ASSERT_NE(background, nullptr);
        // Background and label share z-order 1, so the background stays behind the text only
        // because it was added first.
        EXPECT_EQ(background->getLocalZOrder(), 1);
        EXPECT_NEAR(shownW(background), bw, kEps);
        EXPECT_NEAR(shownH(background), bh, kEps);
        EXPECT_NEAR(background->getScaleX(), 0.75f, kEps);

        auto* tail = dynamic_cast<engine::Sprite*>(bubble->getChildByTag(123));
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(tail->getLocalZOrder(), 123);
        EXPECT_FALSE(tail->isFlippedY());
        EXPECT_EQ(tail->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
        EXPECT_NEAR(tail->getScale(), 1.5f, kEps);
        // The tail hangs by its top edge 4.5 above the bottom of the background, so the two
        // overlap without a gap. The bubble's own height still counts the whole tail, 10 x 1.5 =
        // 15.
        EXPECT_NEAR(tail->getPosition().y, -bh / 2.f + 3.f * 1.5f, kEps);
        EXPECT_NEAR(bubble->getContentSize().width, bw, kEps);
        EXPECT_NEAR(bubble->getContentSize().height, bh + 10.f * 1.5f, kEps);
    }
}

TEST_F(Labels, SystemBubbleWrapsAbove260ScaledAndPointsItsTailUp) {
    // System size 17 x 1.5 = 25 (cut): ASCII 12.5 wide, lines 31.25.
    struct Case {
        std::string text;
        float labelContentWidth;
        int lines;
    };
    // The limit of 260 x 1.5 = 390 is tested against the shown width: 33 characters give 412.5 x
    // 34 / 36 = 389.6 and stay on one line, 34 give 401.4 and wrap. The wrap width itself is 390
    // before scaling, so 31 characters fit on the first line.
    for (const Case& c : {Case{"abcd", 50.f, 1}, Case{std::string(33, 'a'), 412.5f, 1},
                          Case{std::string(34, 'a'), 390.f, 2}}) {
        SCOPED_TRACE(c.text.size());
        engine::Node* bubble = UiUtil::createPetSayNode(c.text, true);
        auto* label = bubble->getChildByName<engine::Label*>("Text");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLabelType(), engine::Label::Type::SYSTEM);
        EXPECT_NEAR(label->getContentSize().width, c.labelContentWidth, kEps);
        EXPECT_EQ(label->getStringNumLines(), c.lines);

        const float bw = c.labelContentWidth * kBubbleScale + 36.f * 1.5f;
        const float bh = 31.25f * c.lines * kBubbleScale + 16.f * 1.5f;
        auto* tail = dynamic_cast<engine::Sprite*>(bubble->getChildByTag(123));
        ASSERT_NE(tail, nullptr);
        EXPECT_TRUE(tail->isFlippedY());
        EXPECT_EQ(tail->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        // The bubble's origin is its centre, so the tail sits 45 in from the left edge. For "abcd"
        // the width is 47.2 + 54 = 101.2 and the tail is at 45 - 50.6 = -5.6.
        EXPECT_NEAR(tail->getPosition().x, 30.f * 1.5f - bw / 2.f, kEps);
        EXPECT_NEAR(tail->getPosition().y, bh / 2.f - 3.f * 1.5f, kEps);
        // Half of the unscaled text width goes into the position: for "abcd" -50.6 + 6 + 25 =
        // -19.6.
        EXPECT_NEAR(label->getPosition().x, -bw / 2.f + 4.f * 1.5f + c.labelContentWidth / 2.f, kEps);
        EXPECT_NEAR(label->getPosition().y, 0.f, kEps);
    }
}

TEST_F(Labels, AtScaleOneTheBubbleLabelEndsAtOneButTheBackgroundWasSizedSmaller) {
    setScale(1.f);
    engine::Node* bubble = UiUtil::createPetSayNode("abcd", false);
    auto* label = bubble->getChildByName<engine::Label*>("Text");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getScale(), 1.f);
    auto* background = dynamic_cast<engine::Scale9Sprite*>(bubble->getChildren().at(0));
    ASSERT_NE(background, nullptr);
    // The background is measured while the label still has the scale 34 / 36: 75.6 + 16 = 91.6,
    // although the finished text is shown 80 wide.
    EXPECT_NEAR(shownW(background), 80.f * kBubbleScale + 16.f, kEps);
}

TEST_F(Labels, BubbleWithoutItsPicturesStillHasItsText) {
    // The frames loaded by SetUp are dropped here, so the builders below find no picture and have
    // to leave out those children instead of failing.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::Node* bubble = UiUtil::createPetSayNode("abcd", false);
    ASSERT_EQ(bubble->getChildrenCount(), 1);
    EXPECT_NE(bubble->getChildByName("Text"), nullptr);
    engine::Node* panel = UiUtil::createBMFontLabelBg("abcd", normalFont(), 17.f, engine::Color3B::WHITE,
                                                      engine::Color3B::WHITE, true);
    EXPECT_EQ(panel->getChildrenCount(), 1);
    engine::Node* tip = UiUtil::createGridlines("abc");
    // The tip is checked by its label's tag and not by a child count, so whether an empty bar node
    // remains is left open.
    EXPECT_NE(tip->getChildByTag(123), nullptr);
}

TEST_F(Labels, TipBarIsTwoMirroredHalvesWithItsLabelAboveTheMiddle) {
    engine::Node* outer = UiUtil::createGridlines("abc");
    // Two halves of the 50 x 30 frame side by side; the screen scale of 1.5 does not enter this
    // size.
    EXPECT_EQ(outer->getContentSize(), engine::Size(100.f, 30.f));
    auto* label = dynamic_cast<engine::Label*>(outer->getChildByTag(123));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getBMFontFilePath(), shadowFont());
    EXPECT_NEAR(label->getScale(), kBubbleScale, kEps);
    EXPECT_EQ(label->getPosition(), engine::Vec2(50.f, 15.f + 12.f));

    engine::Node* bar = outer->getChildren().at(0);
    ASSERT_NE(bar, label);
    EXPECT_EQ(bar->getContentSize(), engine::Size(100.f, 30.f));
    EXPECT_EQ(bar->getPosition(), engine::Vec2::ZERO);
    ASSERT_EQ(bar->getChildrenCount(), 2);
    auto* left = dynamic_cast<engine::Sprite*>(bar->getChildren().at(0));
    auto* right = dynamic_cast<engine::Sprite*>(bar->getChildren().at(1));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(left->isFlippedX());
    EXPECT_TRUE(right->isFlippedX());
    EXPECT_EQ(left->getAnchorPoint(), engine::Vec2::ZERO);
    EXPECT_EQ(right->getAnchorPoint(), engine::Vec2::ZERO);
    EXPECT_EQ(left->getPosition(), engine::Vec2::ZERO);
    // Flipping mirrors the picture inside its own box and does not move it, so with a bottom-left
    // anchor the right half starts at 50, where the left one ends.
    EXPECT_EQ(right->getPosition(), engine::Vec2(50.f, 0.f));
}

}  // namespace
