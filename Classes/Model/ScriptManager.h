// ScriptManager: the task-guidance step machine (go-there guidance for tasks, achievements and items).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Model/StepScript.h"
#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. A builder loads a short script with its targets and
 * runs its current step; a step left alone for 10 s stops the guidance, as does a report of 0.
 * Main thread only; the time-out runs from the engine scheduler.
 */
class ScriptManager : public engine::Ref {
public:
    static constexpr float kStepTimeout = 10.f;

    ScriptManager() = default;
    ~ScriptManager() override;
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    virtual int getCpid() const { return _cpid; }
    virtual void setCpid(int cpid) { _cpid = cpid; }
    virtual int getBdid() const { return _bdid; }
    virtual void setBdid(int bdid) { _bdid = bdid; }
    virtual std::vector<int> getScriptVector() const { return _script.steps; }
    virtual void setScriptVector(std::vector<int> steps) { _script.steps = std::move(steps); }

    int getResearchId() const;
    int getFoundId() const;
    int getPocketItemId() const;
    std::uint32_t getScriptIndex() const;

    /** The report of a step; 0 stops a running guidance. True when it advanced. */
    bool runScript(int id);
    void setScriptIndex(int id);
    /** Posts the current step's cue and re-arms the time-out; nothing when no step is current. */
    void executeScript();
    /** Ends the guidance: targets and index back to 0, script emptied, hand hidden. */
    void stopScript();
    bool isRunScript() const;
    /** The current step id, 0 when none is current. */
    int getScriptCount() const;
    void schedulScriptTime(float dt);
    /** The town's report of a picked-up building while the guidance points at one. */
    void upgradeBuildScript(int bdid);
    void scheduleUpgradeBuildMenu(float dt);

    void chapterScript(int cpid);
    void exploreScript();
    void feedMyPetScript();
    void evolveMyPetScript();
    void receiveChickenScript();
    void researchScript(int riid);
    void researchFinish(int riid);
    void bigMapExploreScript();
    void bigMapExplorePetScript(int cpid, int foundId);
    void helpFriendFeed();
    void loveTreeDonate();
    void arenaAttack();
    void arenaMapAttack();
    void pocketItem(int iiid);
    void digFarm();
    void collectDigFarm();
    void collectDigFarmFinish();
    void parinerChooseItem();
    void chatArrow();
    /** Guidance to upgrade the placed building `bdid`; nothing when there is none. */
    void npcUpgradeBuild(int bdid);
    /** Guidance to upgrade the highest placed building of type `btid`; nothing when there is none. */
    void upgradeBuild(int btid);
    void tameUserScript();

private:
    /** Replaces the steps and runs the first: a guidance loaded after another has run to its end
     *  starts from its beginning, not at the old position. */
    void load(std::initializer_list<int> steps);

    StepScript _script;
    int _researchId = 0;
    int _foundId = 0;
    int _pocketItemId = 0;
    int _cpid = 0;
    int _bdid = 0;
    int _executing = 0;
};
