// Reference-counted base object and the safety net that unhooks dying objects from engine systems.
#pragma once

#include "engine/base/ObjectPool.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <string>

namespace engine {

/**
 * Base of every shared engine object. The count starts at 1 and is atomic, so retain and
 * release may be called from any thread; autorelease is main-thread only.
 * release() to 0 deletes (or, for an object a walk holds, leaves that to the walk); a release
 * on an object whose count is already 0 is reported to
 * checks::failure (test executables abort, the shipped engine logs and ignores it).
 */
class Ref {
public:
    /** Flags that engine systems keep on an object (main thread only). */
    enum Flag : uint8_t {
        /** Some system holds a registration keyed by this object (see RefRegistry). */
        kFlagRegistered = 1u << 0,
        /** A node that is not on the running scene: its timers, actions and listeners wait. */
        kFlagInactive = 1u << 1,
        /** A per-node system (timers, listeners, actions, timelines) keeps state for this object,
         *  or once did: a node's life-cycle passes call the systems only for such objects. Set by
         *  RecordPool::acquire and NodeSystems::follow; never cleared. */
        kFlagFollowed = 1u << 2,
        /** Held past its last release by a main-thread walk that reads it (a node's life-cycle
         *  walk over its parent's children): release() then leaves the deletion to that walk,
         *  marking kFlagReleasedWhileHeld. Cheaper than a reference per walked object. */
        kFlagHeldByWalk = 1u << 3,
        kFlagReleasedWhileHeld = 1u << 4,
    };

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Engine objects come and go in thousands (a scene's nodes, listeners and actions): their
    // memory is recycled by the object pool. Over-aligned types use the global new. A
    // constructor that throws after new (std::nothrow) leaks its block: that delete is not
    // told the size.
    ENGINE_POOLED_ALLOCATION
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
    // Over-aligned types (a node is aligned to a cache line) come from the pool too.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return pool::allocateAligned(size, static_cast<std::size_t>(align));
    }
    static void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        pool::deallocateAligned(block, size, static_cast<std::size_t>(align));
    }

    void retain();
    void release();
    /** Puts the object in the current autorelease pool once more; returns this. */
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount.load(std::memory_order_relaxed); }

    bool hasRefFlag(Flag f) const { return (_refFlags & f) != 0; }
    void setRefFlag(Flag f, bool on) { _refFlags = on ? uint8_t(_refFlags | f) : uint8_t(_refFlags & ~f); }
    /** Systems call this when they key a registration by this object. */
    void markRegistered() { _refFlags = uint8_t(_refFlags | kFlagRegistered); }

    /** Where an engine system keeps its record of this object, so that a teardown finds it
     *  without a lookup. Only a hint: the system checks that the record is this object's. */
    enum SystemSlot : uint8_t { kSlotScheduler, kSlotListeners, kSlotActions, kSlotCount };
    uint32_t systemSlot(SystemSlot s) const { return _systemSlots[s]; }
    void setSystemSlot(SystemSlot s, uint32_t slot) { _systemSlots[s] = slot; }

protected:
    Ref();

private:
    std::atomic<unsigned> _referenceCount{1};
    uint32_t _systemSlots[kSlotCount] = {};
    uint8_t _refFlags = 0;
};

/** A member callback taking the frame time, called on a Ref-derived target. */
using SEL_SCHEDULE = void (Ref::*)(float);
/** A member callback taking an object argument (notifications, menu items). */
using SEL_CallFuncO = void (Ref::*)(Ref*);
/** A member callback without arguments. */
using SEL_CallFunc = void (Ref::*)();

/** Turns `&Class::member` into the engine's selector types. */
#define ENGINE_SEL_SCHEDULE(member) static_cast<::engine::SEL_SCHEDULE>(&member)
#define ENGINE_SEL_CALLFUNC_O(member) static_cast<::engine::SEL_CallFuncO>(&member)
#define ENGINE_SEL_CALLFUNC(member) static_cast<::engine::SEL_CallFunc>(&member)

/**
 * The Ref safety net. A system that keys registrations by a Ref (the scheduler, the
 * notification centre, the event dispatcher, the action manager) registers a forget
 * function here and calls markRegistered() on the object. A Ref destroyed with that flag
 * set calls every forget function; when any of them reports it still held something,
 * one line naming those systems is logged. Main thread only.
 */
class RefRegistry {
public:
    /** Returns true when it dropped something registered for the object. */
    using ForgetFn = std::function<bool(Ref*)>;

    /** Returns a handle for removeForgetter. `system` names it in the log line. */
    static int addForgetter(const std::string& system, ForgetFn fn);
    static void removeForgetter(int handle);
    /** Runs the forget functions for `ref`; returns how many reported a leftover. */
    static int forget(Ref* ref);
};

} // namespace engine
