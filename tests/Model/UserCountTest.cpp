// Usage-counter tests: the badge notices of every setter, lookups by name and key, the month record, the new-marker JSON.
#include <climits>

#include <gtest/gtest.h>

#include "Model/ZQUserCount.h"
#include "ModelTestEnv.h"

namespace model_test {
namespace {

using UserCountTest = ModelEnv;
using Setter = void (ZQUserCount::*)(int);

// The table takes each setter from the field-list macros, with the three daily setters those lists
// leave out added by hand. Each row pairs a setter with the badge number its notice must carry.
TEST_F(UserCountTest, EverySetterQueuesItsBadgeOrNothing) {
    struct Case {
        const char* what;
        Setter set;
        int badge;  // 0: silent
    };
    const std::vector<Case> cases = {
#define STAT(Name, field) {#Name, &ZQUserCount::set##Name, 5},
        ZQ_USER_COUNT_STATISTICS(STAT)
#undef STAT
#define DAILY(Name, field) {#Name, &ZQUserCount::set##Name, 4},
        ZQ_USER_COUNT_DAILIES(DAILY)
#undef DAILY
        {"LDailyfeedpets", &ZQUserCount::setLDailyfeedpets, 4},
        {"LDailywaterfield", &ZQUserCount::setLDailywaterfield, 4},
        {"LDailytraveltime", &ZQUserCount::setLDailytraveltime, 4},
#define PLAIN(Name, field) {#Name, &ZQUserCount::set##Name, 0},
        ZQ_USER_COUNT_PLAIN_BEFORE(PLAIN) ZQ_USER_COUNT_PLAIN_AFTER(PLAIN)
#undef PLAIN
    };
    // The total of 46 catches a setter added to or dropped from a list. Change the sum together
    // with the lists.
    ASSERT_EQ(cases.size(), 14u + 16u + 16u);
    ZQUserCount counts;
    NoteLog log({"airchangenum"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Twice with the same value: the notice comes every time, never inside the call.
        (counts.*c.set)(0);
        (counts.*c.set)(0);
        // Still empty here because the notice is queued and runs only in drain(). A setter that
        // notified directly would fail on this line.
        EXPECT_TRUE(log.notes().empty());
        drain();
        // Two calls must give two notices, so equal values are not merged. Badge 0 expects an
        // empty log even after the queue has run.
        const std::vector<Note> expected = c.badge ? std::vector<Note>{n("airchangenum", c.badge), n("airchangenum", c.badge)}
                                                   : std::vector<Note>{};
        // take() also has to empty the log, since the next case starts by expecting no notes.
        EXPECT_EQ(log.take(), expected);
    }
}

TEST_F(UserCountTest, StatisticsAndDailyCountsByName) {
    ZQUserCount counts;
    // Numbering from 1 gives each counter its own value, so a name wired to the wrong field shows
    // up. Both expansions must walk the same list, with v reset between them.
    int v = 1;
#define STAT(Name, field) counts.set##Name(v++);
    ZQ_USER_COUNT_STATISTICS(STAT)
#undef STAT
    v = 1;
#define STAT(Name, field) EXPECT_EQ(counts.getCountvalue(#field), v++) << #field;
    ZQ_USER_COUNT_STATISTICS(STAT)
#undef STAT
    for (const char* other : {"gems", "", "Paydollar", "paydollar ", "logintotal"}) {
        // Lookup is by exact name: a capital letter, a trailing space or an empty name gives 0
        // rather than an error.
        EXPECT_EQ(counts.getCountvalue(other), 0) << other;
    }

    // The values 101 to 113 are all different, so a key that reads a neighbouring counter fails
    // with that counter's number.
    counts.setLDailyarena(101);
    counts.setLDailyfeedmypets(102);
    counts.setLDailywaterfield(103);
    counts.setLDailyfeedpets(104);
    counts.setLDailysendhearts(105);
    counts.setLDailysendchicken(106);
    counts.setLDailykingdomadv(107);
    counts.setLDailyislandadv(108);
    counts.setLDailychickennum(109);
    counts.setLDailytillfield(110);
    counts.setLDailyresearch(111);
    counts.setLDailytamepets(112);
    counts.setLDailytraveltime(113);
    // No key below expects 999, so the number would reveal a key that reads this counter instead
    // of its own.
    counts.setLDailychickentime(999);
    // Keys match letter by letter: the spelling with FIRENDS finds 103, while the one with FRIENDS
    // is unknown and gives 0.
    const std::vector<std::pair<const char*, int>> keys = {
        {"TASK_DAILY_ARENA", 101},          {"TASK_DAILY_FEED_MY_PETS", 102},
        {"TASK_DAILY_WATER_FIRENDS_FIELD", 103}, {"TASK_DAILY_FEED_FRIENDS_PETS", 104},
        {"TASK_DAILY_SEND_HEARTS", 105},    {"TASK_DAILY_SEND_CHICKEN", 106},
        {"TASK_DAILY_KINGDOM_ADVENTURE", 107}, {"TASK_DAILY_ISLAND_ADVENTURE", 108},
        {"TASK_DAILY_RECEIVE_CHICKEN", 109}, {"TASK_DAILY_TILL_FIELD", 110},
        {"TASK_DAILY_RESEARCH_ITEM", 111},  {"TASK_DAILY_TAME_PETS", 112},
        {"TASK_DAILY_GO_TRAVEL", 113},      {"TASK_DAILY_WATER_FRIENDS_FIELD", 0},
        {"TAS_STORE_COMMENT", 0},           {"", 0},
    };
    for (const auto& [key, expected] : keys) EXPECT_EQ(counts.getDailyTaskValue(key), expected) << key;
}

TEST_F(UserCountTest, MonthLoginRecordStaysInRange) {
    ZQUserCount counts;
    EXPECT_EQ(counts.getLogindaymonthdataValue(0), 0);
    // The record is still empty, so even index 0 is out of range. The write must be dropped and
    // must not grow the record.
    counts.setLogindaymonthdataValue(0, 5);
    EXPECT_TRUE(counts.getlogindaymonthdata().empty()) << "nothing set out of range";

    // Thirty entries make 0 to 29 the valid indexes; 29 is the last one written, while 30 and -1
    // lie just outside.
    counts.setlogindaymonthdata(std::vector<int>(30, 0));
    counts.setLogindaymonthdataValue(29, 1);
    counts.setLogindaymonthdataValue(30, 1);
    counts.setLogindaymonthdataValue(-1, 1);
    EXPECT_EQ(counts.getLogindaymonthdataValue(29), 1);
    EXPECT_EQ(counts.getLogindaymonthdataValue(30), 0);
    EXPECT_EQ(counts.getLogindaymonthdataValue(-1), 0);
    // The lowest int checks that the range test holds without arithmetic that could overflow.
    EXPECT_EQ(counts.getLogindaymonthdataValue(INT_MIN), 0);
    // Adding appends one entry with the value 1, so the size goes from 30 to 31 and index 30,
    // which read 0 above, now reads 1.
    counts.addLogindaymonthdataValue();
    ASSERT_EQ(counts.getlogindaymonthdata().size(), 31u);
    EXPECT_EQ(counts.getLogindaymonthdataValue(30), 1);
}

TEST_F(UserCountTest, NewMarkersReadIntegerMembersOnly) {
    struct Case {
        const char* text;
        const char* key;
        int expected;
    };
    // Strings, fractions, booleans and null read as 0, and so does 4294967296, which does not fit
    // an int. Negative values are kept, and of two equal keys the first one counts. Text that is
    // cut off, has trailing characters or is not an object gives 0 for the key.
    const std::vector<Case> cases = {
        {R"({"ranka":2,"guestbook":0})", "ranka", 2},
        {R"({"ranka":2,"guestbook":0})", "rankk", 0},
        {R"({"ranka":"2"})", "ranka", 0},
        {R"({"ranka":2.5})", "ranka", 0},
        {R"({"ranka":true})", "ranka", 0},
        {R"({"ranka":null})", "ranka", 0},
        {R"({"ranka":4294967296})", "ranka", 0},
        {R"({"ranka":-3})", "ranka", -3},
        {R"({"ranka":1,"ranka":2})", "ranka", 1},
        {"", "ranka", 0},
        {"[1,2]", "ranka", 0},
        {"7", "ranka", 0},
        {R"({"ranka":2)", "ranka", 0},
        {R"({"ranka":2} trailing)", "ranka", 0},
        {"\xff\xfe", "ranka", 0},
    };
    for (const Case& c : cases) {
        ZQUserCount counts;
        counts.setNewBubbleData(std::string(c.text));
        EXPECT_EQ(counts.getNewBubbleData(std::string(c.key)), c.expected) << c.text << " / " << c.key;
    }
}

TEST_F(UserCountTest, NewMarkersSetMemberWiseOnlyInAnObject) {
    struct Case {
        const char* text;
        const char* key;
        int value;
        const char* expected;
    };
    // An integer member is replaced in place and a missing one is appended at the end. A member of
    // another type stays as it is, and text that is not an object comes back unchanged.
    const std::vector<Case> cases = {
        {R"({"ranka":2,"guestbook":0})", "rankk", 1, R"({"ranka":2,"guestbook":0,"rankk":1})"},
        {R"({"ranka":2,"guestbook":0})", "ranka", 0, R"({"ranka":0,"guestbook":0})"},
        {R"({ "ranka" : 2 })", "ranka", 3, R"({"ranka":3})"},
        {R"({"ranka":"x"})", "ranka", 3, R"({"ranka":"x"})"},
        {R"({"ranka":[1]})", "ranka", 3, R"({"ranka":[1]})"},
        {R"({})", "guestbook", 2, R"({"guestbook":2})"},
        {R"({"a":{"b":[1,"c"]}})", "rankh", 1, R"({"a":{"b":[1,"c"]},"rankh":1})"},
        {"", "ranka", 3, ""},
        {"[]", "ranka", 3, "[]"},
        {"not json", "ranka", 3, "not json"},
    };
    for (const Case& c : cases) {
        ZQUserCount counts;
        counts.setNewBubbleData(std::string(c.text));
        counts.setNewBubbleData(std::string(c.key), c.value);
        // The comparison is on the exact text, so member order counts, and a successful write also
        // drops the spaces of the input.
        EXPECT_EQ(counts.getNewBubbleDataText(), c.expected) << c.text;
    }
}

TEST_F(UserCountTest, DeeplyNestedMarkersNeitherCrashNorRewrite) {
    // The value of "a" is 100000 arrays inside each other. Code that recursed once per level
    // without a limit could run out of stack.
    const std::string deep = R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    ZQUserCount counts;
    counts.setNewBubbleData(deep);
    EXPECT_EQ(counts.getNewBubbleData("a"), 0);
    counts.setNewBubbleData("ranka", 1);
    EXPECT_EQ(counts.getNewBubbleDataText(), deep) << "too deep to write back";
}

TEST_F(UserCountTest, QueuedTravelRecountOutlivesTheAccount) {
    ZQUserCount* counts = account()->getUserCount();
    NoteLog log({"airchangenum"});
    // This only queues the work; the account is gone before the queue runs.
    counts->setLDailytraveltime(2);
    // From here on counts must not be used. The queued work may not rely on it either, yet its
    // notice still has to arrive.
    AccountManager::clearAccountManager();
    drain();
    EXPECT_EQ(log.notes(), std::vector<Note>{n("airchangenum", 4)});
}

TEST_F(UserCountTest, FeedAndWaterCountsDuringAVisitReachThePlayersTasks) {
    // The recount needs the player's account; with none during a visit nothing breaks.
    AccountManager::getInstance()->resetVisitAccout();
    // This counter belongs to the visited account, so the reference stays valid when the player's
    // account is deleted next.
    ZQUserCount& visited = *visitAccount->getUserCount();
    delete myAccount;
    // The pointer must be null and not merely deleted, because null is how the setters can tell
    // that there is no player account.
    myAccount = nullptr;
    // Both setters must store the value on the visited account even though there is no player
    // account to recount for.
    visited.setLDailyfeedpets(1);
    visited.setLDailywaterfield(2);
    EXPECT_EQ(visited.getLDailyfeedpets(), 1);
    EXPECT_EQ(visited.getLDailywaterfield(), 2);
}

}  // namespace
}  // namespace model_test
