// User event tests: merging and replacing lists by their flag, research and game-function unlocks by state, the pushed list and its adventure window, applied only by the player's own manager, listening whichever of account and connection comes first, teardown without a connection.
#include <gtest/gtest.h>

#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Model/GameFunctionManager.h"
#include "Model/ResearchManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Net/DispatchMessageManager.h"
#include "SocialTestEnv.h"
#include "UI/WindowManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace social_test {
namespace {

using model_test::n;
using model_test::NoteLog;

// Builds a list message from triples. Rows keep the order given, which matters to the tests that
// check which event comes first.
FUNCTION::mUserEvent events(std::initializer_list<std::array<int, 3>> list) {  // ueid, eiid, state
    FUNCTION::mUserEvent m;
    for (const auto& [ueid, eiid, state] : list) {
        auto* r = m.add_eventlist();
        r->set_ueid(ueid);
        r->set_eiid(eiid);
        // Event 503 belongs to quest 41 and the others to quest 40. Lookups by quest 40 therefore
        // find 501 and 502 but not 503.
        r->set_qiid(eiid == 503 ? 41 : 40);
        r->set_state(state);
        r->set_enemy("[]");
    }
    return m;
}

class UserEventTest : public SocialEnv {
protected:
    // The model goes first, while the connection its managers listen on can still exist. The
    // connection and the event info are shared by the whole process, so they are destroyed here to
    // give the next test a start without them.
    void TearDown() override {
        clearModel();
        DispatchMessageManager::destroy_dmm();
        EventInfoManager::destroy();
        SocialEnv::TearDown();
    }
    // Counts by type among the open windows, so other windows do not disturb the result.
    static int exploreWindows() {
        int count = 0;
        for (BaseWindow* w : WindowManager::getInstance()->getWindows()) count += dynamic_cast<ExploreWindow*>(w) ? 1 : 0;
        return count;
    }
    // Tests that dispatch or check pushed lists call this first, so that a scene is there when an
    // adventure window may open.
    void runScene() {
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frames().step();
    }
};

TEST_F(UserEventTest, UnflaggedListsMergeByEiid) {
    UserEventManager manager;
    manager.initData(events({{1, 501, 0}, {2, 502, 0}}), false);
    // The second list has the same eiids with new ueids. It updates the two records instead of
    // adding to them, so the size stays 2 and event 501 goes from ueid 1 to 3.
    manager.initData(events({{3, 501, 1}, {4, 502, 1}}), false);
    ASSERT_EQ(manager.getUserEvents().size(), 2u);
    EXPECT_EQ(manager.getUserEventByEiid(501)->getUeid(), 3);
    EXPECT_EQ(manager.getUserEventByEiid(501)->getLocUserEvent().etid, 7);  // linked
    EXPECT_EQ(manager.getUserEventByEiid(501)->getEtid(), 0);              // left as it was
    EXPECT_EQ(manager.getUserEventByQiid(40).size(), 2u);
}

TEST_F(UserEventTest, FlaggedListReplacesThePreviousFlaggedOnes) {
    UserEventManager manager;
    manager.initData(events({{1, 501, 0}}), false);
    // Event 501 is already held without the flag, yet the flagged one becomes a record of its own:
    // one old plus two new makes three.
    manager.initData(events({{2, 501, 0}, {3, 503, 0}}), true);
    EXPECT_EQ(manager.getUserEvents().size(), 3u);  // flagged events are always new
    // With true the search looks at flagged events only, so it passes over the older unflagged
    // 501.
    UserEvent* byUserEvent = manager.getUserEventByEiid(501, true);
    ASSERT_NE(byUserEvent, nullptr);
    EXPECT_EQ(byUserEvent->getEtid(), 501);  // quest 40 addresses by user event
    EXPECT_EQ(byUserEvent->getLocUserEvent().location, 2);
    EXPECT_EQ(manager.getUserEventByEiid(503, true)->getEtid(), 9);  // quest 41: the row's type
    EXPECT_EQ(manager.getUserEventByEiid(501), byUserEvent);         // the last one

    // An empty flagged list still replaces: both flagged events go and the unflagged 501 stays.
    manager.initData(FUNCTION::mUserEvent(), true);
    ASSERT_EQ(manager.getUserEvents().size(), 1u);
    EXPECT_FALSE(manager.getUserEvents().front()->isKingdom());
    // The remaining event has quest 40 from the builder, so removing by quest empties the list.
    manager.removeUserEventByQiid(40);
    EXPECT_TRUE(manager.getUserEvents().empty());
}

TEST_F(UserEventTest, StatesTwoToFourUnlockTheRowsResearchThenItsGameFunctions) {
    GameFunctionManager* functions = account()->getPGameFunctionManager();
    ResearchManager* research = account()->getPResearchManager();
    UserEventManager manager;
    // State 3 would unlock, but it is set before the event is linked to its table row, so there is
    // nothing to open. The next two checks hold this.
    manager.initData(events({{1, 501, 3}}), false);  // not linked yet when the state is set
    EXPECT_EQ(functions->getUserGameFunctionForGfid(6001)->getNew(), 0);
    EXPECT_EQ(research->getResearchInfoLevelForRiid(801), nullptr);
    UserEvent* event = manager.getUserEventByEiid(501);
    // 0 and 1 lie below the unlocking range of 2 to 4, and 5 lies just above it.
    for (int state : {0, 1, 5}) {
        NoteLog log({"account_game_function", "airchangenum"});
        event->setState(state);
        EXPECT_TRUE(log.notes().empty()) << state;
    }
    EXPECT_EQ(research->getResearchInfoLevelForRiid(801), nullptr);

    // Research 801 opens first (a new record and its badge); 802 has no level rows: nothing.
    NoteLog first({"account_game_function", "airchangenum"});
    // The same state 3 now unlocks, because the event is linked and setState acts on its row. The
    // order of the notes shows the research badge before the two game functions.
    event->setState(3);
    EXPECT_EQ(first.notes(), (std::vector{n("airchangenum", 3), n("account_game_function", 6001),
                                          n("account_game_function", 6003)}));
    ZQResearchInfoLevel* opened = research->getResearchInfoLevelForRiid(801);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getResearchLevel()->getRlid(), 8011);
    EXPECT_EQ(research->getResearchInfoLevelForRiid(802), nullptr);
    EXPECT_EQ(research->getResearchInfoLevelVector().size(), 1u);

