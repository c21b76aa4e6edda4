// Reference-counted containers: Array, Dictionary (insertion-ordered text keys), PointArray.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace engine {

/** A list of retained objects. Out-of-range indexes give null or do nothing. */
class Array : public Ref {
public:
    Array() = default;
    ~Array() override;
    /** Autoreleased (main thread). */
    static Array* create();
    static Array* createWithCapacity(ssize_t capacity);

    void addObject(Ref* object);
    void insertObject(Ref* object, ssize_t index);
    /** Removes the first occurrence. */
    void removeObject(Ref* object);
    void removeObjectAtIndex(ssize_t index);
    void removeLastObject();
    void removeAllObjects();
    bool containsObject(const Ref* object) const;
    ssize_t getIndexOfObject(const Ref* object) const;
    Ref* getObjectAtIndex(ssize_t index) const;
    Ref* objectAtIndex(ssize_t index) const { return getObjectAtIndex(index); }
    Ref* getLastObject() const;
    ssize_t count() const { return static_cast<ssize_t>(_items.size()); }
    /** A shallow copy retaining the same elements; autoreleased (main thread). */
    Array* clone() const;
    const std::vector<Ref*>& items() const { return _items; }

private:
    std::vector<Ref*> _items;
};

/** Text keys in insertion order, values retained. Setting an existing key keeps its place. */
class Dictionary : public Ref {
public:
    Dictionary() = default;
    ~Dictionary() override;
    static Dictionary* create();

    /** A null object removes the key. */
    void setObject(Ref* object, const std::string& key);
    /** Null when absent. */
    Ref* objectForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    /** The keys as String objects in insertion order; autoreleased (main thread). */
    Array* allKeys() const;
    /** The keys in insertion order. */
    std::vector<std::string> keys() const;
    ssize_t count() const { return static_cast<ssize_t>(_entries.size()); }
    const std::vector<std::pair<std::string, Ref*>>& entries() const { return _entries; }

private:
    std::vector<std::pair<std::string, Ref*>> _entries;
};

/**
 * A list of points. create() autoreleases (main thread only); `new PointArray` followed by
 * initWithCapacity works on any thread, outside the pool.
 */
class PointArray : public Ref {
public:
    PointArray() = default;
    static PointArray* create(ssize_t capacity);
    bool initWithCapacity(ssize_t capacity);

    void addControlPoint(const Vec2& p) { _points.push_back(p); }
    void insertControlPoint(const Vec2& p, ssize_t index);
    /** An index out of range is clamped to the nearest point; an empty list gives (0, 0). */
    Vec2 getControlPointAtIndex(ssize_t index) const;
    void replaceControlPoint(const Vec2& p, ssize_t index);
    void removeControlPointAtIndex(ssize_t index);
    ssize_t count() const { return static_cast<ssize_t>(_points.size()); }
    void removeAll() { _points.clear(); }
    /** A copy, not autoreleased (count 1): the caller owns it. */
    PointArray* clone() const;
    PointArray* reverse() const;
    const std::vector<Vec2>& points() const { return _points; }

private:
    std::vector<Vec2> _points;
};

} // namespace engine
