// Achievements: progress by count type, stars, the stage shown and claims one star at a time; the manager's order and look-ups.
#include <functional>

#include <gtest/gtest.h>

#include "Model/AchievementManager.h"
#include "Model/ZQUserCount.h"
#include "ProgressTestEnv.h"

namespace model_test {
namespace {

// Adds an achievement table to the world of the base fixture, with one row for each way of
// counting progress and two rows that cannot count at all.
class AchievementTest : public ProgressWorldEnv {
protected:
    std::vector<Table> extraTables() override {
        // Acid 6 has a countvalue that is not a number and acid 7 a count type nobody handles;
        // both must stay at 0. Acids 3 and 4 share a sort value, as do 6 and 7, which gives the
        // ordering test its ties. Only acid 1 has rewards, so the gem sums below come from it.
        return {rows("achievement.sc", "achievement",
                     R"({"acid":1,"sort":1,"counttype":9501,"countvalue":"pvpwin","target1":10,"target2":20,"target3":30,
                         "reward1":5,"reward2":10,"reward3":15,"name":"TXT_A1","intro":"TXT_A1_INTRO"},
                        {"acid":2,"sort":9,"counttype":9502,"countvalue":"2021","target1":1,"target2":2,"target3":3},
                        {"acid":3,"sort":5,"counttype":9503,"target1":1,"target2":2,"target3":3},
                        {"acid":4,"sort":5,"counttype":9504,"target1":1,"target2":2,"target3":3},
                        {"acid":5,"sort":3,"counttype":9505,"countvalue":"8106","target1":1,"target2":2,"target3":3},
                        {"acid":6,"sort":0,"counttype":9502,"countvalue":"20x21","target1":1,"target2":2,"target3":3},
                        {"acid":7,"sort":0,"counttype":9999,"countvalue":"pvpwin","target1":1,"target2":2,"target3":3})")};
    }

    static AchievementManager& achievements() { return *me().getPAchievementManager(); }
    // The result of the look-up is dereferenced unchecked, so this works only for an acid that has
    // a linked record. Tests of absent ids call the look-up itself.
    static ZQUserAchievement& record(int acid) { return *achievements().getUserAchievementForAcid(acid); }
    static void pvpWins(int n) { me().getUserCount()->setPvpwin(n); }
};

TEST_F(AchievementTest, ProgressByCountType) {
    struct Case {
        const char* what;
        int acid;
        std::function<void()> prepare;
        int progress;
    };
    // The progress is worked out from the account when it is read. For buildings it is the highest
    // level of the type, so levels 1, 3 and 2 give 3 and not their sum of 6. For chapters it is
    // the number of open ones.
    const std::vector<Case> cases = {
        {"named counter", 1, [] { pvpWins(25); }, 25},
        {"building type not placed", 2, [] {}, 0},
        {"highest building of the type", 2, [] { place(1, 1001); place(2, 1003); place(3, 1002); }, 3},
        {"island chapters, 101 not counted", 3,
         [] {
             // Both chapters are open, but 101 is left out, so the count is 1.
             me().addChapter(101, 1, 0, 0);
             me().addChapter(102, 1, 0, 0);
         },
         1},
        {"island chapter locked", 3, [] { me().addChapter(102, 0, 0, 0); }, 0},
        {"kingdom chapters of type 1", 4,
         [] {
             // State 2 counts as open just like state 1, and chapter 102 belongs to the island
             // group, so the kingdom count is 2.
             me().addChapter(201, 1, 0, 0);
             me().addChapter(202, 2, 0, 0);
             me().addChapter(102, 1, 0, 0);
         },
         2},
        {"research not open", 5, [] {}, 0},
        {"research open, no level completed", 5, [] { research8106At(0); }, 0},
        {"research at level 2", 5, [] { research8106At(2); }, 2},
        {"countvalue that is not a number", 6, [] { place(1, 1001); }, 0},
        {"unknown count type", 7, [] { pvpWins(25); }, 0},
    };
    for (const Case& c : cases) {
        clearModel();
        c.prepare();
        EXPECT_EQ(record(c.acid).getTarget(), c.progress) << c.what;
    }
}

TEST_F(AchievementTest, StarsStageAndClaimableByProgressAndClaims) {
    struct Case {
        int progress;
        int r1, r2, r3;
        int stars;
        int stage;
        bool claimable;
    };
    // The targets are 10, 20 and 30. The stars follow the progress, the stage follows the claims
    // taken in order from the first, and a claim is possible while there are more stars than the
    // stage. At 25 with one claim that is 2 stars against stage 1, so claimable; after the second
    // claim it is 2 against 2, so not.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0, false},  {9, 0, 0, 0, 0, 0, false},  {10, 0, 0, 0, 1, 0, true},
        {10, 1, 0, 0, 1, 1, false}, {25, 1, 0, 0, 2, 1, true},  {25, 0, 0, 0, 2, 0, true},
        {25, 1, 1, 0, 2, 2, false}, {30, 1, 1, 0, 3, 2, true},  {99, 1, 1, 1, 3, 2, false},
        {25, 0, 1, 0, 2, 0, true},  // a second star claimed without the first still shows stage 0
    };
    for (const Case& c : cases) {
        // The model is not cleared between these cases, so the counter and all three claim flags
        // are set anew on every pass.
        ZQUserAchievement& a = record(1);
        pvpWins(c.progress);
        a.setReceive1(c.r1);
        a.setReceive2(c.r2);
        a.setReceive3(c.r3);
        const std::string what = "progress " + std::to_string(c.progress) + " claimed " + std::to_string(c.r1) +
                                 std::to_string(c.r2) + std::to_string(c.r3);
        EXPECT_EQ(a.getStarCount(), c.stars) << what;
        EXPECT_EQ(a.getShowIndex(), c.stage) << what;
        EXPECT_EQ(a.isReceive(), c.claimable) << what;
        EXPECT_EQ(achievements().isReceive(), c.claimable) << what << " (no other record is claimable)";
    }
}

TEST_F(AchievementTest, EachClaimTakesOneReachedStarAndItsGems) {
    ZQUserAchievement& a = record(1);
    pvpWins(25);
    me().setGems(100);
    // 25 wins reach two stars, but one call pays for one star only: 100 + 5 = 105, then 105 + 10 =
    // 115. The third star adds 15 once 30 wins are reached, ending at 130.
    a.setReceive();
    EXPECT_EQ(a.getReceive1(), 1);
    EXPECT_EQ(a.getReceive2(), 0);
    EXPECT_EQ(me().getGems(), 105);
    a.setReceive();
    EXPECT_EQ(a.getReceive2(), 1);
    EXPECT_EQ(me().getGems(), 115);
    a.setReceive();  // star three is not reached
    EXPECT_EQ(a.getReceive3(), 0);
    EXPECT_EQ(me().getGems(), 115);
    pvpWins(30);
    a.setReceive();
    a.setReceive();  // all claimed: nothing more
    EXPECT_EQ(a.getReceive3(), 1);
    EXPECT_EQ(me().getGems(), 130);

    pvpWins(5);
    // Record 2 follows a building type and none is placed, so its progress is 0 against a first
    // target of 1. The claim must change neither the flag nor the gems.
    ZQUserAchievement& other = record(2);
    other.setReceive();
    EXPECT_EQ(other.getReceive1(), 0) << "below the first target";
    EXPECT_EQ(me().getGems(), 130);
}

TEST_F(AchievementTest, ARecordShownForAnotherPlayerCountsItsClaimedStars) {
    ZQUserAchievement& a = record(1);
    // With this flag set, the progress is the number of claimed stars, since the local counters
    // describe the player and not the owner of the record.
    a.setIsShowOther(true);
    pvpWins(99);  // the player's own counter is not read
    // A claim flag counts as one whatever its value, so {0, 3, 0} gives 1 and not 3. The stage is
    // also a plain count here, while a record of the player's own would show stage 0 with the
    // first star unclaimed.
    const struct {
        int r1, r2, r3, expected;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 2}, {1, 1, 1, 3}, {0, 3, 0, 1}};
    for (const auto& c : cases) {
        a.setReceive1(c.r1);
        a.setReceive2(c.r2);
        a.setReceive3(c.r3);
        EXPECT_EQ(a.getTarget(), c.expected);
        EXPECT_EQ(a.getShowIndex(), c.expected);
    }
}

