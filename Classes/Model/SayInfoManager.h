// SayInfoManager: the lines a pet can say; one per account. Only its place in the account exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It holds nothing yet and the account calls nothing
 * on it; its feature work fills it in.
 */
class SayInfoManager : public engine::Ref {
public:
    SayInfoManager() = default;
    ~SayInfoManager() override = default;
    SayInfoManager(const SayInfoManager&) = delete;
    SayInfoManager& operator=(const SayInfoManager&) = delete;
};
