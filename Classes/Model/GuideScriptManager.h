// GuideScriptManager: the feature-guide step machine (short fixed guides to a newly opened feature).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Model/StepScript.h"
#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. Each loader puts one fixed guide in place and runs
 * its current step; a report of 0 (any ordinary button) stops a loaded guide. Main thread only.
 */
class GuideScriptManager : public engine::Ref {
public:
    GuideScriptManager() = default;
    ~GuideScriptManager() override = default;
    GuideScriptManager(const GuideScriptManager&) = delete;
    GuideScriptManager& operator=(const GuideScriptManager&) = delete;

    virtual std::vector<int> getScriptVector() const { return _script.steps; }
    virtual void setScriptVector(std::vector<int> steps) { _script.steps = std::move(steps); }

    /** True while a guide is loaded, also one that ran to its end. */
    bool isRunScript() const;
    /** Unloads the guide, back to the first position, and hides the hand. */
    void stopScript();
    /** The current step id, 0 when none is current. */
    int getScriptCount() const;
    int getScriptValue() const;
    std::uint32_t getScriptIndex() const;
    /** The report of a step; 0 stops a loaded guide. True when it advanced. */
    bool runScript(int id);
    void setScriptIndex(int id);
    void executeScript();

    void initNoveiceVector();
    void initPetHouseNoveice();
    void initBigMapNoveiceVector();
    void initBigMapArrowNoveiceVector();
    void initAutoFightNoveiceVector();
    void initGemTreeNoveiceVector();
    void initFightParinerNoveiceVector();
    void initArenaFightParinerNoveiceVector();
    void initFriendWatering();
    void initLoseFeed();
    void initLosefeedMyPetScript();
    void initFusionPet();
    void initUnlockPetGroove();

private:
    /** Replaces the steps and runs the first: a guidance loaded after another has run to its end
     *  starts from its beginning, not at the old position. */
    void load(std::initializer_list<int> steps);

    StepScript _script;
};
