// The treasure events at the fake game server: the item dialog, the open-box answer, the buy path, the tutorial hand, the guarded box, the bag and the ground box.
#include "EventHandlersFixture.h"

#include "Features/Building/ItemShowView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Model/ResearchManager.h"
#include "Model/ZQResearchInfoLevel.h"
#include "support/harness/Touches.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "Net/CMessage.h"
#include "Net/MsgError.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelEx.h"

namespace adventure_test {
namespace {

using TreasureTest = HandlerTest;

// The event id is 600 + k, so the three passes play events 601, 603 and 604 through the base class
// ItemBoxEvent. Cancel sends the same request as using the item, but with 0 as its second value
// where a use sends 1.
TEST_F(TreasureTest, WithoutTheItemTheDialogShowsItRedAndCancelGivesTheBoxUpAtOnce) {
    struct Case { int k; const char* text; } cases[] = {{1, "Dig with the spade?"}, {3, "Use the silver key?"}, {4, "Use the golden key?"}};
    for (const Case& c : cases) {
        ExploreWindow* w = playAt({1, 600 + c.k});
        ASSERT_NE(w, nullptr);
        auto* box = dynamic_cast<ItemBoxEvent*>(w->getCurrentHandler());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(until([&] { return box->getDialog() != nullptr; })) << "after the hero's question face";
        CommonDialog* dialog = box->getDialog();
        // The dialog is read again after the tap has closed it, so the hold has to be in place
        // before the tap.
        const Held keep(dialog);
        EXPECT_EQ(topDialog(), dialog);
        EXPECT_EQ(dialog->getTextLabel()->getString(), c.text);
        auto* right = dynamic_cast<ButtonWithResTopright*>(dialog->getRightButton());
        ASSERT_NE(right, nullptr);
        ASSERT_NE(right->getNumberLabel(), nullptr) << "the item's icon and its number";
        EXPECT_NE(right->getIcon(), nullptr);
        EXPECT_EQ(right->getNumberLabel()->getString(), "1");
        EXPECT_EQ(right->getNumberLabel()->getColor(), engine::Color3B(173, 51, 51)) << c.k;
        EXPECT_FALSE(box->getOwnsItem());
        // The server's list of received requests grows over the passes, so each pass compares with
        // its own starting size. In the second pass one request is already there and the wait is
        // for the second.
        const std::size_t before = server.received(EventBase::kOpenBoxRequest).size();
        tap(dialog, dialog->getLeftButton());
        EXPECT_EQ(eventAt(600 + c.k)->getState(), 4) << "given up";
        EXPECT_EQ(dialog->getParent(), nullptr) << "closed at once";
        // One frame is enough for the handler to end. This is checked before the wait for the
        // request below, which shows that the end doesn't hang on the server.
        frames().step();
        EXPECT_EQ(w->getCurrentHandler(), nullptr) << "ended without waiting for the answer";
        ASSERT_TRUE(until([&] { return server.received(EventBase::kOpenBoxRequest).size() == before + 1; }));
        EXPECT_EQ(server.received(EventBase::kOpenBoxRequest).back().body, body({600 + c.k, 0}));
        // The event stands at 50 on the way, the key under which other tests look up its node, so
        // a percent above 51 shows that the hero has walked past it.
        frames().runFor(1);
        EXPECT_GT(w->getPercent(), 51) << "the walk goes on";
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.2);
    }
}

// The answer rather than the tap uses the item, closes the dialog and opens the box. The first
// pass sends a readable row and the second a block length that runs past the frame, so only the
// first may change the stored event and pay the reward.
TEST_F(TreasureTest, UsingTheItemWaitsForTheAnswerWhichOpensTheBoxOnce) {
    // A block length beyond the frame counts as no row: the item is used and the box opens all the same.
    struct Case { int beyond; bool copied; } cases[] = {{0, true}, {100000, false}};
    for (const Case& c : cases) {
        FUNCTION::mUserEvent list;
        auto* row = list.add_eventlist();
        // The row differs from the stored event in each value checked below, so a copied field can
        // be told from one that was left alone. Without a readable row the ueid stays 1, and the
        // state and the reward value stay 0.
        row->set_ueid(77);
        row->set_eiid(999);
        row->set_qiid(5001);
        row->set_state(3);
        row->set_piid(42);
        row->set_get1type(1000), row->set_get1id(1001), row->set_get1value(25);
        const std::vector<uint8_t> answer = openBoxAnswer(601, list, c.beyond);
        // The answer is captured by value, because this handler runs later and stays registered
        // after the pass's own variable is gone, until the next pass replaces it.
        server.on(EventBase::kOpenBoxRequest, [this, answer](const auto&, auto& conn) {
            server.reply(conn, EventBase::kOpenBoxReply, answer);
            server.reply(conn, EventBase::kOpenBoxReply, answer);  // a second answer to the same request
        });
        // This tops the spades up to exactly two. The first pass leaves one, so the second gives 2
        // - 1 = 1, and the counts checked below hold in both.
        give(kSpade, 2 - held(kSpade));
        ExploreWindow* w = playAt({1, 601});
        ASSERT_NE(w, nullptr);
        auto* box = handler<Event6501>(w);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(until([&] { return box->getDialog() != nullptr; }));
        CommonDialog* dialog = box->getDialog();
        const Held keep(dialog);
        EXPECT_TRUE(box->getOwnsItem());
        auto* right = dynamic_cast<ButtonWithResTopright*>(dialog->getRightButton());
        ASSERT_NE(right, nullptr);
        LabelEx* number = right->getNumberLabel();
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getColor(), engine::Color3B(255, 255, 255));
        // The first pass adds 25 gems to the account, so the starting amount is read anew in each
        // pass.
        const int gems = myAccount->getGems();
        tap(dialog, dialog->getRightButton());
        EXPECT_FALSE(dialog->getLeftButton()->isVisible());
        EXPECT_FALSE(dialog->getRightButton()->isVisible());
        EXPECT_NE(dialog->getContent()->getChildByName("loadingSprite"), nullptr) << "the windmill while waiting";
        EXPECT_EQ(held(kSpade), 2) << "nothing used before the answer";
        // The dialog leaves its parent once the answer has been handled, which makes this the
        // point from which the item count and the event's fields may be checked.
        ASSERT_TRUE(until([&] { return dialog->getParent() == nullptr; })) << c.beyond;
        EXPECT_EQ(server.received(EventBase::kOpenBoxRequest).back().body, body({601, 1}));
        EXPECT_EQ(held(kSpade), 1) << "one spade used: " << c.beyond;
        EventInfo* info = eventAt(601);
        EXPECT_EQ(info->getEiid(), 601) << "the eiid is not copied";
        EXPECT_EQ(info->getPiid(), 0) << "nor the piid";
        EXPECT_EQ(info->getUeid(), c.copied ? 77 : 1);
        EXPECT_EQ(info->getState(), c.copied ? 3 : 0);
        EXPECT_EQ(info->get1Value(), c.copied ? 25 : 0);
        engine::Node* node = w->getEventNodes().at(50);
        EXPECT_EQ(running(node), "trigger") << "the box opens";
        // The steps follow each other in time: the box plays its trigger at once, the hero is
        // happy 0.6 s later, and the reward label and the gems are there after 1.2 s.
        frames().runFor(0.6);
        EXPECT_EQ(running(w->getHero()), "adventure_happy") << "on heroBecomeHappy";
        frames().runFor(0.6);
        EXPECT_EQ(labelWith(w, " x25") != nullptr, c.copied) << "the rewards rise once the box is open";
        EXPECT_EQ(myAccount->getGems() - gems, c.copied ? 25 : 0);
        // The extra second gives the repeated answer time to do harm: if it used an item again,
        // the count would fall from 1 to 0.
        frames().runFor(1);
        EXPECT_EQ(held(kSpade), 1) << "the second answer changes nothing";
        EXPECT_TRUE(until([&] { return w->getCurrentHandler() == nullptr; })) << "no after-story: the end";
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.2);
    }
}

