// EventInfoManager: the current adventure's singleton; so far it keeps only the ids it is prepared with.
#pragma once

#include <string>

class EventInfo;

/**
 * The adventure being played. So far it only keeps the quest, chapter and first event ids it
 * is given; building the adventure's events from the account and the quest table comes with
 * the adventure window's work. Main thread only.
 */
class EventInfoManager {
public:
    /** The singleton, made on first use. */
    static EventInfoManager* getInstance();
    /** Deletes the singleton, if any; the next getInstance makes a fresh one. */
    static void destroy();
    /** The singleton when it exists, else null; never makes one. */
    static EventInfoManager* peekInstance();

    /** Prepares the adventure of quest `qiid` in chapter `cpid`; the first event id is reset to 0. */
    void initData(int qiid, int cpid);
    int getQiid() const { return _qiid; }
    int getCpid() const { return _cpid; }

    /** The event id of the adventure's first event, set by whoever opens the adventure. */
    int firstEiid = 0;

    // --- the battle's view of the adventure (plain values until the adventure window runs it) ---
    /** The event being played (retained), null outside adventures. */
    EventInfo* getCurrentEvent() const { return _currentEvent; }
    void setCurrentEvent(EventInfo* event);
    void setQiid(int qiid) { _qiid = qiid; }
    void setCpid(int cpid) { _cpid = cpid; }
    int getEiid() const { return _eiid; }
    void setEiid(int eiid) { _eiid = eiid; }
    /** 1 a world-map chapter quest, 0 an island adventure. */
    int getChapterType() const { return _chapterType; }
    void setChapterType(int type) { _chapterType = type; }
    int getIsVF() const { return _isVF; }
    void setIsVF(int flag) { _isVF = flag; }
    bool getIsPause() const { return _isPause; }
    void setIsPause(bool pause) { _isPause = pause; }
    /** Resumes the adventure: plays "adventure_background" looped; the walk comes with the
     *  adventure window. Counted. */
    void goOnMove();
    int getGoOnMoveCount() const { return _goOnMoveCount; }
    /** Whether the current event's row lists that game function among those it unlocks. */
    bool isUnlockGfidByUserEvent(int gfid) const;

private:
    EventInfoManager() = default;
    ~EventInfoManager();
    EventInfo* _currentEvent = nullptr;
    int _eiid = 0;
    int _chapterType = 0;
    int _isVF = 0;
    bool _isPause = false;
    int _goOnMoveCount = 0;
    int _qiid = 0;
    int _cpid = 0;
};
