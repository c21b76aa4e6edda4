// The explorer's hold on the demo servers' output: the waits at the frame boundary and the game connection's faults.
#include "ExplorerNetwork.h"

#include "Net/DispatchMessageManager.h"
#include "Net/DispatchTalkManager.h"
#include "Net/SocketClient.h"
#include "Scene/Town/Map/AStarPathFinder.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace explorer {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<std::size_t> g_written{0};
std::atomic<std::size_t> g_requests{0};  // of those, the ones that are not heartbeats

// Only guards against a wait that can never end (a frame written into a closing socket); far
// beyond what a loaded machine takes.
constexpr auto kWaitBound = std::chrono::seconds(3);

bool waitUntil(const std::function<bool()>& done) {
    const auto until = Clock::now() + kWaitBound;
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The ids of the frames in a block the server wrote.
std::vector<uint32_t> frameIds(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> ids;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        const uint32_t length = le32(&bytes[at]);
        ids.push_back(le32(&bytes[at + 4]));
        if (length < 8) break;
        at += length;
    }
    return ids;
}

// Bytes the kernel holds unread for the game's sockets to these loopback ports.
std::size_t unreadAtClients(const std::vector<uint16_t>& ports) {
    std::size_t unread = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return 0;
    while (dirent* e = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0' || fd == dirfd(dir)) continue;
        struct stat st {};
        if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &len) != 0 || peer.sin_family != AF_INET)
            continue;
        bool ours = false;
        for (uint16_t p : ports) ours = ours || ntohs(peer.sin_port) == p;
        int n = 0;
        if (ours && ioctl(static_cast<int>(fd), FIONREAD, &n) == 0 && n > 0) unread += static_cast<std::size_t>(n);
    }
    closedir(dir);
    return unread;
}

// Whether every thread but this one sleeps (waits on a socket, a lock or a timer): then no worker
// (a download, the login's loading thread, a path search, a server) is half-way through something
// whose end the next frame could see or miss.
bool othersSleep() {
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return true;
    bool quiet = true;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.' || std::atoi(e->d_name) == self) continue;
        const std::string path = std::string("/proc/self/task/") + e->d_name + "/stat";
        FILE* f = std::fopen(path.c_str(), "r");
        if (f == nullptr) continue;
        char line[512] = {0};
        const bool read = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        // "tid (name) S ...": the state follows the last ')'.
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        if (close != nullptr && close[1] == ' ' && (close[2] == 'R' || close[2] == 'D')) quiet = false;
    }
    closedir(dir);
    return quiet;
}

void waitForQuietThreads() {
    int quiet = 0;
    waitUntil([&] {
        quiet = othersSleep() ? quiet + 1 : 0;
        return quiet >= 3;
    });
}

std::size_t pendingAt(const SocketClient* client) { return client != nullptr ? client->pendingMessages() : 0; }

SocketClient* gameClient() {
    DispatchMessageManager* c = DispatchMessageManager::peekInstance();
    return c != nullptr ? c->getClient() : nullptr;
}

SocketClient* chatClient() {
    DispatchTalkManager* c = DispatchTalkManager::peekInstance();
    return c != nullptr ? c->getClient() : nullptr;
}

}  // namespace

NetworkGate::NetworkGate(demo::DemoServer& server) : _server(server) {
    g_written = 0;
    _lostWrites = 0;
    // What the servers read before the gate counts as written.
    const std::size_t before = server.login().framesRead() + server.game().framesRead() + server.chat().framesRead();
    g_written = before;
    g_requests = 0;
    SocketClient::setWriteObserver([](const char* data, int length) {
        ++g_written;
        if (length >= 8 && le32(reinterpret_cast<const uint8_t*>(data) + 4) != engine::test::FakeServer::kHeartbeatRequest)
            ++g_requests;
    });
    for (engine::test::FakeServer* s : {&server.login(), &server.game(), &server.chat()}) s->holdReplies(true);
}

NetworkGate::~NetworkGate() {
    SocketClient::setWriteObserver(nullptr);
    for (engine::test::FakeServer* s : {&_server.login(), &_server.game(), &_server.chat()}) s->holdReplies(false);
}

std::size_t NetworkGate::written() { return g_written.load(); }

std::size_t NetworkGate::requests() {
    const DispatchMessageManager* c = DispatchMessageManager::peekInstance();
    const std::size_t queued = c != nullptr ? c->queuedFrames() + (c->hasParkedFrame() ? 1 : 0) : 0;
    return g_requests.load() + queued;
}

void NetworkGate::waitForConnects() const {
    waitUntil([] {
        for (const SocketClient* c : {gameClient(), chatClient()}) {
            if (c != nullptr && c->getState() == SocketClient::kConnecting) return false;
        }
        return true;
    });
}

