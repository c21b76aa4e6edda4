// StagingWriter: names it refuses, links it never follows, modes, clashes and the descriptors it holds.
#include "support/harness/Slurp.h"
#include "support/harness/OpenDescriptors.h"
#include "SpitFile.h"
#include "engine/archive/SafeExtract.h"
#include "engine/archive/StagingWriter.h"
#include "engine/files/LateClose.h"

#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

bool writeAll(int fd, const std::string& bytes) {
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}

class StagingWriterTest : public EngineEnv {
protected:
    StagingWriterTest() { withView(false); }
    void SetUp() override {
        EngineEnv::SetUp();
        staging = fixtures().writablePath() + "staging";
        outside = fixtures().root() + "outside";
        fs::create_directories(staging);
        fs::create_directories(outside);
    }
    std::string staging;
    std::string outside;
};

TEST_F(StagingWriterTest, RefusesNamesThatAreNotCleanRelativeNames) {
    const std::string names[] = {"", "/abs", "..", ".", "../up", "a/../b", "a/./b", "a//b", "a/", std::string("a\0b", 3)};
    StagingWriter writer(staging);
    ASSERT_TRUE(writer.ok());
    for (const std::string& name : names) {
        std::string error;
        EXPECT_FALSE(writer.makeFolder(name, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        error.clear();
        EXPECT_EQ(writer.createFile(name, error), -1) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_TRUE(fs::is_empty(staging));
    EXPECT_TRUE(fs::is_empty(outside));
}

// A link planted at any depth, leading out or not, is refused and nothing reaches its target,
// also when the writer already holds the folder above it open.
TEST_F(StagingWriterTest, NeverFollowsALinkOnTheWay) {
    struct Row {
        const char* planted;  // folder replaced by a link to `outside`
        const char* entry;
    };
    const Row rows[] = {{"dir", "dir/x.txt"}, {"dir", "dir/sub/x.txt"}, {"dir/sub", "dir/sub/x.txt"}, {"dir/sub", "dir/sub/deeper/x.txt"}};
    for (const Row& row : rows) {
        fs::remove_all(staging);
        fs::create_directories(staging);
        StagingWriter writer(staging);
        std::string error;
        ASSERT_TRUE(writer.makeFolder("dir/sub", error)) << error;
        ASSERT_TRUE(writer.makeFolder("dir", error)) << error;  // held open now
        fs::remove_all(staging + "/" + row.planted);
        fs::create_directory_symlink(outside, staging + "/" + row.planted);
        EXPECT_EQ(writer.createFile(row.entry, error), -1) << row.planted << " / " << row.entry;
        EXPECT_FALSE(writer.makeFolder(std::string(row.entry) + ".d", error)) << row.planted << " / " << row.entry;
        EXPECT_TRUE(fs::is_empty(outside)) << row.planted << " / " << row.entry;
    }
    // The staging folder itself may not be a link either.
    const std::string alias = fixtures().writablePath() + "alias";
    fs::create_directory_symlink(outside, alias);
    EXPECT_FALSE(StagingWriter(alias).ok());
}

TEST_F(StagingWriterTest, AnEntryOverAnExistingFileOrLinkReplacesItAndLeavesTheTargetAlone) {
    spit(outside + "/secret.txt", "secret");
    fs::create_symlink(outside + "/secret.txt", staging + "/x.txt");
    fs::create_symlink(outside + "/missing.txt", staging + "/dangling.txt");
    spit(staging + "/twice.txt", "first");
    StagingWriter writer(staging);
    std::string error;
    for (const char* name : {"x.txt", "dangling.txt", "twice.txt"}) {
        const int fd = writer.createFile(name, error);
        ASSERT_GE(fd, 0) << name << ": " << error;
        ASSERT_TRUE(writeAll(fd, std::string("new ") + name));
        EXPECT_FALSE(fs::is_symlink(staging + "/" + name)) << name;
        EXPECT_EQ(slurp(staging + "/" + name), std::string("new ") + name);
    }
    EXPECT_EQ(slurp(outside + "/secret.txt"), "secret");
    EXPECT_FALSE(fs::exists(outside + "/missing.txt"));
}

TEST_F(StagingWriterTest, FoldersAndFilesClashEitherWay) {
    StagingWriter writer(staging);
    std::string error;
    ASSERT_TRUE(writer.makeFolder("d", error));
    const int fd = writer.createFile("f", error);
    ASSERT_GE(fd, 0) << error;
    ASSERT_TRUE(writeAll(fd, "file"));

    EXPECT_EQ(writer.createFile("d", error), -1);
    EXPECT_EQ(error, "a folder stands where a file is needed");
    EXPECT_EQ(writer.createFile("f/x", error), -1);
    EXPECT_EQ(error, "a link or a file stands where a folder is needed");
    EXPECT_FALSE(writer.makeFolder("f", error));
    EXPECT_TRUE(fs::is_directory(staging + "/d"));
    EXPECT_EQ(slurp(staging + "/f"), "file");
}

TEST_F(StagingWriterTest, ModesIgnoreTheUmaskAndAtMostTwoDescriptorsAreHeld) {
    const mode_t old = ::umask(077);
    // A replaced file's descriptor an earlier test handed over would close while this counts.
    finishLateCloses();
    const int before = openDescriptors();
    {
        StagingWriter writer(staging);
        std::string error;
        // Folders visited out of order, so the held folder changes often.
        for (const char* name : {"a/b/c/1.txt", "a/2.txt", "e/f/3.txt", "a/b/c/4.txt", "a/b/5.txt", "6.txt"}) {
            const int fd = writer.createFile(name, error);
            ASSERT_GE(fd, 0) << name << ": " << error;
            EXPECT_LE(openDescriptors(), before + 3) << name;  // the root, one folder, the file
            ASSERT_TRUE(writeAll(fd, name));
        }
        ASSERT_TRUE(writer.makeFolder("empty/inside", error)) << error;
    }
    ::umask(old);
    EXPECT_EQ(openDescriptors(), before);
    for (const char* dir : {"a", "a/b", "a/b/c", "e", "e/f", "empty", "empty/inside"}) {
        EXPECT_EQ(modeOf(staging + "/" + dir), 0755u) << dir;
    }
    for (const char* file : {"a/b/c/1.txt", "a/2.txt", "e/f/3.txt", "a/b/c/4.txt", "a/b/5.txt", "6.txt"}) {
        EXPECT_EQ(modeOf(staging + "/" + file), 0644u) << file;
        EXPECT_EQ(slurp(staging + "/" + file), file);
    }
}

// A file of the destination replaced between two unpacks: by a link leading out, the second
// unpack is refused and the link's target stays; by a link inside the destination, the link
// itself is replaced and the file it named stays; by a plain file, it is replaced.
TEST_F(StagingWriterTest, FileReplacedBetweenTwoUnpacks) {
    const std::string dest = fixtures().writablePath() + "res/pets";
    const std::string archive = fixtures().zip("a.zip", {{"top.txt", "archive", false, ""}});
    spit(outside + "/secret.txt", "secret");
    struct Row {
        const char* label;
        std::function<void()> replace;
        bool ok;
        const char* top;  // what dest/top.txt reads after
    };
    const Row rows[] = {
        {"LinkOut", [&] { fs::create_symlink(outside + "/secret.txt", dest + "/top.txt"); }, false, "secret"},
        {"LinkInside",
         [&] {
             spit(dest + "/other.txt", "other");
             fs::create_symlink(dest + "/other.txt", dest + "/top.txt");
         },
         true, "archive"},
        {"PlainFile", [&] { spit(dest + "/top.txt", "edited"); }, true, "archive"},
    };
    for (const Row& row : rows) {
        fs::remove_all(dest);
        ASSERT_TRUE(extractAll(archive, dest).ok) << row.label;
        fs::remove(dest + "/top.txt");
        row.replace();
        EXPECT_EQ(extractAll(archive, dest).ok, row.ok) << row.label;
        EXPECT_EQ(slurp(dest + "/top.txt"), row.top) << row.label;
        EXPECT_EQ(fs::is_symlink(dest + "/top.txt"), !row.ok) << row.label;
        EXPECT_EQ(slurp(outside + "/secret.txt"), "secret") << row.label;
        if (fs::exists(dest + "/other.txt")) {
            EXPECT_EQ(slurp(dest + "/other.txt"), "other") << row.label;
        }
    }
}

// An empty destination is replaced by the staged folder in one move: the content arrives, the
// folder keeps its mode, nothing is left next to it; one with files in it is merged.
TEST_F(StagingWriterTest, EmptyDestinationIsTakenOverWholeAndKeepsItsMode) {
    const std::string parent = fixtures().writablePath() + "res";
    const std::string dest = parent + "/pets";
    const std::string archive = fixtures().zip("a.zip", {{"top.txt", "t", false, ""}, {"dir/sub/b.txt", "b", false, ""}});
    fs::create_directories(dest);
    ASSERT_EQ(::chmod(dest.c_str(), 0750), 0);
    const ExtractResult r = extractAll(archive, dest);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.entries, 2u);
    EXPECT_EQ(modeOf(dest), 0750u);
    EXPECT_EQ(modeOf(dest + "/dir/sub"), 0755u);
    EXPECT_EQ(slurp(dest + "/top.txt"), "t");
    EXPECT_EQ(slurp(dest + "/dir/sub/b.txt"), "b");
    std::vector<std::string> besides;
    for (const auto& entry : fs::directory_iterator(parent)) besides.push_back(entry.path().filename().string());
    EXPECT_EQ(besides, std::vector<std::string>{"pets"});

    spit(dest + "/dir/keep.txt", "kept");
    ASSERT_TRUE(extractAll(fixtures().zip("b.zip", {{"dir/new.txt", "n", false, ""}}), dest).ok);
    EXPECT_EQ(slurp(dest + "/dir/keep.txt"), "kept");
    EXPECT_EQ(slurp(dest + "/dir/new.txt"), "n");
    EXPECT_EQ(slurp(dest + "/top.txt"), "t");
}

} // namespace
} // namespace engine::test
