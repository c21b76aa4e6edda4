// Progress timers and loading bars: creation, retained textures, sizes, clamped percentages and recorded settings.
#include "engine/effects/LoadingBar.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "EffectsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::test {
namespace {

// Creates progress timers and loading bars from generated images and reads back what they record.
// Both clamp their percentage to 0..100 in the same way, so one table serves the two. The loading
// bar part follows one bar through frame lookup, nine-slice sizing and a failed load, and its
// steps build on each other.
TEST_F(EffectsTest, ProgressTimerHoldsItsSpriteAndRecordsItsGauge) {
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    fixtures().png("res/ui/ring.png", 40, 30);
    Sprite* sprite = Sprite::create("res/ui/ring.png");
    ASSERT_NE(sprite, nullptr);
    // Other holders already count towards this number, so the test measures the increase over a
    // baseline taken before the timer exists.
    const unsigned textureRefs = sprite->getTexture()->getReferenceCount();
    ProgressTimer* timer = ProgressTimer::create(sprite);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getSprite(), sprite);
    EXPECT_EQ(sprite->getReferenceCount(), 2u);  // the pool's and the timer's
    // The timer holds the texture itself, besides the reference held through its sprite.
    EXPECT_EQ(sprite->getTexture()->getReferenceCount(), textureRefs + 1);
    EXPECT_EQ(timer->getContentSize(), Size(40, 30));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 1));

    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setReverseDirection(true);
    timer->setColor(Color3B(1, 2, 3));
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::BAR);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 0));
    EXPECT_TRUE(timer->isReverseDirection());
    // The timer passes its colour on to the sprite it holds.
    EXPECT_EQ(sprite->getColor(), Color3B(1, 2, 3));

    // Values outside the range go to the nearer end, infinity goes to 100 and NaN to 0.
    const std::pair<float, float> cases[] = {
        {0.f, 0.f}, {42.5f, 42.5f}, {100.f, 100.f}, {-3.f, 0.f}, {250.f, 100.f},
        {std::numeric_limits<float>::quiet_NaN(), 0.f}, {std::numeric_limits<float>::infinity(), 100.f}};
    for (const auto& [given, kept] : cases) {
        // The same timer takes the whole table, so NaN after 250 must reset it to 0 and not leave
        // the earlier 100 in place.
        timer->setPercentage(given);
        EXPECT_FLOAT_EQ(timer->getPercentage(), kept) << given;
        LoadingBar* bar = LoadingBar::create();
        bar->setPercent(given);
        EXPECT_FLOAT_EQ(bar->getPercent(), kept) << given;
    }
}

TEST_F(EffectsTest, LoadingBarLoadsFilesAndFramesAndKeepsANineSliceSize) {
    fixtures().png("res/ui/bar.png", 200, 12);
    fixtures().sheet("res/ui/ui.plist", {{"bar_fill.png", 150, 10}}, Size(256, 16));
    // The sheet must be in the frame cache before a bar can find "bar_fill.png" by its frame name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/ui.plist");

    LoadingBar* local = LoadingBar::create("res/ui/bar.png", TextureResType::LOCAL, 30.f);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->getContentSize(), Size(200, 12));
    EXPECT_FLOAT_EQ(local->getPercent(), 30.f);
    ASSERT_NE(local->getTexture(), nullptr);
    EXPECT_EQ(local->getTexture()->getReferenceCount(), 2u);
    EXPECT_EQ(local->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(local->getDirection(), LoadingBar::Direction::LEFT);
    local->setDirection(LoadingBar::Direction::RIGHT);
    EXPECT_EQ(local->getDirection(), LoadingBar::Direction::RIGHT);

    LoadingBar* framed = LoadingBar::create("bar_fill.png", TextureResType::PLIST);
    // The size is that of the frame, not of the 256 x 16 sheet around it.
    EXPECT_EQ(framed->getContentSize(), Size(150, 10));
    EXPECT_EQ(framed->getTextureResType(), TextureResType::PLIST);
    framed->setScale9Enabled(true);
    // Leaves a border of 2 on all four sides: 2 + 146 + 2 = 150 and 2 + 6 + 2 = 10.
    framed->setCapInsets(Rect(2, 2, 146, 6));
    framed->setContentSize(Size(300, 10));
    // Loading the same frame again would set the size back to 150 x 10 if the bar were not
    // nine-sliced.
    EXPECT_TRUE(framed->loadTexture("bar_fill.png", TextureResType::PLIST));
    EXPECT_EQ(framed->getContentSize(), Size(300, 10)) << "nine-sliced: the size set stays";
    EXPECT_EQ(framed->getCapInsets(), Rect(2, 2, 146, 6));
    // Without nine-slicing the bar drops the size it was given and returns to that of its texture.
    framed->setScale9Enabled(false);
    EXPECT_EQ(framed->getContentSize(), Size(150, 10));

    // A failed load clears the old texture but leaves the size alone, so the layout does not
    // collapse.
    EXPECT_FALSE(framed->loadTexture("nope.png", TextureResType::PLIST));
    EXPECT_EQ(framed->getTexture(), nullptr);
    EXPECT_EQ(framed->getContentSize(), Size(150, 10));
    EXPECT_EQ(logs().count("LoadingBar: texture \"nope.png\" not found"), 1);
}

} // namespace
} // namespace engine::test
