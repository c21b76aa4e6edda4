// The object pool's per-thread free lists and the depot they fall back on.
#include "engine/base/ObjectPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine::pool {

namespace {

void push(FreeBlock*& head, void* block) {
    auto* b = static_cast<FreeBlock*>(block);
    b->next = head;
    head = b;
}

void* pop(FreeBlock*& head) {
    FreeBlock* b = head;
    head = b->next;
    return b;
}

std::size_t blockBytes(std::size_t cls) { return (cls + 1) * kGrain; }

/** Where a block of `bytes` cut at `at` starts: on a line when its size is whole lines. */
char* blockStart(char* at, std::size_t bytes) {
    if (bytes % kLine != 0) return at;
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    return at + ((kLine - address % kLine) % kLine);
}

/** A room left for later must still hold the largest block after the skip to a line. */
constexpr std::ptrdiff_t kMinRoom = static_cast<std::ptrdiff_t>(kMaxBlock + kLine - kGrain);

void* newArena() {
    void* arena = std::aligned_alloc(kArenaBytes, kArenaBytes);
    if (!arena) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: where huge pages are off or scarce the arena stays in small pages.
    (void)madvise(arena, kArenaBytes, MADV_HUGEPAGE);
#endif
    return arena;
}

} // namespace

// ---- depot ----

Depot::~Depot() {
    for (void* arena : _arenas) std::free(arena);
}

FreeBlock* Depot::takeAll(std::size_t cls) {
    if (!_has[cls].load(std::memory_order_acquire)) return nullptr;
    std::lock_guard<std::mutex> lock(_mutex);
    FreeBlock* list = _free[cls];
    _free[cls] = nullptr;
    _has[cls].store(false, std::memory_order_relaxed);
    return list;
}

void Depot::put(std::size_t cls, FreeBlock* first, FreeBlock* last) {
    if (!first) return;
    std::lock_guard<std::mutex> lock(_mutex);
    last->next = _free[cls];
    _free[cls] = first;
    _has[cls].store(true, std::memory_order_release);
}

std::pair<char*, char*> Depot::roomLocked() {
    if (!_rooms.empty()) {
        const auto room = _rooms.back();
        _rooms.pop_back();
        return room;
    }
    if (_arenaEnd - _arenaNext < static_cast<std::ptrdiff_t>(kChunkBytes)) {
        _arenas.reserve(_arenas.size() + 1);
        _arenaNext = static_cast<char*>(newArena());
        _arenas.push_back(_arenaNext);
        _arenaEnd = _arenaNext + kArenaBytes;
    }
    char* chunk = _arenaNext;
    _arenaNext += kChunkBytes;
    return {chunk, chunk + kChunkBytes};
}

std::pair<char*, char*> Depot::room() {
    std::lock_guard<std::mutex> lock(_mutex);
    return roomLocked();
}

void Depot::leaveRoom(char* begin, char* end) {
    // Kept only when any block fits; a smaller rest (about a kilobyte per chunk) is left unused.
    if (end - begin < kMinRoom) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _rooms.emplace_back(begin, end);
}

void* Depot::allocate(std::size_t size) {
    const std::size_t cls = classOf(size);
    std::lock_guard<std::mutex> lock(_mutex);
    if (_free[cls]) {
        void* block = pop(_free[cls]);
        if (!_free[cls]) _has[cls].store(false, std::memory_order_relaxed);
        return block;
    }
    const std::size_t bytes = blockBytes(cls);
    char* start = blockStart(_carve, bytes);
    if (_carveEnd - start < static_cast<std::ptrdiff_t>(bytes)) {
        std::tie(_carve, _carveEnd) = roomLocked();
        start = blockStart(_carve, bytes);
    }
    if (start != _carve) {
        const std::size_t skipped = classOf(static_cast<std::size_t>(start - _carve));
        push(_free[skipped], _carve);
        _has[skipped].store(true, std::memory_order_release);
    }
    _carve = start + bytes;
    return start;
}

void Depot::deallocate(void* block, std::size_t size) noexcept {
    const std::size_t cls = classOf(size);
    std::lock_guard<std::mutex> lock(_mutex);
    push(_free[cls], block);
    _has[cls].store(true, std::memory_order_release);
}

// ---- cache ----

Cache::~Cache() { handBack(); }

