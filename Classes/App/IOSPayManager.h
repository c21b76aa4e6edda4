// IOSPayManager: the process-wide store-purchase service; only its creation exists yet.
#pragma once

#include "App/IOSiAP_Bridge.h"

/**
 * Made on first getInstace() and kept for the whole process (it only wraps a platform
 * service). The purchase flow itself is not built yet: the object holds only its store bridge.
 */
class IOSPayManager {
public:
    /** The instance, made on the first call. */
    static IOSPayManager* getInstace();
    /** The instance when it was made, else null; never makes one. */
    static IOSPayManager* peekInstance();
    /** The store bridge, owned; made with the manager. */
    IOSiAP_Bridge* getIOSiAPBridge() { return &_bridge; }

    IOSPayManager(const IOSPayManager&) = delete;
    IOSPayManager& operator=(const IOSPayManager&) = delete;

private:
    IOSPayManager() = default;
    ~IOSPayManager() = default;

    IOSiAP_Bridge _bridge;
};
