// MsgManagerBase on stepped frames: send pump, parked frames, awaited replies, watches and listener changes; its tunables from the data keeper.
#include "Foundation/NetGlobals.h"
#include "Foundation/ScDataManager.h"
#include "Net/CMessage.h"
#include "Net/MsgError.h"
#include "Net/MsgManagerBase.h"

#include "support/harness/EngineEnv.h"
#include "support/harness/Touches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// The manager with its socket write replaced: records what it wrote, or fails on request.
class RecordingManager : public MsgManagerBase {
public:
    RecordingManager() = default;
    bool failWrites = false;
    std::vector<int> written;  // ids, in write order

protected:
    // Stands in for the socket write. Returning false makes the base treat the frame as unsent,
    // and a queued frame is then parked; a failed write leaves no trace in written.
    bool writeFrame(CMessage& m) override {
        if (failWrites) return false;
        m.FormatMsg();
        written.push_back(m.getMsgId());
        return true;
    }
};

class Listener : public DispatchMessageListener {
public:
    std::function<void(CMessage*)> onMessage;
    std::function<void(long)> onFailed;
    std::vector<int> seen;
    std::vector<long> failed;

    void dispatchMsg(CMessage* m) override {
        // The id is recorded before the hook runs, so a hook that removes or re-registers this
        // listener doesn't lose the entry.
        seen.push_back(m->getMsgId());
        if (onMessage) onMessage(m);
    }
    void sendMessageFailed(long requestId, SendMessageFailedType why) override {
        EXPECT_EQ(why, kSendFailedNoReply);
        failed.push_back(requestId);
        if (onFailed) onFailed(requestId);
    }
};

class MsgManagerTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        // The lookup reads globals_ through this fixture, so TearDown has to clear it before the
        // fixture goes. An unknown key is returned unchanged.
        NetGlobals::setLookup([this](const std::string& key) {
            const auto it = globals_.find(key);
            return it != globals_.end() ? it->second : key;
        });
        MsgError::clearRecords();
        manager_ = new RecordingManager();
        // Puts the manager in its connected state without a socket, which gets the send pump
        // running.
        manager_->connectOK();
    }
    void TearDown() override {
        manager_->release();
        NetGlobals::setLookup(nullptr);
        MsgError::clearRecords();
        EngineEnv::TearDown();
    }

    // Steps whole seconds of game time.
    void seconds(double s) { frames().runFor(s); }

    static CMessage* frame(int id) { return new CMessage(id); }

    CMessage received(int id) {
        CMessage m;
        // Builds a bare header: the length 8, then the id, both little-endian. Id 391780 is
        // 0x05FA64 and becomes the bytes 64 FA 05 00. The top byte is fixed at 0, so ids must lie
        // between 0 and 0xFFFFFF. There is no leading word or body to read.
        const std::vector<char> bytes = {8, 0, 0, 0, static_cast<char>(id & 0xFF), static_cast<char>((id >> 8) & 0xFF),
                                         static_cast<char>((id >> 16) & 0xFF), 0};
        m.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
        return m;
    }

    void dispatch(int id) {
        // The message is local to this call, so listeners may use the pointer during the dispatch
        // but must not keep it.
        CMessage m = received(id);
        manager_->dispatchMessage(&m);
    }

    // Values are text, as the lookup returns strings, and the tests below count them as seconds.
    std::map<std::string, std::string> globals_ = {
        {"GLOBAL_NETWORK_HEART_TIME", "10"},
        {"GLOBAL_NETWORK_HEART_SIM_MAXTIME", "30"},
        {"GLOBAL_CLIENT_NO_TOUCH_TIMEOUT", "60"},
        {"GLOBAL_NETWORK_MESSAGE1_TIMEOUT", "20"},
    };
    RecordingManager* manager_ = nullptr;
};

