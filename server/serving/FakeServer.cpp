// The fake servers' socket thread: accepting, splitting, scripted answers and the fault modes.
#include "serving/FakeServer.h"

#include "serving/AnswerTime.h"
#include "serving/RequestNames.h"
#include "serving/ServerFailure.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>


namespace engine::test {
namespace {

// Runs a scripted TCP server on loopback: one thread polls the listener, the connections and a
// wake pipe, splits what it reads into frames and lets a script chosen by request id answer. Calls
// from other threads are queued as commands, wake the poll through the pipe and wait for their
// turn, so sockets, output queues and fault modes are changed on the server thread. mutex_ guards
// what both sides use, such as the records, the scripts and the connection map; closeConn and a
// queued call take it themselves, so neither may be started with it held.
constexpr auto kCommandBound = std::chrono::seconds(5);
// The longest sleep of one poll, so limits and a paused listener are looked at again at least this
// often on an idle server.
constexpr int kPollSliceMs = 50;
constexpr size_t kMaxRecordedBytes = 64u * 1024u * 1024u;
constexpr size_t kReadChunk = 64 * 1024;

constexpr int kListenBacklog = 1024;
// A cap per turn, so a flood of new clients cannot keep the loop from the connections already
// open.
constexpr int kAcceptsPerTurn = 64;

// Small frames go out at once instead of waiting in the kernel for earlier data to be
// acknowledged; sendRaw's pieces rely on this to leave separately.
void setNoDelay(int fd) {
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

}  // namespace

FakeServer::FakeServer(Kind kind) : FakeServer(kind, 0) {}

FakeServer::FakeServer(Kind kind, uint16_t port) : kind_(kind), port_(port) {
    int pipeFds[2];
    // Non-blocking at both ends: the drain in run() ends when the pipe is empty, and a caller
    // waking the server never waits on a full pipe.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("fake server: pipe failed");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    openListener();
    // The destructor does not run for a constructor that throws, so the pipe is closed by hand
    // here.
    if (listenFd_ < 0) {
        ::close(wakeRead_);
        ::close(wakeWrite_);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port_));
    }
    // Started last: the thread uses the pipe and the listener, and port_ is no longer written once
    // it runs.
    thread_ = std::thread([this] { run(); });
}

FakeServer::~FakeServer() {
    // Set before the wake byte, so the woken loop sees it. The descriptors are closed only after
    // the join, when nothing polls them any more.
    stopping_ = true;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(wakeWrite_, &byte, 1);
    if (thread_.joinable()) thread_.join();
    for (auto& [index, conn] : conns_) {
        if (conn->fd_ >= 0) ::close(conn->fd_);
    }
    closeListener();
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

// The first matching rule wins and the offset depends on the range: 326660 gives 391939, 326701
// gives 391979, and 326918 is answered under its own id.
uint32_t FakeServer::replyIdFor(uint32_t requestId) {
    if (requestId == 326918) return requestId;
    if (requestId >= 326660 && requestId <= 326696) return requestId + 65279;
    if (requestId >= 326701 && requestId <= 326713) return requestId + 65278;
    return requestId + 65280;
}

// Returns the bound socket, or -1 with nothing left open. Without `listening` the socket only
// occupies the port, and clients that try it are refused.
int FakeServer::bindPort(bool listening) {
    // Non-blocking, so that taking every waiting client ends at the first one not there.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Only a port the kernel picked is shared, and only between this server's own sockets: the kernel
    // never hands out a port in use when asked for any, and a fixed port stays exclusive.
    if (port_ == 0 || sharedPort_) setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port_);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || (listening && ::listen(fd, kListenBacklog) != 0)) {
        ::close(fd);
        return -1;
    }
    // The kernel's pick is read back and kept, so every later socket of this server binds the same
    // port and a refused server returns where clients knew it.
    if (port_ == 0) {  // set once, before the thread starts
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        sharedPort_ = true;
    }
    return fd;
}

// The new listener is bound while the hold still has the port; only then is the hold given up. On
// failure listenFd_ is -1 and the hold stays.
void FakeServer::openListener() {
    listenFd_ = bindPort(true);
    if (listenFd_ >= 0 && holdFd_ >= 0) {
        ::close(holdFd_);
        holdFd_ = -1;
    }
}

