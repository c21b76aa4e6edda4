// The dialogue events of an adventure: a story line, an NPC met on the road, and the kidnapped pet or NPC freed without a battle.
#pragma once

#include <string>

#include "Features/WorldMap/EventBase.h"

/** A story line: the end is told before the line; the rewards are credited when it closes. */
class Event6513 : public EventBase {
public:
    Event6513(EventInfo* info, ExploreWindow* window);
    void onStart() override;

private:
    void onSayEndCallBack();
};

/** The NPC dialogue: the end is told at once; after the line the rewards and the NPC fades. */
class Event6514 : public EventBase {
public:
    Event6514(EventInfo* info, ExploreWindow* window);
    bool initEvent(EventInfo* info, ExploreWindow* window) override;

private:
    void onCompletedEvent(const std::string& name);
    void onSayEndCallBack();
};

/**
 * The kidnapped pet or NPC freed without a battle: on the node's first "trigger" the line opens
 * and the end is told; after it the rewards, and the figure fades.
 */
class KidnapStoryEvent : public EventBase {
public:
    bool initEvent(EventInfo* info, ExploreWindow* window) override;

protected:
    KidnapStoryEvent() = default;
    void onFaceCompletedEvent(const std::string& name);
    void onSayEndCallBack();
    bool once = false;
};

class Event6515 : public KidnapStoryEvent {
public:
    Event6515(EventInfo* info, ExploreWindow* window);
};

class Event6516 : public KidnapStoryEvent {
public:
    Event6516(EventInfo* info, ExploreWindow* window);
};
