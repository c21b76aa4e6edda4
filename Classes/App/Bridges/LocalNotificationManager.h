// LocalNotificationManager: the device's local reminders, handed to the Java side's push class by kind number.
#pragma once

#include <string>

/**
 * The process-wide reminder service, made on first use and never destroyed. Nothing is
 * cancelled from this side; the Java side shows each reminder after its delay. Main thread only.
 */
class LocalNotificationManager {
public:
    /** The Java class that schedules the reminders. */
    static constexpr const char* kPushClass = "com/tarnwick/pets/ggplay/LocalNotify";

    static LocalNotificationManager* getInstance();

    /** The number of a kind text ("NOTIFICATION_STATE_FARMLAND" 1 .. "NOTIFICATION_STATE_ONLINE_30" 17), -1 for any other. */
    static int kindNumber(const std::string& kind);

    /**
     * Schedules `text` (UTF-8, passed byte for byte) `delay` seconds from now:
     * addNoticfy("", text bytes, delay, kind number, 0) of the push class. A delay beyond
     * the Java int range is passed as its largest value. Nothing happens when the Java side
     * lacks the method.
     */
    void addNoticfy(const std::string& text, unsigned int delay, const std::string& kind);

    /** Remote notifications do not exist on this platform: does nothing. */
    void registerForRemoteNoticfy() {}

    LocalNotificationManager(const LocalNotificationManager&) = delete;
    LocalNotificationManager& operator=(const LocalNotificationManager&) = delete;

private:
    LocalNotificationManager() = default;
};
