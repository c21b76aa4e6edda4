// Tests of the card background (sizes, content offset, the drift rule of the small card, the title) and of the research
// card's parts.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "CardFixture.h"
#include "UI/BaseColorBG.h"
#include "UI/ColorButtonSmall.h"
#include "UI/GreySprite.h"
#include "UI/TimeProgress.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace ui_test {
namespace {

using engine::Size;
using engine::Vec2;

// Three different channel values, so a colour with swapped channels would not compare equal.
const engine::Color3B kTint(10, 120, 230);

// Adds a small scene file to the card fixture. Its two named sequences let the research card's
// tests check that the one asked for runs, and not simply the first.
class CardButtonsTest : public CardTest {
  protected:
    void SetUp() override {
        // The base is set up first, because the next statement uses its fixtures.
        CardTest::SetUp();
        fixtures().scene("res/card.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "size": [40, 30] },
            "sequences": [ { "name": "idle", "duration": 1.0 }, { "name": "spin", "duration": 1.0 } ] })");
    }

    // Counts direct children only. It is needed because a lookup by name returns a single node and
    // would hide a duplicate.
    static int childrenNamed(const engine::Node* node, const std::string& name) {
        int n = 0;
        for (const engine::Node* child : node->getChildren()) n += child->getName() == name ? 1 : 0;
        return n;
    }
};

