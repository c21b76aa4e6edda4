// The kingdom member store: filling from a member list, the role queries, the sorts and the refresh notice.
#include "Foundation/ZBase64.h"
#include "Model/GuildMembersData.h"

#include "support/harness/EngineEnv.h"

#include "engine/notification/NotificationCenter.h"

#include "user_guild.pb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Fills the singleton member store from protobuf lists and checks the stored fields, the role
// queries, the sorts and the refresh notice. The fixture deletes the store before and after each
// test, so no members pass from one test to the next. Filling appends, which is why the replace
// helper clears the store first. Names arrive as Base64, and b64 encodes the raw bytes so that
// UTF-8 text survives the trip.
std::string b64(const std::string& s) { return ZBase64().Encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size())); }

/** Counts the store's refresh notices. */
class RefreshCount : public engine::Ref {
public:
    // Counting starts here, so the object has to exist before the fill whose notices a test wants
    // to count.
    RefreshCount() {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(RefreshCount::heard),
                                                               GuildMembersData::kRefreshNotification, nullptr);
    }
    // The centre would otherwise keep a pointer to a destroyed observer. It may already be gone,
    // hence the null check.
    ~RefreshCount() override {
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    }
    void heard(engine::Ref*) { ++count; }
    int count = 0;
};

// The tests fill this by position: {3, 2, 0, 12} is uid 3 with user type 2, nothing donated and
// position 12. Trailing fields left out stay 0.
struct Member {
    int uid = 0;
    int usertype = 0;
    int donated = 0;
    int position = 0;
};

GUILD::mGuildMemberList listOf(const std::vector<Member>& members) {
    GUILD::mGuildMemberList list;
    for (const Member& m : members) {
        auto* e = list.add_memberlist();
        e->set_uid(m.uid);
        e->set_usertype(m.usertype);
        e->set_donated(m.donated);
        e->set_positions(m.position);
    }
    return list;
}

class GuildMembersDataTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        GuildMembersData::deleteGuildData();
    }
    // The store is deleted while the engine environment is still up, in the reverse order of
    // SetUp.
    void TearDown() override {
        GuildMembersData::deleteGuildData();
        EngineEnv::TearDown();
    }
    static GuildMembersData* store() { return GuildMembersData::getInstce(); }
    // The wire list dies on return, so what the tests read afterwards must be the store's own
    // values. Each call also posts one refresh notice.
    static void replace(const std::vector<Member>& members) {
        const GUILD::mGuildMemberList list = listOf(members);
        store()->clearData();
        store()->addGuildMenber(&list);
    }
};

TEST_F(GuildMembersDataTest, FillsEachFieldFromTheWire) {
    // The stored power is the wire value divided by ten and cut towards zero: 19 becomes 1 and -15
    // becomes -1, where rounding down would give -2.
    struct Case {
        int wirePower;
        int shownPower;
    } powers[] = {{9, 0}, {10, 1}, {19, 1}, {-15, -1}, {-25, -2}};
    GUILD::mGuildMemberList list;
    for (const Case& c : powers) {
        auto* e = list.add_memberlist();
        // Each row gets its own uid, 109 for the first and 75 for the last, so the checks below
        // also prove that the members keep the wire order.
        e->set_uid(100 + c.wirePower);
        e->set_username(b64("Åsa \xe2\x98\x85"));
        e->set_gender(2);
        e->set_imageid(7);
        e->set_userexp(350);
        e->set_viplevel(3);
        e->set_usertype(2);
        e->set_donated(40);
        e->set_received(-6);
        e->set_powers(c.wirePower);
        e->set_helppoint(88);
        e->set_positions(4);
        // Unlike the name, this text is kept as it arrived, still in Base64.
        e->set_usersay(b64("kept"));
    }
    list.add_memberlist()->set_username("not base64!");  // shows what the decoder yields
    store()->addGuildMenber(&list);

    ASSERT_EQ(store()->getMemberNum(), 6);
    const std::vector<GuildMemberData*> members = store()->getMembers();
    for (std::size_t i = 0; i < std::size(powers); ++i) {
        SCOPED_TRACE(powers[i].wirePower);
        const GuildMemberData& m = *members[i];
        EXPECT_EQ(m.getuid(), 100 + powers[i].wirePower);
        EXPECT_EQ(m.getpowers(), powers[i].shownPower);
        EXPECT_EQ(m.getusername(), "Åsa \xe2\x98\x85");
        EXPECT_EQ(m.getgender(), 2);
        EXPECT_EQ(m.getimageid(), 7);
        EXPECT_EQ(m.getuserexp(), 350);
        EXPECT_EQ(m.getviplevel(), 3);
        EXPECT_EQ(m.getusertype(), 2);
        EXPECT_EQ(m.getdonated(), 40);
        EXPECT_EQ(m.getreceived(), -6);
        EXPECT_EQ(m.getactivity(), 88);
        EXPECT_EQ(m.getPostion(), 4);
        EXPECT_EQ(m.getUsersay(), b64("kept"));
    }
    // The expected name comes from the decoder itself, so this only demands that the store uses
    // the same decoding for malformed text.
    EXPECT_EQ(members[5]->getusername(), ZBase64::DecodeText("not base64!"));
}

