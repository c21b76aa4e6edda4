// Tests of the pet buttons through the touch entries and the frame driver: the hold-to-repeat button's ticks,
// slide-off and debounce, the pet card's press, list rule and release order, the scene-file button's reports and
// sizes, and the one-press-at-a-time lock they share with the kit's buttons.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/PetCare/ClickStraight.h"
#include "Features/PetCare/SceneFileButton.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/MyPetsButton.h"
#include "UI/ScrollViewPet.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/ui/WindowFixture.h"

namespace {

using engine::Vec2;
using engine::test::Touches;

// Width and height differ within each tree and between the two, so swapped sides or a size left
// from the old tree would show.
constexpr const char* kSmallTree = R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 40]}})";
constexpr const char* kWideTree = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 30]}})";

// Puts one button at a time in the scene, drives it with touches and frames, and reads what its
// listeners noted in the three records at the end of the class.
class PetButtonsTest : public ui_test::WindowKitTest {
protected:
    void SetUp() override {
        WindowKitTest::SetUp();
        // The icon is 8 by 8 on purpose: the new mark's expected scale is computed from that size.
        const std::string sheet =
            fixtures().sheet("res/ui/pets.plist", {{"icon_new_add_item.png", 8, 8}}, engine::Size(16, 16));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        fixtures().scene("tree_small.ccbi", kSmallTree);
        fixtures().scene("tree_wide.ccbi", kWideTree);
        // At 0.05 s a frame the times used here are whole numbers of frames; 0.25 s is five.
        frames().setDt(0.05f);
    }

    // Makes a repeater whose two listeners feed the records: one call per tick into repeats, one
    // per finished hold into endCounts.
    ClickStraight* feeder() {
        ClickStraight* b = ClickStraight::create(DataDef::ButtonShapeParalle, engine::Size(120, 50),
                                                 engine::Color3B(90, 170, 197), "Feed", 3, "icon.png");
        b->setPosition(300, 300);
        b->addClickOneListener([this](engine::Ref*, TouchType type) {
            ++repeats;
            EXPECT_EQ(type, TouchReleased);
        });
        b->addClickStraight([this](engine::Ref* sender, TouchType) {
            // The count has to be read inside the listener, since the button sets it back to 0
            // once the hold has ended.
            endCounts.push_back(static_cast<ClickStraight*>(sender)->getNumTime());
        });
        scene->addChild(b);
        frames().step();
        return b;
    }
    // Made with an empty picture name; the parent decides whether the card stands free in the
    // scene or obeys a list.
    MyPetsButton* card(engine::Node* parent, const Vec2& at) {
        MyPetsButton* c = MyPetsButton::creareButton("", 1, 0);
        c->setPosition(at);
        parent->addChild(c);
        return c;
    }
    // The flag asks for the small variant, whose tree is drawn at 0.66 of the usual scale.
    SceneFileButton* sceneButton(bool small) {
        SceneFileButton* b = SceneFileButton::create("tree_small.ccbi", small);
        b->setPosition(500, 400);
        b->addSceneTouchListener([this](engine::Ref*, int type) { reports.push_back(type); });
        scene->addChild(b);
        frames().step();
        return b;
    }
    /** Holds a touch at p for `seconds` of frames, then lifts it there. */
    void hold(const Vec2& p, double seconds) {
        const int id = touches.down(p);
        frames().runFor(seconds);
        touches.up(id, p);
    }

    int repeats = 0;
    std::vector<int> endCounts;
    std::vector<int> reports;
};

TEST_F(PetButtonsTest, AHoldRepeatsEveryFifthOfASecondAndTheEndSeesTheTicksPlusOne) {
    ClickStraight* b = feeder();
    const Vec2 centre = Touches::centreOf(b);
    const size_t clicks = clicksPlayed();
    const int id = touches.down(centre);
    EXPECT_EQ(lock(), 1);
    // Half a frame pair past the tick at 0.2 s, so the check does not depend on which side of a
    // tick a rounded time falls.
    frames().runFor(0.25);
    EXPECT_EQ(repeats, 1) << "the tick at 0.2 s";
    frames().runFor(0.1);
    EXPECT_NEAR(b->getScale(), 0.95f, 0.02f) << "halfway back up from 0.9";
    // 0.25 + 0.1 + 0.55 = 0.9 s in all, after the fourth tick and before a fifth at 1.0 s.
    frames().runFor(0.55);
    EXPECT_EQ(repeats, 4) << "ticks at 0.2, 0.4, 0.6 and 0.8 s";
    EXPECT_EQ(b->getNumTime(), 4);
    touches.up(id, centre);
    // Four ticks plus one. The extra one stands for the release itself, so a short tap without
    // ticks ends with 1 and still counts as one use.
    EXPECT_EQ(endCounts, std::vector<int>{5});
    EXPECT_EQ(b->getNumTime(), 0);
    EXPECT_EQ(clicksPlayed() - clicks, 5u) << "one click per repeat and one at the end";
    EXPECT_EQ(lock(), 0);
    frames().runFor(0.3);
    EXPECT_FLOAT_EQ(b->getScale(), 1.f);
    EXPECT_EQ(repeats, 4) << "no tick after the release";
}

