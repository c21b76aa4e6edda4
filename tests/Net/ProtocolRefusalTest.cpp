// Every pet care, shop and reward request sent to a refusing fake game server: the frames and the kept prediction.
#include "Net/ProtocolFamilyFixture.h"

#include "Foundation/NetGlobals.h"
#include "Model/GoodsManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQUserGoods.h"
#include "Net/SocketClient.h"
#include "support/fakes/FakeServer.h"
#include "support/scripts/GameScripts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <thread>

namespace protocol_test {
namespace {

using engine::test::FakeServer;
using engine::test::Kind;
namespace scripts = engine::test::scripts;

// Sends the pet, shop and reward requests over a real local connection to a fake server that
// refuses each of them with code 7. Every request first changes the local state as if it had
// succeeded; the test records that state as text, waits for the answers and expects the same text
// again. It also compares the frames the server got with the table's fields. The fixture supplies
// the network settings and takes the connection and its threads down before the settings go away.
class Replies : public DispatchMessageListener {
public:
    // Message ids in order of arrival; their number tells the test when the refusals are in.
    std::vector<int> ids;
    void dispatchMsg(CMessage* m) override { ids.push_back(m->getMsgId()); }
};

// Adds the network settings and an orderly end of the connection to the protocol fixture, together
// with a text picture of the state the requests touch.
class RefusalTest : public ProtocolEnv {
protected:
    void SetUp() override {
        ProtocolEnv::SetUp();
        // A key missing from globals_ comes back as its own name. The lambda holds this fixture's
        // pointer, so it must be removed before the fixture is destroyed.
        NetGlobals::setLookup([this](const std::string& key) {
            const auto it = globals_.find(key);
            return it != globals_.end() ? it->second : key;
        });
    }
    void TearDown() override {
        // The connection goes first, then one frame runs, then the socket threads get up to 5000
        // waits of at least 1 ms. Only after that is the lookup removed, so that no thread of this
        // test is still running when its settings disappear.
        DispatchMessageManager::destroy_dmm();
        frames().step();
        // The socket threads end on their own once the connection is gone; this waits for that.
        for (int i = 0; i < 5000 && SocketClient::liveThreads() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(SocketClient::liveThreads(), 0);
        NetGlobals::setLookup(nullptr);
        ProtocolEnv::TearDown();
    }
    template <class P>
    bool until(P pred, int maxFrames = 3000) {
        return frames().runUntil(pred, maxFrames, std::chrono::milliseconds(1));
    }

    /** What the requests predicted, as one text. */
    static std::string snapshot() {
        // One string lets a single comparison cover everything and shows the differing value on
        // failure. Goods 101 and tasks 101 and 102 must exist in the tables, because their records
        // are read directly.
        std::ostringstream out;
        out << "gems " << account()->getGems() << " coins " << account()->getGcoin() << " food " << account()->getFood()
            << " hearts " << account()->getHeart() << " pets " << pets()->getAllPetNumber();
        for (const ZQMyPetBreedInfo* p : pets()->myPetBreedInfoAllVector) {
            out << " [" << p->getUpid() << " " << p->getPetInfo()->getPiid() << " " << p->getExp() << " "
                << p->getName();
            for (int s : p->getMasteryslots()) out << " " << s;
            out << "]";
        }
        for (int iiid : {3005, 3007, 3030}) out << " item" << iiid << " " << held(iiid);
        out << " buys " << account()->getPGoodsManager()->getGoodsInfoProhibitForGoodsid(101)->getBuytimes();
        for (int tkid : {101, 102})
            out << " task" << tkid << " " << account()->getPTaskManager()->getUserTaskForTkid(tkid)->getState();
        out << " login " << counts().getlogindaymonthdata().size();
        return out.str();
    }

    std::map<std::string, std::string> globals_ = {
        {"GLOBAL_SOCKET_CONNECT_TRYNUMBER", "1"},   {"GLOBAL_SOCKET_CONNECT_TIMEOUT", "10"},
        {"GLOBAL_NETWORK_HEART_TIME", "100"},       {"GLOBAL_NETWORK_HEART_SIM_MAXTIME", "100"},
        {"GLOBAL_CLIENT_NO_TOUCH_TIMEOUT", "1000"}, {"GLOBAL_NETWORK_MESSAGE1_TIMEOUT", "30"},
        {"GLOBAL_NETWORK_MESSAGE2_TIMEOUT", "30"}};
};

// All requests share one account and run in table order, so each row works on what the rows before
// it left. The setup has to hold enough pets, items, gems, coins and food for the whole sequence.
TEST_F(RefusalTest, EveryRequestReachesTheServerAndARefusalLeavesThePrediction) {
    struct Request {
        int id;
        std::vector<int32_t> fields;  // after the uid
        std::function<void()> call;
    };
    using L = OperationSceneServerLogic;
    // Pet id, text length 8, then the Base64 text of the name passed in the rename row, written
    // out here so that the expectation doesn't depend on the encoder.
    std::vector<int32_t> renamed = {1, 8};
    for (int32_t w : packed("UmV4IQ==")) renamed.push_back(w);
    // Team type, the length 8 twice, then the 7 characters of the list with a zero byte.
    std::vector<int32_t> team = {1, 8, 8};
    for (int32_t w : packed(std::string("[1,2,3]") + '\0')) team.push_back(w);
    // Order matters here: pet 9 is released early, so the fusion later uses up only pet 5, and pet
    // 2 evolves before it gives its experience away. The feed row makes two calls but expects one
    // frame, since subtractUserPetsFeed only applies the effect.
    const std::vector<Request> requests = {
        {326660,
         {1, 1},
         [] {
             L::requestUserPetsFeed(1, 1);
             L::subtractUserPetsFeed(1, 1);
         }},
        {326668, {1}, [] { L::requestFinishUserPetsFeedCD(1, 2); }},
        {326661, {9}, [] { L::requestUserPetsRelease(9); }},
        {326663, {1, 7}, [] { L::requestLlearnMastery(1, 7); }},
        {326664, {1, 7, 1}, [] { L::requestEquipMastery(1, 7, 1); }},
        {326665, {1, 4}, [] { L::requestUnloadMastery(1, 4); }},
        {326666, {1, 5}, [] { L::requestUnlockMastery(1, 3, 5); }},
        {326671, {2}, [] { L::requestMyPetEvolve(2); }},
        {326678, renamed, [] { L::requestChangePetName(1, "Rex!", 0); }},
        {326679, team, [] { L::requestChangeUserPartr(1); }},
        {327178, {3005}, [] { L::requestChangeBattleItem(3005); }},
        {326689, {1, 5, 0, 0}, [] { L::requestUserPetSynthetic(1, 5, 0, 0); }},
        {326718, {1, 2, 3}, [] { L::requestUserPetSyntheticGuide(); }},
        {326940, {1, 2, 0}, [] { L::requestPetInheritExp(1, 2, 0); }},
        {326701, {2}, [] { L::requestChoosePet(2); }},
        {326662, {3005, 1}, [] { L::requestSellItem(3005, 1); }},
        {326670, {3005}, [] { L::requestUseItem(3005); }},
        {326672, {3005, 1}, [] { L::requestGemsBuyItem(3005, 1); }},
        {326667, {1004, 10}, [] { L::requestGemsBuyResource(1004, 10); }},
        {326683, {101}, [] { L::requestBuyGoods(101, true); }},
        {326710, {101}, [] { L::requestEverydayReceive(101); }},
        {326711, {77}, [] { L::requestIapPoid(77); }},
        {326714, {101}, [] { L::requestTaskReceive(101); }},
        {326715, {}, [] { L::requestTaskReceiveChicken(102); }},
        {326716, {4}, [] { L::requestAllTaskReceive(4); }},
        {326691, {9, 2}, [] { L::requestAchievementReceiveMessage(9, 2); }},
        {326698, {}, [] { L::requestReceiveGiftLogicMessage(); }},
        {326939, {11}, [] { L::requesActivityGoalsint(11); }},
    };

    FakeServer server(Kind::Game);
    scripts::GameValues values;
    // Filled before the scripts are built from these values, so every id in the table is answered
    // with a refusal.
    for (const Request& r : requests) values.refused[static_cast<uint32_t>(r.id)] = 7;
    scripts::GameScripts game(server, values);

    // Experience 90 is one feed short of level 2, so the first row already predicts a level-up.
    // Getway 1 is there for the tutorial's fusion, which sends nothing without it.
    auto start = row(1, 1001, "Old", 90);
    start.set_getway(1);
    load(start)->setMasteryslots({0, -1, -1, 5});
    pets()->getMyPetBreedInfoForUpid(1)->setQuality({1});
    // 120 experience lies above level 2's threshold of 100, which lets the evolve row go through.
    load(row(2, 1001, "Two", 120));
    load(row(5, 2001));
    load(row(9, 3001));
    ZQPetPartner* adventure = ZQPetPartner::create();
    adventure->setPets({1, 2, 3});
    ZQPetPartner* battle = ZQPetPartner::create();
    battle->setType(1);
    battle->setPets({1, 2, 3});
    pets()->setMyPetPartnerList({adventure, battle});
    pocket().addUserItem(3005, 5);
    pocket().addUserItem(3030, 2);
    account()->setGems(500);
    account()->setGcoin(500);
    account()->setFood(1000);
    counts().setlogindaymonth(3);

    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    Replies replies;
    // Added before the connection starts, so that no answer can be missed in the count.
    connection->addDispatchListener(&replies);
    OperationSceneServerLogic logic;
    logic.startReceiveData();
    connection->startConnect("127.0.0.1", server.port());
    ASSERT_TRUE(until([&] { return connection->isConnect(); }));

    for (const Request& r : requests) r.call();
    // Taken straight after the calls, before another frame runs, so it shows the predictions
    // alone.
    const std::string predicted = snapshot();
    ASSERT_TRUE(until([&] { return replies.ids.size() >= requests.size(); }));
    // Some effects of an answer appear a frame later; these extra frames give them time to show up
    // in the second snapshot.
    for (int i = 0; i < 5; ++i) frames().step();

    for (const Request& r : requests) {
        SCOPED_TRACE(r.id);
        // Exactly one frame for each id: a request sent twice or held back fails here. The check
        // is an ASSERT because the next line reads the first element.
        const auto got = server.received(static_cast<uint32_t>(r.id));
        ASSERT_EQ(got.size(), 1u);
        const std::vector<int32_t> words = net_test::QueuedFrame{r.id, got.front().body}.words();
        ASSERT_FALSE(words.empty());
        // The player's uid leads every body; the table lists only what follows it.
        EXPECT_EQ(words.front(), kUid);
        EXPECT_EQ(std::vector<int32_t>(words.begin() + 1, words.end()), r.fields);
    }
    EXPECT_EQ(snapshot(), predicted);
    EXPECT_TRUE(finishedTransactions().empty());
    // The listener is a local object, so the connection must let go of it before the test returns.
    connection->removeDispatchListener(&replies);
}

}  // namespace
}  // namespace protocol_test
