// The harness: fixture tree writers and clean-up, frame driver timing, environment reset.
#include "support/harness/Slurp.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/FixtureTree.h"
#include "support/harness/Reset.h"
#include "support/harness/ScopedTimeZone.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <zlib.h>

namespace engine::test {
namespace {

namespace fs = std::filesystem;


// Assembles four bytes with the highest first, the order PNG uses for lengths, sizes and CRCs: 00
// 00 00 25 gives 37. The cast through uint8_t comes first because char may be signed, and a byte
// such as 0x89 would then spread ones over the higher bits. operator[] does not check the range,
// so the caller must know that at + 3 lies inside s.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

TEST(FixtureTreeTest, LayoutWritersAndCleanup) {
    // Declared outside the block so that the path outlives the tree and can be checked after its
    // destructor has run.
    std::string root;
    {
        FixtureTree tree;
        root = tree.root();
        EXPECT_NE(root.find("engine-fixture-"), std::string::npos);
        EXPECT_TRUE(fs::is_directory(tree.packagedRoot()));
        EXPECT_TRUE(fs::is_directory(tree.writablePath()));
        EXPECT_EQ(tree.writablePath(), tree.sandboxRoot() + "files/");
        const std::string p = tree.json("res/sc/a.sc", "{}");
        EXPECT_EQ(p, tree.packagedRoot() + "res/sc/a.sc");
        EXPECT_EQ(slurp(p), "{}");
        // The explicit length of 2 keeps the leading zero byte; built from the bare literal, the
        // string would stop there and be empty.
        const std::string w = tree.file("x/y.bin", std::string("\0\1", 2), Where::Writable);
        EXPECT_EQ(w, tree.writablePath() + "x/y.bin");
        EXPECT_EQ(slurp(w).size(), 2u);
        // One name for each refused form: absolute, climbing at once, climbing after a harmless
        // first part (a/../../x comes down to ../x), and empty.
        for (const char* bad : {"/etc/passwd", "../x", "a/../../x", ""})
            EXPECT_THROW(tree.file(bad, "z"), std::invalid_argument) << bad;
    }
    EXPECT_FALSE(fs::exists(root));
}

// A test that ends its process skips the tree's destructor; the folder goes at exit all the
// same, and a forked child never removes the trees of its parent.
TEST(FixtureTreeDeathTest, ATreeAliveWhenTheProcessExitsIsRemovedByItsOwnProcessOnly) {
    FixtureTree outer;
    const std::string temporary = outer.root() + "tmp";
    fs::create_directories(temporary);
    const char* before = std::getenv("TMPDIR");
    // Copied, since the pointer from getenv may no longer hold the old value after setenv.
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    // The block runs in a child process. std::exit does not destroy local objects, so inner's
    // destructor is skipped and only clean-up done at process exit can remove the folder. An abort
    // ends the child by a signal and so fails the expected exit code.
    EXPECT_EXIT(
        {
            FixtureTree inner;
            if (!fs::is_directory(inner.writablePath())) std::abort();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    if (before) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_TRUE(fs::is_empty(temporary));
    EXPECT_TRUE(fs::is_directory(outer.writablePath()));
}

TEST(FixtureTreeTest, PngIsValidWithTheAskedSize) {
    FixtureTree tree;
    const std::string png = slurp(tree.png("res/ui/a.png", 37, 5));
    // 57 bytes is a PNG without image data: 8 for the signature, 25 for IHDR, 12 for an empty IDAT
    // and 12 for IEND.
    ASSERT_GT(png.size(), 57u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The width follows 8 bytes of signature, 4 of chunk length and 4 of type, hence offset 16;
    // the height is the next word.
    EXPECT_EQ(be32(png, 16), 37u);
    EXPECT_EQ(be32(png, 20), 5u);
    // Every chunk's CRC holds, and IDAT inflates to one filtered row per line.
    size_t at = 8;
    std::string idat;
    // A chunk takes 12 bytes besides its data: length, type and CRC. Stopping when fewer remain
    // keeps the read of the length inside the string.
    while (at + 12 <= png.size()) {
        const uint32_t len = be32(png, at);
        // The CRC covers the type and the data but not the length, so the slice starts 4 bytes
        // into the chunk.
        const std::string typeAndData = png.substr(at + 4, 4 + len);
        EXPECT_EQ(be32(png, at + 8 + len),
                  crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size())));
        // PNG may spread one zlib stream over several IDAT chunks, so their data is joined before
        // inflating.
        if (typeAndData.substr(0, 4) == "IDAT") idat += typeAndData.substr(4);
        at += 12 + len;
    }
    EXPECT_EQ(at, png.size());
    // A row is one filter byte plus 37 pixels of 4 bytes, 149 in all, and five rows make 745. The
    // 16 spare bytes let a slightly longer stream inflate and show up as a wrong rawLen.
    std::string raw(5 * (37 * 4 + 1) + 16, '\x7f');
    uLongf rawLen = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLen, reinterpret_cast<const Bytef*>(idat.data()),
                         idat.size()),
              Z_OK);
    EXPECT_EQ(rawLen, 5u * (37 * 4 + 1));
    EXPECT_THROW(tree.png("bad.png", 0, 3), std::invalid_argument);
}

TEST(ScopedTimeZoneTest, PinsAndRestoresTheZone) {
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    {
        // The string spells out its own rules, so no zone database is needed. POSIX counts offsets
        // westward: CET-1 is one hour ahead of UTC, and CEST one more from the last Sunday of
        // March to the last of October. Noon UTC thus reads 14 in July and 13 in January.
        ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
        const time_t summer = 1719835200; // 2024-07-01 12:00 UTC
        std::tm local{};
        localtime_r(&summer, &local);
        EXPECT_EQ(local.tm_hour, 14);
        const time_t winter = 1704110400; // 2024-01-01 12:00 UTC
        localtime_r(&winter, &local);
        EXPECT_EQ(local.tm_hour, 13);
    }
    const char* after = std::getenv("TZ");
    EXPECT_EQ(after ? std::string(after) : std::string(), saved);
    // The comparison above turns an unset TZ into an empty string, so the difference between unset
    // and empty is checked separately.
    EXPECT_EQ(after == nullptr, before == nullptr);
}

class EnvTest : public EngineEnv {};

TEST_F(EnvTest, StartsFromTheFixedState) {
    EXPECT_TRUE(clock::isManual());
    EXPECT_EQ(clock::now(), clock::kManualStart);
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), Size(1024, 768));
    // Taking the first number after this seed gives the value to compare with; the test passes
    // only if SetUp seeds the generator the same way.
    random::seed(12345);
    const uint32_t expected = random::next();
    resetAll();
    EngineEnv::SetUp(); // a second set-up reseeds
    EXPECT_EQ(random::next(), expected);
}

