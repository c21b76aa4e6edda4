// EventDispatcher: listener registry, front-to-back ordering and the touch and custom dispatch.
#include "engine/events/EventDispatcher.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Prefetch.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeSystems.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

using Type = EventListener::Type;

/** Gives every node of the tree its place in drawing order; only wanted nodes are recorded. */
template <class Wanted>
void collectDrawOrder(const Node* node, const Wanted& wanted, std::unordered_map<const Ref*, std::size_t>& order,
                      std::size_t& counter) {
    // The sort works on a copy, so the node's own child list keeps its order. Equal z-orders fall
    // back to order of arrival.
    std::vector<Node*> kids = node->getChildren().data();
    std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    std::size_t i = 0;
    // Children with a negative z-order are drawn before their parent, the rest after it. A node P
    // with children A (-1), B (0) and C (2) gives A place 0, P 1, B 2 and C 3.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(kids[i], wanted, order, counter);
    if (wanted(node)) order[node] = counter;
    // The counter also advances for nodes that are not recorded, so the places in the map can have
    // gaps. Only their comparison matters.
    ++counter;
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i], wanted, order, counter);
}

constexpr std::size_t kPrefetchAhead = 8;

template <class Fn>
void callGuarded(Fn&& fn) {
    runGuarded("listener", std::forward<Fn>(fn));
}

} // namespace

/** Counts the dispatch depth for the lifetime of one dispatch; the outermost one ends by
 *  releasing the listeners unregistered meanwhile, whose snapshot entries may still be read. */
struct EventDispatcher::DispatchScope {
    // A handler that dispatches again raises the depth to 2. The inner scope then skips the
    // release loop and leaves the graveyard to the outer one.
    explicit DispatchScope(EventDispatcher& d) : dispatcher(d) { ++dispatcher._dispatching; }
    ~DispatchScope() {
        // Releasing may run destructors that unregister more; those join the graveyard.
        while (dispatcher._dispatching == 1 && !dispatcher._graveyard.empty()) {
            // The list is swapped out before anything is released: a destructor that unregisters
            // another listener appends to the graveyard, which would upset a loop running over it.
            // The outer loop repeats until nothing new has been added.
            std::vector<EventListener*> dead;
            dead.swap(dispatcher._graveyard);
            for (EventListener* listener : dead) listener->release();
        }
        // Lowered last: while the releases run the depth is still 1, so unregister() keeps
        // queueing listeners instead of releasing them on the spot.
        --dispatcher._dispatching;
    }
    // A copy would lower the depth a second time when destroyed.
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    EventDispatcher& dispatcher;
};

// Ties the dispatcher to node life: pause, resume and destroy hooks each act on the one node they
// are handed, without recursing. The returned ids are kept because the destructor needs them to
// take the hooks out again.
EventDispatcher::EventDispatcher() {
    _hookPause = NodeSystems::addHook(NodeSystems::Event::Pause,
                                      [this](Node* node) { pauseEventListenersForTarget(node, false); });
    _hookResume = NodeSystems::addHook(NodeSystems::Event::Resume,
                                       [this](Node* node) { resumeEventListenersForTarget(node, false); });
    _hookDestroy = NodeSystems::addHook(NodeSystems::Event::Destroy,
                                        [this](Node* node) { removeEventListenersForTarget(node, false); });
    // The prefetch hook has no captures and reaches the dispatcher through the self argument. It
    // works in two stages because the second reads what the first fetched: the node's record must
    // be there before its first listener can be looked up.
    _hookPrefetch = NodeSystems::addPrefetchHook(this, [](const void* self, const Node* node, int stage,
                                                          NodeSystems::Walk walk) {
        const auto& dispatcher = *static_cast<const EventDispatcher*>(self);
        if (stage == 0) {
            dispatcher._byNode.prefetch(node);
        } else if (stage == 1) {
            const uint32_t slot = dispatcher.nodeSlot(node);
            const EventListener* first = slot ? dispatcher._byNode[slot].first : nullptr;
            // An exit only pauses the listener (its dispatch line); a destruction reads it whole.
            if (walk == NodeSystems::Walk::Exit) {
                if (first) prefetchAddress(&first->_paused);
            } else {
                prefetchBytes(first, 4 * 64);
            }
        }
    });
    _forgetter = RefRegistry::addForgetter("event dispatcher", [this](Ref* ref) { return forgetRef(ref); });
}

