// SocketClient: resolution, time-limited connect, the receive loop and the per-frame delivery.
#include "Net/SocketClient.h"

#include "App/Bridges/FileLogManager.h"

#include "Foundation/Shorthands.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

namespace {

const char* const kConnectWatch = "SocketClient.connectWatch";
const char* const kPump = "SocketClient.pump";
const char* const kStopWatch = "SocketClient.stopWatch";

std::atomic<int> g_liveThreads{0};

bool setBlocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    return fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

}  // namespace

// State shared by the client and its worker threads; it outlives the client while a worker
// still holds it.
struct SocketClient::Core {
    Core() : wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Core() {
        SocketBase::closeConnect(fd);
        if (wakeFd >= 0) ::close(wakeFd);
    }
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Makes every wait of the workers return at once.
    void wake() const {
        if (wakeFd < 0) return;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
    }
    void drainWake() const {
        if (wakeFd < 0) return;
        uint64_t value = 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd, &value, sizeof value);
    }

    std::mutex socketMutex;  // guards fd and its publication together with state
    int fd = -1;
    std::atomic<int> state{kNotConnected};
    std::atomic<bool> stop{false};
    std::atomic<int> threads{0};  // this client's workers still running
    std::atomic<bool> hasReceiver{false};
    std::atomic<int> maxFrame{FrameCutter::kDefaultMaxFrameLength};
    const int wakeFd;
    SocketFrameList list;

    mutable std::mutex addressMutex;
    std::string ipv4;
    std::string ipv6;
};

namespace {

// Connects fd to addr, waiting at most timeoutMs; a wake of the core aborts the wait.
bool connectWithTimeout(int fd, const sockaddr* addr, socklen_t len, int timeoutMs, int wakeFd) {
    if (!setBlocking(fd, false)) return false;
    bool ok = false;
    if (::connect(fd, addr, len) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() < 0) break;
            pollfd fds[2] = {{fd, POLLIN | POLLOUT, 0}, {wakeFd, POLLIN, 0}};
            const int r = ::poll(fds, wakeFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;  // error or time-out
            if (wakeFd >= 0 && (fds[1].revents & POLLIN)) break;
            if (fds[0].revents != 0) {
                int err = 0;
                socklen_t errLen = sizeof err;
                ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) == 0 && err == 0;
                break;
            }
        }
    }
    return setBlocking(fd, true) && ok;
}

bool hostHasIPv6(const std::string& host) {
    // A dotted IPv4 address names no IPv6 one; a look-up of it would still read the resolver's
    // settings and ask the kernel for the interfaces' addresses, at every connect.
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return false;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, nullptr, &res) != 0) return false;
    bool v6 = false;
    for (addrinfo* a = res; a != nullptr; a = a->ai_next) v6 = v6 || a->ai_family == AF_INET6;
    freeaddrinfo(res);
    return v6;
}

// The first address of the family, with the port set; false when the name gives none.
bool resolve(const std::string& host, int family, int flags, unsigned short port, sockaddr_storage& out,
             socklen_t& outLen) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || res == nullptr) return false;
    bool found = false;
    for (addrinfo* a = res; a != nullptr && !found; a = a->ai_next) {
        if (a->ai_family != family || a->ai_addrlen > sizeof out) continue;
        std::memcpy(&out, a->ai_addr, a->ai_addrlen);
        outLen = a->ai_addrlen;
        found = true;
    }
    freeaddrinfo(res);
    if (!found) return false;
    if (family == AF_INET6) reinterpret_cast<sockaddr_in6*>(&out)->sin6_port = htons(port);
    else reinterpret_cast<sockaddr_in*>(&out)->sin_port = htons(port);
    return true;
}

