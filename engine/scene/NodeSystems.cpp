// The registry of per-node hooks (pause, resume, clean-up, destruction).
#include "engine/scene/NodeSystems.h"

#include <vector>

namespace engine {

namespace {

struct Entry {
    int handle;
    NodeSystems::Event event;
    NodeSystems::Hook hook;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

struct PrefetchEntry {
    int handle;
    const void* system;
    NodeSystems::PrefetchHook hook;
};

std::vector<PrefetchEntry>& prefetchEntries() {
    static std::vector<PrefetchEntry> list;
    return list;
}

int g_nextHandle = 1;

} // namespace

int NodeSystems::addHook(Event event, Hook hook) {
    const int handle = g_nextHandle++;
    entries().push_back({handle, event, std::move(hook)});
    return handle;
}

void NodeSystems::removeHook(int handle) {
    std::erase_if(entries(), [handle](const Entry& e) { return e.handle == handle; });
    std::erase_if(prefetchEntries(), [handle](const PrefetchEntry& e) { return e.handle == handle; });
}

int NodeSystems::addPrefetchHook(const void* system, PrefetchHook hook) {
    const int handle = g_nextHandle++;
    prefetchEntries().push_back({handle, system, hook});
    return handle;
}

void NodeSystems::prefetch(const Node* node, int stage, Walk walk) {
    for (const PrefetchEntry& e : prefetchEntries()) e.hook(e.system, node, stage, walk);
}

void NodeSystems::run(Event event, Node* node) {
    auto& list = entries();
    // By index: a hook may register or remove hooks (a system created on first use).
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].event != event) continue;
        Hook hook = list[i].hook;
        hook(node);
    }
}

} // namespace engine
