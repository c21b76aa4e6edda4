// GuestBookInfoData: building the page request, reading a page reply and sizing a row.
#include "Features/Social/GuestBookInfoData.h"

#include <cmath>

#include "Features/Profile/PlayerInfo.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/ZBase64.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/UiUtil.h"

#include "user_guestbook.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"

namespace guest_book {

namespace {

// Translates between the guest-book and profile messages and the records the windows show, and
// works out how tall a list row must be. Requests are written field by field, and replies are read
// strictly front to back, so the order of the calls is the message layout. What cannot be read
// keeps its default or earlier value, and the reader still returns the rest.
constexpr float kRowBase = 72.f;
constexpr int kContentFont = 17;
constexpr int kContentWrap = 817;

}  // namespace

// The order of the Add calls is the order on the wire. Without an account the sender's uid goes
// out as 0. The caller takes over the new frame and hands it on for sending.
CMessage* pageRequest(int owner, int filter, int offset) {
    auto* frame = new CMessage(kPageRequest);
    frame->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    frame->Add(owner);
    frame->Add(filter);
    frame->Add(offset);
    frame->Add(0);
    frame->Add(kPageSize);
    return frame;
}

namespace {

/** The next little-endian word into `out`; false, `out` untouched, when fewer than four bytes remain. */
bool readWord(CMessage& reply, int& out) {
    const char* word = reply.GetBytes(4);
    if (word == nullptr) return false;
    // Each byte goes through unsigned char first, since a plain char may be signed and 0xFF would
    // then spread into the upper bits. The bytes 2C 01 00 00 give 0x2C + 0x01 * 256 = 300.
    out = static_cast<int>(static_cast<uint32_t>(static_cast<unsigned char>(word[0])) |
                            static_cast<uint32_t>(static_cast<unsigned char>(word[1])) << 8 |
                            static_cast<uint32_t>(static_cast<unsigned char>(word[2])) << 16 |
                            static_cast<uint32_t>(static_cast<unsigned char>(word[3])) << 24);
    return true;
}

}  // namespace

GuestBookPage readPage(CMessage& reply) {
    GuestBookPage page;
    // This word is read only to move past it; without the call the filter would be taken from the
    // wrong place.
    reply.GetLong();
    // A reply too short for the filter word keeps -1.
    if (!readWord(reply, page.filter)) return page;
    GUEST::mGuestBook book;
    if (!reply.GetProto(book)) return page;
    for (const auto& row : book.bookslist()) {
        auto entry = std::make_unique<GuestBookInfoData>();
        entry->setGbid(row.gbid());
        entry->setPuid(row.puid());
        entry->setView(row.view());
        entry->setContent(ZBase64::DecodeTextOrEmpty(row.content()));
        entry->setCreattime(row.creattime());
        entry->setGender(row.gender());
        entry->setImageid(row.imageid());
        entry->setUserexp(row.userexp());
        entry->setViplevel(row.viplevel());
        entry->setUsername(ZBase64::DecodeTextOrEmpty(row.username()));
        page.entries.push_back(std::move(entry));
    }
    return page;
}

float rowHeight(const GuestBookInfoData* entry) {
    const float base = ScaleFactor::getIphoneIpadValue(kRowBase);
    if (entry == nullptr) return std::trunc(base);
    const float text = UiUtil::getTTFFontSize(entry->getContent(), UiUtil::getSystemSize(kContentFont),
                                              static_cast<int>(ScaleFactor::getIphoneIpadValue(kContentWrap)))
                           .height;
    // The sum is cut, not its parts: a base of 72.5 and text 40.6 high give 113, where cutting
    // each first would give 112.
    return std::trunc(base + text);
}

CMessage* profileRequest(int target) {
    auto* frame = new CMessage(kProfileRequest);
    frame->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    frame->Add(target);
    return frame;
}

int readProfile(CMessage& reply, PlayerInfo& profile) {
    reply.GetLong();
    int tamed = 0;
    // A failed read leaves the count at 0, and the blocks after it are tried all the same.
    readWord(reply, tamed);
    LOADING::mUserInfo user;
    if (reply.GetProto(user)) {
        profile.setUid(user.uid());
        profile.setUsername(ZBase64::DecodeTextOrEmpty(user.username()));
        profile.setVip(user.vip());
        profile.setPpid(user.ppid());
        profile.setGender(user.gender());
        profile.setPhoto(user.photo());
        profile.setExp(user.exp());
        profile.setGcoin(user.gcoin());
        profile.setFood(user.food());
        profile.setGems(user.gems());
        profile.setHeart(user.heart());
        profile.setChicken(user.chicken());
        profile.setShield(user.shield());
        profile.setWorkqueue(user.workqueue());
        profile.setResearchqueue(user.researchqueue());
        profile.setGuestbookadd(user.guestbookadd());
        profile.setIncode(user.incode());
        profile.setInuid(user.inuid());
        profile.setHaspaid(user.haspaid());
        profile.setGuid(user.guid());
    }
    GUILD::mPlayerGuildType guild;
    // The guild block is tried even when the player block failed, so a profile can come back with
    // one half filled in and the other unchanged.
    if (reply.GetProto(guild)) {
        profile.setGuildSysbol(guild.gsymbol());
        profile.setGuidID(guild.guid());
        profile.setGname(ZBase64::DecodeTextOrEmpty(guild.gname()));
        profile.setMembertype(guild.membertype());
    }
    return tamed;
}

}  // namespace guest_book