// One connect attempt over one family; the connected socket or -1.
int attempt(SocketClient::Core& core, const std::string& host, unsigned short port, int family, int timeoutMs) {
    sockaddr_storage addr{};
    socklen_t len = 0;
    if (!resolve(host, family, family == AF_INET6 ? AI_V4MAPPED : 0, port, addr, len)) return -1;
    char text[INET6_ADDRSTRLEN] = {};
    if (family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&addr)->sin6_addr, text, sizeof text);
    } else {
        const auto* b = reinterpret_cast<const unsigned char*>(&reinterpret_cast<sockaddr_in*>(&addr)->sin_addr);
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
        FileLogManager::getInstance()->addLog("connect " + host + ":" + std::to_string(port));
    }
    {
        std::lock_guard<std::mutex> lock(core.addressMutex);
        (family == AF_INET6 ? core.ipv6 : core.ipv4) = text;
    }
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (!connectWithTimeout(fd, reinterpret_cast<const sockaddr*>(&addr), len, timeoutMs, core.wakeFd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void connectThread(std::shared_ptr<SocketClient::Core> core, std::string host, unsigned short port, int timeoutMs) {
    int fd = -1;
    bool tryV4 = true;
    if (hostHasIPv6(host)) {
        sockaddr_storage probe{};
        socklen_t probeLen = 0;
        // A host that named IPv6 addresses but gives none under the IPv6 lookup fails outright.
        tryV4 = resolve(host, AF_INET6, AI_V4MAPPED, port, probe, probeLen);
        if (tryV4) fd = attempt(*core, host, port, AF_INET6, timeoutMs);
    }
    if (fd < 0 && tryV4 && !core->stop.load()) fd = attempt(*core, host, port, AF_INET, timeoutMs);
    {
        std::lock_guard<std::mutex> lock(core->socketMutex);
        if (fd >= 0 && !core->stop.load()) {
            // A send that cannot finish in the connect time-out gives up instead of hanging.
            timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            core->fd = fd;
            core->state.store(SocketClient::kConnected);
        } else {
            if (fd >= 0) ::close(fd);
            core->state.store(SocketClient::kNotConnected);
        }
    }
    core->threads.fetch_sub(1);
    g_liveThreads.fetch_sub(1);
}

void receiveThread(std::shared_ptr<SocketClient::Core> core) {
    int fd;
    {
        std::lock_guard<std::mutex> lock(core->socketMutex);
        fd = core->fd;
    }
    FrameCutter cutter(core->maxFrame.load());
    SocketClient::receiveLoop(fd, core->wakeFd, core->stop, cutter, [&core](const char* frame, int length) {
        if (core->hasReceiver.load()) core->list.pushData(frame, length, core->stop);
    }, [&core] { core->list.flush(core->stop); });
    core->state.store(SocketClient::kNotConnected);
    core->threads.fetch_sub(1);
    g_liveThreads.fetch_sub(1);
}

template <class Fn, class... Args>
void startWorker(SocketClient::Core& core, Fn fn, Args&&... args) {
    core.threads.fetch_add(1);
    g_liveThreads.fetch_add(1);
    std::thread(fn, std::forward<Args>(args)...).detach();
}

}  // namespace

// --- receive loop ---------------------------------------------------------------------------

std::size_t SocketClient::waitAndRead(int fd, int wakeFd, const std::atomic<bool>& stop, std::vector<char>& chunk) {
    while (fd >= 0 && !stop.load()) {
        // The 10 ms bound keeps the stop flag noticed even without a wake descriptor.
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int r = ::poll(fds, wakeFd >= 0 ? 2 : 1, 10);
        if (r < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (r == 0) continue;
        if (wakeFd >= 0 && (fds[1].revents & POLLIN)) return 0;
        if (fds[0].revents == 0) continue;
        const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return 0;
}

// --- SocketFrameList --------------------------------------------------------------------------

namespace {

// The collected part of a batch vector as a vector of its own. A vector well under half full is
// copied out and keeps its room for the next read, so a read of a few small frames neither
// holds a full read's memory in the list nor allocates that room anew.
template <class T>
std::vector<T> takeFitting(std::vector<T>& collected) {
    if (collected.capacity() <= 2 * collected.size()) return std::exchange(collected, {});
    std::vector<T> out(collected.begin(), collected.end());
    collected.clear();
    return out;
}

}  // namespace

void SocketFrameList::Bytes::reserve(std::size_t n) {
    if (n <= capacity) return;
    auto grown = std::make_unique_for_overwrite<char[]>(n);
    if (size > 0) std::memcpy(grown.get(), data.get(), size);
    data = std::move(grown);
    capacity = n;
}

SocketFrameList::Bytes SocketFrameList::takeBatchBytes() {
    // As takeFitting: a batch well under half full is copied out and keeps its room.
    Bytes& collected = m_batch.bytes;
    if (collected.capacity <= 2 * collected.size) return std::exchange(collected, {});
    Bytes out;
    out.reserve(collected.size);
    out.append(collected.data.get(), collected.size);
    collected.size = 0;
    return out;
}

bool SocketFrameList::pushDataGrowing(const char* frame, int length, const std::atomic<bool>& stop) {
    static_assert(kBatchLimit == static_cast<std::size_t>(SocketClient::kReadChunk));
    // Room for a full read of small frames, so collecting one read does not reallocate.
    const auto n = static_cast<std::size_t>(length);
    Bytes& bytes = m_batch.bytes;
    if (bytes.capacity - bytes.size < n) bytes.reserve(std::max(kBatchLimit, std::max(bytes.size + n, 2 * bytes.capacity)));
    if (m_batch.ends.capacity() == 0) m_batch.ends.reserve(kBatchLimit / 16);
    bytes.append(frame, n);
    m_batch.ends.push_back(static_cast<uint32_t>(bytes.size));
    m_batchBytes += cost(n);
    return bytes.size < kBatchLimit || flush(stop);
}

bool SocketFrameList::flush(const std::atomic<bool>& stop) {
    if (m_batch.ends.empty()) return true;
    Block block;
    block.bytes = takeBatchBytes();
    block.ends = takeFitting(m_batch.ends);
    const std::size_t blockBytes = std::exchange(m_batchBytes, 0);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_bytes > m_limit && m_entries > 0) {
            if (stop.load()) return false;
            m_drained.wait_for(lock, std::chrono::milliseconds(10));
        }
        m_entries += block.ends.size();
        m_bytes += blockBytes;
        m_blocks.push_back(std::move(block));
    }
    return true;
}

void SocketFrameList::pushMarker() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Block marker;
    marker.marker = true;
    m_blocks.push_back(std::move(marker));
    ++m_entries;
    m_bytes += cost(0);
}