TEST_F(GuildMembersDataTest, EveryFillPostsAndAddsWithoutEmptying) {
    RefreshCount heard;
    const GUILD::mGuildMemberList two = listOf({{1}, {2}});
    store()->addGuildMenber(&two);
    // A second fill with the same list does not merge equal uids: the store then holds 1, 2, 1, 2,
    // and index 2 is uid 1 again.
    store()->addGuildMenber(&two);
    EXPECT_EQ(heard.count, 2);
    EXPECT_EQ(store()->getMemberNum(), 4);
    EXPECT_EQ(store()->getMembers()[2]->getuid(), 1);

    const GUILD::mGuildMemberList none;
    store()->clearData();
    // An empty list posts too. The count goes from 2 to exactly 3, so clearData posted nothing
    // itself.
    store()->addGuildMenber(&none);
    EXPECT_EQ(heard.count, 3);
    EXPECT_EQ(store()->getMemberNum(), 0);
}

TEST_F(GuildMembersDataTest, ClearingKeepsTheDetailsPointerAndTheInstance) {
    GUILD::mViewGuildInfo details;
    store()->setUserguild(&details);
    replace({{1}});
    GuildMembersData* first = store();
    store()->clearData();
    // The details are held by address and are not part of what clearData empties.
    EXPECT_EQ(store()->getUserguild(), &details);
    EXPECT_EQ(GuildMembersData::getInstce(), first);
    EXPECT_EQ(first->getMemberNum(), 0);
    // The details live on this test's stack, so the store must let go of them before the test
    // returns.
    store()->setUserguild(nullptr);
}

TEST_F(GuildMembersDataTest, RolesDukesKingAndPositions) {
    // User type 1 is the king and type 2 a duke. Other types, here 0 and 7, count as ordinary
    // members.
    replace({{1, 0, 0, 10}, {2, 1, 0, 11}, {3, 2, 0, 12}, {4, 2, 0, 13}, {5, 7, 0, 14}});
    // Uid 99 is not in the list and also yields 0, so identity 0 does not prove membership.
    // IsInGuild tells the two apart.
    struct Case {
        int uid, identity;
    } roles[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 0}, {99, 0}};
    for (const Case& c : roles) EXPECT_EQ(store()->getSelfIdentity(c.uid), c.identity) << c.uid;
    EXPECT_TRUE(store()->IsInGuild(5));
    EXPECT_FALSE(store()->IsInGuild(99));
    EXPECT_EQ(store()->getSelfData(99), nullptr);
    // getDuckNumbers returns how many dukes there are, while getDuckNumber returns the dukes
    // themselves in list order.
    EXPECT_EQ(store()->getDuckNumbers(), 2);
    const std::vector<GuildMemberData*> dukes = store()->getDuckNumber();
    ASSERT_EQ(dukes.size(), 2u);
    EXPECT_EQ(dukes[0]->getuid(), 3);
    EXPECT_EQ(dukes[1]->getuid(), 4);
    ASSERT_NE(store()->getGuildKingData(), nullptr);
    EXPECT_EQ(store()->getGuildKingData()->getuid(), 2);
    ASSERT_NE(store()->getMemberDataByPostion(13), nullptr);
    EXPECT_EQ(store()->getMemberDataByPostion(13)->getuid(), 4);
    EXPECT_EQ(store()->getMemberDataByPostion(99), nullptr);

    // A kingdom without dukes, then an empty store.
    replace({{1, 0}, {2, 1}});
    EXPECT_EQ(store()->getDuckNumbers(), 0);
    EXPECT_TRUE(store()->getDuckNumber().empty());
    replace({});
    EXPECT_EQ(store()->getDuckNumbers(), 0);
    EXPECT_TRUE(store()->getDuckNumber().empty());
    // Without a king the result is null, so callers have to check it. Uid 2 was king in the
    // previous list and now has identity 0, so the answers follow the current list.
    EXPECT_EQ(store()->getGuildKingData(), nullptr);
    EXPECT_EQ(store()->getSelfIdentity(2), 0);
}