// The hooks and the forgetter capture this, so they go first. Nothing can then call back into the
// dispatcher through them while the remaining listeners are released.
EventDispatcher::~EventDispatcher() {
    NodeSystems::removeHook(_hookPause);
    NodeSystems::removeHook(_hookResume);
    NodeSystems::removeHook(_hookDestroy);
    NodeSystems::removeHook(_hookPrefetch);
    RefRegistry::removeForgetter(_forgetter);
    removeAllEventListeners();
}

// ---- registration ----

bool EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    assertMainThread("EventDispatcher::addEventListener");
    if (!listener) {
        log("EventDispatcher: null listener ignored");
        return false;
    }
    // A listener has room for just one index, one serial and one pair of node links. Registering
    // it twice would overwrite them and leave the first entry impossible to remove.
    if (listener->_registered) {
        log("EventDispatcher: listener %p is already registered; ignored", static_cast<void*>(listener));
        return false;
    }
    // Balanced by the single release in unregister(), or by the one at the end of the outermost
    // dispatch.
    listener->retain();
    listener->_registered = true;
    // The flag starts clear even if the node is paused at this moment. isLive() asks the node as
    // well, so the listener still gets nothing until the node runs.
    listener->_paused = false;
    listener->_node = node;
    listener->_fixedPriority = node ? 0 : fixedPriority;
    // The serial identifies this registration, not the listener. If a listener with serial 5 is
    // removed and added again as 9 during a dispatch, the snapshot entry holding 5 no longer
    // matches and is skipped.
    listener->_serial = ++_serial;
    // The sweep must come before the index is taken, since it shortens the list and renumbers what
    // it keeps.
    sweepListeners(true);
    listener->_index = _listeners.size();
    _listeners.push_back(listener);
    ++_listenerCount;
    // Makes both cached touch orders stale; they are rebuilt when next asked for.
    ++_listenersVersion;
    if (node) {
        uint32_t slot = nodeSlot(node);
        if (!slot) slot = _byNode.acquire(static_cast<const Ref*>(node), node);
        NodeListeners& list = _byNode[slot];
        // The slot is remembered in the listener so that unregister() can find the record without
        // touching the node. Appending at the tail keeps the node's list in registration order.
        listener->_nodeRecord = slot;
        listener->_prevOnNode = list.last;
        listener->_nextOnNode = nullptr;
        (list.last ? list.last->_nextOnNode : list.first) = listener;
        list.last = listener;
        node->markRegistered();
    }
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher: scene-graph listener without a node ignored");
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; ignored");
        return;
    }
    registerListener(listener, nullptr, fixedPriority);
}

// The listener belongs to no node, so node pauses and removals do not reach it. Its priority of 1
// has no effect on custom dispatch, which goes by registration order alone.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> handler) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(handler));
    registerListener(listener, nullptr, 1);
    return listener;
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Null, unregistered and scene-graph listeners are passed over without a log line; only a
    // priority of 0 is reported.
    if (!listener || !listener->_registered || listener->_node) return;
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; ignored");
        return;
    }
    listener->_fixedPriority = fixedPriority;
    // The next touch order takes the new priority into account. A dispatch already running keeps
    // the order it started with.
    ++_listenersVersion;
}

// ---- removal ----

