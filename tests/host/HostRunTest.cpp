// Runs the built engine-host and checks its exit codes, its sandbox and its ways to stop.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Starts the built host as a child process for each check and judges it by its exit code, its
// standard error and what it leaves on disk. A test fills a RunSpec; runHost turns that into a
// command line, an environment and pipes, feeds the input, collects the output until the process
// ends and hands back a RunResult. The fixture gives each test a new folder holding its resource,
// sandbox and temporary folders. A run without --frames has to be ended by a quit command or a
// signal, or the hang guard kills it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
    // Stays -1 when the pipes or the process could not be made; a host ended by a signal gives 128
    // plus the signal's number.
    int exitCode = -1;
    bool timedOut = false;
    std::string err;
};

struct RunSpec {
    std::vector<std::string> args;
    // Written in one go before any output is read, so it has to fit in the pipe's buffer.
    std::string stdinText;
    // When false and there are no replies, the host meets the end of its input right after
    // stdinText.
    bool keepStdinOpen = false;
    // When empty, the run gets no TMPDIR at all, even if the test process has one.
    std::string tmpdir;
    std::string home;           // HOME for the run, when set
    std::string cwd;            // working folder of the run, when set
    std::string signalOnLine;   // SIGTERM once standard error holds this text
    // A conversation: once standard error holds each text (after the previous one), the paired
    // input is written; implies an open standard input.
    std::vector<std::pair<std::string, std::string>> replies;
};

// Only a guard against a hung host, far beyond any run's real length even under load.
constexpr auto kHangGuard = std::chrono::seconds(90);

RunSpec makeSpec(std::vector<std::string> args) {
    RunSpec spec;
    spec.args = std::move(args);
    return spec;
}

