// engine-host and demo-server as processes: the start to the town, again on the same sandbox with nothing to download, and the town driven by touch commands.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "support/harness/SceneLineKinds.h"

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
    /** Takes in the whole lines already written, without waiting for more. */
    void readAvailable() {
        for (pollfd p{_out, POLLIN, 0}; ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;) {
            char buf[4096];
            const ssize_t n = ::read(_out, buf, sizeof buf);
            if (n <= 0) break;
            _pending.append(buf, static_cast<std::size_t>(n));
        }
        for (std::size_t nl; (nl = _pending.find('\n')) != std::string::npos;) {
            _all += _pending.substr(0, nl + 1);
            _pending.erase(0, nl + 1);
        }
    }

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

bool awaitLine(Child& child, const std::string& part);

constexpr auto kBound = std::chrono::seconds(240);

/** A fresh folder for a run's data set and sandbox, removed at the end. */
class RunFolder {
public:
    RunFolder() {
        char name[] = "/tmp/host-against-server-XXXXXX";
        if (mkdtemp(name) != nullptr) _dir = name;
        if (!_dir.empty()) fs::create_directories(_dir + "/sandbox");
    }
    ~RunFolder() {
        std::error_code ec;
        if (!_dir.empty()) fs::remove_all(_dir, ec);
    }
    const std::string& path() const { return _dir; }

private:
    std::string _dir;
};

/**
 * Generates the data set into `dir` for four fresh loopback ports and starts the demo server on
 * them, past its ready line; null (with a failure) when no ports could be had in five tries. A
 * port taken between the probe and the server's start makes the server end at once: probe again.
 */
std::unique_ptr<Child> startServer(const std::string& dir) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::vector<uint16_t> p = freshPorts();
        const std::string generate = std::string(RESOURCE_GENERATOR) + " " + dir + "/root " + dir + "/server " +
                                     std::to_string(p[3]) + " " + std::to_string(p[0]);
        if (std::system(generate.c_str()) != 0) {
            ADD_FAILURE() << "the generator failed";
            return nullptr;
        }
        auto child = std::make_unique<Child>(std::vector<std::string>{
            DEMO_SERVER_BINARY, "--data", dir + "/server", "--login-port", std::to_string(p[0]), "--game-port",
            std::to_string(p[1]), "--chat-port", std::to_string(p[2]), "--http-port", std::to_string(p[3])});
        if (!child->started()) {
            ADD_FAILURE() << "the demo server did not start";
            return nullptr;
        }
        if (child->readUntil([](const std::string& l) { return contains(l, "demo-server: ready"); }, kBound)) return child;
        EXPECT_TRUE(contains(child->output(), "cannot listen")) << child->output();
        EXPECT_EQ(child->wait(), 1);
    }
    ADD_FAILURE() << "no free ports in five tries";
    return nullptr;
}

/** The host's command line on the run folder `dir`'s data, sandbox and expansion file, with `extra` after it. */
std::vector<std::string> hostCommand(const std::string& dir, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> command{ENGINE_HOST_BINARY, "--res", dir + "/root", "--sandbox", dir + "/sandbox", "--xapk",
                                     dir + "/server/expansion.zip"};
    command.insert(command.end(), extra.begin(), extra.end());
    return command;
}

