// The dialogue events at the fake game server: when the end is told, when the rewards are credited, the once-only trigger and the figure fading out.
#include "EventHandlersFixture.h"

namespace adventure_test {
namespace {

using StoryTest = HandlerTest;

// The reward list reads in threes, the second number naming the currency and the third the amount:
// 1001 with 4 adds 4 gems, and 1002 with 6 adds 6 coins.
TEST_F(StoryTest, TheStoryLineTellsTheEndFirstAndCreditsWhenItCloses) {
    const int gems = myAccount->getGems();
    ExploreWindow* w = playAt({1, 713, 0, {1000, 1001, 4, 1000, 1002, 6}});
    ASSERT_NE(w, nullptr);
    ASSERT_NE(story(w), nullptr) << "the line right away";
    EXPECT_EQ(eventAt(713)->getState(), 2) << "327171 before the story box";
    // The local state turns 2 at once, but the request needs frames to reach the server, so its
    // arrival is polled for.
    ASSERT_TRUE(until([&] { return server.received(EventBase::kEndEventRequest).size() == 1; }));
    EXPECT_EQ(server.received(EventBase::kEndEventRequest).back().body, body({713}));
    // A whole second with the box still open shows that telling the end credits nothing by itself.
    frames().runFor(1);
    EXPECT_EQ(myAccount->getGems(), gems);
    const int coins = myAccount->getGcoin();
    // No frame runs between this call and the checks below, so the rewards have to be credited
    // inside the close itself.
    story(w)->onCloseSayDialog();
    EXPECT_EQ(myAccount->getGems(), gems + 4);
    EXPECT_EQ(myAccount->getGcoin(), coins + 6);
    EXPECT_EQ(labelWith(w, " x4"), nullptr) << "credited, not shown";
    EXPECT_TRUE(until([&] { return w->getCurrentHandler() == nullptr; }));
}

TEST_F(StoryTest, TheNpcDialogueTellsTheEndWhileTheHeroStillWonders) {
    ExploreWindow* w = playAt({1, 714, 0, {1000, 1001, 3}});
    ASSERT_NE(w, nullptr);
    // These checks come before the polling below runs any more frames: the end is already told
    // while the face plays and the box is still missing.
    EXPECT_EQ(running(w->getHero()), "adventure_question");
    EXPECT_EQ(eventAt(714)->getState(), 2);
    EXPECT_EQ(story(w), nullptr);
    ASSERT_TRUE(until([&] { return story(w) != nullptr; })) << "after the face";
    EXPECT_EQ(sent(EventBase::kEndEventRequest, 1), 1u);
    const int gems = myAccount->getGems();
    story(w)->onCloseSayDialog();
    EXPECT_EQ(myAccount->getGems(), gems + 3);
    ASSERT_TRUE(until([&] { return w->getEventNodes().count(50) == 0; })) << "the NPC fades out and goes";
    EXPECT_TRUE(until([&] { return w->getCurrentHandler() == nullptr; }));
}

TEST_F(StoryTest, TheKidnapDialoguesReactToTheirTriggerOnceInTheirOrder) {
    for (const int eiid : {615, 616}) {
        // Both events play on one account and one server, so the baselines are read again on each
        // pass; the second starts 5 gems and one request higher.
        const std::size_t ends = server.received(EventBase::kEndEventRequest).size();
        const int gems = myAccount->getGems();
        ExploreWindow* w = playAt({1, eiid, 0, {1000, 1001, 5}});
        ASSERT_NE(w, nullptr);
        engine::Node* figure = w->getEventNodes().at(50);
        // The extra reference keeps the figure alive once the scene lets go of it, so its parent
        // can still be read after the removal. The release below pairs with it.
        figure->retain();
        frames().runFor(0.6);  // the hero's face is over: only "trigger" counts
        EXPECT_EQ(myAccount->getGems(), gems) << eiid;
        EXPECT_EQ(eventAt(eiid)->getState(), 0) << eiid;
        frames().runFor(0.5);  // "trigger" has completed
        EXPECT_EQ(myAccount->getGems(), gems + 5) << "credited: " << eiid;
        EXPECT_EQ(eventAt(eiid)->getState(), 2) << "then the end is told: " << eiid;
        EXPECT_NE(figure->getNumberOfRunningActions(), 0u) << "fading: " << eiid;
        EXPECT_NE(figure->getParent(), nullptr) << eiid;
        frames().runFor(0.6);
        EXPECT_EQ(figure->getParent(), nullptr) << "removed after 0.5 s: " << eiid;
        figure->release();
        EXPECT_EQ(myAccount->getGems(), gems + 5) << "once: " << eiid;
        EXPECT_TRUE(until([&] { return server.received(EventBase::kEndEventRequest).size() == ends + 1; })) << eiid;
        EXPECT_EQ(sent(EventBase::kEndEventRequest, ends + 1), ends + 1) << "once: " << eiid;
        EXPECT_EQ(w->getCurrentHandler(), nullptr) << eiid;
        // The window of the first event has to be gone before the second one is played.
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.2);
    }
}

TEST_F(StoryTest, CreditedRewardsStayWhenTheEndEventFails) {
    ExploreWindow* w = playAt({1, 713, 0, {1000, 1001, 4}});
    ASSERT_NE(w, nullptr);
    // The event is fetched while it is still the current handler, because the failure is handed to
    // it directly. The name hides the fixture's running() for the rest of this test.
    EventBase* running = w->getCurrentHandler();
    const int gems = myAccount->getGems();
    story(w)->onCloseSayDialog();
    EXPECT_EQ(myAccount->getGems(), gems + 4);
    // The type is set before failMessage gets the same request, so that the failure counts as one
    // of the end event and not of an earlier message.
    running->getRequest()->setReceiveMesType(EventBase::kEndEventReply);
    running->failMessage(running->getRequest());  // as a failure of 327171 while the event still runs
    EXPECT_EQ(eventAt(713)->getState(), 0) << "played again on a later walk";
    EXPECT_EQ(myAccount->getGems(), gems + 4) << "the rewards stay";
}

}  // namespace
}  // namespace adventure_test