// Spawns the host with a pipe for stdin and one for stderr.
RunResult runHost(const RunSpec& spec) {
    // Index 0 is the end to read from and index 1 the end to write to: the child reads in[0] and
    // writes err[1], this process keeps the other two.
    int in[2], err[2];
    if (pipe(in) != 0 || pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The child must not hold the writing end of its own input, or it would never see that input
    // end.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    // Changes the folder in the child only, so the test process keeps its own.
    if (!spec.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, spec.cwd.c_str());

    std::vector<std::string> argStore = {ENGINE_HOST_BINARY};
    argStore.insert(argStore.end(), spec.args.begin(), spec.args.end());
    // argv points into the strings of argStore, so it is filled once argStore is complete; adding
    // to that later could move them. The list ends with a null pointer, as the environment list
    // below does.
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    // The inherited TMPDIR, and HOME when the run sets one, are left out before the new values are
    // added, so no name stands in the list twice.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("TMPDIR=", 0) != 0 && (spec.home.empty() || std::string(*e).rfind("HOME=", 0) != 0))
            envStore.emplace_back(*e);
    if (!spec.tmpdir.empty()) envStore.push_back("TMPDIR=" + spec.tmpdir);
    if (!spec.home.empty()) envStore.push_back("HOME=" + spec.home);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns the error number itself, with 0 for success.
    const int rc = posix_spawn(&pid, ENGINE_HOST_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies of these ends. With err[1] still open here, err[0] would never
    // report the end of the output.
    close(in[0]);
    close(err[1]);
    RunResult result;
    if (rc != 0) {
        close(in[1]);
        close(err[0]);
        return result;
    }
    if (!spec.stdinText.empty()) {
        const ssize_t w = write(in[1], spec.stdinText.data(), spec.stdinText.size());
        (void)w;
    }
    // Replies are written later, from inside the loop, so they need the pipe open as well.
    const bool stdinOpen = spec.keepStdinOpen || !spec.replies.empty();
    if (!stdinOpen) close(in[1]);

    const auto start = std::chrono::steady_clock::now();
    bool signalled = false;
    int status = 0;
    char buffer[4096];
    // Reads must not block: the drain after the loop ends at the first read that brings nothing.
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    // reply is the index of the next pair to answer; heard is the position in the output where the
    // search for its text starts.
    size_t reply = 0;
    size_t heard = 0;
    for (;;) {
        // One read may bring several awaited texts, so this goes on until one is not there yet.
        // Each search starts after the previous match: "engine-host: running" found at 0 moves
        // heard to 20, so the same words can't answer two pairs.
        while (reply < spec.replies.size()) {
            const size_t at = result.err.find(spec.replies[reply].first, heard);
            if (at == std::string::npos) break;
            heard = at + spec.replies[reply].first.size();
            const std::string& text = spec.replies[reply].second;
            const ssize_t w = write(in[1], text.data(), text.size());
            (void)w;
            ++reply;
        }
        // The text stays in the collected output, so without the flag every later turn would send
        // the signal again.
        if (!spec.signalOnLine.empty() && !signalled && result.err.find(spec.signalOnLine) != std::string::npos) {
            kill(pid, SIGTERM);
            signalled = true;
        }
        pollfd p{err[0], POLLIN, 0};
        // Waiting at most 20 ms for output keeps the exit check and the hang guard below running
        // while the host is silent.
        if (poll(&p, 1, 20) > 0) {
            const ssize_t n = read(err[0], buffer, sizeof buffer);
            if (n > 0) result.err.append(buffer, static_cast<size_t>(n));
        }
        // Checks for the exit without waiting. Once this returns the pid, the child is reaped and
        // must not be waited for again.
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() - start > kHangGuard) {
            // SIGKILL can't be caught or ignored, so the blocking wait that follows gets its
            // answer. The exit code then comes out as 128 + 9 = 137.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
    }
    // The host may write its last lines between the final read above and its exit; they are still
    // in the pipe and are picked up here.
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, static_cast<size_t>(n));
    if (stdinOpen) close(in[1]);
    close(err[0]);
    // The shell's convention: a host killed by SIGTERM (15) gives 143, which can't be mistaken for
    // a clean 0.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// The resource folder is left empty, which is enough for the host to start. The three folders lie
// side by side under base, so a test can also check that nothing appeared in base itself.
class HostRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "host-run-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = pattern;
        res = base + "/res";
        sandbox = base + "/sandbox";
        tmp = base + "/tmp";
        fs::create_directories(res);
        fs::create_directories(sandbox);
        fs::create_directories(tmp);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    std::string base, res, sandbox, tmp;
};

TEST_F(HostRunTest, RunsTheAskedFramesAndExitsCleanly) {
    const RunResult r = runHost(makeSpec({"--res", res, "--sandbox", sandbox, "--frames", "3"}));
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("stopped after 3 frames"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_directory(sandbox + "/files"));
}

TEST_F(HostRunTest, BadOptionsAndSandboxesExitNonZeroAndCreateNothing) {
    const RunResult missingSandbox = runHost(makeSpec({"--res", res, "--sandbox", base + "/absent", "--frames", "1"}));
    // A refused sandbox ends with exit code 1, while the wrong options below, a missing resource
    // folder among them, end with 2.
    EXPECT_EQ(missingSandbox.exitCode, 1) << missingSandbox.err;
    EXPECT_NE(missingSandbox.err.find("absent"), std::string::npos);
    EXPECT_FALSE(fs::exists(base + "/absent"));

    const RunResult noRes = runHost(makeSpec({"--frames", "1"}));
    EXPECT_EQ(noRes.exitCode, 2);
    EXPECT_NE(noRes.err.find("--res"), std::string::npos);
    const RunResult badRes = runHost(makeSpec({"--res", base + "/nores", "--frames", "1"}));
    EXPECT_EQ(badRes.exitCode, 2);
    const RunResult badFrame = runHost(makeSpec({"--res", res, "--frame", "wide", "--frames", "1"}));
    EXPECT_EQ(badFrame.exitCode, 2);
}

TEST_F(HostRunTest, WithoutASandboxAFreshOneIsMadeUnderTheTemporaryFolderAndNamed) {
    // Without --keep-sandbox the fresh folder would be gone by the time the test looks for it.
    RunSpec spec = makeSpec({"--res", res, "--frames", "1", "--keep-sandbox"});
    spec.tmpdir = tmp;
    const RunResult r = runHost(spec);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<fs::path> made;
    for (const auto& e : fs::directory_iterator(tmp)) made.push_back(e.path());
    // The sandbox's name isn't known beforehand, so it is read from the folder, where it must be
    // the only entry, and then looked for in the output.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(r.err.find("sandbox " + made[0].string() + "/"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_directory(made[0] / "files"));
}

TEST_F(HostRunTest, QuitOnStandardInputEndsTheRun) {
    RunSpec spec = makeSpec({"--res", res, "--sandbox", sandbox});
    // The unknown command must be answered without ending the run; the quit after it does that.
    // Standard input stays open, so its end plays no part.
    spec.stdinText = "frobnicate\nquit\n";
    spec.keepStdinOpen = true;
    const RunResult r = runHost(spec);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("unknown command \"frobnicate\"; \"help\" lists the commands"), std::string::npos) << r.err;
}

