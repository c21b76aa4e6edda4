// Ref counting, autorelease hand-off and the registry of forget functions behind the safety net.
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Checks.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {

struct Forgetter {
    int handle;
    std::string system;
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

Ref::~Ref() {
    if (_refFlags & kFlagRegistered) RefRegistry::forget(this);
}

void Ref::retain() { _referenceCount.fetch_add(1, std::memory_order_relaxed); }

void Ref::release() {
    unsigned current = _referenceCount.load(std::memory_order_relaxed);
    do {
        if (current == 0) {
            checks::failure(checks::Kind::RefUnderflow, "Ref::release");
            return;
        }
    } while (!_referenceCount.compare_exchange_weak(current, current - 1, std::memory_order_acq_rel));
    if (current == 1) delete this;
}

Ref* Ref::autorelease() {
    assertMainThread("Ref::autorelease");
    AutoreleasePool::current().addObject(this);
    return this;
}

int RefRegistry::addForgetter(const std::string& system, ForgetFn fn) {
    const int handle = nextForgetHandle()++;
    forgetters().push_back({handle, system, std::move(fn)});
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
    // Copy: a forget function may add or remove forgetters (a centre destroying itself).
    const std::vector<Forgetter> list = forgetters();
    std::string systems;
    int leftovers = 0;
    for (const Forgetter& f : list) {
        if (f.fn && f.fn(ref)) {
            ++leftovers;
            if (!systems.empty()) systems += ", ";
            systems += f.system;
        }
    }
    if (leftovers > 0) {
        log("Ref %p destroyed while still registered with: %s (unregistered now)", static_cast<void*>(ref),
            systems.c_str());
    }
    return leftovers;
}

} // namespace engine
