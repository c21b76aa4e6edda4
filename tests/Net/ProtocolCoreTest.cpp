// The protocol logic core on stepped frames: routing by id, the progress-line queue, the two ways of posting and the resource gem price.
#include "Net/OperationSceneServerLogic.h"

#include "Model/ModelTestEnv.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"

#include "engine/base/Boxed.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using model_test::n;
using model_test::NoteLog;

class ProtocolCoreTest : public model_test::ModelEnv {
protected:
    void TearDown() override {
        // Gives back the reference from the fixture's new. The null check lets a test drop the
        // object early, provided it also clears the pointer.
        if (logic) logic->release();
        ModelEnv::TearDown();
    }
    /** A received frame: [length][id][leading word][body words]. */
    static CMessage frame(int id, const std::vector<int>& words) {
        // The frame is written with one message and read back into another, so the handler gets it
        // as it would from the wire, with reading starting at the front. FormatMsg has to finish
        // the header before the bytes are copied.
        CMessage out(id);
        out.Add(0);
        for (int w : words) out.Add(w);
        out.FormatMsg();
        CMessage in;
        in.SetMsg(out.getData(), out.getCursor());
        return in;
    }
    OperationSceneServerLogic* logic = new OperationSceneServerLogic();
    std::vector<std::string> lines;
};

TEST_F(ProtocolCoreTest, TheEndOfTheListsLeavesOneLineThatUpdateDeliversOnce) {
    logic->init([this](const std::string& line) { lines.push_back(line); });
    CMessage end = frame(391684, {});
    // The dispatch just queues the line. The callback runs from update, and the second update
    // proves that a delivered line has left the queue.
    logic->dispatchMsg(&end);
    EXPECT_EQ(logic->pendingLines(), 1u);
    logic->update(0.f);
    logic->update(0.f);
    EXPECT_EQ(lines, std::vector<std::string>{"SUC,USER LOGIN REC..., 100"});
    EXPECT_EQ(logic->pendingLines(), 0u);
}

TEST_F(ProtocolCoreTest, AnAnswerIdOutsideTheTableChangesNothing) {
    ZQAccount& me = *account();
    me.setGems(10);
    // Flushes what setGems set off before the log starts listening; otherwise those notes would
    // look like the work of the unknown ids.
    drain();
    NoteLog log(model_test::accountNoteNames());
    // Includes both neighbours of the handled id 391684, to catch a route that matches a range
    // instead of the exact id.
    for (int id : {0, 391683, 391685, 391688, 458000, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(OperationSceneServerLogic::routeTable().count(id), 0u);
        CMessage m = frame(id, {1, 2, 3});
        logic->dispatchMsg(&m);
    }
    logic->dispatchMsg(nullptr);
    // Posts can be queued for a later frame, so one frame passes before the log is checked for
    // silence.
    frames().step();
    EXPECT_EQ(logic->pendingLines(), 0u);
    EXPECT_EQ(me.getGems(), 10);
    EXPECT_TRUE(log.notes().empty());
    const std::vector<int> handled = OperationSceneServerLogic::handledIds();
    EXPECT_NE(std::find(handled.begin(), handled.end(), 391684), handled.end());
}

TEST_F(ProtocolCoreTest, LinesGoOnePerUpdateOldestFirstToACopyOfTheCallback) {
    logic->init([this](const std::string& line) {
        lines.push_back(line);
        // Replacing the callback from inside leaves the running copy intact.
        logic->init([this](const std::string& later) { lines.push_back("new:" + later); });
    });
    logic->pushLog("a");
    logic->runLogicListener("b");
    logic->update(0.f);
    EXPECT_EQ(lines, std::vector<std::string>{"a"});
    logic->update(0.f);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "new:b"}));
    // Without a callback a line is taken and dropped.
    OperationSceneServerLogic bare;
    bare.pushLog("c");
    bare.update(0.f);
    EXPECT_EQ(bare.pendingLines(), 0u);
}

TEST_F(ProtocolCoreTest, AQueuedPostIsSeenInALaterFrameWithTheValueItWasGiven) {
    NoteLog log({"airchangenum", "UI_Quest_invite", "Notif_addGem"});
    int value = 4;
    OperationSceneServerLogic::postLater("airchangenum", value);
    OperationSceneServerLogic::postLaterBool("Notif_addGem", true);
    // The queued note took its value at the time of the call, so it still arrives as 4 after this
    // change.
    value = 9;
    OperationSceneServerLogic::postNow("UI_Quest_invite", 2);
    // Just the immediate note is there before the frame steps, although it was posted last.
    EXPECT_EQ(log.take(), std::vector<model_test::Note>{n("UI_Quest_invite", 2)});
    frames().step();
    const auto notes = log.take();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], n("airchangenum", 4));
    EXPECT_EQ(notes[1].name, "Notif_addGem");
}

TEST_F(ProtocolCoreTest, TheGemPriceOfResources) {
    struct Case {
        int type;
        int amount;
        int gems;
    };
    // Prices grow fivefold for each tenfold amount: 100 costs 5, 1000 costs 25, 10000 costs 125
    // and 1000000 costs 3125. One unit over a step adds nothing yet, as 101 still costs 5. An
    // amount of 0 is free for type 1004 but costs 1 for type 1002.
    const std::vector<Case> cases = {
        {1004, 0, 0},        {1004, 4, 1},        {1004, 10, 3},       {1002, 10, 1},
        {1002, 11, 1},       {1002, 100, 5},      {1002, 101, 5},      {1002, 1000, 25},
        {1003, 1000000, 3125}, {1002, 2000000, 5902}, {1002, 0, 1},    {1003, 10000, 125},
        {1002, 100001, 625},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + " x " + std::to_string(k.amount));
        EXPECT_EQ(OperationSceneServerLogic::CalcGemsByResources(k.type, k.amount), k.gems);
    }
}

}  // namespace
