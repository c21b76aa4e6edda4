// Event listeners: one-by-one and all-at-once touch listeners and named custom listeners.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventDispatcher;
class Node;
class Touch;

/**
 * A listener becomes active when registered with the EventDispatcher, which retains it.
 * The handler members may be set or replaced at any time; an unset handler is skipped.
 * Main thread only.
 */
class alignas(64) EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, CUSTOM };

    Type getType() const { return _type; }
    /** A disabled listener is skipped by every dispatch; on by default. */
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    /** The node of a scene-graph registration, else null. */
    Node* getAssociatedNode() const { return _node; }
    /** The priority of a fixed-priority registration, else 0. */
    int getFixedPriority() const { return _fixedPriority; }
    /** Paused with its node (off stage or Node::pause) or by pauseEventListenersForTarget. */
    bool isPaused() const { return _paused; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    // Bookkeeping of the registration, read only when listeners come and go.
    Type _type;
    int _fixedPriority = 0;
    uint32_t _nodeRecord = 0;     // the dispatcher's record of the node
    std::size_t _index = 0;       // in the dispatcher's list
    EventListener* _prevOnNode = nullptr; // the node's other listeners
    EventListener* _nextOnNode = nullptr;

    // The second cache line (a listener is aligned to one) holds what a dispatch reads of each
    // listener it asks, together with the first handler of the derived class.
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;
    /** Registration order, also telling one registration from a later one of the same object. */
    unsigned long long _serial = 0;
};

/** Touches one at a time: a listener whose onTouchBegan returns true claims that touch and
 *  then gets its moved, ended and cancelled phases. A swallowing claimer keeps the touch from
 *  every listener after it. */
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

private:
    bool _swallow = false; // before the handlers: on the dispatch's line, with onTouchBegan

public:
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
};

/** All touches of an event that no one-by-one listener swallowed, in one call. */
class EventListenerTouchAllAtOnce : public EventListener {
public:
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    static EventListenerTouchAllAtOnce* create();

    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;

protected:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
};

/** Called for custom events of one name. */
class EventListenerCustom : public EventListener {
public:
    using Handler = std::function<void(EventCustom*)>;
    static EventListenerCustom* create(const std::string& eventName, Handler handler);

    const std::string& getEventName() const { return _eventName; }
    Handler onCustomEvent;

protected:
    EventListenerCustom(std::string eventName, Handler handler);

private:
    std::string _eventName;
};

} // namespace engine
