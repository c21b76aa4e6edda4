// Button tests: touch phases and listeners, the shared touch lock on every path, long press, debounce, sound, step reports, scroll clipping, badges and resource buttons.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScaleFactor.h"
#include "UI/BaseButton.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelEx.h"
#include "UI/ScrollViewPet.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "support/ui/WindowFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;

// Buttons here write their callbacks into one shared list, so a test can compare the whole order
// of calls with a single vector. Touches are sent through the fixture, and lock() reads the lock
// shared between buttons: 1 while a button is pressed, 0 when free.
class ButtonTest : public WindowKitTest {
protected:
    /** A 200 x 64 shaped button centred at `at` on the scene, recording every slot. */
    ButtonNormal* addButton(const Vec2& at, const std::string& tag = "") {
        // The -1 at the end asks for a button without a badge.
        ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(200, 64),
                                               engine::Color3B(90, 170, 197), "OK", -1);
        b->setPosition(at);
        // Builds a listener that writes the tag, the slot and the number of the touch phase, such
        // as "a.began0". The numbers seen are 0 for a press, 1 for a move and 2 for a release. The
        // tag is captured by value because the listeners outlive this call; the slot pointer
        // refers to a string literal and stays valid.
        auto rec = [this, tag](const char* slot) {
            return [this, tag, slot](engine::Ref*, TouchType t) { events.push_back(tag + slot + std::to_string(t)); };
        };
        b->addTouchListener(rec("click"));
        b->addTouchBeganListener(rec("began"));
        b->addTouchEndedListener(rec("ended"));
        b->addTouchMoveListener(rec("move"));
        b->addProBoxCallBack(rec("release"));
        scene->addChild(b);
        return b;
    }
    // Entries pile up over gestures, so a test that looks at one later gesture clears the list
    // first.
    std::vector<std::string> events;
};

// The press takes the lock and calls the began slot. The release then runs the release, click and
// ended slots in that order, and the lock is free again by the time the touch call returns.
TEST_F(ButtonTest, TapInsideCallsEverySlotInOrderPlaysTheClickAndFreesTheLock) {
    ButtonNormal* b = addButton(Vec2(300, 300));
    const int id = touches.down(Vec2(300, 300));
    EXPECT_EQ(lock(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"began0"}));
    touches.up(id);
    EXPECT_EQ(events, (std::vector<std::string>{"began0", "release2", "click2", "ended2"}));
    EXPECT_EQ(lock(), 0);
    // The count is asserted before the first recorded call is indexed.
    ASSERT_EQ(clicksPlayed(), 1u);
    EXPECT_NE(engine::AudioEngine::getInstance()->callsOf("playEffect")[0].file.find("click.mp3"), std::string::npos);
    frames().runFor(0.2);
    EXPECT_FLOAT_EQ(b->getScale(), 1.f);  // scaled back after the press
}

// The box covers x 200 to 400 and y 268 to 332, so (700, 600) is well outside. By default only the
// release slot runs there; isTouchEndedOutside lets the ended slot run as well, but neither the
// click slot nor the sound.
TEST_F(ButtonTest, ReleaseOutsideIsOnlyAReleaseUnlessEndedOutsideIsSet) {
    ButtonNormal* b = addButton(Vec2(300, 300));
    int id = touches.down(Vec2(300, 300));
    touches.up(id, Vec2(700, 600));
    EXPECT_EQ(events, (std::vector<std::string>{"began0", "release2"}));
    EXPECT_EQ(lock(), 0);

    events.clear();
    b->isTouchEndedOutside = true;
    // Time between the two gestures keeps the repeat interval from having a say in the second one.
    frames().runFor(0.3);
    id = touches.down(Vec2(300, 300));
    touches.up(id, Vec2(700, 600));
    EXPECT_EQ(events, (std::vector<std::string>{"began0", "release2", "ended2"}));
    EXPECT_EQ(clicksPlayed(), 0u);  // no sound outside, nor the inside-only click slot
}