TEST(HostAgainstServerTest, TheHostReachesTheTownAndASecondRunDownloadsNothing) {
    const RunFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string& dir = folder.path();
    std::unique_ptr<Child> server = startServer(dir);
    ASSERT_TRUE(server);

    struct Run {
        const char* expected;
        const char* absent;
    };
    for (const Run run : {Run{"stage: version check answered, status 2", "status 3"},
                          Run{"stage: version check answered, status 3", "download started"}}) {
        Child host(hostCommand(dir, {"--frames", "3000"}));
        ASSERT_TRUE(host.started());
        const bool town =
            host.readUntil([](const std::string& l) { return contains(l, "stage: town shown, 8 buildings, 3 pets"); }, kBound);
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
}

/** A point on the screen, as the host's commands take it. */
struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

/** What one "scene" command printed of the town. */
struct TownView {
    struct Building {
        int bdid = 0;
        int id = 0;
        int type = 0;
        int level = 0;
        Point at;
        bool covered = false;  // a pet or figure in front takes a tap at the point
        int stock = -1;
    };
    std::vector<Building> buildings;
    std::map<std::string, int> bars;
    std::map<int, Point> menuButtons;         // by button type
    std::vector<std::string> windows;         // by name
    std::map<int, Point> windowButtons;       // by tag
    std::map<std::string, Point> namedWindowButtons;
    std::string text;

    const Building* building(int bdid) const {
        for (const Building& b : buildings) {
            if (b.bdid == bdid) return &b;
        }
        return nullptr;
    }
    bool hasWindow(const std::string& name) const {
        return std::find(windows.begin(), windows.end(), name) != windows.end();
    }
};

TownView parseView(const std::vector<std::string>& lines) {
    TownView v;
    for (const std::string& line : lines) {
        v.text += line + "\n";
        TownView::Building b;
        char name[64] = {0};
        int value = 0;
        int tag = 0;
        Point p;
        const char* l = line.c_str();
        int end = 0;
        if (std::sscanf(l, "scene: building bdid %d id %d type %d level %d at %f %f%n", &b.bdid, &b.id, &b.type, &b.level,
                        &b.at.x, &b.at.y, &end) == 6) {
            b.covered = std::strncmp(l + end, " covered", 8) == 0;
            if (const char* stock = std::strstr(l, " stock ")) b.stock = std::atoi(stock + 7);
            v.buildings.push_back(b);
        } else if (std::sscanf(l, "scene: bar %63s %d", name, &value) == 2) {
            v.bars[name] = value;
        } else if (std::sscanf(l, "scene: menu button %d at %f %f", &tag, &p.x, &p.y) == 3) {
            v.menuButtons[tag] = p;
        } else if (std::sscanf(l, "scene: window button tag %d at %f %f", &tag, &p.x, &p.y) == 3) {
            v.windowButtons[tag] = p;
            if (const char* named = std::strstr(l, " name ")) {
                const std::string rest = named + 6;
                v.namedWindowButtons[rest.substr(0, rest.find(' '))] = p;
            }
        } else if (const char* at = std::strstr(l, " name \""); line.rfind("scene: window ", 0) == 0 && at != nullptr) {
            const std::string rest = at + 7;
            v.windows.push_back(rest.substr(0, rest.find('"')));
        }
    }
    return v;
}

/** The kinds of line engine/README.md gives the scene report. */
engine::test::SceneLineChecker& readmeKinds() {
    static engine::test::SceneLineChecker checker(
        engine::test::readmeSceneLineKinds(std::string(PI_SOURCE_DIR) + "/engine/README.md"));
    return checker;
}

/** Asks the host for the scene and reads its report up to its "scene: end" line; every line is of a kind the
 *  README describes. */
TownView askScene(Child& host) {
    host.write("scene\n");
    std::vector<std::string> lines;
    host.readUntil(
        [&lines](const std::string& l) {
            if (l.rfind("scene: ", 0) == 0) lines.push_back(l);
            return l == "scene: end";
        },
        kBound);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const std::vector<std::string> unknown = readmeKinds().unknown(text);
    EXPECT_TRUE(unknown.empty()) << "lines the README does not describe: " << ::testing::PrintToString(unknown);
    return parseView(lines);
}

std::string tapAt(const Point& p) { return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }

/** The host's last lines beside its scene reports (stages, toasts, errors): what a failed step left behind. */
std::string hostLog(const Child& host) {
    constexpr std::size_t kLines = 30;
    std::vector<std::string> lines;
    const std::string& all = host.output();
    for (std::size_t from = 0, nl; (nl = all.find('\n', from)) != std::string::npos; from = nl + 1) {
        if (all.compare(from, 7, "scene: ") != 0) lines.push_back(all.substr(from, nl - from));
    }
    std::string text = "the host's last lines beside its reports:\n";
    for (std::size_t i = lines.size() > kLines ? lines.size() - kLines : 0; i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
}

// Each step below is answered by the next report, which the host prints after the step's frame;
// a step whose touch met a sliding window is tried again. The host steps its frames by the wall
// clock, so where the pets walk when a step comes differs from run to run (more so on a loaded
// machine): a building is tapped only while no pet stands in front of it (tapBuildingUntil).
constexpr int kTries = 300;
// Reports until a sliding button stands still or a bar has counted up; each report waits for a frame.
constexpr int kReports = 2000;

/** Asks again until `done` holds for a report (true) or kReports have not shown it (false). */
bool untilView(Child& host, const std::function<bool(const TownView&)>& done, TownView* last = nullptr) {
    for (int i = 0; i < kReports; ++i) {
        const TownView v = askScene(host);
        if (last != nullptr) *last = v;
        if (done(v)) return true;
    }
    return false;
}

/** The point of a button once two reports in a row show it at the same place (it slides in). */
bool settledPoint(Child& host, const std::function<const Point*(const TownView&)>& find, Point& out) {
    bool seen = false;
    return untilView(host, [&](const TownView& v) {
        const Point* p = find(v);
        if (p == nullptr) {
            seen = false;
            return false;
        }
        const bool still = seen && *p == out;
        out = *p;
        seen = true;
        return still;
    });
}

/**
 * Taps the building at its point in the town (from the latest report) until `done` holds for the
 * report after a tap. A pet that takes a tap stops there to cheer, so a tap while the point is
 * covered would keep the pet in front for ever: the reports wait for it to walk on instead.
 */
::testing::AssertionResult tapBuildingUntil(Child& host, int bdid, const std::function<bool(const TownView&)>& done,
                                            TownView& view) {
    view = askScene(host);
    int taps = 0;
    int covered = 0;
    while (taps < kTries && covered < kReports) {
        const TownView::Building* b = view.building(bdid);
        if (b == nullptr) return ::testing::AssertionFailure() << "no building " << bdid << " in the town\n" << hostLog(host);
        if (b->covered) {
            ++covered;
        } else {
            host.write(tapAt(b->at));
            ++taps;
        }
        view = askScene(host);
        if (done(view)) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "building " << bdid << ": " << taps << " taps and " << covered
                                         << " reports of it covered did not do it\n" << hostLog(host);
}

/** The demo server and the host (no frame limit) on a fresh run folder, the host in the town once started. */
struct TownRun {
    RunFolder folder;
    std::unique_ptr<Child> server;
    std::unique_ptr<Child> host;

    /** False (with a failure) when the server, the host or the town does not come. */
    bool start() {
        const std::string& dir = folder.path();
        if (dir.empty()) return false;
        server = startServer(dir);
        if (!server) return false;
        host = std::make_unique<Child>(hostCommand(dir));
        if (!host->started()) return false;
        const bool town = host->readUntil([](const std::string& l) { return contains(l, "stage: town shown, "); }, kBound);
        EXPECT_TRUE(town) << host->output();
        return town;
    }
};

/** Quits the host, which printed no line of a missing file, and stops the server. */
void quitWithoutMissingFiles(Child& host, Child& server) {
    host.write("quit\n");
    host.readUntil([](const std::string&) { return false; }, kBound);
    EXPECT_EQ(host.wait(), 0) << host.output();
    for (const char* bad : {"not found", "unknown sprite frame", "no sprite frame", "no property list", "missing", "json",
                            "toast \"TXT_", "text \"TXT_", "title \"TXT_"}) {
        EXPECT_FALSE(contains(host.output(), bad)) << bad << "\n" << host.output();
    }
    server.signal(SIGTERM);
    server.readUntil([](const std::string&) { return false; }, kBound);
    EXPECT_EQ(server.wait(), 0);
}

TEST(HostAgainstServerTest, TouchesInTheTownCollectTheFullFactoryAndUpgradeTheAcademyWhichFinishesByItself) {
    TownRun run;
    ASSERT_TRUE(run.start());
    Child& host = *run.host;
    const std::unique_ptr<Child>& server = run.server;

    const std::string uid = "1001";
    const std::string factoryBdid = "12";
    const std::string academyBdid = "11";
    TownView view = askScene(host);
    const TownView::Building* factory = view.building(12);
    const TownView::Building* academy = view.building(11);
    ASSERT_TRUE(factory && academy) << view.text;
    EXPECT_EQ(factory->type, 2028);
    EXPECT_EQ(academy->type, 2021);
    EXPECT_EQ(academy->level, 1);
    ASSERT_GE(factory->stock, 50) << "the factory is full: its stock reached the catalogue's cancollect";
    const int food = view.bars["food"];
    const int stock = factory->stock;

    // A tap on the full factory collects it.
    ASSERT_TRUE(tapBuildingUntil(host, 12, [](const TownView& v) {
        const TownView::Building* b = v.building(12);
        return b != nullptr && b->stock == 0;
    }, view)) << view.text;
    EXPECT_TRUE(awaitLine(host, "stage: collected " + std::to_string(stock) + " food from building " + factoryBdid)) << host.output();
    EXPECT_TRUE(server->readUntil(
        [&](const std::string& l) { return contains(l, "request 326685 body 8 words " + uid + " " + factoryBdid); }, kBound))
        << server->output();
    EXPECT_TRUE(untilView(host, [&](const TownView& v) { return v.bars.count("food") && v.bars.at("food") == food + stock; },
                          &view))
        << view.text;

    // A tap on the academy shows its row; its upgrade button opens the upgrade window.
    Point upgrade;
    ASSERT_TRUE(tapBuildingUntil(host, 11, [](const TownView& v) { return v.menuButtons.count(2) != 0; }, view)) << view.text;
    ASSERT_TRUE(settledPoint(host, [](const TownView& v) { return v.menuButtons.count(2) ? &v.menuButtons.at(2) : nullptr; },
                             upgrade))
        << view.text;
    for (int i = 0; i < kTries && !view.hasWindow("BuildUpgradeUi"); ++i) {
        host.write(tapAt(upgrade));
        view = askScene(host);
    }
    ASSERT_TRUE(view.hasWindow("BuildUpgradeUi")) << view.text;

    // Its upgrade button starts the upgrade to building 1002, which ends by itself after the row's five seconds.
    Point upgradeButton;
    ASSERT_TRUE(settledPoint(host, [](const TownView& v) {
        return v.namedWindowButtons.count("upgrade") ? &v.namedWindowButtons.at("upgrade") : nullptr;
    },
                             upgradeButton))
        << view.text;
    for (int i = 0; i < kTries && view.hasWindow("BuildUpgradeUi"); ++i) {
        host.write(tapAt(upgradeButton));
        view = askScene(host);
    }
    EXPECT_FALSE(view.hasWindow("BuildUpgradeUi")) << view.text;
    EXPECT_TRUE(server->readUntil(
        [&](const std::string& l) { return contains(l, "request 326674 body 12 words " + uid + " " + academyBdid + " 1002"); },
        kBound))
        << server->output();
    EXPECT_TRUE(server->readUntil(
        [&](const std::string& l) { return contains(l, "request 326677 body 16 words " + uid + " " + academyBdid + " 0 0"); },
        kBound))
        << server->output();
    EXPECT_TRUE(untilView(host, [](const TownView& v) {
        const TownView::Building* b = v.building(11);
        return b != nullptr && b->level == 2 && b->id == 1002;
    }, &view)) << view.text;

    quitWithoutMissingFiles(host, *server);
}

/** What a report shows of the houses' windows: the pets' cards, the partner forms and rows, the fusion window's parts, the egg. */
struct HouseView {
    std::map<int, Point> pets;          // a window card's pet, by upid
    std::map<int, Point> forms;         // the love house's partner forms, by form id
    std::map<int, Point> ownPartners;   // the partner list's rows of own pets, by upid
    std::map<std::string, Point> friends;  // its rows of friends' offers, by name
    std::map<std::string, Point> parts;    // "close" (the last window's), "fusion main", "fusion slot 0", "fusion button", "egg", "card"
    bool hatchCard = false;
};

HouseView houses(const TownView& town) {
    HouseView v;
    std::size_t from = 0;
    for (std::size_t nl; (nl = town.text.find('\n', from)) != std::string::npos; from = nl + 1) {
        const std::string line = town.text.substr(from, nl - from);
        const char* l = line.c_str();
        int id = 0;
        Point p;
        if (std::sscanf(l, "scene: window pet %d at %f %f", &id, &p.x, &p.y) == 3) {
            v.pets[id] = p;
        } else if (std::sscanf(l, "scene: window form %d at %f %f", &id, &p.x, &p.y) == 3) {
            v.forms[id] = p;
        } else if (std::sscanf(l, "scene: partner row pet %d at %f %f", &id, &p.x, &p.y) == 3) {
            v.ownPartners[id] = p;
        } else if (std::sscanf(l, "scene: window close at %f %f", &p.x, &p.y) == 2) {
            v.parts["close"] = p;
        } else if (std::sscanf(l, "scene: fusion main at %f %f", &p.x, &p.y) == 2) {
            v.parts["fusion main"] = p;
        } else if (std::sscanf(l, "scene: fusion slot 0 at %f %f", &p.x, &p.y) == 2) {
            v.parts["fusion slot 0"] = p;
        } else if (std::sscanf(l, "scene: fusion button at %f %f", &p.x, &p.y) == 2) {
            v.parts["fusion button"] = p;
        } else if (std::sscanf(l, "scene: hatch egg at %f %f", &p.x, &p.y) == 2) {
            v.parts["egg"] = p;
        } else if (std::sscanf(l, "scene: hatch card at %f %f", &p.x, &p.y) == 2) {
            v.hatchCard = true;
            v.parts["card"] = p;
        } else if (line.rfind("scene: partner row friend \"", 0) == 0) {
            const std::size_t at = line.rfind("\" at ");
            if (at != std::string::npos && std::sscanf(l + at + 1, " at %f %f", &p.x, &p.y) == 2) {
                v.friends[line.substr(27, at - 27)] = p;
            }
        }
    }
    return v;
}

/** The point `find` gives once it stands still (a button sliding in), for a tap. */
Point settledAt(Child& host, const std::function<const Point*(const TownView&)>& find) {
    Point p;
    EXPECT_TRUE(settledPoint(host, find, p));
    return p;
}
Point settledPart(Child& host, const std::string& part) {
    return settledAt(host, [part, keep = std::make_shared<HouseView>()](const TownView& v) -> const Point* {
        *keep = houses(v);
        return keep->parts.count(part) ? &keep->parts.at(part) : nullptr;
    });
}
Point settledNamed(Child& host, const std::string& name) {
    return settledAt(host, [name](const TownView& v) {
        return v.namedWindowButtons.count(name) ? &v.namedWindowButtons.at(name) : nullptr;
    });
}
Point settledPet(Child& host, int upid) {
    return settledAt(host, [upid, keep = std::make_shared<HouseView>()](const TownView& v) -> const Point* {
        *keep = houses(v);
        return keep->pets.count(upid) ? &keep->pets.at(upid) : nullptr;
    });
}

/** Taps the point until `done` holds for the report after a tap (a tap that met a sliding window is tried again). */
::testing::AssertionResult tapUntil(Child& host, const Point& p, const std::function<bool(const TownView&)>& done,
                                    TownView& view) {
    for (int i = 0; i < kTries; ++i) {
        host.write(tapAt(p));
        view = askScene(host);
        if (done(view)) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << kTries << " taps at " << p.x << " " << p.y << " did not do it\n" << hostLog(host);
}

/** Taps a building until its row shows the button of that type, and then that button until `done` holds. */
::testing::AssertionResult openFromMenu(Child& host, int bdid, int type, const std::function<bool(const TownView&)>& done,
                                        TownView& view) {
    if (auto row = tapBuildingUntil(host, bdid, [type](const TownView& v) { return v.menuButtons.count(type) != 0; }, view);
        !row) {
        return ::testing::AssertionFailure() << "its row never showed button " << type << ": " << row.message();
    }
    const Point button = settledAt(host, [type](const TownView& v) {
        return v.menuButtons.count(type) ? &v.menuButtons.at(type) : nullptr;
    });
    if (auto open = tapUntil(host, button, done, view); !open) {
        return ::testing::AssertionFailure() << "its row's button " << type << ": " << open.message();
    }
    return ::testing::AssertionSuccess();
}

TEST(HostAgainstServerTest, TouchesRunAResearchABreedingUpToTheHatchedPetAndAFusion) {
    TownRun run;
    ASSERT_TRUE(run.start());
    Child& host = *run.host;
    const std::unique_ptr<Child>& server = run.server;
    const auto serverSays = [&](const std::string& line) {
        return server->readUntil([&](const std::string& l) { return contains(l, line); }, kBound);
    };
    const auto without = [](const std::string& name) { return [name](const TownView& v) { return !v.hasWindow(name); }; };
    TownView view;

    // The academy: research 8106 started, then finished at once for gems.
    ASSERT_TRUE(openFromMenu(host, 11, 8, [](const TownView& v) { return v.hasWindow("AcadmyMainUI"); }, view)) << view.text;
    const Point category = settledAt(host, [](const TownView& v) {
        return v.windowButtons.count(8001) ? &v.windowButtons.at(8001) : nullptr;
    });
    ASSERT_TRUE(tapUntil(host, category, [](const TownView& v) { return v.hasWindow("AcadmyPropsUI"); }, view)) << view.text;
    host.write(tapAt(settledNamed(host, "funcBtn")));
    EXPECT_TRUE(serverSays("request 326657 body 12 words 1001 8106 1")) << server->output();
    ASSERT_TRUE(tapUntil(host, settledNamed(host, "funcBtn"), [](const TownView& v) { return v.hasWindow("finishNow"); }, view))
        << view.text;
    ASSERT_TRUE(tapUntil(host, settledNamed(host, "leftBtn"), without("finishNow"), view)) << view.text;
    EXPECT_TRUE(serverSays("request 326658 body 16 words 1001 8106 1 ")) << server->output();
    ASSERT_TRUE(tapUntil(host, settledNamed(host, "backButton"), without("AcadmyPropsUI"), view)) << view.text;
    ASSERT_TRUE(tapUntil(host, settledPart(host, "close"), without("AcadmyMainUI"), view)) << view.text;

    // The love house: pet 21 with its own partner 22, past a friend's offer, up to the hatched pet.
    ASSERT_TRUE(openFromMenu(host, 14, 12, [](const TownView& v) { return v.hasWindow("LoveMainUi"); }, view)) << view.text;
    host.write(tapAt(settledPet(host, 21)));
    ASSERT_TRUE(tapUntil(host, settledNamed(host, "nextBtn"), [](const TownView& v) { return !houses(v).forms.empty(); }, view))
        << view.text;
    EXPECT_TRUE(serverSays("request 326692 body 8 words 1001 21")) << server->output();
    const Point partnerForm = settledAt(host, [keep = std::make_shared<HouseView>()](const TownView& v) -> const Point* {
        *keep = houses(v);
        return keep->forms.count(1002) ? &keep->forms.at(1002) : nullptr;
    });
    ASSERT_TRUE(tapUntil(host, partnerForm, [](const TownView& v) { return houses(v).friends.count("Rowan Reed") != 0; }, view))
        << "the friend's row shows the decoded name\n" << view.text;
    const Point partner = settledAt(host, [keep = std::make_shared<HouseView>()](const TownView& v) -> const Point* {
        *keep = houses(v);
        return keep->ownPartners.count(22) ? &keep->ownPartners.at(22) : nullptr;
    });
    host.write(tapAt(partner));
    ASSERT_TRUE(tapUntil(host, settledNamed(host, "startBtn"), [](const TownView& v) { return houses(v).forms.empty(); }, view))
        << view.text;
    EXPECT_TRUE(serverSays("request 326702 body 12 words 1001 21 22")) << server->output();
    // The breeding's seconds run out: the love window goes and the egg comes.
    ASSERT_TRUE(untilView(host, [](const TownView& v) { return !v.hasWindow("LoveMainUi") && houses(v).parts.count("egg"); }, &view))
        << view.text;
    host.write(tapAt(settledPart(host, "egg")));
    EXPECT_TRUE(serverSays("request 326696 body 8 words 1001 21")) << server->output();
    ASSERT_TRUE(untilView(host, [](const TownView& v) { return houses(v).hatchCard; }, &view)) << view.text;
    // The card's own point takes it away.
    ASSERT_TRUE(tapUntil(host, houses(view).parts.at("card"), [](const TownView& v) {
        const HouseView h = houses(v);
        return !h.hatchCard && h.parts.count("egg") == 0;
    }, view)) << view.text;

    // The fusion house: vice pet 26 fused into main pet 25.
    ASSERT_TRUE(openFromMenu(host, 15, 11, [](const TownView& v) { return v.hasWindow("FousionSelect"); }, view)) << view.text;
    for (const auto& [part, upid] : {std::pair<const char*, int>{"fusion main", 25}, {"fusion slot 0", 26}}) {
        ASSERT_TRUE(tapUntil(host, settledPart(host, part), [](const TownView& v) { return v.hasWindow("SelectPet"); }, view))
            << part << "\n" << view.text;
        host.write(tapAt(settledPet(host, upid)));
        ASSERT_TRUE(tapUntil(host, settledNamed(host, "ok_button"), without("SelectPet"), view)) << upid << "\n" << view.text;
    }
    ASSERT_TRUE(tapUntil(host, settledPart(host, "fusion button"),
                         [](const TownView& v) { return contains(v.text, "scene: window CommonDialog"); }, view))
        << view.text;
    ASSERT_TRUE(tapUntil(host, settledNamed(host, "rightBtn"),
                         [](const TownView& v) { return !contains(v.text, "scene: window CommonDialog"); }, view))
        << view.text;
    EXPECT_TRUE(serverSays("request 326689 body 20 words 1001 25 26 0 0")) << server->output();
    // Touches come back once the effect ends: the close button then closes the window.
    ASSERT_TRUE(tapUntil(host, settledPart(host, "close"), without("FousionSelect"), view)) << view.text;

    quitWithoutMissingFiles(host, *server);
}


/** What a report shows beyond the town: the display's buttons, the world map, captions, the adventure and a battle. */
struct RoadView {
    struct Caption {
        Point at;
        bool grey = false;
    };
    struct BattleButton {
        Point at;
        std::string label;
        bool on = false;
    };
    TownView town;
    std::vector<std::string> windowClasses;
    std::map<std::string, Point> hud;  // "map", "task"
    std::map<int, Point> islands;
    std::map<int, Point> clouds;
    std::map<int, Point> gifts;
    std::map<int, bool> giftOpened;
    std::multimap<std::string, Caption> captions;  // by text key
    int percent = -1;                              // -1: no adventure window
    std::string tame;                              // "on", "off", or "" without the switch
    Point tameAt;
    std::map<std::string, BattleButton> battle;    // "speed", "auto"
    std::map<int, Caption> tasks;                  // the task window's row buttons, by task id
    std::map<int, Point> kingdomRows;              // the kingdom list's rows, by index
    std::optional<Point> resultButton;             // a battle result panel's button
    std::optional<Point> tameCard;                 // the tamed pet's card, once a touch leaves the battle
    std::map<int, Point> victoryPets;              // the taming window's cards, by index
    int victorySelected = -1;

    bool hasClass(const std::string& name) const {
        return std::find(windowClasses.begin(), windowClasses.end(), name) != windowClasses.end();
    }
    /** The first shown, not greyed button with that caption key. */
    const Point* caption(const std::string& key) const {
        for (auto [it, end] = captions.equal_range(key); it != end; ++it) {
            if (!it->second.grey) return &it->second.at;
        }
        return nullptr;
    }
    bool layerShown(const std::string& layer) const {
        const std::size_t at = town.text.find("scene: layer " + layer + " ");
        return at != std::string::npos && town.text.substr(at, town.text.find('\n', at) - at).ends_with(" visible");
    }
};

RoadView parseRoad(const TownView& town) {
    RoadView v;
    v.town = town;
    std::size_t start = 0;
    for (std::size_t nl; (nl = town.text.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = town.text.substr(start, nl - start);
        const char* l = line.c_str();
        char word[128] = {0};
        char label[64] = {0};
        int number = 0;
        Point p;
        if (std::sscanf(l, "scene: window %127s name ", word) == 1) {
            v.windowClasses.push_back(word);
        } else if (std::sscanf(l, "scene: hud button %15s at %f %f", word, &p.x, &p.y) == 3) {
            v.hud[word] = p;
        } else if (std::sscanf(l, "scene: map %15s %d at %f %f", word, &number, &p.x, &p.y) == 4) {
            const std::string kind = word;
            if (kind == "island") v.islands[number] = p;
            if (kind == "cloud") v.clouds[number] = p;
            if (kind == "gift") {
                v.gifts[number] = p;
                v.giftOpened[number] = line.ends_with(" opened");
            }
        } else if (std::sscanf(l, "scene: caption %127s at %f %f", word, &p.x, &p.y) == 3) {
            v.captions.emplace(word, RoadView::Caption{p, line.ends_with(" grey")});
        } else if (std::sscanf(l, "scene: adventure percent %d", &v.percent) == 1) {
            char state[8] = {0};
            if (const char* tame = std::strstr(l, " tame "); tame != nullptr &&
                std::sscanf(tame, " tame %7s at %f %f", state, &v.tameAt.x, &v.tameAt.y) == 3) {
                v.tame = state;
            }
        } else if (std::sscanf(l, "scene: task %d button at %f %f", &number, &p.x, &p.y) == 3) {
            v.tasks[number] = RoadView::Caption{p, line.ends_with(" grey")};
        } else if (std::sscanf(l, "scene: kingdom row %d at %f %f", &number, &p.x, &p.y) == 3) {
            v.kingdomRows[number] = p;
        } else if (std::sscanf(l, "scene: battle result button at %f %f", &p.x, &p.y) == 2) {
            v.resultButton = p;
        } else if (std::sscanf(l, "scene: battle tame card at %f %f", &p.x, &p.y) == 2) {
            v.tameCard = p;
        } else if (int id = 0; std::sscanf(l, "scene: victory pet %d id %d at %f %f", &number, &id, &p.x, &p.y) == 4) {
            v.victoryPets[number] = p;
            if (line.ends_with(" selected")) v.victorySelected = number;
        } else if (std::sscanf(l, "scene: battle %15s at %f %f label \"%63[^\"]\"", word, &p.x, &p.y, label) == 4) {
            v.battle[word] = RoadView::BattleButton{p, label, line.ends_with(" on")};
        }
    }
    return v;
}


/** Asks again until `done` holds for a report read by `read` (true) or kReports have not shown it (false). */
template <class View>
bool untilReport(Child& host, View (*read)(const TownView&), const std::function<bool(const View&)>& done, View& last) {
    for (int i = 0; i < kReports; ++i) {
        last = read(askScene(host));
        if (done(last)) return true;
    }
    return false;
}

/** The point `find` gives once two reports in a row show it at the same place (things slide in). */
template <class View>
bool settledReport(Child& host, View (*read)(const TownView&), const std::function<std::optional<Point>(const View&)>& find,
                   Point& out, View& last) {
    std::optional<Point> before;
    return untilReport<View>(host, read, [&](const View& v) {
        const std::optional<Point> now = find(v);
        const bool still = now && before && *now == *before;
        before = now;
        if (now) out = *now;
        return still;
    }, last);
}

/** Taps the point until a report shows `done`: a tap while a window still slides in is ignored by the game. */
template <class View>
bool tapUntilReport(Child& host, View (*read)(const TownView&), const Point& at, const std::function<bool(const View&)>& done,
                    View& last) {
    for (int i = 0; i < kTries; ++i) {
        host.write(tapAt(at));
        last = read(askScene(host));
        if (done(last)) return true;
    }
    return false;
}

bool untilRoad(Child& host, const std::function<bool(const RoadView&)>& done, RoadView& last) {
    return untilReport(host, parseRoad, done, last);
}

bool settledAt(Child& host, const std::function<std::optional<Point>(const RoadView&)>& find, Point& out, RoadView& last) {
    return settledReport(host, parseRoad, find, out, last);
}

bool tapUntil(Child& host, const Point& at, const std::function<bool(const RoadView&)>& done, RoadView& last) {
    return tapUntilReport(host, parseRoad, at, done, last);
}

// Reports a tap's request may take to reach the demo server before the tap counts as lost.
constexpr int kReportsPerRequest = 60;

/** Taps the point until the demo server has printed `line`: a tap the report cannot show. */
bool tapUntilServer(Child& host, Child& server, const Point& at, const std::string& line) {
    for (int i = 0; i < kTries; ++i) {
        host.write(tapAt(at));
        for (int r = 0; r < kReportsPerRequest; ++r) {
            askScene(host);
            server.readAvailable();
            if (contains(server.output(), line)) return true;
        }
    }
    return false;
}

/** Taps the point until the host has printed `line` (a store call or a stage the report cannot show). */
bool tapUntilHost(Child& host, const Point& at, const std::string& line) {
    for (int i = 0; i < kTries; ++i) {
        host.write(tapAt(at));
        for (int r = 0; r < kReportsPerRequest; ++r) {
            askScene(host);
            if (contains(host.output(), line)) return true;
        }
    }
    return false;
}

/** Whether the output holds the line, reading further until it shows (lines already read count). */
bool awaitLine(Child& child, const std::string& part) {
    return contains(child.output(), part) || child.readUntil([&](const std::string& l) { return contains(l, part); }, kBound);
}

/** Whether the demo server printed the request with these 32-bit words as its body (it prints each
 *  request's number and its words). */
bool serverGot(Child& server, const std::string& request, const std::vector<std::string>& words) {
    std::string line = "request " + request + " body " + std::to_string(4 * words.size()) + " words";
    for (const std::string& w : words) line += " " + w;
    return awaitLine(server, line);
}

template <class Key>
std::optional<Point> pointOf(const std::map<Key, Point>& points, const std::type_identity_t<Key>& key) {
    const auto it = points.find(key);
    return it != points.end() ? std::optional<Point>(it->second) : std::nullopt;
}

/** From the town over the world map's kingdom cloud and its quest list into the kingdom's adventure, which the demo
 *  server starts (quest 2001 of chapter 30001). */
void startKingdomAdventure(Child& host, Child& server, RoadView& view) {
    constexpr int kChapter = 30001;
    Point at;
    // The map button shows the world map over the hidden town.
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) { return pointOf(v.hud, "map"); }, at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [&](const RoadView& v) { return v.clouds.count(kChapter) > 0; }, view)) << view.town.text;
    EXPECT_FALSE(view.layerShown("OperationLayer")) << view.town.text;
    EXPECT_EQ(view.town.text.find("scene: building "), std::string::npos) << "the map hides the town\n" << view.town.text;

    // The kingdom's cloud opens its quest list; row 0's adventure button asks about the pet room first.
    ASSERT_TRUE(settledAt(host, [&](const RoadView& v) { return pointOf(v.clouds, kChapter); }, at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return v.hasClass("WorldQuestUI"); }, view)) << view.town.text;
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) {
        return v.caption("TXT_BASE_ADVENTURE") ? std::optional<Point>(*v.caption("TXT_BASE_ADVENTURE")) : std::nullopt;
    }, at, view)) << view.town.text;
    const auto petRoomDialog = [](const RoadView& v) { return v.town.namedWindowButtons.count("rightBtn") > 0; };
    ASSERT_TRUE(tapUntil(host, at, petRoomDialog, view)) << view.town.text;
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) { return pointOf(v.town.namedWindowButtons, "rightBtn"); }, at, view))
        << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [&](const RoadView& v) { return !petRoomDialog(v); }, view)) << view.town.text;
    EXPECT_TRUE(serverGot(server, "327169", {"1001", "2001", "1"})) << server.output();
}

