// The registry of per-node hooks (pause, resume, clean-up, destruction).
#include "engine/scene/NodeSystems.h"

#include "engine/scene/Node.h"

#include <memory>
#include <vector>

namespace engine {

namespace {

struct Entry {
    int handle;
    NodeSystems::Hook hook;
    bool removed = false;
};

// One list per event, so that an event reads only its own hooks. The entries stay where they
// are while the lists grow: a hook runs in place, without a copy, even if it registers more.
using List = std::vector<std::unique_ptr<Entry>>;
constexpr std::size_t kEvents = 4;

List& entries(NodeSystems::Event event) {
    static List lists[kEvents];
    return lists[static_cast<std::size_t>(event)];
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
// Hooks removed while hooks run are skipped and leave their lists once no run is under way.
int g_running = 0;
bool g_removedWhileRunning = false;

void eraseRemoved() {
    for (std::size_t e = 0; e < kEvents; ++e)
        std::erase_if(entries(static_cast<NodeSystems::Event>(e)), [](const auto& x) { return x->removed; });
    g_removedWhileRunning = false;
}

} // namespace

int NodeSystems::addHook(Event event, Hook hook) {
    const int handle = g_nextHandle++;
    entries(event).push_back(std::make_unique<Entry>(Entry{handle, std::move(hook)}));
    return handle;
}

void NodeSystems::removeHook(int handle) {
    for (std::size_t e = 0; e < kEvents; ++e) {
        for (auto& x : entries(static_cast<Event>(e))) {
            if (x->handle == handle) x->removed = true;
        }
    }
    if (g_running > 0) g_removedWhileRunning = true;
    else eraseRemoved();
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

void NodeSystems::follow(Node* node) {
    if (node) node->setRefFlag(Ref::kFlagFollowed, true);
}

void NodeSystems::run(Event event, Node* node) {
    const List& list = entries(event);
    struct Running {
        Running() { ++g_running; }
        ~Running() {
            if (--g_running == 0 && g_removedWhileRunning) eraseRemoved();
        }
    } running;
    // By index: a hook may register hooks (a system created on first use).
    for (std::size_t i = 0; i < list.size(); ++i) {
        Entry& entry = *list[i];
        if (!entry.removed) entry.hook(node);
    }
}

} // namespace engine
