// EventInfo: one event of the adventure being played: the account's event joined with its quest and event-type rows.
#pragma once

#include <string>
#include <vector>

#include "Foundation/GameDataWorld.h"
#include "engine/base/Ref.h"

class UserEvent;

/**
 * The rewards, ids, enemy text and state come from the linked UserEvent (retained), zero or
 * empty without one. Linking also copies the event's quest row and its event-type row (the
 * type's etid stays -1, its trigger -1 and its scene file and kind empty when no type row
 * matches). Main thread only.
 */
class EventInfo : public engine::Ref {
public:
    static EventInfo* create();
    ~EventInfo() override;

    /** Links the event and copies its quest and event-type rows. */
    void setUserEvent(UserEvent* event);
    UserEvent* getUserEvent() const { return _userEvent; }

    int getUeid() const;
    int getEiid() const;
    int getQiid() const;
    int getPiid() const;
    std::string getEnemyStr() const;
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
    /** The event row's route position in percent. */
    int getLocation() const;
    /** The location plus the type's trigger offset. */
    int getItemLocation() const;
    /** The story id at `index` of the event row's list; 0 past its end. */
    int getStid(int index) const;
    /** The game functions the event row unlocks. */
    std::vector<int> getGfids() const;
    bool isUnlockGfid(int gfid) const;
    /** The researches the event row unlocks. */
    std::vector<int> getUnlockResearchRiid() const;
    bool isUnlockRiid(int riid) const;
    /** `text` with every "<$research>" replaced by the name of the first research; unchanged without one. */
    std::string withResearchName(const std::string& text) const;

    const GameData::s_quest::MQuest& getQuest() const { return _quest; }
    void setQuest(const GameData::s_quest::MQuest& quest) { _quest = quest; }
    int getEventMode() const { return _quest.eventmode; }
    void setEventMode(int mode) { _quest.eventmode = mode; }
    int getCpid() const { return _quest.cpid; }
    void setCpid(int cpid) { _quest.cpid = cpid; }
    int getEtid() const { return _etid; }
    const std::string& getSceneFile() const { return _rsbase; }
    const std::string& getEventUnkey() const { return _eventUnkey; }
    void setEventUnkey(const std::string& key) { _eventUnkey = key; }

private:
    EventInfo() = default;
    UserEvent* _userEvent = nullptr;
    GameData::s_quest::MQuest _quest;
    int _etid = -1;
    std::string _rsbase;
    std::string _eventUnkey;
    int _trigger = -1;
};