void Cache::refill(std::size_t cls) {
    constexpr std::size_t kSortFrom = 64;
    _free[cls] = std::exchange(_freed[cls], nullptr);
    if (std::exchange(_freedCount[cls], 0) < kSortFrom) return;
    // Its scratch list comes from the global new, never from this pool.
    _sortScratch.clear();
    for (FreeBlock* b = _free[cls]; b; b = b->next) _sortScratch.push_back(b);
    std::sort(_sortScratch.begin(), _sortScratch.end(), std::less<FreeBlock*>());
    FreeBlock* next = nullptr;
    for (auto it = _sortScratch.rbegin(); it != _sortScratch.rend(); ++it) {
        (*it)->next = next;
        next = *it;
    }
    _free[cls] = next;
}

void* Cache::allocate(std::size_t size) {
    const std::size_t cls = classOf(size);
    if (_free[cls]) return pop(_free[cls]);
    if (_freed[cls]) {
        refill(cls);
        return pop(_free[cls]);
    }
    if ((_free[cls] = _depot.takeAll(cls))) return pop(_free[cls]);
    return carve(cls);
}

void* Cache::carve(std::size_t cls) {
    const std::size_t bytes = blockBytes(cls);
    char* start = blockStart(_carve, bytes);
    if (_carveEnd - start < static_cast<std::ptrdiff_t>(bytes)) {
        _depot.leaveRoom(_carve, _carveEnd);
        std::tie(_carve, _carveEnd) = _depot.room();
        start = blockStart(_carve, bytes);
    }
    if (start != _carve) deallocate(_carve, static_cast<std::size_t>(start - _carve));
    _carve = start + bytes;
    return start;
}

void Cache::deallocate(void* block, std::size_t size) noexcept {
    const std::size_t cls = classOf(size);
    push(_freed[cls], block);
    ++_freedCount[cls];
}

void Cache::handBack() {
    for (std::size_t cls = 0; cls < kClasses; ++cls) {
        for (FreeBlock** list : {&_free[cls], &_freed[cls]}) {
            FreeBlock* first = std::exchange(*list, nullptr);
            if (!first) continue;
            FreeBlock* last = first;
            while (last->next) last = last->next;
            _depot.put(cls, first, last);
        }
        _freedCount[cls] = 0;
    }
    _depot.leaveRoom(_carve, _carveEnd);
    _carve = _carveEnd = nullptr;
}

std::size_t Cache::freeBlocks(std::size_t size) const {
    std::size_t n = 0;
    for (const FreeBlock* b = _free[classOf(size)]; b; b = b->next) ++n;
    return n + _freedCount[classOf(size)];
}

// ---- the process-wide pool ----

#if ENGINE_OBJECT_POOL

namespace {

// Never destroyed: objects are still freed while static objects are torn down at exit.
Depot& processDepot() {
    static Depot* depot = new Depot();
    return *depot;
}

// Set once the thread's cache has ended: a later free (a thread-local or static object torn
// down after it) goes to the depot.
thread_local bool t_cacheGone = false;

struct ThreadCache {
    Cache cache{processDepot()};
    ~ThreadCache() { t_cacheGone = true; } // then the cache hands its blocks back
};

thread_local ThreadCache t_cache;

} // namespace

void* allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxBlock) return ::operator new(size);
    if (t_cacheGone) return processDepot().allocate(size);
    return t_cache.cache.allocate(size);
}

void deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kMaxBlock) return ::operator delete(block);
    if (t_cacheGone) return processDepot().deallocate(block, size);
    t_cache.cache.deallocate(block, size);
}

std::size_t freeBlocksOfThisThread(std::size_t size) {
    return size == 0 || size > kMaxBlock || t_cacheGone ? 0 : t_cache.cache.freeBlocks(size);
}

namespace {
// Whole lines, so that the block's class starts each block on a line.
std::size_t lineBlock(std::size_t size) { return (size + kLine - 1) / kLine * kLine; }
} // namespace

void* allocateAligned(std::size_t size, std::size_t alignment) {
    if (alignment > kLine || lineBlock(size) > kMaxBlock) return ::operator new(size, std::align_val_t(alignment));
    return allocate(lineBlock(size));
}

void deallocateAligned(void* block, std::size_t size, std::size_t alignment) noexcept {
    if (alignment > kLine || lineBlock(size) > kMaxBlock) return ::operator delete(block, std::align_val_t(alignment));
    deallocate(block, lineBlock(size));
}

#else

void* allocate(std::size_t size) { return ::operator new(size); }

void deallocate(void* block, std::size_t) noexcept { ::operator delete(block); }

std::size_t freeBlocksOfThisThread(std::size_t) { return 0; }

void* allocateAligned(std::size_t size, std::size_t alignment) {
    return ::operator new(size, std::align_val_t(alignment));
}

void deallocateAligned(void* block, std::size_t, std::size_t alignment) noexcept {
    ::operator delete(block, std::align_val_t(alignment));
}

#endif

} // namespace engine::pool
