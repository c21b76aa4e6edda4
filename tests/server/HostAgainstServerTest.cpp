// engine-host and demo-server as processes: the start to the town entry, then again on the same sandbox with nothing to download.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/** A child process with its standard input and its merged standard output and error on pipes. */
class Child {
public:
    explicit Child(const std::vector<std::string>& argv) {
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        _in = in[1];
        _out = out[0];
    }
    ~Child() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        if (_in >= 0) ::close(_in);
        if (_out >= 0) ::close(_out);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return _pid > 0; }
    /** Reads lines until `stop` holds for one (true) or the output ends or the bound passes (false). */
    bool readUntil(const std::function<bool(const std::string&)>& stop, std::chrono::seconds bound) {
        const auto end = std::chrono::steady_clock::now() + bound;
        for (;;) {
            for (std::size_t nl; (nl = _pending.find('\n')) != std::string::npos;) {
                const std::string line = _pending.substr(0, nl);
                _pending.erase(0, nl + 1);
                _all += line + "\n";
                if (stop(line)) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{_out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(_out, buf, sizeof buf);
            if (n <= 0) {
                _all += _pending;
                _pending.clear();
                return false;
            }
            _pending.append(buf, static_cast<std::size_t>(n));
        }
    }
    void write(const std::string& text) const {
        [[maybe_unused]] const auto n = ::write(_in, text.data(), text.size());
    }
    void signal(int sig) const { ::kill(_pid, sig); }
    /** Waits for the end and gives the exit status (-1 when killed by a signal). */
    int wait() {
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return _all; }

private:
    pid_t _pid = -1;
    int _in = -1;
    int _out = -1;
    std::string _pending;
    std::string _all;
};

/** Four ports the kernel just handed out on 127.0.0.1 (free a moment ago). */
std::vector<uint16_t> freshPorts() {
    std::vector<int> fds;
    std::vector<uint16_t> ports;
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ports.push_back(ntohs(addr.sin_port));
        fds.push_back(fd);
    }
    for (int fd : fds) ::close(fd);
    return ports;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

constexpr auto kBound = std::chrono::seconds(240);

TEST(HostAgainstServerTest, TheHostReachesTheTownAndASecondRunDownloadsNothing) {
    char name[] = "/tmp/host-against-server-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string dir = name;
    fs::create_directories(dir + "/sandbox");

    // A port taken between the probe and the server's start makes the server end at once: probe again.
    std::unique_ptr<Child> server;
    for (int attempt = 0; attempt < 5 && !server; ++attempt) {
        const std::vector<uint16_t> p = freshPorts();
        const std::string generate = std::string(RESOURCE_GENERATOR) + " " + dir + "/root " + dir + "/server " +
                                     std::to_string(p[3]) + " " + std::to_string(p[0]);
        ASSERT_EQ(std::system(generate.c_str()), 0);
        auto child = std::make_unique<Child>(std::vector<std::string>{
            DEMO_SERVER_BINARY, "--data", dir + "/server", "--login-port", std::to_string(p[0]), "--game-port",
            std::to_string(p[1]), "--chat-port", std::to_string(p[2]), "--http-port", std::to_string(p[3])});
        ASSERT_TRUE(child->started());
        if (child->readUntil([](const std::string& l) { return contains(l, "demo-server: ready"); }, kBound)) {
            server = std::move(child);
        } else {
            ASSERT_TRUE(contains(child->output(), "cannot listen")) << child->output();
            EXPECT_EQ(child->wait(), 1);
        }
    }
    ASSERT_TRUE(server) << "no free ports in five tries";

    struct Run {
        const char* expected;
        const char* absent;
    };
    for (const Run run : {Run{"stage: version check answered, status 2", "status 3"},
                          Run{"stage: version check answered, status 3", "download started"}}) {
        Child host({ENGINE_HOST_BINARY, "--res", dir + "/root", "--sandbox", dir + "/sandbox", "--xapk",
                    dir + "/server/expansion.zip", "--frames", "3000"});
        ASSERT_TRUE(host.started());
        const bool town = host.readUntil([](const std::string& l) { return contains(l, "stage: town entry after"); }, kBound);
        host.write("quit\n");
        host.readUntil([](const std::string&) { return false; }, kBound);
        EXPECT_EQ(host.wait(), 0) << host.output();
        ASSERT_TRUE(town) << host.output();
        EXPECT_TRUE(contains(host.output(), run.expected)) << host.output();
        EXPECT_FALSE(contains(host.output(), run.absent)) << host.output();
        EXPECT_FALSE(contains(host.output(), "demo-session")) << host.output();
    }

    server->signal(SIGTERM);
    server->readUntil([](const std::string&) { return false; }, kBound);
    EXPECT_EQ(server->wait(), 0);
    EXPECT_TRUE(contains(server->output(), "login connection 1 request 65281 body ")) << server->output();
    EXPECT_TRUE(contains(server->output(), "game connection 0 request 326401 body ")) << server->output();
    EXPECT_FALSE(contains(server->output(), "demo-session")) << server->output();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
