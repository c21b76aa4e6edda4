// Tests of the NPC and hero figures with the manual clock and a seeded 48-bit generator: sleeping in the house, speech, the select pose.
#include <string>

#include <gtest/gtest.h>

#include "FigureEnv.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/NPCAndHeroObject.h"
#include "engine/base/Random.h"
#include "engine/notification/NotificationCenter.h"

namespace town_test {
namespace {

/** Counts the upgrade-tip notices. */
class NoticeCounter : public engine::Ref {
public:
    NoticeCounter() {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(NoticeCounter::seen),
                                                               NPCAndHeroObject::kUpgradeTipsNotice, nullptr);
    }
    // Without this the notification centre would keep calling a counter that is gone.
    ~NoticeCounter() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    void seen(engine::Ref*) { ++count; }
    int count = 0;
};

// Puts people on a 10 × 10 map and moves them by hand through frame(). The sheets made in SetUp
// cover just the two names the tests use, so another name given to person() needs a sheet of its
// own.
class NPCFigureTest : public FigureEnv {
protected:
    void SetUp() override {
        FigureEnv::SetUp();
        for (const char* name : {"hero", "smith"}) {
            fixtures().sheet(std::string(name) + "_rsbase.plist",
                             {{std::string(name) + "_idle_rb_0.png", 8, 8}, {std::string(name) + "_idle_rb_1.png", 8, 8},
                              {std::string(name) + "_walk_rb_0.png", 8, 8}, {std::string(name) + "_select_b_0.png", 8, 8},
                              {std::string(name) + "_select_b_1.png", 8, 8}, {"character_shadow.png", 8, 4}},
                             engine::Size(128, 16));
        }
        showMap(10, 10);
        // Strolls and the decision to sleep draw on this generator; a fixed seed makes every run
        // take the same course.
        engine::rand48::srand48(7);
        home = hold(BuildDisplayObject::create(nullptr, nullptr, nullptr));
    }
    // The people go first, then searches still parked are allowed to end, and only after that is
    // the environment they use taken down.
    void TearDown() override {
        for (NPCAndHeroObject* p : people) p->release();
        people.clear();
        letParkedSearchesEnd();
        FigureEnv::TearDown();
    }
    NPCAndHeroObject* person(const std::string& name, bool isNPC, BuildDisplayObject* building) {
        // The reference from new belongs to people and is released in TearDown. A null building
        // makes a person without a house.
        auto* p = new NPCAndHeroObject(name, isNPC);
        people.push_back(p);
        p->setBtid(2035);
        p->setSay("NPC_SAY");
        p->setHomeBuild(building);
        p->createSprite(map);
        return p;
    }
    /** One frame of the person and of the search queue. */
    void frame(NPCAndHeroObject* p, float dt) {
        // The logic runs before the queue check, so a search it asks for can be admitted within
        // the same frame.
        p->updateLogic(dt);
        FindPathManager::getInstance()->checkOperationExcute();
        frames().step(dt);
    }