TEST_F(GuildMembersDataTest, SortsTheListItselfAndHandsOutACopy) {
    replace({{1, 0, 5}, {2, 0, 30}, {3, 0, 5}, {4, 0, 12}});
    const std::vector<GuildMemberData*> sorted = store()->DataSotr(kSortByDonated);
    std::vector<int> donated;
    for (GuildMemberData* m : sorted) donated.push_back(m->getdonated());
    EXPECT_EQ(donated, (std::vector<int>{30, 12, 5, 5}));
    // Sorting rearranges the stored members, so an index taken before the sort may point to
    // another member afterwards.
    EXPECT_EQ(store()->getMembers(), sorted);  // the store's own order changed with it

    // The sort kinds lie between 0 and 3, so 4 names none of them and leaves the order as it was.
    std::vector<GuildMemberData*> copy = store()->DataSotr(4);
    EXPECT_EQ(copy, sorted);
    copy.clear();  // the caller's list, not the store's
    EXPECT_EQ(store()->getMemberNum(), 4);
}

TEST_F(GuildMembersDataTest, ALongListSortsHighestFirstWithTiesInListOrderAcrossTheWholeIntRange) {
    // Past the length where a comparison sort stops being stable, with values of every sign and size.
    const int values[] = {0, -1, 5, INT32_MAX, INT32_MIN, 5, 2048, -2048, 1 << 22, 5, -1, 0, 4194303, INT32_MAX, -70000};
    std::vector<Member> members;
    // Fifteen values repeated four times give many ties. INT32_MAX sits at places 3 and 13, so the
    // result has to begin with uids 3, 13, 18, 28.
    for (int i = 0; i < 60; ++i) members.push_back({i, 0, values[i % 15]});
    replace(members);
    std::vector<Member> expected = members;
    // A stable sort on plain copies provides the reference. The uids are compared because the
    // donated values alone would not show two tied members changing places.
    std::stable_sort(expected.begin(), expected.end(), [](const Member& a, const Member& b) { return a.donated > b.donated; });
    std::vector<int> want, got;
    for (const Member& m : expected) want.push_back(m.uid);
    for (GuildMemberData* m : store()->DataSotr(kSortByDonated)) got.push_back(m->getuid());
    EXPECT_EQ(got, want);
}

TEST_F(GuildMembersDataTest, EachKindSortsByItsOwnField) {
    // Each member leads in a different field, so the first uid tells which field was used.
    GUILD::mGuildMemberList list;
    // The power is 90 because the store divides it by ten: it becomes 9, and the other members' 1
    // becomes 0.
    const int values[4][4] = {{9, 1, 1, 1}, {1, 9, 1, 1}, {1, 1, 90, 1}, {1, 1, 1, 9}};  // exp, donated, wire power, help
    for (int uid = 0; uid < 4; ++uid) {
        auto* e = list.add_memberlist();
        e->set_uid(uid);
        e->set_userexp(values[uid][0]);
        e->set_donated(values[uid][1]);
        e->set_powers(values[uid][2]);
        e->set_helppoint(values[uid][3]);
    }
    store()->addGuildMenber(&list);
    // The uids match the kind numbers, so kind 2 must put uid 2 first, the member with the highest
    // power. Renumbering the kinds would break this loop.
    for (int kind = kSortByExp; kind <= kSortByHelp; ++kind) EXPECT_EQ(store()->DataSotr(kind).front()->getuid(), kind) << kind;
}

}  // namespace