TEST_F(MsgManagerTest, PumpWritesOneQueuedFramePerTenthOfASecond) {
    for (int id : {101, 102, 103}) manager_->sendMsg(frame(id), true);
    seconds(0.1);
    EXPECT_THAT(manager_->written, ElementsAre(101));
    seconds(0.1);
    EXPECT_THAT(manager_->written, ElementsAre(101, 102));
    // An immediate send bypasses the queue.
    EXPECT_EQ(manager_->sendMsg(frame(900), false), 1);
    seconds(0.1);
    EXPECT_THAT(manager_->written, ElementsAre(101, 102, 900, 103));
    seconds(1);
    // The extra second gives the pump about ten more ticks with an empty queue; a count of four
    // shows that no frame is written twice.
    EXPECT_EQ(manager_->written.size(), 4u);
}

TEST_F(MsgManagerTest, ParkedFrameWaitsForTheNextQueuedOneAndGoesFirst) {
    manager_->failWrites = true;
    manager_->sendMsg(frame(201), true);
    // The tick takes 201 off the queue, fails to write it and keeps it as the parked frame.
    seconds(0.1);
    EXPECT_TRUE(manager_->hasParkedFrame());
    manager_->failWrites = false;
    seconds(1);  // queue empty: the parked frame waits
    EXPECT_TRUE(manager_->written.empty());

    manager_->sendMsg(frame(202), true);
    // Frame 202 gives the pump a reason to run, but the parked 201 takes this tick and 202 stays
    // queued until the next one. This keeps the original send order.
    seconds(0.1);
    EXPECT_THAT(manager_->written, ElementsAre(201));
    EXPECT_FALSE(manager_->hasParkedFrame());
    seconds(0.1);
    EXPECT_THAT(manager_->written, ElementsAre(201, 202));

    // A parked frame that fails again stays parked and is not freed twice.
    manager_->failWrites = true;
    manager_->sendMsg(frame(203), true);
    manager_->sendMsg(frame(204), true);
    // Five ticks all fail: 203 is parked on the first and tried again on the others, while 204
    // remains the one queued frame. The parked frame has to succeed before the queue moves on.
    seconds(0.5);
    EXPECT_TRUE(manager_->hasParkedFrame());
    EXPECT_EQ(manager_->queuedFrames(), 1u);
    manager_->failWrites = false;
    seconds(0.2);
    EXPECT_THAT(manager_->written, ElementsAre(201, 202, 203, 204));
}

TEST_F(MsgManagerTest, ImmediateSendRecordsTheAwaitedRequestId) {
    Listener l;
    // The arguments after the frame are the reply id to wait for, the listener, the seconds to
    // wait and whether to queue. Waiting for a reply also registers the listener.
    EXPECT_EQ(manager_->sendMsg(frame(65281), 130561, &l, 5, false), 1);
    ASSERT_EQ(manager_->awaitedReplies().size(), 1u);
    const TimeoutStruct& t = manager_->awaitedReplies()[0];
    EXPECT_EQ(t.replyId, 130561);
    EXPECT_EQ(t.requestId, 65281);
    EXPECT_EQ(t.listener, &l);
    EXPECT_EQ(t.secondsLeft, 5);
    EXPECT_TRUE(manager_->hasMsgListener(&l));
    // The listener is a local, so the manager must drop its pointer before the test returns.
    manager_->removeMsgListener(&l);
}

TEST_F(MsgManagerTest, ReplyIdBelowOneAwaitsNothing) {
    Listener l;
    // With no reply to wait for, the listener isn't registered either, so nothing has to be
    // removed afterwards.
    for (long replyId : {0L, -1L}) manager_->sendMsg(frame(5), replyId, &l, 5, true);
    EXPECT_TRUE(manager_->awaitedReplies().empty());
    EXPECT_FALSE(manager_->hasMsgListener(&l));
}

