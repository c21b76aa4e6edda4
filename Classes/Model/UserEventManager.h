// UserEventManager: the adventure events; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class UserEventManager : public engine::Ref {
public:
    UserEventManager() = default;
    ~UserEventManager() override = default;
    UserEventManager(const UserEventManager&) = delete;
    UserEventManager& operator=(const UserEventManager&) = delete;
};