TEST_F(PetButtonsTest, AReleaseTooSoonAfterTheLastOrBeforeItRunsNothingAndKeepsTheCount) {
    struct Case {
        const char* why;
        // A clock set back makes the time since the last release negative, which has to count as
        // too soon as well.
        double clockMove;  // seconds the wall clock moves between the releases, frames aside
    } cases[] = {{"50 ms later", 0.0}, {"the clock stepped back", -5.0}};
    for (const Case& c : cases) {
        ClickStraight* b = feeder();
        // The record is shared by both cases, so the first case's entry has to go before the sizes
        // are compared.
        endCounts.clear();
        const Vec2 centre = Touches::centreOf(b);
        touches.tap(centre);
        ASSERT_EQ(endCounts.size(), 1u) << c.why;
        frames().clock().advance(c.clockMove);
        // Any value but 0 would do: a refused release that reset the count would leave 0, one that
        // counted itself would leave 4.
        b->setNumTime(3);
        const int id = touches.down(centre);
        frames().runFor(0.05);
        touches.up(id, centre);
        EXPECT_EQ(endCounts.size(), 1u) << c.why;
        EXPECT_EQ(b->getNumTime(), 3) << c.why;
        EXPECT_EQ(lock(), 0) << c.why;
        b->removeFromParent();
    }
}

TEST_F(PetButtonsTest, SlidingOffEndsTheHoldOnceAndTheLaterReleaseInsideRunsNothing) {
    ClickStraight* b = feeder();
    const Vec2 centre = Touches::centreOf(b);
    const int id = touches.down(centre);
    frames().runFor(0.3);
    ASSERT_EQ(repeats, 1);
    // The button is 120 wide, so 200 from the centre is well outside, and leaving ends the hold
    // while the finger is still down.
    touches.move(id, centre + Vec2(200, 0));
    EXPECT_EQ(endCounts, std::vector<int>{2}) << "one tick plus one";
    // A further move outside must not end the hold a second time, and coming back inside must not
    // start the ticks again.
    touches.move(id, centre + Vec2(210, 0));
    touches.move(id, centre);
    frames().runFor(0.6);
    EXPECT_EQ(repeats, 1) << "the ticks stopped";
    touches.up(id, centre);
    EXPECT_EQ(endCounts, std::vector<int>{2});
    EXPECT_FALSE(b->isStopped()) << "the release clears the stop for the next hold";
    // Gets past the debounce, so that the next release is judged on its own.
    frames().clock().advance(1);
    hold(centre, 0.25);
    EXPECT_EQ(repeats, 2);
    // The second hold also ends with 2, one tick plus one, so its count started from 0 again.
    EXPECT_EQ(endCounts, (std::vector<int>{2, 2}));
}

TEST_F(PetButtonsTest, StoppingMutesTheTicksAndTheReleaseAndSetIsEndFalseMutesOneRelease) {
    ClickStraight* b = feeder();
    const Vec2 centre = Touches::centreOf(b);
    const int id = touches.down(centre);
    frames().runFor(0.25);
    ASSERT_EQ(repeats, 1);
    // Stops the button in the middle of a hold, with the finger still down; neither the ticks due
    // in the next 0.6 s nor the release may reach a listener.
    b->stopAll(true);
    b->setNumTime(0);
    frames().runFor(0.6);
    touches.up(id, centre);
    EXPECT_EQ(repeats, 1);
    EXPECT_TRUE(endCounts.empty());

    frames().clock().advance(1);
    // Unlike stopAll this is used up by a single release, which runs nothing and sets the flag
    // back to true.
    b->setIsEnd(false);
    touches.tap(centre);
    EXPECT_TRUE(endCounts.empty());
    EXPECT_TRUE(b->getIsEnd()) << "for the next release";
}

