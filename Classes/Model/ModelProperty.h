// Accessor-pair macros for the model's records, and the retain helpers of their lists of shared records.
#pragma once

#include <utility>
#include <vector>

#include "engine/base/Ref.h"

// A virtual getter and setter over a member `_member`, initialised to `init`. Getters of texts
// and lists return copies.
#define PI_PROPERTY(Type, Name, member, init)                    \
public:                                                          \
    virtual Type get##Name() const { return _##member; }         \
    virtual void set##Name(Type value) { _##member = std::move(value); } \
                                                                 \
protected:                                                       \
    Type _##member = init;                                       \
                                                                 \
public:

namespace model_refs {

/** Retains every non-null entry. */
template <class T>
void retainAll(const std::vector<T*>& list) {
    for (T* e : list) {
        if (e) e->retain();
    }
}

/** Releases every non-null entry and empties the list. */
template <class T>
void releaseAll(std::vector<T*>& list) {
    std::vector<T*> old = std::exchange(list, {});
    for (T* e : old) {
        if (e) e->release();
    }
}

/** Replaces `list` by `next`: the new entries are retained first, then the old ones released. */
template <class T>
void assign(std::vector<T*>& list, const std::vector<T*>& next) {
    retainAll(next);
    releaseAll(list);
    list = next;
}

/** Points `slot` at `next`, retaining it and releasing what it pointed at before. */
template <class T>
void assign(T*& slot, T* next) {
    if (slot == next) return;
    if (next) next->retain();
    if (slot) slot->release();
    slot = next;
}

}  // namespace model_refs
