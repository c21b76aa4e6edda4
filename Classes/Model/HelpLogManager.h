// HelpLogManager: the help log; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class HelpLogManager : public engine::Ref {
public:
    HelpLogManager() = default;
    ~HelpLogManager() override = default;
    HelpLogManager(const HelpLogManager&) = delete;
    HelpLogManager& operator=(const HelpLogManager&) = delete;
};