void EventDispatcher::unregister(EventListener* listener) {
    // The registry's retain exists only while this flag is set, so a second removal must stop here
    // or it would release a reference that is not its own.
    if (!listener->_registered) return;
    listener->_registered = false;
    ++_listenersVersion;
    if (const Node* node = listener->_node) {
        // By the record: the node may already be gone (a listener released after it).
        if (const uint32_t slot = listener->_nodeRecord; _byNode.holds(slot, static_cast<const Ref*>(node))) {
            // Each neighbour's link is patched, or the record's end where there is no neighbour.
            // Removing A from A, B, C makes B the first and clears B's backward link; removing the
            // only listener empties both ends.
            NodeListeners& list = _byNode[slot];
            (listener->_prevOnNode ? listener->_prevOnNode->_nextOnNode : list.first) = listener->_nextOnNode;
            (listener->_nextOnNode ? listener->_nextOnNode->_prevOnNode : list.last) = listener->_prevOnNode;
            // Giving up an empty record is what ends the loops in removeEventListenersForTarget()
            // and forgetRef(), which run for as long as the slot is held by that key.
            if (!list.first) _byNode.release(slot);
        }
        listener->_prevOnNode = listener->_nextOnNode = nullptr;
        listener->_nodeRecord = 0;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = 0;
    listener->_paused = false;
    // The listener is dropped from each touch it claimed. A touch left without claimers loses its
    // entry, so later phases skip the one-by-one listeners entirely.
    for (auto it = _claims.begin(); it != _claims.end();) {
        auto& claimers = it->second;
        claimers.erase(std::remove(claimers.begin(), claimers.end(), listener), claimers.end());
        it = claimers.empty() ? _claims.erase(it) : std::next(it);
    }
    // A null is left in place instead of erasing the entry, so the indexes stored in the other
    // listeners stay right.
    _listeners[listener->_index] = nullptr;
    --_listenerCount;
    sweepListeners(false);
    // A dispatch in progress may still read it from its snapshot: released when that ends.
    if (_dispatching > 0) {
        _graveyard.push_back(listener);
    } else {
        // This comes last because it may destroy the listener, and its destructor may call back
        // into the dispatcher. By now the list, the node record and the claims no longer mention
        // it.
        listener->release();
    }
}

void EventDispatcher::sweepListeners(bool adding) {
    // Amortised: once half the list is holes, close them up in one pass. A removal waits until
    // nearly all of it is: the sweep writes the place of every listener it keeps, which in a big
    // teardown are those about to go, fetched for nothing.
    if (adding ? _listenerCount * 2 >= _listeners.size() : _listenerCount * 8 >= _listeners.size()) return;
    // With 100 entries, an addition sweeps when 49 or fewer are live, a removal when 12 or fewer
    // are (12 * 8 = 96). The compaction is done in place: kept never overtakes i, and the
    // registration order is preserved.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _listeners.size(); ++i) {
        prefetchEntryAhead(_listeners, i);
        EventListener* listener = _listeners[i];
        if (!listener) continue;
        listener->_index = kept;
        _listeners[kept++] = listener;
    }
    _listeners.resize(kept);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    assertMainThread("EventDispatcher::removeEventListener");
    if (listener) unregister(listener);
}

