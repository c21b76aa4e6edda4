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
 * others are released, each at most once. Nulls and repeats of an entry are dropped from the
 * new list (the first stays), since the list holds one reference per record.
 */
template <class T>
void replace(std::vector<T*>& list, std::vector<T*> next) {
    std::vector<T*> kept;
    kept.reserve(next.size());
    for (T* e : next) {
        if (e && std::find(kept.begin(), kept.end(), e) == kept.end()) kept.push_back(e);
    }
    std::vector<T*> old = std::exchange(list, std::move(kept));
    std::sort(old.begin(), old.end());
    old.erase(std::unique(old.begin(), old.end()), old.end());
    for (T* e : old) {
        if (e && std::find(list.begin(), list.end(), e) == list.end()) e->release();
    }
}

/**
 * For a catalogue setter, before the old rows go: every holder linked to a row is linked to the
 * first of `rows` with that row's id instead, or to none; unlinked holders stay unlinked. So no
 * holder keeps a pointer to a row the replacement releases.
 */
template <class Holder, class Row>
void relink(const std::vector<Holder*>& holders, Row* (Holder::*get)() const, void (Holder::*set)(Row*),
            const std::vector<Row*>& rows, int (Row::*id)() const) {
    for (Holder* holder : holders) {
        if (!holder) continue;
        const Row* old = (holder->*get)();
        if (!old) continue;
        const int key = (old->*id)();
        Row* match = nullptr;
        for (Row* row : rows) {
            if (row && (row->*id)() == key) {
                match = row;
                break;
            }
        }
        (holder->*set)(match);
    }
}

}  // namespace owned_list