TEST_F(HostRunTest, StandardInputCommandsReachThePlatformEntries) {
    RunSpec spec = makeSpec({"--res", res, "--sandbox", sandbox});
    // The first seven commands are well formed. Of the next three, "tap 10" lacks its Y, "one" is
    // no touch id and "tall" is no height.
    spec.stdinText =
        "tap 10 10\ndown 1 5 5\nmove 1 6 6\nup 1 6 6\nkeyboard 120\npause\nresume\n"
        "tap 10\nmove one 1 1\nkeyboard tall\nbridge hello {\"k\":1}\nquit\n";
    spec.keepStdinOpen = true;
    const RunResult r = runHost(spec);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Well-formed commands are quiet; malformed ones answer with their usage.
    EXPECT_NE(r.err.find("usage: tap X Y"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: move ID X Y"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: keyboard H"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("usage: down"), std::string::npos) << r.err;
    // The Java side's message goes through the native entry; no game selector takes it here.
    EXPECT_NE(r.err.find("\"hello\""), std::string::npos) << r.err;
    // The game is linked, so its expansion-file step warns when no --xapk is given.
    EXPECT_NE(r.err.find("no --xapk given"), std::string::npos) << r.err;
}

// The frame number a host line names, or -1.
long long frameAfter(const std::string& err, const std::string& text) {
    // atoll reads the digits right after the text and stops at the first other character, so
    // "paused at frame 12" gives 12 for the text "paused at frame ".
    const size_t at = err.find(text);
    return at == std::string::npos ? -1 : std::atoll(err.c_str() + at + text.size());
}

TEST_F(HostRunTest, APausedHostStillRunsCommandsButStepsNoFrame) {
    RunSpec spec = makeSpec({"--res", res, "--sandbox", sandbox});
    // Each reply waits for the previous command's answer, so every command after the pause comes in
    // a later turn of the loop than the pause itself.
    spec.replies = {
        {"engine-host: running", "pause\n"},
        {"engine-host: paused at frame ", "help\n"},
        {"engine-host commands", "tree\n"},
        {"Scene tag", "resume\n"},
        {"engine-host: resumed at frame ", "scene\nquit\n"},
    };
    const RunResult r = runHost(spec);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const long long paused = frameAfter(r.err, "engine-host: paused at frame ");
    // Also catches the case where neither line was printed: frameAfter would give -1 for both, and
    // the comparison below would hold.
    EXPECT_GT(paused, 0) << r.err;
    EXPECT_EQ(frameAfter(r.err, "engine-host: resumed at frame "), paused) << "no frame while paused\n" << r.err;
    EXPECT_NE(r.err.find("scene: end"), std::string::npos) << r.err;
}

TEST_F(HostRunTest, ATouchIdBeyondTheIntRangeGetsTheUsageLine) {
    // Each id is a well-formed number that an int can't hold: 3e9 is above 2147483647 and -3e9
    // below -2147483648. The refusal must come from the range, and the run must go on to the quit.
    const struct {
        const char* command;
        const char* usage;
    } cases[] = {
        {"down 3e9 5 5", "usage: down ID X Y"},
        {"move -3e9 5 5", "usage: move ID X Y"},
        {"up 1e38 5 5", "usage: up ID X Y"},
    };
    for (const auto& c : cases) {
        RunSpec spec = makeSpec({"--res", res, "--sandbox", sandbox});
        spec.stdinText = std::string(c.command) + "\nquit\n";
        spec.keepStdinOpen = true;
        const RunResult r = runHost(spec);
        ASSERT_FALSE(r.timedOut) << r.err;
        EXPECT_EQ(r.exitCode, 0) << c.command << ": " << r.err;
        EXPECT_NE(r.err.find(c.usage), std::string::npos) << c.command << ": " << r.err;
    }
}

TEST_F(HostRunTest, HelpListsTheCommandsAndTreeShowsTheScene) {
    RunSpec spec = makeSpec({"--res", res, "--sandbox", sandbox});
    spec.stdinText = "help\ntree\nquit\n";
    spec.keepStdinOpen = true;
    const RunResult r = runHost(spec);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The line break and the blanks around the name make it match only as an entry of its own, not
    // as a word inside another command's description.
    for (const char* command : {"tap", "down", "move", "up", "keyboard", "pause", "resume", "bridge", "tree", "quit"})
        EXPECT_NE(r.err.find(std::string("\n  ") + command + "  "), std::string::npos) << command << "\n" << r.err;
    EXPECT_NE(r.err.find("\nScene tag -1 at (0, 0) world (0, 0) visible\n"), std::string::npos) << r.err;
}

TEST_F(HostRunTest, AFreshSandboxIsRemovedAtExitUnlessKept) {
    for (const bool keep : {false, true}) {
        // Each round has its own temporary folder, so what one run leaves can't affect the other's
        // check.
        const std::string temp = tmp + (keep ? "/keep" : "/drop");
        fs::create_directories(temp);
        RunSpec spec = makeSpec({"--res", res, "--frames", "1"});
        if (keep) spec.args.push_back("--keep-sandbox");
        spec.tmpdir = temp;
        const RunResult r = runHost(spec);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(fs::is_empty(temp), !keep) << r.err;
        EXPECT_EQ(r.err.find("kept") != std::string::npos, keep) << r.err;
    }
}

TEST_F(HostRunTest, ARelativeSandboxIsTakenFromTheWorkingFolder) {
    RunSpec spec = makeSpec({"--res", res, "--sandbox", "sandbox", "--frames", "1"});
    // From base, the relative "sandbox" names the fixture's own sandbox folder, which is where
    // files must appear.
    spec.cwd = base;
    const RunResult r = runHost(spec);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_directory(sandbox + "/files"));
}

