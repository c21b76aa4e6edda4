// GuildMembersData: filling the member store from a member-list message, its look-ups and sorts.
#include "Features/Kingdom/GuildMembersData.h"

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

int sortValue(const GuildMemberData& m, int kind) {
    switch (kind) {
        case kSortByExp: return m.getuserexp();
        case kSortByDonated: return m.getdonated();
        case kSortByPower: return m.getpowers();
        // Reached for kSortByHelp, as DataSotr lets no kind outside its range through; activity
        // holds the message's helppoint.
        default: return m.getactivity();
    }
}

}  // namespace

GuildMembersData* GuildMembersData::getInstce() {
    // Built on first use. After deleteGuildData the next call makes a new, empty store, so callers
    // should fetch the pointer anew and not keep it.
    if (!g_instance) g_instance = new GuildMembersData();
    return g_instance;
}

void GuildMembersData::deleteGuildData() {
    delete g_instance;
    g_instance = nullptr;
}

GuildMembersData::~GuildMembersData() = default;

// Frees the members too, so every pointer handed out by the look-ups, getMembers or DataSotr is
// invalid afterwards.
void GuildMembersData::clearData() { _members.clear(); }

void GuildMembersData::addGuildMenber(const GUILD::mGuildMemberList* list) {
    if (list) {
        // Entries are appended to those already held: 50 held and 50 received make 100, and a uid
        // sent twice is stored twice. Replacing the list takes a clearData call first.
        _members.reserve(_members.size() + static_cast<std::size_t>(list->memberlist_size()));
        for (const auto& entry : list->memberlist()) {
            auto member = std::make_unique<GuildMemberData>();
            member->setuid(entry.uid());
            member->setusername(decodeName(entry.username()));
            member->setgender(entry.gender());
            member->setimageid(entry.imageid());
            member->setuserexp(entry.userexp());
            member->setviplevel(entry.viplevel());
            member->setusertype(entry.usertype());
            member->setdonated(entry.donated());
            member->setreceived(entry.received());
            // The store keeps a tenth of the sent value, and sorting by power compares that: 1231
            // and 1239 both become 123 and count as equal.
            member->setpowers(entry.powers() / 10);  // C++ division truncates toward zero
            member->setactivity(entry.helppoint());
            member->setPostion(entry.positions());
            member->setUsersay(entry.usersay());
            _members.push_back(std::move(member));
        }
    }
    // Posted after the loop, so observers find the whole page stored; a null list adds nothing but
    // still notifies.
    engine::NotificationCenter::getInstance()->postNotification(kRefreshNotification);
}

int GuildMembersData::getSelfIdentity(int uid) const {
    for (const auto& m : _members) {
        if (m->getuid() != uid) continue;
        // Any other type lets the search run on, so 0 stands both for a plain member and for a uid
        // not in the store.
        if (m->getusertype() == 1 || m->getusertype() == 2) return m->getusertype();
    }
    return 0;
}

GuildMemberData* GuildMembersData::getSelfData(int uid) const {
    for (const auto& m : _members) {
        if (m->getuid() == uid) return m.get();
    }
    return nullptr;
}

int GuildMembersData::getDuckNumbers() const {
    return static_cast<int>(std::count_if(_members.begin(), _members.end(), [](const auto& m) { return m->getusertype() == 2; }));
}

std::vector<GuildMemberData*> GuildMembersData::getDuckNumber() const {
    std::vector<GuildMemberData*> out;
    for (const auto& m : _members) {
        if (m->getusertype() == 2) out.push_back(m.get());
    }
    return out;
}

GuildMemberData* GuildMembersData::getGuildKingData() const {
    for (const auto& m : _members) {
        if (m->getusertype() == 1) return m.get();
    }
    return nullptr;
}

GuildMemberData* GuildMembersData::getMemberDataByPostion(int position) const {
    for (const auto& m : _members) {
        // With several members on one position the first in the current order is returned, and
        // DataSotr can change that order.
        if (m->getPostion() == position) return m.get();
    }
    return nullptr;
}

std::vector<GuildMemberData*> GuildMembersData::DataSotr(int kind) {
    if (kind >= kSortByExp && kind <= kSortByHelp) {
        // Sorts the store itself, highest first, so later look-ups see the new order; an unknown
        // kind leaves it as it was. Only the owning pointers move, so member addresses stay valid.
        // The comparison must remain strict, as std::sort requires, and members with equal values
        // may change places.
        std::sort(_members.begin(), _members.end(),
                  [kind](const auto& a, const auto& b) { return sortValue(*a, kind) > sortValue(*b, kind); });
    }
    return getMembers();
}

std::vector<GuildMemberData*> GuildMembersData::getMembers() const {
    // The vector is the caller's own and may be reordered freely, but the members still belong to
    // the store.
    std::vector<GuildMemberData*> out;
    out.reserve(_members.size());
    for (const auto& m : _members) out.push_back(m.get());
    return out;
}
