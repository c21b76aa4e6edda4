// The object pool: size classes, reuse in address order, caches handing back, threads, and Ref's use of it.
#include "engine/base/ObjectPool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace engine {
namespace {

using pool::Cache;
using pool::Depot;

TEST(ObjectPoolTest, BlocksOfOneClassAreReusedAndOthersNeverOverlap) {
    struct Case {
        std::size_t size;
        std::size_t sameClassAs; // another size that shares the class
    };
    const Case cases[] = {{1, 16}, {16, 1}, {17, 32}, {100, 112}, {1000, 993}, {1024, 1009}};
    Depot depot;
    Cache cache(depot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        void* a = cache.allocate(c.size);
        void* b = cache.allocate(c.size);
        ASSERT_NE(a, b);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % pool::kGrain, 0u);
        // Whole blocks are usable: filling one leaves its neighbour intact.
        std::memset(b, 0x5a, c.size);
        std::memset(a, 0xa5, c.size);
        EXPECT_EQ(static_cast<unsigned char*>(b)[c.size - 1], 0x5a);
        cache.deallocate(a, c.size);
        EXPECT_EQ(cache.freeBlocks(c.sameClassAs), 1u);
        EXPECT_EQ(cache.allocate(c.sameClassAs), a); // the class's freed block comes back
        void* other = cache.allocate(c.size + pool::kGrain > pool::kMaxBlock ? 1 : c.size + pool::kGrain);
        EXPECT_NE(other, a);
        EXPECT_NE(other, b);
    }
}

TEST(ObjectPoolTest, ManyFreedBlocksComeBackInAddressOrder) {
    Depot depot;
    Cache cache(depot);
    std::vector<void*> blocks;
    for (int i = 0; i < 300; ++i) blocks.push_back(cache.allocate(200));
    std::vector<void*> scrambled = blocks;
    std::shuffle(scrambled.begin(), scrambled.end(), std::mt19937(7));
    for (void* b : scrambled) cache.deallocate(b, 200);
    std::vector<void*> again;
    for (int i = 0; i < 300; ++i) again.push_back(cache.allocate(200));
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(again, blocks);
    // A short list is taken as it was freed, newest first.
    cache.deallocate(again[3], 200);
    cache.deallocate(again[1], 200);
    EXPECT_EQ(cache.allocate(200), again[1]);
    EXPECT_EQ(cache.allocate(200), again[3]);
}

TEST(ObjectPoolTest, AnEndingCacheLeavesItsBlocksAndRoomToTheNextOne) {
    Depot depot;
    std::set<void*> freed;
    void* carved = nullptr;
    {
        Cache first(depot);
        for (int i = 0; i < 10; ++i) freed.insert(first.allocate(48));
        for (void* b : freed) first.deallocate(b, 48);
        carved = first.allocate(64); // its room goes on after this block
    }
    Cache second(depot);
    std::set<void*> taken;
    for (int i = 0; i < 10; ++i) taken.insert(second.allocate(48));
    EXPECT_EQ(taken, freed);
    EXPECT_EQ(second.allocate(64), static_cast<char*>(carved) + 64);
    // A thread whose cache is gone goes through the depot itself.
    void* late = depot.allocate(48);
    depot.deallocate(late, 48);
    EXPECT_EQ(depot.allocate(48), late);
}

TEST(ObjectPoolTest, BlocksOfWholeLinesStartOnALineAndTheSkippedBytesAreReused) {
    Depot depot;
    Cache cache(depot);
    for (std::size_t size : {64, 128, 192, 1024}) {
        SCOPED_TRACE(size);
        auto* small = static_cast<char*>(cache.allocate(16)); // leaves the room off a line
        auto* lined = static_cast<char*>(cache.allocate(size));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lined) % pool::kLine, 0u);
        // What lay between is handed out again, as a block of its own size.
        const std::size_t skipped = static_cast<std::size_t>(lined - small) - 16;
        ASSERT_LT(skipped, pool::kLine);
        if (skipped > 0) {
            EXPECT_EQ(cache.freeBlocks(skipped), 1u);
            EXPECT_EQ(cache.allocate(skipped), small + 16);
        }
        // The same for a thread whose cache is gone, served by the depot itself.
        auto* fromDepot = static_cast<char*>(depot.allocate(16));
        auto* linedFromDepot = static_cast<char*>(depot.allocate(size));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(linedFromDepot) % pool::kLine, 0u);
        if (linedFromDepot - fromDepot > 16) EXPECT_EQ(depot.allocate(std::size_t(linedFromDepot - fromDepot) - 16), fromDepot + 16);
    }
    // Other sizes keep to the grain and skip nothing.
    auto* first = static_cast<char*>(cache.allocate(16));
    EXPECT_EQ(static_cast<char*>(cache.allocate(100)), first + 16);
}

