// GiftInviteManager: the invitation reward table; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class GiftInviteManager : public engine::Ref {
public:
    GiftInviteManager() = default;
    ~GiftInviteManager() override = default;
    GiftInviteManager(const GiftInviteManager&) = delete;
    GiftInviteManager& operator=(const GiftInviteManager&) = delete;
};
