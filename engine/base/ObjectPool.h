// ObjectPool: recycled memory for the engine's many small objects (nodes, listeners, actions, timers).
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

// The address and thread sanitizers must see each object's own allocation and release: a
// recycled block would hide a use after free (or a race on freed memory), which they have
// caught in this project more than once. Under them the pool only forwards to new and delete.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ENGINE_OBJECT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ENGINE_OBJECT_POOL 0
#endif
#endif
#ifndef ENGINE_OBJECT_POOL
#define ENGINE_OBJECT_POOL 1
#endif

namespace engine::pool {

/**
 * Blocks of up to kMaxBlock bytes in classes of kGrain bytes. Each thread frees into and
 * takes from its own lists (no lock, no search, nothing of the neighbours touched), which is
 * what makes tearing down a big scene cheap: the heap's free() looks at each freed block's
 * neighbours and merges them, and with thousands of blocks spread over the heap each of those
 * looks misses the cache. A block may be freed on another thread than the one that took it.
 * Freed blocks are handed out again in address order, a long list of them sorted first: a
 * scene built after a teardown then lies in memory in the order it was made, not in the
 * order the last one was torn down (which, over many rounds, scatters it all over).
 * Memory goes back to the system only when the process ends.
 */
constexpr std::size_t kGrain = 16;
constexpr std::size_t kMaxBlock = 1024;
/** A block whose size is a multiple of a cache line starts on one (the bytes skipped to get
 *  there become a smaller free block): an object laid out by lines, as a node is, then reads
 *  only the lines it means to. */
constexpr std::size_t kLine = 64;
constexpr std::size_t kClasses = kMaxBlock / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;
/** Chunks are cut from arenas of this size, aligned to it and backed by huge pages where the
 *  system offers them: a scene of many thousands of nodes spread over 4 KB pages misses the
 *  address translation cache on nearly every node a touch or a frame walks. */
constexpr std::size_t kArenaBytes = 2 * 1024 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

/** Where caches leave their blocks when they end (a thread that exits), for other caches to
 *  take; it also serves a thread whose own cache is already gone. Thread-safe. */
class Depot {
public:
    Depot() = default;
    /** Frees its arenas: only for a depot whose blocks are all free (tests). */
    ~Depot();
    Depot(const Depot&) = delete;
    Depot& operator=(const Depot&) = delete;

    /** All the depot's free blocks of the class, as a list; null when none. */
    FreeBlock* takeAll(std::size_t cls);
    void put(std::size_t cls, FreeBlock* first, FreeBlock* last);
    /** Fresh room to carve blocks from (at least kMaxBlock bytes): a remainder a cache left,
     *  else a new chunk. */
    std::pair<char*, char*> room();
    void leaveRoom(char* begin, char* end);

    /** The same as a cache's, under the lock (threads whose cache has ended). */
    void* allocate(std::size_t size);
    void deallocate(void* block, std::size_t size) noexcept;

private:
    std::pair<char*, char*> roomLocked();

    std::mutex _mutex;
    FreeBlock* _free[kClasses] = {};
    std::atomic<bool> _has[kClasses] = {};
    std::vector<std::pair<char*, char*>> _rooms;
    std::vector<void*> _arenas;
    char* _arenaNext = nullptr;
    char* _arenaEnd = nullptr;
    char* _carve = nullptr;
    char* _carveEnd = nullptr;
};

/** One thread's free lists; not thread-safe (each thread has its own). */
class Cache {
public:
    explicit Cache(Depot& depot) : _depot(depot) {}
    /** Hands everything back to the depot. */
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    /** `size` in 1..kMaxBlock. */
    void* allocate(std::size_t size);
    void deallocate(void* block, std::size_t size) noexcept;
    /** Gives the free blocks and the carving room to the depot. */
    void handBack();
    /** Free blocks held for the size's class (for inspection). */
    std::size_t freeBlocks(std::size_t size) const;

private:
    void refill(std::size_t cls);
    /** Cuts a block of the class from the carving room (a new room when it is short). */
    void* carve(std::size_t cls);

    Depot& _depot;
    FreeBlock* _free[kClasses] = {};  // handed out next, in address order when sorted
    FreeBlock* _freed[kClasses] = {}; // freed since, newest first
    std::size_t _freedCount[kClasses] = {};
    std::vector<FreeBlock*> _sortScratch;
    char* _carve = nullptr;
    char* _carveEnd = nullptr;
};

constexpr std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

/** The calling thread's cache of the process-wide depot; larger blocks go to new/delete. */
void* allocate(std::size_t size);
void deallocate(void* block, std::size_t size) noexcept;
/** For over-aligned types: alignments up to kLine from the pool, larger ones and larger
 *  blocks from the aligned new/delete. */
void* allocateAligned(std::size_t size, std::size_t alignment);
void deallocateAligned(void* block, std::size_t size, std::size_t alignment) noexcept;
/** Free blocks the calling thread's cache holds for the size's class; 0 when the pool is off. */
std::size_t freeBlocksOfThisThread(std::size_t size);

} // namespace engine::pool

/** Class-specific new and delete through the pool (delete must be given the object's size:
 *  the class is final, or its destructor is virtual). */
#define ENGINE_POOLED_ALLOCATION                                                                                   \
    static void* operator new(std::size_t size) { return ::engine::pool::allocate(size); }                        \
    static void operator delete(void* block, std::size_t size) noexcept { ::engine::pool::deallocate(block, size); }
