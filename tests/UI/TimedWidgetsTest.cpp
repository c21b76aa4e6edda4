// Tests of the countdown label and the reward pop-ups: time texts, steps and ends on a manual clock, icon widths,
// pop-up timing and teardown.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StoryKitFixture.h"
#include "UI/ResAction.h"
#include "UI/TimerLabel.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace ui_test {
namespace {

using TimerLabelTest = StoryKitTest;
using ResActionTest = StoryKitTest;

/** The owner of a countdown: records the text shown at every step and counts the ends. */
class CountdownOwner : public engine::Ref {
  public:
    // The cast is unchecked, so connect this to a TimerLabel only. It copies the text at the
    // moment of the call, which pins that the label changes its text before it calls the step.
    void onStep(engine::Node* sender) { steps.push_back(static_cast<TimerLabel*>(sender)->getLabel()->getString()); }
    void onEnd(engine::Node* sender) {
        ++ends;
        lastSender = sender;
    }
    std::vector<std::string> steps;
    int ends = 0;
    engine::Node* lastSender = nullptr;
};

/** Steps whole seconds with the device clock moved by one second half-way through each,
 *  so a once-a-second timer always reads the clock of its own second. */
void runSeconds(engine::test::FrameDriver& frames, int seconds) {
    // Unlinked, the device clock stands still while frames run, and the advance below is what
    // moves it. The timer at the end of a second then reads a clock that changed half a second
    // earlier.
    frames.linkWallClock(false);
    for (int i = 0; i < seconds; ++i) {
        frames.runFor(0.5);
        frames.clock().advance(1.0);
        frames.runFor(0.5);
    }
}

// 90061 is 86400 + 3600 + 60 + 1: day and hour fill both places, so the minute and the second are
// dropped. 172860 is two days and 60 seconds, and its zero hours take no place.
TEST_F(TimerLabelTest, TimeTextShowsAtMostTwoUnits) {
    const struct {
        int seconds;
        const char* text;
    } rows[] = {
        {90061, "1d 1h"},  // a day, an hour, a minute and a second
        {3601, "1h 1s"},   // the zero minutes are skipped, not counted
        {59, "59s"},      {172860, "2d 1m"}, {0, "none"}, {-5, "none"},
    };
    for (const auto& row : rows) EXPECT_EQ(TimerLabel::formatTime(row.seconds), row.text) << row.seconds;
}

TEST_F(TimerLabelTest, NegativeTimeShowsNoneAndTheNextStepEnds) {
    CountdownOwner owner;
    TimerLabel* label =
        TimerLabel::createTimer(30, "Helvetica", 12, &owner, ENGINE_SEL_CALLFUNC_N(CountdownOwner::onEnd));
    ASSERT_NE(label, nullptr);
    scene()->addChild(label);
    label->setTimes(-5);
    EXPECT_EQ(label->getLabel()->getString(), "none");
    // Both -5 and 0 pass, so the label may keep the negative value or clamp it; the text and the
    // single end are what is fixed.
    EXPECT_LE(label->getTimes(), 0);
    label->startCountdown();
    runSeconds(frames(), 2);
    EXPECT_EQ(owner.ends, 1);
    EXPECT_EQ(owner.lastSender, label);
}

TEST_F(TimerLabelTest, StepsRunEverySecondAndTheEndOncePerStart) {
    CountdownOwner owner;
    TimerLabel* label =
        TimerLabel::createWithBMFont(3, "res/language/en.lproj/normalFonts.fnt", 17, engine::Color3B::WHITE, nullptr);
    ASSERT_NE(label, nullptr);
    label->setSelectorTarget(&owner);
    label->setSelector(ENGINE_SEL_CALLFUNC_N(CountdownOwner::onEnd));
    label->setSelectorStep(ENGINE_SEL_CALLFUNC_N(CountdownOwner::onStep));
    scene()->addChild(label);
    EXPECT_EQ(label->getLabel()->getString(), "3s") << "the text shows before the first step";

    runSeconds(frames(), 2);
    EXPECT_TRUE(owner.steps.empty()) << "no countdown before startCountdown";
    label->setTimes(3);
    label->startCountdown();
    // Six seconds for a countdown of three: the steps leave 2, 1 and 0, and the spare seconds
    // would reveal a step or an end after zero.
    runSeconds(frames(), 6);
    EXPECT_EQ(owner.steps, (std::vector<std::string>{"2s", "1s", "none"})) << "the last step calls the step too";
    EXPECT_EQ(owner.ends, 1);

    label->setTimes(1);
    label->startCountdown();
    label->startCountdown();  // a second start replaces the first
    // The counts below run on from the first countdown: three steps plus one, one end plus one. If
    // both starts kept running, extra calls would show here.
    runSeconds(frames(), 4);
    EXPECT_EQ(owner.ends, 2);
    EXPECT_EQ(owner.steps.size(), 4u);

    // Removed from the scene, a running countdown goes with it.
    label->setTimes(2);
    label->startCountdown();
    // The test holds no reference of its own and the scene may have held the last one, so the
    // label must not be used after this line.
    label->removeFromParent();
    runSeconds(frames(), 4);
    EXPECT_EQ(owner.ends, 2);
}

TEST_F(TimerLabelTest, AnIconWidensTheLabelByItsScaledWidth) {
    const std::string font = "res/language/en.lproj/normalFonts.fnt";
    TimerLabel* plain = TimerLabel::createWithBMFont(59, font, 17, engine::Color3B::WHITE, nullptr);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_gems.png");
    ASSERT_NE(icon, nullptr);
    // The scale has to be set before the label is built, because the width is checked straight
    // after creation: 64 x 0.25 = 16, so 30 grows to 46.
    icon->setScale(0.25f);
    TimerLabel* withIcon = TimerLabel::createWithBMFont(59, font, 17, engine::Color3B::WHITE, icon);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(withIcon, nullptr);
    EXPECT_EQ(withIcon->getIconSprite(), icon);
    // "59s" at 10 per character, scaled by 2 x 17 / 34.
    EXPECT_FLOAT_EQ(plain->getContentSize().width, 30.f);
    EXPECT_FLOAT_EQ(withIcon->getContentSize().width, 30.f + 64.f * 0.25f);
    EXPECT_FLOAT_EQ(withIcon->getContentSize().height, plain->getContentSize().height);
}

// ---- reward pop-ups -------------------------------------------------------------------

std::vector<engine::Node*> popupsIn(engine::Scene* scene) {
    // Pop-ups are told from other scene children by their z-order alone. The tests index the
    // result as oldest first, which relies on children of equal z staying in the order they were
    // added.
    std::vector<engine::Node*> out;
    for (engine::Node* child : scene->getChildren()) {
        if (child->getLocalZOrder() == ResAction::kPopupZ) out.push_back(child);
    }
    return out;
}

std::string textOf(engine::Node* popup) {
    for (engine::Node* child : popup->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    }
    return {};
}

// Null is a valid answer, expected for an item without an icon frame, so check it before reading a
// colour.
engine::Sprite* iconOf(engine::Node* popup) {
    for (engine::Node* child : popup->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) return sprite;
    }
    return nullptr;
}

