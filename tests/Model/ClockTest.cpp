// Server clock and one-second update tests: login offset, the tick, energy regeneration, the daily reset across daylight-saving changes, the free-energy badge.
#include <climits>

#include <gtest/gtest.h>

#include "Model/ZQUserCount.h"
#include "ModelTestEnv.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "support/harness/ScopedTimeZone.h"

namespace model_test {
namespace {

using ClockTest = ModelEnv;

// Sets a manual clock, fills an account, runs one-second updates and checks the fields and notices
// that result. Most tests pass updateAccount() a chosen second themselves; the scheduler test
// leaves that to TimeManager's timer. Clock, account and notice queue are shared state, so the
// clock is set before the account, and notices queued by setters are drained where a NoteLog could
// pick them up. An end time of INT_MAX keeps the daily reset out of tests about something else.
// The zone is one hour ahead of UTC, with summer time between the last Sundays of March and
// October.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST_F(ClockTest, ServerTimeIsDeviceTimePlusTheLoginOffset) {
    engine::clock::set(1000);
    TimeManager* clock = TimeManager::getInstance();
    // What the login handler does with the server's 1600.
    clock->setTimeValue(0);
    // The offset is server time minus device time, 1600 - 1000 = 600. It is zeroed first because
    // getCurrentTime() already includes the old offset, which would otherwise be subtracted as
    // well.
    clock->setTimeValue(1600 - clock->getCurrentTime());
    EXPECT_EQ(clock->getCurrentTime(), 1600);
    engine::clock::advance(10.75);
    EXPECT_EQ(clock->getCurrentTime(), 1610) << "whole seconds";

    TimeManager::clearTimeManager();
    EXPECT_EQ(TimeManager::getInstance()->getCurrentTime(), 1010) << "a fresh clock has offset 0";
}

TEST_F(ClockTest, TheTickIsScheduledOnceAndStopsWithTheClock) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Half a second off the whole second, so that each firing reads an unambiguous second.
    engine::clock::set(engine::clock::kManualStart + 0.5);
    ZQAccount& a = *account();
    a.getUserCount()->setLDailytaskendtime(INT_MAX);
    a.setMaxChicken(5);
    a.setChicken(3);
    // The value counts from the moment it is set, so the due time lies two seconds ahead and the
    // first firing, one second later, already reads 1.
    a.setTotalFoodTime(2);
    TimeManager::getInstance()->startSchedule();
    TimeManager::getInstance()->startSchedule();
    EXPECT_EQ(scheduler->timerCount(), 1u);

    // First tick only starts the countdown; the point comes on the tick where it reaches 0.
    frames().runFor(1.0);
    EXPECT_EQ(a.getFoodTime(), 1);
    frames().runFor(1.0);
    EXPECT_EQ(a.getFoodTime(), 0);
    EXPECT_EQ(a.getChicken(), 4);

    TimeManager::clearTimeManager();
    EXPECT_EQ(scheduler->timerCount(), 0u);
    frames().runFor(3.0);
    EXPECT_EQ(a.getChicken(), 4);
}

