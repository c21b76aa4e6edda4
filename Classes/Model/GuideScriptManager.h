// GuideScriptManager: the feature-guide step machine; one per account. Only its place in the account exists yet.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it; the account calls nothing on it. Until its step
 * machine is built it keeps only the stored values and recorded calls below.
 */
class GuideScriptManager : public engine::Ref {
public:
    GuideScriptManager() = default;
    ~GuideScriptManager() override = default;
    GuideScriptManager(const GuideScriptManager&) = delete;
    GuideScriptManager& operator=(const GuideScriptManager&) = delete;

    /** A step report from a clicked button or a closed window (the feature guide's step number).
     *  Until the step machine is built the report is only recorded, in order. */
    virtual void runScript(int step) { _reportedSteps.push_back(step); }
    const std::vector<int>& getReportedSteps() const { return _reportedSteps; }
    /** Whether a feature guide script runs; a stored value until the step machine is built. */
    virtual bool isRunScript() const { return _running; }
    void setRunScript(bool running) { _running = running; }
    /** Stops the running guide script; until the step machine is built only counted. */
    virtual void stopScript() { ++_stops; }
    int getStopCount() const { return _stops; }
    /** Starts the after-defeat feeding guide; until the step machine is built only counted. */
    virtual void initLoseFeed() { ++_loseFeeds; }
    int getLoseFeedCount() const { return _loseFeeds; }
    /** Starts the after-defeat step of the my-pets window; until the step machine is built only counted. */
    virtual void initLosefeedMyPetScript() { ++_loseFeedMyPets; }
    int getLosefeedMyPetCount() const { return _loseFeedMyPets; }
    /** Prepares the gem-tree guide after the first purchase; there is no script yet, so only counted. */
    virtual void initGemTreeNoveiceVector() { ++_gemTreeGuides; }
    int getGemTreeGuideCount() const { return _gemTreeGuides; }
    /** Prepares the auto-fight guide; until the step machine is built only counted. */
    virtual void initAutoFightNoveiceVector() { ++_autoFightGuides; }
    int getAutoFightGuideCount() const { return _autoFightGuides; }
    /** The running guide's step; a stored value until the step machine is built. */
    virtual int getScriptCount() const { return _scriptCount; }
    void setScriptCount(int step) { _scriptCount = step; }
    /** Jumps the guide to a step; until the step machine is built only recorded. */
    virtual void setScriptIndex(int step) { _scriptIndexes.push_back(step); }
    const std::vector<int>& getScriptIndexes() const { return _scriptIndexes; }
    /** Prepares the pet-room guide that ends at the adventure; there is no script yet, so only counted. */
    virtual void initNoveiceVector() { ++_noviceVectors; }
    int getNoveiceVectorCount() const { return _noviceVectors; }
    /** Prepares the guide to build a pet house; there is no script yet, so only counted. */
    virtual void initPetHouseNoveice() { ++_petHouseGuides; }
    int getPetHouseGuideCount() const { return _petHouseGuides; }
    /** Starts the pet-slot unlock guide; until the step machine is built only counted. */
    virtual void initUnlockPetGroove() { ++_petSlotGuides; }
    int getUnlockPetGrooveCount() const { return _petSlotGuides; }

    /** Prepares the guide to the third battle-partner slot; there is no script yet, so only counted. */
    virtual void initFightParinerNoveiceVector() { ++_partnerSlotGuides; }
    int getPartnerSlotGuideCount() const { return _partnerSlotGuides; }
    /** Prepares the guide to the world map; there is no script yet, so only counted. */
    virtual void initBigMapArrowNoveiceVector() { ++_bigMapArrowGuides; }
    int getBigMapArrowGuideCount() const { return _bigMapArrowGuides; }

private:
    int _partnerSlotGuides = 0;
    int _bigMapArrowGuides = 0;
    int _scriptCount = 0;
    std::vector<int> _scriptIndexes;
    int _noviceVectors = 0;
    int _petHouseGuides = 0;
    std::vector<int> _reportedSteps;
    bool _running = false;
    int _stops = 0;
    int _loseFeeds = 0;
    int _loseFeedMyPets = 0;
    int _gemTreeGuides = 0;
    int _autoFightGuides = 0;
    int _petSlotGuides = 0;
};
