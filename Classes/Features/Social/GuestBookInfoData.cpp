// GuestBookInfoData: building the page request, reading a page reply and sizing a row.
#include "Features/Social/GuestBookInfoData.h"

#include <cmath>

#include "Foundation/ScaleFactor.h"
#include "Foundation/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"

#include "user_guestbook.pb.h"

namespace guest_book {

namespace {

constexpr float kRowBase = 72.f;
constexpr int kContentFont = 17;
constexpr int kContentWrap = 817;

}  // namespace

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

GuestBookPage readPage(CMessage& reply) {
    GuestBookPage page;
    reply.GetLong();
    // Four bytes must be there for the filter word; a shorter reply keeps -1.
    const char* filter = reply.GetBytes(4);
    if (filter == nullptr) return page;
    page.filter = static_cast<int>(static_cast<uint32_t>(static_cast<unsigned char>(filter[0])) |
                                   static_cast<uint32_t>(static_cast<unsigned char>(filter[1])) << 8 |
                                   static_cast<uint32_t>(static_cast<unsigned char>(filter[2])) << 16 |
                                   static_cast<uint32_t>(static_cast<unsigned char>(filter[3])) << 24);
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
    return std::trunc(base + text);
}

}  // namespace guest_book
