// demo-server: the login, game, chat and HTTP servers of the demo account on loopback, until a signal.
//
// Usage: demo-server --data DIR [--login-port N] [--game-port N] [--chat-port N] [--http-port N]
// Prints "demo-server: ready ..." once every port listens, then one line per connection and
// request (its name and the answer sent; the repeating polls once a minute with a count). A port
// in use (or a data folder without its packs) is one line and exit status 1.
#include "demo/DemoServer.h"
#include "serving/ServerFailure.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <pthread.h>
#include <sys/resource.h>

namespace {

bool parsePort(const char* text, uint16_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 65535) return false;
    out = static_cast<uint16_t>(v);
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: demo-server --data DIR [--login-port N] [--game-port N] [--chat-port N] [--http-port N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    demo::DemoPorts ports;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        uint16_t* port = arg == "--login-port" ? &ports.login
                         : arg == "--game-port" ? &ports.game
                         : arg == "--chat-port" ? &ports.chat
                         : arg == "--http-port" ? &ports.http
                                                : nullptr;
        if (arg == "--data") data = value;
        else if (port == nullptr || !parsePort(value, *port)) return usage();
    }
    if (data.empty()) return usage();

    // Blocked before the servers' threads start, so only the wait below takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Every client is a descriptor: take what the account allows, not the usual 1024.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    static std::mutex out;
    auto log = [](const std::string& line) {
        std::lock_guard lock(out);
        std::fprintf(stderr, "demo-server: %s\n", line.c_str());
    };
    // A fault of the servers themselves (a script that threw) is one line, and the serving goes on.
    engine::test::setServerFailureHook([log](const std::string& message) { log("fault: " + message); });
    try {
        demo::DemoServer server(data, ports, log);
        const demo::DemoPorts bound = server.ports();
        log("ready login " + std::to_string(bound.login) + " game " + std::to_string(bound.game) + " chat " +
            std::to_string(bound.chat) + " http " + std::to_string(bound.http));
        int which = 0;
        sigwait(&stop, &which);
        log("stopping");
    } catch (const std::exception& e) {
        log(e.what());
        return 1;
    }
    return 0;
}