    // Both fields are reset by hand, so the checks below prove that the unlock sets state back to
    // 0 and new to 1. The missing airchangenum note shows that no badge is sent for a record
    // already held.
    for (int state : {2, 4}) {  // held: opened again, no second record or badge
        opened->setState(1);
        opened->setNew(0);
        NoteLog log({"account_game_function", "airchangenum"});
        event->setState(state);
        EXPECT_EQ(log.notes(), (std::vector{n("account_game_function", 6001), n("account_game_function", 6003)})) << state;
        EXPECT_EQ(opened->getState(), 0) << state;
        EXPECT_EQ(opened->getNew(), 1) << state;
    }
    EXPECT_EQ(research->getResearchInfoLevelVector().size(), 1u);
    EXPECT_EQ(functions->getUserGameFunctionForGfid(6001)->getNew(), 1);
    // Function 6002 got no note above and stays untouched, so a row opens only its own functions.
    EXPECT_EQ(functions->getUserGameFunctionForGfid(6002)->getNew(), 0);
}

TEST_F(UserEventTest, EveryManagerListensButOnlyThePlayersOwnAppliesThePushedList) {
    runScene();
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    // Creates the visited account next to the player's, so two managers listen on one connection
    // and both receive the frame below.
    AccountManager::getInstance()->resetVisitAccout();
    EXPECT_TRUE(connection->hasMsgListener(myAccount->getPuserEventManager()));
    EXPECT_TRUE(connection->hasMsgListener(visitAccount->getPuserEventManager()));

    // The frame holds a zero word, the body size twice, and then the encoded list. The list starts
    // with 502 although 501 is the lower id.
    auto frame = Bytes().word(0).raw([] {
        const std::string s = MessageCodec::encode(events({{8, 502, 0}, {9, 501, 0}}));
        return Bytes().word(static_cast<int64_t>(s.size())).word(static_cast<int64_t>(s.size())).raw(s).bytes();
    }()).frame(UserEventManager::kEventListId);
    // Marks a start that is waiting for its answer. Applying the list must clear the mark, as
    // checked below.
    myAccount->setIsReqQuest(true);
    connection->dispatchMessage(frame.get());
    EXPECT_EQ(exploreWindows(), 1);
    EXPECT_EQ(myAccount->getPuserEventManager()->getUserEvents().size(), 2u);
    EXPECT_TRUE(visitAccount->getPuserEventManager()->getUserEvents().empty()) << "never the visited account's";
    EXPECT_FALSE(myAccount->getIsReqQuest());
    EXPECT_EQ(EventInfoManager::getInstance()->getQiid(), 40);
    EXPECT_EQ(EventInfoManager::getInstance()->getCpid(), 4);
    // The first event follows the order of the list, not the lowest id: 502 came first.
    EXPECT_EQ(EventInfoManager::getInstance()->firstEiid, 502);
    WindowManager::getInstance()->closeAllWindow();
    frames().step();
}

