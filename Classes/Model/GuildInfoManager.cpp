// GuildInfoManager: the guild record's ownership and the level and member-limit look-ups.
#include "Model/GuildInfoManager.h"

#include "Foundation/ScDataManager.h"

#include <algorithm>

GuildInfoManager::GuildInfoManager() : _guildInfo(new ZQGuildInfo()) {}

GuildInfoManager::~GuildInfoManager() {
    if (_guildInfo) _guildInfo->release();
}

void GuildInfoManager::setGuildInfo(ZQGuildInfo* info) {
    if (info == _guildInfo) return;
    if (_guildInfo) _guildInfo->release();
    _guildInfo = info;
}

bool GuildInfoManager::isJoinGuild() const { return _guildInfo && _guildInfo->getGuid() > 0; }

int GuildInfoManager::getGuildExp() const { return _guildInfo ? _guildInfo->getExp() : 0; }

void GuildInfoManager::setGuildExp(int exp) {
    if (_guildInfo) _guildInfo->setExp(exp);
}

int GuildInfoManager::getGuildLevelByExp(int exp) {
    return ScDataManager::getInstance()->getGuildLevel().levelForExp(exp);
}

int GuildInfoManager::getMemberNumByLevel(int level) {
    // The top level reported by the thresholds is the size of "exp", so it must reach the last entry.
    const auto& member = ScDataManager::getInstance()->getGuildLevel().member;
    if (level < 1 || static_cast<std::size_t>(level) > member.size()) return 0;
    return member[static_cast<std::size_t>(level) - 1];
}

bool GuildInfoManager::isApplyGuid(int guid) const {
    return std::find(_appliedGuids.begin(), _appliedGuids.end(), guid) != _appliedGuids.end();
}

void GuildInfoManager::removeApplyGuid(int guid) { std::erase(_appliedGuids, guid); }
