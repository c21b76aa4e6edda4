// GuildInfoManager: the player's guild record and the guild level and member limit from the guild-level table.
#pragma once

#include "Model/ZQGuildInfo.h"
#include "engine/base/Ref.h"

#include <vector>

/**
 * One per account, made and owned by it, holding a fresh empty guild record (guid 0). It owns
 * the record it holds, which may be null after setGuildInfo(nullptr); every query then reads
 * as having no guild (experience 0). Main thread only.
 */
class GuildInfoManager : public engine::Ref {
public:
    GuildInfoManager();
    ~GuildInfoManager() override;
    GuildInfoManager(const GuildInfoManager&) = delete;
    GuildInfoManager& operator=(const GuildInfoManager&) = delete;

    /** The held record (not a copy), or null. */
    virtual ZQGuildInfo* getGuildInfo() const { return _guildInfo; }
    /** Takes ownership of `info` (null allowed); the record held before is released unless it is the same one. */
    virtual void setGuildInfo(ZQGuildInfo* info);
    virtual bool getSaveJoinGuid() const { return _saveJoinGuid; }
    virtual void setSaveJoinGuid(bool save) { _saveJoinGuid = save; }

    /** Whether the record's guid is above 0. */
    bool isJoinGuild() const;
    /** The record's experience; 0 without a record. */
    int getGuildExp() const;
    /** Sets the record's experience; nothing without a record. */
    void setGuildExp(int exp);
    /** 1 + the last index of the table's "exp" thresholds at or below `exp`; 1 when there is none. */
    static int getGuildLevelByExp(int exp);
    int getGuildLevel() const { return getGuildLevelByExp(getGuildExp()); }
    /** The "member" entry of a level (level 1 is the first entry, the last entry included); 0 for any level outside the table. */
    static int getMemberNumByLevel(int level);
    int getMemberNum() const { return getMemberNumByLevel(getGuildLevel()); }

    /** The kingdoms applied to in this run, so a second application is refused locally. */
    void addApplyGuid(int guid) { _appliedGuids.push_back(guid); }
    bool isApplyGuid(int guid) const;
    /** Removes every entry of that kingdom. */
    void removeApplyGuid(int guid);
    void clearApplyGuids() { _appliedGuids.clear(); }

private:
    ZQGuildInfo* _guildInfo = nullptr;
    bool _saveJoinGuid = false;
    std::vector<int> _appliedGuids;
};
