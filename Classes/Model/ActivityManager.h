// ActivityManager: the timed activities and their goals; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class ActivityManager : public engine::Ref {
public:
    ActivityManager() = default;
    ~ActivityManager() override = default;
    ActivityManager(const ActivityManager&) = delete;
    ActivityManager& operator=(const ActivityManager&) = delete;
};
