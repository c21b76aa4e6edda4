// TouchListener: the one-by-one and all-at-once touch listeners a node sets up for its own touch methods, and the removal of a kept listener.
#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

namespace engine {
class Event;
class Node;
class Touch;
}

namespace TouchListener {

/**
 * A one-by-one listener that calls `began`, `moved`, `ended` and `cancelled` on `owner` (member
 * functions; a virtual one is called as the owner overrides it) and swallows the touches it claims
 * when `swallow` is set. It is added with the scene-graph priority of `owner`, so it follows the
 * owner's place on stage. The dispatcher holds it; a caller that keeps the pointer retains it and
 * gives that reference back with drop(). Main thread only.
 */
template <class Owner, class Began, class Moved, class Ended, class Cancelled>
engine::EventListenerTouchOneByOne* listen(Owner* owner, bool swallow, Began began, Moved moved, Ended ended,
                                           Cancelled cancelled) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [owner, began](engine::Touch* t, engine::Event* e) {
        return std::invoke(began, owner, t, e);
    };
    listener->onTouchMoved = [owner, moved](engine::Touch* t, engine::Event* e) { std::invoke(moved, owner, t, e); };
    listener->onTouchEnded = [owner, ended](engine::Touch* t, engine::Event* e) { std::invoke(ended, owner, t, e); };
    listener->onTouchCancelled = [owner, cancelled](engine::Touch* t, engine::Event* e) {
        std::invoke(cancelled, owner, t, e);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}

/**
 * An all-at-once listener that calls `began`, `moved`, `ended` and `cancelled` on `owner` with
 * the touches of each event; added and held as by listen().
 */
template <class Owner, class Began, class Moved, class Ended, class Cancelled>
engine::EventListenerTouchAllAtOnce* listenAll(Owner* owner, Began began, Moved moved, Ended ended, Cancelled cancelled) {
    using Touches = const std::vector<engine::Touch*>&;
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [owner, began](Touches t, engine::Event* e) { std::invoke(began, owner, t, e); };
    listener->onTouchesMoved = [owner, moved](Touches t, engine::Event* e) { std::invoke(moved, owner, t, e); };
    listener->onTouchesEnded = [owner, ended](Touches t, engine::Event* e) { std::invoke(ended, owner, t, e); };
    listener->onTouchesCancelled = [owner, cancelled](Touches t, engine::Event* e) { std::invoke(cancelled, owner, t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}

/** Takes a kept, retained listener off the dispatcher, gives back the reference and clears the pointer; null is fine. */
template <class Listener>
void drop(Listener*& listener) {
    if (listener == nullptr) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}

}  // namespace TouchListener
