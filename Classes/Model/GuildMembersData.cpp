// GuildMembersData: filling the member store from a member-list message, its look-ups and sorts.
#include "Model/GuildMembersData.h"

#include "Foundation/ZBase64.h"

#include "engine/notification/NotificationCenter.h"

#include "user_guild.pb.h"

#include <algorithm>
#include <cstring>

namespace {

GuildMembersData* g_instance = nullptr;

/** The name as shown: the Base64 text up to its first zero byte, decoded. */
std::string decodeName(const std::string& text) {
    int count = 0;
    return ZBase64().Decode(text.c_str(), static_cast<int>(std::strlen(text.c_str())), count);
}

/** Highest first by one field. The keys are copied out beside their records, so comparing reads one contiguous array. */
template <int (GuildMemberData::*Field)() const>
void sortBy(std::vector<GuildMemberData*>& list) {
    std::vector<std::pair<int, GuildMemberData*>> keyed;
    keyed.reserve(list.size());
    for (GuildMemberData* m : list) keyed.emplace_back((m->*Field)(), m);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = keyed[i].second;
}

}  // namespace

GuildMembersData* GuildMembersData::getInstce() {
    if (!g_instance) g_instance = new GuildMembersData();
    return g_instance;
}

void GuildMembersData::deleteGuildData() {
    delete g_instance;
    g_instance = nullptr;
}

GuildMembersData::~GuildMembersData() = default;

void GuildMembersData::clearData() {
    _members.clear();
    _records.clear();
}

void GuildMembersData::addGuildMenber(const GUILD::mGuildMemberList* list) {
    if (list) {
        _members.reserve(_members.size() + static_cast<std::size_t>(list->memberlist_size()));  // the parsed count, not a wire one
        for (const auto& entry : list->memberlist()) {
            GuildMemberData* member = &_records.emplace_back();
            member->setuid(entry.uid());
            member->setusername(decodeName(entry.username()));
            member->setgender(entry.gender());
            member->setimageid(entry.imageid());
            member->setuserexp(entry.userexp());
            member->setviplevel(entry.viplevel());
            member->setusertype(entry.usertype());
            member->setdonated(entry.donated());
            member->setreceived(entry.received());
            member->setpowers(entry.powers() / 10);  // C++ division truncates toward zero
            member->setactivity(entry.helppoint());
            member->setPostion(entry.positions());
            member->setUsersay(entry.usersay());
            _members.push_back(member);
        }
    }
    engine::NotificationCenter::getInstance()->postNotification(kRefreshNotification);
}

int GuildMembersData::getSelfIdentity(int uid) const {
    for (const GuildMemberData* m : _members) {
        if (m->getuid() != uid) continue;
        if (m->getusertype() == 1 || m->getusertype() == 2) return m->getusertype();
    }
    return 0;
}

GuildMemberData* GuildMembersData::getSelfData(int uid) const {
    for (const auto& m : _members) {
        if (m->getuid() == uid) return m;
    }
    return nullptr;
}

int GuildMembersData::getDuckNumbers() const {
    return static_cast<int>(std::count_if(_members.begin(), _members.end(), [](const auto& m) { return m->getusertype() == 2; }));
}

std::vector<GuildMemberData*> GuildMembersData::getDuckNumber() const {
    std::vector<GuildMemberData*> out;
    for (const auto& m : _members) {
        if (m->getusertype() == 2) out.push_back(m);
    }
    return out;
}

GuildMemberData* GuildMembersData::getGuildKingData() const {
    for (const auto& m : _members) {
        if (m->getusertype() == 1) return m;
    }
    return nullptr;
}

GuildMemberData* GuildMembersData::getMemberDataByPostion(int position) const {
    for (const auto& m : _members) {
        if (m->getPostion() == position) return m;
    }
    return nullptr;
}

std::vector<GuildMemberData*> GuildMembersData::DataSotr(int kind) {
    switch (kind) {
        case kSortByExp: sortBy<&GuildMemberData::getuserexp>(_members); break;
        case kSortByDonated: sortBy<&GuildMemberData::getdonated>(_members); break;
        case kSortByPower: sortBy<&GuildMemberData::getpowers>(_members); break;
        case kSortByHelp: sortBy<&GuildMemberData::getactivity>(_members); break;
        default: break;
    }
    return _members;
}

std::vector<GuildMemberData*> GuildMembersData::getMembers() const { return _members; }
