// Building, research and breeding requests against the fake game server: each frame as the server receives it, with its effect, sounds, analytics and notes, also when the server refuses.
#include "Net/IslandRequestsFixture.h"

#include "Model/NoviceScriptManager.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"

#include "support/fakes/FakeServer.h"
#include "support/fakes/Frame.h"
#include "support/scripts/GameScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Kind;
using model_test::n;
using model_test::Note;
using net_test::eventText;
using Logic = OperationSceneServerLogic;
namespace scripts = engine::test::scripts;

// Records the ids of the answers the connection delivers; registered after the protocol logic, so it hears each answer after it.
class AnswerProbe : public DispatchMessageListener {
public:
    // Grows for the whole test and is not cleared between rows, so a caller compares counts from
    // before and after a request instead of expecting a fixed number.
    std::vector<int> ids;
    void dispatchMsg(CMessage* m) override { ids.push_back(m->getMsgId()); }
    std::size_t count(int id) const { return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), id)); }
};

// One request with everything expected of it. run() arranges the account, makes the call, then
// compares notes, state, sounds and events at once, steps a frame, waits for the answer and
// compares the bytes the server received.
struct Row {
    const char* what;
    // May be left empty as {}: run() tests it before calling.
    std::function<void()> arrange;
    std::function<void()> call;
    uint32_t id;
    // Listed in wire order, which can differ from the argument order of the call. Arguments that
    // stay on the client are left out.
    std::vector<int32_t> fields;  // after the uid
    // Runs twice, so it must only read state. It must also be set, if only to an empty lambda,
    // because run() calls it untested and an empty std::function throws.
    std::function<void()> effect;  // checked at once and again once the answer has been handled
    std::vector<std::string> sounds;
    std::vector<std::string> events;
    // Notes posted inside the call itself, in order. Those that come with the following frame step
    // belong in nextFrame, and a note listed on the wrong side fails the row.
    std::vector<Note> atOnce;
    std::vector<Note> nextFrame;
};

// Holds one fake server, one connection and one protocol logic for the whole test, while run()
// gives each row a fresh account. The constants are public because the row builders are free
// functions outside the class.
class IslandRequestsWireTest : public net_test::IslandRequestsTest {
public:
    static constexpr int kBdid = 7;
    // The building id used for a placement: the row puts the building under this id beforehand,
    // and the same value travels as the second field of the frame.
    static constexpr int kTemporary = kNow;

protected:
    void SetUp() override {
        IslandRequestsTest::SetUp();
        // A fatal failure inside connectGame would otherwise return only from that helper. The
        // macro also ends SetUp here, before the possibly null connection is used.
        ASSERT_NO_FATAL_FAILURE(connectGame(server, connection, logic));
        connection->addDispatchListener(&probe);
        frames().setDt(0.1f);
    }
    // Also runs when SetUp stopped early, hence the null checks. The probe is a member of the
    // fixture, so it is taken off the connection before it is destroyed.
    void TearDown() override {
        if (connection) connection->removeDispatchListener(&probe);
        if (logic) logic->release();
        IslandRequestsTest::TearDown();
    }

    /** Every id of the rows answered with a refusal, or none. */
    void refuse(const std::vector<Row>& rows, bool on) {
        scripts::GameValues values;
        if (on) {
            // Keyed by the request id, not the reply id. Rows that share an id, such as the two
            // collecting rows with 326685, simply write the same entry twice.
            for (const Row& r : rows) values.refused[r.id] = 9;
        }
        game.set(values);
    }

