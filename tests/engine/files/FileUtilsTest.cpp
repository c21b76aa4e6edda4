// FileUtils: search-path order and remembered answers, reading, and the sandbox rules for every write.
#include "support/harness/Slurp.h"
#include "support/harness/OpenDescriptors.h"
#include "support/harness/ScopedFileSizeLimit.h"
#include "engine/files/FileUtils.h"
#include "engine/files/LateClose.h"
#include "engine/archive/SafeExtract.h"

#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <cstdio>
#include <thread>

namespace engine::test {
namespace {

namespace fs = std::filesystem;


std::vector<std::string> listing(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        out.push_back(fs::relative(it->path(), dir).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class FileUtilsTest : public EngineEnv {
protected:
    FileUtilsTest() { withView(false); }
    FileUtils& files() { return *FileUtils::getInstance(); }
    std::string writable() { return fixtures().writablePath(); }
};

TEST_F(FileUtilsTest, WritableCopyWinsAtOnceWhenItsFolderComesFirst) {
    fixtures().file("res/sc/table.sc", "packaged");
    EXPECT_EQ(files().getStringFromFile("res/sc/table.sc"), "packaged");

    files().setSearchPaths({writable()});
    EXPECT_EQ(files().getStringFromFile("res/sc/table.sc"), "packaged");
    // A download lands after the name was resolved once: nothing cached may hide it.
    fixtures().file("res/sc/table.sc", "downloaded", Where::Writable);
    EXPECT_EQ(files().fullPathForFilename("res/sc/table.sc"), writable() + "res/sc/table.sc");
    EXPECT_EQ(files().getStringFromFile("res/sc/table.sc"), "downloaded");
    fs::remove(writable() + "res/sc/table.sc");
    EXPECT_EQ(files().getStringFromFile("res/sc/table.sc"), "packaged");

    // Appended at the end, the writable folder comes after the packaged root and loses.
    fixtures().file("res/sc/table.sc", "downloaded", Where::Writable);
    files().setSearchPaths({});
    files().addSearchPath(writable());
    EXPECT_EQ(files().getStringFromFile("res/sc/table.sc"), "packaged");
    files().addSearchPath(writable(), true);
    EXPECT_EQ(files().getStringFromFile("res/sc/table.sc"), "downloaded");
}

// A folder added at the end keeps every earlier answer and adds its own names at once, also
// those that were looked for in vain before, in folders found missing then.
TEST_F(FileUtilsTest, FolderAddedLastAnswersItsOwnNamesAndShadowsNothing) {
    const std::string extra = writable() + "pets/one/";
    fixtures().file("res/a.sc", "packaged");
    fixtures().file("pets/one/res/a.sc", "extra", Where::Writable);
    fixtures().file("pets/one/res/b.sc", "extra", Where::Writable);
    fixtures().file("pets/one/sub/c.sc", "extra", Where::Writable);
    files().setSearchPaths({writable()});
    EXPECT_EQ(files().fullPathForFilename("res/a.sc"), fixtures().packagedRoot() + "res/a.sc");
    EXPECT_EQ(files().fullPathForFilename("res/b.sc"), "");
    EXPECT_FALSE(files().isFileExist("sub/c.sc"));

    const uint64_t before = files().searchGeneration();
    for (int round = 0; round < 2; ++round) {  // the second adds the same folder again
        files().addSearchPath(extra);
        EXPECT_EQ(files().fullPathForFilename("res/a.sc"), fixtures().packagedRoot() + "res/a.sc") << round;
        EXPECT_EQ(files().fullPathForFilename("res/b.sc"), extra + "res/b.sc") << round;
        EXPECT_TRUE(files().isFileExist("sub/c.sc")) << round;
    }
    const std::vector<std::string> paths = files().getSearchPaths();
    EXPECT_EQ(paths.back(), extra);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), extra), 1) << "a folder already searched is not added again";
    // A miss may have become a find: caches of misses see the generation move.
    const uint64_t once = files().searchGeneration();
    EXPECT_NE(once, before);
    files().addSearchPath(extra);
    EXPECT_EQ(files().searchGeneration(), once) << "adding it again changes nothing";
}

// Where a name was found is remembered; every way the game adds files to a searched folder
// makes the next lookup search again, so a new copy in an earlier folder wins at once.
TEST_F(FileUtilsTest, RememberedAnswersGiveWayToEveryChangeOfTheSearchedFolders) {
    const std::string w = writable();
    const std::string packaged = fixtures().packagedRoot() + "res/t.sc";
    struct Row {
        const char* label;
        std::function<void()> addCopy;  // puts res/t.sc into the writable folder
    };
    const Row rows[] = {
        {"Write", [&] { ASSERT_TRUE(files().writeStringToFile("new", w + "res/t.sc")); }},
        {"Rename",
         [&] {
             std::ofstream(w + "res/elsewhere.sc") << "new";
             ASSERT_TRUE(files().renameFile(w + "res/elsewhere.sc", w + "res/t.sc"));
         }},
        {"Extraction", [&] { ASSERT_TRUE(extractAll(fixtures().zip("t.zip", {{"t.sc", "new", false, ""}}), w + "res").ok); }},
        {"AnnouncedByHand",
         [&] {
             std::ofstream(w + "res/t.sc") << "new";
             files().filesChanged();
         }},
    };
    for (const Row& row : rows) {
        fs::remove_all(w + "res");
        fs::create_directories(w + "res");
        fixtures().file("res/t.sc", "old");
        files().setSearchPaths({w});
        EXPECT_EQ(files().fullPathForFilename("res/t.sc"), packaged) << row.label;
        EXPECT_TRUE(files().isFileExist("res/t.sc")) << row.label;
        row.addCopy();
        EXPECT_EQ(files().fullPathForFilename("res/t.sc"), w + "res/t.sc") << row.label;
        EXPECT_EQ(files().getStringFromFile("res/t.sc"), "new") << row.label;
    }

    // A copy that arrives past the service and unannounced stays hidden behind the
    // remembered answer: that is what the remembering saves, and why filesChanged() exists.
    fs::remove_all(w + "res");
    fs::create_directories(w + "res");
    EXPECT_EQ(files().fullPathForFilename("res/t.sc"), packaged);
    std::ofstream(w + "res/t.sc") << "new";
    EXPECT_EQ(files().fullPathForFilename("res/t.sc"), packaged);
    files().filesChanged();
    EXPECT_EQ(files().fullPathForFilename("res/t.sc"), w + "res/t.sc");

    // A remembered path is checked for its kind: a file turned into a folder is no file.
    fs::remove(w + "res/t.sc");
    fs::create_directories(w + "res/t.sc");
    EXPECT_EQ(files().fullPathForFilename("res/t.sc"), w + "res/t.sc");
    EXPECT_TRUE(files().isFileExist("res/t.sc"));  // the packaged file, found by a new search
    EXPECT_EQ(files().getStringFromFile("res/t.sc"), "old");
    fs::remove(fixtures().packagedRoot() + "res/t.sc");
    EXPECT_FALSE(files().isFileExist("res/t.sc"));
}

// A search skips the search paths where the name's folder was found missing; every way the
// game makes that folder must end the skipping, so a copy in it wins at once.
TEST_F(FileUtilsTest, FoldersFoundMissingAreSearchedAgainOnceTheyCanExist) {
    const std::string w = writable();
    const std::string packaged = fixtures().packagedRoot();
    struct Row {
        const char* label;
        std::function<void()> addCopy;  // puts res/a/two.sc into the writable folder, making res/a
    };
    const Row rows[] = {
        {"Write",
         [&] {
             ASSERT_TRUE(files().createDirectory(w + "res/a"));
             ASSERT_TRUE(files().writeStringToFile("new", w + "res/a/two.sc"));
         }},
        {"Extraction",
         [&] { ASSERT_TRUE(extractAll(fixtures().zip("a.zip", {{"two.sc", "new", false, ""}}), w + "res/a").ok); }},
        {"AnnouncedByHand",
         [&] {
             fs::create_directories(w + "res/a");
             std::ofstream(w + "res/a/two.sc") << "new";
             files().filesChanged();
         }},
    };
    fixtures().file("res/a/one.sc", "old");
    fixtures().file("res/a/two.sc", "old");
    for (const Row& row : rows) {
        fs::remove_all(w + "res");
        files().setSearchPaths({w});
        // Two names of the folder: the second is answered with the folder known missing.
        EXPECT_EQ(files().fullPathForFilename("res/a/one.sc"), packaged + "res/a/one.sc") << row.label;
        EXPECT_EQ(files().fullPathForFilename("res/a/two.sc"), packaged + "res/a/two.sc") << row.label;
        row.addCopy();
        EXPECT_EQ(files().fullPathForFilename("res/a/two.sc"), w + "res/a/two.sc") << row.label;
        EXPECT_EQ(files().getStringFromFile("res/a/two.sc"), "new") << row.label;
    }

    fs::remove_all(w + "res");
    files().filesChanged();
    EXPECT_EQ(files().fullPathForFilename("res/a/one.sc"), packaged + "res/a/one.sc");
    // Made past the service and unannounced: a name found nowhere else is still found, since
    // misses are searched in full...
    fs::create_directories(w + "res/a/deeper");
    std::ofstream(w + "res/a/only.sc") << "only";
    std::ofstream(w + "res/a/deeper/only.sc") << "only";
    EXPECT_EQ(files().fullPathForFilename("res/a/only.sc"), w + "res/a/only.sc");
    EXPECT_TRUE(files().isFileExist("res/a/deeper/only.sc"));
    // ...while a copy shadowing a packaged one stays hidden until the change is announced.
    files().fullPathForFilename("res/a/two.sc");
    fs::remove_all(w + "res");
    files().filesChanged();
    EXPECT_EQ(files().fullPathForFilename("res/a/one.sc"), packaged + "res/a/one.sc");
    fs::create_directories(w + "res/a");
    std::ofstream(w + "res/a/two.sc") << "new";
    EXPECT_EQ(files().fullPathForFilename("res/a/two.sc"), packaged + "res/a/two.sc");
    files().filesChanged();
    EXPECT_EQ(files().fullPathForFilename("res/a/two.sc"), w + "res/a/two.sc");

    // A folder below a missing one, a file where a folder is looked for, and names with steps
    // back are no folders found missing to skip.
    fs::remove_all(w + "res");
    std::ofstream(w + "res") << "a file";
    files().filesChanged();
    fixtures().file("res/a/b/c.sc", "old");
    EXPECT_EQ(files().fullPathForFilename("res/a/b/c.sc"), packaged + "res/a/b/c.sc");
    EXPECT_EQ(files().fullPathForFilename("res/a/b/../one.sc"), packaged + "res/a/b/../one.sc");
    fs::remove(w + "res");
    fs::create_directories(w + "res/a/b");
    std::ofstream(w + "res/a/b/c.sc") << "new";
    files().filesChanged();
    EXPECT_EQ(files().fullPathForFilename("res/a/b/c.sc"), w + "res/a/b/c.sc");
}

// "Plainly inside" is the sandbox check with no link on the way: a link that stays inside
// passes the check but not this, and nothing the check refuses passes.
TEST_F(FileUtilsTest, PlainlyInsideMeansInsideWithNoLinkOnTheWay) {
    const std::string w = writable();
    fs::create_directories(w + "real/sub");
    fs::create_directories(fixtures().root() + "outside");
    fs::create_directory_symlink(w + "real", w + "alias");
    fs::create_directory_symlink(fixtures().root() + "outside", w + "out");
    struct Row {
        std::string path;
        bool inside;
        bool plainly;
    };
    const Row rows[] = {
        {w + "real/sub/x.txt", true, true},
        {w + "missing/deeper/x.txt", true, true},
        {w + "alias/x.txt", true, false},
        {w + "alias", true, false},
        {w + "out/x.txt", false, false},
        {fixtures().sandboxRoot(), false, false},
        {w, false, false},
        {fixtures().root() + "outside/x.txt", false, false},
        {"relative/x.txt", false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(files().isInsideSandbox(row.path), row.inside) << row.path;
        EXPECT_EQ(files().isPlainlyInsideSandbox(row.path), row.plainly) << row.path;
    }
}

TEST_F(FileUtilsTest, SearchPathListKeepsThePackagedRootLast) {
    const std::string root = fixtures().packagedRoot();
    EXPECT_EQ(files().getSearchPaths(), std::vector<std::string>{root});

    files().setSearchPaths({"res/extra", "/abs/dir", ""});
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{root + "res/extra/", "/abs/dir/", root}));