TEST_F(EnvTest, FrameDriverStepsAndMovesTheWallClock) {
    EXPECT_FLOAT_EQ(frames().dt(), 1.f / 30);
    EXPECT_EQ(frames().runFor(1.0), 30);
    EXPECT_NEAR(clock::now() - clock::kManualStart, 1.0, 1e-5);
    // With the link off, a step of five seconds leaves the wall clock at 1.0. Advancing the clock
    // directly still works, so 1 + 181 gives 182.
    frames().linkWallClock(false);
    frames().step(5.f);
    EXPECT_NEAR(clock::now() - clock::kManualStart, 1.0, 1e-5);
    frames().clock().advance(181);
    EXPECT_NEAR(clock::now() - clock::kManualStart, 182.0, 1e-5);
    int n = 0;
    EXPECT_TRUE(frames().runUntil([&] { return ++n >= 4; }, 10));
    EXPECT_FALSE(frames().runUntil([] { return false; }, 3));
}

TEST_F(EnvTest, ResetAllLeavesNothingForTheNextTest) {
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    frames().step();
    // This reference keeps the scene alive through resetAll so that it can still be inspected. A
    // count of 1 at the end shows that the others were given up.
    scene->retain();
    int ran = 0;
    // No frame runs between queueing and the reset, so ran can stay 0 only if resetAll drops the
    // queue; the step after it would run a leftover.
    Director::getInstance()->getScheduler()->performFunctionInMainThread([&] { ++ran; });
    Director::getInstance()->getScheduler()->setTimeScale(0.f);
    NotificationCenter::getInstance();
    resetAll();
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_EQ(Director::getInstance()->getScheduler()->getTimeScale(), 1.f);
    EXPECT_EQ(Director::getInstance()->getScheduler()->pendingMainThreadFunctions(), 0u);
    EXPECT_EQ(NotificationCenter::peekInstance(), nullptr);
    frames().step();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    scene->release();
}

TEST_F(EnvTest, ExceptionsInCallbacksFailTheTest) {
    // The exception must be caught inside mainLoop and reported as a test failure with its text;
    // if it escaped, this macro would not count it.
    EXPECT_NONFATAL_FAILURE(
        {
            Director::getInstance()->getScheduler()->performFunctionInMainThread(
                [] { throw std::runtime_error("kaboom"); });
            Director::getInstance()->mainLoop(0.f);
        },
        "kaboom");
}

} // namespace
} // namespace engine::test
