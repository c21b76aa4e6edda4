// Fuzz target: arbitrary bodies after the frame header for the replies the social windows read themselves: the travel list (392221), a guest-book page (392213), a guest-book owner's profile (391981), the waiting energy gifts (392205) and a challenged friend's team (392966).
#include "FuzzFrames.h"
#include "QuietProtobuf.h"
#include "Features/Profile/PlayerInfo.h"
#include "Features/Social/ActiveUserLayer.h"
#include "Features/Social/GuestBookInfoData.h"
#include "Features/Social/SnsFriendUI.h"
#include "Features/Social/VisitPullMenu.h"
#include "Model/AccountManager.h"
#include "Model/FriendManager.h"
#include "Net/CMessage.h"

#include "engine/base/Log.h"

#include "user_function.pb.h"
#include "user_guestbook.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kLeftOut = 902;

/** The rows come only from a block that parses whole, never the visited player's, each with a signature. */
void checkTravelList(const uint8_t* body, std::size_t size, bool visiting) {
    if (visiting) {
        AccountManager::getInstance()->resetVisitAccout();
        visitAccount->setUid(kLeftOut);
    }
    const std::vector<char> frame = fuzz::frame(ActiveUserLayer::kReplyId, body, size);
    CMessage message;
    message.SetMsg(frame.data(), static_cast<int>(frame.size()));
    const std::vector<ZQActiveUser*> rows = ActiveUserLayer::readRows(message, visiting ? visitAccount : nullptr);

    CMessage again;
    again.SetMsg(frame.data(), static_cast<int>(frame.size()));
    again.GetLong();
    FUNCTION::mActivityUser whole;
    const bool parsed = again.GetProto(whole);
    if (!parsed && !rows.empty()) std::abort();
    if (rows.size() > static_cast<std::size_t>(whole.activitylist_size())) std::abort();
    for (const ZQActiveUser* row : rows) {
        if (visiting && row->getFuid() == kLeftOut) std::abort();
        if (row->getSignstr().empty()) std::abort();
    }
}

/** A guest-book page: entries only from a block that parses whole, and never more than it holds. */
void checkGuestBookPage(const uint8_t* body, std::size_t size) {
    const std::vector<char> frame = fuzz::frame(guest_book::kPageReply, body, size);
    CMessage message;
    message.SetMsg(frame.data(), static_cast<int>(frame.size()));
    const GuestBookPage page = guest_book::readPage(message);
    if (size < 8 && page.filter != -1) std::abort();
    CMessage again;
    again.SetMsg(frame.data(), static_cast<int>(frame.size()));
    again.GetLong();
    again.GetLong();
    GUEST::mGuestBook whole;
    const bool parsed = size >= 8 && again.GetProto(whole);
    if (!parsed && !page.entries.empty()) std::abort();
    if (page.entries.size() > static_cast<std::size_t>(whole.bookslist_size())) std::abort();
}

/** A profile: the player's fields only from a block that parses whole, the tamed count only when it is there. */
void checkProfile(const uint8_t* body, std::size_t size) {
    const std::vector<char> frame = fuzz::frame(guest_book::kProfileReply, body, size);
    CMessage message;
    message.SetMsg(frame.data(), static_cast<int>(frame.size()));
    PlayerInfo profile;
    const int tamed = guest_book::readProfile(message, profile);
    if (size < 8 && tamed != 0) std::abort();
    CMessage again;
    again.SetMsg(frame.data(), static_cast<int>(frame.size()));
    again.GetLong();
    again.GetLong();
    LOADING::mUserInfo user;
    const bool parsed = size >= 8 && again.GetProto(user);
    if (!parsed && (profile.getUid() != 0 || !profile.getUsername().empty())) std::abort();
}

/** The waiting gifts: never negative, 0 unless both words are there. */
void checkGiftCount(const uint8_t* body, std::size_t size) {
    const std::vector<char> frame = fuzz::frame(SnsFriendUI::kGiftCountReply, body, size);
    CMessage message;
    message.SetMsg(frame.data(), static_cast<int>(frame.size()));
    const int count = SnsFriendUI::readGiftCount(message);
    if (count < 0 || (size < 8 && count != 0)) std::abort();
}

/** A team: pets only from a block whose counts fit, never more than it holds. */
void checkChallengeTeam(const uint8_t* body, std::size_t size) {
    const std::vector<char> frame = fuzz::frame(VisitPullMenu::kChallengeReply, body, size);
    CMessage message;
    message.SetMsg(frame.data(), static_cast<int>(frame.size()));
    const std::vector<ChallengePet> team = VisitPullMenu::readChallengeTeam(message);
    CMessage again;
    again.SetMsg(frame.data(), static_cast<int>(frame.size()));
    again.GetLong();
    GUILD::mArenaUserInfo whole;
    const bool fits = again.GetProtoRows(whole);
    if (!fits && !team.empty()) std::abort();
    if (team.size() > static_cast<std::size_t>(whole.petslist_size())) std::abort();
}

}  // namespace

// The first byte chooses the reader by its value modulo 6: the travel list in the town or while
// visiting, a guest-book page, a profile, the waiting gifts, or a challenged team.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), fuzz_protobuf::quiet(), true);
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    AccountManager::getInstance();
    const int reader = data[0] % 6;
    if (reader == 5) {
        checkChallengeTeam(data + 1, size - 1);
    } else if (reader == 4) {
        checkGiftCount(data + 1, size - 1);
    } else if (reader == 3) {
        checkProfile(data + 1, size - 1);
    } else if (reader == 2) {
        checkGuestBookPage(data + 1, size - 1);
    } else {
        checkTravelList(data + 1, size - 1, reader == 1);
    }
    AccountManager::clearAccountManager();
    return 0;
}
