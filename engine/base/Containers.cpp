// Array, Dictionary and PointArray.
#include "engine/base/Containers.h"

#include "engine/base/Boxed.h"

#include <algorithm>

namespace engine {

// Holds objects or points in plain vectors and ties object lifetimes to membership. Array and
// Dictionary retain on insertion and release on removal, and their destructors empty them the same
// way; PointArray stores its points by value and needs no counting. Removals take the entry out of
// the vector before releasing it, since a release may destroy the object and run code that comes
// back to the container. Searches are linear.
Array::~Array() { removeAllObjects(); }

Array* Array::create() { return static_cast<Array*>((new Array())->autorelease()); }

Array* Array::createWithCapacity(ssize_t capacity) {
    Array* a = create();
    if (capacity > 0) a->_items.reserve(static_cast<size_t>(capacity));
    return a;
}

void Array::addObject(Ref* object) {
    // Nulls are never stored, so the release loops need no check and a null result from a getter
    // means there is no such element.
    if (!object) return;
    object->retain();
    _items.push_back(object);
}

void Array::insertObject(Ref* object, ssize_t index) {
    if (!object) return;
    object->retain();
    // Out-of-range positions move to the nearest end: in a list of 3, index -2 inserts at 0 and
    // index 9 appends at 3.
    index = std::clamp<ssize_t>(index, 0, count());
    _items.insert(_items.begin() + index, object);
}

void Array::removeObject(Ref* object) {
    auto it = std::find(_items.begin(), _items.end(), object);
    if (it == _items.end()) return;
    _items.erase(it);
    object->release();
}

void Array::removeObjectAtIndex(ssize_t index) {
    if (index < 0 || index >= count()) return;
    Ref* object = _items[static_cast<size_t>(index)];
    _items.erase(_items.begin() + index);
    object->release();
}

// On an empty list this passes -1, which the range check turns away.
void Array::removeLastObject() { removeObjectAtIndex(count() - 1); }

void Array::removeAllObjects() {
    std::vector<Ref*> old;
    // The member list is already empty when the releases start, so a destructor that adds to or
    // reads this array cannot disturb the loop.
    old.swap(_items);
    for (Ref* o : old) o->release();
}

bool Array::containsObject(const Ref* object) const { return getIndexOfObject(object) >= 0; }

ssize_t Array::getIndexOfObject(const Ref* object) const {
    auto it = std::find(_items.begin(), _items.end(), object);
    return it == _items.end() ? -1 : static_cast<ssize_t>(it - _items.begin());
}

Ref* Array::getObjectAtIndex(ssize_t index) const {
    if (index < 0 || index >= count()) return nullptr;
    return _items[static_cast<size_t>(index)];
}

Ref* Array::getLastObject() const { return _items.empty() ? nullptr : _items.back(); }

Array* Array::clone() const {
    Array* copy = createWithCapacity(count());
    // addObject() retains each element again, so the copy and the original can be emptied
    // independently.
    for (Ref* o : _items) copy->addObject(o);
    return copy;
}

Dictionary::~Dictionary() { removeAllObjects(); }

Dictionary* Dictionary::create() { return static_cast<Dictionary*>((new Dictionary())->autorelease()); }

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    // Retained before the old value is released: setting the same object again under its key would
    // otherwise destroy it if this dictionary held the last reference.
    object->retain();
    for (auto& entry : _entries) {
        if (entry.first == key) {
            Ref* old = entry.second;
            // The slot holds the new value before the old one is released, so code run by that
            // release finds a valid entry.
            entry.second = object;
            old->release();
            return;
        }
    }
    // A new key goes to the end; a key removed and set again therefore loses its earlier place.
    _entries.emplace_back(key, object);
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    for (const auto& entry : _entries)
        if (entry.first == key) return entry.second;
    return nullptr;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->first == key) {
            Ref* old = it->second;
            _entries.erase(it);
            old->release();
            return;
        }
    }
}

void Dictionary::removeAllObjects() {
    std::vector<std::pair<std::string, Ref*>> old;
    // Swapped out first, as in Array, so the releases run against an empty dictionary.
    old.swap(_entries);
    for (auto& entry : old) entry.second->release();
}

Array* Dictionary::allKeys() const {
    Array* keysArray = Array::createWithCapacity(count());
    // Each key becomes a new String that the array retains, so the result stays valid if the
    // dictionary changes later.
    for (const auto& entry : _entries) keysArray->addObject(String::create(entry.first));
    return keysArray;
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& entry : _entries) out.push_back(entry.first);
    return out;
}

PointArray* PointArray::create(ssize_t capacity) {
    auto* p = new PointArray();
    p->initWithCapacity(capacity);
    p->autorelease();
    return p;
}

bool PointArray::initWithCapacity(ssize_t capacity) {
    // Calling this on a list in use drops its points; the capacity is only a reservation, so
    // count() is 0 afterwards.
    _points.clear();
    if (capacity > 0) _points.reserve(static_cast<size_t>(capacity));
    return true;
}

void PointArray::insertControlPoint(const Vec2& p, ssize_t index) {
    index = std::clamp<ssize_t>(index, 0, count());
    _points.insert(_points.begin() + index, p);
}

Vec2 PointArray::getControlPointAtIndex(ssize_t index) const {
    if (_points.empty()) return Vec2();
    // With 3 points, index -1 reads the first and index 7 the last. The empty case must return
    // earlier, as the upper bound would be -1.
    index = std::clamp<ssize_t>(index, 0, count() - 1);
    return _points[static_cast<size_t>(index)];
}

void PointArray::replaceControlPoint(const Vec2& p, ssize_t index) {
    // Unlike reads and inserts, an index out of range is ignored here, not clamped.
    if (index >= 0 && index < count()) _points[static_cast<size_t>(index)] = p;
}

void PointArray::removeControlPointAtIndex(ssize_t index) {
    if (index >= 0 && index < count()) _points.erase(_points.begin() + index);
}

PointArray* PointArray::clone() const {
    auto* p = new PointArray();
    p->_points = _points;
    return p;
}

// Leaves this list as it is and returns a new one that, like clone(), is not autoreleased: the
// caller must release it.
PointArray* PointArray::reverse() const {
    auto* p = new PointArray();
    p->_points.assign(_points.rbegin(), _points.rend());
    return p;
}

} // namespace engine