    files().setSearchPaths({root, "later"});
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{root, root + "later/"}));

    files().addSearchPath("front", true);
    files().addSearchPath("/back");
    EXPECT_EQ(files().getSearchPaths(),
              (std::vector<std::string>{root + "front/", root, root + "later/", "/back/"}));
}

TEST_F(FileUtilsTest, ResolvesFilesAndFoldersApart) {
    const std::string a = fixtures().file("res/a.txt", "a");
    fixtures().file("res/dir/b.txt", "b");

    EXPECT_TRUE(files().isFileExist("res/a.txt"));
    EXPECT_FALSE(files().isFileExist("res/dir"));
    EXPECT_TRUE(files().isDirectoryExist("res/dir"));
    EXPECT_TRUE(files().isDirectoryExist("res/dir/"));
    EXPECT_FALSE(files().isDirectoryExist("res/a.txt"));
    EXPECT_EQ(files().fullPathForFilename("res/missing.txt"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_EQ(files().fullPathForFilename(a), a);
    EXPECT_EQ(files().fullPathForFilename(fixtures().root() + "missing"), "");

    EXPECT_EQ(files().fullPathFromRelativeFile("b.png", "/x/y/sheet.plist"), "/x/y/b.png");
    EXPECT_EQ(files().fullPathFromRelativeFile("/abs.png", "/x/y/sheet.plist"), "/abs.png");
    EXPECT_EQ(files().fullPathFromRelativeFile("b.png", "sheet.plist"), "b.png");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBytes) {
    const std::string bytes("a\0b\xff\n", 5);
    fixtures().file("res/bin.dat", bytes);
    fixtures().file("res/folder/x", "x");

    const Data data = files().getDataFromFile("res/bin.dat");
    EXPECT_EQ(std::string(data.view()), bytes);
    EXPECT_EQ(files().getStringFromFile("res/bin.dat"), bytes);
    EXPECT_EQ(files().getFileSize("res/bin.dat"), 5);

    EXPECT_TRUE(files().getDataFromFile("res/none").isNull());
    EXPECT_EQ(files().getStringFromFile("res/none"), "");
    EXPECT_EQ(files().getFileSize("res/none"), -1);
    EXPECT_TRUE(files().getDataFromFile("res/folder").isNull());
    EXPECT_EQ(files().getFileSize("res/folder"), -1);
}

// A read opens the path without a look first; whatever else stands there, at an absolute path
// or where a remembered file was, is no file and is never waited on.
TEST_F(FileUtilsTest, AReadOfSomethingThatIsNoFileGivesNothingAndNeverWaits) {
    const std::string w = writable();
    files().setSearchPaths({w});
    const std::string packaged = fixtures().file("res/t.sc", "old");
    fixtures().file("res/t.sc", "new", Where::Writable);
    ASSERT_EQ(files().getStringFromFile("res/t.sc"), "new");  // remembered in the writable folder
    fs::remove(w + "res/t.sc");
    ASSERT_EQ(::mkfifo((w + "res/t.sc").c_str(), 0600), 0);
    // A pipe with no writer: an open that waited for one would never return.
    EXPECT_TRUE(files().getDataFromFile(w + "res/t.sc").isNull());
    EXPECT_EQ(files().getStringFromFile("res/t.sc"), "old");  // searched again: the packaged copy
    EXPECT_EQ(files().getStringFromFile(packaged), "old");
    EXPECT_TRUE(files().getDataFromFile(fixtures().root() + "res").isNull());
    EXPECT_TRUE(files().getDataFromFile(std::string("/dev/null\0x", 11)).isNull());
}

// --- the sandbox ---------------------------------------------------------------------------

struct HostilePath {
    const char* label;
    std::function<std::string(const FixtureTree&)> path;
};

class SandboxRefusalTest : public FileUtilsTest, public ::testing::WithParamInterface<HostilePath> {
protected:
    void SetUp() override {
        FileUtilsTest::SetUp();
        outside = fixtures().root() + "outside/";
        fs::create_directories(outside);
        std::ofstream(outside + "keep.txt") << "keep";
        fs::create_directory_symlink(outside, writable() + "out");
        fs::create_directory_symlink(fixtures().root() + "nowhere/deeper", writable() + "dangling");
        fs::create_directory_symlink(fixtures().sandboxRoot(), writable() + "up");
        fixtures().file("inside.txt", "inside", Where::Writable);
        before = listing(fixtures().root());
    }

    // Each operation must refuse with exactly one line and leave the whole tree as it was.
    void expectRefused(const char* op, const std::function<bool()>& call) {
        logs().clear();
        EXPECT_FALSE(call()) << op;
        EXPECT_EQ(logs().count("refused"), 1) << op;
        EXPECT_EQ(listing(fixtures().root()), before) << op;
        EXPECT_EQ(slurp(outside + "keep.txt"), "keep") << op;
    }

    std::string outside;
    std::vector<std::string> before;
};

TEST_P(SandboxRefusalTest, EveryWriteIsRefused) {
    const std::string target = GetParam().path(fixtures());
    const std::string inside = writable() + "inside.txt";
    EXPECT_FALSE(files().isInsideSandbox(target));
    expectRefused("write", [&] { return files().writeStringToFile("evil", target); });
    expectRefused("createDirectory", [&] { return files().createDirectory(target); });
    expectRefused("removeDirectory", [&] { return files().removeDirectory(target); });
    expectRefused("removeFile", [&] { return files().removeFile(target); });
    expectRefused("rename to", [&] { return files().renameFile(inside, target); });
    expectRefused("rename from", [&] { return files().renameFile(target, writable() + "moved.txt"); });
}

const HostilePath kHostilePaths[] = {
    HostilePath{"DotDot", [](const FixtureTree& tree) { return tree.writablePath() + "../../outside/keep.txt"; }},
    HostilePath{"DotDotInTheMiddle", [](const FixtureTree& tree) { return tree.writablePath() + "a/../../../outside/x"; }},
    HostilePath{"AbsoluteOutside", [](const FixtureTree& tree) { return tree.root() + "outside/keep.txt"; }},
    HostilePath{"SiblingWithTheSamePrefix", [](const FixtureTree& tree) { return tree.root() + "sandbox2/x"; }},
    HostilePath{"Relative", [](const FixtureTree&) { return std::string("files/x.txt"); }},
    HostilePath{"SandboxItself", [](const FixtureTree& tree) { return tree.sandboxRoot(); }},
    HostilePath{"SandboxWithoutSlash", [](const FixtureTree& tree) {
                        return tree.sandboxRoot().substr(0, tree.sandboxRoot().size() - 1); }},
    HostilePath{"WritableFolderItself", [](const FixtureTree& tree) { return tree.writablePath(); }},
    HostilePath{"WritableFolderByDot", [](const FixtureTree& tree) { return tree.writablePath() + "./"; }},
    HostilePath{"ThroughLinkOut", [](const FixtureTree& tree) { return tree.writablePath() + "out/keep.txt"; }},
    HostilePath{"LinkOutItself", [](const FixtureTree& tree) { return tree.writablePath() + "out"; }},
    HostilePath{"ThroughDanglingLink", [](const FixtureTree& tree) { return tree.writablePath() + "dangling/x"; }},
    HostilePath{"LinkToTheSandbox", [](const FixtureTree& tree) { return tree.writablePath() + "up"; }},
    HostilePath{"LinkToTheWritableFolder", [](const FixtureTree& tree) { return tree.writablePath() + "up/files"; }},
};

std::string hostileName(const ::testing::TestParamInfo<HostilePath>& row) { return row.param.label; }

INSTANTIATE_TEST_SUITE_P(Paths, SandboxRefusalTest, ::testing::ValuesIn(kHostilePaths), hostileName);

TEST_F(FileUtilsTest, WritesInsideTheSandboxWork) {
    const std::string w = writable();
    fs::create_directories(fixtures().root() + "outside");
    std::ofstream(fixtures().root() + "outside/keep.txt") << "keep";

    EXPECT_TRUE(files().writeStringToFile("b", w + "a/../b.txt"));
    EXPECT_EQ(slurp(w + "b.txt"), "b");
    EXPECT_EQ(fs::status(w + "b.txt").permissions(), fs::perms(0644));

    // The mode must not depend on the umask of the process.
    const mode_t old = ::umask(077);
    EXPECT_TRUE(files().createDirectory(w + "x/y/z"));
    ::umask(old);
    EXPECT_EQ(fs::status(w + "x").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(w + "x/y/z").permissions(), fs::perms(0755));
    EXPECT_TRUE(files().createDirectory(w + "x/y/z"));
    EXPECT_TRUE(files().createDirectory(fixtures().sandboxRoot() + "Documents/photo"));
    EXPECT_FALSE(files().createDirectory(w + "b.txt/sub"));

    // A link inside that stays inside may be used.
    fs::create_directory_symlink(w + "x", w + "alias");
    EXPECT_TRUE(files().writeStringToFile("via", w + "alias/via.txt"));
    EXPECT_EQ(slurp(w + "x/via.txt"), "via");

    EXPECT_TRUE(files().renameFile(w + "b.txt", w + "x/c.txt"));
    EXPECT_EQ(slurp(w + "x/c.txt"), "b");
    EXPECT_FALSE(files().removeFile(w + "b.txt"));
    EXPECT_FALSE(files().removeFile(w + "x"));
    EXPECT_TRUE(files().removeFile(w + "x/c.txt"));

    // Removing a tree removes a link inside it, never what the link points at.
    fs::create_directory_symlink(fixtures().root() + "outside", w + "x/y/out");
    EXPECT_FALSE(files().removeDirectory(w + "x/via.txt"));
    EXPECT_TRUE(files().removeDirectory(w + "x"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(w + "x")));
    EXPECT_EQ(slurp(fixtures().root() + "outside/keep.txt"), "keep");
    EXPECT_FALSE(files().removeDirectory(w + "x"));
}

// Folders written through before are looked at again on every write: a link planted in
// their place later, or a sandbox gone from under the files, is refused.
TEST_F(FileUtilsTest, LinkPlantedWhereAFolderWasWrittenIsRefused) {
    const std::string w = writable();
    const std::string outside = fixtures().root() + "outside";
    fs::create_directories(outside);
    for (const std::string& planted : {w + "d", w + "d/e"}) {
        fs::remove_all(w + "d");
        fs::create_directories(w + "d/e");
        ASSERT_TRUE(files().writeStringToFile("1", w + "d/e/x.txt"));
        fs::remove_all(planted);
        fs::create_directory_symlink(outside, planted);
        EXPECT_FALSE(files().writeStringToFile("evil", w + "d/e/y.txt")) << planted;
        EXPECT_FALSE(files().createDirectory(w + "d/e/sub")) << planted;
        EXPECT_FALSE(files().isInsideSandbox(planted + "/z")) << planted;
        EXPECT_TRUE(fs::is_empty(outside)) << planted;
    }

    const std::string moved = fixtures().root() + "moved-sandbox";
    fs::rename(fixtures().sandboxRoot(), moved);
    EXPECT_FALSE(files().writeStringToFile("lost", w + "lost.txt"));
    fs::rename(moved, fixtures().sandboxRoot());
    EXPECT_FALSE(fs::exists(w + "lost.txt"));
}

TEST_F(FileUtilsTest, WithoutASandboxEveryWriteFails) {
    files().reset();
    files().setDefaultResourceRootPath(fixtures().packagedRoot());
    EXPECT_EQ(files().getWritablePath(), "");
    EXPECT_FALSE(files().isInsideSandbox(writable() + "x.txt"));
    EXPECT_FALSE(files().writeStringToFile("x", writable() + "x.txt"));
    EXPECT_FALSE(files().createDirectory(writable() + "d"));
    EXPECT_EQ(logs().count("no sandbox"), 2);
    EXPECT_FALSE(fs::exists(writable() + "x.txt"));

    files().setSandboxRoot("relative/root");
    EXPECT_EQ(files().getSandboxRoot(), "");
}


TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string path = fixtures().file("res/conf/setting.sc", "{\"old\":true}", Where::Writable);
    {
        ScopedFileSizeLimit limit(64);
        EXPECT_FALSE(files().writeStringToFile(std::string(8192, 'x'), path));
    }
    EXPECT_EQ(slurp(path), "{\"old\":true}");
    EXPECT_EQ(listing(writable() + "res/conf"), std::vector<std::string>{"setting.sc"});  // no temporary left
    EXPECT_EQ(logs().count("cannot write"), 1);

    EXPECT_FALSE(files().writeStringToFile("x", writable() + "no/such/folder/f.txt"));
    EXPECT_FALSE(fs::exists(writable() + "no"));

    EXPECT_TRUE(files().writeStringToFile("{\"new\":true}", path));
    EXPECT_EQ(slurp(path), "{\"new\":true}");
    EXPECT_EQ(listing(writable() + "res/conf"), std::vector<std::string>{"setting.sc"});
}

// A save that replaces a file hands the old one to the background closer: the new bytes are
// there at once, the descriptor held on the old file is the replaced file itself (a link is
// held as the link), and once the closer is done nothing stays open.
TEST_F(FileUtilsTest, AReplacingSaveHasItsBytesAtOnceAndLeavesNothingOpen) {
    const std::string path = writable() + "save.sc";
    finishLateCloses();
    const int before = openDescriptors();
    for (const char* text : {"first", "second", "third"}) {
        ASSERT_TRUE(files().writeStringToFile(text, path));
        EXPECT_EQ(slurp(path), text);
    }
    const int held = holdForReplacement(path);
    ASSERT_GE(held, 0);
    ASSERT_TRUE(files().writeStringToFile("fourth", path));
    struct stat st {};
    ASSERT_EQ(::fstat(held, &st), 0);
    EXPECT_EQ(st.st_nlink, 0u);  // the file the save replaced, no longer in the folder
    closeLater(held);
    fs::create_symlink(path, writable() + "link.sc");
    const int link = holdForReplacement(writable() + "link.sc");
    ASSERT_GE(link, 0);
    ASSERT_EQ(::fstat(link, &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    closeLater(link);
    EXPECT_EQ(holdForReplacement(writable() + "missing.sc"), -1);
    finishLateCloses();
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(slurp(path), "fourth");
}

// Files to close and folders to flush share one queue; both kinds are closed, from any thread.
TEST(LateClose, EveryDescriptorHandedOverFromAnyThreadIsClosed) {
    finishLateCloses();
    const int before = openDescriptors();
    const std::string folder = fs::temp_directory_path().string();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&folder] {
            for (int i = 0; i < 50; ++i) {
                closeLater(::open("/dev/null", O_RDONLY | O_CLOEXEC));
                if (i % 10 == 0) flushFolderLater(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            }
        });
    }
    for (std::thread& t : threads) t.join();
    closeLater(-1);
    flushFolderLater(-1);
    finishLateCloses();
    EXPECT_EQ(openDescriptors(), before);
}

// The closer's thread dies with the process, so exit must wait for the flushes it still holds:
// a handler registered before the first hand-over runs after the closer's own and finds every
// folder closed. Each flush follows a new file, so the disk keeps the closer behind.
TEST(LateCloseDeathTest, ExitWaitsForTheFlushesStillHandedOver) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static std::string folder;
    folder = (fs::temp_directory_path() / ("late-close-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    EXPECT_EXIT(
        {
            static const int before = openDescriptors();
            std::atexit([] {
                const bool allClosed = openDescriptors() == before;
                std::error_code ignored;
                fs::remove_all(folder, ignored);  // the child runs the whole test, making its own
                std::_Exit(allClosed ? 0 : 3);
            });
            for (int i = 0; i < 100; ++i) {
                std::ofstream(folder + "/f" + std::to_string(i)) << i;
                flushFolderLater(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            }
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    fs::remove_all(folder);
}

} // namespace
} // namespace engine::test
