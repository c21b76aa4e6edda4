// The game-server loading against the fake login and game servers: the move and the login request, every user list, the edge cases, the failures and the way back from a visit.
#include "Net/GameServerLoadingLogic.h"

#include "App/Bridges/AdvertManager.h"
#include "Net/IOSPayManager.h"
#include "Model/AchievementManager.h"
#include "Model/ActivityManager.h"
#include "Model/AnnounceManager.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GoodsManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/QuestManager.h"
#include "Model/ResearchManager.h"
#include "Model/SayInfoManager.h"
#include "Model/TaskManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQAnnounce.h"
#include "Model/ZQGuildInfo.h"
#include "Model/ZQIslandInfo.h"
#include "Model/ZQUserActivityCount.h"
#include "Model/ZQUserActivityGoals.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQUserCount.h"
#include "Model/ZQUserGoods.h"
#include "Net/CMessage.h"
#include "Net/LoadingFixture.h"

#include "support/fakes/FakeServer.h"

#include "login_server.pb.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::test::FakeServer;
using engine::test::Kind;
using net_test::BodyWriter;
using net_test::block;
using net_test::join;
using net_test::list;
using net_test::word;
namespace scripts = engine::test::scripts;

// The same uid goes into the user info the fake server sends and into the logic's init, so a check
// on either side can compare with one value.
constexpr int kUid = 555;
// A distinctive text, so that searching the reported lines and the analytics events for it shows
// whether the session has leaked into them.
constexpr const char* kSession = "secret-77";

// The user info the fake server sends with 391688. Chicken 5 lies well below chickenmax 50, so the
// energy catch-up has room to add its points without reaching the maximum.
LOADING::mUserInfo userInfo() {
    LOADING::mUserInfo info;
    info.set_uid(kUid);
    info.set_username("VG9t");  // "Tom"
    info.set_vip(0);
    info.set_gems(42);
    info.set_gcoin(1000);
    info.set_food(300);
    info.set_chicken(5);
    info.set_chickenmax(50);
    info.set_workqueue(2);
    info.set_incode("ABC");
    info.set_state(1);
    info.set_newuser(9);
    return info;
}

// The time of the last energy point is a parameter because the catch-up is computed from it and
// the server's clock. The month data and the bubble data are JSON texts inside string fields, so
// the reader has to parse them a second time.
LOADING::mUserCount userCount(int chickentime) {
    LOADING::mUserCount c;
    c.set_loginday(4);
    c.set_chickentime(chickentime);
    c.set_logindaymonthdata("[1,0,1]");
    c.set_newbubbledata(R"({"shop":1})");
    c.set_dailyseeadvtimes(2);
    return c;
}

// The love message carries JSON text in its block where the other lists carry an encoded protobuf
// message, so it needs its own body builder.
std::vector<uint8_t> loveText(const std::string& json) { return BodyWriter().block(json).take(); }

// Holds the two fake servers, the logic under test and the lines it reports. Tests either log in
// over the real connection with loginWith, or skip the network and hand single messages to the
// logic with deliver.
class GameLoadingTest : public net_test::LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        // The manager is a singleton whose call record outlives a test. The 391688 check expects
        // exactly one recorded call, so earlier ones must be wiped here.
        AdvertManager::getInstance()->clearInitCalls();
    }
    void TearDown() override {
        // The logic goes before the base fixture is torn down, because its callback still points
        // into this object.
        dropLogic();
        LoadingTest::TearDown();
    }
    // Gives up the test's reference. It may be called when no logic exists, and the pointer is set
    // to null so that a later call, such as the one in TearDown, does not release twice. clearData
    // has to come first, since the object may be gone after release.
    void dropLogic() {
        if (!logic) return;
        logic->clearData();
        logic->release();
        logic = nullptr;
    }

    /** The connection as the login handshake leaves it: open at the login server. */
    DispatchMessageManager* atLoginServer() {
        DispatchMessageManager* c = DispatchMessageManager::getInstance();
        c->startConnect("127.0.0.1", loginServer.port());
        // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. On a timeout the caller still gets the connection, just not an open
        // one.
        EXPECT_TRUE(until([&] { return c->isConnect(); }));
        return c;
    }
    // Overwrites the pointer without releasing what it held, so a test that builds a second logic
    // must call dropLogic first. The logic is given the game server's port here, while the
    // connection is still open at the login server; createConnect makes the move.
    void newLogic() {
        logic = new GameServerLoadingLogic();
        logic->init([this](const std::string& line) { lines.push_back(line); }, "127.0.0.1", gameServer.port(), kSession,
                    kUid);
    }
    /** Logs in through the fake game server, which answers with 391688, these lists and 391684. */
    bool loginWith(std::vector<scripts::ListMessage> lists) {
        // The script is set before the connection starts, so the answer is ready when the login
        // request arrives. The server time in it is the clock that the energy, goods and activity
        // checks are measured against.
        scripts::GameValues values;
        values.serverTime = kServerNow;
        values.userInfo = userInfo();
        values.lists = std::move(lists);
        values.friendEnergy = 6;
        game.set(values);
        atLoginServer();
        newLogic();
        logic->createConnect();
        // Returns at the first reported line, whatever it says, so true does not by itself mean a
        // successful login. The lines must be empty beforehand, or the wait ends at once; tests
        // that log in again clear them first.
        return until([&] { return !lines.empty(); });
    }
    /** The same bytes the fake game server writes, handed to the logic directly. */
    void deliver(uint32_t id, const std::vector<uint8_t>& body) {
        // Skips the connection, so the effect is there as soon as the call returns and no frame
        // has to be stepped. It needs a logic made by newLogic, and the tests that use it also
        // create the account first. The byte buffer stays alive until the dispatch is over.
        const std::vector<uint8_t> bytes = gameServer.encodeReply(id, body);
        CMessage m;
        m.SetMsg(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        logic->dispatchMsg(&m);
    }

    FakeServer loginServer{Kind::Login};
    FakeServer gameServer{Kind::Game};
    // Built from a reference to gameServer, so it must stay declared after it: members are
    // constructed in the order of their declaration.
    scripts::GameScripts game{gameServer, {}};
    GameServerLoadingLogic* logic = nullptr;
    std::vector<std::string> lines;
};

