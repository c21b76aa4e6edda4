// NoviceScriptManager: the tutorial step machine (the new-player tutorial and the after-tutorial guide).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Model/StepScript.h"
#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It builds its script from the account's new-user
 * stage; executing a step posts that step's cue, and the window owning the control reports the
 * step back through runScript. Main thread only.
 */
class NoviceScriptManager : public engine::Ref {
public:
    NoviceScriptManager() = default;
    ~NoviceScriptManager() override;
    NoviceScriptManager(const NoviceScriptManager&) = delete;
    NoviceScriptManager& operator=(const NoviceScriptManager&) = delete;

    virtual std::vector<int> getScriptVector() const { return _script.steps; }
    virtual void setScriptVector(std::vector<int> steps) { _script.steps = std::move(steps); }
    virtual std::vector<int> getPetHouseScriptVector() const { return _petHouseScript; }
    virtual void setPetHouseScriptVector(std::vector<int> steps) { _petHouseScript = std::move(steps); }
    virtual std::string getPetName() const { return _petName; }
    virtual void setPetName(const std::string& name) { _petName = name; }

    /** The report of a step: the current one advances, hides the hand and runs the next;
     *  any other id (0 too) changes nothing. True when it advanced. */
    bool runScript(int id);
    /** Makes every position holding `id` current in turn and executes it. */
    void setScriptIndex(int id);
    /** Posts the current step's cue; nothing when no step is current. */
    void executeScript();
    /** The current step id, 0 when none is current. */
    int getScriptValue() const;
    std::uint32_t getScriptIndex() const;

    /** The tutorial script from the stage, from its first step. */
    void initNoveiceVector();
    /** The after-tutorial guide script from the stage; the index is kept. */
    void initGuideVector();
    /** The delayed cue of the cloud step. */
    void moveCloudAddArrow(float dt);

    /** Breeding items are free while the stage is at most 109. */
    bool isFreeLoveItem() const;
    /**
     * Whether the tutorial gives this research a free queue: the player's new-user stage
     * (myAccount) is at most 115, `flag` is 0 and `riid` is listed in the JSON array
     * GLOBAL_GUIDE_RESEARCH_FREE_ID. False without an account or the list.
     */
    bool isFreeResearchQueue(int riid, int flag) const;
    /**
     * Whether the tutorial's research needs no queue: the player's new-user stage (myAccount)
     * is at most 115 and `riid` is listed in GLOBAL_GUIDE_RESEARCH_FREE_ID, whatever its level.
     */
    bool isResearchQueue(int riid) const;
    /**
     * Whether the tutorial places this building type without a free work queue: the player's
     * new-user stage (myAccount) is at most 115 and `btid` is listed in the JSON array
     * GLOBAL_BUILD_NO_QUEUE_ID. False without an account or the list.
     */
    bool isBuildQueue(int btid) const;

private:
    /** The steps whose cue needs more than the table. True when handled. */
    bool executeSpecial(int id);

    StepScript _script;
    std::vector<int> _petHouseScript;
    std::string _petName;
};
