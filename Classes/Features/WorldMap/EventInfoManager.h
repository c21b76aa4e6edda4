// EventInfoManager: the current adventure's singleton; so far it keeps only the ids it is prepared with.
#pragma once

#include <map>
#include <string>
#include <vector>

class EventInfo;
class ExploreWindow;
class PetTipsWindow;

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

    // --- what the adventure found, and its window --------------------------------------
    /** The open adventure window (not owned), or null; the window registers itself. */
    ExploreWindow* getExplorewindow() const { return _explorewindow; }
    void setExplorewindow(ExploreWindow* window) { _explorewindow = window; }
    /** The open window's walked percent; 0 without a window. */
    int getPercent() const;
    /**
     * Tallies one reward: ignored unless id > 999. Items (type 3000) add to the found items;
     * resources (type 1000) add gems (1001), gold coins (1002), food (1003) or experience
     * (1006); anything else is ignored.
     */
    void count(int id, int type, int amount);
    int getDiamond() const { return _diamond; }
    int getFood() const { return _food; }
    int getGCurrency() const { return _gCurrency; }
    int getExp() const { return _exp; }
    std::map<int, int> getFoundItemMap() const { return _foundItems; }
    /** Duplicates are kept, as finished events report them. */
    void addUnlockResearchRiid(int riid) { _unlockRiids.push_back(riid); }
    std::vector<int> getUnlockResearchRiid() const { return _unlockRiids; }
    /** Whether the current event unlocks game function `gfid`; false without a current event. */
    bool isUnlockGfidByUserEvent(int gfid) const;
    /**
     * Whether the current quest is the last of its island's (chapter type 0) or kingdom's
     * (type 1) quest list: true without the player's record of the quest; false for another
     * type or a missing chapter row; a quest absent from the list counts as its first.
     */
    bool isLastQuest() const;

    // --- the chapter tip waiting for the quest answer ------------------------------------
    /** The walked percent the tip found for the quest it shows. */
    int getLocation() const { return _location; }
    void setLocation(int percent) { _location = percent; }
    /** The tip whose adventure waits for the server (not owned), or null. */
    PetTipsWindow* getPetTipswindow() const { return _petTipswindow; }
    void setPetTipswindow(PetTipsWindow* tip) { _petTipswindow = tip; }

private:
    EventInfoManager() = default;
    int _location = 0;
    PetTipsWindow* _petTipswindow = nullptr;
    ~EventInfoManager();
    EventInfo* _currentEvent = nullptr;
    int _eiid = 0;
    int _chapterType = 0;
    int _isVF = 0;
    bool _isPause = false;
    int _goOnMoveCount = 0;
    ExploreWindow* _explorewindow = nullptr;
    int _diamond = 0;
    int _food = 0;
    int _gCurrency = 0;
    int _exp = 0;
    std::map<int, int> _foundItems;
    std::vector<int> _unlockRiids;
    int _qiid = 0;
    int _cpid = 0;
};