    // Plays one row against the shared connection. The order matters: counters are read before the
    // call, the local prediction is checked before any frame runs, and the wire bytes are checked
    // after the answer proves that the server has the request.
    void run(const Row& r) {
        SCOPED_TRACE(r.what);
        freshAccount();
        myAccount->setNewuser(116, false, false);  // past the guide: breeding items are paid for
        if (r.arrange) r.arrange();
        // Throws away the notes caused by the fresh account and by arrange, so that the next
        // comparison sees those of the call alone.
        takeNotes();
        // The server keeps frames from earlier rows. When "collecting food" runs, "collecting
        // coins" has already sent one 326685, so sent is 1 and two frames are expected afterwards.
        const std::size_t sent = server.received(r.id).size();
        const int answerId = static_cast<int>(FakeServer::replyIdFor(r.id));
        const std::size_t answered = probe.count(answerId);
        r.call();
        EXPECT_EQ(takeNotes(), r.atOnce);
        // No frame has been stepped since the call, so this checks what the client predicted by
        // itself, without the server's answer.
        r.effect();
        EXPECT_EQ(sounds(), r.sounds);
        EXPECT_EQ(flurryParams(), r.events);
        frames().step();
        EXPECT_EQ(takeNotes(), r.nextFrame);
        // The probe hears an answer after the protocol logic, so once its count rises the logic
        // has already handled the reply. A refusal has to arrive under the same reply id to end
        // this wait.
        ASSERT_TRUE(until([&] { return probe.count(answerId) > answered; }));
        // From here on this local hides the fixture's frames() function, so any further frame step
        // in this method has to come before it.
        const auto frames = server.received(r.id);
        // Exactly one new frame: a request sent twice fails here. Being fatal, it also keeps
        // back() from running on an empty list.
        ASSERT_EQ(frames.size(), sent + 1);
        BodyWriter body;
        // The uid goes first as an unsigned word, then the row's fields as signed ones. "moving"
        // gives kUid, 7, 8, 9.
        body.u32(kUid);
        for (int32_t f : r.fields) body.i32(f);
        EXPECT_EQ(frames.back().body, body.take());
        // The answer, whether it accepts or refuses, must leave the predicted state as it was.
        r.effect();
    }

    FakeServer server{Kind::Game};
    // Built from a reference to server, so it has to stay declared after it: members are
    // constructed in declaration order and destroyed in reverse.
    scripts::GameScripts game{server, {}};
    DispatchMessageManager* connection = nullptr;
    OperationSceneServerLogic* logic = nullptr;
    AnswerProbe probe;
};

// The player's resources before a request, for the rows' effects.
constexpr int kCoins = 1000;
constexpr int kGems = 100;
constexpr int kHearts = 50;