// The ids sort to 1001, 1006, 3005, so the texts come as +7, +5, +2 whatever their order in the
// call. The sampling times lie between the starts, near 0, 0.33 and 0.67 s.
TEST_F(ResActionTest, EntriesPopUpAThirdOfASecondApartInIdOrderAndGoTogether) {
    const engine::Vec2 start(300, 200);
    ResAction* action = ResAction::createAction({{1006, 5}, {1001, 7}, {3005, 2}}, start);
    ASSERT_NE(action, nullptr);
    // This reference keeps the action readable after it has finished. It is the 1 in the final
    // count, and release() gives it up.
    action->retain();

    std::vector<engine::Node*> shown = popupsIn(scene());
    ASSERT_EQ(shown.size(), 1u) << "the first shows at once";
    EXPECT_EQ(textOf(shown[0]), "+7");
    EXPECT_EQ(shown[0]->getPosition(), start);
    EXPECT_EQ(shown[0]->getAnchorPoint(), engine::Vec2(0.5f, 0.f));

    frames().runFor(0.30);
    EXPECT_EQ(popupsIn(scene()).size(), 1u);
    frames().runFor(0.15);  // 0.45 s
    shown = popupsIn(scene());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(textOf(shown[1]), "+5");
    ASSERT_NE(iconOf(shown[1]), nullptr);
    EXPECT_EQ(iconOf(shown[1])->getColor(), engine::Color3B(0, 168, 230)) << "experience is tinted";
    EXPECT_EQ(iconOf(shown[0])->getColor(), engine::Color3B::WHITE);
    frames().runFor(0.40);  // 0.85 s
    shown = popupsIn(scene());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(textOf(shown[2]), "+2");
    EXPECT_EQ(iconOf(shown[2]), nullptr) << "an item without an icon frame shows its text alone";
    EXPECT_GT(shown[0]->getPositionY(), start.y) << "rising";

    frames().runFor(1.0);  // 1.85 s
    EXPECT_EQ(popupsIn(scene()).size(), 3u);
    // The third pop-up started near 0.67 s, yet it is gone by 2.2 s: the end of the first one
    // finds nothing queued and takes all three away.
    frames().runFor(0.35);  // 2.2 s
    EXPECT_TRUE(popupsIn(scene()).empty());
    EXPECT_TRUE(action->getPopups().empty());
    EXPECT_EQ(action->getReferenceCount(), 1u) << "no pending callback holds it any more";
    action->release();
}