/** In a battle: its speed button to "x3" and its automatic fight on. */
void speedUpTheBattle(Child& host, RoadView& view) {
    Point at;
    for (const char* button : {"speed", "auto"}) {
        const auto done = [button](const RoadView& v) {
            const auto it = v.battle.find(button);
            return it != v.battle.end() && (std::string(button) == "speed" ? it->second.label == "x3" : it->second.on);
        };
        ASSERT_TRUE(settledAt(host, [button](const RoadView& v) {
            const auto it = v.battle.find(button);
            return it != v.battle.end() ? std::optional<Point>(it->second.at) : std::nullopt;
        }, at, view)) << view.town.text;
        if (!done(view)) {
            ASSERT_TRUE(tapUntil(host, at, done, view)) << button << "\n" << view.town.text;
        }
    }
}

TEST(HostAgainstServerTest, TheHostsCommandsWalkFromTheMapIntoTheKingdomAdventureBattleAndBackToTheCollectedTask) {
    TownRun run;
    ASSERT_TRUE(run.start());
    Child& host = *run.host;
    std::unique_ptr<Child>& server = run.server;

    // The demo account's kingdom chapter, its quest and fight event, the home island and the daily task.
    const std::string uid = "1001";
    constexpr int kChapter = 30001;
    constexpr int kHomeIsland = 30000;
    const std::string quest = "2001";
    const std::string event = "4002";
    const std::string task = "102";
    RoadView view;
    Point at;

    ASSERT_NO_FATAL_FAILURE(startKingdomAdventure(host, *server, view));
    const auto captionPoint = [](const std::string& key) {
        return [key](const RoadView& v) { return v.caption(key) ? std::optional<Point>(*v.caption(key)) : std::nullopt; };
    };

    // The adventure walks; its tame switch turns taming off.
    EXPECT_TRUE(awaitLine(host, "stage: adventure started, quest " + quest)) << host.output();
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) { return v.tame.empty() ? std::nullopt : std::optional<Point>(v.tameAt); },
                          at, view))
        << view.town.text;
    EXPECT_EQ(view.tame, "on");
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return v.tame == "off"; }, view)) << view.town.text;
    const int coinsBefore = view.town.bars["gcoin"];

    // Half way the pet meeting asks for its fight; the battle goes to x3 and auto.
    EXPECT_TRUE(serverGot(*server, "327174", {uid, event})) << server->output();
    EXPECT_TRUE(awaitLine(host, "stage: adventure battle started, event " + event)) << host.output();
    ASSERT_NO_FATAL_FAILURE(speedUpTheBattle(host, view));
    // The walk waits at the pet meeting, half way (a frame's step may carry it a percent further).
    EXPECT_GE(view.percent, 50);
    EXPECT_LT(view.percent, 100);

    // The battle is won without a taming window and pays its coins; the route's end opens the completed window.
    bool tamingShown = false;
    ASSERT_TRUE(untilRoad(host, [&](const RoadView& v) {
        tamingShown = tamingShown || v.hasClass("PetBattleVictory");
        return v.battle.empty() && v.town.bars.count("gcoin") && v.town.bars.at("gcoin") > coinsBefore;
    }, view)) << view.town.text;
    EXPECT_FALSE(tamingShown);
    EXPECT_TRUE(serverGot(*server, "327175", {uid, event, "1"})) << server->output();
    EXPECT_TRUE(awaitLine(host, "stage: adventure completed, quest " + quest)) << host.output();
    EXPECT_TRUE(serverGot(*server, "327173", {uid, quest})) << server->output();
    ASSERT_TRUE(untilRoad(host, [](const RoadView& v) { return v.hasClass("PetBattleCompleted"); }, view)) << view.town.text;
    ASSERT_TRUE(settledAt(host, captionPoint("TXT_BASE_OK"), at, view)) << view.town.text;
    EXPECT_EQ(view.percent, 100);
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return !v.hasClass("PetBattleCompleted") && !v.hasClass("ExploreWindow"); },
                         view))
        << view.town.text;

    // The quest list closes; the chapter's cloud carries the gift box, whose tap tells the server.
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) { return pointOf(v.town.windowButtons, 148); }, at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return !v.hasClass("WorldQuestUI"); }, view)) << view.town.text;
    ASSERT_TRUE(settledAt(host, [&](const RoadView& v) { return pointOf(v.gifts, kChapter); }, at, view)) << view.town.text;
    // " opened" while its opening plays; then the gift goes with its cloud.
    ASSERT_TRUE(tapUntil(host, at, [&](const RoadView& v) { return v.gifts.count(kChapter) && v.giftOpened.at(kChapter); }, view))
        << view.town.text;
    ASSERT_TRUE(untilRoad(host, [&](const RoadView& v) { return !v.gifts.count(kChapter) && !v.clouds.count(kChapter); }, view))
        << view.town.text;
    EXPECT_TRUE(serverGot(*server, "327177", {uid, std::to_string(kChapter)})) << server->output();

    // The home island's tip leads back to the town.
    ASSERT_TRUE(settledAt(host, [&](const RoadView& v) { return pointOf(v.islands, kHomeIsland); }, at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return v.caption("TXT_BASE_HOME") != nullptr; }, view)) << view.town.text;
    ASSERT_TRUE(settledAt(host, captionPoint("TXT_BASE_HOME"), at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return v.islands.empty() && v.layerShown("OperationLayer"); }, view))
        << view.town.text;

    // The task window's daily row collects the kingdom adventure.
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) { return pointOf(v.hud, "task"); }, at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return v.hasClass("PetTaskWindow"); }, view)) << view.town.text;
    // Every row's button reads "Receive": the kingdom adventure's row is found by its task.
    ASSERT_TRUE(settledAt(host, [&](const RoadView& v) {
        const auto row = v.tasks.find(std::stoi(task));
        return row != v.tasks.end() && !row->second.grey ? std::optional<Point>(row->second.at) : std::nullopt;
    }, at, view)) << view.town.text;
    // Its request changes nothing the report shows until the server tells the task's new state.
    EXPECT_TRUE(tapUntilServer(host, *server, at, "request 326714 body 8 words " + uid + " " + task)) << server->output();

    host.write("quit\n");
    host.readUntil([](const std::string&) { return false; }, kBound);
    EXPECT_EQ(host.wait(), 0) << host.output();
    for (const char* bad : {"not found", "unknown sprite frame", "no sprite frame", "no property list", "missing", "error"}) {
        EXPECT_FALSE(contains(host.output(), bad)) << bad << "\n" << host.output();
    }
    server->signal(SIGTERM);
    server->readUntil([](const std::string&) { return false; }, kBound);
    EXPECT_EQ(server->wait(), 0);
}

