// TimeManager: the server clock and the scheduler tick that drives the account's one-second update.
#include "Model/TimeManager.h"

#include <sys/time.h>

#include <cstdint>
#include <limits>

#include "Foundation/Shorthands.h"
#include "Model/AccountManager.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// Holds the single clock and turns device time into server seconds by adding a stored offset. The
// constructor, getCurrentTime and the tick all reread the device time, so the stored second is
// only as fresh as the last of these calls. The tick rereads first and then hands that same second
// to AccountManager. The destructor unschedules the tick, so no callback is left aimed at a
// deleted clock.
TimeManager* s_instance = nullptr;

int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

TimeManager* TimeManager::getInstance() {
    if (!s_instance) s_instance = new TimeManager();
    return s_instance;
}

void TimeManager::clearTimeManager() {
    if (!s_instance) return;
    TimeManager* doomed = s_instance;
    // Cleared before the delete, so nothing running during the destructor can get the dying clock
    // back from getInstance.
    s_instance = nullptr;
    delete doomed;
}

TimeManager::TimeManager() { readDeviceTime(); }

TimeManager::~TimeManager() { stopSchedule(); }

void TimeManager::readDeviceTime() {
    struct timeval tv {};
    engine::clock::gettimeofday(&tv);
    // Added in 64 bits: device second 2147483000 with offset 1000 gives 2147483647 instead of
    // wrapping below zero.
    _currentTime = clampToInt(static_cast<int64_t>(tv.tv_sec) + _timeValue);
    _microseconds = static_cast<int>(tv.tv_usec);
}

int TimeManager::getCurrentTime() {
    readDeviceTime();
    return _currentTime;
}

void TimeManager::startSchedule() {
    const auto tick = ENGINE_SEL_SCHEDULE(TimeManager::updateTime);
    if (scheduler()->isScheduled(tick, this)) return;
    scheduler()->schedule(tick, this, 1.0f, engine::Scheduler::REPEAT_FOREVER, 0.f, false);
}

void TimeManager::stopSchedule() { scheduler()->unschedule(ENGINE_SEL_SCHEDULE(TimeManager::updateTime), this); }

void TimeManager::updateTime(float /*dt*/) {
    readDeviceTime();
    AccountManager::getInstance()->updateManager(_currentTime);
}
