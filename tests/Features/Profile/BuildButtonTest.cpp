// Tests of the building card through the touch entries and the frame driver: the count, the gem-tree glow, the info
// button's locks, the two turns, touches during a turn or ending outside, and the item's side flag.
#include <string>

#include <gtest/gtest.h>

#include "Features/Profile/BuildButton.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "UI/ButtonNormal.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "support/ui/WindowFixture.h"

namespace {

using engine::Vec2;
using engine::test::Touches;

// Must equal GLOBAL_GEMS_TREE_ITEM_ID in the globals written by SetUp(), or the glow case below
// would not describe the gem tree.
constexpr int kGemTree = 3150;

// A reference-counted observer for the notification centre: it counts pocket notices and keeps the
// number carried by the last info notice.
struct Seen : engine::Ref {
    int pocket = 0;
    int category = 0;
    void onPocket(engine::Ref*) { ++pocket; }
    void onInfo(engine::Ref* o) {
        if (auto* n = dynamic_cast<engine::Integer*>(o)) category = n->getValue();
    }
};

// The fixture owns type, info and item through the reference from new and releases them in
// TearDown(). The card pointer owns nothing: the scene holds the card, so a test that removes it
// sets the pointer to null, or TearDown() would use a freed object.
class BuildButtonTest : public ui_test::WindowKitTest {
protected:
    void SetUp() override {
        WindowKitTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixtures().sheet(
            "res/ui/pocket.plist",
            {{"itembutton_big.png", 110, 151}, {"button_style_revtrape_small.png", 44, 40}, {"icon_info.png", 11, 11},
             {"icon_back_glow.png", 80, 80}, {"icon_new_add_item.png", 8, 8}},
            engine::Size(512, 256)));
        fixtures().scene("res/house.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node", "size": [40, 30] },
            "sequences": [ { "name": "idle", "duration": 1.0 } ] })");
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_GEMS_TREE_ITEM_ID":3150}})");
        ScDataManager::getInstance()->loadLoadingSC();
        AccountManager::getInstance();
        type = new ZQItemType();
        type->setItid(3001);
        info = new ZQItemInfo();
        // Two parts split by the comma: the scene file written above and the name of its sequence.
        info->setIcon("res/house.ccbi,idle");
        info->setName("House");
        info->setIntro("A house");
        item = new ZQUserItem();
        item->setIiid(3101);
        item->setValue(2);
        item->setItemInfo(info);
        item->setItemType(type);
        // After a finished turn, true goes with the front side and false with the back, the
        // reverse of what the name suggests.
        item->setBack(true);
    }
    void TearDown() override {
        // The card goes first, while the item it was built from is still alive.
        if (card != nullptr) card->removeFromParent();
        item->release();
        info->release();
        type->release();
        WindowKitTest::TearDown();
    }
    // Tests set the item, its type and the account before this call, because the card is built
    // here and checked as built.
    BuildButton* show() {
        card = BuildButton::createBuild(item);
        if (card == nullptr) return nullptr;
        card->setPosition(100, 100);
        scene->addChild(card);
        frames().step();
        return card;
    }
    Vec2 backCentre() const { return card->convertToWorldSpace(Vec2(card->getContentSize().width / 2, card->getContentSize().height / 2)); }
    Vec2 outside() const { return card->convertToWorldSpace(Vec2(-50, -50)); }
    // Half a second is longer than a turn, so both sides are at rest when this returns.
    void turnToBack() {
        touches.tap(Touches::centreOf(card->getInfoButton()));
        frames().runFor(0.5);
    }
    engine::Label* count() const { return dynamic_cast<engine::Label*>(card->getFront()->getChildByTag(BuildButton::kCountTag)); }

    ZQItemType* type = nullptr;
    ZQItemInfo* info = nullptr;
    ZQUserItem* item = nullptr;
    BuildButton* card = nullptr;
};

TEST_F(BuildButtonTest, TheCountShowsFromOneAndOnlyTheGemTreeHasTheTurningGlow) {
    struct Case {
        int iiid;
        int n;
        bool countShown;
        bool glow;
    };
    for (const Case& c : {Case{3101, 0, false, false}, Case{3101, 2, true, false}, Case{kGemTree, 1, true, true}}) {
        SCOPED_TRACE(c.iiid * 10 + c.n);
        item->setIiid(c.iiid);
        item->setValue(c.n);
        ASSERT_NE(show(), nullptr);
        EXPECT_EQ(card->getColor(), (engine::Color3B{195, 230, 226}));
        ASSERT_NE(count(), nullptr);
        EXPECT_EQ(count()->isVisible(), c.countShown);
        // The text follows the count even while the label is hidden: a count of 0 gives x0.
        EXPECT_EQ(count()->getString(), "x" + std::to_string(c.n));
        ASSERT_NE(card->getGlow(), nullptr);
        EXPECT_EQ(card->getGlow()->isVisible(), c.glow);
        // The glow turns at 36 degrees a second, so 2.5 seconds give 90, also on the cards where
        // it is hidden. The margin of 3 allows for frame steps.
        const float start = card->getGlow()->getRotation();
        frames().runFor(2.5);
        EXPECT_NEAR(card->getGlow()->getRotation() - start, 90, 3) << "a quarter turn in 2.5 s";
        card->removeFromParent();
        card = nullptr;
    }
}