// With isIgnoreMoved off, a release after a long drag is dropped even though the finger is still
// on the button: x 261 lies between 200 and 400. The move is reported, and the release slot still
// runs, so whatever the press started can be ended.
TEST_F(ButtonTest, MovingFarIsNoClickWhenMovesCount) {
    ButtonNormal* b = addButton(Vec2(300, 300));
    b->isIgnoreMoved = false;
    const int id = touches.down(Vec2(220, 300));
    touches.move(id, Vec2(261, 300));  // 41 to the side, still inside the 200-wide button
    touches.up(id);
    EXPECT_EQ(events, (std::vector<std::string>{"began0", "move1", "release2"}));
}

TEST_F(ButtonTest, SmallMovesAreNotReported) {
    addButton(Vec2(300, 300));
    const int id = touches.down(Vec2(300, 300));
    // A shift of 19 gives no move entry, while the 41 of the test above gave one, so the reporting
    // threshold lies between them. The release still counts as a tap.
    touches.move(id, Vec2(319, 300));
    touches.up(id);
    EXPECT_EQ(events, (std::vector<std::string>{"began0", "release2", "click2", "ended2"}));
}

// The first press holds the lock, so the second button is refused entirely: it gets neither a
// began nor a release entry. Once the first finger is lifted the second button works normally.
TEST_F(ButtonTest, OnlyOneButtonReactsWhileTheLockIsHeld) {
    addButton(Vec2(200, 300), "a.");
    addButton(Vec2(600, 300), "b.");
    const int a = touches.down(Vec2(200, 300));
    const int b = touches.down(Vec2(600, 300));
    // The refused finger is lifted first, while the other button is still held, and must leave no
    // entry behind.
    touches.up(b);
    EXPECT_EQ(events, (std::vector<std::string>{"a.began0"}));
    touches.up(a);
    EXPECT_EQ(lock(), 0);
    events.clear();
    touches.tap(Vec2(600, 300));
    EXPECT_EQ(events.front(), "b.began0");
}

// A cancelled touch frees the lock and runs the release slot, just as a lifted finger does.
// Without that, the lock would stay at 1 and keep other buttons from reacting.
TEST_F(ButtonTest, CancelReleasesTheLockAndRunsTheRelease) {
    addButton(Vec2(300, 300));
    const int id = touches.down(Vec2(300, 300));
    touches.cancel(id);
    EXPECT_EQ(lock(), 0);
    // Guards the index on the next line, and leaves open whether more entries follow.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1], "release2");
}

// No release arrives for a button that leaves the scene under the finger, so the removal itself
// has to free the lock. The tap on the other button shows that it can be pressed afterwards.
TEST_F(ButtonTest, RemovingThePressedButtonReleasesTheLock) {
    ButtonNormal* pressed = addButton(Vec2(200, 300), "a.");
    addButton(Vec2(600, 300), "b.");
    touches.down(Vec2(200, 300));
    ASSERT_EQ(lock(), 1);
    pressed->removeFromParent();
    EXPECT_EQ(lock(), 0);
    touches.tap(Vec2(600, 300));
    EXPECT_EQ(events.back(), "b.ended2");
}

TEST_F(ButtonTest, DestroyingAPressedButtonOffTheSceneReleasesTheLock) {
    {
        // The button is given no parent, so the pool's reference is what keeps it alive. Closing
        // the block drains the pool and destroys the button, and the destruction has to clear the
        // lock.
        engine::AutoreleasePool pool;
        ButtonNormal* b = ButtonNormal::create("body.png", engine::Size(50, 50));
        // A button outside the scene gets no touches, so the lock is set by hand.
        ScaleFactor::getInstance()->touchLock = 1;  // as if pressed
        ASSERT_NE(b, nullptr);
    }
    EXPECT_EQ(lock(), 0);
}

