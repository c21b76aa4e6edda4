// Autorelease pools: a stack whose bottom pool the director drains at the end of every frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/**
 * A pool of deferred releases. Constructing one pushes it on the pool stack (a scoped pool,
 * for tests and tools) and destroying it drains and pops it. The bottom pool always exists
 * and is the one the frame step drains. An object autoreleased k times is released k times;
 * one autoreleased during a drain goes into the next drain of the same pool. Main thread only.
 */
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    /** Releases every object put in so far, once per time it was put in. */
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

    /** The pool on top of the stack: the one autorelease() fills. */
    static AutoreleasePool& current();
    /** The director's pool at the bottom of the stack. */
    static AutoreleasePool& bottom();

private:
    struct BottomTag {};
    explicit AutoreleasePool(BottomTag);

    std::vector<Ref*> _objects;
};

} // namespace engine
