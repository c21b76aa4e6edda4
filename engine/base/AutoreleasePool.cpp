// The autorelease pool stack.
#include "engine/base/AutoreleasePool.h"

#include "engine/base/MainThread.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}

} // namespace

AutoreleasePool::AutoreleasePool(BottomTag) { poolStack().insert(poolStack().begin(), this); }

AutoreleasePool::AutoreleasePool() {
    bottom(); // the bottom pool always exists below scoped ones
    poolStack().push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    auto& stack = poolStack();
    auto it = std::find(stack.begin(), stack.end(), this);
    if (it != stack.end()) stack.erase(it);
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) _objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Objects autoreleased while this runs land in the fresh list: the next drain.
    std::vector<Ref*> draining;
    draining.swap(_objects);
    for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

AutoreleasePool& AutoreleasePool::current() {
    bottom();
    return *poolStack().back();
}

AutoreleasePool& AutoreleasePool::bottom() {
    // Never destroyed: objects may still be autoreleased during static destruction.
    static AutoreleasePool* pool = new AutoreleasePool(BottomTag{});
    return *pool;
}

} // namespace engine