// The long press fires between 0.45 and 0.55 seconds after the press and does not repeat in the
// 1.5 seconds that follow. It does not use up the touch: lifting the finger still runs the ended
// slot, and the tick counter is back at 0.
TEST_F(ButtonTest, LongPressFiresOnceAfterTheDelayAndTheReleaseStillClicks) {
    ButtonNormal* b = addButton(Vec2(300, 300));
    int longPresses = 0;
    b->addProBoxBangen([&](engine::Ref*, TouchType t) {
        // The listener is given TouchReleased although the finger is still down, so it cannot tell
        // a long press from a release by the phase.
        EXPECT_EQ(t, TouchReleased);
        ++longPresses;
    });
    const int id = touches.down(Vec2(300, 300));
    frames().runFor(0.45);
    EXPECT_EQ(longPresses, 0);
    frames().runFor(0.1);
    EXPECT_EQ(longPresses, 1);
    frames().runFor(1.5);
    EXPECT_EQ(longPresses, 1);
    touches.up(id);
    EXPECT_EQ(events.back(), "ended2");
    EXPECT_EQ(b->getLongPressTicks(), 0);
}

// A second tap 0.15 seconds after an accepted one still presses and releases, but its click, ended
// slot and sound are dropped. The third tap comes 0.15 + 0.2 = 0.35 seconds after the accepted one
// and goes through.
TEST_F(ButtonTest, ASecondTapWithinTheIntervalIsDebounced) {
    addButton(Vec2(300, 300));
    touches.tap(Vec2(300, 300));
    frames().clock().advance(0.15);
    events.clear();
    touches.tap(Vec2(300, 300));
    EXPECT_EQ(events, (std::vector<std::string>{"began0", "release2"}));
    EXPECT_EQ(clicksPlayed(), 1u);

    frames().clock().advance(0.2);
    events.clear();
    touches.tap(Vec2(300, 300));
    EXPECT_EQ(events.back(), "ended2");
    EXPECT_EQ(clicksPlayed(), 2u);
}

// Grey leaves the press and release slots working and blocks the click slot, the ended slot and
// the sound. Code that must not run for a grey button therefore belongs in the click or ended
// slot.
TEST_F(ButtonTest, GreyButtonsPressAndReleaseButNeverClick) {
    ButtonNormal* b = addButton(Vec2(300, 300));
    b->setGray(true);
    touches.tap(Vec2(300, 300));
    EXPECT_EQ(events, (std::vector<std::string>{"began0", "release2"}));
    EXPECT_EQ(clicksPlayed(), 0u);
}

TEST_F(ButtonTest, AClickReportsItsTypeToTheThreeScriptManagersInOrder) {
    // Starts the step log afresh, which is why the same call further down lets the later checks
    // expect an empty list.
    recordSteps(7);
    ButtonNormal* b = addButton(Vec2(300, 300));
    b->setButtonType(7);
    touches.tap(Vec2(300, 300));
    EXPECT_EQ(steps.entries(), (std::vector<std::string>{"task:7", "novice:7", "guide:7"}));

    recordSteps(7);
    frames().runFor(0.3);
    const int id = touches.down(Vec2(300, 300));
    // A release outside is no click and reports no step.
    touches.up(id, Vec2(800, 700));
    EXPECT_TRUE(steps.entries().empty());

    // With this flag off, even a proper tap inside leaves the three managers untold.
    b->setIsDismissArrow(false);
    frames().runFor(0.3);
    touches.tap(Vec2(300, 300));
    EXPECT_TRUE(steps.entries().empty());
}