/** The first shown, not greyed button with that caption key, as `settledAt` takes it. */
std::function<std::optional<Point>(const RoadView&)> captionOf(const std::string& key) {
    return [key](const RoadView& v) { return v.caption(key) ? std::optional<Point>(*v.caption(key)) : std::nullopt; };
}

/** Whether the report shows an open window of that class with that tag. */
bool windowShown(const RoadView& v, const std::string& windowClass, int tag) {
    std::size_t from = 0;
    for (std::size_t at; (at = v.town.text.find("scene: window " + windowClass + " name ", from)) != std::string::npos; from = at + 1) {
        const std::string line = v.town.text.substr(at, v.town.text.find('\n', at) - at);
        if (line.ends_with(" tag " + std::to_string(tag))) return true;
    }
    return false;
}

/** Quits the host, which printed no line of a missing file or of an error, and stops the server. */
void quitWithoutErrors(Child& host, Child& server) {
    host.write("quit\n");
    host.readUntil([](const std::string&) { return false; }, kBound);
    EXPECT_EQ(host.wait(), 0) << host.output();
    // A toast or a caption showing a bare text key: the data set lacks its text.
    for (const char* bad : {"not found", "unknown sprite frame", "no sprite frame", "no property list", "missing", "error",
                            "ERROR", "json", "toast \"TXT_", "text \"TXT_", "title \"TXT_"}) {
        EXPECT_FALSE(contains(host.output(), bad)) << bad << "\n" << host.output();
    }
    EXPECT_FALSE(contains(host.output(), "demo-session")) << "the session never shows";
    server.signal(SIGTERM);
    server.readUntil([](const std::string&) { return false; }, kBound);
    EXPECT_EQ(server.wait(), 0);
}

