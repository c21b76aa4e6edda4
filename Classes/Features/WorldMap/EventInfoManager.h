// EventInfoManager: the current adventure's singleton; so far it keeps only the ids it is prepared with.
#pragma once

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

private:
    EventInfoManager() = default;
    int _qiid = 0;
    int _cpid = 0;
};