TEST_F(AchievementTest, RecordsAreSortedAndLookedUpAndLoginClearsTheClaims) {
    std::vector<int> order;
    for (const ZQUserAchievement* a : achievements().getAchievementVector()) order.push_back(a->getAchievement()->getSort());
    // The highest sort value comes first. Only the sort values are compared, so the order between
    // records with equal values is left open.
    EXPECT_EQ(order, (std::vector<int>{9, 5, 5, 3, 1, 0, 0}));
    const auto rows = achievements().getAchievementScVector();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0]->getAcid(), 1) << "rows stay in table order";
    EXPECT_EQ(rows[0]->getName(), "TXT_A1");
    EXPECT_EQ(rows[0]->getIntro(), "TXT_A1_INTRO");
    EXPECT_EQ(rows[0]->getReward3(), 15);
    for (int absent : {0, -1, 8}) EXPECT_EQ(achievements().getUserAchievementForAcid(absent), nullptr) << absent;

    // Claims are set on different stars of two records, so a reset that cleared only the first
    // star, or only one record, would be noticed.
    record(1).setReceive1(1);
    record(2).setReceive3(1);
    achievements().initAchievement();
    for (const ZQUserAchievement* a : achievements().getAchievementVector()) {
        EXPECT_EQ(a->getReceive1() + a->getReceive2() + a->getReceive3(), 0);
    }
}

// Records find their row by acid. Once the catalogue shrinks to a single row, the other records
// stay in the list without a row, and each of their methods has to cope with that.
TEST_F(AchievementTest, ReplacingTheCatalogueRelinksTheRecords) {
    auto* row = new ZQAchievement();
    row->setAcid(1);
    row->setCounttype(9501);
    row->setCountvalue("pvpwin");
    row->setTarget1(3);
    achievements().setAchievementScVector({row});
    // 4 wins pass the new first target of 3. Under the old row the target was 10, so being
    // claimable shows that the record now reads the new one.
    pvpWins(4);
    EXPECT_EQ(record(1).getAchievement(), row);
    EXPECT_TRUE(record(1).isReceive());
    EXPECT_EQ(achievements().getUserAchievementForAcid(2), nullptr) << "its row is gone";
    int rowless = 0;
    for (ZQUserAchievement* a : achievements().getAchievementVector()) {
        if (a->getAchievement() != nullptr) continue;
        ++rowless;
        EXPECT_EQ(a->getTarget(), 0);
        EXPECT_EQ(a->getStarCount(), 0);
        EXPECT_FALSE(a->isReceive());
        EXPECT_EQ(a->getShowIndex(), 0);
        // A claim on a record without a row has no target or reward to read and must leave the
        // flags alone.
        a->setReceive();
        EXPECT_EQ(a->getReceive1(), 0);
    }
    // Seven records existed and only acid 1 kept a row, so six remain unlinked. The count also
    // proves that the loop above did check some records.
    EXPECT_EQ(rowless, 6);
}

}  // namespace
}  // namespace model_test
