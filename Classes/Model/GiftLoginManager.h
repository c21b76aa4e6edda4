// GiftLoginManager: the login reward table; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class GiftLoginManager : public engine::Ref {
public:
    GiftLoginManager() = default;
    ~GiftLoginManager() override = default;
    GiftLoginManager(const GiftLoginManager&) = delete;
    GiftLoginManager& operator=(const GiftLoginManager&) = delete;
};