TEST_F(BuildButtonTest, TheInfoButtonIsLockedForAccountStateNineAndTutorialStagesOneHundredFourAndSeven) {
    struct Case {
        int state;
        int stage;
        bool enabled;
    };
    // Stage 105 lies between the two locked stages and stays enabled, so the lock is for exact
    // numbers and not for a range.
    for (const Case& c : {Case{0, 0, true}, Case{9, 0, false}, Case{0, 104, false}, Case{0, 107, false}, Case{0, 105, true}}) {
        SCOPED_TRACE(c.state * 1000 + c.stage);
        myAccount->setState(c.state);
        myAccount->setNewuser(c.stage, false, false);
        ASSERT_NE(show(), nullptr);
        EXPECT_EQ(card->getInfoButton()->isEnabled(), c.enabled);
        card->removeFromParent();
        card = nullptr;
    }
}

TEST_F(BuildButtonTest, TheInfoButtonTurnsToTheBackAndATapOnTheBackTurnsToTheFront) {
    ASSERT_NE(show(), nullptr);
    turnToBack();
    EXPECT_EQ(card->getBackSide()->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(card->getBackSide()->isVisible());
    EXPECT_FALSE(card->getFront()->isVisible());
    EXPECT_EQ(card->getFront()->getPosition(), Vec2(-220, 0));
    EXPECT_FALSE(item->getBack()) << "back up";

    touches.tap(backCentre());
    frames().step();
    EXPECT_FALSE(card->isFrontClickable()) << "clicks wait for the turn";
    frames().runFor(0.5);
    EXPECT_TRUE(card->isFrontClickable());
    EXPECT_TRUE(card->getFront()->isVisible());
    EXPECT_EQ(card->getFront()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(card->getFront()->getOpacity(), 255);
    EXPECT_FALSE(card->getBackSide()->isVisible());
    EXPECT_FLOAT_EQ(card->getScale(), 1.f);
    EXPECT_TRUE(item->getBack());
}

TEST_F(BuildButtonTest, ATouchOnTheBackDuringATurnIsIgnored) {
    ASSERT_NE(show(), nullptr);
    touches.tap(Touches::centreOf(card->getInfoButton()));
    // A step of 0.1 s lands in the middle of the turn. The assertion below stops the test if the
    // turn has already ended, as the touch would then be an ordinary press.
    frames().step(0.1f);
    ASSERT_FALSE(card->isAnimationFree());
    const int id = touches.down(backCentre());
    frames().runFor(0.5);
    // The release comes after the turn has ended and still does nothing, because the touch was
    // refused when it began.
    touches.up(id);
    frames().runFor(0.5);
    EXPECT_FLOAT_EQ(card->getScale(), 1.f) << "no press";
    EXPECT_TRUE(card->isFrontClickable());
    EXPECT_TRUE(card->getBackSide()->isVisible()) << "the turn to the back went on";
    EXPECT_EQ(card->getBackSide()->getPosition(), Vec2(0, 0));
}

TEST_F(BuildButtonTest, ATouchEndingOutsideScalesBackWithoutTurningAndBlocksClicksUntilALaterTurn) {
    ASSERT_NE(show(), nullptr);
    turnToBack();
    const int id = touches.down(backCentre());
    frames().runFor(0.2);
    EXPECT_FLOAT_EQ(card->getScale(), 0.8f);
    touches.up(id, outside());
    frames().runFor(0.5);
    EXPECT_FLOAT_EQ(card->getScale(), 1.f);
    EXPECT_TRUE(card->getBackSide()->isVisible()) << "not turned";
    EXPECT_FALSE(card->getFront()->isVisible());
    // The press blocked the clicks, and no turn followed to free them, so they stay blocked until
    // the tap below turns the card to the front.
    EXPECT_FALSE(card->isFrontClickable());
    // Here the flag and the visible side disagree: it is true although the back still shows.
    EXPECT_TRUE(item->getBack()) << "the flag is set on every release";

    touches.tap(backCentre());
    frames().runFor(0.5);
    EXPECT_TRUE(card->isFrontClickable());
    EXPECT_TRUE(card->getFront()->isVisible());
}

TEST_F(BuildButtonTest, AcknowledgingANewItemHidesItsBubbleAndPostsTheBadgeNotices) {
    item->setNew(1);
    // Differs from the 3001 of SetUp(), so the number seen below shows that the notice carries the
    // current itid of the type.
    type->setItid(3011);
    ASSERT_NE(show(), nullptr);
    card->createNewAir();
    ASSERT_TRUE(card->airNodeVisble());
    auto* observer = new Seen();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(observer, ENGINE_SEL_CALLFUNC_O(Seen::onPocket), "pocket_air_num", nullptr);
    centre->addObserver(observer, ENGINE_SEL_CALLFUNC_O(Seen::onInfo), "touchinfoair", nullptr);
    // The tap on the info button is what acknowledges the item, so the observers are registered
    // before it.
    turnToBack();
    EXPECT_FALSE(card->airNodeVisble());
    EXPECT_EQ(observer->pocket, 1);
    EXPECT_EQ(observer->category, 3011);
    // The centre drops the observer before its last reference goes, or a later notice could call a
    // freed object.
    centre->removeAllObservers(observer);
    observer->release();
}

TEST_F(BuildButtonTest, SetBackShowsEitherSideAtOnce) {
    ASSERT_NE(show(), nullptr);
    // No frame runs between the call and the checks, so the sides are placed directly and not by
    // an animation.
    card->setBack(false);
    EXPECT_EQ(card->getFront()->getPosition(), Vec2(-220, 0));
    EXPECT_EQ(card->getFront()->getOpacity(), 0);
    EXPECT_EQ(card->getBackSide()->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(card->getBackSide()->isVisible());
    card->setBack(true);
    EXPECT_EQ(card->getFront()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(card->getBackSide()->getPosition(), Vec2(400, 0));
    EXPECT_FALSE(card->getBackSide()->isVisible());
}

}  // namespace
