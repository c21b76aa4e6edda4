// GuildMembersData: filling the member store from a member-list message, its look-ups and sorts.
#include "Model/GuildMembersData.h"

#include "Foundation/ZBase64.h"

#include "engine/notification/NotificationCenter.h"

#include "user_guild.pb.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

GuildMembersData* g_instance = nullptr;

/** The name as shown: the Base64 text up to its first zero byte, decoded. */
std::string decodeName(const std::string& text) {
    int count = 0;
    return ZBase64().Decode(text.c_str(), static_cast<int>(std::strlen(text.c_str())), count);
}

/** Highest first by one field, ties in list order. A kingdom's list can hold thousands and is
 *  sorted again at each tab change, so this is a radix sort on the keys (11 bits a pass, a pass
 *  skipped when every key shares its digit) rather than a comparison sort. */
template <int (GuildMemberData::*Field)() const>
void sortBy(std::vector<GuildMemberData*>& list) {
    using Keyed = std::pair<uint32_t, GuildMemberData*>;
    const std::size_t n = list.size();
    if (n < 2) return;
    std::vector<Keyed> from(n), to(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Ascending order of the flipped key is descending order of the signed value.
        const uint32_t biased = static_cast<uint32_t>((list[i]->*Field)()) ^ 0x80000000u;
        from[i] = {~biased, list[i]};
    }
    constexpr int kBits = 11;
    constexpr uint32_t kMask = (1u << kBits) - 1;
    for (int shift = 0; shift < 32; shift += kBits) {
        std::array<std::size_t, kMask + 1> start{};
        for (const Keyed& k : from) ++start[(k.first >> shift) & kMask];
        if (start[(from[0].first >> shift) & kMask] == n) continue;
        std::size_t sum = 0;
        for (std::size_t& c : start) sum += std::exchange(c, sum);
        for (const Keyed& k : from) to[start[(k.first >> shift) & kMask]++] = k;
        from.swap(to);
    }
    for (std::size_t i = 0; i < n; ++i) list[i] = from[i].second;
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