// The card's size is its frame times the body's scale: 82 x 72 times 3 is 246 x 216, and the
// medium frame is stretched unevenly, 99 x 4.5 = 445.5 by 197 x 1.5 = 295.5. The offset uses the
// same factors and the screen scale of 1.5, so the medium card gets 5 x 4.5 x 1.5 = 33.75 and 4 x
// 1.5 x 1.5 = 9.
TEST_F(CardButtonsTest, EachKindHasItsFrameSizeAndContentOffsetAndAnUnknownKindHasNone) {
    struct Case {
        int type;
        Size size;     // scaled
        Size frame;    // of the body, which tells which frame it shows
        Vec2 skewing;  // 5 x 4 times the body's scale times the screen scale
        bool ignoreMoved;
    };
    const Case cases[] = {
        {BaseColorBG::BG_SMALL, Size(246, 216), Size(82, 72), Vec2(22.5f, 18.f), false},
        {BaseColorBG::BG_MEDIUM, Size(445.5f, 295.5f), Size(99, 197), Vec2(33.75f, 9.f), true},
        {BaseColorBG::BG_BIG, Size(330, 453), Size(110, 151), Vec2(22.5f, 18.f), true},
        {3, Size(0, 0), Size(0, 0), Vec2(0, 0), true},
        {-1, Size(0, 0), Size(0, 0), Vec2(0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The cast lets values outside the enum through. Such a card is still created, but with
        // zero size and no body, so getSprite can return null on a valid card.
        BaseColorBG* card = BaseColorBG::create(static_cast<BaseColorBG::BGTYPE>(c.type), kTint);
        ASSERT_NE(card, nullptr);
        EXPECT_FLOAT_EQ(card->getContentSize().width, c.size.width);
        EXPECT_FLOAT_EQ(card->getContentSize().height, c.size.height);
        EXPECT_EQ(card->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(card->getSkewingPoint().x, c.skewing.x);
        EXPECT_FLOAT_EQ(card->getSkewingPoint().y, c.skewing.y);
        EXPECT_EQ(card->isIgnoreMoved, c.ignoreMoved);
        // A zero frame marks the unknown kinds, which have no body for the checks below.
        if (c.frame.width == 0) {
            EXPECT_EQ(card->getSprite(), nullptr);
            continue;
        }
        ASSERT_NE(card->getSprite(), nullptr);
        EXPECT_EQ(frameSize(card->getSprite()), c.frame);
        EXPECT_TRUE(sizeNear(shown(card->getSprite()), c.size));
        EXPECT_EQ(card->getSprite()->getColor(), kTint);
    }
}

// The limit is inclusive: a drift of 40 still clicks and 41 does not. It applies to the small card
// because that is the kind created with isIgnoreMoved off; the others accept a release after any
// of the drifts tried here.
TEST_F(CardButtonsTest, OnlyTheSmallCardDropsAReleaseThatDriftedMoreThanFortyPoints) {
    struct Case {
        BaseColorBG::BGTYPE type;
        float drift;  // unscaled points, along x, still inside the card
        bool clicks;
    };
    const Case cases[] = {
        {BaseColorBG::BG_SMALL, 41, false}, {BaseColorBG::BG_SMALL, 40, true}, {BaseColorBG::BG_SMALL, 0, true},
        {BaseColorBG::BG_MEDIUM, 41, true}, {BaseColorBG::BG_BIG, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " drift " << c.drift);
        BaseColorBG* card = BaseColorBG::create(c.type, kTint);
        card->setPosition(500, 380);
        int clicks = 0;
        card->addTouchEndedListener([&clicks](engine::Ref*, TouchType t) { clicks += t == TouchReleased ? 1 : 0; });
        scene->addChild(card);
        // The small card spans x 377 to 623, so a drift of 41 ends at 491, and on the big card a
        // drift of 60 ends at 510. Both releases stay inside, which leaves the distance as the
        // sole reason for a refusal.
        const Vec2 start(450, 380);
        const int id = touches.down(start);
        touches.move(id, start + Vec2(c.drift, 0));
        touches.up(id);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // The next card is placed at the same spot, so the old one must be gone before it is
        // touched.
        card->removeFromParent();
    }
}

// The line width comes from the card's height, 453, and not from its width. The title hangs from
// its top centre, 30 below the card's upper edge, so further lines grow downwards.
TEST_F(CardButtonsTest, TheTitleMayBeWiderThanTheBigCardItself) {
    BaseColorBG* card = BaseColorBG::create(BaseColorBG::BG_BIG, kTint);
    ASSERT_TRUE(card->InitTitle("Gem tree"));
    auto* title = card->getChildByName<engine::Label*>(BaseColorBG::kTitleName);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Gem tree");
    EXPECT_EQ(title->getLocalZOrder(), BaseColorBG::kTitleZOrder);
    EXPECT_FLOAT_EQ(title->getMaxLineWidth(), 362.f) << "trunc(0.8 x 453), not the width 330";
    EXPECT_GT(title->getMaxLineWidth(), card->getContentSize().width);
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 1.f));
    EXPECT_EQ(title->getPosition(), Vec2(165, 453 - 30));
    EXPECT_EQ(title->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(title->getColor(), engine::Color3B(255, 255, 191));
    EXPECT_FLOAT_EQ(title->getScale(), 17.f / 34.f * kWidgetScale);
}

// --- the research card ---------------------------------------------------------------------------

TEST_F(CardButtonsTest, ANegativeCountMakesNoLabelSoLaterCountsHaveNothingToChange) {
    // Whether the count label exists is decided at creation. A card made with -1 ignores later
    // counts, while one made with 0 has a label that setLeftNum can change.
    ColorButtonSmall* none = ColorButtonSmall::create("Farm", "pic_research.png", -1, kTint);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getChildByName(ColorButtonSmall::kCountName), nullptr);
    none->setLeftNum(5);
    EXPECT_EQ(none->getChildByName(ColorButtonSmall::kCountName), nullptr);

    ColorButtonSmall* card = ColorButtonSmall::create("Farm", "pic_research.png", 0, kTint);
    auto* count = card->getChildByName<engine::Label*>(ColorButtonSmall::kCountName);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "X 0");
    EXPECT_EQ(count->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(count->getPosition(), Vec2(15, 15));
    EXPECT_EQ(count->getColor(), engine::Color3B(170, 249, 255));
    card->setLeftNum(12);
    EXPECT_EQ(count->getString(), "X 12");
    // A negative count empties the text and keeps the label, so a later count could be shown
    // again.
    card->setLeftNum(-1);
    EXPECT_EQ(count->getString(), "");
    EXPECT_EQ(card->getChildByName(ColorButtonSmall::kCountName), count);
}

// The name selects the kind of picture. A plain picture is fitted to 96 x 96 at the card's centre.
// A scene file followed by a comma and a sequence name runs that sequence at full scale in the
// centre. A scene file alone is shown at 0.8 of that scale and lower, at y 75. A name that cannot
// be loaded leaves the card without a picture, but the card itself is still made.
TEST_F(CardButtonsTest, TheMiddleIsAPictureATimelineOrASmallerSceneFile) {
    struct Case {
        std::string name;
        bool shows;
        float scale;  // of the scene node; 0 for a picture
        Vec2 at;
        std::string sequence;
    };
    // The card is 246 x 216.
    const Case cases[] = {
        {"pic_research.png", true, 0, Vec2(123, 108), ""},
        {"res/card.ccbi,spin", true, 1.f * kWidgetScale, Vec2(123, 108), "spin"},
        {"res/card.ccbi", true, 0.8f * kWidgetScale, Vec2(123, 75), ""},
        {"missing.png", false, 0, Vec2(), ""},
        {"res/missing.ccbi", false, 0, Vec2(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorButtonSmall* card = ColorButtonSmall::create("T", c.name, 1, kTint);
        ASSERT_NE(card, nullptr);
        engine::Node* image = card->getChildByName(ColorButtonSmall::kImageName);
        ASSERT_EQ(image != nullptr, c.shows);
        if (!c.shows) continue;
        EXPECT_EQ(image->getLocalZOrder(), 8);
        EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(image->getPosition(), c.at);
        if (c.scale == 0) {
            EXPECT_TRUE(sizeNear(shown(image), Size(96, 96)));
            continue;
        }
        // Were the anchor ignored, the position would place the node's lower left corner and the
        // scene would sit off centre.
        EXPECT_FALSE(image->isIgnoreAnchorPointForPosition());
        EXPECT_FLOAT_EQ(image->getScale(), c.scale);
        if (!c.sequence.empty()) {
            // The timeline is attached to the scene node as its user object, and the running
            // sequence is read from there.
            auto* timeline = dynamic_cast<engine::AnimationManager*>(image->getUserObject());
            ASSERT_NE(timeline, nullptr);
            EXPECT_EQ(timeline->getRunningSequenceName(), c.sequence);
        }
    }

    ColorButtonSmall* card = ColorButtonSmall::create("T", "", 1, kTint);
    // A name with two commas is rejected, whether or not its first part names a real file, and no
    // picture node is left behind.
    EXPECT_FALSE(card->InitMiddleImage("res/card.ccbi,spin,again"));
    EXPECT_FALSE(card->InitMiddleImage(",spin,"));
    EXPECT_EQ(card->getChildByName(ColorButtonSmall::kImageName), nullptr);
}

// setImage has to drop the old picture before it adds the new one. Switching between a plain
// picture and a scene file and back covers both kinds of node on either side of the swap.
TEST_F(CardButtonsTest, ReplacingThePictureLeavesExactlyOne) {
    ColorButtonSmall* card = ColorButtonSmall::create("T", "pic_research.png", 1, kTint);
    card->setImage("res/card.ccbi,spin");
    card->setImage("pic_research.png");
    EXPECT_EQ(childrenNamed(card, ColorButtonSmall::kImageName), 1);
    card->setImage("res/card.ccbi,spin");
    EXPECT_EQ(childrenNamed(card, ColorButtonSmall::kImageName), 1);
    // The timeline attached to a scene node tells it apart from the plain picture set before it.
    EXPECT_NE(card->getChildByName(ColorButtonSmall::kImageName)->getUserObject(), nullptr) << "the last one given";
}

// The glow is shown when the id passed in equals the card's own glow index and hidden for another
// one. It starts visible and turning, without any call from outside.
TEST_F(CardButtonsTest, EveryCardTurnsItsGlowUntilToldAnotherResearchId) {
    ColorButtonSmall* card = ColorButtonSmall::create("T", "pic_research.png", 1, kTint);
    scene->addChild(card);
    engine::Sprite* glow = card->getGlowSprite();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(card->getChildByName(ColorButtonSmall::kGlowName), glow);
    EXPECT_EQ(card->getGlowIndex(), 8042);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_TRUE(sizeNear(shown(glow), Size(240, 240)));
    EXPECT_EQ(glow->getPosition(), Vec2(123, 108));
    EXPECT_LT(glow->getLocalZOrder(), 8) << "under the picture";
    frames().runFor(2.5);
    // A full turn in 10 seconds is 36 degrees per second, so 2.5 seconds give 90. The remainder is
    // taken so that whole turns do not matter.
    EXPECT_NEAR(std::fmod(glow->getRotation(), 360.f), 90.f, 1.f) << "a turn every 10 s";

    card->setGlowBackSpriteVisible(8042);
    EXPECT_TRUE(glow->isVisible());
    card->setGlowBackSpriteVisible(17);
    EXPECT_FALSE(glow->isVisible());
    card->runActionGlowBackSprite(17);
    EXPECT_FALSE(glow->isVisible());
    // The turn is already running here. Starting a second one on top would give 72 degrees in the
    // next second instead of 36.
    card->runActionGlowBackSprite(8042);
    EXPECT_TRUE(glow->isVisible());
    const float before = glow->getRotation();
    frames().runFor(1.0);
    EXPECT_NEAR(glow->getRotation() - before, 36.f, 1.f) << "one endless turn, not two at once";
}

// The last argument shows or hides the bar. Hiding before the first show creates nothing; later
// calls reuse the bar made by that first show, so a pointer to it stays good.
TEST_F(CardButtonsTest, TheCountdownBarIsMadeByTheFirstShowAndOnlyUpdatedAfterwards) {
    ColorButtonSmall* card = ColorButtonSmall::create("T", "pic_research.png", 1, kTint);
    card->setTimeProgress(5, 60, false);
    EXPECT_EQ(card->getChildByName(ColorButtonSmall::kTimeBarName), nullptr);

    card->setTimeProgress(30, 60, true);
    auto* bar = card->getChildByName<TimeProgress*>(ColorButtonSmall::kTimeBarName);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(213, 30));
    // Half the bar's width, 213 / 2 = 106.5, is taken from the card's middle, which centres the
    // bar.
    EXPECT_EQ(bar->getPosition(), Vec2(123 - 106.5f, 15));
    EXPECT_EQ(bar->getLocalZOrder(), 10);
    EXPECT_TRUE(bar->getIsCountDown());
    EXPECT_EQ(bar->getTimeLabel()->getString(), "30s");

    card->setTimeProgress(10, 60, true);
    EXPECT_EQ(card->getChildByName(ColorButtonSmall::kTimeBarName), bar);
    EXPECT_EQ(bar->getTimeLabel()->getString(), "10s");
    // A hidden bar does not take new times: it keeps "10s" although 9 was passed. The next show
    // brings the text up to date.
    card->setTimeProgress(9, 60, false);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getTimeLabel()->getString(), "10s");
    card->setTimeProgress(8, 60, true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getTimeLabel()->getString(), "8s");
    EXPECT_EQ(childrenNamed(card, ColorButtonSmall::kTimeBarName), 1);
}

// Unlike the countdown bar, the red point is removed and not hidden, so a pointer to it must not
// be kept after switching it off. Switching it on twice still leaves one.
TEST_F(CardButtonsTest, TheRedPointIsRemovedWhenOffAndMadeAgainWhenOn) {
    ColorButtonSmall* card = ColorButtonSmall::create("T", "pic_research.png", 1, kTint);
    card->setRightUpRedPoint(false);
    EXPECT_EQ(card->getChildByName(ColorButtonSmall::kRedPointName), nullptr);
    card->setRightUpRedPoint(true);
    engine::Node* point = card->getChildByName(ColorButtonSmall::kRedPointName);
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(sizeNear(shown(point), Size(24, 24)));
    // The point lies in from the upper right corner of the 246 x 216 card by 4.8, a fifth of its
    // own size of 24.
    EXPECT_EQ(point->getPosition(), Vec2(246 - 4.8f, 216 - 4.8f));
    card->setRightUpRedPoint(true);
    EXPECT_EQ(childrenNamed(card, ColorButtonSmall::kRedPointName), 1);
    card->setRightUpRedPoint(false);
    EXPECT_EQ(card->getChildByName(ColorButtonSmall::kRedPointName), nullptr);
    card->setRightUpRedPoint(true);
    ASSERT_NE(card->getChildByName(ColorButtonSmall::kRedPointName), nullptr);
    EXPECT_TRUE(card->getChildByName(ColorButtonSmall::kRedPointName)->isVisible());
}

TEST_F(CardButtonsTest, AnUpdateChangesTitlePictureColourAndRedPoint) {
    // The card starts with a running scene file, so the update also has to swap one kind of
    // picture for the other.
    ColorButtonSmall* card = ColorButtonSmall::create("Farm", "res/card.ccbi,spin", 1, kTint);
    card->updateColorButton("Mine", "pic_research.png", engine::Color3B(1, 2, 3), true);
    EXPECT_EQ(card->getChildByName<engine::Label*>(BaseColorBG::kTitleName)->getString(), "Mine");
    EXPECT_NE(card->getChildByName<engine::Sprite*>(ColorButtonSmall::kImageName), nullptr);
    EXPECT_EQ(card->getSprite()->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_NE(card->getChildByName(ColorButtonSmall::kRedPointName), nullptr);
}

}  // namespace
}  // namespace ui_test
