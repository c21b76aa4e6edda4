// People and sayings tests: the people table, weighted building tips under a seeded random, and the user sayings.
#include <gtest/gtest.h>

#include "Model/PeopleInfoManager.h"
#include "Model/SayInfoManager.h"
#include "PetsTestEnv.h"
#include "engine/base/Random.h"
#include "user_function.pb.h"

namespace model_test {
namespace {

using PeopleSayTest = PetsEnv;

// The say record is copied out of the person, so the checks read one snapshot. An unknown id gives
// null, while a person without lines gives an empty record.
TEST_F(PeopleSayTest, PeopleKeepTheLastSetOfLines) {
    PeopleInfoManager people;
    const ZQPeopleInfo* p = people.getPeopleInfoForPpid(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getName(), "P1");
    const PeopleInfoSay say = p->getPeopleInfoSay();
    EXPECT_EQ(say.noHouse, "NH");
    EXPECT_EQ(say.selectMusic, "m1");
    ASSERT_EQ(say.buildingTips.size(), 3u);
    EXPECT_EQ(say.buildingTips[2].say, "T2");
    EXPECT_EQ(people.getPeopleInfoForPpid(9), nullptr);

    const PeopleInfoSay none = people.getPeopleInfoForPpid(3)->getPeopleInfoSay();
    EXPECT_TRUE(none.noHouse.empty());
    EXPECT_TRUE(none.buildingTips.empty());
    // A tip without a given weight starts at -1, which differs from an explicit weight of 0.
    EXPECT_EQ(BuildingTips{}.sort, -1);
}

TEST_F(PeopleSayTest, TipsAreDrawnByWeight) {
    PeopleInfoManager people;
    const ZQPeopleInfo* p = people.getPeopleInfoForPpid(1);  // sorts 3, 0, 1
    int counts[3] = {0, 0, 0};
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i) {
        const int index = p->getRandomIndex();
        // Both bounds are asserted before the index is used, since -1 is a possible result and
        // would write outside counts.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        ++counts[index];
    }
    EXPECT_EQ(counts[1], 0);
    // The weights add up to 4, so index 0 is expected 6000 times and index 2 2000 times, each
    // within 200. That is about five standard deviations, wide enough for chance.
    EXPECT_NEAR(counts[0], kDraws * 3 / 4, kDraws / 40);
    EXPECT_NEAR(counts[2], kDraws / 4, kDraws / 40);

    // The same seed gives the same draws.
    engine::rand48::srand48(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(p->getRandomIndex());
    // Reseeding restarts the sequence. Twenty draws are compared because a single one could match
    // by luck.
    engine::rand48::srand48(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(p->getRandomIndex(), first[static_cast<size_t>(i)]);

    EXPECT_EQ(people.getPeopleInfoForPpid(2)->getRandomIndex(), -1);  // all weights 0
    EXPECT_EQ(people.getPeopleInfoForPpid(3)->getRandomIndex(), -1);  // no lines
}

TEST_F(PeopleSayTest, UserSayingsResetAndFillFromTheServerList) {
    SayInfoManager says;
    // The entries exist before any server list arrives; applying a list fills them and adds none
    // for unknown ids.
    ASSERT_EQ(says.getUserSayInfoVector().size(), 2u);
    FUNCTION::mUserSay list;
    // The message owns the added element, so one is not deleted here.
    auto* one = list.add_saylist();
    one->set_sayid(2);
    one->set_say("SGk=");
    one->set_creattime(10);
    one->set_refreshtime(20);
    list.add_saylist()->set_sayid(99);  // not in the catalogue
    says.applyUserSayList(list);
    const ZQUserSayInfo* two = says.getUserSayInfoForSayid(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getSay(), "SGk=");  // kept as it arrives
    EXPECT_EQ(two->getRefreshtime(), 20);
    EXPECT_EQ(two->getSayInfo()->getPrice(), 9);
    EXPECT_EQ(says.getUserSayInfoForSayid(99), nullptr);

    // Clears the entries in place: two, fetched before the reset, is still read afterwards.
    says.initUserSayInfo();
    for (const ZQUserSayInfo* u : says.getUserSayInfoVector()) {
        EXPECT_TRUE(u->getSay().empty());
        EXPECT_EQ(u->getCreattime(), 0);
        EXPECT_EQ(u->getRefreshtime(), 0);
    }
    EXPECT_EQ(two->getSayInfo()->getSay(), "S2");  // the catalogue is untouched
}

}  // namespace
}  // namespace model_test
