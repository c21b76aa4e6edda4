// The visit loading against the fake game server: the friend list first when it is missing, then the visit request and the visited player's lists.
#include "Net/VisitLoadingLogic.h"

#include "Model/AchievementManager.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/PetsManager.h"
#include "Model/SayInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQUserCount.h"
#include "Net/LoadingFixture.h"

#include "support/fakes/FakeServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::test::FakeServer;
using engine::test::Kind;
using net_test::block;
using net_test::join;
using net_test::list;
using net_test::word;
namespace scripts = engine::test::scripts;

// Two different uids, so a request or a list that mixes up the player and the visited player fails
// the checks.
constexpr int kOwnUid = 555;
constexpr int kVisited = 900;

// Runs VisitLoadingLogic over a real connection to the fake game server. Tests prepare the
// scripted answers, start the visit, wait for the first reported line and then inspect the
// requests and the filled account.
class VisitLoadingTest : public net_test::LoadingTest {
protected:
    void TearDown() override {
        // Null when a test ended before visit created it. The logic is cleared and released before
        // the base fixture takes its own things down.
        if (logic) {
            logic->clearData();
            logic->release();
        }
        LoadingTest::TearDown();
    }
    DispatchMessageManager* connected() {
        DispatchMessageManager* c = DispatchMessageManager::getInstance();
        c->startConnect("127.0.0.1", gameServer.port());
        // EXPECT and not ASSERT, because gtest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(until([&] { return c->isConnect(); }));
        return c;
    }
    // Sets the scripted answers before connecting, so they are in place before the first request.
    // The own uid goes into the requests and hasFriends decides whether the friend list is asked
    // for first, so both are set before requestVisitInfo.
    void visit(bool hasFriends, scripts::GameValues values) {
        game.set(std::move(values));
        connected();
        AccountManager::getInstance();
        myAccount->setUid(kOwnUid);
        myAccount->setHasRecFriend(hasFriends);
        logic = new VisitLoadingLogic();
        logic->init([this](const std::string& line) { lines.push_back(line); });
        logic->requestVisitInfo(kVisited, 3);
    }
    std::vector<uint32_t> requestIds() const {
        std::vector<uint32_t> ids;
        for (const auto& r : gameServer.received()) {
            // One id is left out, so the result holds just the requests the tests compare, in the
            // order the server received them.
            if (r.id != 326402) ids.push_back(r.id);
        }
        return ids;
    }

    FakeServer gameServer{Kind::Game};
    // Built on gameServer, which therefore has to be declared before it.
    scripts::GameScripts game{gameServer, {}};
    VisitLoadingLogic* logic = nullptr;
    std::vector<std::string> lines;
};

TEST_F(VisitLoadingTest, WithoutTheFriendListItComesFirstAndTheVisitFollowsItsArrival) {
    scripts::GameValues values;
    values.friendEnergy = 4;
    for (int fuid : {71, 72, 73}) {
        auto* f = values.friends.add_friendslist();
        f->set_fuid(fuid);
        // The times are 100, 300 and 200 for 71, 72 and 73, so the arrival order is sorted neither
        // upwards nor downwards and a missing sort can't pass unnoticed.
        f->set_creattime(fuid == 72 ? 300 : fuid == 71 ? 100 : 200);
        f->set_username("TmFtZQ==");
    }
    visit(false, values);
    ASSERT_TRUE(until([&] { return !lines.empty(); }));
    // The order counts: the friend list request has to reach the server before the visit request.
    EXPECT_EQ(requestIds(), (std::vector<uint32_t>{326915, 326697}));
    const std::vector<uint8_t> friendsBody = gameServer.received(326915)[0].body;
    engine::test::BodyReader first(friendsBody);
    EXPECT_EQ(first.u32(), static_cast<uint32_t>(kOwnUid));
    EXPECT_EQ(first.remaining(), 0u);
    const std::vector<uint8_t> visitBody = gameServer.received(326697)[0].body;
    engine::test::BodyReader second(visitBody);
    // The visit request is three 32-bit words: own uid, visited uid and the 3 that visit passes
    // on. The check for nothing remaining rules out a longer body.
    EXPECT_EQ(second.u32(), static_cast<uint32_t>(kOwnUid));
    EXPECT_EQ(second.u32(), static_cast<uint32_t>(kVisited));
    EXPECT_EQ(second.u32(), 3u);
    EXPECT_EQ(second.remaining(), 0u);

    ASSERT_NE(visitAccount, nullptr);
    const auto friends = visitAccount->getPFriendManager()->getFriendVector();
    ASSERT_EQ(friends.size(), 3u);
    std::vector<int> order;
    for (const ZQFriend* f : friends) order.push_back(f->getFuid());
    // The expected order comes from running sortFriendTime on a copy, so this test demands that
    // the stored list is already sorted without fixing the direction itself.
    std::vector<ZQFriend*> sorted = friends;
    FriendManager::sortFriendTime(sorted);
    std::vector<int> expected;
    for (const ZQFriend* f : sorted) expected.push_back(f->getFuid());
    EXPECT_EQ(order, expected);
    EXPECT_EQ(friends[0]->getUsername(), "TmFtZQ==");  // kept as it arrives
    EXPECT_TRUE(visitAccount->getHasRecFriend());
    EXPECT_EQ(lines, std::vector<std::string>{"SUC,USER LOGIN REC..., 100"});
}

