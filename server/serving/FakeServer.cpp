// The fake servers' socket thread: accepting, splitting, scripted answers and the fault modes.
#include "serving/FakeServer.h"

#include "serving/AnswerTime.h"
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


namespace engine::test {
namespace {

constexpr auto kCommandBound = std::chrono::seconds(5);
constexpr int kPollSliceMs = 50;
constexpr size_t kMaxRecordedBytes = 64u * 1024u * 1024u;
constexpr size_t kReadChunk = 64 * 1024;

void setTimeouts(int fd) {
    timeval tv{};
    tv.tv_sec = 2;
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

}  // namespace

FakeServer::FakeServer(Kind kind) : FakeServer(kind, 0) {}

FakeServer::FakeServer(Kind kind, uint16_t port) : kind_(kind), port_(port) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("fake server: pipe failed");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    openListener();
    if (listenFd_ < 0) {
        ::close(wakeRead_);
        ::close(wakeWrite_);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port_));
    }
    thread_ = std::thread([this] { run(); });
}

FakeServer::~FakeServer() {
    stopping_ = true;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(wakeWrite_, &byte, 1);
    if (thread_.joinable()) thread_.join();
    for (auto& conn : conns_) {
        if (conn->fd_ >= 0) ::close(conn->fd_);
    }
    closeListener();
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

uint32_t FakeServer::replyIdFor(uint32_t requestId) {
    if (requestId == 326918) return requestId;
    if (requestId >= 326660 && requestId <= 326696) return requestId + 65279;
    if (requestId >= 326701 && requestId <= 326713) return requestId + 65278;
    return requestId + 65280;
}

int FakeServer::bindPort(bool listening) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || (listening && ::listen(fd, 16) != 0)) {
        ::close(fd);
        return -1;
    }
    if (port_ == 0) {  // set once, before the thread starts
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        sharedPort_ = true;
    }
    return fd;
}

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
        if (listenFd_ >= 0) fds.push_back({listenFd_, POLLIN, 0});
        const size_t firstConn = fds.size();
        {
            std::lock_guard lock(mutex_);
            if (!stalled_) {
                for (auto& conn : conns_) {
                    if (conn->open_ && !conn->silent_) {
                        fds.push_back({conn->fd_, POLLIN, 0});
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
            timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, kPollSliceMs));
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            char sink[64];
            while (::read(wakeRead_, sink, sizeof sink) > 0) {
            }
        }
        runCommands();
        if (stopping_) break;
        if (firstConn == 2 && listenFd_ >= 0 && (fds[1].revents & POLLIN)) acceptOne();
        for (size_t i = 0; i < polled.size() && !stalled_; ++i) {
            if (fds[firstConn + i].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(*polled[i]);
        }
        if (!stalled_) sendTimedDue();
        if (!stalled_) dropStalled();
    }
}

void FakeServer::dropStalled() {
    if (stallLimit_.count() <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    std::vector<Conn*> due;
    {
        std::lock_guard lock(mutex_);
        for (auto& conn : conns_) {
            if (conn->open_ && conn->splitter_.buffered() > 0 && now - conn->lastRead_ > stallLimit_) due.push_back(conn.get());
        }
    }
    for (Conn* conn : due) closeConn(*conn);
}

void FakeServer::dropStalledAfter(std::chrono::milliseconds limit) {
    onServerThread([this, limit] { stallLimit_ = limit; });
}

void FakeServer::acceptOne() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    std::lock_guard lock(mutex_);
    // Only open connections count, so a long-running server keeps accepting after clients left.
    const auto open = std::count_if(conns_.begin(), conns_.end(), [](const auto& c) { return c->isOpen(); });
    if (static_cast<size_t>(open) >= kMaxConnections) {
        ::close(fd);
        return;
    }
    setTimeouts(fd);
    conns_.push_back(std::unique_ptr<Conn>(new Conn(conns_.size(), fd, silent_)));
    changed_.notify_all();
    if (connectionObserver_) connectionObserver_(*conns_.back());
}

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
            errors_.push_back({conn.index(), conn.splitter_.badLength()});
            changed_.notify_all();
        }
        frames.clear();  // nothing after a bad prefix is trusted, not even frames before it in this read
        closeConn(conn);
    }
    for (auto& frame : frames) {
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
        if (receivedBytes_ + frame.body.size() <= kMaxRecordedBytes) {
            receivedBytes_ += frame.body.size();
            received_.push_back({frame.id, frame.body, conn.index(), order_});
        }
        ++order_;
        if (auto it = scripts_.find(frame.id); it != scripts_.end()) script = it->second;
        const bool autoBeat = kind_ == Kind::Game && frame.id == kHeartbeatRequest && heartbeat_;
        if (!script && !autoBeat) script = otherScript_;
        changed_.notify_all();
    }
    if (script) {
        try {
            script(frame, conn);
        } catch (const std::exception& e) {
            serverFailure("fake server script for " + std::to_string(frame.id) + " threw: " + e.what());
        }
        return;
    }
    if (kind_ == Kind::Game && frame.id == kHeartbeatRequest && heartbeat_) reply(conn, kHeartbeatReply);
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
    for (auto& t : due) deliver(*t.conn, std::move(t.bytes));
}

