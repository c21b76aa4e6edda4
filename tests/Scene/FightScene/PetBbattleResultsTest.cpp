// The result window frame: its panel and title, and the tutorial hand on the OK button.
#include <gtest/gtest.h>

#include "Scene/FightScene/PetBbattleResults.h"
#include "engine/notification/NotificationCenter.h"
#include "UI/LabelEx.h"
#include "support/battle/BattleFixture.h"
#include "support/ui/WindowFixture.h"

namespace battle_test {
namespace {

// Subclass that lets the tests call initWithBattle() with fixed arguments and fill okButton by
// hand, so a window can be tested both before and after it has its button.
class ResultsUnderTest : public PetBbattleResults {
public:
    // Two-step creation: an object whose init fails has not been autoreleased yet, so it is
    // deleted here and null is returned. That is why the tests assert on the pointer first.
    static ResultsUnderTest* create() {
        auto* w = new ResultsUnderTest();
        if (!w->initWithBattle(7, "Won")) {
            delete w;
            return nullptr;
        }
        w->autorelease();
        return w;
    }
    // Puts the button into the content layer, so it needs a window that create() has finished. The
    // hand test computes its expected places from the position (200, 80).
    void addOk() {
        okButton = ButtonNormal::create(DataDef::ButtonShape(0), engine::Size(100, 40), engine::Color3B(1, 2, 3), "OK", -1);
        okButton->setPosition(200, 80);
        getContent()->addChild(okButton);
    }
};

class PetBbattleResultsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
    }
};

TEST_F(PetBbattleResultsTest, FrameHoldsPanelAndTitleInTheContentLayer) {
    ResultsUnderTest* w = ResultsUnderTest::create();
    ASSERT_NE(w, nullptr);
    engine::LayerColor* layer = w->getContent();
    ASSERT_NE(layer, nullptr);
    const engine::Size area = layer->getContentSize();
    ASSERT_NE(w->getBattleContent(), nullptr);
    EXPECT_EQ(w->getBattleContent()->getParent(), layer);
    EXPECT_EQ(w->getBattleContent()->getPosition(), engine::Vec2(24, 0)) << "12 at scale 2";
    // 48 is twice the x position of 24.
    EXPECT_EQ(w->getBattleContent()->getContentSize(), engine::Size(area.width - 48, area.height - 130));
    ASSERT_NE(w->getTitleLabel(), nullptr);
    EXPECT_EQ(w->getTitleLabel()->getString(), "Won");
    EXPECT_EQ(w->getTitleLabel()->getPosition(), engine::Vec2(area.width / 2, area.height - 72));
    EXPECT_EQ(w->getCloseButton(), nullptr);
}

TEST_F(PetBbattleResultsTest, HandWaitsForTheOkButtonThenGuardsIt) {
    ResultsUnderTest* w = ResultsUnderTest::create();
    ASSERT_NE(w, nullptr);
    w->addAtSceneCenter(false, false);
    // Posted while okButton is still unset: the notification must pass without showing a hand. The
    // same post is repeated after addOk().
    engine::NotificationCenter::getInstance()->postNotification(PetBbattleResults::kOkArrowNotification);
    EXPECT_FALSE(ArrowsSprite::getInstance()->isShowArrow()) << "no OK button yet";

    w->addOk();
    engine::NotificationCenter::getInstance()->postNotification(PetBbattleResults::kOkArrowNotification);
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    engine::Node* hand = ArrowsSprite::getInstance()->getHand();
    EXPECT_EQ(hand->getParent(), w->getContent());
    const engine::Size button = w->getOkButton()->getContentSize();
    // The height is read back from the button. With the 40 asked for in addOk(), y would be 80 +
    // 20 + 120 = 220.
    EXPECT_EQ(hand->getPosition(), engine::Vec2(200, 80 + button.height / 2 + 120));
    EXPECT_EQ(ArrowsSprite::getInstance()->getShield()->getBoundingBox(),
              engine::Rect(200 - button.width / 2, 80 - button.height / 2, button.width, button.height));
}

TEST_F(PetBbattleResultsTest, ObserverGoesWithTheWindow) {
    {
        ResultsUnderTest* w = ResultsUnderTest::create();
        ASSERT_NE(w, nullptr);
        // The button is needed here: without it the hand would stay hidden even if the window were
        // still listening, and the last check would prove nothing.
        w->addOk();
        // The pair leaves the reference count as it was. The window has no parent, so only the
        // autorelease still holds it when the frame is stepped.
        w->retain();
        w->release();
    }
    frames().step();
    engine::NotificationCenter::getInstance()->postNotification(PetBbattleResults::kOkArrowNotification);
    EXPECT_FALSE(ArrowsSprite::getInstance()->isShowArrow());
}

}  // namespace
}  // namespace battle_test
