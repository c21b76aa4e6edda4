// NoviceScriptManager: the tutorial step machine; one per account. Only its place in the account exists yet.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it; the account calls nothing on it. Until its step
 * machine is built it keeps only the stored values and recorded calls below.
 */
class NoviceScriptManager : public engine::Ref {
public:
    NoviceScriptManager() = default;
    ~NoviceScriptManager() override = default;
    NoviceScriptManager(const NoviceScriptManager&) = delete;
    NoviceScriptManager& operator=(const NoviceScriptManager&) = delete;

    /** A step report from a clicked button or a closed window (the tutorial's step number).
     *  Until the step machine is built the report is only recorded, in order. */
    virtual void runScript(int step) { _reportedSteps.push_back(step); }
    const std::vector<int>& getReportedSteps() const { return _reportedSteps; }

    /**
     * Whether the tutorial gives this research a free queue: the player's new-user stage
     * (myAccount) is at most 115, `flag` is 0 and `riid` is listed in the JSON array
     * GLOBAL_GUIDE_RESEARCH_FREE_ID. False without an account or the list.
     */
    bool isFreeResearchQueue(int riid, int flag) const;
    /**
     * Whether the tutorial places this building type without a free work queue: the player's
     * new-user stage (myAccount) is at most 115 and `btid` is listed in the JSON array
     * GLOBAL_BUILD_NO_QUEUE_ID. False without an account or the list.
     */
    bool isBuildQueue(int btid) const;

    /** Moves the tutorial script to that step; until the step machine is built only recorded, in order. */
    virtual void setScriptIndex(int index) { _scriptIndexes.push_back(index); }
    const std::vector<int>& getScriptIndexes() const { return _scriptIndexes; }
    /** The tutorial script's current value; a stored value until the step machine is built. */
    virtual int getScriptValue() const { return _scriptValue; }
    void setScriptValue(int value) { _scriptValue = value; }
    /** Whether the tutorial grants the love item for self-breeding; a stored value as above. */
    virtual bool isFreeLoveItem() const { return _freeLoveItem; }
    void setFreeLoveItem(bool free) { _freeLoveItem = free; }
    /** The pet name a tutorial dialogue shows; a stored value as above. */
    virtual void setPetName(const std::string& name) { _petName = name; }
    const std::string& getPetName() const { return _petName; }

    /** Rebuilds the tutorial script, the guide script and runs the current tutorial step; until
     *  the step machine is built each call is only counted. */
    virtual void initNoveiceVector() { ++_noviceVectorBuilds; }
    virtual void initGuideVector() { ++_guideVectorBuilds; }
    virtual void executeScript() { ++_scriptRuns; }
    int getNoviceVectorBuilds() const { return _noviceVectorBuilds; }
    int getGuideVectorBuilds() const { return _guideVectorBuilds; }
    int getScriptRuns() const { return _scriptRuns; }

private:
    int _noviceVectorBuilds = 0;
    int _guideVectorBuilds = 0;
    int _scriptRuns = 0;
    std::vector<int> _reportedSteps;
    std::vector<int> _scriptIndexes;
    int _scriptValue = 0;
    bool _freeLoveItem = false;
    std::string _petName;
};
