// What a cache found for each name through the search paths, kept while the answer holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

/**
 * Per name, a value a cache derived from resolving it (its full path, the font parsed from it,
 * whether it was found) and the file service's search generation it was resolved at
 * (FileUtils::searchGeneration(), read before resolving). While the generation holds, the name
 * resolves the same way, so the value may be used without resolving it again (a stat or more).
 * Bounded: past kMaxNames distinct names it starts again.
 */
template <class T>
class ResolvedNames {
public:
    static constexpr std::size_t kMaxNames = 4096;

    /** The value kept for `name` at `generation`; null when there is none or it is older. */
    const T* find(const std::string& name, uint64_t generation) const {
        const auto it = _names.find(name);
        return it != _names.end() && it->second.generation == generation ? &it->second.value : nullptr;
    }
    void remember(const std::string& name, uint64_t generation, T value) {
        if (_names.size() >= kMaxNames && _names.find(name) == _names.end()) _names.clear();
        _names.insert_or_assign(name, Entry{generation, std::move(value)});
    }
    void clear() { _names.clear(); }

private:
    struct Entry {
        uint64_t generation;
        T value;
    };
    std::unordered_map<std::string, Entry> _names;
};

} // namespace engine