// The rows hold lambdas that run later, inside run(). Nothing may be read from myAccount while the
// table is built, since each row gets its own account afterwards.
std::vector<Row> buildingRows() {
    using T = IslandRequestsWireTest;
    // Rows that use this helper capture it by value with [=]. A reference would dangle, because
    // the rows outlive this function.
    auto buildingAt = [](int bdid) { return myAccount->getPBuildManager()->getUserBuildingForBdid(bdid); };
    return {
        {"placing the gem tree",
         [] {
             T::items().addUserItem(3106, 1);
             T::place(T::kTemporary, 1401);
         },
         [] { Logic::requestUserPlaceBuild(3106, T::kTemporary, 4, 5); }, 326673, {3106, T::kTemporary, 4, 5},
         [] {
             EXPECT_EQ(T::held(3106), 0);
             EXPECT_EQ(myAccount->getExp(), 3);
             EXPECT_EQ(myAccount->getVip(), 1);
             EXPECT_EQ(myAccount->getMaxChicken(), 10);
         },
         {}, {}, {n("NPC_RESEARCH_TIPS"), n("airchangenum", 4), n("NPC_UPGRADE_BUILD_TIPS")}, {}},
        {"upgrading the academy", [] { T::place(T::kBdid, 1001); }, [] { Logic::requestUpgradeBuilding(T::kBdid, 1002); },
         326674, {T::kBdid, 1002},
         [] {
             // The upgrade from 1001 to 1002 costs all the player has: 1000 - 1000 = 0.
             EXPECT_EQ(myAccount->getGcoin(), kCoins - 1000);
             EXPECT_EQ(myAccount->getCurrentWork(), 1);
         },
         {"construct.mp3"}, {}, {n("NPC_UPGRADE_BUILD_TIPS")}, {n("NPC_RESEARCH_TIPS"), n("NPC_UPGRADE_BUILD_TIPS")}},
        {"moving", [] { T::place(T::kBdid, 1001); }, [] { Logic::requestMoveBuilding(T::kBdid, 8, 9); }, 326675,
         {T::kBdid, 8, 9}, [] { EXPECT_EQ(myAccount->getGcoin(), kCoins); }, {}, {}, {}, {}},
        {"finishing an upgrade",
         [] {
             // An upgrade with 30 seconds left and a started work, so that the finish time and
             // work count of 0 checked below are real changes.
             T::place(T::kBdid, 1001)->setFinishtime(T::kNow + 30);
             myAccount->startUpgradeBuild();
         },
         [] { Logic::requestBuildFinishUpgrade(T::kBdid, 1, 6); }, 326677, {T::kBdid, 1, 6},
         [=] {
             EXPECT_EQ(myAccount->getExp(), 5);
             EXPECT_EQ(buildingAt(T::kBdid)->getFinishtime(), 0);
             EXPECT_EQ(myAccount->getCurrentWork(), 0);
         },
         {"finished.mp3"}, {},
         {n("airchangenum", 4), n("airchangenum", 5), n("NPC_RESEARCH_TIPS"), n("NPC_UPGRADE_BUILD_TIPS")}, {}},
        {"cancelling an upgrade at 50 %",
         [] {
             T::place(T::kBdid, 1001);
             myAccount->startUpgradeBuild();
         },
         [] { Logic::requestCancelUpgradeBuilding(T::kBdid); }, 326680, {T::kBdid},
         [] {
             // Arrange starts the work without paying for it, so the balance is still 1000 and the
             // refund brings it to 1500. The 500 is half of the 1000 that the upgrade row pays.
             EXPECT_EQ(myAccount->getGcoin(), kCoins + 500);
             EXPECT_EQ(myAccount->getCurrentWork(), 0);
         },
         {}, {}, {}, {n("NPC_RESEARCH_TIPS"), n("NPC_UPGRADE_BUILD_TIPS")}},
        {"selling", [] { T::place(T::kBdid, 1101); }, [] { Logic::requestSellBuild(T::kBdid); }, 326681, {T::kBdid},
         [=] { EXPECT_NE(buildingAt(T::kBdid), nullptr); }, {}, {}, {}, {}},
        {"clearing an obstacle", [] { T::place(T::kBdid, 2501); }, [] { Logic::requestRemoveBuild(T::kBdid); }, 326682,
         {T::kBdid},
         [=] {
             EXPECT_EQ(myAccount->getUserCount()->getCleanbarrier(), 1);
             EXPECT_EQ(myAccount->getExp(), 4);
             // The building stays in the manager both after the call and after the answer; only
             // the counter and the experience change.
             EXPECT_NE(buildingAt(T::kBdid), nullptr);
         },
         {}, {}, {}, {n("airchangenum", 5)}},
        {"collecting coins", [] { T::place(T::kBdid, 1101); }, [] { Logic::requestCollectBuilding(T::kBdid); }, 326685,
         {T::kBdid}, [] { EXPECT_EQ(myAccount->getGcoin(), kCoins); }, {},
         {eventText("CollectResource", "type", "coinFactory")}, {}, {}},
        {"collecting food", [] { T::place(T::kBdid, 1201); }, [] { Logic::requestCollectBuilding(T::kBdid); }, 326685,
         {T::kBdid}, [] {}, {}, {eventText("CollectResource", "type", "foodFactory")}, {}, {}},
        {"tilling", [] { T::place(T::kBdid, 1301); }, [] { Logic::requestSeedFarmBuilding(T::kBdid); }, 326686,
         {T::kBdid}, [] { EXPECT_EQ(myAccount->getUserCount()->getLDailytillfield(), 1); }, {},
         {eventText("CleanFarmland", "name", "TXT_FARM")}, {}, {n("airchangenum", 4)}},
        {"harvesting", [] { T::place(T::kBdid, 1301); }, [] { Logic::requestGainFarmBuilding(T::kBdid); }, 326687,
         {T::kBdid}, [] {}, {"collect.mp3"}, {eventText("CollectResource", "buildingType", "farmland")}, {}, {}},
        {"ripening", [] { T::place(T::kBdid, 1301); }, [] { Logic::requestFinishFarmRipe(T::kBdid); }, 326688,
         {T::kBdid}, [] { EXPECT_EQ(myAccount->getGems(), kGems); }, {}, {}, {}, {}},
        {"a pet into the villa", {}, [] { Logic::requestPetGotoVilla(T::kBdid, 11); }, 326690, {T::kBdid, 11}, [] {},
         {}, {}, {}, {}},
        {"a chapter cloud", {}, [] { Logic::requestUnlockCloud(102); }, 327177, {102}, [] {}, {}, {}, {}, {}},
    };
}