void FakeServer::closeListener() {
    // The hold is bound before the listener goes, so the port is never free in between.
    if (listenFd_ >= 0 && holdFd_ < 0 && sharedPort_ && !stopping_) holdFd_ = bindPort(false);
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    // At shutdown no new hold is made and an existing one is released, which frees the port.
    if (stopping_ && holdFd_ >= 0) {
        ::close(holdFd_);
        holdFd_ = -1;
    }
}

void FakeServer::run() {
    std::vector<pollfd> fds;
    std::vector<Conn*> polled;
    while (!stopping_) {
        fds.clear();
        polled.clear();
        fds.push_back({wakeRead_, POLLIN, 0});
        // After a failed accept for want of descriptors the listener is left out of the poll until
        // the pause ends, since it would otherwise be ready on every turn.
        const bool listening = listenFd_ >= 0 && std::chrono::steady_clock::now() >= acceptPausedUntil_;
        if (listening) fds.push_back({listenFd_, POLLIN, 0});
        // Connections start at 1 or 2, depending on whether the listener was added; polled[i]
        // belongs to fds[firstConn + i], so both must be filled together.
        const size_t firstConn = fds.size();
        {
            std::lock_guard lock(mutex_);
            // A stalled server leaves its connections out of the poll altogether, while commands
            // and new clients are still served.
            if (!stalled_) {
                for (auto& [index, conn] : conns_) {
                    const bool sending = conn->outDone_ < conn->out_.size();
                    if (conn->open_ && (!conn->silent_ || sending)) {
                        // A silent connection is never asked for input but still drains its queued
                        // output. POLLHUP and POLLERR are reported even with no events asked for.
                        const short events = static_cast<short>((conn->silent_ ? 0 : POLLIN) | (sending ? POLLOUT : 0));
                        fds.push_back({conn->fd_, events, 0});
                        polled.push_back(conn.get());
                    }
                }
            }
        }
        int timeout = kPollSliceMs;
        if (!timed_.empty() && !stalled_) {
            const auto next = std::min_element(timed_.begin(), timed_.end(),
                                               [](const Timed& a, const Timed& b) { return a.due < b.due; })->due;
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
            // The sleep ends at the earliest timed reply: one due in 20 ms gives 20, an overdue
            // one 0, one due in 3 s the full slice of 50.
            timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, kPollSliceMs));
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
        // Drained before the commands are taken: a command is queued before its byte is written,
        // so a byte swallowed here belongs to one runCommands will find.
        if (fds[0].revents & POLLIN) {
            char sink[64];
            while (::read(wakeRead_, sink, sizeof sink) > 0) {
            }
        }
        runCommands();
        if (stopping_) break;
        // Checked again because a command just run may have closed the listener.
        if (listening && listenFd_ >= 0 && (fds[1].revents & POLLIN)) {
            for (int i = 0; i < kAcceptsPerTurn && listenFd_ >= 0 && acceptOne(); ++i) {
            }
        }
        // A command or an earlier connection's script may have closed any of these, hence the
        // isOpen checks. The pointers stay valid because records are erased only at the end of a
        // turn.
        for (size_t i = 0; i < polled.size() && !stalled_; ++i) {
            Conn& conn = *polled[i];
            const short got = fds[firstConn + i].revents;
            if ((got & POLLOUT) && conn.isOpen()) flush(conn);
            if ((got & (POLLIN | POLLHUP | POLLERR)) && conn.isOpen() && !conn.silent_) readFrom(conn);
            // Nothing reads a silent connection, so a hang-up must be noticed here or its
            // descriptor would stay open.
            if ((got & (POLLHUP | POLLERR)) && conn.isOpen() && conn.silent_) closeConn(conn);
        }
        if (!stalled_) sendTimedDue();
        if (!stalled_) dropLapsed();
        forgetClosed();
    }
}

void FakeServer::dropLapsed() {
    const auto now = std::chrono::steady_clock::now();
    const auto lapsed = [&](const Conn& conn) {
        // Stalled: part of a frame held with nothing more sent. Idle: no whole frame for too long.
        const bool stalled = stallLimit_.count() > 0 && conn.splitter_.buffered() > 0 && now - conn.lastRead_ > stallLimit_;
        const bool idle = idleLimit_.count() > 0 && now - conn.lastFrame_ > idleLimit_;
        return conn.open_ && (stalled || idle);
    };
    // Collected under the lock and closed after it, because closeConn locks mutex_ itself.
    std::vector<Conn*> due;
    {
        std::lock_guard lock(mutex_);
        for (auto& [index, conn] : conns_) {
            if (lapsed(*conn)) due.push_back(conn.get());
        }
    }
    for (Conn* conn : due) closeConn(*conn);
}