TEST(HostAgainstServerTest, TheHostsCommandsTameTheKingdomAdventuresPetAndLeaveTheBattleByTheTamedPetsCard) {
    TownRun run;
    ASSERT_TRUE(run.start());
    Child& host = *run.host;
    Child& server = *run.server;
    // The demo account, the adventure's fight event and the pet the tame brings.
    const std::string uid = "1001";
    const std::string event = "4002";
    const std::string tamed = "24";
    RoadView view;
    Point at;

    // The adventure with its tame switch left on; its battle, fast and automatic, is won.
    ASSERT_NO_FATAL_FAILURE(startKingdomAdventure(host, server, view));
    EXPECT_TRUE(awaitLine(host, "stage: adventure battle started, event " + event)) << host.output();
    ASSERT_NO_FATAL_FAILURE(speedUpTheBattle(host, view));
    EXPECT_EQ(view.town.text.find("scene: bar "), std::string::npos) << "the battle covers the town\n" << view.town.text;

    // The taming window chooses its first card; its "Tame" button sends the tame.
    ASSERT_TRUE(untilRoad(host, [](const RoadView& v) { return v.hasClass("PetBattleVictory") && v.victorySelected == 0; }, view))
        << view.town.text;
    EXPECT_TRUE(awaitLine(host, "stage: adventure battle won, event " + event)) << host.output();
    ASSERT_TRUE(settledAt(host, captionOf("TXT_BASE_TAME"), at, view)) << view.town.text;
    ASSERT_TRUE(tapUntilHost(host, at, "stage: tame succeeded, new pet " + tamed)) << host.output();

    // The egg hatches into the new pet's card, whose point leaves the battle; the adventure goes on to its end.
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) { return v.tameCard; }, at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return !v.tameCard && v.battle.empty(); }, view)) << view.town.text;
    EXPECT_TRUE(serverGot(server, "327175", {uid, event, "1"})) << server.output();
    ASSERT_TRUE(untilRoad(host, [](const RoadView& v) { return v.hasClass("PetBattleCompleted"); }, view)) << view.town.text;

    quitWithoutErrors(host, server);
}

TEST(HostAgainstServerTest, TheHostsCommandsJoinTheOpenKingdomFromTheKingdomIsland) {
    TownRun run;
    ASSERT_TRUE(run.start());
    Child& host = *run.host;
    Child& server = *run.server;
    // The demo account, the open kingdom (the list's first row) and the kingdoms' island.
    const std::string uid = "1001";
    const std::string guid = "501";
    constexpr int kKingdomsIsland = 20000;
    constexpr int kNoKingdomTag = 201;
    constexpr int kKingdomTag = 612;
    RoadView view;
    Point at;

    // The map button, then the kingdoms' island: the no-kingdom window.
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) { return pointOf(v.hud, "map"); }, at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [&](const RoadView& v) { return v.islands.count(kKingdomsIsland) > 0; }, view)) << view.town.text;
    ASSERT_TRUE(settledAt(host, [&](const RoadView& v) { return pointOf(v.islands, kKingdomsIsland); }, at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [&](const RoadView& v) { return windowShown(v, "GuildMainUi", kNoKingdomTag); }, view))
        << view.town.text;

    // Its join button turns to the list page (with its back button), which lists the kingdoms once the server answers.
    ASSERT_TRUE(settledAt(host, captionOf("TXT_BASE_JOIN"), at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return v.town.namedWindowButtons.count("backBtn") > 0; }, view))
        << view.town.text;
    EXPECT_TRUE(serverGot(server, "327432", {uid, "0"})) << server.output();
    // The open kingdom's row opens its preview, whose join button joins.
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) { return pointOf(v.kingdomRows, 0); }, at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return v.town.namedWindowButtons.count("joinBtn") > 0; }, view))
        << view.town.text;
    EXPECT_TRUE(serverGot(server, "327435", {uid, guid})) << server.output();
    EXPECT_TRUE(serverGot(server, "327443", {uid, guid})) << server.output();

    // The join is asked once (a second tap would ask again while the answer is on its way); then the
    // no-kingdom window goes and the kingdom's window comes.
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) { return pointOf(v.town.namedWindowButtons, "joinBtn"); }, at, view))
        << view.town.text;
    ASSERT_TRUE(tapUntilServer(host, server, at, "request 327429 body 8 words " + uid + " " + guid)) << server.output();
    ASSERT_TRUE(untilRoad(host, [&](const RoadView& v) { return windowShown(v, "KingDomUi", kKingdomTag); }, view))
        << view.town.text;
    EXPECT_FALSE(windowShown(view, "GuildMainUi", kNoKingdomTag)) << view.town.text;

    quitWithoutErrors(host, server);
}

TEST(HostAgainstServerTest, TheHostsCommandsFightInTheArenaFromItsBuildingBackToANewArenaWindow) {
    TownRun run;
    ASSERT_TRUE(run.start());
    Child& host = *run.host;
    Child& server = *run.server;
    // The demo account, its arena building and the arena window's tag.
    const std::string uid = "1001";
    constexpr int kArenaBdid = 16;
    constexpr int kArenaEntry = 20;
    constexpr int kArenaTag = 8006;
    TownView town;
    RoadView view;
    Point at;

    // The arena building's menu entry opens the arena window; its start button lists the opponents.
    ASSERT_TRUE(openFromMenu(host, kArenaBdid, kArenaEntry, [](const TownView& v) { return contains(v.text, "scene: window ArenaLayer "); },
                             town))
        << town.text;
    ASSERT_TRUE(settledAt(host, captionOf("TXT_BASE_START"), at, view)) << view.town.text;
    ASSERT_TRUE(tapUntilServer(host, server, at, "request 327681 body 4 words " + uid)) << server.output();

    // The first opponent's attack button starts the battle: a player battle fights by itself, with no speed button.
    ASSERT_TRUE(settledAt(host, captionOf("TXT_BASE_ATTACK"), at, view)) << view.town.text;
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return v.battle.count("auto") > 0; }, view)) << view.town.text;
    const std::string attack = "request 327686 body 12 words " + uid + " ";
    ASSERT_TRUE(awaitLine(server, attack)) << server.output();
    // The opponent attacked, whom the result names too.
    const std::size_t asked = server.output().find(attack) + attack.size();
    const std::string opponent = server.output().substr(asked, server.output().find(' ', asked) - asked);
    EXPECT_TRUE(contains(server.output(), attack + opponent + " 0:")) << server.output();
    EXPECT_TRUE(view.battle.at("auto").on) << view.town.text;
    EXPECT_EQ(view.battle.count("speed"), 0u) << view.town.text;

    // The battle ends by itself and tells the server; the result panel's button leads to a new arena window.
    ASSERT_TRUE(untilRoad(host, [](const RoadView& v) { return v.resultButton.has_value(); }, view)) << view.town.text;
    EXPECT_TRUE(awaitLine(server, "request 327682 body 12 words " + uid + " " + opponent + " ")) << server.output();
    ASSERT_TRUE(settledAt(host, [](const RoadView& v) { return v.resultButton; }, at, view)) << view.town.text;
    // Tapped until the panel goes, so that no later tap meets the new window.
    ASSERT_TRUE(tapUntil(host, at, [](const RoadView& v) { return !v.resultButton; }, view)) << view.town.text;
    ASSERT_TRUE(untilRoad(host, [&](const RoadView& v) { return v.battle.empty() && windowShown(v, "ArenaLayer", kArenaTag); }, view))
        << view.town.text;

    quitWithoutErrors(host, server);
}

/** What one "scene" command printed of the tutorial: the cartoon, a choice panel, the stage and step. */
struct TutorialView {
    int page = -1;  // -1: no cartoon
    bool waiting = false;
    std::vector<Point> cards;
    std::vector<int> cardIds;
    bool okShown = false;
    Point ok;
    int stage = -1;
    int step = -1;
};

TutorialView parseTutorial(const TownView& town) {
    TutorialView v;
    std::size_t from = 0;
    for (std::size_t nl; (nl = town.text.find('\n', from)) != std::string::npos; from = nl + 1) {
        const std::string line = town.text.substr(from, nl - from);
        const char* l = line.c_str();
        char state[16] = {0};
        int index = 0;
        int id = 0;
        Point p;
        if (std::sscanf(l, "scene: cartoon page %d %15s", &v.page, state) == 2) {
            v.waiting = std::strcmp(state, "waiting") == 0;
        } else if (std::sscanf(l, "scene: choice card %d id %d at %f %f", &index, &id, &p.x, &p.y) == 4) {
            v.cards.push_back(p);
            v.cardIds.push_back(id);
        } else if (std::sscanf(l, "scene: choice ok at %f %f", &p.x, &p.y) == 2) {
            v.okShown = true;
            v.ok = p;
        } else {
            std::sscanf(l, "scene: tutorial stage %d step %d", &v.stage, &v.step);
        }
    }
    return v;
}

TEST(HostAgainstServerTest, AFreshPlayerTapsThroughTheCartoonAndBothChoicesToThePocketsHand) {
    const RunFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string& dir = folder.path();
    std::unique_ptr<Child> server = startServer(dir);
    ASSERT_TRUE(server);
    Child host(hostCommand(dir, {"--device", "UniqueID=demo-tutorial-fresh"}));
    ASSERT_TRUE(host.started());
    ASSERT_TRUE(host.readUntil([](const std::string& l) { return contains(l, "stage: player New Keeper"); }, kBound))
        << host.output();

    // The dialogue steps before the pocket's hand: a tap anywhere moves their box on.
    const std::vector<int> dialogueSteps = {10010, 100012, 100030, 100032};
    const Point middle{400, 300};
    TownView view;
    TutorialView tutorial;
    bool sawCartoon = false;
    bool sawRoles = false;
    bool sawPets = false;
    for (int i = 0; i < kReports && tutorial.step != 100040; ++i) {
        view = askScene(host);
        tutorial = parseTutorial(view);
        sawCartoon = sawCartoon || tutorial.page == 0;
        if (!tutorial.cards.empty()) {
            // A choice panel: the first card, then OK (tried again while the card's debounce lasts).
            sawRoles = sawRoles || tutorial.cardIds.front() == 5001;
            sawPets = sawPets || tutorial.cardIds.front() == 1001;
            host.write(tapAt(tutorial.cards.front()));
            if (tutorial.okShown) host.write(tapAt(tutorial.ok));
        } else if (tutorial.page >= 0 ? tutorial.waiting
                                      : std::find(dialogueSteps.begin(), dialogueSteps.end(), tutorial.step) !=
                                            dialogueSteps.end()) {
            host.write(tapAt(middle));
        }
    }
    EXPECT_TRUE(sawCartoon) << "the cartoon from its first page";
    EXPECT_TRUE(sawRoles && sawPets) << view.text;
    EXPECT_EQ(tutorial.stage, 3) << view.text;
    EXPECT_EQ(tutorial.step, 100040) << view.text;

    host.write("quit\n");
    host.readUntil([](const std::string&) { return false; }, kBound);
    EXPECT_EQ(host.wait(), 0) << host.output();
    for (const char* bad : {"not found", "unknown sprite frame", "no sprite frame", "no property list", "missing", "ERROR"}) {
        EXPECT_FALSE(contains(host.output(), bad)) << bad << "\n" << host.output();
    }
    server->signal(SIGTERM);
    server->readUntil([](const std::string&) { return false; }, kBound);
    EXPECT_EQ(server->wait(), 0);
    // The role, the first stage, the pet and the pocket's stage, in that order.
    const std::string uid = "1101";
    const std::string& log = server->output();
    const std::size_t role = log.find("request 326700 body 8 words " + uid + " 5001:");
    const std::size_t first = log.find("request 326699 body 8 words " + uid + " 1:");
    const std::size_t pet = log.find("request 326701 body 8 words " + uid + " 1001:");
    const std::size_t pocket = log.find("request 326699 body 8 words " + uid + " 3:");
    ASSERT_NE(role, std::string::npos) << log;
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(pet, std::string::npos) << log;
    ASSERT_NE(pocket, std::string::npos) << log;
    EXPECT_LT(role, first);
    EXPECT_LT(first, pet);
    EXPECT_LT(pet, pocket);
    EXPECT_FALSE(contains(log, "demo-tutorial-fresh")) << "the device id is never logged";
}

