// GuideScriptManager: the feature-guide step machine; one per account. Only its place in the account exists yet.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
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
    /** Whether a guide script is running; none runs until the step machine starts one. */
    virtual bool isRunScript() const { return false; }
    /** Ends the running guide script; nothing while none runs. */
    virtual void stopScript() {}

private:
    std::vector<int> _reportedSteps;
};
