// IOSPayManager: the process-wide store-purchase service; only its creation exists yet.
#pragma once

/**
 * Made on first getInstace() and kept for the whole process (it only wraps a platform
 * service). The purchase flow itself is not built yet: the object holds nothing.
 */
class IOSPayManager {
public:
    /** The instance, made on the first call. */
    static IOSPayManager* getInstace();
    /** The instance when it was made, else null; never makes one. */
    static IOSPayManager* peekInstance();

    IOSPayManager(const IOSPayManager&) = delete;
    IOSPayManager& operator=(const IOSPayManager&) = delete;

private:
    IOSPayManager() = default;
    ~IOSPayManager() = default;
};
