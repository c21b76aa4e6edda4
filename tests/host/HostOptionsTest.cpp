// engine-host option parsing, sandbox preparation and command splitting.
#include "HostOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine::host {
namespace {

namespace fs = std::filesystem;

// Calls the host's parsing, sandbox and command-splitting functions directly, with no process
// started, and compares what they return. The option tests go through parse, which fills an argv
// one longer than its arguments with the program name and copies the arguments over it from index
// 1, so index 0 looks as it does in a real command line. The sandbox tests work in a folder that
// the fixture makes before each test and removes after it, and they hand in the temporary folder
// and the home as plain arguments. Where a folder must be refused, several tests also look at the
// disk, because a refusal must leave nothing behind.
ParseResult parse(const std::vector<const char*>& args) {
    std::vector<const char*> argv(args.size() + 1, "engine-host");
    std::copy(args.begin(), args.end(), argv.begin() + 1);
    return parseHostOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptionsTest, ParsesEveryOption) {
    const ParseResult r = parse({"--res", "/r", "--sandbox", "/s", "--frame", "800x600", "--frames", "12", "--device",
                                 "UniqueID=abc", "--device", "channel=x=y", "--dpi", "320", "--xapk", "/p.zip"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.resDir, "/r");
    EXPECT_EQ(r.options.sandboxDir, "/s");
    EXPECT_EQ(r.options.frameWidth, 800);
    EXPECT_EQ(r.options.frameHeight, 600);
    EXPECT_EQ(r.options.frames, 12);
    ASSERT_EQ(r.options.device.size(), 2u);
    // The pair splits at the first equals sign, so "channel=x=y" gives the name "channel" and the
    // value "x=y". Repeated --device options add up in the order given.
    EXPECT_EQ(r.options.device[1], (std::pair<std::string, std::string>{"channel", "x=y"}));
    EXPECT_EQ(r.options.dpi, 320);
    EXPECT_EQ(r.options.xapk, "/p.zip");
    // --res alone is enough. A frame count of -1 stands for "none given"; it can't be typed, since
    // RefusesBadInput has "--frames -1" refused.
    const ParseResult d = parse({"--res", "/r"});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.options.frameWidth, 1024);
    EXPECT_EQ(d.options.frames, -1);
    EXPECT_TRUE(d.options.sandboxDir.empty());
}

TEST(HostOptionsTest, RefusesBadInput) {
    // Apart from the first two lists, which lack --res, each breaks one rule: a missing or empty
    // value, a frame size with no height or with a side that is zero, negative or too large, a
    // number with a letter after it, a device pair with no name or no equals sign, an unknown
    // option or a stray word.
    const std::vector<std::vector<const char*>> bad = {
        {},
        {"--frames", "3"},
        {"--res"},
        {"--res", ""},
        {"--res", "/r", "--frame", "800"},
        {"--res", "/r", "--frame", "0x600"},
        {"--res", "/r", "--frame", "800x-1"},
        {"--res", "/r", "--frame", "99999x10"},
        {"--res", "/r", "--frames", "-1"},
        {"--res", "/r", "--frames", "3x"},
        {"--res", "/r", "--device", "novalue"},
        {"--res", "/r", "--device", "=v"},
        {"--res", "/r", "--dpi", "0"},
        {"--res", "/r", "--sandbox", ""},
        {"--res", "/r", "--bogus"},
        {"--res", "/r", "stray"},
    };
    for (const auto& args : bad) {
        const ParseResult r = parse(args);
        // back() on an empty vector is undefined, and the first case is empty.
        EXPECT_FALSE(r.ok) << (args.empty() ? "(none)" : args.back());
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_TRUE(parse({"--help"}).help);
    // An option in a value's place names the option that lost its value.
    EXPECT_EQ(parse({"--res", "--frames", "2"}).error, "--res needs a value");
    EXPECT_EQ(parse({"--res", "/r", "--xapk", "--keep-sandbox"}).error, "--xapk needs a value");
    EXPECT_TRUE(parse({"--res", "/r", "--keep-sandbox"}).options.keepSandbox);
}

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "host-sandbox-test-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs the string's own buffer,
        // and pattern holds the finished path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = pattern;
    }
    void TearDown() override {
        chmod(base.c_str(), 0755);
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    std::string base;
};

TEST_F(SandboxTest, FreshSandboxIsMadeUnderTheTemporaryFolder) {
    const Sandbox s = prepareSandbox("", base, "/nonexistent-home");
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_TRUE(s.created);
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(s.root.rfind(base + "/engine-host-", 0), 0u);
    EXPECT_EQ(s.writable, s.root + "files/");
    EXPECT_TRUE(fs::is_directory(s.writable));
}

TEST_F(SandboxTest, GivenSandboxMustExistAndBeWritable) {
    const Sandbox ok = prepareSandbox(base, "/tmp", "");
    ASSERT_TRUE(ok.ok) << ok.error;
    EXPECT_FALSE(ok.created);
    // The given path has no closing slash and the returned root does; writable paths are built by
    // appending to it.
    EXPECT_EQ(ok.root, base + "/");
    EXPECT_TRUE(fs::is_directory(base + "/files"));

    const Sandbox missing = prepareSandbox(base + "/nope", "/tmp", "");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(fs::exists(base + "/nope"));

    if (geteuid() != 0) { // root writes anywhere
        const std::string locked = base + "/locked";
        fs::create_directory(locked);
        chmod(locked.c_str(), 0555);
        const Sandbox ro = prepareSandbox(locked, "/tmp", "");
        EXPECT_FALSE(ro.ok);
        EXPECT_NE(ro.error.find("not writable"), std::string::npos);
        chmod(locked.c_str(), 0755);
    }
}

TEST_F(SandboxTest, HomeFolderIsNeverUsedAndALinkedFilesFolderIsRefused) {
    // The temporary folder is the home folder itself here, so even a fresh sandbox is refused.
    EXPECT_FALSE(prepareSandbox("", base, base).ok);
    const std::string outside = base + "/outside";
    const std::string root = base + "/root";
    fs::create_directory(outside);
    fs::create_directory(root);
    // With files as a link, whatever the game wrote would land in the outside folder.
    fs::create_directory_symlink(outside, root + "/files");
    const Sandbox s = prepareSandbox(root, "/tmp", "");
    EXPECT_FALSE(s.ok);
}

TEST_F(SandboxTest, RootHomeAndFoldersAboveHomeAreRefusedARelativeOneIsMadeAbsolute) {
    const std::string home = base + "/people/ann";
    fs::create_directories(home);
    // Home is base/people/ann, so home/../.. names base, a folder above home. Only a folder below
    // home is accepted.
    const struct {
        std::string given;
        bool ok;
    } cases[] = {
        {"/", false},
        {home, false},
        {home + "/", false},
        {base + "/people", false},
        {home + "/../..", false},
        {home + "/work", true},
    };
    fs::create_directories(home + "/work");
    for (const auto& c : cases) {
        const Sandbox s = prepareSandbox(c.given, "/tmp", home);
        EXPECT_EQ(s.ok, c.ok) << c.given << ": " << s.error;
        if (!c.ok) {
            EXPECT_FALSE(fs::exists(c.given + "/files")) << c.given;
        }
    }
    // The working folder belongs to the whole process. It is put back before the assertion, which
    // may leave the test early, so later tests don't run inside a deleted folder.
    const fs::path was = fs::current_path();
    fs::current_path(home);
    const Sandbox relative = prepareSandbox("work/../work", "/tmp", "");
    fs::current_path(was);
    ASSERT_TRUE(relative.ok) << relative.error;
    EXPECT_EQ(relative.root, fs::canonical(home + "/work").string() + "/");
}

TEST_F(SandboxTest, AGivenFolderMustBeEmptyOrHoldOnlyAnEarlierRunsTree) {
    // At the top level only a folder called files may stand; what lies inside it doesn't matter.
    const struct {
        const char* name;
        std::vector<std::string> dirs;   // made inside the given folder
        std::vector<std::string> files;  // regular files made inside it
        bool ok;
    } cases[] = {
        {"empty", {}, {}, true},
        {"an earlier run", {"files/res/sub"}, {"files/res/sub/a.plist", "files/UserDefault.xml"}, true},
        {"a system folder", {"init.d"}, {"passwd", "hosts"}, false},
        {"files beside the tree", {"files"}, {"notes.txt"}, false},
        {"a second folder", {"files", "src"}, {}, false},
        {"files as a plain file", {}, {"files"}, false},
    };
    for (const auto& c : cases) {
        const std::string root = base + "/" + c.name;
        fs::create_directories(root);
        // Folders come first because fopen makes no parents: files/res/sub/a.plist needs
        // files/res/sub.
        for (const auto& d : c.dirs) fs::create_directories(root + "/" + d);
        for (const auto& f : c.files) std::fclose(std::fopen((root + "/" + f).c_str(), "w"));
        // Counts entries at every depth. "a system folder" has three (init.d, passwd, hosts) and
        // must still have three after the refusal.
        const auto before = std::distance(fs::recursive_directory_iterator(root), fs::recursive_directory_iterator());
        const Sandbox s = prepareSandbox(root, "/tmp", "");
        EXPECT_EQ(s.ok, c.ok) << c.name << ": " << s.error;
        if (!c.ok) {
            EXPECT_NE(s.error.find("holds other files"), std::string::npos) << c.name << ": " << s.error;
            EXPECT_EQ(std::distance(fs::recursive_directory_iterator(root), fs::recursive_directory_iterator()), before)
                << c.name << ": nothing is written into it";
        }
    }
}

TEST_F(SandboxTest, ARelativeTemporaryFolderIsRefusedAndTheWorkingFolderStaysUntouched) {
    fs::create_directories(base + "/work/tmp");
    const fs::path was = fs::current_path();
    fs::current_path(base + "/work");
    // "tmp" does exist under the working folder, so the refusal comes from the path being relative
    // and not from a missing folder.
    const Sandbox s = prepareSandbox("", "tmp", "");
    fs::current_path(was);
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error.find("not an absolute path"), std::string::npos) << s.error;
    EXPECT_TRUE(fs::is_empty(base + "/work/tmp"));
}

TEST_F(SandboxTest, ResMustBeAnExistingFolder) {
    // An empty string means the folder is accepted; otherwise the text says what is wrong.
    EXPECT_EQ(checkResDir(base), "");
    EXPECT_NE(checkResDir(base + "/missing"), "");
}

TEST(HostCommandTest, SplitsNameArgumentsAndRest) {
    // The arguments split at blanks into LoginOK, {"a": and 1}, while rest keeps the text after
    // the name whole, inner blank included, without the carriage return.
    const CommandLine c = splitCommandLine("  bridge  LoginOK {\"a\": 1}\r");
    EXPECT_EQ(c.name, "bridge");
    ASSERT_EQ(c.args.size(), 3u);
    EXPECT_EQ(c.args[0], "LoginOK");
    EXPECT_EQ(c.rest, "LoginOK {\"a\": 1}");
    EXPECT_TRUE(splitCommandLine("   ").name.empty());
    EXPECT_EQ(splitCommandLine("quit").rest, "");
}

} // namespace
} // namespace engine::host
