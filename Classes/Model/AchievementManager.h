// AchievementManager: the achievement catalogue and progress; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class AchievementManager : public engine::Ref {
public:
    AchievementManager() = default;
    ~AchievementManager() override = default;
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;
};