TEST_F(GameLoadingTest, TheLoginMovesToTheGameServerAndEndsWithOneLineThatClosesTheWatches) {
    DispatchMessageManager* c = atLoginServer();
    // With the replies held back, the login stops after the request. The test can then inspect
    // what was sent and open the watches before the answer ends the loading.
    gameServer.holdReplies(true);
    newLogic();
    logic->createConnect();
    ASSERT_TRUE(until([&] { return !gameServer.received(326401).empty(); }));
    EXPECT_EQ(c->getHost(), "127.0.0.1");
    // Both servers share one host, so the host check alone cannot tell them apart. The request
    // arriving at the game server, and nothing arriving at the login server, shows that the move
    // took place.
    EXPECT_TRUE(loginServer.received().empty());

    const auto sent = gameServer.received(326401);
    ASSERT_EQ(sent.size(), 1u);
    engine::test::BodyReader in(sent[0].body);
    const auto body = in.block();
    ASSERT_TRUE(body.has_value());
    LOGIN::LoginGateServer login;
    ASSERT_TRUE(MessageCodec::decode(body->data(), body->size(), login));
    EXPECT_EQ(login.chid(), 7);
    EXPECT_EQ(login.rid(), 3);
    EXPECT_EQ(login.uid(), kUid);
    EXPECT_EQ(login.reload(), 1);
    EXPECT_EQ(login.session(), kSession);
    EXPECT_EQ(login.mainversion(), 12);

    // Both watches are opened by hand while the replies are held, so finding them closed
    // afterwards can only come from the end of the login.
    c->startHeartTest(true);
    c->startListenerTouch();
    gameServer.releaseReplies();
    ASSERT_TRUE(until([&] { return !lines.empty(); }));
    // Two more frames give a surplus line the chance to appear; the comparison with the whole
    // vector then catches it.
    frames().step();
    frames().step();
    EXPECT_EQ(lines, std::vector<std::string>{"SUC<$>USER LOGIN REC...<$>100"});
    EXPECT_FALSE(c->isHeartOpen());
    EXPECT_FALSE(c->isTouchOpen());
    ASSERT_NE(myAccount, nullptr);
    EXPECT_EQ(myAccount->getUid(), kUid);
}

