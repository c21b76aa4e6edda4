// owned_list: release and replace helpers for the lists of records a manager owns.
#pragma once

#include "Model/ModelProperty.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace owned_list {

using model_refs::releaseAll;

/**
 * Takes ownership of `next` in place of `list`. Entries of the old list that are also in the
 * new one are kept (a setter fed its own getter's copy must not free what it keeps); the
 * others are released. Each entry is released at most once.
 */
template <class T>
void replace(std::vector<T*>& list, std::vector<T*> next) {
    std::vector<T*> old = std::exchange(list, std::move(next));
    std::sort(old.begin(), old.end());
    old.erase(std::unique(old.begin(), old.end()), old.end());
    for (T* e : old) {
        if (e && std::find(list.begin(), list.end(), e) == list.end()) e->release();
    }
}

}  // namespace owned_list