TEST_F(ClockTest, EnergyCountsDownAndAddsOnePointAtZero) {
    engine::clock::set(50000);
    ZQAccount& a = *account();
    a.getUserCount()->setLDailytaskendtime(INT_MAX);
    a.setMaxChicken(5);
    a.setChicken(3);
    a.setTotalFoodTime(5);
    std::vector<int> countdown;
    // Six updates cover 50000 to 50005. The countdown is due time minus now, so it runs from 5 to
    // 0, and only the sixth pass adds the point and moves the due time on by 300.
    for (int i = 0; i < 6; ++i) {
        a.updateAccount(TimeManager::getInstance()->getCurrentTime());
        countdown.push_back(a.getFoodTime());
        if (i < 5) {
            EXPECT_EQ(a.getChicken(), 3) << "tick " << i;
        }
        engine::clock::advance(1);
    }
    EXPECT_EQ(countdown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(a.getChicken(), 4);
    EXPECT_EQ(a.getTotalFoodTime(), 50005 + 300);
}

TEST_F(ClockTest, EnergyOverdueAfterTheMaximumComesBackAtOnceButNotOnTheFirstTick) {
    engine::clock::set(90000);
    ZQAccount& a = *account();
    a.getUserCount()->setLDailytaskendtime(INT_MAX);
    a.setMaxChicken(5);
    a.setChicken(4);
    a.setTotalFoodTime(-5000);  // long overdue

    a.updateAccount(90000);
    EXPECT_EQ(a.getChicken(), 4) << "the very first tick below the maximum only refreshes the countdown";
    engine::clock::advance(1);
    a.updateAccount(90001);
    EXPECT_EQ(a.getChicken(), 5);
    engine::clock::advance(1);
    a.updateAccount(90002);
    EXPECT_EQ(a.getChicken(), 5) << "one point per tick at most, and none at the maximum";

    // A point spent long after: the due time lies in the past, so it comes back on the next tick.
    engine::clock::advance(100000);
    // The clock now stands at 90002 + 100000 = 190002. The delay of the very first tick does not
    // apply again, so a single update pays the point.
    a.setChicken(4);
    a.updateAccount(190002);
    EXPECT_EQ(a.getChicken(), 5);
}

TEST_F(ClockTest, EnergyAtTheMaximumQueuesNoCountdown) {
    ZQAccount& a = *account();
    a.getUserCount()->setLDailytaskendtime(INT_MAX);
    a.setMaxChicken(5);
    a.setChicken(5);
    a.setFoodTime(77);
    drain();
    NoteLog log({"account_food_time"});
    a.updateAccount(TimeManager::getInstance()->getCurrentTime());
    drain();
    EXPECT_TRUE(log.notes().empty());
    EXPECT_EQ(a.getFoodTime(), 77);
}

// Fills every daily field of the counters with a non-zero value.
void fillDailies(ZQUserCount& c) {
    c.setLDailychickentime(11);
    c.setLDailychickennum(12);
    c.setLDailyislandadv(13);
    c.setLDailykingdomadv(14);
    c.setLDailysendchicken(15);
    c.setLDailysendhearts(16);
    c.setLDailyfeedpets(17);
    c.setLDailywaterfield(18);
    c.setLDailyfeedmypets(19);
    c.setLDailyarena(20);
    c.setLDailytaskreceived(21);
    c.setSeeAdvTimes(22);
    c.setDailybuychicken(23);
    c.setArenatodaytimes(24);
    // These last four fields survive the reset; the fourteen above are cleared.
    c.setLDailytillfield(25);
    c.setLDailyresearch(26);
    c.setLDailytamepets(27);
    c.setLDailytraveltime(28);
}

TEST_F(ClockTest, DailyResetMovesToTheNextLocalMidnight) {
    engine::test::ScopedTimeZone zone(kCentralEurope);
    struct Case {
        const char* what;
        int endTime;  // stored before the tick
        int now;
        bool resets;
        int nextEnd;  // expected afterwards
    };
    // A reset happens once now reaches the stored end, and the new end is the next local midnight,
    // not the old one plus 86400. From 1729980000 to 1730070000 are 90000 seconds, or 25 hours; a
    // fixed day would stop at 1730066400, 23:00 on the same date. In spring, 1711839600 to
    // 1711922400 is 82800 seconds, or 23 hours. An end of 0 counts as passed, so a fresh record
    // resets at its first update.
    const std::vector<Case> cases = {
        {"23:59:59 before the coming midnight", 1718402400, 1718402399, false, 1718402400},
        {"the midnight tick of a 24-hour day", 1718402400, 1718402400, true, 1718488800},
        {"midnight before the 25-hour day", 1729980000, 1729980000, true, 1730070000},
        {"the hour that repeats on that day", 1729980000, 1729992600, true, 1730070000},
        {"the last second of the 25-hour day", 1729980000, 1730069999, true, 1730070000},
        {"midnight before the 23-hour day", 1711839600, 1711839600, true, 1711922400},
        {"a fresh record", 0, 1718402399, true, 1718402400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearModel();
        ZQAccount& a = *account();
        ZQUserCount& counts = *a.getUserCount();
        fillDailies(counts);
        counts.setLDailytaskendtime(c.endTime);
        drain();
        NoteLog log(accountNoteNames());
        a.updateAccount(c.now);
        EXPECT_EQ(counts.getLDailytaskendtime(), c.nextEnd);
        // Read before drain(), because this notice goes out inside updateAccount() while the
        // counter notices checked below wait in the queue.
        EXPECT_EQ(log.count(n("TASK_ALL_RECEIVE")), c.resets ? 1 : 0) << "posted at once";
        if (!c.resets) continue;
        for (int v : {counts.getLDailychickentime(), counts.getLDailychickennum(), counts.getLDailyislandadv(),
                      counts.getLDailykingdomadv(), counts.getLDailysendchicken(), counts.getLDailysendhearts(),
                      counts.getLDailyfeedpets(), counts.getLDailywaterfield(), counts.getLDailyfeedmypets(),
                      counts.getLDailyarena(), counts.getLDailytaskreceived(), counts.getSeeAdvTimes(),
                      counts.getDailybuychicken(), counts.getArenatodaytimes()}) {
            EXPECT_EQ(v, 0);
        }
        EXPECT_EQ(counts.getLDailytillfield(), 25);
        EXPECT_EQ(counts.getLDailyresearch(), 26);
        EXPECT_EQ(counts.getLDailytamepets(), 27);
        EXPECT_EQ(counts.getLDailytraveltime(), 28);
        drain();
        // Of the fourteen cleared fields only the eleven LDaily ones post this notice; the end
        // time makes it 12. Without the drain before the log, notices from fillDailies() could be
        // counted too.
        EXPECT_EQ(log.count(n("airchangenum", 4)), 12) << "the end time and eleven daily counters";
    }
}

TEST_F(ClockTest, NoSecondResetInTheHourThatRepeats) {
    engine::test::ScopedTimeZone zone(kCentralEurope);
    ZQAccount& a = *account();
    a.getUserCount()->setLDailytaskendtime(1729980000);  // local 00:00 on the last Sunday of October
    NoteLog log({"TASK_ALL_RECEIVE"});
    a.updateAccount(1729980000);
    // Set after the midnight reset, so a second reset on the same date would put it back to 0.
    a.getUserCount()->setLDailyarena(3);
    for (int now : {1729980001, 1729983600, 1729987199, 1730069999}) a.updateAccount(now);
    EXPECT_EQ(log.notes().size(), 1u);
    EXPECT_EQ(a.getUserCount()->getLDailyarena(), 3) << "progress of the day survives";
    a.updateAccount(1730070000);
    EXPECT_EQ(log.notes().size(), 2u);
}

TEST_F(ClockTest, FreeEnergyBadgeOnlyOnTheExactSecond) {
    struct Case {
        int claimTime;
        int now;
        bool badge;
    };
    // The badge depends on now being equal to claim time plus 3600: 1000 gives 4600, while 4599
    // and 4601 stay silent, so an update that skips the second posts nothing. For a claim at
    // INT_MAX the sum no longer fits an int and must not match; INT_MAX - 3601 still fits and
    // gives INT_MAX - 1.
    for (const Case& c : {Case{1000, 4599, false}, Case{1000, 4600, true}, Case{1000, 4601, false},
                          Case{INT_MAX, INT_MAX - 1, false}, Case{INT_MAX - 3601, INT_MAX - 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.claimTime << " at " << c.now);
        clearModel();
        ZQAccount& a = *account();
        a.getUserCount()->setLDailytaskendtime(INT_MAX);
        a.getUserCount()->setLDailychickentime(c.claimTime);
        drain();
        NoteLog log({"airchangenum"});
        a.updateAccount(c.now);
        EXPECT_EQ(log.notes(), c.badge ? std::vector<Note>{n("airchangenum", 4)} : std::vector<Note>{})
            << "posted at once";
    }
}

}  // namespace
}  // namespace model_test
