// The dialogue events: the end told to the server, the story line, the rewards credited without display, the figure fading out.
#include "Features/WorldMap/StoryEvents.h"

#include "Model/EventInfo.h"

// Plays dialogue events that send their end, open one line and, once it closes, credit the rewards
// and finish. Event6513 begins in onStart() and ends directly, while Event6514 begins in
// initEvent() with a face and fades its node. Event6515 and Event6516 share KidnapStoryEvent,
// where the node's "trigger" opens the line. The line's id is entry 0 of the event info, or 0
// without an info.
Event6513::Event6513(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

void Event6513::onStart() {
    EventBase::onStart();
    const int say = eventInfo != nullptr ? eventInfo->getStid(0) : 0;
    sendEndEvent();
    sayThen(say, 0, [this]() { onSayEndCallBack(); });
}

void Event6513::onSayEndCallBack() {
    creditRewards();
    onEnd();  // a node of the event is the window's to hide
}

Event6514::Event6514(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

bool Event6514::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    if (!ok) return ok;
    playFace("adventure_question", guard([this]() { onCompletedEvent("adventure_question"); }), false);
    // The end does not depend on the face having completed; the line does, through
    // onCompletedEvent().
    sendEndEvent();
    return ok;
}

void Event6514::onCompletedEvent(const std::string& name) {
    if (name == "adventure_question") sayThen(eventInfo != nullptr ? eventInfo->getStid(0) : 0, 0, [this]() { onSayEndCallBack(); });
}

void Event6514::onSayEndCallBack() {
    creditRewards();
    fadeNodeAndEnd();
}

bool KidnapStoryEvent::initEvent(EventInfo* info, ExploreWindow* window) {
    const bool ok = EventBase::initEvent(info, window);
    if (!ok) return ok;
    playFace("adventure_question", nullptr, false);
    const NameCallback completed = [this](const std::string& name) { onFaceCompletedEvent(name); };
    // If no trigger runs, its completion is reported by hand, so that the line and the end still
    // follow.
    if (!runTrigger(eventNode(), completed, nullptr)) completed("trigger");
    return ok;
}

void KidnapStoryEvent::onFaceCompletedEvent(const std::string& name) {
    // A second "trigger" stops here; otherwise the line, the end and the rewards would be
    // repeated.
    if (name != "trigger" || once) return;
    once = true;
    sayThen(eventInfo != nullptr ? eventInfo->getStid(0) : 0, 0, [this]() { onSayEndCallBack(); });
    sendEndEvent();
}

void KidnapStoryEvent::onSayEndCallBack() {
    creditRewards();
    fadeNodeAndEnd();
}

// Inside a constructor this call reaches KidnapStoryEvent::initEvent(); an override in a class
// derived from this one would not be called.
Event6515::Event6515(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }

Event6516::Event6516(EventInfo* info, ExploreWindow* window) { initEvent(info, window); }