TEST_F(UserEventTest, ARepeatedListChangesNothingWhileItsAdventureRuns) {
    runScene();
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    // Called only for its effect: it creates the account that myAccount points to.
    AccountManager::getInstance();
    UserEventManager* manager = myAccount->getPuserEventManager();
    // Encodes a list into a frame of the layout the listener expects: zero, size, size, body.
    const auto frameOf = [](const FUNCTION::mUserEvent& list) {
        const std::string s = MessageCodec::encode(list);
        return Bytes().word(0).word(static_cast<int64_t>(s.size())).word(static_cast<int64_t>(s.size())).raw(s).frame(
            UserEventManager::kEventListId);
    };
    auto first = frameOf(events({{8, 502, 0}}));
    myAccount->setIsReqQuest(true);
    connection->dispatchMessage(first.get());
    ASSERT_EQ(exploreWindows(), 1);
    // State 4 and the zero below are markers. The repeated list carries state 0 and event 502, so
    // applying it again would overwrite both.
    manager->getUserEventByEiid(502)->setState(4);  // played since
    EventInfoManager::getInstance()->firstEiid = 0;

    auto again = frameOf(events({{8, 502, 0}}));
    // No start is waiting now, since the first list cleared the mark, and the window is open.
    // Under these two conditions the list is ignored.
    connection->dispatchMessage(again.get());
    EXPECT_EQ(exploreWindows(), 1);
    EXPECT_EQ(manager->getUserEventByEiid(502)->getState(), 4);
    EXPECT_EQ(EventInfoManager::getInstance()->firstEiid, 0) << "the running adventure is not set up again";

    // A start that waits takes its answer even over the open window.
    myAccount->setIsReqQuest(true);
    auto asked = frameOf(events({{8, 502, 0}}));
    connection->dispatchMessage(asked.get());
    // This time the list is applied: the mark is cleared and the state falls from 4 back to the 0
    // in the message.
    EXPECT_FALSE(myAccount->getIsReqQuest());
    EXPECT_EQ(manager->getUserEventByEiid(502)->getState(), 0);
    WindowManager::getInstance()->closeAllWindow();
    frames().step();
}

TEST_F(UserEventTest, PushedListWithoutRowsOrWithBadCountsOpensNothing) {
    runScene();
    DispatchMessageManager::getInstance();
    AccountManager::getInstance();
    UserEventManager* manager = myAccount->getPuserEventManager();
    // One event is held beforehand. Each bad frame would bring in 502, so a size of 2 would show
    // that a broken body had been read.
    manager->initData(events({{1, 501, 0}}), false);
    const std::string body = MessageCodec::encode(events({{2, 502, 0}}));
    const auto size = static_cast<int64_t>(body.size());
    // In order: no rows, a missing count, only one of the two counts, counts that disagree,
    // negative counts, counts one byte past the body, and the largest 32-bit count. None of them
    // may change the list.
    const Bytes cases[] = {
        Bytes().word(0).word(0).word(0),
        Bytes().word(0),
        Bytes().word(0).word(size).raw(body),
        Bytes().word(0).word(size).word(size - 1).raw(body),
        Bytes().word(0).word(-1).word(-1).raw(body),
        Bytes().word(0).word(size + 1).word(size + 1).raw(body),
        Bytes().word(0).word(0x7fffffff).word(0x7fffffff).raw(body),
    };
    for (const Bytes& c : cases) {
        auto frame = c.frame(UserEventManager::kEventListId);
        // Calls the manager directly, so the result does not depend on how the connection passes
        // frames on.
        manager->dispatchMsg(frame.get());
        EXPECT_EQ(manager->getUserEvents().size(), 1u);
    }
    // The body and both counts are valid here; only the message id differs, so the id alone must
    // make the manager ignore it.
    auto other = Bytes().word(0).word(size).word(size).raw(body).frame(UserEventManager::kEventListId + 1);
    manager->dispatchMsg(other.get());
    EXPECT_EQ(manager->getUserEvents().size(), 1u);
    EXPECT_EQ(exploreWindows(), 0);
}

