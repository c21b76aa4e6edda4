// GuideScriptManager: the feature-guide step machine; one per account. Only its place in the account exists yet.
#pragma once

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
};
