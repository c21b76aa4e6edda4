// The handler family made by the window for each kind, and a quest with one event of every kind walked to its end through the fake game server.
#include "EventHandlersFixture.h"

#include "Net/CMessage.h"
#include "Scene/FightScene/PetBattleCompleted.h"
#include "serving/Frame.h"

#include <map>
#include <typeindex>

namespace adventure_test {
namespace {

using FamilyTest = HandlerTest;

// Each kind is played alone at location 50 of quest 5001. playAt returns as soon as a handler
// exists, so the timelines read here are those running right after it was made. A null hero or
// node in a row means that timeline is not checked for the kind.
TEST_F(FamilyTest, EveryKindMakesItsOwnHandlerWhoseConstructorStartsIt) {
    struct Case { int k; std::type_index type; const char* hero; const char* node; } cases[] = {
        {1, typeid(Event6501), "adventure_question", "idle"}, {2, typeid(Event6502), "adventure_question", "idle"},
        {3, typeid(Event6503), "adventure_question", "idle"}, {4, typeid(Event6504), "adventure_question", "idle"},
        {5, typeid(Event6505), nullptr, "trigger"},            {6, typeid(Event6506), nullptr, "walk"},
        {7, typeid(Event6507), nullptr, "walk"},               {8, typeid(Event6508), nullptr, "trigger"},
        {9, typeid(Event6509), "adventure_scare_big", "trigger"}, {10, typeid(Event6510), "adventure_question", "idle"},
        {11, typeid(Event6511), nullptr, "trigger"},           {12, typeid(Event6512), nullptr, "trigger"},
        {13, typeid(Event6513), nullptr, nullptr},             {14, typeid(Event6514), "adventure_question", "idle"},
        {15, typeid(Event6515), "adventure_question", "trigger"}, {16, typeid(Event6516), "adventure_question", "trigger"},
        {17, typeid(Event6517), "adventure_question", "idle"},
    };
    for (const Case& c : cases) {
        // The server's record grows over the cases, so kind 13 is measured against the count taken
        // before its window opens.
        const std::size_t ends = server.received(EventBase::kEndEventRequest).size();
        // The story line keeps the told event open long enough to be seen.
        ExploreWindow* w = playAt({1, (c.k == 13 ? 700 : 600) + c.k});
        ASSERT_NE(w, nullptr);
        EventBase* made = w->getCurrentHandler();
        ASSERT_NE(made, nullptr) << c.k;
        // typeid on the dereferenced pointer gives the exact dynamic class. A handler derived from
        // the expected class would fail here, where a dynamic_cast would accept it.
        EXPECT_EQ(std::type_index(typeid(*made)), c.type) << c.k;
        if (c.hero != nullptr) {
            EXPECT_EQ(running(w->getHero()), c.hero) << c.k;
        }
        if (c.node != nullptr) {
            EXPECT_EQ(running(w->getEventNodes().at(50)), c.node) << c.k;
        }
        if (c.k == 13) {
            EXPECT_TRUE(until([&] { return server.received(EventBase::kEndEventRequest).size() == ends + 1; })) << "onStart tells the end";
        }
        // The window must go before the next case opens its own, and the short run gives the
        // closing some frames.
        WindowManager::getInstance()->closeAllWindow();
        frames().runFor(0.2);
    }
}

TEST_F(FamilyTest, AQuestWithEveryKindWalksToItsEnd) {
    // Kind k at 5k; the odd kinds have their scene file, the even ones none.
    std::vector<Row> list;
    // The first field is the ueid and the second the eiid, so kind 4 is user event 4 of event 904
    // at location 20. The reward triple is one gem, which makes the gem total at the end a count
    // of credited events.
    for (int k = 1; k <= 17; ++k) list.push_back({k, 900 + k, 0, {1000, 1001, 1}, "[]"});
    events(5002, list);
    adventure(5002, 0, 0);
    // Two spades and one key of each sort make four tools for the four box requests awaited below.
    // The counts are checked to be back at 0 at the end.
    give(kSpade, 2);
    give(kSilverKey, 1);
    give(kGoldKey, 1);
    // The box answers name the event and finish it with its third reward earned.
    server.on(EventBase::kOpenBoxRequest, [this](const engine::test::Frame& frame, auto& conn) {
        // The request body is a leading word, which is skipped, and then the eiid. Request 904 is
        // answered for ueid 904 - 900 = 4, matching the rows listed above.
        engine::test::BodyReader r(frame.body);
        r.u32();
        const int key = r.i32().value_or(0);
        FUNCTION::mUserEvent answer;
        auto* row = answer.add_eventlist();
        row->set_ueid(key - 900);
        row->set_qiid(5002);
        row->set_state(3);
        row->set_get1type(1000), row->set_get1id(1001), row->set_get1value(1);
        server.reply(conn, EventBase::kOpenBoxReply, openBoxAnswer(key, answer));
    });
    const int gems = myAccount->getGems();
    ExploreWindow* w = open();
    ASSERT_NE(w, nullptr);
    std::map<int, int> foughtAt;  // eiid -> state when its battle opened
    // The cap of 6000 turns keeps a stuck walk from hanging the test; the assertion after the loop
    // then reports how far it came.
    for (int i = 0; i < 200 * 30 && !w->getIsFinished(); ++i) {
        until([] { return false; }, 1);  // one frame, with the socket threads' turn before it
        EventBase* h = w->getCurrentHandler();
        // Between stops the handler may be null, and dynamic_cast then yields null too, so dialog
        // stays null and no tap is tried.
        CommonDialog* dialog = nullptr;
        if (auto* box = dynamic_cast<ItemBoxEvent*>(h)) dialog = box->getDialog();
        if (auto* npc = dynamic_cast<Event6510*>(h)) dialog = npc->getDialog();
        // tap runs a second of frames before it releases the button, so such a turn takes longer
        // than one frame.
        if (dialog != nullptr && dialog->getRightButton()->isVisible()) tap(dialog, dialog->getRightButton());
        if (FightScene* battle = runningBattle()) {
            EventInfo* fought = EventInfoManager::getInstance()->getCurrentEvent();
            ASSERT_NE(fought, nullptr);
            foughtAt[fought->getEiid()] = fought->getState();
            // The scene has to lose the battle before the walk goes on, or the next turn would
            // find the same one and leave it again.
            battle->removeFromParent();
            EventInfoManager::getInstance()->goOnMove();  // as the battle's leaving does
        }
    }
    ASSERT_TRUE(w->getIsFinished()) << "at " << w->getPercent() << "%";
    // Requests arrive through the socket threads, so the wait uses lower bounds. The further 0.3 s
    // lets surplus requests come in before the exact comparisons.
    EXPECT_TRUE(until([&] {
        return server.received(EventBase::kOpenBoxRequest).size() >= 4 && server.received(EventBase::kEndEventRequest).size() >= 6 &&
               server.received(EventBase::kFightRequest).size() >= 8;
    })) << "four boxes, six told ends, eight battles";
    frames().runFor(0.3);
    // What each kind asks of the server, and the state it leaves.
    struct Expect { int k; int request; int use; int state; } expected[] = {
        {1, 327170, 1, 3},  {2, 327174, -1, 1}, {3, 327170, 1, 3},  {4, 327170, 1, 3},  {5, 327171, -1, 2},  {6, 327174, -1, 1},
        {7, 327174, -1, 1}, {8, 327174, -1, 1}, {9, 327174, -1, 1}, {10, 327174, -1, 1}, {11, 327174, -1, 1}, {12, 327174, -1, 1},
        {13, 327171, -1, 2}, {14, 327171, -1, 2}, {15, 327171, -1, 2}, {16, 327171, -1, 2}, {17, 327171, -1, 2},
    };
    int credited = 0;
    for (const Expect& e : expected) {
        const int eiid = 900 + e.k;
        EXPECT_EQ(eventAt(eiid)->getState(), e.state) << "kind " << e.k;
        // A use of -1 means the body carries the eiid alone: kind 5 sends {905}, while kind 1
        // sends {901, 1}. Counting whole-body matches catches a request sent twice as well as one
        // not sent.
        const std::vector<uint8_t> want = e.use < 0 ? body({eiid}) : body({eiid, e.use});
        int found = 0;
        for (const auto& m : server.received(static_cast<uint32_t>(e.request))) found += m.body == want;
        EXPECT_EQ(found, 1) << "kind " << e.k << " sends " << e.request;
        const bool battle = e.request == EventBase::kFightRequest || e.k == 2;
        EXPECT_EQ(foughtAt.count(eiid), battle ? 1u : 0u) << "kind " << e.k;
        // With eight battles, nine of the seventeen kinds are credited here, so the gems must have
        // grown by 9.
        credited += battle ? 0 : 1;
    }
    EXPECT_EQ(server.received(EventBase::kFightRequest).size(), foughtAt.size());
    EXPECT_EQ(myAccount->getGems() - gems, credited) << "every told or opened event credits its reward, shown or not";
    EXPECT_EQ(held(kSpade), 0);
    EXPECT_EQ(held(kSilverKey), 0);
    EXPECT_EQ(held(kGoldKey), 0);
}

}  // namespace
}  // namespace adventure_test
