// VipSettingManager: the VIP level settings; one per account. Only the account's entry exists yet.
#pragma once

#include "engine/base/Ref.h"

/**
 * One per account, made and owned by it. It reads no VIP settings yet, so applying a level
 * changes nothing; its feature work fills it in.
 */
class VipSettingManager : public engine::Ref {
public:
    VipSettingManager() = default;
    ~VipSettingManager() override = default;
    VipSettingManager(const VipSettingManager&) = delete;
    VipSettingManager& operator=(const VipSettingManager&) = delete;

    /** Applies the settings of a VIP level (called by the account's setVip). */
    void updateVipSettingForVip(int /*level*/) {}
};
