// Log, clocks, the two random generators and the main-thread check.
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "support/harness/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/time.h>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Tests services whose state is shared by the whole process: the log and its listeners, the
// switchable clock, two independent random generators and the main-thread claim. Because that
// state outlives a test, the random tests seed before they compare, and the log and clock tests
// switch standard error and the manual clock back on before they end.
TEST(LogTest, OneLinePerCallFromAnyThread) {
    test::LogCapture logs;
    log("a %d\nb\n", 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) log("worker %d line %d", t, i);
        });
    for (auto& th : threads) th.join();
    const auto lines = logs.lines();
    // One line from the first call plus 4 threads times 50. The inner newline became a space and
    // the trailing one was dropped.
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[0], "a 1 b");
    EXPECT_EQ(logs.count("worker 3 line"), 50);
}

// Listeners run outside the log's lock: one may log itself and may remove itself.
TEST(LogTest, AListenerMayLogAndRemoveItself) {
    test::LogCapture logs;
    int handle = 0;
    int calls = 0;
    // Captured by reference because the handle is assigned only after the listener has been added.
    handle = addLogListener([&](const std::string& line) {
        ++calls;
        // The echo reads "echo of first", which does not match again, so the nested call ends
        // after one step.
        if (line == "first") log("echo of %s", line.c_str());
        if (line == "last") removeLogListener(handle);
    });
    log("first");
    log("last");
    log("after");
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"first", "echo of first", "last", "after"}));
    EXPECT_EQ(calls, 3) << "first, its echo, last; nothing after its removal";
}

// With standard error off and no listener the log drops its lines unformatted; whoever listens
// next hears every line again, from any thread, and so does standard error once back on.
TEST(LogTest, AfterASilentStretchTheNextListenerHearsAgain) {
    setLogToStderr(false);
    log("nobody hears %d", 1);
    logLine("nor this");
    {
        test::LogCapture first;
        log("one %d", 1);
        EXPECT_EQ(first.lines(), std::vector<std::string>{"one 1"});
    }
    log("gap");
    {
        test::LogCapture second;
        std::thread([] { log("two %s", "from a worker"); }).join();
        EXPECT_EQ(second.lines(), std::vector<std::string>{"two from a worker"});
        // Switched on while the second capture still listens; once that capture ends, standard
        // error alone must keep the log active.
        setLogToStderr(true);
    }
    testing::internal::CaptureStderr();
    log("three");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "three\n");
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    clock::useManual();
    EXPECT_EQ(clock::now(), 1704067200.0);
    EXPECT_EQ(clock::time(), 1704067200);
    clock::advance(1.25);
    // 1.25 is exact in binary, so it splits into one second and 250000 microseconds with no
    // rounding.
    timeval tv{};
    ASSERT_EQ(clock::gettimeofday(&tv), 0);
    EXPECT_EQ(tv.tv_sec, 1704067201);
    EXPECT_EQ(tv.tv_usec, 250000);
    EXPECT_EQ(clock::nowMillis(), 1704067201250);
    EXPECT_EQ(clock::gettimeofday(nullptr), -1);
    clock::set(100.999);
    // The fraction is cut off, not rounded: 100.999 gives 100.
    EXPECT_EQ(clock::time(), 100);
    clock::useSystem();
    EXPECT_GT(clock::now(), 1704067200.0);
    // Leaves the manual clock in place so that later tests do not run on real time.
    clock::useManual();
}

TEST(RandomTest, SeededSequenceIsTheStandardMt19937) {
    random::seed(5489u);
    EXPECT_EQ(random::next(), 3499211612u); // the standard's first mt19937 output for the default seed
    random::seed(12345);
    const uint32_t first = random::next();
    random::seed(12345);
    EXPECT_EQ(random::next(), first);
    random::seed(12345);
    // One 32-bit output divided by 2^32, so the result can be 0 but never reaches 1.
    EXPECT_DOUBLE_EQ(random::random01(), first / 4294967296.0);
}

TEST(RandomTest, RandomIntIsInclusiveAndSafeAtTheExtremes) {
    random::seed(1);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = random::randomInt(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
        sawMin |= v == 3;
        sawMax |= v == 6;
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(random::randomInt(5, 5), 5);
    // With reversed bounds the first argument is returned.
    EXPECT_EQ(random::randomInt(9, 2), 9);
    random::seed(7);
    const uint32_t raw = random::next();
    random::seed(7);
    // The full range has 2^32 values, one more than 32 bits can hold, so the raw output serves as
    // the offset. Adding in 64 bits avoids signed overflow: raw 0 gives INT32_MIN and 4294967295
    // gives INT32_MAX.
    EXPECT_EQ(random::randomInt(INT32_MIN, INT32_MAX), static_cast<int>(static_cast<int64_t>(INT32_MIN) + raw));
}

TEST(Rand48Test, MatchesLibcForSeveralSeeds) {
    for (long seed : {0L, 1L, 12345L, -1L, 0x7fffffffL, 1704067200L}) {
        SCOPED_TRACE(seed);
        ::srand48(seed);
        rand48::srand48(seed);
        for (int i = 0; i < 20; ++i) {
            // Alternating the two calls shows that both advance one shared sequence, as they do in
            // libc.
            ASSERT_EQ(rand48::lrand48(), ::lrand48());
            ASSERT_EQ(rand48::drand48(), ::drand48());
        }
    }
}

TEST(Rand48Test, ReseedingNeverDisturbsRandom01) {
    random::seed(99);
    const double a1 = random::random01();
    const double a2 = random::random01();
    random::seed(99);
    EXPECT_EQ(random::random01(), a1);
    rand48::srand48(42);
    rand48::lrand48();
    // Must be the second value of the seed 99 sequence, although the other generator was seeded
    // and used in between.
    EXPECT_EQ(random::random01(), a2);
}

TEST(MainThreadDeathTest, AnotherThreadAbortsNamingTheOperation) {
    claimMainThread();
    EXPECT_TRUE(isMainThread());
    EXPECT_DEATH(
        {
            std::thread([] { assertMainThread("Probe::operation"); }).join();
        },
        "Probe::operation");
    // Starts as true so that the false below can only come from the thread.
    bool other = true;
    std::thread([&] { other = isMainThread(); }).join();
    EXPECT_FALSE(other);
}

} // namespace
} // namespace engine