/** What one "scene" command printed for the academy account's stretch: the hand, the dialogue, the windows without a
 *  hand (the farmland window, the invitation), a visited town's home button and the tutorial's stage and step. */
struct FarmView {
    std::optional<Point> hand;
    int dialogue = 0;
    Point dialogueAt;
    std::vector<std::string> windowClasses;
    std::optional<Point> home;
    int visitOwner = 0;
    int stage = -1;
    int step = -1;
    bool hasWindowClass(const std::string& name) const {
        return std::find(windowClasses.begin(), windowClasses.end(), name) != windowClasses.end();
    }
};

FarmView parseFarm(const TownView& town) {
    FarmView v;
    std::size_t from = 0;
    for (std::size_t nl; (nl = town.text.find('\n', from)) != std::string::npos; from = nl + 1) {
        const std::string line = town.text.substr(from, nl - from);
        const char* l = line.c_str();
        char word[64] = {0};
        Point p;
        if (std::sscanf(l, "scene: hand at %f %f", &p.x, &p.y) == 2) {
            v.hand = p;
        } else if (std::sscanf(l, "scene: dialogue %d at %f %f", &v.dialogue, &p.x, &p.y) == 3) {
            v.dialogueAt = p;
        } else if (std::sscanf(l, "scene: hud button %15s at %f %f", word, &p.x, &p.y) == 3) {
            if (std::strcmp(word, "home") == 0) v.home = p;
        } else if (std::sscanf(l, "scene: visit owner %d", &v.visitOwner) == 1) {
        } else if (std::sscanf(l, "scene: tutorial stage %d step %d", &v.stage, &v.step) == 2) {
        } else if (std::sscanf(l, "scene: window %63s name ", word) == 1) {
            v.windowClasses.push_back(word);
        }
    }
    return v;
}

TEST(HostAgainstServerTest, TheAcademyAccountTapsFromTheFreeResearchOverThePocketsThirdCardAndTheFirstVisitToTheShopsGift) {
    const RunFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string& dir = folder.path();
    std::unique_ptr<Child> server = startServer(dir);
    ASSERT_TRUE(server);
    Child host(hostCommand(dir, {"--device", "UniqueID=demo-tutorial-academy"}));
    ASSERT_TRUE(host.started());
    ASSERT_TRUE(host.readUntil([](const std::string& l) { return contains(l, "stage: town shown, "); }, kBound)) << host.output();

    // Each report is a frame later. A dialogue is tapped at once; any other point once two reports in a row show it
    // at the same place (a window slides in), and then not again until two more do.
    std::optional<Point> last;
    auto settled = [&](const Point& p) {
        const bool same = last && *last == p;
        last = same ? std::nullopt : std::optional<Point>(p);
        return same;
    };
    TownView view;
    FarmView farm;
    std::vector<int> dialogues;
    bool visited = false;
    for (int i = 0; i < kReports * 4 && !(farm.stage == 102 && !dialogues.empty() && dialogues.back() == 13640 && farm.dialogue == 0);
         ++i) {
        view = askScene(host);
        farm = parseFarm(view);
        visited = visited || farm.visitOwner == 1002;
        if (farm.dialogue != 0) {
            if (dialogues.empty() || dialogues.back() != farm.dialogue) dialogues.push_back(farm.dialogue);
            host.write(tapAt(farm.dialogueAt));
            last.reset();
        } else if (farm.hand) {
            if (settled(*farm.hand)) host.write(tapAt(*farm.hand));
        } else if (farm.step == 101510 && view.menuButtons.count(16) != 0) {
            // The drag hint over the field guards nothing: its ring menu's dig button is what it shows.
            if (settled(view.menuButtons.at(16))) host.write(tapAt(view.menuButtons.at(16)));
        } else if ((farm.hasWindowClass("FarmlandWindows") || farm.hasWindowClass("DownLoadUi")) && !view.windowButtons.empty()) {
            if (settled(view.windowButtons.begin()->second)) host.write(tapAt(view.windowButtons.begin()->second));
        } else if (farm.visitOwner != 0 && farm.home) {
            if (settled(*farm.home)) host.write(tapAt(*farm.home));
        }
    }
    EXPECT_EQ(farm.stage, 102) << view.text;
    EXPECT_TRUE(visited) << "the first visit went to the second demo account";
    EXPECT_EQ(dialogues, (std::vector<int>{13527, 13602, 13528, 13645, 13529, 13639, 13640})) << view.text;

    quitWithoutErrors(host, *server);
    // The free research started and finished, the card put down, the visit, the login coming home and the free goods,
    // in that order.
    const std::string uid = "1103";
    const std::string& log = server->output();
    const std::size_t research = log.find("request 326657 body 12 words " + uid + " 8102 1:");
    const std::size_t finished = log.find("request 326658 body 16 words " + uid + " 8102 1 0:");
    const std::size_t placed = log.find("request 326673 body 20 words " + uid + " 3109 ");
    const std::size_t visit = log.find("request 326697 body 12 words " + uid + " 1002 0:");
    const std::size_t firstLogin = log.find("request 326401 ");
    const std::size_t home = firstLogin == std::string::npos ? std::string::npos : log.find("request 326401 ", firstLogin + 1);
    const std::size_t bought = log.find("request 326683 body 8 words " + uid + " 101:");
    ASSERT_NE(research, std::string::npos) << log;
    ASSERT_NE(finished, std::string::npos) << log;
    ASSERT_NE(placed, std::string::npos) << log;
    ASSERT_NE(visit, std::string::npos) << log;
    ASSERT_NE(home, std::string::npos) << log;
    ASSERT_NE(bought, std::string::npos) << log;
    EXPECT_LT(research, finished);
    EXPECT_LT(finished, placed);
    EXPECT_LT(placed, visit);
    EXPECT_LT(visit, home);
    EXPECT_LT(home, bought);
    EXPECT_FALSE(contains(log, "demo-tutorial-academy")) << "the device id is never logged";
}

/** What one "scene" command printed of the social side: the friends tab, a visited town, the help-feed window, the chat. */
struct SocialView {
    struct Row {
        std::string name;
        std::string text;
        bool operator==(const Row& o) const { return name == o.name && text == o.text; }
    };
    RoadView road;
    std::map<int, Point> friendRows;              // by user id
    std::map<std::string, Point> menuEntries;     // the player menu's, by text key
    int owner = 0;                                // the visited town's owner; 0 outside one
    std::string ownerName;
    std::map<int, Point> waterCans;               // by bdid
    std::map<int, Point> feedCards;               // by upid
    int chosenPet = 0;
    std::optional<Point> feedButton;
    std::optional<Point> closeButton;
    std::optional<Point> chatBox;
    bool editing = false;
    std::optional<Point> chatSend;
    std::vector<Row> chatRows;
    std::vector<Row> tickers;
    bool inTown = false;
};

/** The quoted fields of a line after `key`: `key "<a>" text "<b>"`. */
SocialView::Row quotedPair(const std::string& line, const std::string& key) {
    SocialView::Row row;
    const std::size_t a = line.find(key + " \"");
    if (a == std::string::npos) return row;
    const std::size_t aEnd = line.find("\" text \"", a);
    if (aEnd == std::string::npos) return row;
    row.name = line.substr(a + key.size() + 2, aEnd - (a + key.size() + 2));
    const std::size_t b = aEnd + 8;
    row.text = line.substr(b, line.size() - 1 - b);
    return row;
}

