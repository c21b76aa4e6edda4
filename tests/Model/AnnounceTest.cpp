// Announcement tests: filtering by state and window (both ends excluded), list order, expiry one record per second, the server-clock re-filter.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Model/AnnounceManager.h"
#include "Model/ZQUserCount.h"
#include "ShopTestEnv.h"

namespace model_test {
namespace {

std::vector<int> annids(const AnnounceManager& m) {
    std::vector<int> out;
    for (const ZQAnnounce* a : m.getAnnounceScVector()) out.push_back(a->getAnnid());
    return out;
}

// Only the fields that decide filtering and order are parameters; type, goto and gotoid1 are
// fixed, and the title is built from annid so a test can tell which row it got.
std::string row(int annid, int state, int sort, int start, int end) {
    return "{\"annid\":" + std::to_string(annid) + ",\"state\":" + std::to_string(state) +
           ",\"sort\":" + std::to_string(sort) + ",\"starttime\":" + std::to_string(start) +
           ",\"endtime\":" + std::to_string(end) + ",\"type\":2,\"title\":\"T" + std::to_string(annid) +
           "\",\"goto\":\"shop\",\"gotoid1\":7,\"gotourl\":\"\"}";
}

class AnnounceTest : public ShopEnv {
protected:
    void SetUp() override {
        ShopEnv::SetUp();
        const int t = kNow;
        // The table has to be in place before a manager is built, because the tests below expect a
        // new AnnounceManager to list these rows at once.
        table("announce.sc", "{\"s_announce\":{\"announce\":[" +
                                 row(1, 0, 5, t - 1, t + 200) + "," +
                                 row(2, 0, 5, t - 1, t + 100) + "," +
                                 row(3, 0, 9, t - 1, t + 300) + "," +
                                 row(4, 0, 9, t, t + 300) + "," +      // starts this second: excluded
                                 row(5, 1, 9, t - 1, t + 300) + "," +  // switched off
                                 row(6, 0, 9, t - 9, t) + "," +        // ends this second: excluded
                                 row(7, 0, 9, t - 1, t - 5) + "," +    // ends before it starts
                                 row(8, 0, 1, t - 1, t + 100) + "]}}");
    }
};

TEST_F(AnnounceTest, KeepsOpenWindowsOnlyOrderedBySortThenEarlierEnd) {
    Owned<AnnounceManager> m(new AnnounceManager());
    // Higher sort comes first: 3 has 9, then 2 and 1 share 5, then 8 has 1. Between 2 and 1 the
    // end time decides, +100 before +200.
    EXPECT_EQ(annids(*m), (std::vector<int>{3, 2, 1, 8}));
    const ZQAnnounce* first = m->getAnnounceScVector().front();
    EXPECT_EQ(first->getTitle(), "T3");
    EXPECT_EQ(first->getGoto(), "shop");
    EXPECT_EQ(first->getGotoid1(), 7);
    EXPECT_EQ(first->getType(), 2);
}

TEST_F(AnnounceTest, ExpiresAtMostOneRecordPerSecond) {
    ZQAccount& player = *account();
    // Puts the daily task end beyond every tick used in this test.
    player.getUserCount()->setLDailytaskendtime(INT_MAX);
    const AnnounceManager& m = *player.getPAnnounceManager();
    AccountManager::getInstance()->updateManager(kNow + 99);
    EXPECT_EQ(annids(m), (std::vector<int>{3, 2, 1, 8}));

    // 2 and 8 both end at +100: they leave on two successive ticks, in list order.
    AccountManager::getInstance()->updateManager(kNow + 100);
    EXPECT_EQ(annids(m), (std::vector<int>{3, 1, 8}));
    // The same time is passed again on purpose: the limit is one removal per call, so 8 leaves on
    // this second call although the clock value has not moved.
    AccountManager::getInstance()->updateManager(kNow + 100);
    EXPECT_EQ(annids(m), (std::vector<int>{3, 1}));
    AccountManager::getInstance()->updateManager(kNow + 100);
    EXPECT_EQ(annids(m), (std::vector<int>{3, 1}));

    // A record switched off while listed leaves too.
    player.getPAnnounceManager()->getAnnounceScVector().back()->setState(1);
    // Record 1 would stay until +200 by its window, so its absence at +101 comes from the state
    // alone.
    AccountManager::getInstance()->updateManager(kNow + 101);
    EXPECT_EQ(annids(m), (std::vector<int>{3}));
    AccountManager::getInstance()->updateManager(kNow + 300);
    EXPECT_TRUE(annids(m).empty());
    AccountManager::getInstance()->updateManager(kNow + 301);
}

TEST_F(AnnounceTest, ARecordStartingLaterIsNotAddedByTheTick) {
    Owned<AnnounceManager> m(new AnnounceManager());
    // One second on, record 4's window is open (start kNow, end +300), yet this call works only on
    // what the list already holds.
    m->updateAnnounce(kNow + 1);
    EXPECT_EQ(annids(*m), (std::vector<int>{3, 2, 1, 8})) << "4 opened, but is not added";
}

TEST_F(AnnounceTest, ReFilterOnTheServerClockListsWhatTheDeviceClockMissed) {
    // A day back, every row's start still lies in the future, so building the account's manager
    // now gives an empty list.
    engine::clock::set(kNow - kDay);
    AnnounceManager* m = account()->getPAnnounceManager();
    EXPECT_TRUE(annids(*m).empty());

    TimeManager* clock = TimeManager::getInstance();
    // Clearing the value first keeps an earlier one out of the difference computed on the next
    // line.
    clock->setTimeValue(0);
    clock->setTimeValue(kNow - clock->getCurrentTime());
    m->refilterByServerTime();
    EXPECT_EQ(annids(*m), (std::vector<int>{3, 2, 1, 8}));
    m->refilterByServerTime();
    EXPECT_EQ(annids(*m), (std::vector<int>{3, 2, 1, 8})) << "a second run replaces, never duplicates";
}

TEST_F(AnnounceTest, ReplacingTheListKeepsSharedRecordsAndDropsNulls) {
    Owned<AnnounceManager> m(new AnnounceManager());
    std::vector<ZQAnnounce*> kept = m->getAnnounceScVector();
    // The getter's result was copied into a local vector, so dropping record 2 here leaves the
    // manager's own list alone until the setter runs.
    kept.erase(kept.begin() + 1);
    kept.push_back(nullptr);
    // Records 3, 1 and 8 are in both the old and the new list, so they must survive the release of
    // the old one.
    m->setAnnounceScVector(kept);
    EXPECT_EQ(annids(*m), (std::vector<int>{3, 1, 8}));
    m->updateAnnounce(kNow + 100);
    EXPECT_EQ(annids(*m), (std::vector<int>{3, 1}));
}

TEST_F(AnnounceTest, EmptyOrMalformedTableGivesAnEmptyList) {
    for (const char* text : {R"({"s_announce":{"announce":[]}})", R"({"s_announce":{"announce":[{"annid":"x"}]}})"}) {
        table("announce.sc", text);
        // Built after the table is written, so each round reads its own text.
        Owned<AnnounceManager> m(new AnnounceManager());
        EXPECT_TRUE(annids(*m).empty()) << text;
        m->updateAnnounce(kNow);
    }
}

}  // namespace
}  // namespace model_test
