// TimeManager: the server clock (device time plus the login offset) and its one-second tick.
#pragma once

#include "engine/base/Ref.h"

/**
 * The singleton server clock, in whole seconds. Device time is read only through
 * engine::clock. Main thread only.
 */
class TimeManager : public engine::Ref {
public:
    /** The clock, made on first use with offset 0. */
    static TimeManager* getInstance();
    /** Deletes the clock (its tick stops with it); the next getInstance has offset 0. */
    static void clearTimeManager();

    /** Device seconds + offset, also stored as the current time. */
    int getCurrentTime();
    /** Offset in seconds: server time minus device time. */
    virtual int getTimeValue() const { return _timeValue; }
    virtual void setTimeValue(int offset) { _timeValue = offset; }

    /** Schedules the tick every 1.0 s without end, once per clock. */
    void startSchedule();
    void stopSchedule();
    /** The tick: reads the device time and updates the player's account with the server time. */
    void updateTime(float dt);

    ~TimeManager() override;
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

private:
    TimeManager();
    void readDeviceTime();

    int _currentTime = 0;
    int _microseconds = 0;
    int _timeValue = 0;
};