SocialView parseSocial(const TownView& town) {
    SocialView v;
    v.road = parseRoad(town);
    std::size_t start = 0;
    for (std::size_t nl; (nl = town.text.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = town.text.substr(start, nl - start);
        const char* l = line.c_str();
        char word[128] = {0};
        int number = 0;
        Point p;
        if (std::sscanf(l, "scene: friend row %d at %f %f", &number, &p.x, &p.y) == 3) {
            v.friendRows[number] = p;
        } else if (std::sscanf(l, "scene: player menu %d %127s at %f %f", &number, word, &p.x, &p.y) == 4) {
            v.menuEntries[word] = p;
        } else if (std::sscanf(l, "scene: visit owner %d name", &v.owner) == 1) {
            const std::size_t q = line.find('"');
            if (q != std::string::npos) v.ownerName = line.substr(q + 1, line.size() - q - 2);
        } else if (std::sscanf(l, "scene: water bdid %d at %f %f", &number, &p.x, &p.y) == 3) {
            v.waterCans[number] = p;
        } else if (std::sscanf(l, "scene: window pet %d at %f %f", &number, &p.x, &p.y) == 3) {
            v.feedCards[number] = p;
            if (line.ends_with(" chosen")) v.chosenPet = number;
        } else if (std::sscanf(l, "scene: feed button at %f %f", &p.x, &p.y) == 2) {
            v.feedButton = p;
        } else if (std::sscanf(l, "scene: window close at %f %f", &p.x, &p.y) == 2) {
            v.closeButton = p;
        } else if (std::sscanf(l, "scene: chat box at %f %f", &p.x, &p.y) == 2) {
            v.chatBox = p;
            v.editing = line.ends_with(" editing");
        } else if (std::sscanf(l, "scene: chat send at %f %f", &p.x, &p.y) == 2) {
            v.chatSend = p;
        } else if (std::sscanf(l, "scene: chat row %d name", &number) == 1) {
            v.chatRows.push_back(quotedPair(line, "name"));
        } else if (line.rfind("scene: chat ticker ", 0) == 0) {
            v.tickers.push_back(quotedPair(line, "name"));
        } else if (line.rfind("scene: town buildings ", 0) == 0) {
            v.inTown = true;
        }
    }
    return v;
}

bool untilSocial(Child& host, const std::function<bool(const SocialView&)>& done, SocialView& last) {
    return untilReport(host, parseSocial, done, last);
}

bool settledSocial(Child& host, const std::function<std::optional<Point>(const SocialView&)>& find, Point& out, SocialView& last) {
    return settledReport(host, parseSocial, find, out, last);
}

bool tapUntilSocial(Child& host, const Point& at, const std::function<bool(const SocialView&)>& done, SocialView& last) {
    return tapUntilReport(host, parseSocial, at, done, last);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(HostAgainstServerTest, TheHostsCommandsVisitTheFriendFeedAndWaterThereGoHomeAndChatUpToTheTicker) {
    TownRun run;
    ASSERT_TRUE(run.start());
    Child& host = *run.host;
    Child& server = *run.server;
    const std::string uid = "1001";
    constexpr int kFriend = 1002;
    const std::string friendUid = "1002";
    constexpr int kYoungPet = 63;
    constexpr int kField = 61;
    SocialView view;
    Point at;
    const auto hud = [](const std::string& name) {
        return [name](const SocialView& v) { return pointOf(v.road.hud, name); };
    };

    // The friends button, the friend's row, the menu's visit entry: the friend's town.
    ASSERT_TRUE(settledSocial(host, hud("friends"), at, view)) << view.road.town.text;
    ASSERT_TRUE(tapUntilSocial(host, at, [](const SocialView& v) { return v.road.hasClass("SnsMainUI"); }, view)) << view.road.town.text;
    ASSERT_TRUE(settledSocial(host, [&](const SocialView& v) { return pointOf(v.friendRows, kFriend); }, at, view))
        << view.road.town.text;
    ASSERT_TRUE(tapUntilSocial(host, at, [](const SocialView& v) { return v.menuEntries.count("TXT_VISIT_ISLAND") > 0; }, view))
        << view.road.town.text;
    ASSERT_TRUE(settledSocial(host, [](const SocialView& v) { return pointOf(v.menuEntries, "TXT_VISIT_ISLAND"); }, at, view))
        << view.road.town.text;
    ASSERT_TRUE(tapUntilSocial(host, at, [&](const SocialView& v) { return v.owner == kFriend; }, view)) << view.road.town.text;
    EXPECT_EQ(view.ownerName, "Ash Willow");
    EXPECT_TRUE(serverGot(server, "326697", {uid, friendUid, "0"})) << server.output();
    EXPECT_FALSE(contains(server.output(), "request 326915 ")) << "the login brought the friend list";

    // The feed window: the young pet's card, then the feed button.
    ASSERT_TRUE(settledSocial(host, hud("feed"), at, view)) << view.road.town.text;
    ASSERT_TRUE(tapUntilSocial(host, at, [](const SocialView& v) { return v.road.hasClass("HelpFeedUI"); }, view)) << view.road.town.text;
    ASSERT_TRUE(settledSocial(host, [&](const SocialView& v) { return pointOf(v.feedCards, kYoungPet); }, at, view))
        << view.road.town.text;
    ASSERT_TRUE(tapUntilSocial(host, at, [&](const SocialView& v) { return v.chosenPet == kYoungPet; }, view)) << view.road.town.text;
    ASSERT_TRUE(settledSocial(host, [](const SocialView& v) { return v.feedButton; }, at, view)) << view.road.town.text;
    EXPECT_TRUE(tapUntilServer(host, server, at, "request 327439 body 16 words " + uid + " 0 " + friendUid + " 63"))
        << server.output();
    ASSERT_TRUE(settledSocial(host, [](const SocialView& v) { return v.closeButton; }, at, view)) << view.road.town.text;
    ASSERT_TRUE(tapUntilSocial(host, at, [](const SocialView& v) { return !v.road.hasClass("HelpFeedUI"); }, view))
        << view.road.town.text;

    // The field's watering can goes with its tap.
    ASSERT_TRUE(settledSocial(host, [&](const SocialView& v) { return pointOf(v.waterCans, kField); }, at, view))
        << view.road.town.text;
    ASSERT_TRUE(tapUntilSocial(host, at, [&](const SocialView& v) { return v.waterCans.count(kField) == 0; }, view))
        << view.road.town.text;
    EXPECT_TRUE(serverGot(server, "327444", {uid, "0", friendUid, std::to_string(kField)})) << server.output();

    // Home: the login again on the first connection.
    ASSERT_TRUE(settledSocial(host, hud("home"), at, view)) << view.road.town.text;
    // Tapped only until the visited town goes: the town's map button stands where the home button stood.
    ASSERT_TRUE(tapUntilSocial(host, at, [](const SocialView& v) { return v.owner == 0; }, view)) << view.road.town.text;
    ASSERT_TRUE(untilSocial(host, [](const SocialView& v) { return v.inTown && v.road.hud.count("chat") > 0; }, view))
        << view.road.town.text;
    EXPECT_TRUE(view.road.layerShown("OperationLayer")) << view.road.town.text;
    EXPECT_TRUE(awaitLine(host, "stage: town shown, ")) << host.output();
    server.readAvailable();
    EXPECT_EQ(occurrences(server.output(), "game connection 0 request 326401 "), 2u) << server.output();
    EXPECT_FALSE(contains(server.output(), "game connection 1")) << server.output();
    EXPECT_EQ(view.road.town.bars["gcoin"], 5000) << view.road.town.text;

    // The chat: the room's three lines, "hello" typed and sent, the pushed line.
    ASSERT_TRUE(settledSocial(host, hud("chat"), at, view)) << view.road.town.text;
    // Tapped only until the window comes: a later tap lands on the open window.
    ASSERT_TRUE(tapUntilSocial(host, at, [](const SocialView& v) { return v.road.hasClass("ChatLayer"); }, view))
        << view.road.town.text;
    ASSERT_TRUE(untilSocial(host, [](const SocialView& v) { return v.chatRows.size() >= 3; }, view))
        << view.road.town.text << (server.readAvailable(), server.output());
    using Row = SocialView::Row;
    EXPECT_EQ(view.chatRows, (std::vector<Row>{{"Ash Willow", "Good morning"},
                                               {"Ash Willow", "Anyone for a battle?"},
                                               {"Ash Willow", "The reeds grew tall"}}));
    ASSERT_TRUE(settledSocial(host, [](const SocialView& v) { return v.chatBox; }, at, view)) << view.road.town.text;
    ASSERT_TRUE(tapUntilSocial(host, at, [](const SocialView& v) { return v.editing; }, view)) << view.road.town.text;
    host.write("type hello\n");
    ASSERT_TRUE(untilSocial(host, [](const SocialView& v) { return !v.editing; }, view)) << view.road.town.text;
    ASSERT_TRUE(settledSocial(host, [](const SocialView& v) { return v.chatSend; }, at, view)) << view.road.town.text;
    // From the send on, a ticker any report shows counts: the poll that brings it may come before the window closes.
    std::vector<Row> tickersSeen;
    const auto noting = [&](std::function<bool(const SocialView&)> done) {
        return [&tickersSeen, done](const SocialView& v) {
            tickersSeen.insert(tickersSeen.end(), v.tickers.begin(), v.tickers.end());
            return done(v);
        };
    };
    ASSERT_TRUE(tapUntilSocial(host, at, noting([](const SocialView& v) { return v.chatRows.size() >= 4; }), view))
        << view.road.town.text;
    ASSERT_TRUE(untilSocial(host, noting([](const SocialView& v) { return v.chatRows.size() >= 5; }), view)) << view.road.town.text;
    EXPECT_EQ(view.chatRows.at(3), (Row{"Demo Keeper", "hello"}));
    EXPECT_EQ(view.chatRows.at(4), (Row{"Ash Willow", "Welcome back"}));
    EXPECT_TRUE(awaitLine(server, "request 783619 ")) << server.output();

    // Closed, the next poll brings the friend's line as the ticker, which goes after its time.
    ASSERT_TRUE(settledSocial(host, [&](const SocialView& v) {
        tickersSeen.insert(tickersSeen.end(), v.tickers.begin(), v.tickers.end());
        return v.closeButton;
    }, at, view)) << view.road.town.text;
    ASSERT_TRUE(tapUntilSocial(host, at, noting([](const SocialView& v) { return !v.road.hasClass("ChatLayer"); }), view))
        << view.road.town.text;
    ASSERT_TRUE(untilSocial(host, noting([&](const SocialView&) { return !tickersSeen.empty(); }), view)) << view.road.town.text;
    EXPECT_EQ(tickersSeen.front(), (Row{"Ash Willow:", "My field needs water"}));
    EXPECT_TRUE(awaitLine(server, "request 783621 ")) << server.output();
    ASSERT_TRUE(untilSocial(host, [](const SocialView& v) { return v.tickers.empty(); }, view)) << view.road.town.text;

    quitWithoutMissingFiles(host, server);
    for (const char* bad : {"ERROR", "runtime error", "no edit box is being edited"}) {
        EXPECT_FALSE(contains(host.output(), bad)) << bad << "\n" << host.output();
    }
}

// --- the gem tree's harvest -----------------------------------------------------------------------

/** What a report shows of the gem tree's window: its collect button (by its tag) and its close button. */
struct GemTreeView {
    TownView town;
    int collectTag = -1;  // -1: no collect button shown
    std::optional<Point> collect;
    std::optional<Point> close;
    std::optional<int> countdown;  // the seconds the window's countdown has left
};

GemTreeView parseGemTree(const TownView& town) {
    GemTreeView v;
    v.town = town;
    std::size_t start = 0;
    for (std::size_t nl; (nl = town.text.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = town.text.substr(start, nl - start);
        int tag = 0;
        Point p;
        if (contains(line, " name collectBtn") && std::sscanf(line.c_str(), "scene: window button tag %d at %f %f", &tag, &p.x, &p.y) == 3) {
            v.collectTag = tag;
            v.collect = p;
        } else if (std::sscanf(line.c_str(), "scene: window close at %f %f", &p.x, &p.y) == 2) {
            v.close = p;
        } else if (std::sscanf(line.c_str(), "scene: countdown GemTreeUI %d", &tag) == 1) {
            v.countdown = tag;
        }
    }
    return v;
}

/** From the town showing `gems` on its gems bar: the host's taps harvest the ripe gem tree, which is not ripe
 *  when opened again. */
void harvestRipeGemTree(Child& host, Child& server, int gems) {
    // The demo account, its gem tree and the tree's menu entry; the collect button's ripe and grey tags.
    const std::string uid = "1001";
    constexpr int kTreeBdid = 17;
    constexpr int kCollectGems = 19;
    constexpr int kRipe = 5;
    constexpr int kGrey = 10;
    const std::string count = "request 326925 body 8 words " + uid + " 1001";
    TownView town = askScene(host);
    ASSERT_NE(town.building(kTreeBdid), nullptr) << town.text;
    EXPECT_EQ(town.building(kTreeBdid)->type, 2034);
    ASSERT_EQ(town.bars["gems"], gems) << town.text;
    GemTreeView view;
    Point at;
    const auto settled = [&](const std::function<std::optional<Point>(const GemTreeView&)>& find) {
        return settledReport<GemTreeView>(host, parseGemTree, find, at, view);
    };

    // The tree's menu entry opens its window, which asks for the friends' gifts; once answered the ripe
    // tree's collect button is ready and, with no social sign-in, the connect tip's button shows.
    ASSERT_TRUE(openFromMenu(host, kTreeBdid, kCollectGems, [](const TownView& v) { return v.hasWindow("GemTreeUI"); }, town))
        << town.text;
    EXPECT_TRUE(awaitLine(server, count)) << server.output();
    ASSERT_TRUE(untilReport<GemTreeView>(host, parseGemTree, [](const GemTreeView& v) { return v.collectTag == kRipe; }, view))
        << view.town.text;
    EXPECT_EQ(view.town.namedWindowButtons.count("connectBtn"), 1u) << view.town.text;

    EXPECT_FALSE(view.countdown) << view.town.text;

    // The collection: the server is told, the yield and the gifts (25 + 7) reach the gems bar, and the button
    // greys beside the countdown to the tree's next ripening, an hour after the collection.
    ASSERT_TRUE(settled([](const GemTreeView& v) { return v.collect; })) << view.town.text;
    // The host runs on the system clock: the countdown has lost at most the seconds the test saw pass since the tap.
    const auto tapped = std::chrono::steady_clock::now();
    ASSERT_TRUE(tapUntilServer(host, server, at, "request 326930 body 4 words " + uid)) << server.output();
    ASSERT_TRUE(untilReport<GemTreeView>(host, parseGemTree, [&](const GemTreeView& v) {
        return v.town.bars.count("gems") && v.town.bars.at("gems") == gems + 32 && v.collectTag == kGrey;
    }, view)) << view.town.text;
    const auto passed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - tapped).count();
    ASSERT_TRUE(view.countdown) << view.town.text;
    EXPECT_LE(*view.countdown, 3600) << view.town.text;
    EXPECT_GE(*view.countdown, 3600 - passed - 2) << view.town.text;

    // Closed and opened again: a second count, and the tree not ripe.
    ASSERT_TRUE(settled([](const GemTreeView& v) { return v.close; })) << view.town.text;
    ASSERT_TRUE(tapUntilReport<GemTreeView>(host, parseGemTree, at, [](const GemTreeView& v) { return !v.town.hasWindow("GemTreeUI"); },
                                            view))
        << view.town.text;
    ASSERT_TRUE(openFromMenu(host, kTreeBdid, kCollectGems, [](const TownView& v) { return v.hasWindow("GemTreeUI"); }, town))
        << town.text;
    EXPECT_TRUE(occurrences(server.output(), count) >= 2 ||
                server.readUntil([&](const std::string&) { return occurrences(server.output(), count) >= 2; }, kBound))
        << server.output();
    ASSERT_TRUE(untilReport<GemTreeView>(host, parseGemTree, [](const GemTreeView& v) { return v.collectTag != -1; }, view))
        << view.town.text;
    EXPECT_EQ(view.collectTag, kGrey) << view.town.text;
    EXPECT_TRUE(view.countdown) << view.town.text;
    EXPECT_EQ(view.town.bars["gems"], gems + 32) << view.town.text;
    EXPECT_EQ(occurrences(server.output(), "request 326930 "), 1u) << server.output();
}

// --- the store purchase in the shop ---------------------------------------------------------------

/** What a report shows of the display's bars, an open shop's cards and the open windows' named buttons. */
struct StoreView {
    struct Bar {
        int value = -1;
        Point at;
    };
    std::map<std::string, Bar> bars;     // by name
    std::map<int, Point> goods;          // by goods id
    std::map<std::string, Point> named;  // "window button name" lines, by name
    std::optional<Point> close;          // the last window's close button
    TownView town;

    int bar(const std::string& name) const { return bars.count(name) ? bars.at(name).value : -1; }
};

StoreView parseStore(const TownView& town) {
    StoreView v;
    v.town = town;
    std::size_t start = 0;
    for (std::size_t nl; (nl = town.text.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = town.text.substr(start, nl - start);
        const char* l = line.c_str();
        char name[64] = {0};
        StoreView::Bar bar;
        int id = 0;
        Point p;
        if (std::sscanf(l, "scene: bar %63s %d at %f %f", name, &bar.value, &bar.at.x, &bar.at.y) == 4) {
            v.bars[name] = bar;
        } else if (std::sscanf(l, "scene: goods %d at %f %f", &id, &p.x, &p.y) == 3) {
            v.goods[id] = p;
        } else if (std::sscanf(l, "scene: window button name %63s at %f %f", name, &p.x, &p.y) == 3) {
            v.named[name] = p;
        } else if (std::sscanf(l, "scene: window close at %f %f", &p.x, &p.y) == 2) {
            v.close = p;
        }
    }
    return v;
}


TEST(HostAgainstServerTest, TheHostsCommandsBuyGemsInTheShopThroughTheStoreThenEnergyWithThemThenHarvestTheGemTree) {
    TownRun run;
    ASSERT_TRUE(run.start());
    Child& host = *run.host;
    Child& server = *run.server;
    // The demo account's gems, the store goods and its product, the demo order, the energy goods.
    const std::string uid = "1001";
    constexpr int kStoreGoods = 1511;
    const std::string product = "demo.gems.100";
    const std::string order = "7001";
    constexpr int kEnergyGoods = 1521;
    constexpr int kEnergyPrice = 30;
    constexpr int kEnergyAmount = 10;
    StoreView view;
    Point at;
    const auto barPoint = [](const std::string& name) {
        return [name](const StoreView& v) { return v.bars.count(name) ? std::optional<Point>(v.bars.at(name).at) : std::nullopt; };
    };
    const auto goodsPoint = [](int id) { return [id](const StoreView& v) { return pointOf(v.goods, id); }; };
    const auto closePoint = [](const StoreView& v) { return v.close; };
    const auto confirmPoint = [](const StoreView& v) { return pointOf(v.named, "leftBtn"); };
    const auto shopOpen = [](const StoreView& v) { return v.town.hasWindow("ShopLayer"); };

    // The login's goods asked the store for its products, which it priced.
    ASSERT_TRUE(awaitLine(host, "engine-host: store products asked ")) << host.output();
    ASSERT_TRUE(awaitLine(host, "stage: store products received ")) << host.output();
    ASSERT_TRUE(untilReport<StoreView>(host, parseStore, [](const StoreView& v) { return v.bar("gems") >= 0; }, view))
        << view.town.text;
    ASSERT_EQ(view.bar("gems"), 50) << view.town.text;
    const int energy = view.bar("energy");

    // The gems bar opens the shop's real-money goods: the store goods' card, not the energy's.
    ASSERT_TRUE(settledReport<StoreView>(host, parseStore, barPoint("gems"), at, view)) << view.town.text;
    ASSERT_TRUE(tapUntilReport<StoreView>(host, parseStore, at, shopOpen, view)) << view.town.text;
    ASSERT_TRUE(settledReport<StoreView>(host, parseStore, goodsPoint(kStoreGoods), at, view)) << view.town.text;
    EXPECT_EQ(view.goods.count(kEnergyGoods), 0u) << view.town.text;
    // Its card reaches the store's purchase, whose receipt the demo server verifies; then the order is claimed.
    ASSERT_TRUE(tapUntilHost(host, at, "engine-host: store purchase " + product)) << host.output();
    EXPECT_TRUE(awaitLine(server, "http POST /store/verify body ")) << server.output();
    EXPECT_TRUE(awaitLine(server, "request 326711 body 8 words " + uid + " " + order)) << server.output();
    ASSERT_TRUE(untilReport<StoreView>(host, parseStore, [](const StoreView& v) { return v.bar("gems") == 150; }, view))
        << view.town.text;
    EXPECT_TRUE(awaitLine(host, "engine-host: store consumption " + product + " google")) << host.output();
    for (const std::string line : {"stage: store result purchased", "stage: store verification state 1 goods 1511",
                                   "stage: store order credited goods 1511"}) {
        EXPECT_TRUE(contains(host.output(), line)) << line << "\n" << host.output();
    }

    // Closed, the shop opens again from the energy bar on the energy goods, bought through the confirmation.
    ASSERT_TRUE(settledReport<StoreView>(host, parseStore, closePoint, at, view))
        << view.town.text;
    ASSERT_TRUE(tapUntilReport<StoreView>(host, parseStore, at, [&](const StoreView& v) { return !shopOpen(v); }, view))
        << view.town.text;
    ASSERT_TRUE(settledReport<StoreView>(host, parseStore, barPoint("energy"), at, view)) << view.town.text;
    ASSERT_TRUE(tapUntilReport<StoreView>(host, parseStore, at, shopOpen, view)) << view.town.text;
    ASSERT_TRUE(settledReport<StoreView>(host, parseStore, goodsPoint(kEnergyGoods), at, view)) << view.town.text;
    EXPECT_EQ(view.goods.count(kStoreGoods), 0u) << view.town.text;
    ASSERT_TRUE(tapUntilReport<StoreView>(host, parseStore, at, [](const StoreView& v) { return v.named.count("leftBtn") > 0; },
                                          view))
        << view.town.text;
    ASSERT_TRUE(settledReport<StoreView>(host, parseStore, confirmPoint,
                                         at, view))
        << view.town.text;
    ASSERT_TRUE(tapUntilServer(host, server, at, "request 326683 body 8 words " + uid + " " + std::to_string(kEnergyGoods)))
        << server.output();
    ASSERT_TRUE(untilReport<StoreView>(host, parseStore,
                                       [&](const StoreView& v) {
                                           return v.bar("gems") == 150 - kEnergyPrice && v.bar("energy") == energy + kEnergyAmount;
                                       },
                                       view))
        << view.town.text;

    // Closing the shop claims no order again.
    ASSERT_TRUE(settledReport<StoreView>(host, parseStore, closePoint, at, view))
        << view.town.text;
    ASSERT_TRUE(tapUntilReport<StoreView>(host, parseStore, at, [&](const StoreView& v) { return !shopOpen(v); }, view))
        << view.town.text;
    for (int r = 0; r < kReportsPerRequest; ++r) askScene(host);
    server.readAvailable();
    EXPECT_EQ(occurrences(server.output(), "request 326711 "), 1u) << server.output();
    EXPECT_EQ(occurrences(host.output(), "engine-host: store purchase "), 1u) << host.output();

    // The same session goes on to the gem tree, whose harvest adds to the gems the purchases left (150 - 30).
    ASSERT_NO_FATAL_FAILURE(harvestRipeGemTree(host, server, 150 - kEnergyPrice));

    server.readAvailable();
    for (const char* secret : {"purchaseToken", "DEMO.ORDER", "data="}) {
        EXPECT_FALSE(contains(host.output(), secret)) << secret;
        EXPECT_FALSE(contains(server.output(), secret)) << secret;
    }
    quitWithoutErrors(host, server);
}

}  // namespace