std::vector<Row> researchRows() {
    using T = IslandRequestsWireTest;
    auto record = [](int riid) { return myAccount->getPResearchManager()->getResearchInfoLevelForRiid(riid); };
    return {
        {"starting two units", [] { T::openResearch(8106); }, [] { Logic::requestResearchInfo(8106, 2); }, 326657,
         {8106, 2},
         [=] {
             // Two units take 40 coins (1000 to 960) and 4 of the 10 held of item 3005, and the
             // research ends 120 after kNow.
             EXPECT_EQ(myAccount->getGcoin(), kCoins - 40);
             EXPECT_EQ(T::held(3005), 10 - 4);
             EXPECT_EQ(record(8106)->getState(), 1);
             EXPECT_EQ(record(8106)->getAcademyNum(), 2);
             EXPECT_EQ(record(8106)->getFinishtime(), T::kNow + 120);
         },
         {}, {eventText("ResearchItem", "riid", "8106")}, {n("NPC_RESEARCH_TIPS"), n("NPC_UPGRADE_BUILD_TIPS")},
         {n("NPC_RESEARCH_TIPS"), n("NPC_UPGRADE_BUILD_TIPS"), n("airchangenum", 4)}},
        {"finishing by the timer",
         [=] {
             // Recreates by hand the state that the starting row ends in, state 1 with two units,
             // because rows do not build on each other.
             T::openResearch(8106);
             record(8106)->setState(1);
             record(8106)->setAcademyNum(2);
         },
         [] { Logic::requestFinishResearchInfo(8106, 0, 0); }, 326658, {8106, 0, 0},
         [=] {
             EXPECT_EQ(record(8106)->getState(), 0);
             EXPECT_EQ(record(8106)->getRlid(), 81061);
             EXPECT_EQ(T::held(3007), 8);
         },
         {}, {},
         {n("RESEARCH_ITEM_OK"), n("NPC_RESEARCH_TIPS"), n("airchangenum", 4), n("airchangenum", 2), n("airchangenum", 5),
          n("NPC_UPGRADE_BUILD_TIPS")},
         {n("FinishResearch")}},
        {"finishing for gems", [] { T::openResearch(8111); }, [] { Logic::requestFinishResearchInfo(8111, 1, 12); },
         326658, {8111, 1, 12},
         [=] {
             // The last argument is the price in gems: 100 - 12 = 88. Here it is also sent, as the
             // third field.
             EXPECT_EQ(myAccount->getGems(), kGems - 12);
             EXPECT_EQ(record(8111)->getRlid(), 0);  // one level only: nothing follows
         },
         {}, {},
         {n("RESEARCH_ITEM_OK"), n("NPC_RESEARCH_TIPS"), n("airchangenum", 4), n("airchangenum", 2), n("airchangenum", 5),
          n("NPC_UPGRADE_BUILD_TIPS")},
         {}},
        {"clearing the new mark", [] { T::openResearch(8106); }, [] { Logic::requestResearchInfoState(8106); }, 326659,
         {8106}, [=] { EXPECT_EQ(record(8106)->getNew(), 0); }, {}, {}, {}, {n("airchangenum", 3)}},
        {"buying a queue", {}, [] { Logic::requestBuyResearchQueue(25, 3); }, 326669, {3},
         [] {
             // The price of 25 is taken locally (100 - 25 = 75) but is not in the frame, which
             // carries just the 3. This balance is what checks the price.
             EXPECT_EQ(myAccount->getGems(), kGems - 25);
             EXPECT_EQ(myAccount->getResearchqueue(), 3);
         },
         {}, {}, {}, {}},
    };
}

