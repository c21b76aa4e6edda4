// ResearchManager: the academy's research catalogue (types, researches, level rows) and the player's research records and queues.
#pragma once

#include <vector>

#include "Model/ZQResearchInfoLevel.h"
#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. The three catalogues are built from their tables
 * when it is made, in table order; the records list starts empty. It owns the catalogue rows
 * and the records. Lookups scan from the front and return the first match, or null, false,
 * 0 or an empty list; returned pointers stay owned by the manager unless said otherwise.
 * Times are server seconds (TimeManager). Main thread only; nothing throws.
 */
class ResearchManager : public engine::Ref {
public:
    ResearchManager();
    ~ResearchManager() override;
    ResearchManager(const ResearchManager&) = delete;
    ResearchManager& operator=(const ResearchManager&) = delete;

    // Getters return copies; setters take ownership, releasing what they replace. The two
    // catalogue setters link each linked record again to the new row of the same id, or none.
    virtual std::vector<ZQResearchLevel*> getResearchLevelVector() const { return _levels; }
    virtual void setResearchLevelVector(std::vector<ZQResearchLevel*> levels);
    virtual std::vector<ZQResearchInfoLevel*> getResearchInfoLevelVector() const { return _records; }
    virtual void setResearchInfoLevelVector(std::vector<ZQResearchInfoLevel*> records);
    virtual std::vector<ZQResearchInfo*> getResearchInfoVector() const { return _infos; }
    virtual void setResearchInfoVector(std::vector<ZQResearchInfo*> infos);

    // --- catalogue ---------------------------------------------------------------------
    ZQResearchType* getZQResearchTypeForRtid(int rtid) const;
    /** The root types (`prertid` 0). */
    std::vector<ZQResearchType*> getAllZQResearchType() const;
    /** The child types of `rtid`. */
    std::vector<ZQResearchType*> getZQResearchType(int rtid) const;
    std::vector<ZQResearchInfo*> getZQResearchInfoForRtid(int rtid) const;
    static ZQResearchInfo* getZQResearchInfoForRiid(const std::vector<ZQResearchInfo*>& infos, int riid);
    /** The level rows of a research, in table order. */
    std::vector<ZQResearchLevel*> getZQResearchLevelForRiid(int riid) const;
    std::vector<ZQResearchLevel*> getZQResearchLevelVectorForRiid(int riid) const { return getZQResearchLevelForRiid(riid); }
    static ZQResearchLevel* getZQResearchLevelForRlid(const std::vector<ZQResearchLevel*>& levels, int rlid);
    ZQResearchLevel* getZQResearchLevelForLevel(int riid, int rlid) const;
    /** The last row of `levels` of that research at level + 1; null when none. */
    static ZQResearchLevel* getZQResearchLevelForNextLevel(const std::vector<ZQResearchLevel*>& levels, int riid, int level);
    /** The research's row of the highest level (the first of equals). */
    ZQResearchLevel* getZQResearchLevelForMaxLevel(int riid) const;
    /** How many of the research's rows require exactly that academy level. */
    int getResearchInfoLevelForUnlockCount(int riid, int academyLevel) const;
    /**
     * The rows an academy upgrade to that level opens: for each child type of research type
     * 8001 and each research of it that has a record, its first row requiring that level.
     */
    std::vector<ZQResearchLevel*> getResearchInfoLevelForAcademylevel(int academyLevel) const;

    // --- records -------------------------------------------------------------------------
    ZQResearchInfoLevel* getResearchInfoLevelForRiid(int riid) const;
    ZQResearchInfoLevel* getResearchInfoLevelForRlid(int rlid) const;
    /** A record of that research exists and its `rlid` is at least `rlid`. */
    bool isResearchForRiid(int riid, int rlid) const;
    /** The records of researches of that type (and, with the flag, of its child types). */
    std::vector<ZQResearchInfoLevel*> getZQResearchInfoLevel(int rtid, bool withChildren) const;
    /** The running records not yet due (finish time not before now). */
    std::vector<ZQResearchInfoLevel*> getCurrentResearchInfoLevel() const;
    /** Of those, the earliest to finish (the first of equals); null when none. */
    ZQResearchInfoLevel* getCurrentResearchInfoLevelTime() const;
    /** Of the records at state 1, due or not, the earliest to finish (the first of equals); null when none. */
    ZQResearchInfoLevel* getResearchTimeResearchInfoLevel() const;
    /** Research 8108 is running and not yet due. */
    bool isArenaResearch() const;
    /** Research queues in use: records at state 1, except the tutorial's free research. */
    int getResearchSize() const;
    /**
     * A new autoreleased copy of `record` moved to its next level (for a levelled research;
     * unchanged otherwise, or when there is no next row). Null for a null record.
     */
    ZQResearchInfoLevel* getZQResearchInfoLevelForNextLevel(ZQResearchInfoLevel* record) const;
    /** By research `sort`, then `riid`, highest first; unstable. */
    static void sortResearch(std::vector<ZQResearchInfoLevel*>& records);
    /** By the level of `researchLevel`, lowest first; unstable. */
    static void sortResearchLevelForLevel(std::vector<ZQResearchInfoLevel*>& records);

    // --- changes ---------------------------------------------------------------------------
    /**
     * Links a record with `riid` and `rlid` set to its catalogue rows: the level row of that
     * rlid, or the research's first row when rlid is 0 or unknown. Returns the record, or null
     * (the record untouched) when the research has no level rows.
     */
    ZQResearchInfoLevel* createResearchInfoLevel(ZQResearchInfoLevel* record) const;
    /**
     * Opens a research: its record (or a new one) is reset to idle, unseen and one unit and
     * linked. A new record is appended and "airchangenum" 3 posted at once; a record already
     * held is only reset, running or not. Nothing happens for a research without level rows.
     */
    void setBreakUpResearchInfoLevelForRiid(int riid);
    /** Takes the first record of research GLOBAL_GEMS_TREE_RIID out of the list and hands it,
     *  with its ownership, to the caller; null when there is none. */
    ZQResearchInfoLevel* removeGemTreeResearchInfoLevel();
    /**
     * The account's one-second update: asks the server once to finish each running research
     * due by `now` (the finish request sets its state to 0 at once, so the next tick skips it).
     */
    void updateReserchManager(int now);

protected:
    /** Sends the finish request of a due research; a seam for tests. */
    virtual void requestFinishDue(int riid);

private:
    void initData();
    ZQResearchInfo* infoForRiid(int riid) const { return getZQResearchInfoForRiid(_infos, riid); }

    std::vector<ZQResearchType*> _types;
    std::vector<ZQResearchLevel*> _levels;
    std::vector<ZQResearchInfoLevel*> _records;
    std::vector<ZQResearchInfo*> _infos;
};
