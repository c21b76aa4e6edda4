// Event listeners: factories of the touch and custom listeners.
#include "engine/events/EventListener.h"

#include <utility>

namespace engine {

// Makes the listeners through factories that hand each one over autoreleased, so the caller owns
// no reference. It must register or retain the listener before the pool drains.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

EventListenerCustom::EventListenerCustom(std::string eventName, Handler handler)
    : EventListener(Type::CUSTOM), onCustomEvent(std::move(handler)), _eventName(std::move(eventName)) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Handler handler) {
    // The name is copied once into the constructor's by-value parameter, then moved into the
    // member; the handler is moved all the way.
    auto* listener = new EventListenerCustom(eventName, std::move(handler));
    listener->autorelease();
    return listener;
}

} // namespace engine
