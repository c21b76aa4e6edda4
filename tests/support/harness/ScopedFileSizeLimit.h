// A scope in which writes past a size fail with EFBIG, standing in for a full disk.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace engine::test {

/** Lowers RLIMIT_FSIZE for this process (SIGXFSZ ignored, so the write just fails) and restores it. */
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        _signal = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limited = _old;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        ::signal(SIGXFSZ, _signal);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit _old{};
    sighandler_t _signal;
};

} // namespace engine::test