// The reply carries no body, so nothing overwrites the event and the box pays what the event held
// from the start. Two story lines frame the dialog, and each has to be closed before the event
// moves on.
TEST_F(TreasureTest, ABoxTellsOneLineBeforeItsDialogAndEndsWhenTheLineAfterItsRewardsCloses) {
    server.on(EventBase::kOpenBoxRequest, [this](const auto&, auto& conn) { server.reply(conn, EventBase::kOpenBoxReply); });
    give(kGoldKey, 1);
    // The inner list is the reward as type, id and value, the order in which the row of the
    // previous test sets them, so a value of 2 shows up as the label " x2".
    ExploreWindow* w = playAt({1, 704, 0, {1000, 1001, 2}});
    ASSERT_NE(w, nullptr);
    auto* box = handler<Event6504>(w);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(until([&] { return story(w) != nullptr; }));
    EXPECT_EQ(box->getDialog(), nullptr) << "the line comes first";
    story(w)->onCloseSayDialog();
    frames().step();
    ASSERT_NE(box->getDialog(), nullptr);
    tap(box->getDialog(), box->getDialog()->getRightButton());
    ASSERT_TRUE(until([&] { return labelWith(w, " x2") != nullptr; })) << "an answer without row opens the box with the rewards it held";
    ASSERT_TRUE(until([&] { return story(w) != nullptr; })) << "say id 1 once the display is over";
    EXPECT_FALSE(w->getEventNodes().at(50)->isVisible());
    // A full second passes with the line still open, to show that closing the line ends the event
    // and not the passing of time.
    frames().runFor(1);
    EXPECT_NE(w->getCurrentHandler(), nullptr) << "the event waits for the line";
    story(w)->onCloseSayDialog();
    frames().step();
    EXPECT_EQ(w->getCurrentHandler(), nullptr);
    EXPECT_EQ(held(kGoldKey), 0);
}

