// GuildMembersData: the singleton of the guild's member list.
#include "Features/Kingdom/GuildMembersData.h"

GuildMembersData* GuildMembersData::getInstce() {
    static GuildMembersData instance;
    return &instance;
}

void GuildMembersData::clearData() {
    _memberUids.clear();
    ++_clearCount;
}