void FakeServer::forgetClosed() {
    // Only here, between turns: no script, timed reply or poll entry holds a record meanwhile.
    std::lock_guard lock(mutex_);
    // The oldest closed records go first. From then on find() gives null for such an index and
    // connection() throws.
    while (closedOrder_.size() > kKeptClosed) {
        conns_.erase(closedOrder_.front());
        closedOrder_.pop_front();
    }
}

// A limit of zero turns the check off. The time runs from the last read, so a client sending
// single bytes slowly is caught by the idle limit instead.
void FakeServer::dropStalledAfter(std::chrono::milliseconds limit) {
    onServerThread([this, limit] { stallLimit_ = limit; });
}

void FakeServer::dropIdleAfter(std::chrono::milliseconds limit) {
    onServerThread([this, limit] { idleLimit_ = limit; });
}

void FakeServer::setMaxConnections(size_t count) {
    onServerThread([this, count] { maxConnections_ = count; });
}

// A token bucket: with burst 5 and 0.5 per second, five lines pass at once, the sixth is counted
// as suppressed, and two seconds later one more passes. Refused calls keep the fraction they
// earned.
bool FakeServer::Conn::mayLog(double burst, double perSecond) const {
    const auto now = std::chrono::steady_clock::now();
    // A negative balance marks a bucket not used yet, which starts full.
    if (logTokens_ < 0) {
        logTokens_ = burst;
    } else {
        logTokens_ = std::min(burst, logTokens_ + std::chrono::duration<double>(now - logRefilled_).count() * perSecond);
    }
    logRefilled_ = now;
    if (logTokens_ < 1) {
        ++logSuppressed_;
        return false;
    }
    logTokens_ -= 1;
    return true;
}

// Hands over the count and resets it, so each suppressed line is reported once.
size_t FakeServer::Conn::suppressedLogs() const { return std::exchange(logSuppressed_, 0); }

// Folds repeats of one id into a line per period. With 60 s and a request every 10 s, the first
// call gives {1, 0 s}, the next five nothing, and the one at 60 s gives {6, 60 s}, itself
// included.
std::optional<FakeServer::Conn::Folded> FakeServer::Conn::foldRepeat(uint32_t id, std::chrono::milliseconds period) const {
    const auto now = std::chrono::steady_clock::now();
    auto fold = std::find_if(folds_.begin(), folds_.end(), [id](const Fold& f) { return f.id == id; });
    if (fold == folds_.end()) {
        folds_.push_back({id, now, 0});
        return Folded{1, std::chrono::seconds(0)};
    }
    ++fold->count;
    if (now - fold->lastLine < period) return std::nullopt;
    const Folded folded{std::exchange(fold->count, 0), std::chrono::duration_cast<std::chrono::seconds>(now - fold->lastLine)};
    fold->lastLine = now;
    return folded;
}

// True means another client may be waiting, also when this one was turned away at the limit; false
// ends the accept loop of this turn.
bool FakeServer::acceptOne() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        // Out of descriptors the listener stays readable: sit a slice out instead of spinning.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            acceptPausedUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPollSliceMs);
        }
        return false;
    }
    Conn* conn = nullptr;
    {
        std::lock_guard lock(mutex_);
        // Only open connections count, so a long-running server keeps accepting after clients left.
        if (open_ >= maxConnections_) {
            ::close(fd);
            return true;
        }
        setNoDelay(fd);
        // Indexes count up and are never reused, so one kept by a timed or held reply cannot reach
        // a later client.
        const size_t index = accepted_++;
        ++open_;
        conn = conns_.emplace(index, std::unique_ptr<Conn>(new Conn(index, fd, silent_))).first->second.get();
        changed_.notify_all();
    }
    // Called without the lock, so the observer may use the server's own methods.
    if (connectionObserver_) connectionObserver_(*conn);
    return true;
}