// Blocks made on one thread and freed on another, by several threads at once: no block is
// handed out twice while in use (each keeps the stamp its owner wrote).
TEST(ObjectPoolTest, RoomsAreCutInOrderFromAlignedArenas) {
    // A big scene's objects then share few, large pages: each arena is aligned to its size,
    // so the system can back it with huge pages, and fills before the next one is taken.
    constexpr std::size_t perArena = pool::kArenaBytes / pool::kChunkBytes;
    Depot depot;
    std::vector<std::pair<char*, char*>> rooms;
    for (std::size_t i = 0; i < 2 * perArena; ++i) rooms.push_back(depot.room());
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<std::size_t>(rooms[i].second - rooms[i].first), pool::kChunkBytes);
        if (i % perArena == 0) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(rooms[i].first) % pool::kArenaBytes, 0u);
        } else {
            EXPECT_EQ(rooms[i].first, rooms[i - 1].second);
        }
        // Writable to the last byte.
        rooms[i].first[0] = 1;
        rooms[i].second[-1] = 1;
    }
}

TEST(ObjectPoolTest, BlocksCrossThreadsAndAreNeverHandedOutTwice) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::mutex mutex;
    std::deque<std::pair<std::uint64_t*, std::uint64_t>> handed; // a block and its stamp
    std::atomic<int> corrupt{0};
    auto release = [&](std::pair<std::uint64_t*, std::uint64_t> entry) {
        if (entry.first[0] != entry.second) ++corrupt;
        pool::deallocate(entry.first, std::size_t(entry.first[1]));
    };
    auto work = [&](int id) {
        std::vector<std::pair<std::uint64_t*, std::uint64_t>> mine;
        for (int i = 0; i < kRounds; ++i) {
            const std::size_t size = 16 + std::size_t((i * 7 + id) % 40) * 16;
            auto* block = static_cast<std::uint64_t*>(pool::allocate(size));
            const std::uint64_t stamp = (std::uint64_t(id) << 32) | std::uint64_t(i);
            block[0] = stamp;
            block[1] = size;
            if (i % 3 == 0) {
                std::lock_guard<std::mutex> lock(mutex);
                handed.emplace_back(block, stamp);
            } else {
                mine.emplace_back(block, stamp);
            }
            if (mine.size() > 50) {
                release(mine.front());
                mine.erase(mine.begin());
            }
            std::pair<std::uint64_t*, std::uint64_t> theirs{nullptr, 0};
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (handed.size() > 20) {
                    theirs = handed.front();
                    handed.pop_front();
                }
            }
            if (theirs.first) release(theirs);
        }
        for (auto& entry : mine) release(entry);
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < kThreads; ++id) threads.emplace_back(work, id);
    for (auto& t : threads) t.join();
    for (auto& entry : handed) release(entry);
    EXPECT_EQ(corrupt.load(), 0);
}

class Sized : public Ref {
public:
    char payload[40] = {};
};

class alignas(64) Lined : public Ref {
public:
    char payload[100] = {};
};

TEST(ObjectPoolTest, RefObjectsUseThePoolExceptUnderTheSanitizers) {
    auto* first = new Sized();
    const std::size_t before = pool::freeBlocksOfThisThread(sizeof(Sized));
    first->release();
#if ENGINE_OBJECT_POOL
    EXPECT_EQ(pool::freeBlocksOfThisThread(sizeof(Sized)), before + 1);
#else
    EXPECT_EQ(pool::freeBlocksOfThisThread(sizeof(Sized)), 0u); // each object is the sanitizer's
    EXPECT_EQ(before, 0u);
#endif
    auto* second = new (std::nothrow) Sized();
    ASSERT_NE(second, nullptr);
#if ENGINE_OBJECT_POOL
    EXPECT_EQ(pool::freeBlocksOfThisThread(sizeof(Sized)), before);
#endif
    second->release();
    // Types aligned to a line, plain and nothrow: aligned, and from the pool.
    for (const bool nothrow : {false, true}) {
        SCOPED_TRACE(nothrow);
        Lined* lined = nothrow ? new (std::nothrow) Lined() : new Lined();
        ASSERT_NE(lined, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lined) % alignof(Lined), 0u);
        const std::size_t freeBefore = pool::freeBlocksOfThisThread(sizeof(Lined));
        lined->release();
#if ENGINE_OBJECT_POOL
        EXPECT_EQ(pool::freeBlocksOfThisThread(sizeof(Lined)), freeBefore + 1);
#else
        EXPECT_EQ(freeBefore, 0u); // each object is the sanitizer's
#endif
    }
}

} // namespace
} // namespace engine
