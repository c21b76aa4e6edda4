// OSHelper: the platform services the game asks the Java side for; so far only keeping the screen on.
#pragma once

/** Static. The device report's getters and the data-file copy are not built yet. Main thread only. */
class OSHelper {
public:
    /** Sends "idleTimerDisabled" with "idleTimerDisabled" = "Y" (keep the screen on) or "N". */
    static void idleTimerDisabled(bool keepOn);
};