// One read per turn; what is left in the socket makes the next poll ready again, so a busy client
// cannot shut out the others.
void FakeServer::readFrom(Conn& conn) {
    uint8_t buf[kReadChunk];
    const ssize_t n = ::recv(conn.fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
        closeConn(conn);
        return;
    }
    conn.lastRead_ = std::chrono::steady_clock::now();
    std::vector<Frame> frames;
    if (conn.splitter_.feed(buf, static_cast<size_t>(n), frames) == FrameSplitter::Status::ProtocolError) {
        {
            std::lock_guard lock(mutex_);
            if (errors_.size() < kMaxRecords) errors_.push_back({conn.index(), conn.splitter_.badLength()});
            changed_.notify_all();
        }
        frames.clear();  // nothing after a bad prefix is trusted, not even frames before it in this read
        closeConn(conn);
    }
    // Only a whole frame renews the idle time; loose bytes renew just lastRead_.
    if (!frames.empty()) conn.lastFrame_ = conn.lastRead_;
    for (auto& frame : frames) {
        // A script may close the connection, and the remaining frames of the same read are then
        // dropped.
        if (!conn.isOpen()) break;
        handleFrame(conn, std::move(frame));
    }
}

void FakeServer::handleFrame(Conn& conn, Frame frame) {
    const AnswerTimer answering;
    if (frameObserver_) frameObserver_(conn, frame);
    Script script;
    {
        std::lock_guard lock(mutex_);
        // Beyond either bound a frame is still counted in order_ and answered, only not recorded.
        if (received_.size() < kMaxRecords && receivedBytes_ + frame.body.size() <= kMaxRecordedBytes) {
            receivedBytes_ += frame.body.size();
            received_.push_back({frame.id, frame.body, conn.index(), order_});
        }
        ++order_;
        // Copied out so the script runs without the lock and may register scripts or read the
        // records itself.
        if (auto it = scripts_.find(frame.id); it != scripts_.end()) script = it->second;
        const bool autoBeat = kind_ == Kind::Game && frame.id == kHeartbeatRequest && heartbeat_;
        // The fallback script does not take heartbeats that are answered automatically, but a
        // script registered for the heartbeat id comes before both.
        if (!script && !autoBeat) script = otherScript_;
        changed_.notify_all();
    }
    // Marks whose request is being answered: noteAnswer collects reply ids for it, and with an
    // answer observer set deliver() holds its bytes until flushAnswers.
    answering_ = &conn;
    answers_.clear();
    if (script) {
        try {
            script(frame, conn);
        } catch (const std::exception& e) {
            const std::string_view name = requestName(frame.id);
            serverFailure("fake server script for " + std::to_string(frame.id) +
                          (name.empty() ? "" : " (" + std::string(name) + ")") + " threw: " + e.what());
        }
    } else if (kind_ == Kind::Game && frame.id == kHeartbeatRequest && heartbeat_) {
        reply(conn, kHeartbeatReply);
    }
    // The observer's line comes before the answer it names reaches the client.
    if (answerObserver_) answerObserver_(conn, frame, answers_);
    flushAnswers();
    answering_ = nullptr;
}

void FakeServer::noteAnswer(const Conn& conn, uint32_t id) {
    // answering_ belongs to the server thread: a test thread's reply must not read it.
    if (onServer() && answering_ == &conn) answers_.push_back(id);
}

// Also called by the close and raw-send methods, so answers held for the observer keep their place
// ahead of what follows.
void FakeServer::flushAnswers() {
    if (answering_ == nullptr) return;
    auto held = std::move(answerBytes_);
    answerBytes_.clear();
    for (auto& bytes : held) writeAll(*answering_, bytes.data(), bytes.size());
}

void FakeServer::sendTimedDue() {
    const auto now = std::chrono::steady_clock::now();
    // Copy out first: a delivery may close a connection but never adds timed replies.
    std::vector<Timed> due;
    for (auto it = timed_.begin(); it != timed_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = timed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : due) {
        // Looked up by index, since the connection may have been closed and its record erased
        // while the reply waited.
        if (Conn* conn = find(t.conn)) deliver(*conn, std::move(t.bytes));
    }
}

void FakeServer::runCommands() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so the commands run unlocked; any queued meanwhile wait for the next turn.
        batch.swap(commands_);
    }
    for (auto& fn : batch) fn();
}

