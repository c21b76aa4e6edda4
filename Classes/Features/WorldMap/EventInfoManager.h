// EventInfoManager: the current adventure's singleton: its events, tallies, background data and the way back from a battle.
#pragma once

#include <map>
#include <string>
#include <vector>

class EventInfo;
class ExploreWindow;
class PetTipsWindow;
class ZQUserQuest;

/**
 * The quest being played: its events in the order the account lists them and by route
 * location (the later of two at one location wins), the tallies computed at the end, the
 * battle's flags and the open window. Lookups that fail give neutral values. Main thread only.
 */
class EventInfoManager {
public:
    /** The singleton, made on first use. */
    static EventInfoManager* getInstance();
    /** Deletes the singleton and its events, if any; the next getInstance makes a fresh one. */
    static void destroy();
    /** The singleton when it exists, else null; never makes one. */
    static EventInfoManager* peekInstance();

    /** Rebuilds the events of quest `qiid` in chapter `cpid` from the account's events; the first event id is reset to 0. */
    void initData(int qiid, int cpid);
    int getQiid() const { return _qiid; }
    int getCpid() const { return _cpid; }
    void setQiid(int qiid) { _qiid = qiid; }
    void setCpid(int cpid) { _cpid = cpid; }
    /** The event id of the adventure's first event, set by whoever opens the adventure. */
    int firstEiid = 0;
    int getEiid() const { return _eiid; }
    void setEiid(int eiid) { _eiid = eiid; }

    std::vector<EventInfo*> getEventInfoVec() const { return _events; }
    std::map<int, EventInfo*> getEventInfoMap() const { return _eventsByLocation; }
    int getUseTime() const { return _useTime; }

    // --- the battle's view of the adventure ---------------------------------------------
    /** The event whose battle was started last (retained), or null. */
    EventInfo* getCurrentEvent() const { return _currentEvent; }
    void setCurrentEvent(EventInfo* event);
    /** 1 a kingdom-chapter quest, 0 an island adventure. */
    int getChapterType() const { return _chapterType; }
    void setChapterType(int type) { _chapterType = type; }
    bool getisGoFight() const { return _isGoFight; }
    void setisGoFight(bool on) { _isGoFight = on; }
    int getProgress() const { return _progress; }
    void setProgress(int progress) { _progress = progress; }
    int getIsVF() const { return _isVF; }
    void setIsVF(int flag) { _isVF = flag; }
    bool getIsPause() const { return _isPause; }
    void setIsPause(bool pause) { _isPause = pause; }
    bool getIsTamePet() const { return _isTamePet; }
    void setIsTamePet(bool on) { _isTamePet = on; }
    bool getIsAutoFire() const { return _isAutoFire; }
    void setIsAutoFire(bool on) { _isAutoFire = on; }
    int getFightSpeed() const { return _fightSpeed; }
    void setFightSpeed(int speed) { _fightSpeed = speed; }
    /** Battle settings back to tame on, auto off, speed 10. */
    void clearState();
    /**
     * Resumes the adventure after a battle: the adventure music, then, with a current event and
     * an open window, its after-story (say id = story entry 1) or at once the event's end.
     */
    void goOnMove();
    /** `text` with "<$research>" replaced by the name of the current event's first research. */
    std::string sayStringCall(int sayId, int line, const std::string& text) const;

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
    /** The tallies of the finished events: states 2 and 3 count rewards 1 and 2, state 3 also
     *  reward 3; states 2 to 4 record the researches (duplicates kept). */
    void statistics();
    int getDiamond() const { return _diamond; }
    int getFood() const { return _food; }
    int getGCurrency() const { return _gCurrency; }
    int getExp() const { return _exp; }
    std::map<int, int> getFoundItemMap() const { return _foundItems; }
    std::vector<int> getUnlockResearchRiid() const { return _unlockRiids; }
    /** Duplicates are kept, as finished events report them. */
    void addUnlockResearchRiid(int riid) { _unlockRiids.push_back(riid); }
    /** Whether the current event unlocks game function `gfid`; false without a current event. */
    bool isUnlockGfidByUserEvent(int gfid) const;
    /**
     * Whether the current quest is the last of its island's (chapter type 0) or kingdom's
     * (type 1) quest list: true without the player's record of the quest; false for another
     * type or a missing chapter row; a quest absent from the list counts as its first.
     */
    bool isLastQuest() const;

    // --- the quest's background -----------------------------------------------------------
    /** The landscape sheet: the first background entry up to its ","; empty without one. */
    std::string getRsbg() const;
    /** The route length in landscape tiles: "sheet,350" gives 3.5; any other form 0. */
    float getEventLength() const;
    /** The battle background: the second background entry, or empty. */
    std::string getFightRsbg() const;

    // --- the chapter tip waiting for the quest answer ------------------------------------
    /** The percent at which the window (re)starts the walk. */
    int getLocation() const { return _location; }
    void setLocation(int percent) { _location = percent; }
    /** The tip whose adventure waits for the server (not owned), or null. */
    PetTipsWindow* getPetTipswindow() const { return _petTipswindow; }
    void setPetTipswindow(PetTipsWindow* tip) { _petTipswindow = tip; }

private:
    EventInfoManager() = default;
    ~EventInfoManager();
    void clearEvents();
    ZQUserQuest* userQuest() const;

    std::vector<EventInfo*> _events;
    std::map<int, EventInfo*> _eventsByLocation;
    int _cpid = -1;
    int _qiid = -1;
    int _useTime = 0;
    int _diamond = 0;
    int _food = 0;
    int _gCurrency = 0;
    int _exp = 0;
    std::vector<int> _unlockRiids;
    std::map<int, int> _foundItems;
    int _chapterType = 0;
    bool _isGoFight = false;
    int _location = 0;
    int _progress = 0;
    ExploreWindow* _explorewindow = nullptr;
    PetTipsWindow* _petTipswindow = nullptr;
    bool _isPause = false;
    int _isVF = 0;
    bool _isTamePet = true;
    bool _isAutoFire = false;
    int _fightSpeed = 10;
    EventInfo* _currentEvent = nullptr;
    int _eiid = 0;
};