TEST_F(PetButtonsTest, DestroyingAHeldRepeaterCancelsItsTicksAndFreesTheLock) {
    ClickStraight* b = feeder();
    const Vec2 centre = Touches::centreOf(b);
    const int id = touches.down(centre);
    frames().runFor(0.25);
    ASSERT_EQ(repeats, 1);
    // From here on b must not be used; the touch goes on with the centre copied before.
    b->removeFromParent();  // the last reference: the button goes now
    EXPECT_EQ(lock(), 0);
    frames().runFor(0.6);
    EXPECT_EQ(repeats, 1);
    // The finger lifts where the button was, and the release must find no listener to call.
    touches.up(id, centre);
    EXPECT_TRUE(endCounts.empty());
}

TEST_F(PetButtonsTest, WhileOneButtonHoldsTheLockAnotherRefusesItsPressUntilTheHolderIsGone) {
    // Lets the loop below treat four unlike buttons the same way: make places one at a point and
    // has it add its clicks to the given counter.
    struct Kind {
        const char* name;
        std::function<engine::Node*(const Vec2&, int* clicks)> make;
    };
    struct CardCount : MyPetsButtonDelegate {
        explicit CardCount(int* n) : clicks(n) {}
        void SavetagCallback(MyPetsButton*) override { ++*clicks; }
        int* clicks;
    };
    // The cards keep a plain pointer to their delegate, so the objects are held here for the whole
    // test. Each has its own allocation and keeps its address while the vector grows.
    std::vector<std::unique_ptr<CardCount>> delegates;
    const std::vector<Kind> kinds = {
        {"pet card",
         [&](const Vec2& at, int* clicks) {
             MyPetsButton* c = card(scene, at);
             delegates.push_back(std::make_unique<CardCount>(clicks));
             c->delegate = delegates.back().get();
             return static_cast<engine::Node*>(c);
         }},
        {"repeater",
         [&](const Vec2& at, int* clicks) {
             ClickStraight* b = ClickStraight::create(DataDef::ButtonShapeParalle, engine::Size(100, 50),
                                                      engine::Color3B(90, 170, 197), "", 0, "");
             b->addClickStraight([clicks](engine::Ref*, TouchType) { ++*clicks; });
             b->setPosition(at);
             scene->addChild(b);
             return static_cast<engine::Node*>(b);
         }},
        {"scene-file button",
         [&](const Vec2& at, int* clicks) {
             SceneFileButton* b = SceneFileButton::create("tree_small.ccbi", false);
             // This button also reports presses and releases, so only the click report is counted;
             // otherwise one tap would count three times.
             b->addSceneTouchListener([clicks](engine::Ref*, int type) {
                 if (type == SceneFileButton::kClicked) ++*clicks;
             });
             b->setPosition(at);
             scene->addChild(b);
             return static_cast<engine::Node*>(b);
         }},
        {"kit button",
         [&](const Vec2& at, int* clicks) {
             ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeParalle, engine::Size(100, 50),
                                                    engine::Color3B(90, 170, 197), "", -1);
             b->addTouchEndedListener([clicks](engine::Ref*, TouchType) { ++*clicks; });
             b->setPosition(at);
             scene->addChild(b);
             return static_cast<engine::Node*>(b);
         }},
    };
    for (const Kind& holderKind : kinds) {
        for (const Kind& otherKind : kinds) {
            // Four kinds in ordered pairs without the equal ones make 12 rounds, so each kind is
            // tested both as holder and as the one refused.
            if (&holderKind == &otherKind) continue;
            const std::string why = std::string(holderKind.name) + " holds, " + otherKind.name + " pressed";
            int holderClicks = 0;
            int otherClicks = 0;
            // The two stand far enough apart that a touch at one centre cannot land on the other
            // button.
            engine::Node* holder = holderKind.make(Vec2(200, 200), &holderClicks);
            engine::Node* other = otherKind.make(Vec2(600, 500), &otherClicks);
            frames().step();
            frames().clock().advance(1);  // past every debounce
            const int held = touches.down(Touches::centreOf(holder));
            ASSERT_EQ(lock(), 1) << why;
            touches.tap(Touches::centreOf(other));
            EXPECT_EQ(otherClicks, 0) << why;
            // The refused button's release must not free a lock it never took; that would let a
            // third button in while the holder is still pressed.
            EXPECT_EQ(lock(), 1) << why;
            holder->removeFromParent();
            EXPECT_EQ(lock(), 0) << why;
            // The holder is gone while its finger is still down. Lifting it must not disturb the
            // lock before the other button is tried again.
            touches.up(held);
            touches.tap(Touches::centreOf(other));
            EXPECT_EQ(otherClicks, 1) << why << ", holder gone";
            other->removeFromParent();
            frames().step();
        }
    }
}

