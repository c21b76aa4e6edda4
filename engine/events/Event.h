// Events handed to listeners: touch events and named custom events.
#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class Node;
class Touch;

/** Events are made by whoever dispatches them (usually on the stack) and live for the dispatch. */
class Event : public Ref {
public:
    enum class Type { TOUCH, CUSTOM };

    Type getType() const { return _type; }
    /** The node of the listener being called; null for a fixed-priority listener. */
    Node* getCurrentTarget() const { return _currentTarget; }
    /** Set by the dispatcher before each listener call. */
    void setCurrentTarget(Node* target) { _currentTarget = target; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    Type _type;
    Node* _currentTarget = nullptr;
};

/** One phase of one or more touches. The touches are not retained by the event. */
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

/** A named event with an untyped payload that the dispatcher passes through untouched. */
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), _name(std::move(name)) {}
    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData = nullptr;
};

} // namespace engine