void NetworkGate::waitUntilRead() {
    const auto read = [this] {
        return _server.login().framesRead() + _server.game().framesRead() + _server.chat().framesRead() + _lostWrites;
    };
    if (!waitUntil([&] { return read() >= written(); })) _lostWrites += written() - read();
}

std::vector<NetworkGate::Outgoing> NetworkGate::decideGame(std::vector<Outgoing> held) {
    std::vector<Outgoing> out;
    std::vector<bool> second;  // per block of `out`: the copy of an answer sent twice
    if (_releaseHeld) {
        out.swap(_heldBack);
        second.assign(out.size(), false);
        _releaseHeld = false;
        _holding = false;
    }
    for (Outgoing& block : held) {
        const std::vector<uint32_t> ids = frameIds(block.second);
        const bool heartbeat = ids.size() == 1 && ids[0] == engine::test::FakeServer::kHeartbeatReply;
        // From the held answer on the connection is held, as a slow network holds it: nothing
        // overtakes it, not even the heartbeat replies.
        if (_holding || (_holdNext && !heartbeat)) {
            _holdNext = false;
            _holding = true;
            _heldBack.push_back(std::move(block));
            continue;
        }
        const bool twice = _repeatNext && !heartbeat;
        out.push_back(block);
        second.push_back(false);
        if (twice) {
            _repeatNext = false;
            out.push_back(std::move(block));
            second.push_back(true);
        }
    }
    // The frames that reach the game connection now, in order; a new connection starts afresh.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t conn = out[i].first;
        const engine::test::FakeServer::Conn* open = _server.game().find(conn);
        if (open == nullptr || !open->isOpen()) continue;
        if (_gameConnection == SIZE_MAX || conn > _gameConnection) {
            _gameConnection = conn;
            _inFlight.clear();
        }
        if (conn != _gameConnection) continue;
        for (uint32_t id : frameIds(out[i].second)) _inFlight.push_back({id, second[i]});
    }
    return out;
}

void NetworkGate::waitUntilTaken() {
    const std::vector<uint16_t> ports = {_server.ports().login, _server.ports().game, _server.ports().chat};
    waitUntil([&] {
        return _server.login().heldBytes() == 0 && _server.game().heldBytes() == 0 && _server.chat().heldBytes() == 0 &&
               unreadAtClients(ports) == 0;
    });
    // The receive thread hands what it read to its list right after the read; let it finish.
    std::size_t last = pendingAt(gameClient()) + pendingAt(chatClient());
    for (int still = 0; still < 3;) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::size_t now = pendingAt(gameClient()) + pendingAt(chatClient());
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

std::size_t NetworkGate::pendingAtGame() const {
    const SocketClient* c = gameClient();
    return c != nullptr && c->getPort() == _server.ports().game ? c->pendingMessages() : 0;
}

void NetworkGate::settle() {
    AStarPathFinder::waitForWorkers();
    waitForQuietThreads();
    // An HTTP answer (the store's verification) is queued for the main thread as soon as it is in.
    const engine::HttpClient* http = engine::HttpClient::getInstance();
    const engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    waitUntil([&] { return http->pendingCount() <= scheduler->pendingMainThreadFunctions(); });
    waitForConnects();
    waitUntilRead();
    std::size_t passed = 0;
    passed += _server.login().passHeld([](std::vector<Outgoing> held) { return held; });
    passed += _server.chat().passHeld([](std::vector<Outgoing> held) { return held; });
    passed += _server.game().passHeld([this](std::vector<Outgoing> held) { return decideGame(std::move(held)); });
    if (passed > 0) waitUntilTaken();
    const std::size_t pending = pendingAtGame();
    while (_inFlight.size() > pending) _inFlight.pop_front();
    _takes = pending > 0;
}

void NetworkGate::afterFrame() {
    if (_takes && !_inFlight.empty()) _inFlight.pop_front();
    _takes = false;
}

std::optional<NetworkGate::Frame> NetworkGate::nextTaken() const {
    if (!_takes || _inFlight.empty()) return std::nullopt;
    return _inFlight.front();
}

void NetworkGate::dropConnection() {
    const SocketClient* client = gameClient();
    const bool connected = client != nullptr && client->getState() == SocketClient::kConnected;
    const int before = SocketClient::liveThreads();
    _server.game().closeAll();
    _heldBack.clear();
    _holding = false;
    // The game's receive thread ends on the close; the frame after it reports the end.
    if (connected) waitUntil([before] { return SocketClient::liveThreads() < before; });
}

}  // namespace explorer
