// NoviceScriptManager: the tutorial step machine; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class NoviceScriptManager : public engine::Ref {
public:
    NoviceScriptManager() = default;
    ~NoviceScriptManager() override = default;
    NoviceScriptManager(const NoviceScriptManager&) = delete;
    NoviceScriptManager& operator=(const NoviceScriptManager&) = delete;
};
