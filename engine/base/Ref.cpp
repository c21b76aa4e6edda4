// Ref counting, autorelease hand-off and the registry of forget functions behind the safety net.
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Checks.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {

struct Forgetter {
    int handle;
    std::shared_ptr<const std::string> system; // shared, so a call copies no text
    RefRegistry::ForgetFn fn;
};

std::vector<Forgetter>& forgetters() {
    static std::vector<Forgetter> list;
    return list;
}

int& nextForgetHandle() {
    static int next = 1;
    return next;
}

} // namespace

Ref::Ref() = default;

void* Ref::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return pool::allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* Ref::operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return pool::allocateAligned(size, static_cast<std::size_t>(align));
    } catch (...) {
        return nullptr;
    }
}

Ref::~Ref() {
    if (_refFlags & kFlagRegistered) RefRegistry::forget(this);
}

void Ref::retain() { _referenceCount.fetch_add(1, std::memory_order_relaxed); }

void Ref::release() {
    // One atomic step, not a load and a compare-exchange loop: lists let go of a thousand
    // records at a time. A release past 0 is a fault already, so undoing it afterwards is enough.
    const unsigned before = _referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 1) {
        if (_refFlags & kFlagHeldByWalk) [[unlikely]] {
            _refFlags = uint8_t(_refFlags | kFlagReleasedWhileHeld);
            return;
        }
        delete this;
    } else if (before == 0) {
        _referenceCount.fetch_add(1, std::memory_order_relaxed);
        checks::failure(checks::Kind::RefUnderflow, "Ref::release");
    }
}

Ref* Ref::autorelease() {
    assertMainThread("Ref::autorelease");
    AutoreleasePool::current().addObject(this);
    return this;
}

int RefRegistry::addForgetter(const std::string& system, ForgetFn fn) {
    const int handle = nextForgetHandle()++;
    forgetters().push_back({handle, std::make_shared<const std::string>(system), std::move(fn)});
    return handle;
}

void RefRegistry::removeForgetter(int handle) {
    auto& list = forgetters();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->handle == handle) {
            list.erase(it);
            return;
        }
    }
}

int RefRegistry::forget(Ref* ref) {
    // Runs on every registered object's death, so it copies nothing up front. A forget
    // function may add or remove forgetters (a centre destroying itself): each step goes on
    // from the handle after the last one run (handles grow in list order), so none runs
    // twice, and those added meanwhile wait for the next object.
    const auto& list = forgetters();
    const int lastAtStart = list.empty() ? 0 : list.back().handle;
    std::string systems;
    int leftovers = 0;
    int lastHandle = 0;
    for (;;) {
        auto next = std::find_if(list.begin(), list.end(), [&](const Forgetter& f) { return f.handle > lastHandle; });
        if (next == list.end() || next->handle > lastAtStart) break;
        lastHandle = next->handle;
        if (!next->fn) continue;
        const RefRegistry::ForgetFn fn = next->fn; // kept alive even if it removes itself
        const auto system = next->system;
        if (fn(ref)) {
            ++leftovers;
            if (!systems.empty()) systems += ", ";
            systems += *system;
        }
    }
    if (leftovers > 0) {
        log("Ref %p destroyed while still registered with: %s (unregistered now)", static_cast<void*>(ref),
            systems.c_str());
    }
    return leftovers;
}

} // namespace engine