TEST_F(MsgManagerTest, UnansweredReplyFailsOnItsLastTickAndUnregisters) {
    Listener waiting, answered;
    manager_->sendMsg(frame(326500), 391780, &waiting, 30, true);
    manager_->sendMsg(frame(326501), 391781, &answered, 3, true);
    // Marks the entry as answered but doesn't erase it. Its 3 s pass during the steps below
    // without a failure call.
    manager_->changeMsgTimeoutState(&answered, 391781);
    seconds(29);
    EXPECT_TRUE(waiting.failed.empty());
    // The wait of 30 s ends on the 30th one-second tick, not one later. The listener is told the
    // request id 326500, not the reply id 391780.
    seconds(1);
    EXPECT_THAT(waiting.failed, ElementsAre(326500));
    EXPECT_FALSE(manager_->hasMsgListener(&waiting));
    // A reply that comes after the time-out finds no listener, so a request is not reported as
    // failed and then answered as well.
    dispatch(391780);
    EXPECT_TRUE(waiting.seen.empty());
    // The answered entry never fires and stays until its listener goes.
    EXPECT_TRUE(answered.failed.empty());
    ASSERT_EQ(manager_->awaitedReplies().size(), 1u);
    // Removing a listener also clears its awaited entries; otherwise they would go on holding a
    // pointer to it.
    manager_->removeMsgListener(&answered);
    EXPECT_TRUE(manager_->awaitedReplies().empty());
}

TEST_F(MsgManagerTest, ListenerRemovingItselfOnTimeoutHearsBothEntries) {
    Listener l;
    // Both entries fall due on the same tick, and the first failure call already removes the
    // listener and its entries. The second must still be reported, so the time-out pass can't
    // depend on the live list staying unchanged.
    l.onFailed = [&](long) { manager_->removeMsgListener(&l); };
    manager_->sendMsg(frame(326510), 391790, &l, 2, true);
    manager_->sendMsg(frame(326511), 391791, &l, 2, true);
    seconds(2);
    EXPECT_THAT(l.failed, ElementsAre(326510, 326511));
    EXPECT_TRUE(manager_->awaitedReplies().empty());
    EXPECT_FALSE(manager_->hasMsgListener(&l));
}

TEST_F(MsgManagerTest, HeartbeatsAtTenAndTwentyThenLostAtThirty) {
    manager_->setIsOpenHeart(true);
    seconds(9);
    EXPECT_TRUE(manager_->written.empty());
    seconds(1);
    EXPECT_THAT(manager_->written, ElementsAre(326402));
    seconds(10);
    EXPECT_THAT(manager_->written, ElementsAre(326402, 326402));
    seconds(9);
    EXPECT_TRUE(MsgError::records().empty());
    // At second 30 a heartbeat and the silence limit fall due together. The lost connection wins:
    // one error is recorded and the number of written heartbeats stays at two.
    seconds(1);
    ASSERT_EQ(MsgError::records().size(), 1u);
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
    EXPECT_EQ(MsgError::records()[0].lostType, kLostConnectHeartbeat);
    EXPECT_EQ(manager_->written.size(), 2u);
}

TEST_F(MsgManagerTest, HeartbeatReplyRestartsBothCounts) {
    manager_->setIsOpenHeart(true);
    seconds(14);
    // Both counts restart at second 14. The next heartbeat is then due at 24 instead of 20, a
    // third goes out at 34, and the silence limit moves from 30 to 44.
    manager_->resetcurrentHeartTimeOut();  // the reply to the heartbeat of second 10
    seconds(9);
    EXPECT_EQ(manager_->written.size(), 1u);
    seconds(1);  // one interval after the reply
    EXPECT_EQ(manager_->written.size(), 2u);
    seconds(19);
    EXPECT_EQ(manager_->written.size(), 3u);
    EXPECT_TRUE(MsgError::records().empty());
    seconds(1);  // 30 s of silence counted from the reply
    EXPECT_EQ(MsgError::records().size(), 1u);
}

TEST_F(MsgManagerTest, IdleWatchEndsTheSessionAfterTheLimitWithoutTouches) {
    manager_->setIsOpenTouch(true);
    engine::test::Touches touches;
    seconds(59);
    touches.tap(engine::Vec2(100, 100));  // one-by-one listener
    // By now 118 s have passed with a limit of 60, so the tap at second 59 must have restarted the
    // count.
    seconds(59);
    EXPECT_TRUE(MsgError::records().empty());
    touches.downMany({{1, engine::Vec2(10, 10)}, {2, engine::Vec2(20, 20)}});  // all at once too
    touches.upMany({{1, engine::Vec2(10, 10)}, {2, engine::Vec2(20, 20)}});
    seconds(59);
    EXPECT_TRUE(MsgError::records().empty());
    // The last touch came at second 118 and this step reaches 178, exactly 60 s later.
    seconds(1);
    ASSERT_EQ(MsgError::records().size(), 1u);
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::TouchTimeOut);
}

