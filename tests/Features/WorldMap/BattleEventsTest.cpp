// The battle events on the route, stepped by the frame driver: the sneaks' approach, the fright, the once-only triggers, the NPC's choice and the hand-over with its request and battle.
#include "EventHandlersFixture.h"

#include "Foundation/ScaleFactor.h"
#include "Model/PetsManager.h"
#include "Model/ZQPetBreedInfo.h"
#include "UI/ArrowsSprite.h"
#include "engine/actions/ActionManager.h"

#include <cmath>
#include <map>

namespace adventure_test {
namespace {

// Plays single battle events in an adventure window and follows them frame by frame until the
// battle opens on the running scene. Progress is read from outside: the sequence running on the
// enemy and the hero, the enemy's position, the story box or dialog, and the requests that reached
// the fake server. Positions are in the near layer's coordinates, so view sizes are divided by the
// layer scale before they are compared. Where a test plays several events, it removes the battle
// and closes the windows before the next one, since a leftover battle would end the wait at once.
class BattleTest : public HandlerTest {
protected:
    /** Steps until the battle opens; false when it did not within `seconds`. */
    bool battleWithin(double seconds) {
        // Counts 30 steps to a second, so 1.2 s allows 36 steps; it stops early once a battle is
        // there and takes no step if one is already open.
        for (int i = 0; i < static_cast<int>(seconds * 30) && runningBattle() == nullptr; ++i) frames().step();
        return runningBattle() != nullptr;
    }
};

TEST_F(BattleTest, TheLeftSneakEntersAtTheViewsEdgeAndStrikesFromBehind) {
    ExploreWindow* w = playAt({1, 606, 0, {}, "[]"});
    ASSERT_NE(w, nullptr);
    auto* sneak = handler<Event6506>(w);
    ASSERT_NE(sneak, nullptr);
    engine::Node* enemy = w->getEventNodes().at(50);
    EXPECT_TRUE(enemy->isVisible());
    // Locations are percentages of the route, so 50 lies at half the route length.
    const float placed = w->getRouteLength() * 50 / 100.f;
    EXPECT_FLOAT_EQ(sneak->getStartPosition(), placed);
    EXPECT_FLOAT_EQ(sneak->getMoveTime(), 0.f) << "item location = location";
    EXPECT_FLOAT_EQ(sneak->approachTime(), 0.1f) << "0.1 s when the half move time less 0.3 is not above 0";
    // The near layer is shifted as the hero walks, so the size of its x offset, cut to a whole
    // number, is the left edge of the view in layer coordinates.
    const float leftEdge = std::trunc(std::fabs(w->getNearLayer()->getPositionX()));
    EXPECT_FLOAT_EQ(enemy->getPositionX(), leftEdge);
    // Slightly longer than the 0.1 s approach, so the enemy has arrived and started "found".
    frames().runFor(0.15);
    EXPECT_NEAR(enemy->getPositionX(), leftEdge + w->getWindowContentSize().width / 5 / w->getLayerScale(), 0.01) << "a fifth of the view in";
    EXPECT_EQ(running(enemy), "found");
    // The step limit ends the loop even if the sequence never changes; the next check then fails
    // instead of the test hanging.
    for (int i = 0; i < 300 && running(enemy) == "found"; ++i) frames().step();
    EXPECT_EQ(running(enemy), "run");
    frames().runFor(0.15);
    // The enemy comes from the left and therefore stops 130 before its place, behind the hero.
    EXPECT_NEAR(enemy->getPositionX(), placed - 130, 0.01);
    EXPECT_EQ(running(enemy), "trigger");
    EXPECT_EQ(running(w->getHero()), "adventure_scare_big");
    EXPECT_LT(w->getHero()->getScaleX(), 0.f) << "the hero turns round";
    // The first second after the strike must pass without a request; only then does the wait for
    // the battle begin.
    frames().runFor(1);
    EXPECT_TRUE(server.received(EventBase::kFightRequest).empty());
    ASSERT_TRUE(battleWithin(1.2)) << "a second after the strike";
    ASSERT_TRUE(until([&] { return !server.received(EventBase::kFightRequest).empty(); }));
    EXPECT_EQ(server.received(EventBase::kFightRequest).back().body, body({606}));
    runningBattle()->removeFromParent();
}

TEST_F(BattleTest, TheRightSneakStopsHalfTheGapShortAndStrikesAtOnceWhenClose) {
    // 650 has its item 20 further on: the hero walks there while the enemy approaches.
    std::map<int, bool> struckAtOnce;
    for (const int eiid : {607, 650}) {
        ExploreWindow* w = playAt({1, eiid, 0, {}, "[]"});
        ASSERT_NE(w, nullptr);
        auto* sneak = handler<Event6507>(w);
        ASSERT_NE(sneak, nullptr);
        EventInfo* info = eventAt(eiid);
        engine::Node* enemy = w->getEventNodes().at(50);
        // The walk covers the gap between item location and location 50, taken as a percentage of
        // the route and multiplied by the time per pixel. For 650 that gap is 20 percent of the
        // route.
        const float expectedMove = w->getOnePxTime() * (info->getItemLocation() - 50) * w->getRouteLength() / 100.f;
        EXPECT_FLOAT_EQ(sneak->getMoveTime(), expectedMove) << eiid;
        // Half the walking time less 0.3 s, with 0.1 s in place of zero or less: a walk of 2 s
        // gives 0.7 s, one of 0.5 s would give -0.05 and so takes 0.1 s.
        const double half = expectedMove / 2.0 - 0.3;
        EXPECT_FLOAT_EQ(sneak->approachTime(), half <= 0 ? 0.1f : static_cast<float>(half)) << eiid;
        // Left edge of the view plus the view's width in layer units, so the enemy enters just at
        // the right border.
        const float rightEdge = std::trunc(std::fabs(w->getNearLayer()->getPositionX())) + w->getLandscapeSize().width / w->getLayerScale();
        EXPECT_FLOAT_EQ(enemy->getPositionX(), rightEdge) << eiid;
        const float placed = sneak->getStartPosition();
        // Half the distance from the right edge to the item's location, not to the enemy's own
        // place; the two differ when the item lies further on.
        const float halfGap = static_cast<float>(rightEdge - static_cast<double>(w->getRouteLength()) * info->getItemLocation() / 100.0) / 2.f;
        for (int i = 0; i < 3000 && running(enemy) != "found"; ++i) frames().step();
        EXPECT_NEAR(enemy->getPositionX(), rightEdge - halfGap, 0.01) << eiid;
        // If the first stop is already less than 130 from its place, the enemy has no run left and
        // strikes from there.
        const bool close = rightEdge - halfGap - placed < 130;
        struckAtOnce[eiid] = close;
        for (int i = 0; i < 3000 && running(enemy) == "found"; ++i) frames().step();
        if (close) {
            EXPECT_EQ(running(enemy), "trigger") << "strikes at once: " << eiid;
            EXPECT_NEAR(enemy->getPositionX(), rightEdge - halfGap, 0.01) << eiid;
        } else {
            EXPECT_EQ(running(enemy), "run") << eiid;
            for (int i = 0; i < 3000 && running(enemy) != "trigger"; ++i) frames().step();
            EXPECT_NEAR(enemy->getPositionX(), placed + 130, 0.01) << "130 beyond its place: " << eiid;
        }
        EXPECT_EQ(running(w->getHero()), "adventure_scare_big") << eiid;
        // This enemy stands ahead of the hero, so he keeps facing forward, unlike with the left
        // sneak.
        EXPECT_GT(w->getHero()->getScaleX(), 0.f) << "not mirrored: " << eiid;
        ASSERT_TRUE(battleWithin(3)) << eiid;
        runningBattle()->removeFromParent();
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.2);
    }
    // Without this check the loop could take the same branch for both events and leave the other
    // way untested.
    EXPECT_NE(struckAtOnce[607], struckAtOnce[650]) << "both ways are taken";
}

TEST_F(BattleTest, TheDropFromTheTopWaitsHalfASecondAfterTheHerosFright) {
    ExploreWindow* w = playAt({1, 708, 0, {}, "[]"});
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->getIsEventing());
    frames().runFor(0.25);
    EXPECT_TRUE(w->getIsEventing()) << "stopHeroMove";
    EXPECT_EQ(running(w->getHero()), "adventure_scare_big");
    // Now 0.8 s in: the fright has ended but the pause after it has not, so no story box may show.
    // The next 0.5 s take it past the pause.
    frames().runFor(0.55);  // the face is over
    EXPECT_EQ(story(w), nullptr);
    frames().runFor(0.5);
    ASSERT_NE(story(w), nullptr) << "half a second after the fright";
    // The battle waits for the story, so closing the box is what lets the hand-over go on.
    story(w)->onCloseSayDialog();
    ASSERT_TRUE(battleWithin(1.2));
    runningBattle()->removeFromParent();
}