void FakeServer::runCommands() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(commands_);
    }
    for (auto& fn : batch) fn();
}

void FakeServer::onServerThread(std::function<void()> fn) {
    if (onServer()) {
        fn();
        return;
    }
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
    if (lead) appendLe32(frame.body, 0);
    frame.body.insert(frame.body.end(), body.begin(), body.end());
    return frame.encode();
}

std::vector<uint8_t> FakeServer::encodeReply(uint32_t id, const std::vector<uint8_t>& body) const {
    return layout(id, body, kind_ == Kind::Game);
}

void FakeServer::deliver(Conn& conn, std::vector<uint8_t> bytes) {
    if (holding_) {
        held_.emplace_back(&conn, std::move(bytes));
        return;
    }
    writeAll(conn, bytes.data(), bytes.size());
}

void FakeServer::writeAll(Conn& conn, const uint8_t* data, size_t size) {
    while (size > 0 && conn.isOpen()) {
        const ssize_t n = ::send(conn.fd_, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closeConn(conn);
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void FakeServer::closeConn(Conn& conn) {
    if (!conn.open_.exchange(false)) return;
    ::shutdown(conn.fd_, SHUT_RDWR);
    ::close(conn.fd_);
    conn.fd_ = -1;
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

void FakeServer::onOther(Script script) {
    std::lock_guard lock(mutex_);
    otherScript_ = std::move(script);
}

void FakeServer::on(uint32_t requestId, Script script) {
    std::lock_guard lock(mutex_);
    scripts_[requestId] = std::move(script);
}

void FakeServer::observe(ConnectionObserver onConnection, FrameObserver onFrame) {
    onServerThread([this, onConnection = std::move(onConnection), onFrame = std::move(onFrame)]() mutable {
        connectionObserver_ = std::move(onConnection);
        frameObserver_ = std::move(onFrame);
    });
}

void FakeServer::autoHeartbeat(bool enabled) { heartbeat_ = enabled; }

void FakeServer::reply(Conn& conn, uint32_t id, const std::vector<uint8_t>& body) {
    auto bytes = encodeReply(id, body);
    onServerThread([this, &conn, bytes = std::move(bytes)]() mutable { deliver(conn, std::move(bytes)); });
}

void FakeServer::push(Conn& conn, uint32_t id, const std::vector<uint8_t>& body) { reply(conn, id, body); }

void FakeServer::replyWithLead(Conn& conn, uint32_t id, const std::vector<uint8_t>& body) {
    auto bytes = layout(id, body, true);
    onServerThread([this, &conn, bytes = std::move(bytes)]() mutable { deliver(conn, std::move(bytes)); });
}

void FakeServer::replyAfter(int ms, Conn& conn, uint32_t id, const std::vector<uint8_t>& body) {
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::clamp(ms, 0, 60000));
    auto bytes = encodeReply(id, body);
    onServerThread([this, &conn, due, bytes = std::move(bytes)]() mutable {
        timed_.push_back({due, &conn, std::move(bytes)});
    });
}

void FakeServer::close(Conn& conn) {
    onServerThread([this, &conn] { closeConn(conn); });
}

void FakeServer::closeAll() {
    onServerThread([this] {
        std::vector<Conn*> all;
        {
            std::lock_guard lock(mutex_);
            for (auto& conn : conns_) all.push_back(conn.get());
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
        for (auto& [conn, bytes] : held) writeAll(*conn, bytes.data(), bytes.size());
    });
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

void FakeServer::acceptSilently(bool on) {
    onServerThread([this, on] { silent_ = on; });
}

void FakeServer::sendRaw(Conn& conn, const std::vector<uint8_t>& bytes, size_t splitEvery) {
    onServerThread([this, &conn, bytes, splitEvery] {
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
            const auto whole = encodeReply(id, std::vector<uint8_t>(16, 0xAB));
            bytes.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
            onServerThread([this, &conn, bytes] {
                writeAll(conn, bytes.data(), bytes.size());
                closeConn(conn);
            });
            return;
        }
        case Malformed::TwoFramesInOneWrite: {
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

size_t FakeServer::connections() const {
    std::lock_guard lock(mutex_);
    return conns_.size();
}

FakeServer::Conn& FakeServer::connection(size_t index) {
    std::lock_guard lock(mutex_);
    if (index >= conns_.size()) throw std::out_of_range("fake server: no connection " + std::to_string(index));
    return *conns_[index];
}

std::vector<FakeServer::ProtocolError> FakeServer::protocolErrors() const {
    std::lock_guard lock(mutex_);
    return errors_;
}

bool FakeServer::waitFor(uint32_t id, std::chrono::milliseconds timeout, size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return static_cast<size_t>(std::count_if(received_.begin(), received_.end(),
                                                 [id](const Received& r) { return r.id == id; })) >= count;
    });
}

bool FakeServer::waitForConnections(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return conns_.size() >= count; });
}

}  // namespace engine::test