// One login carries the lists together, and the checks then run list by list under their message
// id. Several lists include a row whose id has no table entry, to show that it is dropped while
// its neighbours are kept.
TEST_F(GameLoadingTest, EveryUserListFillsTheAccount) {
    LOADING::mUserIsland islands;
    auto* island = islands.add_landlist();
    island->set_iid(7);
    island->set_type(2);
    LOADING::mUserBuilding buildings;
    // Places a building on island 7, the one added above. Only the ids and the help text vary,
    // since the help text has three forms to cover: empty, filled and an empty array.
    auto addBuilding = [&](int bdid, int buildingid, const std::string& help) {
        auto* b = buildings.add_buildlist();
        b->set_bdid(bdid);
        b->set_buildingid(buildingid);
        b->set_iid(7);
        b->set_x(3);
        b->set_y(4);
        b->set_state(1);
        b->set_help(help);
    };
    addBuilding(11, 1001, "");
    addBuilding(12, 1401, "[5,6,7]");
    addBuilding(13, 1451, "[]");
    addBuilding(14, 9999, "");  // no such row
    LOADING::mUserPets pets;
    pets.add_petlist()->set_upid(21);
    pets.mutable_petlist(0)->set_piid(1001);
    pets.add_petlist()->set_upid(22);
    pets.mutable_petlist(1)->set_piid(9999);
    LOADING::mUserResearch research;
    auto* r = research.add_researchlist();
    r->set_riid(8106);
    r->set_rlid(81061);
    r->set_state(1);
    r->set_newflag(0);
    r->set_finishtime(kServerNow + 50);
    r->set_number(2);
    LOADING::mUserItem items;
    items.add_itemlist()->set_iiid(3100);
    items.mutable_itemlist(0)->set_value(6);
    items.mutable_itemlist(0)->set_newflag(1);
    items.add_itemlist()->set_iiid(3999);  // no such item
    LOADING::mUserPartner partners;
    auto* team = partners.add_partnerlist();
    team->set_ubpid(31);
    team->set_type(1);
    team->set_pets("[21,0,0]");
    LOADING::mUserAchievement achievements;
    achievements.add_achievelist()->set_acid(1);
    achievements.mutable_achievelist(0)->set_receive2(1);
    achievements.add_achievelist()->set_acid(99);
    LOADING::mUserTask tasks;
    tasks.add_tasklist()->set_tkid(101);
    tasks.mutable_tasklist(0)->set_state(1);
    tasks.mutable_tasklist(0)->set_finishtime(77);
    FUNCTION::mUserChapter chapters;
    chapters.add_chapterlist()->set_cpid(101);
    chapters.mutable_chapterlist(0)->set_state(1);
    FUNCTION::mUserQuest quests;
    quests.add_questlist()->set_qiid(1001);
    quests.mutable_questlist(0)->set_progress(3);
    FUNCTION::mUserEvent events;
    events.add_eventlist()->set_ueid(41);
    events.mutable_eventlist(0)->set_eiid(4001);
    FUNCTION::mUserFunction functions;
    functions.add_funclist()->set_gfid(6001);
    functions.mutable_funclist(0)->set_state(0);
    FUNCTION::mUserGoods goods;
    // Both goods get the same purchase count and the same passed end time, so the different
    // outcome for 100 and 101 can only come from their own table rows.
    for (int id : {100, 101}) {
        auto* g = goods.add_goodslist();
        g->set_goodsid(id);
        g->set_buytimes(2);
        g->set_endtime(kServerNow - 10);  // passed for both
    }
    FUNCTION::mUserSay says;
    says.add_saylist()->set_sayid(1);
    says.mutable_saylist(0)->set_say("hello");
    GUEST::mUserNewFlag newFlag;
    newFlag.set_usermessage(2);
    newFlag.set_userfriends(0);
    GUILD::mGuildInfoList guilds;
    guilds.add_guildlist()->set_guid(61);
    guilds.mutable_guildlist(0)->set_name("S2luZw==");
    guilds.mutable_guildlist(0)->set_maxmember(30);
    GUEST::mUserActivityCount counts;
    counts.add_countlist()->set_actid(4);
    counts.mutable_countlist(0)->set_chargesum(150);
    GUEST::mUserActivityGoals goals;
    goals.add_goalslist()->set_agid(11);
    goals.mutable_goalslist(0)->set_finishtime(88);
    FUNCTION::mUserFriends friends;
    friends.add_friendslist()->set_fuid(71);

    // Bodies with several parts are read in order, so the order inside join matters. For 391690
    // the islands precede the buildings; for 391713 a flag comes first, then the guild block, then
    // the user's type; for 392195 the energy from friends comes before the friend list.
    ASSERT_TRUE(loginWith({
        list(391689, userCount(kServerNow - 1000)),
        {391690, join({block(islands), block(buildings)})},
        list(391691, pets),
        list(391692, research),
        list(391693, items),
        list(391694, partners),
        list(391695, achievements),
        list(391696, tasks),
        list(391697, chapters),
        list(391698, quests),
        list(391699, events),
        list(391700, functions),
        list(391701, goods),
        list(391702, says),
        {391703, loveText(R"({"love":{"upid":21,"targetuid":8,"targetpiid":1001,"hatchpiid":1001,"rate":"[50,50]","finishtime":99,"targetupid":5}})")},
        list(391712, newFlag),
        {391713, join({word(1), block(guilds), word(2)})},
        {391720, join({block(counts), block(goals)})},
        {392195, join({word(6), block(friends)})},
        {392967, join({word(12), word(15)})},
    }));
    ZQAccount& me = *myAccount;
    const int before = 5;  // energy in the user info

    // The id only labels a failure through SCOPED_TRACE. A failed ASSERT leaves just the lambda it
    // stands in, so the remaining cases still run and report.
    struct Case {
        int id;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {391688, [&] {
             // The offset between the server's clock and the device's: 24 * 60 * 60 = 86400
             // seconds, one day. The announcement and activity checks depend on this offset being
             // applied.
             EXPECT_EQ(TimeManager::getInstance()->getTimeValue(), 86400);
             EXPECT_EQ(me.getUsername(), "Tom");
             EXPECT_EQ(me.getGems(), 42);
             EXPECT_EQ(me.getMaxChicken(), 50);
             EXPECT_EQ(me.getWorkqueue(), 2);
             EXPECT_EQ(me.getIncode(), "ABC");
             EXPECT_EQ(me.getState(), 1);
             EXPECT_EQ(me.getNewuser(), 9);
             EXPECT_TRUE(me.getIsShowNotice());
             EXPECT_TRUE(me.getIsShowBox());
             EXPECT_EQ(AdvertManager::getInstance()->getInitCalls(), std::vector<bool>{false});
             // Cut again by the server's clock: the device's is a day behind the window.
             ASSERT_EQ(me.getPAnnounceManager()->getAnnounceScVector().size(), 1u);
             EXPECT_EQ(me.getPAnnounceManager()->getAnnounceScVector()[0]->getAnnid(), 5);
         }},
        {391689, [&] {
             EXPECT_EQ(me.getUserCount()->getLoginday(), 4);
             EXPECT_EQ(me.getUserCount()->getlogindaymonthdata(), (std::vector<int>{1, 0, 1}));
             EXPECT_EQ(me.getUserCount()->getNewBubbleData("shop"), 1);
             EXPECT_EQ(me.getUserCount()->getSeeAdvTimes(), 2);
             // 1000 s at 300 s a point: 3 points, the next in 200 s.
             EXPECT_EQ(me.getChicken(), before + 3);
             EXPECT_EQ(me.getFoodTime(), 200);
         }},
        {391690, [&] {
             ASSERT_NE(me.getIslandInfo(7), nullptr);
             EXPECT_EQ(me.getIslandInfo(7)->getType(), 2);
             BuildingManager& b = *me.getPBuildManager();
             ASSERT_NE(b.getUserBuildingForBdid(11), nullptr);
             EXPECT_EQ(b.getUserBuildingForBdid(11)->getX(), 3);
             // An empty help text and an empty array both give three zeros, so the result has
             // three entries in all the forms tested here.
             EXPECT_EQ(b.getUserBuildingForBdid(11)->getHelps(), (std::vector<int>{0, 0, 0}));
             EXPECT_EQ(b.getUserBuildingForBdid(12)->getHelps(), (std::vector<int>{5, 6, 7}));
             EXPECT_EQ(b.getUserBuildingForBdid(13)->getHelps(), (std::vector<int>{0, 0, 0}));
             EXPECT_EQ(b.getUserBuildingForBdid(14), nullptr);
             // Compares pointers, not values: the account's shortcuts must refer to the very
             // objects the building manager holds, not to copies that could drift apart.
             EXPECT_EQ(me.getPAcademyBuilding(), b.getUserBuildingForBdid(11));
             EXPECT_EQ(me.getGemsTreeBuilding(), b.getUserBuildingForBdid(12));
             EXPECT_EQ(me.getHeartTreeBuilding(), b.getUserBuildingForBdid(13));
             // No building with bdid -1000 was sent. The loading adds it by itself, with building
             // 2183 at position (1, 1), next to the rows from the server.
             const ZQUserBuilding* fixed = b.getUserBuildingForBdid(-1000);
             ASSERT_NE(fixed, nullptr);
             EXPECT_EQ(fixed->getBuildingid(), 2183);
             EXPECT_EQ(fixed->getX(), 1);
             EXPECT_EQ(fixed->getY(), 1);
         }},
        {391691, [&] {
             EXPECT_NE(me.getPetsManager()->getMyPetBreedInfoForUpid(21), nullptr);
             EXPECT_EQ(me.getPetsManager()->getMyPetBreedInfoForUpid(22), nullptr);
         }},
        {391692, [&] {
             const ZQResearchInfoLevel* record = me.getPResearchManager()->getResearchInfoLevelForRiid(8106);
             ASSERT_NE(record, nullptr);
             EXPECT_EQ(record->getState(), 1);
             EXPECT_EQ(record->getNew(), 0);
             EXPECT_EQ(record->getAcademyNum(), 2);
             ASSERT_NE(record->getResearchLevel(), nullptr);
         }},
        {391693, [&] {
             const ZQUserItem* item = me.getItemManager()->getUserItemForItemVector(3100);
             ASSERT_NE(item, nullptr);
             EXPECT_EQ(item->getValue(), 6);
             EXPECT_EQ(item->getNew(), 1);
             EXPECT_EQ(me.getItemManager()->getUserItemForItemVector(3999), nullptr);
             EXPECT_NE(IOSPayManager::peekInstance(), nullptr);
         }},
        {391694, [&] {
             const auto teams = me.getPetsManager()->getMyPetPartnerList();
             ASSERT_EQ(teams.size(), 1u);
             EXPECT_EQ(teams[0]->getUbpid(), 31);
             EXPECT_EQ(teams[0]->getPets(), (std::vector<int>{21, 0, 0}));
         }},
        {391695, [&] { EXPECT_EQ(me.getPAchievementManager()->getUserAchievementForAcid(1)->getReceive2(), 1); }},
        {391696, [&] {
             EXPECT_EQ(me.getPTaskManager()->getUserTaskForTkid(101)->getState(), 1);
             EXPECT_EQ(me.getPTaskManager()->getUserTaskForTkid(101)->getFinishtime(), 77);
         }},
        {391697, [&] {
             ASSERT_NE(me.getChapterByCpid(101), nullptr);
             EXPECT_EQ(me.getChapterByCpid(101)->getState(), 1);
         }},
        {391698, [&] { EXPECT_EQ(me.getPQuestManager()->getUserQuestForQiid(1001)->getProgress(), 3); }},
        {391699, [&] { EXPECT_NE(me.getPuserEventManager()->getUserEventByEiid(4001, false), nullptr); }},
        {391700, [&] {
             EXPECT_EQ(me.getPGameFunctionManager()->getUserGameFunctionForGfid(6001)->getState(), 0);
             // Function 6002 was not in the list, so it stays at -1, while 6001 took the 0 it was
             // sent.
             EXPECT_EQ(me.getPGameFunctionManager()->getUserGameFunctionForGfid(6002)->getState(), -1);
         }},
        {391701, [&] {
             // Both ended; only the one with a cooldown above ten days goes off sale.
             const GoodsManager& g = *me.getPGoodsManager();
             ASSERT_NE(g.getGoodsInfoForGoodsid(100), nullptr);
             EXPECT_EQ(g.getGoodsInfoForGoodsid(100)->getBuytimes(), 2);
             EXPECT_EQ(g.getGoodsInfoForGoodsid(101), nullptr);
             ASSERT_NE(g.getGoodsInfoProhibitForGoodsid(101), nullptr);
             EXPECT_EQ(g.getGoodsInfoProhibitForGoodsid(101)->getEndtime(), kServerNow - 10);
         }},
        {391702, [&] { EXPECT_EQ(me.getPSayInfoManager()->getUserSayInfoForSayid(1)->getSay(), "hello"); }},
        {391703, [&] {
             const PetsManager& p = *me.getPetsManager();
             EXPECT_EQ(p.getUpid(), 21);
             EXPECT_EQ(p.getTargetuid(), 8);
             EXPECT_EQ(p.getTargetpiid(), 1001);
             EXPECT_EQ(p.getHatchpiid(), 1001);
             EXPECT_EQ(p.getRate(), (std::vector<int>{50, 50}));
             EXPECT_EQ(p.getFinishtime(), 99);
         }},
        {391712, [&] { EXPECT_TRUE(me.getIsShowNewEmail()); }},
        {391713, [&] {
             const ZQGuildInfo* guild = me.getPGuildInfoManager()->getGuildInfo();
             ASSERT_NE(guild, nullptr);
             EXPECT_EQ(guild->getGuid(), 61);
             // Unlike the user name, which arrives encoded and is read back as plain text, the
             // guild name is stored without decoding. Code that shows it has to allow for that.
             EXPECT_EQ(guild->getName(), "S2luZw==");  // kept as received
             EXPECT_EQ(guild->getMaxmember(), 30);
             EXPECT_EQ(guild->getUserType(), 2);
         }},
        {391720, [&] {
             // The activity runs on the server's clock only: the device's is a day behind.
             const ActivityManager& a = *me.getPActivityManager();
             ASSERT_EQ(a.getActivityVector().size(), 1u);
             EXPECT_EQ(a.getUserActivityCountGoalsgetForActid(4)->getChargesum(), 150);
             EXPECT_EQ(a.getUserActivityGoalsgetForAgid(11)->getFinishtime(), 88);
         }},
        {392195, [&] {
             EXPECT_EQ(me.getPFriendManager()->getFriendVector().size(), 1u);
             EXPECT_EQ(me.getAddFriendChicken(), 6);
             EXPECT_TRUE(me.getHasRecFriend());
         }},
        {392967, [&] {
             EXPECT_EQ(me.getUserCurrRank(), 12);
             EXPECT_EQ(me.getUserYesterdayRank(), 15);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        k.check();
    }
    EXPECT_EQ(lines, std::vector<std::string>{"SUC<$>USER LOGIN REC...<$>100"});
    for (const std::string& line : lines) EXPECT_EQ(line.find(kSession), std::string::npos);
}

// The guild body still holds a full guild and the type 2 behind the zero flag. If the reader went
// on past the flag, the guid would be 61 and the type 2; both must stay 0.
TEST_F(GameLoadingTest, EmptyListsStillPlaceTheFixedBuildingAndAGuildFlagOfZeroReadsNoFurther) {
    GUILD::mGuildInfoList guilds;
    guilds.add_guildlist()->set_guid(61);
    ASSERT_TRUE(loginWith({
        {391690, join({block(LOADING::mUserIsland()), block(LOADING::mUserBuilding())})},
        {391713, join({word(0), block(guilds), word(2)})},
    }));
    const ZQUserBuilding* fixed = myAccount->getPBuildManager()->getUserBuildingForBdid(-1000);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->getBuildingid(), 2183);
    EXPECT_EQ(fixed->getX(), 1);
    EXPECT_EQ(fixed->getY(), 1);
    // The record every account starts with, as it was.
    const ZQGuildInfo* guild = myAccount->getPGuildInfoManager()->getGuildInfo();
    ASSERT_NE(guild, nullptr);
    EXPECT_EQ(guild->getGuid(), 0);
    EXPECT_EQ(guild->getUserType(), 0);
}

// An interval of zero cannot be divided by, and one of -300 would turn 1000 s into -3 points,
// leaving 2 of the 5. The energy must stay at 5, while the login day shows that the rest of the
// message is still read.
TEST_F(GameLoadingTest, WithNoEnergyIntervalTheCatchUpIsSkipped) {
    for (const char* mode : {"0", "-300"}) {
        SCOPED_TRACE(mode);
        loadTables(mode);
        // The second round starts from scratch: an old line would end loginWith's wait at once,
        // newLogic would lose the old logic, and the connection is still open at the game server
        // from the round before.
        lines.clear();
        dropLogic();
        DispatchMessageManager::destroy_dmm();
        ASSERT_TRUE(loginWith({list(391689, userCount(kServerNow - 1000))}));
        EXPECT_EQ(myAccount->getChicken(), 5);
        EXPECT_EQ(myAccount->getUserCount()->getLoginday(), 4);
    }
}

// Applied twice, the catch-up would give 5 + 3 + 3 = 11 points. The first copy has to leave a
// state in which the same time span is not counted again.
TEST_F(GameLoadingTest, ARepeatedCountAddsTheEnergyCatchUpOnce) {
    // 1000 s at 300 s a point: 3 points, the next in 200 s; the second copy changes nothing.
    ASSERT_TRUE(loginWith({list(391689, userCount(kServerNow - 1000)), list(391689, userCount(kServerNow - 1000))}));
    EXPECT_EQ(myAccount->getChicken(), 5 + 3);
    EXPECT_EQ(myAccount->getFoodTime(), 200);
}

TEST_F(GameLoadingTest, ALoveTextOtherThanALoveObjectChangesNothing) {
    newLogic();
    // Called for its effect: without a login nothing else has created the account that deliver
    // fills and myAccount points to.
    AccountManager::getInstance();
    const std::string valid = R"({"love":{"upid":21,"targetuid":8,"finishtime":99,"rate":"[1]"}})";
    // The texts cover an array, plain words, an object without the love member, a love member that
    // is a number or a string, no text at all, and JSON cut off in the middle.
    for (const char* text : {"[1,2]", "not json", R"({"other":{"upid":5}})", R"({"love":5})", R"({"love":"{}"})", "",
                             "{\"love\":{\"upid\":"}) {
        SCOPED_TRACE(text);
        // The valid text is delivered again in each round, so damage done by one bad text cannot
        // carry over and blame the next.
        deliver(391703, loveText(valid));
        deliver(391703, loveText(text));
        const PetsManager& p = *myAccount->getPetsManager();
        EXPECT_EQ(p.getUpid(), 21);
        EXPECT_EQ(p.getTargetuid(), 8);
        EXPECT_EQ(p.getRate(), std::vector<int>{1});
        EXPECT_EQ(p.getFinishtime(), 99);
    }
    // Members of the wrong kind read as absent.
    deliver(391703, loveText(R"({"love":{"upid":"21","rate":[1,2],"finishtime":7}})"));
    // A real love object replaces the earlier values even when members are unusable. The upid sent
    // as a string turns 21 into 0, and the rate sent as an array instead of a text leaves the list
    // empty, but the finish time beside them is still taken.
    EXPECT_EQ(myAccount->getPetsManager()->getUpid(), 0);
    EXPECT_TRUE(myAccount->getPetsManager()->getRate().empty());
    EXPECT_EQ(myAccount->getPetsManager()->getFinishtime(), 7);
}

// Research 8111 stays only when three conditions hold together: item 3106 is in the list, function
// 6001 is open, and building 1401 is not yet placed. After the case that meets them, the others
// break one condition at a time.
TEST_F(GameLoadingTest, TheGemTreeResearchStaysOnlyWithItsShownItem) {
    newLogic();
    struct Case {
        const char* name;
        bool item;
        bool shopOpen;
        bool treePlaced;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"item shown", true, true, false, true},
        {"no item", false, true, false, false},
        {"shop locked", true, false, false, false},
        {"tree already placed", true, true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh account for each case, so that items, functions or buildings of the previous
        // case cannot decide this one.
        AccountManager::clearAccountManager();
        AccountManager::getInstance();
        FUNCTION::mUserFunction functions;
        functions.add_funclist()->set_gfid(6001);
        // State 0 stands for the open shop and -1 for the locked one.
        functions.mutable_funclist(0)->set_state(k.shopOpen ? 0 : -1);
        deliver(391700, block(functions));
        LOADING::mUserItem items;
        if (k.item) items.add_itemlist()->set_iiid(3106);
        deliver(391693, block(items));
        LOADING::mUserBuilding buildings;
        if (k.treePlaced) {
            buildings.add_buildlist()->set_bdid(12);
            buildings.mutable_buildlist(0)->set_buildingid(1401);
        }
        deliver(391690, join({block(LOADING::mUserIsland()), block(buildings)}));
        LOADING::mUserResearch research;
        // The research list is delivered last, when the functions, items and buildings it is
        // judged against are already on the account. Research 8106 is the control: it must survive
        // in each case, which shows that only the one row is removed and not the whole list.
        research.add_researchlist()->set_riid(8111);
        research.add_researchlist()->set_riid(8106);
        deliver(391692, block(research));
        ResearchManager& r = *myAccount->getPResearchManager();
        EXPECT_EQ(r.getResearchInfoLevelForRiid(8111) != nullptr, k.kept);
        EXPECT_NE(r.getResearchInfoLevelForRiid(8106), nullptr);
    }
}

// First a good item list is stored, then broken bodies are sent under the handled ids. Item 3100
// with value 6 must come through unchanged, so a body that cannot be read may not clear what is
// already there.
TEST_F(GameLoadingTest, ShortTwiceOrHostileListsKeepTheAccountConsistent) {
    newLogic();
    AccountManager::getInstance();
    LOADING::mUserItem items;
    items.add_itemlist()->set_iiid(3100);
    items.mutable_itemlist(0)->set_value(6);
    deliver(391693, block(items));
    const std::string good = MessageCodec::encode(items);
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
    };
    // The bad counts are 1000 with a single word behind them, 0xFFFFFFFF, which is -1 as a signed
    // 32-bit number, and a pair where the first matches the payload and the second says 1. The
    // last body has two bytes where a count takes four.
    const std::vector<Case> cases = {
        {"no body", {}},
        {"a count beyond the frame", join({word(1000), word(1000), word(1)})},
        {"a negative count", join({word(0xFFFFFFFFu), word(0xFFFFFFFFu)})},
        {"counts that disagree", join({word(static_cast<uint32_t>(good.size())), word(1), BodyWriter().raw(
                                     std::vector<uint8_t>(good.begin(), good.end())).take()})},
        {"half a count", {1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (uint32_t id : GameServerLoadingLogic::handledIds()) {
            // 391684 is left out because it closes the run of lists, and the test expects no line
            // to be reported at the end.
            if (id != 391684) deliver(id, k.body);
        }
        const ZQUserItem* item = myAccount->getItemManager()->getUserItemForItemVector(3100);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getValue(), 6);
    }
    // A body cut inside its rows keeps the rows before the cut.
    LOADING::mUserItem two;
    two.add_itemlist()->set_iiid(3100);
    two.add_itemlist()->set_iiid(3106);
    std::string bytes = MessageCodec::encode(two);
    // The byte removed belongs to the second row. The block is built from the shortened text, so
    // its length is consistent and only the message inside is cut: 3100 is kept and 3106 is lost.
    bytes.resize(bytes.size() - 1);
    deliver(391693, BodyWriter().block(bytes).take());
    EXPECT_NE(myAccount->getItemManager()->getUserItemForItemVector(3100), nullptr);
    EXPECT_EQ(myAccount->getItemManager()->getUserItemForItemVector(3106), nullptr);
    EXPECT_TRUE(lines.empty());
}

TEST_F(GameLoadingTest, ARefusingGameServerGivesTheTryAgainLineAndTheFailureEvent) {
    texts(R"("TXT_NETWORK_ERROR_TITLE":"Network","TXT_NETWORK_ERROR_CONTENT":"No link %s","TXT_BASE_TRY_AGAIN":"Retry","TXT_BASE_OK":"OK")");
    atLoginServer();
    // The refusal is set after the login server has been reached, so it is the move to the game
    // server that fails. The line then offers a retry, with the %s of the text passed on unfilled.
    gameServer.refuse(true);
    newLogic();
    logic->createConnect();
    ASSERT_TRUE(until([&] { return !lines.empty(); }));
    EXPECT_EQ(lines, std::vector<std::string>{"ERROR<$>Network<$>No link %s<$>Retry"});
    const auto events = flurryParams();
    ASSERT_FALSE(events.empty());
    EXPECT_NE(events.back().find("UserLoadingFailed"), std::string::npos);
    EXPECT_NE(events.back().find("connectGateServer"), std::string::npos);
    for (const std::string& e : events) EXPECT_EQ(e.find(kSession), std::string::npos);

    lines.clear();
    // A login request reported as unanswered gives the same title and text but the OK button
    // instead of the retry. The line comes with the next frame, not from inside the call.
    logic->sendMessageFailed(326401, kSendFailedNoReply);
    frames().step();
    EXPECT_EQ(lines, std::vector<std::string>{"ERROR<$>Network<$>No link %s<$>OK"});
}

TEST_F(GameLoadingTest, AServerThatNeverAnswersTheLoginEndsInTheLostConnectionDialog) {
    // A handler that does nothing: the request is received and the connection stays open, but no
    // answer follows.
    gameServer.on(326401, [](const engine::test::Frame&, FakeServer::Conn&) {});
    atLoginServer();
    newLogic();
    logic->createConnect();
    ASSERT_TRUE(until([&] { return !gameServer.received(326401).empty(); }));
    // Longer frames let the time limit run out after few steps. They are set only once the request
    // has arrived, so the connecting itself is not hurried.
    frames().setDt(0.5f);
    ASSERT_TRUE(until([] { return !MsgError::records().empty(); }));
    EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
    EXPECT_EQ(MsgError::records()[0].lostType, kLostConnectTimeout);
    EXPECT_TRUE(lines.empty());
}

// The closing message 391684 is never sent here, so the loading must not report success however
// many lists came before. A closed stream and a silent one end alike, with the timeout dialog and
// no line.
TEST_F(GameLoadingTest, AStreamThatClosesOrFallsSilentBeforeTheEndOfTheListsEndsInTheLostConnectionDialog) {
    struct Case {
        int frames;  // of the 11 lists, 391688 first
        bool close;
    };
    for (const Case k : {Case{1, false}, Case{1, true}, Case{2, true}, Case{6, false}, Case{10, true}, Case{10, false}}) {
        SCOPED_TRACE(std::to_string(k.frames) + (k.close ? " lists, then closed" : " lists, then silent"));
        // The case is captured by value because the handler stays registered on the server after
        // this round's loop variable is gone.
        gameServer.on(326401, [this, k](const engine::test::Frame&, FakeServer::Conn& conn) {
            gameServer.reply(conn, 391688, BodyWriter().u32(kServerNow).raw(block(userInfo())).take());
            // Sends the ids that follow 391688, with a zero word as the body. With 6 frames that
            // is 391689 to 391693, so the stream stops in the middle of the lists.
            for (int i = 1; i < k.frames; ++i) gameServer.reply(conn, static_cast<uint32_t>(391688 + i), word(0));
            if (k.close) gameServer.close(conn);
        });
        // The server keeps the requests of earlier rounds, so the wait compares with the number
        // before this login; a plain check for a request would pass at once from the second round
        // on.
        const std::size_t logins = gameServer.received(326401).size();
        atLoginServer();
        newLogic();
        logic->createConnect();
        ASSERT_TRUE(until([&] { return gameServer.received(326401).size() > logins; }));
        frames().setDt(0.5f);
        ASSERT_TRUE(until([] { return !MsgError::records().empty(); }));
        EXPECT_EQ(MsgError::records()[0].cause, MsgError::Cause::LostConnect);
        EXPECT_EQ(MsgError::records()[0].lostType, kLostConnectTimeout);
        EXPECT_TRUE(lines.empty());

        // The next round needs a new logic, connection and account. The dialog records must be
        // emptied too, or the next wait would end on the old one, and the short frame time returns
        // so that connecting does not run into the time limit.
        dropLogic();
        DispatchMessageManager::destroy_dmm();
        AccountManager::clearAccountManager();
        MsgError::clearRecords();
        gameServer.closeAll();
        frames().setDt(0.001f);
    }
}

// The callback gives up the owner's reference and then still reads its own captured text and the
// logic's uid, so both have to outlive the running call. The fixture's logic pointer stays null,
// which keeps TearDown from releasing a second time.
TEST_F(GameLoadingTest, TheOwnerMayReleaseTheLogicFromInsideItsCallback) {
    auto* owned = new GameServerLoadingLogic();
    std::vector<std::string> seen;
    const std::string tag = "line ";  // held by the callback itself
    owned->init(
        [&seen, owned, tag](const std::string& line) {
            owned->clearData();
            owned->release();
            // Both the callback and the logic must still be there (clean under AddressSanitizer).
            seen.push_back(tag + line + " of " + std::to_string(owned->getUid()));
        },
        kUid);
    owned->pushLog("first");
    owned->pushLog("second");
    // Lines are handed out as frames pass. Four frames leave time for the second line, which must
    // not come, because clearData was called while the first was being reported.
    for (int i = 0; i < 4; ++i) frames().step();
    EXPECT_EQ(seen, std::vector<std::string>{"line first of 555"});
}

// The first login only opens the connection. Then the logic, the lines and the account are
// discarded, so what is found at the end must come from the second request.
TEST_F(GameLoadingTest, TheWayBackFromAVisitReloadsOverTheOpenConnectionWithoutTheSession) {
    ASSERT_TRUE(loginWith({}));
    dropLogic();
    lines.clear();
    AccountManager::clearAccountManager();
    logic = new GameServerLoadingLogic();
    // This init takes no host, port or session, so the logic has to use the connection that is
    // already open. requestLoginInfo is called directly instead of createConnect.
    logic->init([this](const std::string& line) { lines.push_back(line); }, kUid);
    logic->requestLoginInfo(0);
    ASSERT_TRUE(until([&] { return !lines.empty(); }));
    const auto sent = gameServer.received(326401);
    ASSERT_EQ(sent.size(), 2u);
    // The same connection number on both requests shows that nothing was reconnected in between.
    EXPECT_EQ(sent[0].connection, sent[1].connection);
    engine::test::BodyReader in(sent[1].body);
    const auto body = in.block();
    ASSERT_TRUE(body.has_value());
    LOGIN::LoginGateServer login;
    ASSERT_TRUE(MessageCodec::decode(body->data(), body->size(), login));
    EXPECT_EQ(login.reload(), 0);
    // The session field is set but empty, which differs from a field left out. The reload value is
    // 0 here, where the first login sends 1.
    EXPECT_TRUE(login.has_session());
    EXPECT_EQ(login.session(), "");
    EXPECT_EQ(login.uid(), kUid);
    EXPECT_EQ(lines, std::vector<std::string>{"SUC<$>USER LOGIN REC...<$>100"});
    ASSERT_NE(myAccount, nullptr);
    EXPECT_EQ(myAccount->getGems(), 42);
}

}  // namespace