TEST_F(MsgManagerTest, LoginWatchOpensOnTheLoginAndLastsUntilTheEndOfTheLists) {
    // The watch opens when the login frame is written. The limit is 20 + 10 = 30 s, so nothing is
    // recorded at 29 and the error comes at 30.
    manager_->send(frame(MsgManagerBase::kGameLoginId));
    EXPECT_TRUE(manager_->isRecTimeOpen());
    seconds(29);
    EXPECT_TRUE(MsgError::records().empty());
    seconds(1);  // GLOBAL_NETWORK_MESSAGE1_TIMEOUT + 10
    ASSERT_EQ(MsgError::records().size(), 1u);
    EXPECT_EQ(MsgError::records()[0].lostType, kLostConnectTimeout);

    MsgError::clearRecords();
    manager_->sendMsg(frame(MsgManagerBase::kGameLoginId), true);  // the queued path opens it too
    // The queued login has to be pumped out first, hence one tick before the check.
    seconds(0.1);
    EXPECT_TRUE(manager_->isRecTimeOpen());
    dispatch(391688);
    EXPECT_TRUE(manager_->isRecTimeOpen()) << "a list restarts the count, it does not end the watch";
    seconds(29);
    dispatch(391691);
    // Two gaps of 29 s make 58 s in all, well past the limit of 30; only the restart on each list
    // message keeps the watch quiet.
    seconds(29);
    EXPECT_TRUE(MsgError::records().empty());
    // This id ends the watch, so the 40 s that follow pass without an error although they exceed
    // the limit.
    dispatch(391684);
    EXPECT_FALSE(manager_->isRecTimeOpen());
    seconds(40);
    EXPECT_TRUE(MsgError::records().empty());
}

TEST_F(MsgManagerTest, ClosedManagerStopsItsTimers) {
    manager_->sendMsg(frame(301), true);
    manager_->setIsOpenHeart(true);
    manager_->closeSocket();
    // Long enough for the pump, for heartbeats at 10 and 20 s and for the lost connection at 30 s,
    // had any of them survived the close.
    seconds(40);
    EXPECT_TRUE(manager_->written.empty());
    EXPECT_TRUE(MsgError::records().empty());
    manager_->connectOK();  // ignored once closed
    // Frame 301 was queued before the close, so a pump started again by connectOK would show up
    // here as a write.
    seconds(1);
    EXPECT_TRUE(manager_->written.empty());
}

TEST_F(MsgManagerTest, ListenerChangesDuringADispatch) {
    Listener self, late, twice, again;
    Listener* const lateP = &late;
    // The handler changes the listener list while it is being walked. A removal counts at once,
    // whereas a listener added now first hears the next message.
    self.onMessage = [&](CMessage*) {
        manager_->removeMsgListener(&self);
        manager_->addMsgListener(lateP);
    };
    manager_->addMsgListener(&self);
    manager_->addMsgListener(&twice);
    // Registering the same listener again has no effect: it still hears each message once.
    manager_->addMsgListener(&twice);
    dispatch(1);
    EXPECT_THAT(self.seen, ElementsAre(1));
    EXPECT_TRUE(late.seen.empty());  // registered during the dispatch
    EXPECT_THAT(twice.seen, ElementsAre(1));
    dispatch(2);
    EXPECT_THAT(self.seen, ElementsAre(1));
    EXPECT_THAT(late.seen, ElementsAre(2));
    EXPECT_THAT(twice.seen, ElementsAre(1, 2));
    EXPECT_FALSE(manager_->hasMsgListener(&self));

    // A request sent again from its own reply handler: removed, added, awaited again.
    again.onMessage = [&](CMessage* m) {
        if (m->getMsgId() != 391700) return;
        // Removing drops the entry for the reply being handled, and the new send adds a fresh one.
        // That leaves exactly one awaited reply instead of a stale entry beside the new one.
        manager_->removeMsgListener(&again);
        manager_->addMsgListener(&again);
        manager_->sendMsg(frame(326420), 391700, &again, 5, true);
    };
    manager_->sendMsg(frame(326420), 391700, &again, 5, true);
    dispatch(391700);
    EXPECT_TRUE(manager_->hasMsgListener(&again));
    ASSERT_EQ(manager_->awaitedReplies().size(), 1u);
    dispatch(391700);
    EXPECT_THAT(again.seen, ElementsAre(391700, 391700));
    // The second reply made the handler send once more, so an entry with a 5 s wait is open again.
    // Marking it as answered keeps the 10 s below free of failures.
    manager_->changeMsgTimeoutState(&again, 391700);
    seconds(10);
    EXPECT_TRUE(again.failed.empty());
    EXPECT_TRUE(MsgError::records().empty());
    for (Listener* l : {&late, &twice, &again}) manager_->removeMsgListener(l);
}

