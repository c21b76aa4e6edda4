// GuildInfoManager: the player's guild information; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class GuildInfoManager : public engine::Ref {
public:
    GuildInfoManager() = default;
    ~GuildInfoManager() override = default;
    GuildInfoManager(const GuildInfoManager&) = delete;
    GuildInfoManager& operator=(const GuildInfoManager&) = delete;
};
