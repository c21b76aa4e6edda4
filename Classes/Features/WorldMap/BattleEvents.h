// The battle events of an adventure: the sneak attacks, the enemy met on the road, the hostile NPC and the kidnap battles.
#pragma once

#include <string>

#include "Features/WorldMap/EventBase.h"
#include "UI/BaseWindow.h"

/**
 * A sneak attack from the side: the enemy enters at the edge of the view, shows "found", runs
 * up to the hero, strikes, and the battle follows. Main thread only.
 */
class SneakEvent : public EventBase {
public:
    float getStartPosition() const { return startPosition; }
    float getMoveTime() const { return moveTime; }
    /** Half the move time less 0.3 s; 0.1 s when that is not above 0. */
    float approachTime() const;

protected:
    SneakEvent() = default;
    /** The node walking in, shown, with where it was placed and how long the hero walks to it. */
    engine::Node* takeNode();
    /** Moves the node to x in the approach time, then `then`. */
    void approach(float x, std::function<void()> then);
    /** "trigger" with the hero's fright. */
    void strike(bool mirror);
    void onStruck(const std::string& name);

    engine::Node* enemy = nullptr;
    float startPosition = 0.f;
    float moveTime = 0.f;
};

/** The enemy sneaking up from the left: the hero turns round to face it. */
class Event6506 : public SneakEvent {
public:
    Event6506(EventInfo* info, ExploreWindow* window);
    bool initEvent(EventInfo* info, ExploreWindow* window) override;

private:
    void onCollide();
    void onFound_CompletedEvent(const std::string& name);
};

/** The enemy sneaking up from the right. */
class Event6507 : public SneakEvent {
public:
    Event6507(EventInfo* info, ExploreWindow* window);
    bool initEvent(EventInfo* info, ExploreWindow* window) override;

private:
    void onCollide();
    void onCompletedEvent(const std::string& name);
};

/** The enemies dropping from the top: the hero stops in fright; half a second later the story. */
class Event6508 : public EventBase {
public:
    Event6508(EventInfo* info, ExploreWindow* window);
    bool initEvent(EventInfo* info, ExploreWindow* window) override;

private:
    void petsDown();
    void onSceneFileFrameEvent(const std::string& name);
    void onCompletedEvent();
    bool _stopped = false;
};

/** Reacts to the node's "trigger" once: the story line, then the battle. */
class TriggerOnceEvent : public EventBase {
protected:
    TriggerOnceEvent() = default;
    void onSceneFileCompletedEvent(const std::string& name);
    bool once = false;
};

/** The enemy pet met on the road; without a node it plays as if its "trigger" had completed. */
class Event6509 : public TriggerOnceEvent {
public:
    Event6509(EventInfo* info, ExploreWindow* window);
    bool initEvent(EventInfo* info, ExploreWindow* window) override;
};

/** The hostile NPC: Yes goes into the battle at once; Cancel gives the event up and the NPC fades. */
class Event6510 : public EventBase, public WinddowDelegate {
public:
    Event6510(EventInfo* info, ExploreWindow* window);
    ~Event6510() override;
    /** Its requests only decline and close the dialog: their answers change nothing. */
    void finishMessage(MessageRequest* request) override;
    void failMessage(MessageRequest* request) override;
    bool initEvent(EventInfo* info, ExploreWindow* window) override;
    void windowMoveOver() override;

    CommonDialog* getDialog() const { return dialog; }

private:
    void onCompletedEvent(const std::string& name);
    void onSayEndCallBack();
    void onButton(const std::string& name);
    void sendOpenBox(int use);
    void removeBox();
};

/** The kidnapped-pet and kidnapped-NPC battles: the hero stops in fright on the node's cue. */
class KidnapBattleEvent : public TriggerOnceEvent {
public:
    bool initEvent(EventInfo* info, ExploreWindow* window) override;

protected:
    KidnapBattleEvent() = default;
    void onSceneFileFrameEvent(const std::string& name);
};

class Event6511 : public KidnapBattleEvent {
public:
    Event6511(EventInfo* info, ExploreWindow* window);
};

class Event6512 : public KidnapBattleEvent {
public:
    Event6512(EventInfo* info, ExploreWindow* window);
};