// Each manager's current entry is compared with the button's type, and only a match moves its
// index. Type 6 meets the novice list's first entry, so that index becomes 1 while the other two
// stay at 0; type 8 meets none of them.
TEST_F(ButtonTest, OnlyTheMachineAtTheButtonsStepAdvancesAndType0StopsBothGuides) {
    AccountManager::getInstance();
    ButtonNormal* b = addButton(Vec2(300, 300));
    struct Row {
        int type;
        std::uint32_t task, novice, guide;
    } rows[] = {{6, 0, 1, 0}, {7, 0, 0, 1}, {5, 1, 0, 0}, {8, 0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        // New managers for each row bring the indexes back to 0, so a step made in one row cannot
        // count in the next.
        myAccount->setPScriptManager(new ScriptManager());
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
        myAccount->getPScriptManager()->setScriptVector({5, 50000});
        myAccount->getPNoviceScriptManager()->setScriptVector({6, 10011});
        myAccount->getPGuideScriptManager()->setScriptVector({7, 1031020});
        b->setButtonType(r.type);
        // The same button is tapped in each row, so the repeat interval has to pass first.
        frames().runFor(0.3);
        touches.tap(Vec2(300, 300));
        EXPECT_EQ(myAccount->getPScriptManager()->getScriptIndex(), r.task);
        EXPECT_EQ(myAccount->getPNoviceScriptManager()->getScriptIndex(), r.novice);
        EXPECT_EQ(myAccount->getPGuideScriptManager()->getScriptIndex(), r.guide);
    }

    // Type 0 is not looked up as a step. It stops the task and guide scripts and leaves the novice
    // manager's list and index as they were.
    b->setButtonType(0);
    frames().runFor(0.3);
    touches.tap(Vec2(300, 300));
    EXPECT_FALSE(myAccount->getPScriptManager()->isRunScript());
    EXPECT_FALSE(myAccount->getPGuideScriptManager()->isRunScript());
    EXPECT_EQ(myAccount->getPNoviceScriptManager()->getScriptVector(), (std::vector<int>{6, 10011}));
    EXPECT_EQ(myAccount->getPNoviceScriptManager()->getScriptIndex(), 0u) << "the tutorial stays where it is";
}

// Switching the sound off changes nothing else: the ended slot still runs.
TEST_F(ButtonTest, SoundOffPlaysNothing) {
    ButtonNormal* b = addButton(Vec2(300, 300));
    b->setIsPlayerSound(false);
    touches.tap(Vec2(300, 300));
    EXPECT_EQ(clicksPlayed(), 0u);
    EXPECT_EQ(events.back(), "ended2");
}

TEST_F(ButtonTest, DoubledTouchAreaReachesBeyondTheBox) {
    ButtonNormal* b = addButton(Vec2(300, 300));
    touches.tap(Vec2(300, 350));  // 18 above the 64-high box
    EXPECT_TRUE(events.empty());
    // Doubling the 64-high area around its centre gives y 236 to 364, which takes in the tap at
    // 350 that missed before.
    b->setIsScaleTouchTwo(true);
    touches.tap(Vec2(300, 350));
    EXPECT_EQ(events.back(), "ended2");
}

// The view shows world y 100 to 300. A button placed above that range keeps its position in the
// container but must refuse touches, or a hidden button could be pressed through whatever lies
// over the list.
TEST_F(ButtonTest, AButtonScrolledOutOfAScrollViewCannotBePressed) {
    auto* container = engine::Node::create();
    container->setContentSize(engine::Size(400, 600));
    ScrollViewPet* view = ScrollViewPet::create(engine::Size(400, 200), container);
    ASSERT_NE(view, nullptr);
    view->setPosition(100, 100);
    scene->addChild(view);
    ButtonNormal* inside = ButtonNormal::create("body.png", engine::Size(50, 50));
    ButtonNormal* outside = ButtonNormal::create("body.png", engine::Size(50, 50));
    inside->setPosition(100, 100);   // world (200, 200): within the view's 400 x 200
    outside->setPosition(100, 400);  // world (200, 500): above the view
    int clicks = 0;
    for (ButtonNormal* b : {inside, outside}) {
        b->addTouchEndedListener([&](engine::Ref*, TouchType) { ++clicks; });
        container->addChild(b);
    }
    touches.tap(Vec2(200, 200));
    EXPECT_EQ(clicks, 1);
    // The wait makes sure the second tap is refused for its place and not for following the first
    // too closely.
    frames().runFor(0.3);
    touches.tap(Vec2(200, 500));
    EXPECT_EQ(clicks, 1);
    // A refused press must not leave the lock taken.
    EXPECT_EQ(lock(), 0);
}

// --- ButtonNormal ------------------------------------------------------------------------

TEST_F(ButtonTest, BadgeAppearsChangesAndGoes) {
    // A count of -1 means no badge. Zero depends on the moment: given at creation it makes a
    // badge, given later through setNumber it removes the badge and the number reads -1 again, so
    // getNumberBg has to be checked for null after that.
    ButtonNormal* none = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(166, 64),
                                              engine::Color3B::WHITE, "A", -1);
    EXPECT_EQ(none->getNumber(), -1);
    ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(166, 64),
                                           engine::Color3B::WHITE, "A", 0);
    EXPECT_EQ(b->getNumber(), 0);
    EXPECT_FLOAT_EQ(b->getNumberBg()->getScale(), 2.f);  // 26 / 13
    b->setNumber(5);
    // The flag tells whether the last setNumber repeated the number already there. createAction
    // depends on it, as the next test shows.
    EXPECT_FALSE(b->getIsNumberKept());
    b->setNumber(5);
    EXPECT_TRUE(b->getIsNumberKept());
    b->setNumber(0);
    EXPECT_EQ(b->getNumber(), -1);
    EXPECT_EQ(b->getNumberBg(), nullptr);
}

