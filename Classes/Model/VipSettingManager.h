// VipSettingManager and ZQVipSetting: the advantages of a VIP level, read from the VIP settings document; one per account.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

#define ZQ_VIP_SETTING_FIELDS(X)          \
    X(int, Gfid, gfid, 0)                 \
    X(int, Value, value, 0)               \
    X(int, Sort, sort, 0)                 \
    X(std::string, Viptips, viptips, {})

/** One advantage of a VIP level: a game function, its amount, its order and its localized display line. */
class ZQVipSetting : public engine::Ref {
public:
    ZQVipSetting() = default;
    ~ZQVipSetting() override = default;

    ZQ_VIP_SETTING_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_VIP_SETTING_FIELDS(ZQ_RECORD_MEMBER)
};

/**
 * The settings of one VIP level (the account's current level once the account has set it),
 * owned. Entries come from the VIP settings document: a level whose entry is missing or not
 * an array, levels out of range included, has no advantages; an element that is not an
 * object is skipped and a key of the wrong kind reads as 0 or empty. The game-function texts
 * and the functions opened are the player's own account's (myAccount); without it a setting
 * has only its own text and nothing is opened. Main thread only.
 */
class VipSettingManager : public engine::Ref {
public:
    VipSettingManager() = default;
    ~VipSettingManager() override;
    VipSettingManager(const VipSettingManager&) = delete;
    VipSettingManager& operator=(const VipSettingManager&) = delete;

    /** The highest VIP level: the highest level among the building rows of the gem tree (2034); 0 without one. */
    int getVipMax() const;
    /** New records for that level's entries in document order (count 1 each, not autoreleased); the caller owns them. */
    std::vector<ZQVipSetting*> getVipSettingForIdx(int level) const;
    /** Releases the held records and holds that level's instead (the account's setVip calls it). */
    void updateVipSettingForVip(int level);
    /** A copy of the held list; only an empty one is first rebuilt for `level` (otherwise `level` is not used). */
    std::vector<ZQVipSetting*> getVipSettingForVip(int level);
    /** The held setting of that game function (through getVipSettingForVip); null when none. */
    ZQVipSetting* getVipSettingForGfid(int level, int gfid);
    /** The first record of `list` of that game function; null when none. */
    static ZQVipSetting* getVipSettingForGfid(const std::vector<ZQVipSetting*>& list, int gfid);
    /** Opens, with the new badge, the game function of every held setting (through getVipSettingForVip). */
    void setVipSettingForGameFunction(int level);

private:
    std::vector<ZQVipSetting*> _settings;
};
