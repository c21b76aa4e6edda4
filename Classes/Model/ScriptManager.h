// ScriptManager: the scripted scenes; one per account. Only its place in the account exists yet.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class ScriptManager : public engine::Ref {
public:
    ScriptManager() = default;
    ~ScriptManager() override = default;
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    /** A step report from a clicked button or a closed window (the task guide's step number).
     *  Until the step machine is built the report is only recorded, in order. */
    virtual void runScript(int step) { _reportedSteps.push_back(step); }
    const std::vector<int>& getReportedSteps() const { return _reportedSteps; }

    /** Starts the guide to the daily free energy. Until the step machine is built the call is
     *  only recorded: getReceiveChickenCalls() counts them. */
    virtual void receiveChickenScript() { ++_receiveChickenCalls; }
    int getReceiveChickenCalls() const { return _receiveChickenCalls; }
    /** Starts the guide to research `riid` in the academy; recorded in order until built. */
    virtual void researchFinish(int riid) { _researchFinishCalls.push_back(riid); }
    const std::vector<int>& getResearchFinishCalls() const { return _researchFinishCalls; }

    /** Whether a task-guide script runs, and its current step id (0 past the end); stored
     *  values until the step machine is built. */
    virtual bool isRunScript() const { return _running; }
    void setRunScript(bool running) { _running = running; }
    virtual int getScriptCount() const { return _scriptCount; }
    void setScriptCount(int step) { _scriptCount = step; }
    /** The chapter the running task guide is about; a stored value until the step machine is built. */
    virtual int getCpid() const { return _cpid; }
    void setCpid(int cpid) { _cpid = cpid; }
    /** Stops the running task guide; only counted until the step machine is built. */
    virtual void stopScript() { ++_stops; }
    int getStopCount() const { return _stops; }
    /** Starts the guidance to upgrade the building of type `btid`; there is no script yet, so only recorded. */
    virtual void upgradeBuild(int btid) { _upgradeBuilds.push_back(btid); }
    const std::vector<int>& getUpgradeBuilds() const { return _upgradeBuilds; }
    /** The building the running task guide is about; a stored value until the step machine is built. */
    virtual int getBdid() const { return _bdid; }
    void setBdid(int bdid) { _bdid = bdid; }
    /** Jumps the task guide to a step; until the step machine is built only recorded. */
    virtual void setScriptIndex(int step) { _scriptIndexes.push_back(step); }
    const std::vector<int>& getScriptIndexes() const { return _scriptIndexes; }

    /** Starts the guidance for the building just picked up; no script yet, so only recorded. */
    virtual void upgradeBuildScript(int bdid) { _upgradeBuildScripts.push_back(bdid); }
    const std::vector<int>& getUpgradeBuildScripts() const { return _upgradeBuildScripts; }
    /** Starts the guidance to put down the item `iiid` from the bag; only recorded until built. */
    virtual void pocketItem(int iiid) { _pocketItems.push_back(iiid); }
    const std::vector<int>& getPocketItems() const { return _pocketItems; }
    /** Starts the guidance to upgrade the building `bdid` a figure offers; only recorded until built. */
    virtual void npcUpgradeBuild(int bdid) { _npcUpgradeBuilds.push_back(bdid); }
    const std::vector<int>& getNpcUpgradeBuilds() const { return _npcUpgradeBuilds; }

    /** Starts the task guide of that chapter; there is no script yet, so only recorded in order. */
    virtual void chapterScript(int cpid) { _chapterScripts.push_back(cpid); }
    const std::vector<int>& getChapterScripts() const { return _chapterScripts; }

    /** Starts the guidance to an arena attack, from the island or from the world map; only
     *  counted until the step machine is built. */
    virtual void arenaAttack() { ++_arenaAttacks; }
    virtual void arenaMapAttack() { ++_arenaMapAttacks; }
    int getArenaAttackCalls() const { return _arenaAttacks; }
    int getArenaMapAttackCalls() const { return _arenaMapAttacks; }

private:
    std::vector<int> _chapterScripts;
    int _arenaAttacks = 0;
    int _arenaMapAttacks = 0;
    std::vector<int> _upgradeBuilds;
    std::vector<int> _upgradeBuildScripts;
    std::vector<int> _pocketItems;
    std::vector<int> _npcUpgradeBuilds;
    int _bdid = 0;
    std::vector<int> _scriptIndexes;
    std::vector<int> _reportedSteps;
    bool _running = false;
    int _scriptCount = 0;
    int _cpid = 0;
    int _stops = 0;
    int _receiveChickenCalls = 0;
    std::vector<int> _researchFinishCalls;
};
