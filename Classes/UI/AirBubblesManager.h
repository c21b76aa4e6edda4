// AirBubblesManager: the badge-counter singleton; so far only its life and the count of its clearings.
#pragma once

/**
 * The badge counters and the saved badge buttons are not built yet: clearData only counts its
 * calls, so the restart paths that clear the badges can be seen doing it. Main thread only.
 */
class AirBubblesManager {
public:
    static AirBubblesManager* getInstance();
    /** The singleton when it exists, else null. */
    static AirBubblesManager* peekInstance();
    /** Forgets the saved buttons and deletes the singleton. */
    static void removeIntance();

    /** Resets the badge counters and forgets the saved buttons. */
    void clearData() { ++m_clearCount; }
    int clearCount() const { return m_clearCount; }

private:
    AirBubblesManager() = default;
    int m_clearCount = 0;
};