TEST_F(BattleTest, TheRoadMeetingsAndKidnapsReactToTheirTriggerOnce) {
    // 809 meets its enemy without a node: played as if "trigger" had completed.
    for (const int eiid : {609, 611, 612, 809}) {
        // The server keeps the requests of all the events played here, so each round compares with
        // the count taken before it.
        const std::size_t fights = server.received(EventBase::kFightRequest).size();
        ExploreWindow* w = playAt({1, eiid, 0, {}, "[]"});
        ASSERT_NE(w, nullptr);
        if (eiid == 611 || eiid == 612) {
            frames().runFor(0.25);
            EXPECT_TRUE(w->getIsEventing()) << "stopHeroMove stops the hero: " << eiid;
            EXPECT_EQ(running(w->getHero()), "adventure_scare_big") << eiid;
        }
        ASSERT_TRUE(battleWithin(3)) << eiid;
        runningBattle()->removeFromParent();
        // Looked up with `count` first, because `at` would throw for an event that has no node.
        if (engine::Node* node = w->getEventNodes().count(50) ? w->getEventNodes().at(50) : nullptr) {
            // A second completion of the sequence calls the handler's reaction again; it must
            // neither open another battle nor send another request.
            timelineOf(node)->runAnimationsForSequenceNamed("trigger");  // "trigger" completes again
        }
        frames().runFor(2.5);
        EXPECT_EQ(runningBattle(), nullptr) << "no second battle: " << eiid;
        EXPECT_EQ(sent(EventBase::kFightRequest, fights + 1), fights + 1) << eiid;
        EXPECT_EQ(server.received(EventBase::kFightRequest).back().body, body({eiid}));
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.2);
    }
}

