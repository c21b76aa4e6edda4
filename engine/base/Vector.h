// Vector<T>: a value-type list of Ref-derived pointers that retains what it holds.
#pragma once

#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <sys/types.h>
#include <type_traits>
#include <vector>

namespace engine {

/**
 * Holds one retain per element; copies retain again, moves transfer. Null elements are
 * refused (ignored). Indexes out of range are the caller's fault, as with std::vector,
 * except where a function says otherwise.
 */
template <class T>
class Vector {
    static_assert(std::is_pointer_v<T>, "Vector holds pointers");

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    explicit Vector(ssize_t capacity) { _data.reserve(static_cast<size_t>(capacity)); }
    Vector(std::initializer_list<T> list) { for (T o : list) pushBack(o); }
    Vector(const Vector& o) : _data(o._data) { for (T e : _data) e->retain(); }
    Vector(Vector&& o) noexcept : _data(std::move(o._data)) { o._data.clear(); }
    ~Vector() {
        static_assert(std::is_base_of_v<Ref, std::remove_pointer_t<T>>, "Vector holds Ref-derived pointers");
        clear();
    }
    Vector& operator=(const Vector& o) {
        if (this != &o) {
            for (T e : o._data) e->retain();
            clear();
            _data = o._data;
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept {
        if (this != &o) {
            clear();
            _data = std::move(o._data);
            o._data.clear();
        }
        return *this;
    }

    void pushBack(T object) {
        if (!object) return;
        object->retain();
        _data.push_back(object);
    }
    void pushBack(const Vector& other) { for (T e : other._data) pushBack(e); }
    /** Inserts before `index` (clamped to [0, size]). */
    void insert(ssize_t index, T object) {
        if (!object) return;
        object->retain();
        index = std::clamp<ssize_t>(index, 0, size());
        _data.insert(_data.begin() + index, object);
    }
    /** Removes the first occurrence (or all, when `removeAll`). */
    void eraseObject(T object, bool removeAll = false) {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == object) {
                T e = *it;
                it = _data.erase(it);
                e->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    /** Removes, in one sweep, every element for which `pred` holds. */
    template <class Pred>
    void eraseIf(Pred pred) {
        for (T e : extractIf(pred)) e->release();
    }
    /** Removes, in one sweep, the elements for which `pred` holds, handing their references
     *  to the caller, in order. */
    template <class Pred>
    std::vector<T> extractIf(Pred pred) {
        std::vector<T> removed;
        extractIf(pred, removed);
        return removed;
    }
    /** The same, appending to `removed` (whose room the caller may have made beforehand). */
    template <class Pred>
    void extractIf(Pred pred, std::vector<T>& removed) {
        std::erase_if(_data, [&](T e) {
            if (!pred(e)) return false;
            removed.push_back(e);
            return true;
        });
    }
    /** Removes the element at `index`; an index out of range does nothing. */
    void erase(ssize_t index) {
        if (index < 0 || index >= size()) return;
        T e = _data[static_cast<size_t>(index)];
        _data.erase(_data.begin() + index);
        e->release();
    }
    iterator erase(iterator it) {
        T e = *it;
        auto next = _data.erase(it);
        e->release();
        return next;
    }
    void popBack() {
        if (_data.empty()) return;
        T e = _data.back();
        _data.pop_back();
        e->release();
    }
    /** Replaces the element at `index` (in range). */
    void replace(ssize_t index, T object) {
        if (!object || index < 0 || index >= size()) return;
        object->retain();
        T old = _data[static_cast<size_t>(index)];
        _data[static_cast<size_t>(index)] = object;
        old->release();
    }
    void swap(ssize_t i, ssize_t j) { std::swap(_data[static_cast<size_t>(i)], _data[static_cast<size_t>(j)]); }
    void reserve(ssize_t n) { _data.reserve(static_cast<size_t>(n)); }

    T at(ssize_t index) const { return _data[static_cast<size_t>(index)]; }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    /** The index of the first occurrence, or -1. */
    ssize_t getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
    }
    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }
    void clear() {
        std::vector<T> old;
        old.swap(_data);
        for (T e : old) e->release();
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    /** Read access to the underlying list (no retain changes). */
    const std::vector<T>& data() const { return _data; }
    /** Reorders without touching reference counts; `less` must be a strict weak order. */
    template <class Less>
    void stableSort(Less less) {
        // A short list (a node's children after a z change: nearly in order) sorts in place;
        // the library's stable sort asks the heap for a buffer every time.
        constexpr std::size_t kInPlaceUpTo = 32;
        if (_data.size() > kInPlaceUpTo) {
            std::stable_sort(_data.begin(), _data.end(), less);
            return;
        }
        for (std::size_t i = 1; i < _data.size(); ++i) {
            T moving = _data[i];
            std::size_t j = i;
            for (; j > 0 && less(moving, _data[j - 1]); --j) _data[j] = _data[j - 1];
            _data[j] = moving;
        }
    }

private:
    std::vector<T> _data;
};

} // namespace engine
