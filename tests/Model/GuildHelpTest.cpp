// Guild and help-log tests: level and member limit at every level including the top one, the guild record's ownership, help ranking.
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "Model/GuildInfoManager.h"
#include "Model/HelpLogManager.h"
#include "ShopTestEnv.h"

namespace model_test {
namespace {

// Puts a three-level guild table into the shop environment and checks guild levels, member limits,
// the lifetime of guild and help records, and the help ranking. The static look-ups read the table
// directly. The getters on the account's guild manager first take the experience from its guild
// record. The base set-up has to run before the table is written.
class GuildHelpTest : public ShopEnv {
protected:
    void SetUp() override {
        ShopEnv::SetUp();
        table("guildLevel.sc", R"({"s_guildLevel":{"exp":[0,100,300],"member":[10,20,30],"max":3}})");
    }
};

TEST_F(GuildHelpTest, LevelStartsAtEachThreshold) {
    struct Case {
        int exp;
        int level;
    };
    // A threshold belongs to the level it opens: 99 is still level 1, 100 is level 2. Negative
    // experience gives level 1, and anything past the last threshold stays at 3.
    for (const Case& c : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{299, 2}, Case{300, 3}, Case{5000, 3},
                          Case{-5, 1}}) {
        EXPECT_EQ(GuildInfoManager::getGuildLevelByExp(c.exp), c.level) << c.exp;
    }
}

TEST_F(GuildHelpTest, MemberLimitOfEveryLevelIncludingTheTopOne) {
    struct Case {
        int level;
        int members;
    };
    // Level n uses the n-th entry, so 3 gives 30. Levels outside 1 to 3 give 0.
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{1, 10}, Case{2, 20}, Case{3, 30}, Case{4, 0}}) {
        EXPECT_EQ(GuildInfoManager::getMemberNumByLevel(c.level), c.members) << c.level;
    }
    GuildInfoManager* guild = account()->getPGuildInfoManager();
    guild->setGuildExp(5000);
    EXPECT_EQ(guild->getGuildLevel(), 3);
    EXPECT_EQ(guild->getMemberNum(), 30);
}

TEST_F(GuildHelpTest, WithoutAGuildTableEveryGuildIsLevelOneWithNoRoom) {
    // With text in place of the exp list, the member limit is 0 although the member list has an
    // entry for level 1.
    table("guildLevel.sc", R"({"s_guildLevel":{"exp":"many","member":[10]}})");
    EXPECT_EQ(GuildInfoManager::getGuildLevelByExp(500), 1);
    EXPECT_EQ(GuildInfoManager::getMemberNumByLevel(1), 0);
}

TEST_F(GuildHelpTest, GuildRecordIsOwnedAndMayBeDropped) {
    GuildInfoManager* guild = account()->getPGuildInfoManager();
    EXPECT_FALSE(guild->isJoinGuild()) << "a fresh account has no guild";
    // Even without a guild there is a record, with guid 0.
    ASSERT_NE(guild->getGuildInfo(), nullptr);
    EXPECT_EQ(guild->getGuildInfo()->getGuid(), 0);
    EXPECT_FALSE(guild->getSaveJoinGuid());

    // 150 lies between 100 and 300, hence level 2. The test never releases the record after
    // handing it over.
    auto* joined = new ZQGuildInfo();
    joined->setGuid(7);
    joined->setExp(150);
    guild->setGuildInfo(joined);
    guild->setGuildInfo(joined);  // the same record again must stay alive
    EXPECT_TRUE(guild->isJoinGuild());
    EXPECT_EQ(guild->getGuildLevel(), 2);

    // Null is a valid argument: experience then reads 0, and it can still be set.
    guild->setGuildInfo(nullptr);  // leaving the guild
    EXPECT_FALSE(guild->isJoinGuild());
    EXPECT_EQ(guild->getGuildExp(), 0);
    guild->setGuildExp(10);
    EXPECT_EQ(guild->getGuildLevel(), 1);
    EXPECT_EQ(guild->getMemberNum(), 10);
}

ZQHelpLog* helper(int ruid, int feed, int water) {
    auto* log = new ZQHelpLog();
    log->setRuid(ruid);
    log->setFeedvalue(feed);
    log->setWatervalue(water);
    return log;
}

TEST_F(GuildHelpTest, HelpersAreRankedByFeedPlusWater) {
    HelpLogManager* help = account()->getPHelpLogManager();
    // The totals are 5, 9 and 7, so the order is 2, 3, 1. Sorting works on the vector itself,
    // drops the null entry and numbers the ranks from 1.
    std::vector<ZQHelpLog*> logs = {helper(1, 2, 3), helper(2, 9, 0), helper(3, 3, 4), nullptr};
    HelpLogManager::sortHelp(logs);
    ASSERT_EQ(logs.size(), 3u);
    std::vector<int> ruids;
    for (const ZQHelpLog* l : logs) ruids.push_back(l->getRuid());
    EXPECT_EQ(ruids, (std::vector<int>{2, 3, 1}));
    std::vector<int> ranks;
    for (const ZQHelpLog* l : logs) ranks.push_back(l->getRsort());
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3}));
    help->setUserHelpLogVector(logs);
    EXPECT_EQ(help->getUserHelpLogVector().size(), 3u);

    // The next login's list keeps one record and brings a new one.
    help->setUserHelpLogVector({logs[0], helper(4, 1, 1)});
    // Only logs[0] is in both lists, so it has to survive the replacement.
    EXPECT_EQ(help->getUserHelpLogVector().size(), 2u);
    EXPECT_EQ(help->getUserHelpLogVector()[0]->getRuid(), 2);
}

TEST_F(GuildHelpTest, HugeHelpValuesRankWithoutOverflow) {
    // Added as int, INT_MAX + 1 and INT_MIN - 1 would overflow, and a wrapped sum would swap first
    // and last place.
    std::vector<ZQHelpLog*> logs = {helper(1, 5, 0), helper(2, INT_MAX, 1), helper(3, INT_MIN, -1)};
    HelpLogManager::sortHelp(logs);
    EXPECT_EQ(logs[0]->getRuid(), 2);
    EXPECT_EQ(logs[1]->getRuid(), 1);
    EXPECT_EQ(logs[2]->getRuid(), 3);
    // No manager received these records, so the test gives up its own references.
    for (ZQHelpLog* l : logs) l->release();
}

}  // namespace
}  // namespace model_test
