// Fuzz target: arbitrary bodies for the kingdom list, search, details and member answers into the list page, the preview, the member's window, its information and members tabs, the log answer into the logs tab and its applications page, and the donation answer into the donation window.
#include "Features/Kingdom/DonateGemUi.h"
#include "Features/Kingdom/GuildJoinInfoUi.h"
#include "Features/Kingdom/GuildJoinUi.h"
#include "Features/Kingdom/GuildLogManagerNode.h"
#include "Features/Kingdom/GuildLogsNode.h"
#include "Features/Kingdom/GuildMembersNode.h"
#include "Features/Kingdom/KingDomUi.h"
#include "Features/Kingdom/KingdomNode.h"
#include "Foundation/ScDataManager.h"
#include "FuzzFrames.h"
#include "Model/AccountManager.h"
#include "Model/GuildMembersData.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MessageRequest.h"
#include "Offline.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"

#include "engine/ui/TableViewCell.h"

#include "user_guild.pb.h"

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kReplies[] = {GuildJoinUi::kListReply,   GuildJoinUi::kSearchReply, GuildJoinInfoUi::kDetailsReply,
                            GuildJoinInfoUi::kMembersReply, KingDomUi::kDetailsReply,   KingDomUi::kMembersReply,
                            DonateGemUi::kReply,         guild_logs::kReply,        GuildMembersNode::kReply};
constexpr int kChoices = static_cast<int>(sizeof kReplies / sizeof kReplies[0]);

void setUpOnce() {
    engine::setLogToStderr(false);
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("pi-fuzz-kingdom-replies-" + std::to_string(getpid()));
    const std::filesystem::path file = root / "res/sc/guildLevel.sc";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << R"({"s_guildLevel":{"exp":[0,100,300],"member":[10,20,30],"max":3}})";
    engine::FileUtils::getInstance()->addSearchPath(root.string() + "/", true);
    ScDataManager::getInstance()->reLoadALLSC();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    AccountManager::getInstance();
}

/** Hands `frame` to the delegate as its request's stored reply. */
void deliver(MessageRequestDelegate* page, const std::vector<char>& frame) {
    auto* request = new MessageRequest();
    auto* reply = new CMessage();
    reply->SetMsg(frame.data(), static_cast<int>(frame.size()));
    request->setReceiveMes(reply);
    page->finishMessage(request);
    request->release();
}

/** What the page must have read: the block after the leading word(s), or nothing. */
template <class Msg>
Msg expected(const std::vector<char>& frame, int leadingWords) {
    CMessage copy;
    copy.SetMsg(frame.data(), static_cast<int>(frame.size()));
    for (int i = 0; i < leadingWords; ++i) copy.GetLong();
    Msg msg;
    if (!copy.GetProto(msg)) msg.Clear();
    return msg;
}

std::vector<char> validAnswer(int id, int memberUid = 1) {
    GUILD::mViewGuildInfo view;
    view.set_guid(1);
    view.set_exp(5000);
    GUILD::mGuildMemberList members;
    members.add_memberlist()->set_uid(memberUid);
    const std::string bytes = id == GuildJoinInfoUi::kDetailsReply ? view.SerializeAsString() : members.SerializeAsString();
    std::vector<uint8_t> body(4, 0);
    for (int twice = 0; twice < 2; ++twice) {
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(bytes.size() >> (8 * i)));
    }
    body.insert(body.end(), bytes.begin(), bytes.end());
    return fuzz::frame(id, body.data(), body.size());
}

void listPage(const std::vector<char>& frame, bool search) {
    GuildJoinUi* page = GuildJoinUi::createGuildJoinUiNode(engine::Size(900, 560));
    if (!page) std::abort();
    page->retain();
    deliver(page, frame);
    const auto list = expected<GUILD::mGuildInfoList>(frame, search ? 1 : 2);
    if (page->getShownList().guildlist_size() != list.guildlist_size()) std::abort();
    page->release();
}

void preview(const std::vector<char>& frame, int id) {
    GUILD::mGuildInfoList_guildInfo entry;
    entry.set_guid(1);
    GuildJoinInfoUi* page = GuildJoinInfoUi::createInfoUi(entry, engine::Size(900, 560));
    if (!page) std::abort();
    page->retain();
    // The other answer is well formed, so the layout is built from the hostile one.
    const int other = id == GuildJoinInfoUi::kDetailsReply ? GuildJoinInfoUi::kMembersReply : GuildJoinInfoUi::kDetailsReply;
    deliver(page, frame);
    deliver(page, validAnswer(other));
    if (!page->isLaidOut()) std::abort();
    if (id == GuildJoinInfoUi::kMembersReply) {
        const auto members = expected<GUILD::mGuildMemberList>(frame, 1);
        if (GuildMembersData::getInstce()->getMemberNum() != members.memberlist_size()) std::abort();
    }
    page->joinBtnCallBack();
    page->release();
}