// With no key held, the right button opens a purchase in place of sending the request. The use
// goes out by itself once the purchase is complete, without a second tap on the item dialog.
TEST_F(TreasureTest, WithoutTheItemOnlyACompletedPurchaseSendsTheUseAndAFailureGivesTheButtonsBack) {
    ExploreWindow* w = playAt({1, 603});
    ASSERT_NE(w, nullptr);
    auto* box = handler<Event6503>(w);
    ASSERT_TRUE(until([&] { return box->getDialog() != nullptr; }));
    CommonDialog* dialog = box->getDialog();
    const Held keep(dialog);
    tap(dialog, dialog->getRightButton());
    auto* buy = dynamic_cast<BuyResourceLayer*>(topDialog());
    ASSERT_NE(buy, nullptr) << "the buy dialog over the item dialog";
    EXPECT_EQ(buy->getName(), "buy");
    // Ids and counts are parallel lists, here a single silver key, just the number this box needs.
    EXPECT_EQ(buy->getIds(), (std::vector<int>{kSilverKey}));
    EXPECT_EQ(buy->getCounts(), (std::vector<int>{1}));
    EXPECT_EQ(buy->getNoti(), "closeExploreWindow");
    EXPECT_NE(dialog->getParent(), nullptr) << "the item dialog stays open";
    EXPECT_EQ(sent(EventBase::kOpenBoxRequest, 0), 0u);
    // In the buy dialog the left button is the one that buys, while in the item dialog the left
    // button gives the box up.
    tap(buy, buy->getLeftButton());
    ASSERT_TRUE(until([&] { return !server.received(EventBase::kOpenBoxRequest).empty(); }));
    EXPECT_EQ(server.received(EventBase::kOpenBoxRequest).back().body, body({603, 1}));
    EXPECT_FALSE(dialog->getRightButton()->isVisible()) << "waiting for the answer";

    // A failure gives the buttons back, the number white now that the key is held.
    EXPECT_EQ(held(kSilverKey), 1) << "bought";
    // This test registers no answer for the open request, so the box is still waiting. The failure
    // is told to it directly, with its own pending request, which spares the wait for the network
    // timeout.
    box->failMessage(box->getRequest());
    EXPECT_TRUE(dialog->getLeftButton()->isVisible());
    EXPECT_TRUE(dialog->getRightButton()->isVisible());
    EXPECT_EQ(dialog->getContent()->getChildByName("loadingSprite"), nullptr);
    auto* right = dynamic_cast<ButtonWithResTopright*>(dialog->getRightButton());
    ASSERT_NE(right, nullptr);
    ASSERT_NE(right->getNumberLabel(), nullptr);
    EXPECT_EQ(right->getNumberLabel()->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_TRUE(box->getOwnsItem());
    EXPECT_EQ(held(kSilverKey), 1) << "not consumed";
}

// One long walk over three events, in which each part starts from the state the part before it
// left. It checks that an event ends once, however many times and however late its end is
// reported.
TEST_F(TreasureTest, CancellingTheLeaveForResearchDuringABoxKeepsTheHeroThereAndEachEventEndsOnce) {
    ResearchManager* research = myAccount->getPResearchManager();
    research->setBreakUpResearchInfoLevelForRiid(8106);
    ZQResearchInfoLevel* made = research->getResearchInfoLevelForRiid(8106);
    ASSERT_NE(made, nullptr);
    made->setRlid(8522);
    research->createResearchInfoLevel(made);
    engine::test::Touches touches;
    // The assertion inside the lambda leaves only the lambda, so a null node fails the test
    // without stopping it. The clock moves on before each touch, so no two presses fall on the
    // same time.
    const auto press = [&](const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        frames().clock().advance(1);
        touches.tap(engine::test::Touches::centreOf(node));
        frames().step();
    };
    myAccount->setNewuser(111, false, false);  // past the tutorial: the spade's Cancel is not greyed
    // Each pair gives the ueid and the event id. In the events whose handler is named here, the
    // last two digits of the id match the class: 901 plays Event6501, 903 Event6503 and 917
    // Event6517.
    events(5002, {{1, 901}, {3, 903}, {17, 917}});
    adventure(5002, 0, 0);
    ExploreWindow* w = open();
    ASSERT_NE(w, nullptr);
    // The hero has to walk to the box first, hence the larger limit. The handler is tested for
    // null before its dialog is asked for, because no handler of this type exists until he
    // arrives.
    ASSERT_TRUE(until([&] { return handler<Event6501>(w) != nullptr && handler<Event6501>(w)->getDialog() != nullptr; }, 600));
    EventBase* spade = w->getCurrentHandler();
    CommonDialog* dialog = handler<Event6501>(w)->getDialog();
    const Held keepDialog(dialog);
    frames().runFor(1);
    press(dialog->getRightButton());  // no spade: the buy dialog
    auto* buy = dynamic_cast<BuyResourceLayer*>(topDialog());
    ASSERT_NE(buy, nullptr);
    frames().runFor(1);
    press(buy->getIconBox(0));
    ItemShowView* tile = nullptr;
    // Only the tile is of interest among the row's children, so the cast filters them; if several
    // matched, the last one would be taken.
    for (engine::Node* child : buy->getIconRow()->getChildren()) {
        if (auto* found = dynamic_cast<ItemShowView*>(child)) tile = found;
    }
    ASSERT_NE(tile, nullptr);
    press(tile->getActionButton());  // "closeExploreWindow": leave for the academy?
    CommonDialog* leave = topDialog();
    ASSERT_NE(leave, nullptr);
    // Had no new dialog opened, the top one would still be the buy dialog, and the press on its
    // left button further down would buy the spade.
    ASSERT_NE(leave, buy);
    frames().runFor(1);
    const int at = w->getPercent();
    press(leave->getLeftButton());
    frames().runFor(3);
    EXPECT_EQ(w->getPercent(), at) << "the hero stays at the box";
    EXPECT_EQ(w->getCurrentHandler(), spade);
    EXPECT_NE(dialog->getParent(), nullptr);
    EXPECT_TRUE(server.received(ExploreWindow::kExitRequest).empty());

    // Still answerable: the buy dialog closes, Cancel gives the box up and the walk goes to the next stop.
    press(buy->getCloseButton());
    frames().runFor(1);
    press(dialog->getLeftButton());
    EXPECT_EQ(eventAt(901)->getState(), 4);
    ASSERT_TRUE(until([&] { return handler<Event6503>(w) != nullptr && handler<Event6503>(w)->getDialog() != nullptr; }, 600));
    CommonDialog* silver = handler<Event6503>(w)->getDialog();
    const Held keepSilver(silver);

    // A late end of the box given up, told while the silver box plays, changes nothing.
    const int atSilver = w->getPercent();
    // goOnMove works on the manager's current event. Setting it to 901, which is already over,
    // imitates an end that arrives late, while the handler on screen belongs to 903.
    EventInfoManager::getInstance()->setCurrentEvent(eventAt(901));
    EventInfoManager::getInstance()->goOnMove();
    frames().runFor(1);
    EXPECT_NE(handler<Event6503>(w), nullptr) << "the silver box still plays";
    EXPECT_EQ(w->getPercent(), atSilver);
    EXPECT_NE(silver->getParent(), nullptr);
    // The silver box's end, told again by the battle's way back, starts one walk only.
    EventInfoManager::getInstance()->setCurrentEvent(eventAt(903));
    press(silver->getLeftButton());
    EventInfoManager::getInstance()->goOnMove();
    frames().step();
    const auto walks = [w] {
        int n = 0;
        // A walk may run on the hero or on the near layer, so the actions tagged as moves are
        // added up over both. A walk started twice would make the sum 2.
        for (engine::Node* node : {w->getHero(), w->getNearLayer()}) {
            for (engine::Action* a : engine::Director::getInstance()->getActionManager()->getActionsOfTarget(node)) {
                n += a->getTag() == ExploreWindow::kMoveTag;
            }
        }
        return n;
    };
    EXPECT_EQ(walks(), 1);
    EXPECT_TRUE(until([&] { return handler<Event6517>(w) != nullptr; }, 1200)) << "the ground box at 85";

    // A handler destroyed with its dialog open takes the dialog with it.
    WindowManager::getInstance()->closeAllWindow();
    frames().runFor(0.2);
    events(5002, {{1, 901}});
    adventure(5002, 0, 0);
    ExploreWindow* again = open();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(until([&] { return handler<Event6501>(again) != nullptr && handler<Event6501>(again)->getDialog() != nullptr; }, 600));
    CommonDialog* orphan = handler<Event6501>(again)->getDialog();
    const Held keepOrphan(orphan);
    // The window is taken away without closing the dialog first, so the dialog can only go because
    // its handler goes.
    again->removeWindowFromParent();
    frames().runFor(0.5);
    EXPECT_EQ(orphan->getParent(), nullptr) << "no dialog left without its handler";
}

TEST_F(TreasureTest, TheTutorialHandAndGreyCancelOnlyOnTheSpadeUpToStage110) {
    // The second and third cases each differ from the first in one value, the stage or the box, so
    // both conditions are shown to be needed for the hand and the grey button.
    struct Case { int k; int stage; bool shown; } cases[] = {{1, 110, true}, {1, 111, false}, {3, 110, false}};
    for (const Case& c : cases) {
        myAccount->setNewuser(c.stage, false, false);
        ExploreWindow* w = playAt({1, 600 + c.k});
        ASSERT_NE(w, nullptr);
        auto* box = dynamic_cast<ItemBoxEvent*>(w->getCurrentHandler());
        ASSERT_TRUE(until([&] { return box->getDialog() != nullptr; }));
        CommonDialog* dialog = box->getDialog();
        const Held keep(dialog);
        frames().runFor(1);  // slid in
        EXPECT_EQ(dialog->getLeftButton()->getIsGray(), c.shown) << c.k << " at " << c.stage;
        EXPECT_EQ(ArrowsSprite::getInstance()->isShowArrow(), c.shown) << c.k << " at " << c.stage;
        if (c.shown) {
            EXPECT_EQ(ArrowsSprite::getInstance()->getHand()->getParent(), dialog->getContent());
        }
        // The hand belongs to a single shared instance that outlives the window. Left standing, it
        // would make the next pass see an arrow where none is expected.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.2);
    }
}

// The order is story, dialog, answer, story, battle. The fight request is checked to be absent
// until the second story has closed and the delay has run out.
TEST_F(TreasureTest, TheGuardedBoxTellsItsStoryTwiceAndGoesIntoTheBattleASecondLater) {
    server.on(EventBase::kOpenBoxRequest, [this](const auto&, auto& conn) { server.reply(conn, EventBase::kOpenBoxReply); });
    give(kSpade, 1);
    ExploreWindow* w = playAt({1, 702, 0, {}, "[]"});
    ASSERT_NE(w, nullptr);
    auto* box = handler<Event6502>(w);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(until([&] { return story(w) != nullptr; })) << "say id 0 before the dialog";
    EXPECT_EQ(box->getDialog(), nullptr);
    story(w)->onCloseSayDialog();
    frames().step();
    ASSERT_NE(box->getDialog(), nullptr);
    CommonDialog* dialog = box->getDialog();
    const Held keep(dialog);
    tap(dialog, dialog->getRightButton());
    ASSERT_TRUE(until([&] { return dialog->getParent() == nullptr; }));
    EXPECT_EQ(held(kSpade), 0);
    EXPECT_EQ(eventAt(702)->getState(), 0) << "the answer is not read";
    ASSERT_TRUE(until([&] { return story(w) != nullptr; })) << "say id 0 again once the box is open";
    EXPECT_EQ(sent(EventBase::kFightRequest, 0), 0u);
    story(w)->onCloseSayDialog();
    // The two waits lie on either side of the 1 s delay: after 0.8 s nothing may have started, and
    // after 0.8 + 0.4 = 1.2 s the battle must be running.
    frames().runFor(0.8);
    EXPECT_TRUE(server.received(EventBase::kFightRequest).empty()) << "the battle waits 1 s";
    EXPECT_EQ(runningBattle(), nullptr);
    frames().runFor(0.4);
    EXPECT_NE(runningBattle(), nullptr);
    ASSERT_TRUE(until([&] { return !server.received(EventBase::kFightRequest).empty(); }));
    EXPECT_EQ(server.received(EventBase::kFightRequest).back().body, body({702}));
    EXPECT_EQ(eventAt(702)->getState(), 1);
    runningBattle()->removeFromParent();
}

TEST_F(TreasureTest, AnUnansweredOpenBoxEndsInTheNetworkErrorWithTheItemKept) {
    give(kSpade, 1);
    ExploreWindow* w = playAt({1, 601});
    ASSERT_NE(w, nullptr);
    auto* box = handler<Event6501>(w);
    ASSERT_TRUE(until([&] { return box->getDialog() != nullptr; }));
    CommonDialog* dialog = box->getDialog();
    const Held keep(dialog);
    tap(dialog, dialog->getRightButton());
    ASSERT_TRUE(until([&] { return !server.received(EventBase::kOpenBoxRequest).empty(); }));
    // The sum is 61 s. until counts frames, so at 30 frames a second the limit below is 61 x 30 =
    // 1830 frames, plus 60 frames to spare.
    const int seconds = 30 + 30 + 1;  // GLOBAL_NETWORK_MESSAGE2_TIMEOUT + 30
    ASSERT_TRUE(until([&] { return !MsgError::records().empty(); }, seconds * 30 + 60));
    frames().runFor(1);
    EXPECT_TRUE(EventInfoManager::getInstance()->getIsPause());
    EXPECT_TRUE(w->getIsPaused()) << "the walk is frozen";
    EXPECT_FALSE(dialog->getLeftButton()->isVisible()) << "the buttons stay hidden";
    EXPECT_FALSE(dialog->getRightButton()->isVisible());
    // The item is used up by the answer alone, so a request that fails leaves both the spade and
    // the event's state as they were.
    EXPECT_EQ(held(kSpade), 1) << "not consumed";
    EXPECT_EQ(eventAt(601)->getState(), 0);
}

TEST_F(TreasureTest, TheBagTellsItsEndAsItFallsAndTheGroundBoxAsItOpens) {
    const int gems = myAccount->getGems();
    ExploreWindow* w = playAt({1, 605, 0, {1000, 1001, 7}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(eventAt(605)->getState(), 2) << "327171 goes out as the bag starts to fall";
    // The request waits its turn in the connection's send queue, which writes one frame per 0.1 s of the
    // game's clock; the hero stops only 0.2 s into the fall, so it is still walking once it is written.
    const auto queued = [&] {
        // The end request counts as unsent while it is in the queue, and so does any parked frame,
        // whatever its message is.
        for (std::size_t i = 0; i < connection->queuedFrames(); ++i) {
            if (connection->queuedFrame(i)->getMsgId() == EventBase::kEndEventRequest) return true;
        }
        return connection->hasParkedFrame();
    };
    // Small steps stop the game's clock soon after the frame has been written, so the hero is
    // still walking below. The limit of 600 steps is 10 s of game time, and the next line tells a
    // sent request from a limit reached.
    for (int i = 0; i < 600 && queued(); ++i) frames().step(1.f / 60);
    ASSERT_FALSE(queued());
    EXPECT_FALSE(w->getIsEventing());
    // No frame is stepped during this wait, so however long the server takes, the hero gets no
    // nearer to his stop.
    ASSERT_TRUE(server.waitFor(EventBase::kEndEventRequest, std::chrono::seconds(60)));
    EXPECT_EQ(server.received(EventBase::kEndEventRequest).back().body, body({605}));
    EXPECT_FALSE(w->getIsEventing());
    frames().runFor(0.3);
    EXPECT_TRUE(w->getIsEventing()) << "stopHeroMove stops the hero";
    EXPECT_EQ(myAccount->getGems(), gems) << "nothing before \"open\"";
    // With the 0.3 s above this makes 1.6 s of the fall and the opening, after which the 7 gems of
    // the event's reward have been paid.
    frames().runFor(1.3);
    EXPECT_EQ(myAccount->getGems(), gems + 7) << "\"open\" has completed";
    EXPECT_TRUE(until([&] { return w->getCurrentHandler() == nullptr; })) << "and the event ends";
    WindowManager::getInstance()->closeAllWindow();
    frames().runFor(0.2);

    ExploreWindow* g = playAt({2, 717});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(until([&] { return story(g) != nullptr; }));
    EXPECT_EQ(sent(EventBase::kEndEventRequest, 1), 1u) << "not before the story line";
    EXPECT_EQ(running(g->getEventNodes().at(50)), "idle");
    // No frame is stepped between closing the line and the two checks below, so the trigger
    // animation and the new state must come from the closing call itself.
    story(g)->onCloseSayDialog();
    EXPECT_EQ(running(g->getEventNodes().at(50)), "trigger");
    EXPECT_EQ(eventAt(717)->getState(), 2);
    ASSERT_TRUE(until([&] { return server.received(EventBase::kEndEventRequest).size() == 2; }));
    EXPECT_EQ(server.received(EventBase::kEndEventRequest).back().body, body({717}));
}

}  // namespace
}  // namespace adventure_test
