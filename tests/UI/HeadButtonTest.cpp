// Tests of the world map's head marker: its press scale, the global touch lock, and where a release calls its listener.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScaleFactor.h"
#include "MarksFixture.h"
#include "UI/HeadButton.h"
#include "engine/text/Label.h"
#include "support/harness/Touches.h"

namespace {

using engine::test::Touches;

// Presses a HeadButton with simulated touches and checks three results together: its scale, the
// shared touchLock and the calls its listener received. SetUp places a marker with its own scale
// of 0.8 and records each listener call in a vector. The lock lives in the ScaleFactor singleton,
// so a press takes it, and a release, a cancel or the marker's removal must give it back.
class HeadButtonTest : public ui_test::MarksTest {
  protected:
    void SetUp() override {
        MarksTest::SetUp();
        // A known player: the marker's avatar starts no lookup that would outlive the test.
        HeadSpriteCache::getInstance()->addHeadInfoData({"7", 0x7fffffff, "5", HeadInfoData::kAvatar});
        marker = HeadButton::createHead(engine::Size(100, 80), 5, 12);
        ASSERT_NE(marker, nullptr);
        marker->setPosition(400, 300);
        marker->setScaleVale(0.8f);
        marker->addTouchEndListener([this](engine::Ref* sender, TouchType type) {
            EXPECT_EQ(sender, marker);
            calls.push_back(type);
        });
        scene->addChild(marker);
        frames().step();
    }
    // The lock outlives the fixture. A test that leaves it at 1, as the one with another holder
    // does, would otherwise make later presses be ignored.
    void TearDown() override {
        ScaleFactor::getInstance()->touchLock = 0;
        MarksTest::TearDown();
    }
    int& lock() { return ScaleFactor::getInstance()->touchLock; }
    // Ten frames let the scale change finish before it is compared.
    void settle() { frames().run(10); }

    HeadButton* marker = nullptr;
    std::vector<int> calls;
    Touches touches;
};

TEST_F(HeadButtonTest, APressShrinksByTheMarkersOwnScaleAndAReleaseInsideCallsTheListener) {
    EXPECT_EQ(marker->getNumberLabel()->getString(), "12");
    const engine::Vec2 centre = Touches::centreOf(marker);
    const int id = touches.down(centre);
    settle();
    // The press factor multiplies the marker's own scale: 0.8 times 0.9 is 0.72. The release must
    // return to 0.8, not to 1.
    EXPECT_FLOAT_EQ(marker->getScale(), 0.72f);
    EXPECT_EQ(lock(), 1);
    touches.up(id);
    settle();
    EXPECT_FLOAT_EQ(marker->getScale(), 0.8f);
    EXPECT_EQ(lock(), 0);
    EXPECT_EQ(calls, std::vector<int>{TouchReleased});
}

TEST_F(HeadButtonTest, APressWhileAnotherHoldsTheLockIsIgnored) {
    lock() = 1;
    const int id = touches.down(Touches::centreOf(marker));
    settle();
    EXPECT_FLOAT_EQ(marker->getScale(), 0.8f);
    touches.up(id);
    settle();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(lock(), 1);  // the other holder's, untouched
}

TEST_F(HeadButtonTest, MovingOutRestoresTheScaleAndAReleaseOutsideCallsNothing) {
    const engine::Vec2 centre = Touches::centreOf(marker);
    const int id = touches.down(centre);
    settle();
    // An offset of 300 is far outside a marker created 100 wide.
    touches.move(id, centre + engine::Vec2(300, 0));
    settle();
    EXPECT_FLOAT_EQ(marker->getScale(), 0.8f);
    touches.up(id);
    settle();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(lock(), 0);
}

TEST_F(HeadButtonTest, ACancelOrTheMarkersEndWhilePressedClearsTheLock) {
    const int id = touches.down(Touches::centreOf(marker));
    ASSERT_EQ(lock(), 1);
    touches.cancel(id);
    EXPECT_EQ(lock(), 0);

    touches.down(Touches::centreOf(marker));
    ASSERT_EQ(lock(), 1);
    // The touch is still down here, so no release will arrive to clear the lock; the marker's end
    // has to do it.
    marker->removeFromParent();
    frames().step();
    EXPECT_EQ(lock(), 0);
}

}  // namespace