TEST_F(VisitLoadingTest, TheVisitListsFillTheVisitAccount) {
    LOADING::mUserInfo info;
    info.set_uid(kVisited);
    info.set_username("QW5u");  // "Ann"
    info.set_gems(9);
    // This state and the newuser value after it are sent as non-zero, yet the account is expected
    // to show 0 for both: the visit must not take them over.
    info.set_state(2);
    info.set_newuser(9);
    GUILD::mPlayerGuildType guild;
    guild.set_guid(61);
    guild.set_gname("R3VpbGQ=");
    guild.set_membertype(3);
    guild.set_gsymbol(4);
    LOADING::mUserCount count;
    count.set_loginday(8);
    count.set_chickentime(kServerNow);
    // Left empty, but its block is still sent ahead of the buildings, because both share one
    // message and are told apart by position.
    LOADING::mUserIsland islands;
    LOADING::mUserBuilding buildings;
    buildings.add_buildlist()->set_bdid(11);
    buildings.mutable_buildlist(0)->set_buildingid(1001);
    LOADING::mUserPets pets;
    pets.add_petlist()->set_upid(21);
    pets.mutable_petlist(0)->set_piid(1001);
    LOADING::mUserPartner partners;
    partners.add_partnerlist()->set_ubpid(31);
    LOADING::mUserAchievement achievements;
    achievements.add_achievelist()->set_acid(1);
    achievements.mutable_achievelist(0)->set_receive1(1);
    FUNCTION::mUserChapter chapters;
    chapters.add_chapterlist()->set_cpid(101);
    FUNCTION::mUserSay says;
    says.add_saylist()->set_sayid(1);
    says.mutable_saylist(0)->set_say("hi");

    scripts::GameValues values;
    values.visitLists = {
        {391704, join({word(kServerNow), block(info), block(guild)})},
        list(391705, count),
        {391706, join({block(islands), block(buildings)})},
        list(391707, pets),
        list(391708, partners),
        list(391709, achievements),
        list(391710, chapters),
        list(391711, says),
    };
    visit(true, values);
    ASSERT_TRUE(until([&] { return !lines.empty(); }));
    // With the friend list already marked as received, the visit request is the only one expected.
    EXPECT_EQ(requestIds(), std::vector<uint32_t>{326697});
    ASSERT_NE(visitAccount, nullptr);
    ZQAccount& v = *visitAccount;
    EXPECT_EQ(v.getUid(), kVisited);
    // The user name is decoded from Base64, while the guild name below is expected exactly as it
    // was sent.
    EXPECT_EQ(v.getUsername(), "Ann");
    EXPECT_EQ(v.getGems(), 9);
    EXPECT_EQ(v.getState(), 0);
    EXPECT_EQ(v.getNewuser(), 0);
    const ZQGuildInfo* g = v.getPGuildInfoManager()->getGuildInfo();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getGuid(), 61);
    EXPECT_EQ(g->getName(), "R3VpbGQ=");
    EXPECT_EQ(g->getUserType(), 3);
    EXPECT_EQ(g->getSymbol(), 4);
    EXPECT_EQ(v.getUserCount()->getLoginday(), 8);
    EXPECT_NE(v.getPBuildManager()->getUserBuildingForBdid(11), nullptr);
    // An unknown id gives null and not some default building, which gives the non-null check above
    // its meaning.
    EXPECT_EQ(v.getPBuildManager()->getUserBuildingForBdid(-1000), nullptr);
    EXPECT_NE(v.getPetsManager()->getMyPetBreedInfoForUpid(21), nullptr);
    EXPECT_EQ(v.getPetsManager()->getMyPetPartnerList().size(), 1u);
    EXPECT_EQ(v.getPAchievementManager()->getUserAchievementForAcid(1)->getReceive1(), 1);
    EXPECT_NE(v.getChapterByCpid(101), nullptr);
    EXPECT_EQ(v.getPSayInfoManager()->getUserSayInfoForSayid(1)->getSay(), "hi");
    // The player's own account is left alone.
    EXPECT_EQ(myAccount->getPBuildManager()->getUserBuildingForBdid(11), nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"SUC,USER LOGIN REC..., 100"});
}

}  // namespace
