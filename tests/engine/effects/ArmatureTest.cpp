// Armatures: the JSON armature files, creation, movement events at their frames, loop flags and pausing.
#include "engine/effects/Armature.h"
#include "EffectsFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Loads a small armature file, plays its movements and compares the events received with the frame
// on which each arrived. Tests put an armature on the running scene, call play and then advance
// frames through one helper that also keeps the frame counter. A step is 1/30 s, so the durations
// 1.0 and 0.2 take 30 and 6 steps. The parameterized part feeds broken files and checks that
// nothing is registered from them.
constexpr const char* kEggFile = R"({"armatureFile": 1, "armatures": [
  {"name": "pet_egg_effect", "size": [80, 90], "movements": [
    {"name": "become_egg", "duration": 1.0, "loop": false},
    {"name": "shake", "duration": 0.2, "loop": true},
    {"name": "flash", "duration": 0}]},
  {"name": "hatch", "movements": []}]})";

class ArmatureTest : public EffectsTest {
protected:
    // The base setup comes first because it starts the scene. Its own step is not counted, so
    // frame is still 0 when a test begins.
    void SetUp() override {
        EffectsTest::SetUp();
        fixtures().armature("res/all/armature/pet_egg_effect.ExportJson", kEggFile);
        ArmatureDataManager::getInstance()->addArmatureFileInfo("res/all/armature/pet_egg_effect.ExportJson");
    }

    // Returns null for an unknown name, which is why callers assert before using the result. The
    // armature joins the scene because movements do not advance off stage.
    Armature* onStage(const std::string& name) {
        Armature* a = Armature::create(name);
        if (a) {
            scene->addChild(a);
            a->getAnimation()->setMovementEventCallFunc(
                [this](Armature*, MovementEventType type, const std::string& id) {
                    events.push_back({type, id, frame});
                });
        }
        return a;
    }

    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counting before the step makes an event sent during the first step carry frame 1,
            // not 0.
            ++frame;
            frames().step();
        }
    }

    struct Seen {
        MovementEventType type;
        std::string id;
        int frame;
        // Lets whole event lists be compared, so a missing, extra or reordered event fails the
        // test as well as a wrong frame.
        bool operator==(const Seen& o) const { return type == o.type && id == o.id && frame == o.frame; }
    };
    std::vector<Seen> events;
    int frame = 0;
};

TEST_F(ArmatureTest, CreatesLoadedArmaturesWithTheirSize) {
    Armature* egg = Armature::create("pet_egg_effect");
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->getContentSize(), Size(80, 90));
    EXPECT_EQ(egg->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(egg->getArmatureName(), "pet_egg_effect");
    EXPECT_EQ(egg->getAnimation()->getCurrentMovementID(), "");
    EXPECT_FALSE(egg->getAnimation()->isPlaying());
    Armature* hatch = Armature::create("hatch");
    ASSERT_NE(hatch, nullptr);
    // An armature without a "size" entry is still valid and has zero size.
    EXPECT_EQ(hatch->getContentSize(), Size::ZERO);
    EXPECT_EQ(Armature::create("dragon"), nullptr);

    // Removing the file takes its armatures out of the registry, and adding it again brings them
    // back.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("res/all/armature/pet_egg_effect.ExportJson");
    EXPECT_EQ(Armature::create("pet_egg_effect"), nullptr);
    ArmatureDataManager::getInstance()->addArmatureFileInfo("res/all/armature/pet_egg_effect.ExportJson");
    EXPECT_NE(Armature::create("pet_egg_effect"), nullptr);
}

TEST_F(ArmatureTest, NonLoopingMovementStartsAtTheFirstStepAndCompletesAtItsDuration) {
    Armature* egg = onStage("pet_egg_effect");
    ASSERT_NE(egg, nullptr);
    egg->getAnimation()->play("become_egg");
    // play sends nothing itself; START waits for the next step.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(egg->getAnimation()->isPlaying());
    // Ten steps more than the movement needs, which shows that COMPLETE is sent once and nothing
    // follows it.
    stepFrames(40);
    EXPECT_EQ(events, (std::vector<Seen>{{MovementEventType::START, "become_egg", 1},
                                         {MovementEventType::COMPLETE, "become_egg", 30}}));
    EXPECT_FALSE(egg->getAnimation()->isPlaying());
    // The ID of a finished movement stays readable after playing has stopped.
    EXPECT_EQ(egg->getAnimation()->getCurrentMovementID(), "become_egg");
}

TEST_F(ArmatureTest, LoopingMovementsEndEachRoundAndTheLoopArgumentOverridesTheFlag) {
    Armature* egg = onStage("pet_egg_effect");
    ASSERT_NE(egg, nullptr);
    egg->getAnimation()->play("shake");
    stepFrames(12);
    EXPECT_EQ(events, (std::vector<Seen>{{MovementEventType::START, "shake", 1},
                                         {MovementEventType::LOOP_COMPLETE, "shake", 6},
                                         {MovementEventType::LOOP_COMPLETE, "shake", 12}}));
    EXPECT_TRUE(egg->getAnimation()->isPlaying());

    events.clear();
    // The third argument beats the file's loop flag: 0 plays once, 1 repeats. The counter stands
    // at 12 here, so START comes at 13 and the end at 12 + 6 = 18.
    egg->getAnimation()->play("shake", -1, 0);  // forced once
    stepFrames(12);
    EXPECT_EQ(events, (std::vector<Seen>{{MovementEventType::START, "shake", 13},
                                         {MovementEventType::COMPLETE, "shake", 18}}));
    events.clear();
    egg->getAnimation()->play("become_egg", -1, 1);  // forced looping
    // Starting from frame 24, the rounds end at 54 and 84. With START at 25 that makes three
    // events.
    stepFrames(60);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back(), (Seen{MovementEventType::LOOP_COMPLETE, "become_egg", 84}));
}