// setNumber must come before createAction, because the pulse runs only if that last call changed
// the number. Going from 3 to 4 swells the badge above its normal scale of 2 and lets it settle;
// setting 4 again leaves it still.
TEST_F(ButtonTest, BadgePulseRunsOnlyForAChangedNumber) {
    ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(166, 64),
                                           engine::Color3B::WHITE, "A", 3);
    scene->addChild(b);
    b->setNumber(4);
    b->createAction();
    // 0.07 seconds falls in the middle of the pulse, where the badge is larger than at rest.
    frames().runFor(0.07);
    EXPECT_GT(b->getNumberBg()->getScale(), 2.f);
    frames().runFor(1.0);
    EXPECT_FLOAT_EQ(b->getNumberBg()->getScale(), 2.f);
    b->setNumber(4);
    b->createAction();
    frames().runFor(0.07);
    EXPECT_FLOAT_EQ(b->getNumberBg()->getScale(), 2.f);
}

TEST_F(ButtonTest, CaptionSizeFollowsTheButtonAndLongTextShrinksToFit) {
    ButtonNormal* dialog = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(166, 64),
                                                engine::Color3B::WHITE, "OK", -1);
    EXPECT_EQ(dialog->getTextSize(), 20);
    ButtonNormal* small = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(100, 40),
                                               engine::Color3B::WHITE, "A long caption here", -1);
    EXPECT_EQ(small->getTextSize(), 17);
    engine::Label* label = small->getTextLabel();
    // The label is scaled down until it fits the button's width less 16, here 84. The next line
    // excludes a scale of zero, which would also satisfy this limit.
    EXPECT_LE(label->getContentSize().width * label->getScale(), 100.f - 16.f);
    EXPECT_GT(label->getScale(), 0.f);
}

// Going grey replaces the shown colour but keeps the initial one, and returning to normal restores
// from it. setGrayToTouch sets a flag of its own and leaves the grey state alone.
TEST_F(ButtonTest, GreyThenNormalRestoresTheShapedColour) {
    const engine::Color3B blue(90, 170, 197);
    ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(166, 64), blue, "A", -1);
    b->setGray(true);
    EXPECT_EQ(b->getColor(), BaseButton::kGreyColor);
    EXPECT_EQ(b->getInitColor(), blue);
    b->setGray(false);
    EXPECT_EQ(b->getColor(), blue);
    EXPECT_FALSE(b->getIsGray());
    b->setGrayToTouch(true);
    EXPECT_FALSE(b->getIsGray());
    EXPECT_TRUE(b->getIsGrayTouch());
}

// --- resource buttons --------------------------------------------------------------------