TEST_F(PetButtonsTest, APetCardScalesOnPressAndReleaseAndAClickTellsTheDelegateFirstThenSoundAndTutorialOnly) {
    recordSteps(7);
    // What the delegate finds when it is called: the clicks played and where the tutorial stands.
    struct Log : MyPetsButtonDelegate {
        void SavetagCallback(MyPetsButton*) override {
            // Read at the moment of the call, because afterwards the sound and the tutorial step
            // have happened and the order could not be told.
            const size_t played = engine::AudioEngine::getInstance()->callsOf("playEffect").size();
            calls.push_back("delegate, clicks " + std::to_string(played) + ", tutorial at " +
                            std::to_string(myAccount->getPNoviceScriptManager()->getScriptIndex()));
        }
        std::vector<std::string> calls;
    } log;
    MyPetsButton* c = card(scene, Vec2(300, 300));
    c->delegate = &log;
    // The type is the tutorial step that the card reports on a click, seen below as "novice:7".
    c->setButtonType(7);
    frames().step();
    const size_t clicks = clicksPlayed();
    const Vec2 centre = Touches::centreOf(c);
    const int id = touches.down(centre);
    frames().runFor(0.05);
    EXPECT_FLOAT_EQ(c->getScale(), 0.95f);
    EXPECT_EQ(lock(), 1);
    touches.move(id, centre + Vec2(30, 0));
    EXPECT_TRUE(log.calls.empty()) << "moving does nothing";
    EXPECT_TRUE(steps.entries().empty()) << "moving does nothing";
    touches.up(id, centre);
    EXPECT_EQ(lock(), 0);
    // The delegate saw the click count from before the tap and the tutorial still at 0, so it was
    // called ahead of both.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"delegate, clicks " + std::to_string(clicks) + ", tutorial at 0"}));
    EXPECT_EQ(steps.entries(), (std::vector<std::string>{"novice:7"})) << "the tutorial only";
    EXPECT_EQ(clicksPlayed(), clicks + 1);
    // Half of the 0.1 s return, so the scale must lie strictly between 0.95 and 1.
    frames().runFor(0.05);
    EXPECT_GT(c->getScale(), 0.95f);
    EXPECT_LT(c->getScale(), 1.f) << "0.1 s back";
    frames().runFor(0.1);
    EXPECT_FLOAT_EQ(c->getScale(), 1.f);

    // Released outside: the card scales back, nobody hears of it.
    recordSteps(7);
    log.calls.clear();
    const int out = touches.down(centre);
    touches.up(out, centre + Vec2(200, 0));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(steps.entries().empty());
    EXPECT_EQ(lock(), 0);
}

TEST_F(PetButtonsTest, APetCardScrolledOutOfItsListIgnoresPresses) {
    struct Count : MyPetsButtonDelegate {
        void SavetagCallback(MyPetsButton*) override { ++n; }
        int n = 0;
    } inList, outOfSight;
    ScrollViewPet* list = ScrollViewPet::create(engine::Size(300, 150));
    list->setDirection(ScrollViewPet::kDirectionHorizontal);
    list->setPosition(100, 100);
    scene->addChild(list);
    card(list, Vec2(80, 75))->delegate = &inList;
    // The list spans x from 100 to 400 in the scene. This card's centre lies at 100 + 450 = 550,
    // outside the view, while the first one's is at 180.
    MyPetsButton* hidden = card(list, Vec2(450, 75));
    hidden->delegate = &outOfSight;
    frames().step();
    touches.tap(Vec2(180, 175));
    touches.tap(Touches::centreOf(hidden));
    EXPECT_EQ(inList.n, 1);
    EXPECT_EQ(outOfSight.n, 0);
    // A refused press must not take the lock either, or other buttons would stay blocked.
    EXPECT_EQ(lock(), 0);
}

