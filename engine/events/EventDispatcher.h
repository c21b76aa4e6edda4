// EventDispatcher: registration of listeners and the exact dispatch of touch and custom events.
#pragma once

#include "engine/base/RecordPool.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListener;
class Scene;
class EventListenerCustom;
class EventTouch;
class Node;
class Touch;

/**
 * Director::getEventDispatcher() gives the one instance. Main thread only.
 *
 * Registration retains the listener; a listener can be registered once (a second
 * registration is ignored and logged) until it is removed. Removal releases it (at the end
 * of the dispatch in progress, if any). Listeners of a node are paused with it (off stage or
 * Node::pause) and resumed with it; they are removed when the node is destroyed.
 *
 * Touch dispatch, for each kind (one-by-one first, then all-at-once), in this order: fixed
 * priorities below 0 ascending, scene-graph listeners front to back over the whole running
 * scene (invisible nodes included), fixed priorities above 0 ascending; ties in registration
 * order. Skipped: disabled listeners, listeners removed during the dispatch, listeners added
 * during it, and listeners whose node is not running, is paused or is outside the running
 * scene. Began: every one-by-one listener returning true claims the touch; a swallowing one
 * ends the asking and withholds the touch from the all-at-once listeners. Moved, ended and
 * cancelled go to the touch's claimers only, and a swallowing claimer ends it there too;
 * ended and cancelled drop the claims. The all-at-once listeners then get the touches left.
 * An exception escaping a handler is reported (engine::reportCurrentException); a began
 * handler that throws claims nothing.
 */
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    /** Ordered by the node's place in the running scene. Null arguments are ignored (logged). */
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /** Priority 0 is reserved for scene-graph listeners and refused (logged). */
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    /** Makes and registers (fixed priority 1) a listener for the name; returns it. */
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> handler);

    /** Changes a registered fixed-priority listener only; 0 is refused. */
    void setPriority(EventListener* listener, int fixedPriority);

    /** An unregistered listener is ignored. Safe inside a dispatch, also for the listener
     *  being called; a removed listener gets nothing more, not even for its claimed touches. */
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    /** Every listener, and every claim (the test harness between tests). */
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    /** Touch events go through the touch rules above; custom events to the name's listeners. */
    void dispatchEvent(Event* event);
    /** Calls the name's listeners synchronously, in registration order. */
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    /** Forgets the touch's claims without telling anyone (a touch dropped by the platform). */
    void forgetTouch(Touch* touch);
    void forgetAllTouches();

    /** Registered listeners (those removed during a dispatch no longer count). */
    std::size_t getListenerCount() const;
    std::vector<EventListener*> getListenersForTarget(const Node* node) const;
    bool isDispatching() const { return _dispatching > 0; }

private:
    struct Snapshot {
        EventListener* listener;
        unsigned long long serial;
    };
    bool registerListener(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);
    bool isLive(const Snapshot& entry) const;
    using Order = std::shared_ptr<const std::vector<Snapshot>>;
    /** The order as of now, shared with the cache: a dispatch keeps its order though a handler
     *  changes the listeners, without copying a big scene's order per touch. Entries are not
     *  retained: a listener unregistered during a dispatch is released only when the outermost
     *  dispatch ends (the graveyard). */
    Order touchOrder(int type) const;
    std::vector<Snapshot> computeTouchOrder(int type, const Scene* scene) const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchCustom(EventCustom* event);
    void forEachTarget(Node* node, bool recursive, const std::function<void(EventListener*)>& fn);
    void setPausedForTarget(Node* node, bool recursive, bool paused);
    std::vector<EventListener*> listenersOf(uint32_t slot) const;
    uint32_t nodeSlot(const Ref* node) const;
    bool forgetRef(const Ref* ref);
    struct DispatchScope;

    // Registration order (so by serial), each retained once; a removed one leaves a null
    // until a sweep, so that a teardown removes each in O(1).
    std::vector<EventListener*> _listeners;
    std::size_t _listenerCount = 0;
    /** Closes the holes once they are many: past half the list when adding, nearly all of it
     *  when removing. */
    void sweepListeners(bool adding);
    template <class Fn>
    void forEachListener(Fn&& fn) const {
        for (EventListener* listener : _listeners)
            if (listener) fn(listener);
    }
    // A node's scene-graph listeners, in registration order, linked through the listeners.
    struct NodeListeners {
        const void* key = nullptr;
        EventListener* first = nullptr;
        EventListener* last = nullptr;
    };
    // The touch order of each listener kind, kept until the listeners or the scene graph change.
    struct OrderCache {
        bool valid = false;
        unsigned long long listenersVersion = 0;
        unsigned long long graphVersion = 0;
        const void* scene = nullptr;
        Order order;
    };
    mutable OrderCache _orderCache[2];
    unsigned long long _listenersVersion = 0;
    RecordPool<NodeListeners, Ref::kSlotListeners> _byNode;
    std::unordered_map<const Touch*, std::vector<EventListener*>> _claims;
    unsigned long long _serial = 0;
    int _dispatching = 0;
    std::vector<EventListener*> _graveyard; // unregistered during a dispatch, released after it
    int _hookPause = 0;
    int _hookResume = 0;
    int _hookDestroy = 0;
    int _hookPrefetch = 0;
    int _forgetter = 0;
};

} // namespace engine
