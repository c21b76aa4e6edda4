// EventInfo: one event of the adventure being played, read from its linked account event and stored quest values.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

class UserEvent;

/**
 * The rewards, ids and state come from the linked UserEvent (retained), zero or empty without
 * one; the event mode, chapter id and type key are plain stored values. Main thread only.
 */
class EventInfo : public engine::Ref {
public:
    static EventInfo* create();
    ~EventInfo() override;

    void setUserEvent(UserEvent* event);
    UserEvent* getUserEvent() const { return _userEvent; }

    int getUeid() const;
    int getEiid() const;
    int get1Id() const;
    int get2Id() const;
    int get3Id() const;
    int get1Type() const;
    int get2Type() const;
    int get3Type() const;
    int get1Value() const;
    int get2Value() const;
    int get3Value() const;
    int getState() const;
    /** The story id at `index` of the event row's list; 0 past its end. */
    int getStid(int index) const;
    /** The game functions the event row unlocks. */
    std::vector<int> getGfids() const;

    int getEventMode() const { return _eventMode; }
    void setEventMode(int mode) { _eventMode = mode; }
    int getCpid() const { return _cpid; }
    void setCpid(int cpid) { _cpid = cpid; }
    const std::string& getEventUnkey() const { return _eventUnkey; }
    void setEventUnkey(const std::string& key) { _eventUnkey = key; }

private:
    EventInfo() = default;
    UserEvent* _userEvent = nullptr;
    int _eventMode = 0;
    int _cpid = 0;
    std::string _eventUnkey;
};