/** The member's window with the hostile answer and a well-formed other one (listing the player),
 *  then, when its information tab was built, the same answer into the tab. */
void memberWindow(const std::vector<char>& frame, int id) {
    KingDomUi* window = KingDomUi::createKingDomUi(nullptr);
    if (!window) std::abort();
    window->retain();
    const int own = myAccount ? myAccount->getUid() : 0;
    const int other = id == KingDomUi::kDetailsReply ? KingDomUi::kMembersReply : KingDomUi::kDetailsReply;
    deliver(window, frame);
    deliver(window, validAnswer(other, own));
    if (KingdomNode* page = window->getKingdomPage()) {
        deliver(page, frame);
        page->OnceShow();
    }
    window->release();
}

void donation(const std::vector<char>& frame) {
    DonateGemUi* window = DonateGemUi::createGemUi(nullptr);
    if (!window) std::abort();
    window->retain();
    deliver(window, frame);
    if (window->isDonating()) std::abort();
    window->release();
}

/** The logs tab with the answer for its first request, then for the filter the answer names;
 *  a manage list is answered row by row and given time to slide its rows out. */
void logsTab(const std::vector<char>& frame) {
    GuildLogsNode* tab = GuildLogsNode::createLogs(engine::Size(900, 560), true, false);
    if (!tab) std::abort();
    tab->retain();
    CMessage copy;
    copy.SetMsg(frame.data(), static_cast<int>(frame.size()));
    copy.GetLong();
    const int echo = copy.GetLong();
    GUILD::mGuildLogsList page;
    if (!copy.GetProto(page)) page.Clear();
    int shown = 0;
    for (const auto& entry : page.logslist()) shown += entry.type() == guild_logs::kHiddenType ? 0 : 1;
    deliver(tab, frame);
    if (tab->getEntries().size() != static_cast<std::size_t>(echo == 0 ? shown : 0)) std::abort();
    if (echo > 0 && echo < guild_logs::kFilters) {
        tab->createRequestLogs(echo, 0, guild_logs::kPageSize);
        deliver(tab, frame);
        if (tab->getEntries().size() != static_cast<std::size_t>(shown)) std::abort();
    }
    if (GuildLogManagerNode* applications = tab->getManagerPage()) {
        for (int row = 0; row < 3; ++row) {
            engine::TableViewCell* cell = applications->getTable()->cellAtIndex(row);
            auto* apply = cell ? dynamic_cast<GuildApplyCell*>(cell->getChildByTag(GuildApplyCell::kTag)) : nullptr;
            if (apply) apply->yesOrNoBtnCallBack(row % 2);
            for (int i = 0; i < 8; ++i) engine::Director::getInstance()->mainLoop(0.1f);
        }
    }
    tab->release();
}

/** The members tab with the answer, then a touch on its first row. */
void membersTab(const std::vector<char>& frame) {
    GuildMembersNode* tab = GuildMembersNode::createMembersNode(engine::Size(900, 560));
    if (!tab) std::abort();
    tab->retain();
    const int before = GuildMembersData::getInstce()->getMemberNum();
    deliver(tab, frame);
    const auto members = expected<GUILD::mGuildMemberList>(frame, 1);
    const int held = GuildMembersData::getInstce()->getMemberNum();
    if (held != (members.memberlist_size() > 0 ? members.memberlist_size() : before)) std::abort();
    if (static_cast<int>(tab->getRows().size()) != held) std::abort();
    if (TableViewPet* table = tab->getTable()) {
        if (engine::TableViewCell* cell = table->cellAtIndex(0)) tab->tableCellTouched(table, cell);
    }
    tab->release();
}

}  // namespace

// The first byte chooses the answer (by its value modulo 9: the list, the search, the preview's details and
// members, the member window's details and members, the donation, the logs tab's page, the members tab's
// list); the rest is the body, leading word included.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUpOnce(), true);
    (void)ready;
    if (size < 1 || size > (1u << 16)) return 0;
    fuzz::offline();
    const int choice = data[0] % kChoices;
    const int id = kReplies[choice];
    const std::vector<char> frame = fuzz::frame(id, data + 1, size - 1);
    if (id == GuildJoinUi::kListReply || id == GuildJoinUi::kSearchReply) {
        listPage(frame, id == GuildJoinUi::kSearchReply);
    } else if (choice < 4) {
        preview(frame, id);
    } else if (id == DonateGemUi::kReply) {
        donation(frame);
    } else if (id == guild_logs::kReply) {
        logsTab(frame);
    } else if (choice == kChoices - 1) {
        membersTab(frame);
    } else {
        memberWindow(frame, id);
    }
    engine::Director::getInstance()->mainLoop(0.1f);
    DispatchMessageManager::destroy_dmm();
    GuildMembersData::deleteGuildData();
    return 0;
}