TEST_F(ResActionTest, OneEntryIsGoneTwoSecondsAfterTheCall) {
    ASSERT_NE(ResAction::createAction({{1001, 40}}, engine::Vec2(10, 10)), nullptr);
    ASSERT_EQ(popupsIn(scene()).size(), 1u);
    frames().runFor(1.9);
    EXPECT_EQ(popupsIn(scene()).size(), 1u);
    frames().runFor(0.3);
    EXPECT_TRUE(popupsIn(scene()).empty());
}

TEST_F(ResActionTest, SevenEntriesEndAtTheFirstEndWithNothingQueued) {
    std::map<int, int> reward;
    for (int id : {1001, 1002, 1003, 1004, 1005, 1006, 3001}) reward[id] = 1;
    ResAction* action = ResAction::createAction(reward, engine::Vec2(0, 0));
    ASSERT_NE(action, nullptr);
    action->retain();
    // Six gaps come before the seventh pop-up, and the checks need them to add up to more than
    // 2.05 and at most 2.3 s, about 0.34 to 0.38 s each on average. Changing the gap or the frame
    // step can upset this.
    frames().runFor(2.05);  // past the first end, with the seventh still queued
    EXPECT_EQ(popupsIn(scene()).size(), 6u) << "the first end removes nothing";
    frames().runFor(0.25);  // 2.3 s
    EXPECT_EQ(popupsIn(scene()).size(), 7u);
    frames().runFor(0.2);  // 2.5 s: past the second end
    EXPECT_TRUE(popupsIn(scene()).empty()) << "all seven go, the seventh cut short";
    EXPECT_EQ(action->getReferenceCount(), 1u);
    action->release();
}

TEST_F(ResActionTest, AnEmptyRewardShowsNothingAndIsFreedAtTheFrameEnd) {
    ResAction* action = ResAction::createAction({}, engine::Vec2(5, 5));
    ASSERT_NE(action, nullptr);
    // Without this reference the frame step below could free the action, and the count would be
    // read from freed memory.
    action->retain();
    EXPECT_TRUE(popupsIn(scene()).empty());
    frames().step();
    EXPECT_TRUE(popupsIn(scene()).empty());
    EXPECT_EQ(action->getReferenceCount(), 1u);
    action->release();
}

}  // namespace
}  // namespace ui_test
