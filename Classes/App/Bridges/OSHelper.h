// OSHelper: static access to the device report, fixed platform values, the screen-on switch and the writable copy of a data file.
#pragma once

#include <string>

/** Main thread only. The texts returned point into OSInfo and stay valid until its next report. */
class OSHelper {
public:
    OSHelper() = delete;

    static const char* getDeviceLanguage();
    static const char* getUniqueID();
    static const char* getH1();
    static const char* getDeviceType();
    static const char* getSysVersion();
    /** The system type of the login request: always 1. */
    static int getSysType();
    /** Always "NO". */
    static const char* getCountry();

    /** Asks the Java side to keep the screen on ("Y") or let it sleep ("N"). */
    static void idleTimerDisabled(bool keepOn);

    /**
     * Makes sure the writable folder holds "res/sc/" + name: when it is missing, the file
     * `name` as the search paths find it now (the packaged one at start) is copied there,
     * whole or not at all. An existing copy is never replaced; a source that is missing or
     * empty writes nothing.
     */
    static void moveLocalConfigFile(const std::string& name);
};