// Visits the node's own listeners first, then its children depth first. Both lists are copied,
// because the callback may unregister listeners and so change the links or the children being
// walked.
void EventDispatcher::forEachTarget(Node* node, bool recursive, const std::function<void(EventListener*)>& fn) {
    if (!node) return;
    if (const uint32_t slot = nodeSlot(node)) {
        const std::vector<EventListener*> listeners = listenersOf(slot);
        for (EventListener* listener : listeners) fn(listener);
    }
    if (recursive) {
        const Vector<Node*> children = node->getChildren();
        for (Node* child : children) forEachTarget(child, true, fn);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    assertMainThread("EventDispatcher::removeEventListenersForTarget");
    if (!recursive) {
        // One at a time from the node's record: a released listener's destructor may change
        // the list, or release the node itself, so the node is not read again.
        const uint32_t slot = node ? nodeSlot(node) : 0;
        // From here on the node serves only as an address to compare with the record's key. The
        // record is looked up afresh on every pass, so a listener added by a destructor in the
        // meantime is removed too.
        const void* key = static_cast<const Ref*>(node);
        while (_byNode.holds(slot, key)) unregister(_byNode[slot].first);
        return;
    }
    forEachTarget(node, recursive, [this](EventListener* listener) { unregister(listener); });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    assertMainThread("EventDispatcher::removeCustomEventListeners");
    // Matches are gathered before any is removed, since unregister() may sweep and shrink the very
    // list that forEachListener() is walking.
    std::vector<EventListener*> matching;
    forEachListener([&](EventListener* listener) {
        if (listener->_type == Type::CUSTOM && static_cast<EventListenerCustom*>(listener)->getEventName() == eventName)
            matching.push_back(listener);
    });
    for (EventListener* listener : matching) unregister(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    forEachListener([&](EventListener* listener) { all.push_back(listener); });
    for (EventListener* listener : all) unregister(listener);
    _claims.clear();
}

// Answers whether the object had listeners, and removes them if so. The object is used only as a
// lookup key; nothing is read from it.
bool EventDispatcher::forgetRef(const Ref* ref) {
    const uint32_t slot = nodeSlot(ref);
    if (!slot) return false;
    while (_byNode.holds(slot, ref)) unregister(_byNode[slot].first);
    return true;
}

// ---- pausing ----

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    if (!node) return;
    // Only flags change: the node's list is walked in place. It stops at the record's last one
    // without reading that one's link: a node's only listener is touched on its flags' line alone.
    if (const uint32_t slot = nodeSlot(node)) {
        // Pausing does not touch the listeners version: a paused listener keeps its place in the
        // cached order and isLive() filters it out at call time.
        const NodeListeners& list = _byNode[slot];
        for (EventListener* l = list.first; l; l = l->_nextOnNode) {
            l->_paused = paused;
            if (l == list.last) break;
        }
    }
    if (recursive) {
        const Vector<Node*> children = node->getChildren();
        for (Node* child : children) setPausedForTarget(child, true, paused);
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, false);
}

// ---- queries ----

std::size_t EventDispatcher::getListenerCount() const { return _listenerCount; }

// Slot 0 stands for no record. The key is the address as a Ref pointer, the same conversion that
// registerListener() uses when it acquires the record.
uint32_t EventDispatcher::nodeSlot(const Ref* node) const { return _byNode.find(node, node); }

// The slot must be a held one, not 0. The result is a detached copy of the links, and its pointers
// are not retained.
std::vector<EventListener*> EventDispatcher::listenersOf(uint32_t slot) const {
    std::vector<EventListener*> out;
    for (EventListener* l = _byNode[slot].first; l; l = l->_nextOnNode) out.push_back(l);
    return out;
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* node) const {
    const uint32_t slot = node ? nodeSlot(node) : 0;
    return slot ? listenersOf(slot) : std::vector<EventListener*>{};
}

// Later phases of the touch then find no claimers, so no one-by-one listener hears of them, while
// the all-at-once listeners still do.
void EventDispatcher::forgetTouch(Touch* touch) { _claims.erase(touch); }

void EventDispatcher::forgetAllTouches() { _claims.clear(); }

// ---- dispatch ----

bool EventDispatcher::isLive(const Snapshot& entry) const {
    const EventListener* listener = entry.listener;
    if (!listener->_registered || listener->_serial != entry.serial) return false;
    if (!listener->_enabled || listener->_paused) return false;
    const Node* node = listener->_node;
    // A listener without a node has a fixed priority, and no scene state applies to it.
    return !node || (node->isRunning() && !node->isPaused());
}


EventDispatcher::Order EventDispatcher::touchOrder(int type) const {
    const Scene* scene = Director::getInstance()->getRunningScene();
    // One cache per touch listener kind: 0 for one-by-one, 1 for all-at-once. A change in the
    // listeners, the scene graph or the running scene each makes it stale.
    OrderCache& cache = _orderCache[type == static_cast<int>(Type::TOUCH_ONE_BY_ONE) ? 0 : 1];
    if (!cache.valid || cache.listenersVersion != _listenersVersion || cache.graphVersion != Node::graphVersion() ||
        cache.scene != scene) {
        // A new vector replaces the old one instead of being edited in place. An outer dispatch
        // that still holds the previous pointer goes on reading its own unchanged order.
        cache.order = std::make_shared<const std::vector<Snapshot>>(computeTouchOrder(type, scene));
        cache.valid = true;
        cache.listenersVersion = _listenersVersion;
        cache.graphVersion = Node::graphVersion();
        cache.scene = scene;
    }
    return cache.order;
}

std::vector<EventDispatcher::Snapshot> EventDispatcher::computeTouchOrder(int type, const Scene* scene) const {
    std::vector<EventListener*> below, graph, above;
    forEachListener([&](EventListener* listener) {
        if (static_cast<int>(listener->_type) != type) return;
        if (listener->_node) {
            graph.push_back(listener);
        } else {
            (listener->_fixedPriority < 0 ? below : above).push_back(listener);
        }
    });
    // _listeners is in registration order, so stable sorts keep it among equals.
    auto byPriority = [](const EventListener* a, const EventListener* b) { return a->_fixedPriority < b->_fixedPriority; };
    // Both parts run in ascending order, so priorities 3, -1, 1 and -5 end up as -5, -1, then the
    // scene-graph listeners, then 1, 3.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);

    std::vector<Snapshot> result;
    result.reserve(below.size() + graph.size() + above.size());
    auto add = [&result](const std::vector<EventListener*>& part) {
        for (EventListener* listener : part) result.push_back({listener, listener->_serial});
    };
    add(below);
    if (!graph.empty()) {
        // Without a running scene this map stays empty, and the filter below then drops every
        // scene-graph listener.
        std::unordered_map<const Ref*, std::size_t> order;
        if (scene) {
            std::size_t counter = 0;
            // Only nodes that have a listener record are stored, so the map stays small however
            // large the scene is.
            collectDrawOrder(
                scene, [this](const Node* node) { return nodeSlot(node) != 0; }, order, counter);
        }
        // Listeners of nodes outside the running scene are not asked at all.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](const EventListener* l) { return order.count(l->_node) == 0; }),
                    graph.end());
        // Descending draw place means that what is drawn last, and so lies on top, is asked first.
        // Listeners of one node compare equal and keep registration order. The lookups cannot
        // throw, as listeners with no place were just erased.
        std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            return order.at(a->_node) > order.at(b->_node);
        });
        add(graph);
    }
    add(above);
    return result;
}

