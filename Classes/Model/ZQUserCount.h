// ZQUserCount: the account's statistics, daily counters, month login record and new-marker text.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

// X(Name, field) lists; the names are the wire fields of the login's user-count answer.
// Statistics: every setter queues "airchangenum" 5, also when the value is unchanged.
#define ZQ_USER_COUNT_STATISTICS(X) \
    X(Paydollar, paydollar)         \
    X(Buygems, buygems)             \
    X(Buyheart, buyheart)           \
    X(Buychicken, buychicken)       \
    X(Loginday, loginday)           \
    X(Loginconday, loginconday)     \
    X(Lootgcoin, lootgcoin)         \
    X(Lootfood, lootfood)           \
    X(Pvpwin, pvpwin)               \
    X(Defensewin, defensewin)       \
    X(Inuser, inuser)               \
    X(Inuserok, inuserok)           \
    X(Inuseruse, inuseruse)         \
    X(Cleanbarrier, cleanbarrier)

// Daily counters: every setter queues "airchangenum" 4, also when the value is unchanged.
// The three with extra duties (feed pets, water field, travel time) are declared by hand.
#define ZQ_USER_COUNT_DAILIES(X)                \
    X(LDailytaskendtime, lDailytaskendtime)     \
    X(LDailychickentime, lDailychickentime)     \
    X(LDailychickennum, lDailychickennum)       \
    X(LDailyislandadv, lDailyislandadv)         \
    X(LDailykingdomadv, lDailykingdomadv)       \
    X(LDailysendchicken, lDailysendchicken)     \
    X(LDailysendhearts, lDailysendhearts)       \
    X(LDailyfeedmypets, lDailyfeedmypets)       \
    X(LDailyarena, lDailyarena)                 \
    X(LDailytillfield, lDailytillfield)         \
    X(LDailyresearch, lDailyresearch)           \
    X(LDailytamepets, lDailytamepets)           \
    X(LDailytaskreceived, lDailytaskreceived)

// Plain values: stored silently. Their accessors are the record's virtual operations, in this order.
#define ZQ_USER_COUNT_PLAIN_BEFORE(X)   \
    X(logintotal, logintotal)           \
    X(logindaymonth, logindaymonth)
#define ZQ_USER_COUNT_PLAIN_AFTER(X)                \
    X(buylottery1, buylottery1)                     \
    X(buylottery2, buylottery2)                     \
    X(buylottery3, buylottery3)                     \
    X(getchicken, getchicken)                       \
    X(logintime, logintime)                         \
    X(chickentime, chickentime)                     \
    X(Lotteryfreetime, lotteryfreetime)             \
    X(Pvelose, pvelose)                             \
    X(SeeAdvTimes, seeAdvTimes)                     \
    X(Arenalastbattletime, arenalastbattletime)     \
    X(Arenatodaytimes, arenatodaytimes)             \
    X(Arenabestrank, arenabestrank)                 \
    X(Taskstorecomment, taskstorecomment)           \
    X(Dailybuychicken, dailybuychicken)

/**
 * What the server counts for one player. Owned by its account. Main thread only: the
 * notifying setters hand their posts to the engine's run-on-main-thread queue. A new record
 * has every counter 0, an empty month record and an empty new-marker text.
 */
class ZQUserCount : public engine::Ref {
public:
    ZQUserCount() = default;
    ~ZQUserCount() override = default;

#define ZQ_DECLARE_PLAIN(Name, field) \
    virtual int get##Name() const;    \
    virtual void set##Name(int value);
    ZQ_USER_COUNT_PLAIN_BEFORE(ZQ_DECLARE_PLAIN)
    /** A copy of the month login record. */
    virtual std::vector<int> getlogindaymonthdata() const;
    virtual void setlogindaymonthdata(std::vector<int> days);
    ZQ_USER_COUNT_PLAIN_AFTER(ZQ_DECLARE_PLAIN)
#undef ZQ_DECLARE_PLAIN

#define ZQ_DECLARE_COUNTER(Name, field)            \
    int get##Name() const { return _##field; }    \
    void set##Name(int value);
    ZQ_USER_COUNT_STATISTICS(ZQ_DECLARE_COUNTER)
    ZQ_USER_COUNT_DAILIES(ZQ_DECLARE_COUNTER)
#undef ZQ_DECLARE_COUNTER

    int getLDailyfeedpets() const { return _lDailyfeedpets; }
    /** Also makes the player's task manager recount at once while a visited account exists. */
    void setLDailyfeedpets(int value);
    int getLDailywaterfield() const { return _lDailywaterfield; }
    /** Also makes the player's task manager recount at once while a visited account exists. */
    void setLDailywaterfield(int value);
    int getLDailytraveltime() const { return _lDailytraveltime; }
    /** Its queued task also makes the player's task manager recount (when the account still exists). */
    void setLDailytraveltime(int value);

    /** The statistic of that field name ("paydollar" ... "cleanbarrier"); 0 for any other name. */
    int getCountvalue(const std::string& name) const;
    /** Today's count for a "TASK_DAILY_*" key; 0 for any other key. */
    int getDailyTaskValue(const std::string& key) const;

    /** Entry `day` of the month record; 0 when `day` is negative or past the end. */
    int getLogindaymonthdataValue(int day) const;
    /** Sets entry `day`; nothing when out of range. */
    void setLogindaymonthdataValue(int day, int value);
    /** Appends an entry 1. */
    void addLogindaymonthdataValue();

    /** Replaces the whole new-marker text, stored as it comes (outside text; read with kind checks). */
    void setNewBubbleData(const std::string& json);
    /** The whole new-marker text. */
    const std::string& getNewBubbleDataText() const { return _newBubbleData; }
    /**
     * The integer member `key` of the new-marker text; 0 when the text is not a JSON object,
     * the member is absent or it is not a 32-bit integer.
     */
    int getNewBubbleData(const std::string& key) const;
    /**
     * Sets member `key` when the text is a JSON object: an absent member is appended, an
     * integer member replaced, a member of another kind left alone; the object is written
     * back compactly in member order. A text that is not an object stays as it is.
     */
    void setNewBubbleData(const std::string& key, int value);

private:
#define ZQ_FIELD(Name, field) int _##field = 0;
    ZQ_USER_COUNT_STATISTICS(ZQ_FIELD)
    ZQ_USER_COUNT_DAILIES(ZQ_FIELD)
    ZQ_USER_COUNT_PLAIN_BEFORE(ZQ_FIELD)
    ZQ_USER_COUNT_PLAIN_AFTER(ZQ_FIELD)
#undef ZQ_FIELD
    int _lDailyfeedpets = 0;
    int _lDailywaterfield = 0;
    int _lDailytraveltime = 0;
    std::vector<int> _logindaymonthdata;
    std::string _newBubbleData;
};