TEST_F(ButtonTest, CentreButtonGroupsTextAndPictureOrEndsTextAtTheCentre) {
    // Every length of the group, its gap too, follows the screen scale.
    for (const float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        // Both the scale and the size handed to create are multiplied, so the expected lengths
        // grow by the same factor.
        ScaleFactor::getInstance()->scale = scale;
        auto* grouped = ButtonWithResCenter::create(DataDef::ButtonShapeRevTrape, engine::Size(166 * scale, 64 * scale),
                                                    engine::Color3B::WHITE, "12", "icon_gems.png");
        ASSERT_NE(grouped->getIcon(), nullptr);
        const float iconW = grouped->getIcon()->getContentSize().width * grouped->getIcon()->getScaleX();
        EXPECT_FLOAT_EQ(iconW, 32.f * scale);
        const float labelW = grouped->getLabel()->getContentSize().width * grouped->getLabel()->getScaleX();
        // The label's position is its left end and the picture's position its right end. Taking
        // the picture's width off its position gives its left end, and the distance from the
        // label's right end to that point is the gap.
        const float gap = grouped->getIcon()->getPositionX() - iconW - (grouped->getLabel()->getPositionX() + labelW);
        EXPECT_FLOAT_EQ(gap, 4.f * scale);
        // The left end and the right end of a centred group add up to the button's width. At scale
        // 1 a label 20 wide makes a group of 20 + 4 + 32 = 56 from 55 to 111, and 55 + 111 = 166.
        EXPECT_FLOAT_EQ(grouped->getLabel()->getPositionX() + grouped->getIcon()->getPositionX(), 166.f * scale)
            << "centred on the button";
    }
    // The scale is shared by whatever is built next, and the remaining buttons are given unscaled
    // sizes.
    ScaleFactor::getInstance()->scale = 1.f;

    // Without a picture the text is not centred: its right end sits at the middle, 166 / 2 = 83.
    auto* alone = ButtonWithResCenter::create(DataDef::ButtonShapeRevTrape, engine::Size(166, 64),
                                              engine::Color3B::WHITE, "12", "");
    EXPECT_EQ(alone->getIcon(), nullptr);
    EXPECT_EQ(alone->getLabel()->getAnchorPoint(), Vec2(1.f, 0.5f));
    EXPECT_FLOAT_EQ(alone->getLabel()->getPositionX(), 83.f);

    auto* unknown = ButtonWithResCenter::create(DataDef::ButtonShapeRevTrape, engine::Size(166, 64),
                                                engine::Color3B::WHITE, "", "no_such.png");
    EXPECT_EQ(unknown->getIcon(), nullptr);
    EXPECT_EQ(unknown->getLabel(), nullptr);
    unknown->setTextColor(engine::Color3B::RED);  // nothing to colour, nothing breaks
    // Without a label the text is still stored, and setText called without an argument returns it.
    unknown->setText("7");
    EXPECT_EQ(unknown->setText(), "7");
}

TEST_F(ButtonTest, TopRightNumberHidesAndShowsThePicture) {
    // A count of 0 makes the picture but hides it, and the number's label does not exist until the
    // first positive count. Setting 0 later hides both nodes and keeps them, unlike the badge of
    // ButtonNormal, which is removed.
    auto* b = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, engine::Size(166, 64),
                                            engine::Color3B::WHITE, "Buy", 0, "icon.png");
    ASSERT_NE(b->getIcon(), nullptr);
    EXPECT_EQ(b->getNumberLabel(), nullptr);
    EXPECT_FALSE(b->getIcon()->isVisible());
    b->setNumber(5);
    ASSERT_NE(b->getNumberLabel(), nullptr);
    EXPECT_EQ(b->getNumberLabel()->getString(), "5");
    EXPECT_TRUE(b->getIcon()->isVisible());
    b->setNumber(0);
    EXPECT_FALSE(b->getIcon()->isVisible());
    EXPECT_FALSE(b->getNumberLabel()->isVisible());
}

}  // namespace
}  // namespace ui_test