TEST_F(UserEventTest, TeardownNeverBuildsAConnection) {
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    AccountManager::getInstance();
    UserEventManager* manager = myAccount->getPuserEventManager();
    EXPECT_TRUE(connection->hasMsgListener(manager));
    manager->removeDisp();
    EXPECT_FALSE(connection->hasMsgListener(manager));
    // A second removal must do no harm, since the manager is no longer registered.
    manager->removeDisp();

    // Deletes the account and its managers, so manager must not be used after this line. The new
    // account then registers on the connection that is still there.
    AccountManager::clearAccountManager();
    AccountManager::getInstance();
    EXPECT_TRUE(connection->hasMsgListener(myAccount->getPuserEventManager()));
    DispatchMessageManager::destroy_dmm();
    // The connection is already gone when the account is torn down. Its managers must leave
    // without asking for the instance, because getInstance() would build a new one; peekInstance()
    // only looks.
    AccountManager::clearAccountManager();
    EXPECT_EQ(DispatchMessageManager::peekInstance(), nullptr);

    AccountManager::getInstance();  // no connection yet: the account does not make one
    EXPECT_EQ(DispatchMessageManager::peekInstance(), nullptr);
    AccountManager::clearAccountManager();
    EXPECT_EQ(DispatchMessageManager::peekInstance(), nullptr);
}

TEST_F(UserEventTest, AConnectionMadeAfterTheAccountStillDeliversThePushedList) {
    runScene();
    AccountManager::getInstance();
    UserEventManager* manager = myAccount->getPuserEventManager();
    // Listening means being willing to listen: it is true although no connection exists yet.
    EXPECT_TRUE(manager->isListening());
    UserEventManager ownerless;  // of no account: listens, applies nothing

    // Creating the connection picks up the managers that were already waiting, without any call
    // from the account.
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    EXPECT_TRUE(connection->hasMsgListener(manager));
    auto frame = Bytes().word(0).raw([] {
        const std::string s = MessageCodec::encode(events({{8, 502, 0}}));
        return Bytes().word(static_cast<int64_t>(s.size())).word(static_cast<int64_t>(s.size())).raw(s).bytes();
    }()).frame(UserEventManager::kEventListId);
    connection->dispatchMessage(frame.get());
    EXPECT_EQ(manager->getUserEvents().size(), 1u);
    EXPECT_TRUE(ownerless.getUserEvents().empty());
    EXPECT_EQ(exploreWindows(), 1);
    WindowManager::getInstance()->closeAllWindow();
    frames().step();

    // A later connection takes the listener too; one stopped with removeDisp stays stopped.
    DispatchMessageManager::destroy_dmm();
    EXPECT_TRUE(DispatchMessageManager::getInstance()->hasMsgListener(manager));
    // Ends the willingness to listen itself, not just the registration on the present connection,
    // so the next connection does not pick this manager up.
    manager->removeDisp();
    EXPECT_FALSE(manager->isListening());
    DispatchMessageManager::destroy_dmm();
    EXPECT_FALSE(DispatchMessageManager::getInstance()->hasMsgListener(manager));
    // The ownerless manager was never stopped, so it follows to the new connection. Stopping one
    // manager leaves the others listening.
    EXPECT_TRUE(DispatchMessageManager::getInstance()->hasMsgListener(&ownerless));
}

}  // namespace
}  // namespace social_test