TEST_F(MsgManagerTest, ListenerRemovedByAnEarlierOneIsSkipped) {
    Listener first, second;
    // Unlike an added listener, a removed one is affected within the same dispatch: second is
    // registered but must not be called after first has taken it off.
    first.onMessage = [&](CMessage*) { manager_->removeMsgListener(&second); };
    manager_->addMsgListener(&first);
    manager_->addMsgListener(&second);
    dispatch(3);
    EXPECT_THAT(first.seen, ElementsAre(3));
    EXPECT_TRUE(second.seen.empty());
    EXPECT_FALSE(manager_->hasMsgListener(&second));
    manager_->removeMsgListener(&first);
}

// Without a lookup of its own the core reads the data keeper's global values.
class MsgManagerKeeperTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        NetGlobals::setLookup(nullptr);
        MsgError::clearRecords();
        // The keeper is a singleton, so an instance left from earlier could still hold other
        // globals. It is dropped before the table is written and loaded.
        ScDataManager::destroy();
        // The table mixes numbers with a quoted "40"; both forms have to arrive as usable values.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_NETWORK_HEART_TIME":7,
            "GLOBAL_NETWORK_HEART_SIM_MAXTIME":"40","GLOBAL_CLIENT_NO_TOUCH_TIMEOUT":600,
            "GLOBAL_NETWORK_MESSAGE1_TIMEOUT":20}})");
        ScDataManager::getInstance()->loadLoadingSC();
    }
    void TearDown() override {
        MsgError::clearRecords();
        ScDataManager::destroy();
        EngineEnv::TearDown();
    }
};

TEST_F(MsgManagerKeeperTest, HeartbeatPeriodComesFromTheGlobalsTable) {
    EXPECT_EQ(NetGlobals::integer("GLOBAL_NETWORK_HEART_TIME"), 7);
    // A missing key reads as its own name in text form and as 0 in integer form, so a misspelt
    // tunable becomes zero without an error.
    EXPECT_EQ(NetGlobals::text("GLOBAL_NOT_THERE"), "GLOBAL_NOT_THERE");
    EXPECT_EQ(NetGlobals::integer("GLOBAL_NOT_THERE"), 0);

    auto* manager = new RecordingManager();
    manager->connectOK();
    manager->setIsOpenHeart(true);
    manager->setIsOpenTouch(true);
    frames().runFor(6);
    EXPECT_TRUE(manager->written.empty());
    frames().runFor(1);
    EXPECT_THAT(manager->written, ElementsAre(326402));
    frames().runFor(7);
    EXPECT_THAT(manager->written, ElementsAre(326402, 326402));
    // Steps from second 14 to 39. The silence limit of 40 is one second away and the touch limit
    // of 600 is far off, so the next second can record nothing but the heartbeat loss.
    frames().runFor(25);  // 39 s without a reply, no touch for as long: the session goes on
    EXPECT_TRUE(MsgError::records().empty());
    frames().runFor(1);
    ASSERT_EQ(MsgError::records().size(), 1u);
    EXPECT_EQ(MsgError::records()[0].lostType, kLostConnectHeartbeat);
    manager->release();
}

}  // namespace