// On the server thread the call runs at once, as queueing it and waiting would block the only
// thread able to run it.
void FakeServer::onServerThread(std::function<void()> fn) {
    if (onServer()) {
        fn();
        return;
    }
    // Shared with the queued command, so the promise still exists if the command runs after the
    // caller stopped waiting.
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    {
        std::lock_guard lock(mutex_);
        commands_.push_back([fn = std::move(fn), done] {
            fn();
            done->set_value();
        });
    }
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(wakeWrite_, &byte, 1);
    if (future.wait_for(kCommandBound) != std::future_status::ready) {
        serverFailure("fake server did not serve a call within 5 s");
    }
}

std::vector<uint8_t> FakeServer::layout(uint32_t id, const std::vector<uint8_t>& body, bool lead) const {
    Frame frame;
    frame.id = id;
    // The lead is a 32-bit zero ahead of the body: a 4-byte body becomes 8 bytes in the frame.
    // encodeReply adds it for Game servers only.
    if (lead) appendLe32(frame.body, 0);
    frame.body.insert(frame.body.end(), body.begin(), body.end());
    return frame.encode();
}

std::vector<uint8_t> FakeServer::encodeReply(uint32_t id, const std::vector<uint8_t>& body) const {
    return layout(id, body, kind_ == Kind::Game);
}

void FakeServer::deliver(Conn& conn, std::vector<uint8_t> bytes) {
    // Holding comes first, so a held reply is not also kept for the observer.
    if (holding_) {
        held_.emplace_back(conn.index(), std::move(bytes));
        return;
    }
    if (answerObserver_ && answering_ == &conn) {
        answerBytes_.push_back(std::move(bytes));
        return;
    }
    writeAll(conn, bytes.data(), bytes.size());
}

