// RecordPool: an engine system's per-object records, kept contiguous and found through a slot.
#pragma once

#include "engine/base/Prefetch.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

/**
 * Records of `Record` (which has a `const void* key` member, null while free) in one array,
 * reused through a free list. A Ref keeps the index of its record (Ref::systemSlot), so a
 * system finds it in one step instead of a hash lookup: the slot is only a hint, taken when
 * the record at that index carries the object's key. A teardown of many objects then walks
 * one array rather than chasing hash nodes all over the heap.
 *
 * Only one pool per kind of slot may use the slots (the first one made, as long as it
 * lives); a second one, and every key without a slot, goes through an index by key.
 */
template <class Record, Ref::SystemSlot kSlot>
class RecordPool {
public:
    static constexpr uint32_t kNone = 0;

    RecordPool() : _usesSlots(!s_slotsTaken) {
        _records.emplace_back(); // index 0 is "none"
        if (_usesSlots) s_slotsTaken = true;
    }
    ~RecordPool() {
        if (_usesSlots) s_slotsTaken = false;
    }
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    /** The record of `key`, or kNone; `ref` is the object when the key is a Ref. */
    uint32_t find(const void* key, const Ref* ref) const {
        if (ref && _usesSlots) {
            const uint32_t slot = ref->systemSlot(kSlot);
            return slot < _records.size() && _records[slot].key == key ? slot : kNone;
        }
        if (_byKey.empty()) return kNone;
        auto it = _byKey.find(key);
        return it == _byKey.end() ? kNone : it->second;
    }

    /** Asks the cache for the record of `ref` (a walk over many objects will soon need it). */
    void prefetch(const Ref* ref) const {
        if (!_usesSlots || !ref) return;
        const uint32_t slot = ref->systemSlot(kSlot);
        if (slot < _records.size()) prefetchAddress(&_records[slot]);
    }

    /** Whether the record at `index` is still the one of `key`: a loop that may outlive the
     *  object (its last release) checks this instead of reading the object again. */
    bool holds(uint32_t index, const void* key) const {
        return index != kNone && index < _records.size() && _records[index].key == key;
    }

    /** A fresh record for `key`, which has none yet; sets the hint when it is used, and marks
     *  the object followed (Ref::kFlagFollowed). */
    uint32_t acquire(const void* key, Ref* ref) {
        uint32_t index;
        if (!_free.empty()) {
            std::pop_heap(_free.begin(), _free.end(), std::greater<uint32_t>());
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<uint32_t>(_records.size());
            _records.emplace_back();
        }
        _records[index] = Record{};
        _records[index].key = key;
        if (ref) ref->setRefFlag(Ref::kFlagFollowed, true);
        if (ref && _usesSlots) ref->setSystemSlot(kSlot, index);
        else _byKey.emplace(key, index);
        ++_live;
        return index;
    }

    /** Frees the record; the object's hint is left as it is (the object may be gone). */
    void release(uint32_t index) {
        const void* key = _records[index].key;
        if (!key) return;
        if (!_byKey.empty()) {
            auto it = _byKey.find(key);
            if (it != _byKey.end() && it->second == index) _byKey.erase(it);
        }
        _records[index] = Record{};
        _free.push_back(index);
        std::push_heap(_free.begin(), _free.end(), std::greater<uint32_t>());
        --_live;
    }

    /** Frees every record. */
    void clear() {
        _records.resize(1);
        _records[0] = Record{};
        _free.clear();
        _byKey.clear();
        _live = 0;
    }

    Record& operator[](uint32_t index) { return _records[index]; }
    const Record& operator[](uint32_t index) const { return _records[index]; }
    std::size_t live() const { return _live; }
    /** Whether this pool keeps its records' indices in the objects' slots. */
    bool usesSlots() const { return _usesSlots; }

    /** Calls fn(index, record) for each live record (fn must not acquire or release). */
    template <class Fn>
    void forEach(Fn&& fn) {
        for (std::size_t i = 1; i < _records.size(); ++i)
            if (_records[i].key) fn(static_cast<uint32_t>(i), _records[i]);
    }

private:
    static inline bool s_slotsTaken = false;
    const bool _usesSlots;
    std::vector<Record> _records;
    // The lowest free index first (a heap): records made one after another lie one after
    // another, whatever order the last ones went in, so a walk over many objects made in
    // order reads the array in order.
    std::vector<uint32_t> _free;
    std::unordered_map<const void*, uint32_t> _byKey;
    std::size_t _live = 0;
};

} // namespace engine