void EventDispatcher::dispatchEvent(Event* event) {
    assertMainThread("EventDispatcher::dispatchEvent");
    if (!event) return;
    // The casts rest on the type tag, which the two event classes set in their constructors. A new
    // event type would need its own branch here.
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else {
        dispatchCustom(static_cast<EventCustom*>(event));
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack and is gone when the call returns, so a handler must not keep
    // the pointer.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    const DispatchScope scope(*this);
    // The matching listeners are fixed before the first call. One added by a handler waits for the
    // next dispatch, and one removed by a handler fails isLive().
    std::vector<Snapshot> entries;
    forEachListener([&](EventListener* listener) {
        if (listener->_type == Type::CUSTOM &&
            static_cast<EventListenerCustom*>(listener)->getEventName() == event->getEventName()) {
            entries.push_back({listener, listener->_serial});
        }
    });
    for (const Snapshot& entry : entries) {
        if (!isLive(entry)) continue;
        auto* listener = static_cast<EventListenerCustom*>(entry.listener);
        if (!listener->onCustomEvent) continue;
        event->setCurrentTarget(listener->_node);
        callGuarded([&] { listener->onCustomEvent(event); });
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    using Code = EventTouch::EventCode;
    // The scope is opened before the orders are taken, so that every listener in them stays
    // readable until the end, even one that unregisters itself in its own handler.
    const DispatchScope scope(*this);
    const Code code = event->getEventCode();
    // Both orders are taken before any handler runs, so an all-at-once listener added by a
    // one-by-one handler does not see this event. The shared pointers must outlive the references
    // made from them.
    const Order oneByOneOrder = touchOrder(static_cast<int>(Type::TOUCH_ONE_BY_ONE));
    const Order allAtOnceOrder = touchOrder(static_cast<int>(Type::TOUCH_ALL_AT_ONCE));
    const std::vector<Snapshot>& oneByOne = *oneByOneOrder;
    const std::vector<Snapshot>& allAtOnce = *allAtOnceOrder;
    // The event's list may be changed by a handler; work on our own copy.
    const std::vector<Touch*> touches = event->getTouches();

    // The asking below fetches one line of each listener: what it reads must stay in that line.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(alignof(EventListener) == 64 &&
                  offsetof(EventListenerTouchOneByOne, _enabled) / 64 ==
                      (offsetof(EventListenerTouchOneByOne, onTouchBegan) + sizeof(std::function<bool(Touch*, Event*)>) - 1) / 64);
#pragma GCC diagnostic pop

    // Collects the touches that no one-by-one listener swallowed, in the order of the event.
    std::vector<Touch*> left;
    for (Touch* touch : touches) {
        bool swallowed = false;
        if (code == Code::BEGAN) {
            for (std::size_t i = 0; i < oneByOne.size(); ++i) {
                // A big scene's listeners and nodes lie all over the heap: fetch those a few
                // entries ahead while this one runs, or every entry waits on memory. What is
                // read of each is one line (see their layouts): the listener's first, its node's
                // once the listener has arrived. Every listener of the snapshot is alive until
                // the dispatch ends (the graveyard), so reading its node is safe.
                if (i + 2 * kPrefetchAhead < oneByOne.size()) prefetchAddress(&oneByOne[i + 2 * kPrefetchAhead].listener->_enabled);
                if (i + kPrefetchAhead < oneByOne.size())
                    if (const Node* node = oneByOne[i + kPrefetchAhead].listener->_node) prefetchAddress(node);
                const Snapshot& entry = oneByOne[i];
                if (!isLive(entry)) continue;
                auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener);
                if (!listener->onTouchBegan) continue;
                event->setCurrentTarget(listener->_node);
                bool claimed = false;
                auto began = listener->onTouchBegan;  // the handler may replace itself
                callGuarded([&] { claimed = began(touch, event); });
                if (!claimed) continue;
                // A listener that removed itself while claiming holds no claim, but its
                // swallowing still counts: the tap that closed it stops here.
                if (listener->_registered && listener->_serial == entry.serial) _claims[touch].push_back(listener);
                // Reached only after a claim. If A claims without swallowing and B behind it
                // claims and swallows, both hold the touch, C behind them is never asked, and the
                // touch stays out of the list for the all-at-once listeners.
                if (listener->isSwallowTouches()) {
                    swallowed = true;
                    break;
                }
            }
        } else if (_claims.count(touch)) {
            // The snapshot is walked rather than the list of claimers, so that these phases follow
            // the current front-to-back order and not the order in which claims were made.
            for (const Snapshot& entry : oneByOne) {
                if (!isLive(entry)) continue;
                // Looked up again for each entry: the previous handler may have removed a claimer
                // or dropped the touch, which would leave an older iterator or reference dangling.
                // No entry left means nobody remains to be told.
                auto claim = _claims.find(touch);
                if (claim == _claims.end()) break;
                const auto& claimers = claim->second;
                if (std::find(claimers.begin(), claimers.end(), entry.listener) == claimers.end()) continue;
                auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener);
                // The last case can only be CANCELLED, since BEGAN took the other branch.
                const auto& handler = code == Code::MOVED ? listener->onTouchMoved
                                      : code == Code::ENDED ? listener->onTouchEnded
                                                            : listener->onTouchCancelled;
                if (handler) {
                    event->setCurrentTarget(listener->_node);
                    auto call = handler;  // the handler may replace itself
                    callGuarded([&] { call(touch, event); });
                }
                // This holds even if the claimer has no handler for the phase: a listener that
                // swallows and only sets onTouchBegan still keeps the moves from everyone behind
                // it.
                if (listener->isSwallowTouches()) {
                    swallowed = true;
                    break;
                }
            }
        }
        // Dropped after the loop, so the claimers could still be found for this last phase, and
        // dropped whether or not the touch was swallowed.
        if (code == Code::ENDED || code == Code::CANCELLED) _claims.erase(touch);
        if (!swallowed) left.push_back(touch);
    }

    if (!left.empty()) {
        for (const Snapshot& entry : allAtOnce) {
            if (!isLive(entry)) continue;
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(entry.listener);
            const auto& handler = code == Code::BEGAN   ? listener->onTouchesBegan
                                  : code == Code::MOVED ? listener->onTouchesMoved
                                  : code == Code::ENDED ? listener->onTouchesEnded
                                                        : listener->onTouchesCancelled;
            if (!handler) continue;
            event->setCurrentTarget(listener->_node);
            auto call = handler;
            // Each listener gets one call for all remaining touches. If the second of three was
            // swallowed, the handler receives the first and third, while the event itself is not
            // narrowed to them.
            callGuarded([&] { call(left, event); });
        }
    }
    event->setCurrentTarget(nullptr);
}

// Built on first use, so the node hooks set up by the constructor are not in place until something
// asks for the dispatcher.
EventDispatcher* Director::getEventDispatcher() {
    if (!_eventDispatcher) _eventDispatcher = new EventDispatcher();
    return _eventDispatcher;
}

} // namespace engine