TEST_F(BattleTest, TheNpcsYesFightsAtOnceAndCancelFadesHimOutWithoutRewards) {
    ExploreWindow* w = playAt({1, 610, 0, {}, "[]"});
    ASSERT_NE(w, nullptr);
    auto* npc = handler<Event6510>(w);
    ASSERT_TRUE(until([&] { return npc->getDialog() != nullptr; })) << "no say id 0: the dialog right after the face";
    CommonDialog* dialog = npc->getDialog();
    // The tap takes the dialog off its parent, which could free it; the extra hold keeps the
    // pointer valid for the parent check that follows.
    const Held keep(dialog);
    EXPECT_EQ(dialog->getTextLabel()->getString(), "Fight?");
    tap(dialog, dialog->getRightButton());
    // No frame is stepped between tap and check, so the battle has to open within the tap itself.
    EXPECT_NE(runningBattle(), nullptr) << "at once";
    EXPECT_EQ(dialog->getParent(), nullptr);
    runningBattle()->removeFromParent();
    WindowManager::getInstance()->closeAllWindow();
    frames().runFor(0.2);

    // The second event carries 9 of reward 1001, so an unchanged gem count proves that cancelling
    // credits nothing.
    const int gems = myAccount->getGems();
    ExploreWindow* v = playAt({1, 710, 0, {1000, 1001, 9}, "[]"});
    ASSERT_NE(v, nullptr);
    npc = handler<Event6510>(v);
    ASSERT_TRUE(until([&] { return story(v) != nullptr; }));
    for (int i = 0; i < 300 && npc->getDialog() == nullptr; ++i) {
        // The box is looked up anew in each step, since reading on can close it before the dialog
        // opens.
        if (SayDialog* say = story(v)) say->updateContent();  // read on until the dialog opens
        frames().step();
    }
    ASSERT_NE(npc->getDialog(), nullptr);
    dialog = npc->getDialog();
    const Held keepSecond(dialog);
    engine::Node* figure = v->getEventNodes().at(50);
    ASSERT_NE(figure, nullptr);
    // Held because the fade ends by removing the figure, and its parent is still read after that.
    figure->retain();
    auto* leftOpen = SayDialog::create(kSayBefore, true, false);  // a story box still open over the window
    ASSERT_NE(leftOpen, nullptr);
    v->addChild(leftOpen, EventBase::kSayZ, EventBase::kSayTag);
    tap(dialog, dialog->getLeftButton());
    EXPECT_EQ(story(v), nullptr) << "the story box goes";
    EXPECT_EQ(eventAt(710)->getState(), 4);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Checked at 0.3 s and again at 0.6 s, so the removal has to fall between the two and cannot
    // be immediate.
    frames().runFor(0.3);
    EXPECT_NE(figure->getParent(), nullptr) << "fading";
    frames().runFor(0.3);
    EXPECT_EQ(figure->getParent(), nullptr);
    // The window's map holds plain node pointers, so the entry has to go together with the figure.
    EXPECT_EQ(v->getEventNodes().count(50), 0u) << "nothing refers to it any more";
    figure->release();
    EXPECT_TRUE(until([&] { return v->getCurrentHandler() == nullptr; }));
    EXPECT_EQ(myAccount->getGems(), gems) << "no rewards";
    ASSERT_TRUE(until([&] { return server.received(EventBase::kOpenBoxRequest).size() == 1; }));
    EXPECT_EQ(server.received(EventBase::kOpenBoxRequest).back().body, body({710, 0}));
    EXPECT_EQ(sent(EventBase::kFightRequest, 1), 1u) << "only the first meeting fought";
}

TEST_F(BattleTest, InTheTutorialTheNpcsCancelIsGreyed) {
    // The two stages lie next to each other, which pins the limit: grey at 110, usable from 111.
    struct Case { int stage; bool grey; } cases[] = {{110, true}, {111, false}};
    for (const Case& c : cases) {
        myAccount->setNewuser(c.stage, false, false);
        ExploreWindow* w = playAt({1, 610, 0, {}, "[]"});
        ASSERT_NE(w, nullptr);
        auto* npc = handler<Event6510>(w);
        ASSERT_TRUE(until([&] { return npc->getDialog() != nullptr; }));
        frames().runFor(1);
        EXPECT_EQ(npc->getDialog()->getLeftButton()->getIsGray(), c.grey) << c.stage;
        // The arrow is a shared instance and not part of the window, so it is dismissed separately
        // before the next stage.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.2);
    }
}

}  // namespace
}  // namespace adventure_test
