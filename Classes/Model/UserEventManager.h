// UserEventManager: the account's adventure events, event lists applied with their unlocks, and the pushed event list; the event record.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Foundation/GameDataWorld.h"
#include "Model/ZQRecordMacros.h"
#include "Net/MsgManagerListener.h"
#include "engine/base/Ref.h"

namespace FUNCTION {
class mUserEvent;
}

#define ZQ_USER_EVENT_FIELDS(X)                     \
    X(int, Qiid, qiid, 0)                           \
    X(int, Ueid, ueid, 0)                           \
    X(int, Eiid, eiid, 0)                           \
    X(int, Etid, etid, 0)                           \
    X(std::string, Enemy, enemy, {})                \
    X(std::string, Enemyitem, enemyitem, {})        \
    X(int, Get1type, get1type, 0)                   \
    X(int, Get1id, get1id, 0)                       \
    X(int, Get1value, get1value, 0)                 \
    X(int, Get2type, get2type, 0)                   \
    X(int, Get2id, get2id, 0)                       \
    X(int, Get2value, get2value, 0)                 \
    X(int, Get3type, get3type, 0)                   \
    X(int, Get3id, get3id, 0)                       \
    X(int, Get3value, get3value, 0)                 \
    X(int, Starttime, starttime, 0)                 \
    X(int, Finishtime, finishtime, 0)               \
    X(int, Piid, piid, 0)                           \
    X(GameData::s_event::Event, LocUserEvent, locUserEvent, {})

/** One event of an adventure as the account holds it, with a copy of its event-table row once linked. */
class UserEvent : public engine::Ref {
public:
    UserEvent() = default;
    ~UserEvent() override = default;
    ZQ_USER_EVENT_FIELDS(ZQ_RECORD_ACCESSORS)

    /**
     * Stores the state. States 2 to 4 unlock, in the player's own account, every research of
     * the linked row's "riid" (first) and every game function of its "gfid", posting
     * "account_game_function" at once with each game-function id. An unlinked row unlocks nothing.
     */
    void setState(int state);
    int getState() const { return _state; }
    bool isKingdom() const { return _kingdom; }
    void setKingdom(bool kingdom) { _kingdom = kingdom; }

private:
    ZQ_USER_EVENT_FIELDS(ZQ_RECORD_MEMBER)
    int _state = 0;
    bool _kingdom = false;
};

/**
 * One per account, made and owned by it; owns its events (removing one destroys it). Every
 * manager listens to the game connection from construction until removeDisp or destruction,
 * whether the connection is made before or after it (DispatchMessageManager's standing
 * listeners); neither making nor tearing down a manager makes a connection. Only the manager of
 * the player's own account (myAccount) applies a pushed list: the visited account's manager
 * ignores every frame, so the player's lists never reach the visited account. Main thread only.
 */
class UserEventManager : public engine::Ref, public DispatchMessageListener {
public:
    static constexpr int kEventListId = 392449;

    UserEventManager();
    ~UserEventManager() override;
    UserEventManager(const UserEventManager&) = delete;
    UserEventManager& operator=(const UserEventManager&) = delete;

    /** Stops listening to the game connection (the world map reads the next lists itself). */
    void removeDisp();
    /** Registered with the game connection (now or when it is made). */
    bool isListening() const { return _listening; }

    /** Applies an event list: flagged lists replace the previous flagged events, unflagged rows update the held ones by eiid. */
    void initData(const FUNCTION::mUserEvent& list, bool kingdom);
    /** Message 392449 to recUserEvent, for the player's own account's manager only; all else ignored. */
    void dispatchMsg(CMessage* message) override;
    /**
     * The pushed event list: [skipped word][u32 n][u32 n][n bytes of FUNCTION::mUserEvent]. Counts
     * beyond the frame or unequal apply nothing; a body that stops parsing applies the rows read before.
     * A list with rows opens the adventure of its first row, unless that adventure's window is
     * open already and no start waits: then the list is a repeat and changes nothing.
     */
    void recUserEvent(CMessage* message);

    /** The last event with that eiid, or null. */
    UserEvent* getUserEventByEiid(int eiid) const;
    /** The last event with that eiid whose kingdom flag equals `kingdom`, or null. */
    UserEvent* getUserEventByEiid(int eiid, bool kingdom) const;
    /** The events of that quest in list order; the manager keeps them. */
    std::vector<UserEvent*> getUserEventByQiid(int qiid) const;
    void removeUserEventByQiid(int qiid);
    void removeKingdomEvent();
    const std::vector<UserEvent*>& getUserEvents() const { return _events; }

private:
    bool isRepeat(const FUNCTION::mUserEvent& list) const;
    void openAdventure(int qiid, int eiid);

    std::vector<UserEvent*> _events;
    bool _listening = false;
};