TEST_F(HostRunTest, RefusedSandboxesAndMissingValuesEndWithOneLineAndWriteNothing) {
    const std::string home = base + "/people/ann";
    fs::create_directories(home);
    // The last two cases fail while the options are read and so give 2; the others are refused as
    // sandboxes and give 1. In the fourth, home/../.. comes out as base, which holds the home
    // folder.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--res", res, "--sandbox", "/"}, 1, "root folder"},
        {{"--res", res, "--sandbox", home}, 1, "home folder"},
        {{"--res", res, "--sandbox", base + "/people"}, 1, "home folder"},
        {{"--res", res, "--sandbox", home + "/../.."}, 1, "home folder"},
        {{"--res", "--frames", "2"}, 2, "--res needs a value"},
        {{"--res", res, "--sandbox", "--frames", "2"}, 2, "--sandbox needs a value"},
    };
    for (const auto& c : cases) {
        RunSpec spec = makeSpec(c.args);
        // Makes the test's own folder the home, so the cases don't depend on the user's real one.
        spec.home = home;
        const RunResult r = runHost(spec);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.says << ": " << r.err;
        // The output must begin with the host's own prefix, and the reason must stand in the first
        // line, not somewhere further down.
        EXPECT_EQ(r.err.rfind("engine-host: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.substr(0, r.err.find('\n')).find(c.says), std::string::npos) << "the first line says it: " << r.err;
    }
    EXPECT_FALSE(fs::exists(home + "/files"));
    EXPECT_FALSE(fs::exists(base + "/people/files"));
    EXPECT_FALSE(fs::exists(base + "/files"));
}

TEST_F(HostRunTest, APopulatedSandboxOrARelativeTemporaryFolderEndsTheRunWithExitOne) {
    const std::string populated = base + "/populated";
    fs::create_directories(populated + "/etc");
    std::fclose(std::fopen((populated + "/passwd").c_str(), "w"));
    const RunResult given = runHost(makeSpec({"--res", res, "--sandbox", populated, "--frames", "1"}));
    EXPECT_EQ(given.exitCode, 1) << given.err;
    EXPECT_NE(given.err.find("holds other files"), std::string::npos) << given.err;
    EXPECT_FALSE(fs::exists(populated + "/files"));

    RunSpec relative = makeSpec({"--res", res, "--frames", "1"});
    // Taken from base this would name the existing tmp folder, so only its being relative can
    // cause the refusal.
    relative.tmpdir = "tmp";
    relative.cwd = base;
    const RunResult r = runHost(relative);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("not an absolute path"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(tmp)) << "nothing is made under the working folder";
    EXPECT_FALSE(fs::exists(base + "/files"));
}

TEST_F(HostRunTest, EndOfInputIsNotAQuit) {
    // With no input text and nothing keeping the pipe open, the host's input ends right after the
    // start. It must still step all 20 frames.
    RunSpec spec = makeSpec({"--res", res, "--sandbox", sandbox, "--frames", "20"});
    const RunResult r = runHost(spec); // stdin closed at once
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("stopped after 20 frames"), std::string::npos) << r.err;
}

TEST_F(HostRunTest, SigtermEndsTheRunCleanly) {
    RunSpec spec = makeSpec({"--res", res, "--sandbox", sandbox});
    spec.keepStdinOpen = true;
    // The signal waits for this line, so it reaches a host that has reported itself running and
    // not one still starting.
    spec.signalOnLine = "engine-host: running";
    const RunResult r = runHost(spec);
    ASSERT_FALSE(r.timedOut);
    // A host that simply died of the signal would give 143; 0 means it stopped by itself.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("stopped after"), std::string::npos);
}

} // namespace