// Sends what the socket takes now and queues the rest: if 60 of 100 bytes go, 40 wait in out_ and
// run() polls for POLLOUT. A client whose queue would pass kMaxQueuedBytes is closed.
void FakeServer::writeAll(Conn& conn, const uint8_t* data, size_t size) {
    if (!conn.isOpen() || size == 0) return;
    if (conn.outDone_ < conn.out_.size()) {
        // Behind bytes still waiting: queued after them, in order.
        if (conn.out_.size() - conn.outDone_ + size > kMaxQueuedBytes) {
            closeConn(conn);
            return;
        }
        conn.out_.insert(conn.out_.end(), data, data + size);
        return;
    }
    conn.out_.clear();
    conn.outDone_ = 0;
    while (size > 0) {
        const ssize_t n = ::send(conn.fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            closeConn(conn);
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    if (size == 0) return;
    if (size > kMaxQueuedBytes) {
        closeConn(conn);
        return;
    }
    conn.out_.assign(data, data + size);
}

void FakeServer::flush(Conn& conn) {
    while (conn.outDone_ < conn.out_.size()) {
        const ssize_t n = ::send(conn.fd_, conn.out_.data() + conn.outDone_, conn.out_.size() - conn.outDone_,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            closeConn(conn);
            return;
        }
        // A partial send only moves the offset, which avoids shifting the remaining bytes each
        // time.
        conn.outDone_ += static_cast<size_t>(n);
    }
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<uint8_t>().swap(conn.out_);
    conn.outDone_ = 0;
    if (conn.closeWhenSent_) closeConn(conn);
}

void FakeServer::closeConn(Conn& conn) {
    // The exchange lets only the first call through, so the descriptor is closed and open_ lowered
    // once however often this is called.
    if (!conn.open_.exchange(false)) return;
    ::shutdown(conn.fd_, SHUT_RDWR);
    ::close(conn.fd_);
    conn.fd_ = -1;
    // A peer that left mid-frame or unread output takes nothing with it.
    conn.splitter_ = FrameSplitter();
    std::vector<uint8_t>().swap(conn.out_);
    conn.outDone_ = 0;
    std::lock_guard lock(mutex_);
    --open_;
    closedOrder_.push_back(conn.index());
    changed_.notify_all();
}

FakeServer::Conn* FakeServer::find(size_t index) {
    std::lock_guard lock(mutex_);
    const auto it = conns_.find(index);
    return it == conns_.end() ? nullptr : it->second.get();
}

void FakeServer::onOther(Script script) {
    std::lock_guard lock(mutex_);
    otherScript_ = std::move(script);
}

void FakeServer::on(uint32_t requestId, Script script) {
    std::lock_guard lock(mutex_);
    scripts_[requestId] = std::move(script);
}

// Set on the server thread, which is also where they are called, so no frame meets a half-changed
// set.
void FakeServer::observe(ConnectionObserver onConnection, FrameObserver onFrame, AnswerObserver onAnswered) {
    onServerThread([this, onConnection = std::move(onConnection), onFrame = std::move(onFrame),
                    onAnswered = std::move(onAnswered)]() mutable {
        connectionObserver_ = std::move(onConnection);
        frameObserver_ = std::move(onFrame);
        answerObserver_ = std::move(onAnswered);
    });
}

void FakeServer::autoHeartbeat(bool enabled) { heartbeat_ = enabled; }

void FakeServer::reply(Conn& conn, uint32_t id, const std::vector<uint8_t>& body) {
    noteAnswer(conn, id);
    auto bytes = encodeReply(id, body);
    onServerThread([this, &conn, bytes = std::move(bytes)]() mutable { deliver(conn, std::move(bytes)); });
}

void FakeServer::push(Conn& conn, uint32_t id, const std::vector<uint8_t>& body) { reply(conn, id, body); }

void FakeServer::replyWithLead(Conn& conn, uint32_t id, const std::vector<uint8_t>& body) {
    noteAnswer(conn, id);
    auto bytes = layout(id, body, true);
    onServerThread([this, &conn, bytes = std::move(bytes)]() mutable { deliver(conn, std::move(bytes)); });
}

void FakeServer::replyAfter(int ms, Conn& conn, uint32_t id, const std::vector<uint8_t>& body) {
    noteAnswer(conn, id);
    // The delay is kept within 0 to 60000 ms and runs from the call, not from when the server
    // thread takes it.
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::clamp(ms, 0, 60000));
    auto bytes = encodeReply(id, body);
    onServerThread([this, &conn, due, bytes = std::move(bytes)]() mutable {
        timed_.push_back({due, conn.index(), std::move(bytes)});
    });
}

void FakeServer::close(Conn& conn) {
    // What was sent before the close still reaches the client.
    onServerThread([this, &conn] {
        flushAnswers();
        // With output still queued, flush() closes the connection after the last byte.
        if (conn.outDone_ < conn.out_.size()) conn.closeWhenSent_ = true;
        else closeConn(conn);
    });
}

// Unlike close(), this does not wait for queued output; bytes the socket has not taken are lost.
void FakeServer::closeAll() {
    onServerThread([this] {
        flushAnswers();
        std::vector<Conn*> all;
        {
            std::lock_guard lock(mutex_);
            for (auto& [index, conn] : conns_) all.push_back(conn.get());
        }
        for (Conn* conn : all) closeConn(*conn);
    });
}

void FakeServer::stall(bool on) {
    onServerThread([this, on] { stalled_ = on; });
}

void FakeServer::holdReplies(bool on) {
    if (!on) {
        releaseReplies();
        return;
    }
    onServerThread([this] { holding_ = true; });
}

void FakeServer::releaseReplies() {
    onServerThread([this] {
        holding_ = false;
        auto held = std::move(held_);
        held_.clear();
        // Written directly in the order they were held; replies to connections gone meanwhile are
        // dropped.
        for (auto& [index, bytes] : held) {
            if (Conn* conn = find(index)) writeAll(*conn, bytes.data(), bytes.size());
        }
    });
}

// `decide` runs on the server thread and may drop, reorder or change the held replies. Holding
// stays on, so later replies collect for the next call.
size_t FakeServer::passHeld(const std::function<std::vector<Outgoing>(std::vector<Outgoing>)>& decide) {
    size_t written = 0;
    onServerThread([this, &decide, &written] {
        std::vector<Outgoing> held;
        held.swap(held_);
        for (auto& [index, bytes] : decide(std::move(held))) {
            Conn* conn = find(index);
            if (conn == nullptr || !conn->isOpen()) continue;
            writeAll(*conn, bytes.data(), bytes.size());
            ++written;
        }
    });
    return written;
}

void FakeServer::refuse(bool on) {
    onServerThread([this, on] {
        if (on) {
            closeListener();
        } else if (listenFd_ < 0) {
            openListener();
        }
    });
}

// Applies to connections accepted from now on; those already open keep their mode.
void FakeServer::acceptSilently(bool on) {
    onServerThread([this, on] { silent_ = on; });
}

void FakeServer::sendRaw(Conn& conn, const std::vector<uint8_t>& bytes, size_t splitEvery) {
    onServerThread([this, &conn, bytes, splitEvery] {
        flushAnswers();
        // Ten bytes with splitEvery 4 go out as 4, 4 and 2. The pauses run on the server thread,
        // so nothing else is served meanwhile.
        const size_t piece = splitEvery == 0 ? bytes.size() : splitEvery;
        for (size_t pos = 0; pos < bytes.size() && conn.isOpen(); pos += piece) {
            if (pos > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            writeAll(conn, bytes.data() + pos, std::min(piece, bytes.size() - pos));
        }
    });
}

void FakeServer::sendMalformed(Conn& conn, Malformed what, uint32_t id) {
    std::vector<uint8_t> bytes;
    switch (what) {
        case Malformed::LengthZero:
            appendLe32(bytes, 0);
            appendLe32(bytes, id);
            break;
        case Malformed::LengthSeven:
            appendLe32(bytes, 7);
            appendLe32(bytes, id);
            break;
        case Malformed::LengthAboveMax:
            appendLe32(bytes, Frame::kMaxLength + 1);
            appendLe32(bytes, id);
            break;
        case Malformed::TruncatedThenClose: {
            // Only the first half of a valid frame is sent, then the connection closes as soon as
            // those bytes are out.
            const auto whole = encodeReply(id, std::vector<uint8_t>(16, 0xAB));
            bytes.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
            onServerThread([this, &conn, bytes] {
                flushAnswers();
                writeAll(conn, bytes.data(), bytes.size());
                if (conn.outDone_ < conn.out_.size()) conn.closeWhenSent_ = true;
                else closeConn(conn);
            });
            return;
        }
        case Malformed::TwoFramesInOneWrite: {
            // The bodies carry 1 and 2, so the receiver can tell the frames apart and check their
            // order.
            bytes = encodeReply(id, BodyWriter().u32(1).take());
            const auto second = encodeReply(id, BodyWriter().u32(2).take());
            bytes.insert(bytes.end(), second.begin(), second.end());
            break;
        }
    }
    sendRaw(conn, bytes);
}

std::vector<FakeServer::Received> FakeServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<FakeServer::Received> FakeServer::received(uint32_t id) const {
    std::lock_guard lock(mutex_);
    std::vector<Received> out;
    for (const auto& r : received_) {
        if (r.id == id) out.push_back(r);
    }
    return out;
}

// Counts every connection taken in since the start, closed ones included, but not those turned
// away at the limit.
size_t FakeServer::connections() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

FakeServer::Conn& FakeServer::connection(size_t index) {
    std::lock_guard lock(mutex_);
    const auto it = conns_.find(index);
    if (it == conns_.end()) throw std::out_of_range("fake server: no connection " + std::to_string(index));
    return *it->second;
}

size_t FakeServer::framesRead() const {
    std::lock_guard lock(mutex_);
    return order_;
}

size_t FakeServer::heldBytes() {
    size_t held = 0;
    onServerThread([this, &held] {
        std::lock_guard lock(mutex_);
        // Unfinished input plus unsent output: 3 bytes in the splitter and 100 queued with 60 sent
        // make 43.
        for (const auto& [index, conn] : conns_) held += conn->splitter_.buffered() + conn->out_.size() - conn->outDone_;
    });
    return held;
}

std::vector<FakeServer::ProtocolError> FakeServer::protocolErrors() const {
    std::lock_guard lock(mutex_);
    return errors_;
}

// Sees recorded frames only, and a frame is recorded before its script runs, so true does not mean
// it has been answered.
bool FakeServer::waitFor(uint32_t id, std::chrono::milliseconds timeout, size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return static_cast<size_t>(std::count_if(received_.begin(), received_.end(),
                                                 [id](const Received& r) { return r.id == id; })) >= count;
    });
}

bool FakeServer::waitForConnections(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return accepted_ >= count; });
}

}  // namespace engine::test