TEST_F(PetButtonsTest, APetCardsNewMarkSitsTopRightAndFollowsItsState) {
    MyPetsButton* c = card(scene, Vec2(300, 300));
    c->setAirState(true);
    EXPECT_FALSE(c->airNodeVisble()) << "no mark before createNewAir";
    c->createNewAir();
    ASSERT_NE(c->getNewAir(), nullptr);
    EXPECT_TRUE(c->airNodeVisble());
    // The mark's centre lies 2 in from the right and top edges of the card.
    EXPECT_FLOAT_EQ(c->getNewAir()->getPositionX(), c->getContentSize().width - 2);
    EXPECT_FLOAT_EQ(c->getNewAir()->getPositionY(), c->getContentSize().height - 2);
    // The mark is drawn 16 wide whatever its picture's size; the fixture's icon is 8, which gives
    // a scale of 2.
    EXPECT_FLOAT_EQ(c->getNewAir()->getScale(), 16.f / 8);
    c->setAirState(false);
    EXPECT_FALSE(c->airNodeVisble());
}

TEST_F(PetButtonsTest, ASceneFileButtonReportsPressReleaseAndClickAndScalesQuickly) {
    SceneFileButton* b = sceneButton(false);
    const Vec2 centre = Touches::centreOf(b);
    const size_t clicks = clicksPlayed();
    int id = touches.down(centre);
    EXPECT_EQ(reports, std::vector<int>{0});
    EXPECT_EQ(lock(), 1);
    frames().runFor(0.05);
    EXPECT_FLOAT_EQ(b->getScale(), 0.9f);
    touches.move(id, centre + Vec2(300, 0));
    touches.up(id, centre + Vec2(300, 0));
    // 0 is the press, 2 the release and 1 the click. A release outside gives no click, and a full
    // tap reports the release before the click.
    EXPECT_EQ(reports, (std::vector<int>{0, 2})) << "released outside";
    EXPECT_EQ(clicksPlayed(), clicks);
    EXPECT_EQ(lock(), 0);
    frames().step();
    EXPECT_FLOAT_EQ(b->getScale(), 1.f) << "back in 0.01 s";

    reports.clear();
    touches.tap(centre);
    EXPECT_EQ(reports, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(clicksPlayed(), clicks + 1);

    // The press area is the button's size around its centre, whatever its scale.
    reports.clear();
    b->setScale(0.5f);
    // The tree is 60 wide, so presses count up to 30 from the centre. At half scale the picture
    // ends at 15, yet 25 still has to hit, and 35 has to miss.
    touches.tap(centre + Vec2(25, 0));
    EXPECT_EQ(reports, (std::vector<int>{0, 2, 1}));
    reports.clear();
    touches.tap(centre + Vec2(35, 0));
    EXPECT_TRUE(reports.empty());

    // Hidden ancestors: no press.
    scene->setVisible(false);
    // The button itself is still visible here; its hidden parent alone has to stop the press.
    touches.tap(centre);
    EXPECT_TRUE(reports.empty());
    scene->setVisible(true);
}

TEST_F(PetButtonsTest, ASceneFileButtonsSizeFollowsItsScaleAndItsTree) {
    ScaleFactor::getInstance()->scale = 2.f;
    struct Case {
        bool small;
        // With the shared factor at 2 the small variant is drawn at 0.66 * 2 = 1.32, which makes
        // the 60 by 40 tree 79.2 by 52.8.
        float scale;
    } cases[] = {{false, 2.f}, {true, 0.66f * 2.f}};
    for (const Case& c : cases) {
        SceneFileButton* b = sceneButton(c.small);
        EXPECT_FLOAT_EQ(b->getSceneNode()->getScale(), c.scale);
        EXPECT_FLOAT_EQ(b->getContentSize().width, 60 * c.scale);
        EXPECT_FLOAT_EQ(b->getContentSize().height, 40 * c.scale);
        // Swaps the tree under a living button: the scale stays, and the size has to follow the
        // new 100 by 30 tree.
        b->updataCotent("tree_wide.ccbi");
        EXPECT_FLOAT_EQ(b->getSceneNode()->getScale(), c.scale);
        EXPECT_FLOAT_EQ(b->getContentSize().width, 100 * c.scale);
        EXPECT_FLOAT_EQ(b->getContentSize().height, 30 * c.scale);
        EXPECT_EQ(b->getChildrenCount(), 1) << "the old tree went";
        engine::Node* tree = b->getSceneNode();
        // The old tree may be dropped only once the new one has loaded, or the button would be
        // left empty.
        b->updataCotent("missing.ccbi");
        EXPECT_EQ(b->getSceneNode(), tree) << "a file without a tree changes nothing";
        b->removeFromParent();
    }
    // Without a tree there is nothing to press, so creation gives null, whereas a button that
    // already has a tree keeps it.
    EXPECT_EQ(SceneFileButton::create("missing.ccbi", true), nullptr);
}

}  // namespace