TEST_F(ArmatureTest, UnknownMovementsLogAndACallbackMayPlayTheNext) {
    Armature* egg = onStage("pet_egg_effect");
    ASSERT_NE(egg, nullptr);
    egg->getAnimation()->play("fly");
    EXPECT_EQ(logs().count("has no movement \"fly\""), 1);
    EXPECT_FALSE(egg->getAnimation()->isPlaying());
    egg->getAnimation()->setMovementEventCallFunc([this](Armature* a, MovementEventType type, const std::string& id) {
        events.push_back({type, id, frame});
        // "flash" lasts 0 s, so it starts and completes within step 1. The movement played from
        // inside the callback begins on step 2, not in the same step.
        if (type == MovementEventType::COMPLETE && id == "flash") a->getAnimation()->play("become_egg");
    });
    egg->getAnimation()->play("flash");
    stepFrames(2);
    EXPECT_EQ(events, (std::vector<Seen>{{MovementEventType::START, "flash", 1},
                                         {MovementEventType::COMPLETE, "flash", 1},
                                         {MovementEventType::START, "become_egg", 2}}));
}

// Time is meant to stand still in three ways: the animation paused, the node paused, and the node
// off the scene. After 10 counted steps, none of the three 30-step waits may use up any of the
// remaining 20.
TEST_F(ArmatureTest, StopsWhilePausedOrOffStage) {
    Armature* egg = onStage("pet_egg_effect");
    ASSERT_NE(egg, nullptr);
    egg->getAnimation()->play("become_egg");
    stepFrames(10);
    egg->getAnimation()->pause();
    stepFrames(30);
    egg->getAnimation()->resume();
    egg->pause();
    stepFrames(30);
    egg->resume();
    // Removal drops the parent's reference, so this one keeps the armature alive until it is back
    // on the scene. The release must come after addChild.
    egg->retain();
    egg->removeFromParentAndCleanup(false);
    stepFrames(30);
    scene->addChild(egg);
    egg->release();
    EXPECT_EQ(events.size(), 1u);
    // 10 + 19 = 29 of 30 steps have been played, so START is still the sole event; the next step
    // completes the movement.
    stepFrames(19);
    EXPECT_EQ(events.size(), 1u);
    stepFrames(1);
    EXPECT_EQ(events.back().type, MovementEventType::COMPLETE);
    egg->getAnimation()->play("shake");
    // Stopping before any step also drops the pending START, so the count stays at 2.
    egg->getAnimation()->stop();
    stepFrames(10);
    EXPECT_EQ(events.size(), 2u) << "a stopped movement sends nothing";
}

struct BadArmature {
    const char* label;
    const char* text;
};

// Builds on the plain effects fixture, so the egg file is not loaded by the setup.
class BadArmatureTest : public EffectsTest, public ::testing::WithParamInterface<BadArmature> {};

TEST_P(BadArmatureTest, AddsNothingAndLogsOnce) {
    fixtures().armature("res/all/armature/bad.ExportJson", GetParam().text);
    // Clears what the setup may have logged, so the single expected message comes from this load.
    logs().clear();
    ArmatureDataManager::getInstance()->addArmatureFileInfo("res/all/armature/bad.ExportJson");
    // A file is accepted or refused as a whole. In "NameKind" the second entry, "a", is well
    // formed, yet it must not be registered because the first one is bad.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("a"), nullptr);
    EXPECT_EQ(logs().count("ArmatureDataManager: \"res/all/armature/bad.ExportJson\""), 1);
}

// The labels become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArmatureTest,
    ::testing::Values(
        BadArmature{"NotJson", "PK\x03\x04"},
        BadArmature{"Truncated", R"({"armatureFile": 1, "armatures": [{"name": "a")"},
        BadArmature{"OtherVersion", R"({"armatureFile": 2, "armatures": [{"name": "a"}]})"},
        BadArmature{"NoList", R"({"armatureFile": 1})"},
        BadArmature{"NameKind", R"({"armatureFile": 1, "armatures": [{"name": 5}, {"name": "a"}]})"},
        BadArmature{"SizeKind", R"({"armatureFile": 1, "armatures": [{"name": "a", "size": [1]}]})"},
        BadArmature{"NegativeDuration", R"({"armatureFile": 1, "armatures": [{"name": "a",
            "movements": [{"name": "m", "duration": -1}]}]})"},
        BadArmature{"LoopKind", R"({"armatureFile": 1, "armatures": [{"name": "a",
            "movements": [{"name": "m", "duration": 1, "loop": "yes"}]}]})"},
        BadArmature{"RepeatedName", R"({"armatureFile": 1, "armatures": [{"name": "a"}, {"name": "a"}]})"}),
    [](const ::testing::TestParamInfo<BadArmature>& p) { return std::string(p.param.label); });

TEST_F(EffectsTest, MissingArmatureFileLogs) {
    ArmatureDataManager::getInstance()->addArmatureFileInfo("res/all/armature/none.ExportJson");
    EXPECT_EQ(logs().count("\"res/all/armature/none.ExportJson\" not found"), 1);
}

} // namespace
} // namespace engine::test
