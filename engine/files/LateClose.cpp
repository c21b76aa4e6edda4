// LateClose: one background thread that closes (and for a folder, first flushes) what it is handed, so neither a replaced file's or folder's freeing nor a rename's flush holds up the caller.
#include "engine/files/LateClose.h"

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Closer {
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable done;
    // A flushed descriptor is kept as -2 - fd, so one list keeps the order of both kinds.
    std::vector<int> pending;
    uint64_t handed = 0;  // descriptors handed over so far
    uint64_t closed = 0;  // of those, closed so far
    bool started = false;
    bool unavailable = false;
    pid_t owner = 0;  // the process the thread runs in; a forked child has no such thread
};

// Never destroyed: its thread may still wait on it while static objects are torn down.
Closer& closer() {
    static Closer* const instance = new Closer();
    return *instance;
}

void run(Closer& c) {
    std::unique_lock lock(c.mutex);
    for (;;) {
        c.work.wait(lock, [&c] { return !c.pending.empty(); });
        std::vector<int> batch;
        batch.swap(c.pending);
        lock.unlock();
        for (const int fd : batch) {
            if (fd < 0) {
                ::fsync(-2 - fd);
                ::close(-2 - fd);
            } else {
                ::close(fd);
            }
        }
        lock.lock();
        c.closed += batch.size();
        c.done.notify_all();
    }
}

void drainAtExit() {
    if (::getpid() == closer().owner) finishLateCloses();
}

// Hands `entry` to the thread; false when there is none to be had.
bool handOver(int entry) {
    Closer& c = closer();
    {
        std::lock_guard lock(c.mutex);
        if (!c.started && !c.unavailable) {
            try {
                std::thread([&c] { run(c); }).detach();
                c.started = true;
                c.owner = ::getpid();
                // The thread is detached and dies with the process: a save made just before exit
                // must still have its rename flushed, so exit waits for what was handed over.
                std::atexit(drainAtExit);
            } catch (const std::system_error&) {
                c.unavailable = true;
            }
        }
        if (c.started) {
            c.pending.push_back(entry);
            ++c.handed;
            c.work.notify_one();
            return true;
        }
    }
    return false;
}

}  // namespace

int holdForReplacement(const std::string& path) { return ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC); }

void closeLater(int fd) {
    if (fd >= 0 && !handOver(fd)) ::close(fd);
}

void flushFolderLater(int dirFd) {
    if (dirFd < 0 || handOver(-2 - dirFd)) return;
    ::fsync(dirFd);
    ::close(dirFd);
}

void finishLateCloses() {
    Closer& c = closer();
    std::unique_lock lock(c.mutex);
    const uint64_t target = c.handed;
    c.done.wait(lock, [&c, target] { return c.closed >= target; });
}

}  // namespace engine