    BuildDisplayObject* home = nullptr;
    std::vector<NPCAndHeroObject*> people;
};

TEST_F(NPCFigureTest, TheHeroSleepsInTheHouseForHalfAMinuteToAMinute) {
    NoticeCounter* notices = hold(new NoticeCounter());
    // Gives up the reference from new; the one held by hold() keeps the counter alive to the end
    // of the test.
    notices->release();
    NPCAndHeroObject* hero = person("hero", false, home);
    constexpr float dt = 0.1f;
    // Strolls until the hero decides to sleep (9 chances in 100 after each one).
    ASSERT_TRUE(runUntil([&] {
        frame(hero, dt);
        // As the checks below show, 3 is the stay in the house, 4 the coming out and 1 the
        // strolling.
        return hero->getState() == 3;
    }));
    EXPECT_EQ(hero->getFigureSprite(), nullptr) << "no figure in the house";
    EXPECT_EQ(notices->count, 1) << "posted on going in";

    double inside = 0.0;
    // The cap of 100 seconds turns a hero who never comes out into a failed state check instead of
    // an endless loop.
    while (hero->getState() == 3 && inside < 100.0) {
        frame(hero, dt);
        inside += dt;
    }
    EXPECT_EQ(hero->getState(), 4);
    // The margin takes up rounding in the sum of some 300 steps of 0.1f and is far smaller than
    // one step.
    EXPECT_GE(inside, 30.0 - 1e-3);
    EXPECT_LT(inside, 60.0);
    EXPECT_EQ(notices->count, 2) << "posted on coming out";
    ASSERT_NE(hero->getFigureSprite(), nullptr) << "made anew";
    ASSERT_TRUE(runUntil([&] {
        frame(hero, dt);
        return hero->getState() == 1;
    }));
}

TEST_F(NPCFigureTest, TheHeroWithoutAPeopleHouseNeverSleeps) {
    NPCAndHeroObject* hero = person("hero", false, nullptr);
    int strolls = 0;
    int lastPhase = -1;
    bool slept = false;
    ASSERT_TRUE(runUntil([&] {
        frame(hero, 0.1f);
        const NPCIdleLogic* stroll = hero->getCheerLogic();
        // Stays true once set, so a single frame of sleeping or wanting to sleep is enough to end
        // the run and fail the test.
        slept = slept || hero->getState() != 1 || !stroll || stroll->needSleep();
        const int phase = stroll ? stroll->getPhase() : -1;
        // Phase 3 can last several frames, so only entering it counts: the phases 2, 3, 3, 1, 3
        // make two strolls.
        if (phase == 3 && lastPhase != 3) ++strolls;
        lastPhase = phase;
        return strolls >= 25 || slept;
    }));
    EXPECT_FALSE(slept);
    EXPECT_EQ(strolls, 25) << "the hero strolled on and on";
}

TEST_F(NPCFigureTest, AnNPCWithoutItsBuildingKeepsSayingItsSpeech) {
    NPCAndHeroObject* smith = person("smith", true, nullptr);
    frame(smith, 0.1f);
    frame(smith, 0.1f);
    SoldierSprite* f = smith->getFigureSprite();
    ASSERT_NE(f->getSpeechBubble(), nullptr);
    EXPECT_FLOAT_EQ(f->getSpeechBubble()->getScale(), 1.25f);
    engine::Node* bubble = f->getSpeechBubble();
    frame(smith, 0.1f);
    EXPECT_EQ(f->getSpeechBubble(), bubble) << "the same text keeps its bubble";
    f->stopPetSay(0.f);
    frame(smith, 0.1f);
    // Only presence is checked, as a new bubble may get the old one's address.
    EXPECT_NE(f->getSpeechBubble(), nullptr) << "said again";

    // Same speech text as the smith, but with a building: no bubble may appear.
    NPCAndHeroObject* housed = person("hero", true, home);
    frame(housed, 0.1f);
    frame(housed, 0.1f);
    EXPECT_EQ(housed->getFigureSprite()->getSpeechBubble(), nullptr);
}

TEST_F(NPCFigureTest, ATappedFigureStrikesItsSelectPoseOnce) {
    NPCAndHeroObject* smith = person("smith", true, home);
    frame(smith, 0.1f);
    ASSERT_EQ(smith->getState(), 1);
    NPCIdleLogic* stroll = smith->getCheerLogic();
    SoldierSprite* f = smith->getFigureSprite();
    const int face = f->getFace();
    smith->setIsSelect(true);
    int posed = 0;
    while (smith->getIsSelect() && posed < 50) {
        frame(smith, 0.2f);
        // The pose may end within this very frame, and then the figure already has its old face
        // back.
        if (smith->getIsSelect()) {
            EXPECT_EQ(f->getAnimationType(), SoldierAnimationSelect);
            EXPECT_EQ(f->getFace(), FaceSelect);
            ++posed;
        }
    }
    EXPECT_FALSE(smith->getIsSelect());
    EXPECT_GE(posed, 2) << "both frames of the pose";
    // Six frames of 0.2 would be 1.2 seconds; a pose that repeated without end would run into the
    // cap of 50 and fail here.
    EXPECT_LT(posed, 6) << "once";
    EXPECT_EQ(smith->getIdleLogic(), nullptr);
    EXPECT_EQ(f->getFace(), face);
    EXPECT_EQ(smith->getCheerLogic(), stroll) << "it strolls on from where it was";
    EXPECT_EQ(smith->getState(), 1);
}

}  // namespace
}  // namespace town_test