bool SocketFrameList::pop(SocketMessage& out) {
    if (m_entries.load(std::memory_order_acquire) == 0) return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_blocks.empty()) return false;
        Block& block = m_blocks.front();
        if (block.marker) {
            out.kind = SocketMessage::kDisconnect;
            out.bytes.clear();
            m_bytes -= cost(0);
            m_blocks.pop_front();
        } else {
            const std::size_t begin = block.next == 0 ? 0 : block.ends[block.next - 1];
            const std::size_t end = block.ends[block.next];
            out.kind = SocketMessage::kData;
            out.bytes.assign(block.bytes.data.get() + begin, block.bytes.data.get() + end);
            m_bytes -= cost(end - begin);
            if (++block.next == block.ends.size()) m_blocks.pop_front();
        }
        --m_entries;
    }
    m_drained.notify_all();
    return true;
}

void SocketFrameList::clear() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The batch belongs to the receive thread; clear() runs only when none is running.
        m_batch = Block();
        m_batchBytes = 0;
        m_blocks.clear();
        m_entries = 0;
        m_bytes = 0;
    }
    m_drained.notify_all();
}

std::size_t SocketFrameList::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

// --- SocketBase -------------------------------------------------------------------------------

void SocketBase::closeConnect(int fd) {
    if (fd < 0) return;
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// --- SocketClient -----------------------------------------------------------------------------

SocketClient* SocketClient::construct() { return new SocketClient(); }

SocketClient::SocketClient() : m_core(std::make_shared<Core>()) {}

SocketClient::~SocketClient() {
    m_alive.reset();
    unscheduleAll();
    m_core->stop.store(true);
    m_core->wake();
    std::lock_guard<std::mutex> lock(m_core->socketMutex);
    // Wakes a receive thread blocked on the socket; the core closes it once the last worker ends.
    if (m_core->fd >= 0) ::shutdown(m_core->fd, SHUT_RDWR);
}

int SocketClient::liveThreads() { return g_liveThreads.load(); }

void SocketClient::setRecvCallback(RecvCallback cb) {
    m_onRecv = std::move(cb);
    m_core->hasReceiver.store(static_cast<bool>(m_onRecv));
}

void SocketClient::clearCallbacks() {
    setRecvCallback(nullptr);
    m_onDisconnect = nullptr;
    m_onConnectSuccess = nullptr;
    m_onConnectFailure = nullptr;
}

void SocketClient::setMaxFrameLength(int bytes) { m_core->maxFrame.store(bytes > 0 ? bytes : 1); }

std::string SocketClient::getIPv4Address() const {
    std::lock_guard<std::mutex> lock(m_core->addressMutex);
    return m_core->ipv4;
}

std::string SocketClient::getIPv6Address() const {
    std::lock_guard<std::mutex> lock(m_core->addressMutex);
    return m_core->ipv6;
}

std::size_t SocketClient::pendingMessages() const { return m_core->list.size(); }

bool SocketClient::getSocketState() const { return m_core->state.load() == kConnected; }

int SocketClient::getState() const { return m_core->state.load(); }

void SocketClient::unscheduleAll() {
    engine::Director* director = engine::Director::getInstance();
    if (director == nullptr || director->getScheduler() == nullptr) return;
    director->getScheduler()->unscheduleAllForTarget(this);
}

void SocketClient::fileLog(const std::string& line) {
    if (line == m_lastLogLine) return;
    m_lastLogLine = line;
    FileLogManager::getInstance()->addLog(line);
}

int SocketClient::connectServer(const char* host, unsigned short port) {
    if (m_destroyed) return 1;
    // Closing is final for this client: the pending stop watch must still see the request.
    if (m_closeRequested) return 1;
    stopSocket();
    m_host = host != nullptr ? host : "";
    m_port = port;
    std::lock_guard<std::mutex> lock(m_core->addressMutex);
    m_core->ipv4.clear();
    m_core->ipv6.clear();
    return 1;
}

int SocketClient::reConnectServer(const char* host, unsigned short port) {
    unscheduleAll();
    return connectServer(host, port);
}

namespace {
std::mutex& writeObserverMutex() {
    static std::mutex mutex;
    return mutex;
}
SocketClient::WriteObserver& writeObserver() {
    static SocketClient::WriteObserver observer;
    return observer;
}
} // namespace

void SocketClient::setWriteObserver(WriteObserver observer) {
    std::lock_guard lock(writeObserverMutex());
    writeObserver() = std::move(observer);
}

int SocketClient::sendMessage(const char* data, int length) {
    if (data == nullptr || length < 0 || m_core->state.load() != kConnected) return 0;
    std::lock_guard<std::mutex> lock(m_core->socketMutex);
    const int fd = m_core->fd;
    if (fd < 0) return 0;
    int done = 0;
    while (done < length) {
        const ssize_t n = ::send(fd, data + done, static_cast<std::size_t>(length - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = errno;
            engine::log("send error!");
            // Part of a frame may be out: the stream cannot go on, so end it like a peer close.
            if (done > 0 || err == EAGAIN || err == EWOULDBLOCK) ::shutdown(fd, SHUT_RDWR);
            return 0;
        }
        done += static_cast<int>(n);
    }
    std::lock_guard observerLock(writeObserverMutex());
    if (writeObserver()) writeObserver()(data, length);
    return 1;
}

void SocketClient::scheduleStopWatch() {
    if (!engine::isMainThread()) {
        // The first connect may come from the loading thread; the scheduler is the main thread's.
        std::weak_ptr<int> alive = m_alive;
        scheduler()->performFunctionInMainThread([this, alive] {
            if (!alive.expired() && !m_destroyed) scheduleStopWatch();
        });
        return;
    }
    scheduler()->schedule([this](float dt) { waitStopSocket(dt); }, this, 0.f, false, kStopWatch);
}

void SocketClient::stopSocket() {
    m_core->stop.store(true);
    m_core->wake();
    scheduleStopWatch();
}

void SocketClient::closeSocket() {
    m_core->stop.store(true);
    m_closeRequested = true;
    m_core->wake();
    scheduleStopWatch();
}

void SocketClient::destroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    clearCallbacks();
    unscheduleAll();
    m_core->stop.store(true);
    m_core->wake();
    {
        std::lock_guard<std::mutex> lock(m_core->socketMutex);
        if (m_core->fd >= 0) ::shutdown(m_core->fd, SHUT_RDWR);
    }
    autorelease();
}

void SocketClient::clearClient() {
    {
        std::lock_guard<std::mutex> lock(m_core->socketMutex);
        if (m_core->fd >= 0) {
            engine::log("关闭Socekt");
            closeConnect(m_core->fd);
            m_core->fd = -1;
        }
        m_core->state.store(kNotConnected);
    }
    m_core->list.clear();
    m_sessionOpen = false;
    m_draining = false;
}

void SocketClient::waitStopSocket(float /*dt*/) {
    // Neither a connect attempt nor a receive loop may still use the socket.
    if (m_core->threads.load() > 0) return;
    if (m_closeRequested) {
        clearClient();
        unscheduleAll();
        return;
    }
    clearClient();
    m_core->drainWake();
    m_core->stop.store(false);
    m_core->state.store(kConnecting);
    m_lastLogLine.clear();
    scheduler()->unschedule(kStopWatch, this);
    scheduler()->schedule([this](float dt) { updateConnectState(dt); }, this, 0.f, false, kConnectWatch);
    startWorker(*m_core, connectThread, m_core, m_host, m_port, m_connectTimeoutMs);
}

void SocketClient::updateConnectState(float /*dt*/) {
    // An attempt being stopped (a new connect, a close) reports nothing: a connect it made is
    // the old server's, and the next attempt's listeners must not take it for theirs.
    if (m_core->stop.load()) return;
    const int state = m_core->state.load();
    if (state == kConnecting) {
        fileLog("connecting " + m_host + ":" + std::to_string(m_port));
        return;
    }
    scheduler()->unschedule(kConnectWatch, this);
    if (state == kConnected) {
        m_sessionOpen = true;
        m_draining = false;
        startWorker(*m_core, receiveThread, m_core);
        scheduler()->schedule([this](float dt) { updateMessage(dt); }, this, 0.f, false, kPump);
        const EventCallback cb = m_onConnectSuccess;
        if (cb) cb();
        return;
    }
    fileLog("connect failed " + m_host + ":" + std::to_string(m_port));
    const EventCallback cb = m_onConnectFailure;
    if (cb) cb();
}

void SocketClient::updateMessage(float /*dt*/) {
    if (m_sessionOpen && m_core->threads.load() == 0 && m_core->state.load() == kNotConnected) {
        // The receive loop has ended: everything it pushed is in the list, so the marker goes last.
        {
            std::lock_guard<std::mutex> lock(m_core->socketMutex);
            if (m_core->state.load() == kNotConnected) {
                closeConnect(m_core->fd);
                m_core->fd = -1;
            }
        }
        m_sessionOpen = false;
        m_draining = true;
        if (m_onDisconnect) m_core->list.pushMarker();
    }
    // Pop first and call after unlocking, so a handler may touch this client freely.
    SocketMessage entry;
    if (m_core->list.pop(entry)) {
        if (entry.kind == SocketMessage::kDisconnect) {
            const EventCallback cb = m_onDisconnect;
            if (cb) cb();
        } else {
            const RecvCallback cb = m_onRecv;
            if (cb) cb(entry.bytes.data(), static_cast<int>(entry.bytes.size()));
        }
        if (m_destroyed) return;
    }
    if (m_draining && m_core->list.empty()) {
        m_draining = false;
        scheduler()->unschedule(kPump, this);
    }
}