std::vector<Row> breedingRows() {
    using T = IslandRequestsWireTest;
    auto pet = [](int upid) { return myAccount->getPetsManager()->getMyPetBreedInfoForUpid(upid); };
    return {
        {"with a friend's pet", [] { T::ownPet(11, 1001); }, [] { Logic::requestPetLoveMessage(11, 777, 1002, 1001); },
         326693, {11, 1002, 777},
         [=] {
             // The call passes 11, 777, 1002, 1001, while the frame carries 11, 1002, 777. The
             // last argument, 1001, is not sent and shows up only as the hatching piid below.
             EXPECT_EQ(pet(11)->getState(), 1);
             EXPECT_EQ(T::held(3200), 3);
             EXPECT_EQ(T::pets().getUpid(), 11);
             EXPECT_EQ(T::pets().getTargetuid(), 777);
             EXPECT_EQ(T::pets().getTargetpiid(), 1002);
             EXPECT_EQ(T::pets().getHatchpiid(), 1001);
             // Four equal shares that add up to 100.
             EXPECT_EQ(T::pets().getRate(), (std::vector<int>{25, 25, 25, 25}));
             EXPECT_EQ(T::pets().getFinishtime(), T::kNow + 600);
         },
         {}, {}, {n("NPC_RESEARCH_TIPS")}, {}},
        {"with an own pet",
         [] {
             T::ownPet(11, 1001);
             T::ownPet(12, 1002);
         },
         [] { Logic::requestPetLoveForSelfMessage(11, 12, 1001); }, 326702, {11, 12},
         [=] {
             // The partner's own time runs to kNow + 900, longer than the hatching, which ends at
             // kNow + 600.
             EXPECT_EQ(pet(12)->getLovetime(), T::kNow + 900);
             EXPECT_EQ(T::held(3200), 3);
             // Without a friend, the target uid holds 11, the first pet's id, while the target
             // piid is 1002, the one pet 12 was given.
             EXPECT_EQ(T::pets().getTargetuid(), 11);
             EXPECT_EQ(T::pets().getTargetpiid(), 1002);
             EXPECT_EQ(T::pets().getFinishtime(), T::kNow + 600);
         },
         {}, {}, {n("NPC_RESEARCH_TIPS")}, {}},
        {"fixing the outcome", [] { T::pets().setRate({25, 25, 25, 25}); },
         [] { Logic::requestMakePet100Message(11, 2, 8); }, 326694, {11, 2},
         [] {
             // The chosen index 2 counts from zero, so the third entry becomes 1 and the others
             // drop from 25 to 0.
             EXPECT_EQ(T::pets().getRate(), (std::vector<int>{0, 0, 1, 0}));
             // 50 - 8 = 42. The price of 8 hearts is not among the fields sent.
             EXPECT_EQ(myAccount->getHeart(), kHearts - 8);
         },
         {}, {}, {}, {}},
        {"ending the hatching early", [] { T::pets().setFinishtime(T::kNow + 600); },
         [] { Logic::requestPetLoveOverMessage(11, -30, 0); }, 326695, {11, 0},
         [] {
             // The cost is passed as a negative change, -30, giving 100 - 30 = 70. The frame
             // carries only the pet id and the final 0.
             EXPECT_EQ(myAccount->getGems(), kGems - 30);
             EXPECT_EQ(T::pets().getFinishtime(), 0);
         },
         {}, {}, {}, {}},
        {"the breeding permission", [] { T::ownPet(11, 1001); }, [] { Logic::requestUserPetLoveState(11, 1); }, 326708,
         {11, 1}, [=] { EXPECT_EQ(pet(11)->getState(), 0); }, {}, {}, {}, {}},
    };
}

TEST_F(IslandRequestsWireTest, BuildingRequests) {
    // A fatal failure in run() leaves just that call, so the remaining rows still run, and the
    // trace names the row that failed.
    for (const Row& r : buildingRows()) run(r);
}

TEST_F(IslandRequestsWireTest, ResearchRequests) {
    for (const Row& r : researchRows()) run(r);
}

TEST_F(IslandRequestsWireTest, BreedingRequests) {
    for (const Row& r : breedingRows()) run(r);
}

// Runs the same rows with the same expectations while the server refuses each request: coins,
// items, states and notes stay as predicted, with no rollback on the client.
TEST_F(IslandRequestsWireTest, ARefusingServerLeavesEveryPrediction) {
    for (const auto& rows : {buildingRows(), researchRows(), breedingRows()}) {
        // Must precede the rows of its table, since the script has to know the refused ids before
        // the first request arrives.
        refuse(rows, true);
        for (const Row& r : rows) run(r);
    }
}

}  // namespace
