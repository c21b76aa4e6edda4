// Fuzz target: arbitrary reply bodies handed to the windows that hold their own requests, each through the request it waits on, over a fixture account: another player's profile (391981), achievements (391984), pets (391982) and battle teams (391985), one pet of that player (391983), the gem tree's gift count (392205), the heart tree's friend list (392195), and the lottery draw (391987).
#include "FuzzFrames.h"
#include "Offline.h"
#include "QuietProtobuf.h"
#include "Features/Profile/PartnerPet.h"
#include "Features/Profile/PartnerPetInfo.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Profile/PlayerInfo.h"
#include "Features/Shop/GemTreeUI.h"
#include "Features/Shop/HeartTreeUI.h"
#include "Features/Shop/MysteriousTree.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/FriendManager.h"
#include "Model/PetsManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQUserBuilding.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MessageRequest.h"
#include "UI/LoadTouchDevour.h"
#include "UI/ButtonNormal.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include "user_function.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTarget = 900;

/** Two species forms and one achievement, so that rows can name something the catalogue has. */
void setUpOnce() {
    engine::setLogToStderr(false);
    fuzz_protobuf::quiet();
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("pi-fuzz-window-replies-" + std::to_string(getpid()));
    const auto write = [&](const std::string& file, const std::string& text) {
        const std::filesystem::path path = root / "res/sc" / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    };
    write("petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1,"sort":1}]}})");
    write("petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[{"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1}]}})");
    write("petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[{"psid":1,"cooldown":5000,"effect":[]}]}})");
    write("petsFeed.sc", R"({"s_petsFeed":{"petsFeed":[{"pfid":100,"rules":{"exp":[0,100],"food":[10,20],"num":[5,6]}}]}})");
    write("petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[
        {"piid":1001,"pbid":10,"petno":1,"prepiid":0,"nextpiid":1002,"star":1,"trait":1,"psid":1,
         "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2},
        {"piid":1002,"pbid":10,"petno":2,"prepiid":1001,"nextpiid":0,"star":2,"trait":1,"psid":1,
         "attack":[2000,2200],"health":[7000,8000],"attackwait":[900,800],"maxlevel":2}]}})");
    write("petsMastery.sc", R"({"s_petsMastery":{"petsMastery":[{"pmid":2,"star":1,"learniiid":3401}]}})");
    write("achievement.sc",
          R"({"s_achievement":{"achievement":[{"acid":41,"sort":1,"counttype":9501,"target1":1,"target2":5,"target3":9}]}})");
    engine::FileUtils::getInstance()->addSearchPath(root.string() + "/", true);
    ScDataManager::getInstance()->reLoadALLSC();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

/** Hands `frame` to the delegate as `request`'s stored reply, as the request does when it arrives. */
void deliver(MessageRequestDelegate* window, MessageRequest* request, const std::vector<char>& frame) {
    if (request == nullptr) std::abort();
    auto* reply = new CMessage();
    reply->SetMsg(frame.data(), static_cast<int>(frame.size()));
    request->setReceiveMes(reply);
    window->finishMessage(request);
}

/** What the window must have read: the block after the skipped word and `skip` more words, or its defaults. */
template <class Msg>
Msg expected(const std::vector<char>& frame, int skip) {
    CMessage copy;
    copy.SetMsg(frame.data(), static_cast<int>(frame.size()));
    copy.GetLong();
    for (int i = 0; i < skip; ++i) copy.GetLong();
    Msg msg;
    if (!copy.GetProto(msg)) msg.Clear();
    return msg;
}

PetPartnerManeger* openWindow() {
    PetPartnerManeger* window = PetPartnerManeger::createInfo(kTarget);
    if (window == nullptr) std::abort();
    window->retain();
    return window;
}

void askForPets(PetPartnerManeger* window) {
    window->getTabBar()->setTouchIndex(PetPartnerManeger::kPetsTab);
    window->tableIndex(window->getTabBar());
}

/** The profile fills the record from what parses (defaults otherwise); the card waits for both replies. */
void profile(const std::vector<char>& frame) {
    PetPartnerManeger* window = openWindow();
    deliver(window, window->getRequest(PetPartnerManeger::kInfoRequest), frame);
    const auto user = expected<LOADING::mUserInfo>(frame, 1);
    if (window->getPlayerInfo()->getUid() != user.uid()) std::abort();
    if (window->isInfoShown() || window->getWait(PetPartnerManeger::kInfoTab) != nullptr) std::abort();
    window->release();
}

/** The achievements, then a profile: the card is built once, from the catalogue's records only. */
void achievements(const std::vector<char>& frame) {
    PetPartnerManeger* window = openWindow();
    MessageRequest* info = window->getRequest(PetPartnerManeger::kInfoRequest);
    info->retain();
    deliver(window, window->getRequest(PetPartnerManeger::kAchievementsRequest), frame);
    const std::vector<uint8_t> body(8, 0);
    deliver(window, info, fuzz::frame(PetPartnerManeger::kInfoReply, body.data(), body.size()));
    info->release();
    if (!window->isInfoShown()) std::abort();
    window->release();
}

/** The pets and the teams in either order: the list holds no more pets than the rows, each of a known form. */
void petsAndTeams(const std::vector<char>& frame, bool petsHostile) {
    PetPartnerManeger* window = openWindow();
    askForPets(window);
    MessageRequest* pets = window->getRequest(PetPartnerManeger::kPetsRequest);
    MessageRequest* teams = window->getRequest(PetPartnerManeger::kTeamsRequest);
    teams->retain();
    const std::vector<uint8_t> empty(4, 0);
    if (petsHostile) {
        deliver(window, pets, frame);
        deliver(window, teams, fuzz::frame(PetPartnerManeger::kTeamsReply, empty.data(), empty.size()));
        const auto list = expected<LOADING::mUserPets>(frame, 0);
        if (window->getPetsPage()->getPets().size() > static_cast<std::size_t>(list.petlist_size())) std::abort();
    } else {
        deliver(window, teams, frame);
        deliver(window, pets, fuzz::frame(PetPartnerManeger::kPetsReply, empty.data(), empty.size()));
        for (int upid : window->getPartnerIds()) {
            if (upid <= 0) std::abort();
        }
    }
    teams->release();
    for (const ZQMyPetBreedInfo* pet : window->getPetsPage()->getPets()) {
        if (pet->getPetInfo() == nullptr) std::abort();
    }
    if (!window->isPetsShown()) std::abort();
    window->release();
}

/** One pet: content only for a row of a known form; the indicator is gone whatever came. */
void onePet(const std::vector<char>& frame) {
    PlayerInfo owner;
    owner.setUid(kTarget);
    PartnerPetInfo* window = PartnerPetInfo::createUserPartnerPetInfo(&owner, 7);
    if (window == nullptr) std::abort();
    window->retain();
    window->windowMoveOver();
    deliver(window, window->getRequest(), frame);
    if (window->getWait() != nullptr || window->getRequest() != nullptr) std::abort();
    if ((window->getContentNode() != nullptr) != (window->getPet() != nullptr)) std::abort();
    if (window->getPet() != nullptr && window->getPet()->getPetInfo() == nullptr) std::abort();
    window->release();
}

/** The gift count: never negative, 0 unless both words are there; a ripe tree shows count and yield. */
void gemTreeCount(const std::vector<char>& frame) {
    auto* row = new ZQBuilding();
    row->setYield(25);
    row->setRipetime(3600);
    auto* building = new ZQUserBuilding();
    building->setBuilding(row);
    building->setRipetime(TimeManager::getInstance()->getCurrentTime());
    GemTreeUI* window = GemTreeUI::createGemTreeUI(building);
    if (window == nullptr) std::abort();
    window->retain();
    auto* reply = new CMessage();
    reply->SetMsg(frame.data(), static_cast<int>(frame.size()));
    auto* request = new MessageRequest();
    request->setReceiveMes(reply);
    window->finishMessage(request);
    request->release();
    const int count = window->getGiftCount();
    if (count < 0 || (frame.size() < 16 && count != 0)) std::abort();
    if (window->getCollectButton() == nullptr || window->getYield() != 25) std::abort();
    engine::Node* area = window->getContent()->getChildByName("myShowGemNode");
    auto* amount = area != nullptr ? dynamic_cast<engine::Label*>(area->getChildByName("countLabel")) : nullptr;
    if (amount == nullptr || amount->getString() != GemTreeUI::amountText(count, 25)) std::abort();
    window->release();
    building->release();
    row->release();
}

void profileReply(const std::vector<char>& frame) { profile(frame); }
void achievementsReply(const std::vector<char>& frame) { achievements(frame); }
void petsReply(const std::vector<char>& frame) { petsAndTeams(frame, true); }
void teamsReply(const std::vector<char>& frame) { petsAndTeams(frame, false); }
void petReply(const std::vector<char>& frame) { onePet(frame); }

constexpr int kHeldFriend = 4711;

CMessage received(int id, const uint8_t* body, std::size_t size) {
    const std::vector<char> bytes = fuzz::frame(id, body, size);
    CMessage message;
    message.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    return message;
}

/** Whether the body reads whole as [u32][u32][framed friend list], as the account requires. */
bool readsWhole(const uint8_t* body, std::size_t size) {
    CMessage message = received(HeartTreeUI::kListReply, body, size);
    message.GetLong();
    message.GetLong();
    FUNCTION::mUserFriends list;
    return !message.hasReadPastEnd() && message.GetProtoRows(list);
}

/**
 * The heart tree's friend list (392195): the window shows exactly the manager's friends, a
 * table only when there are some, and a body that does not read whole keeps the friend the
 * account held.
 */
void heartTreeFriends(const uint8_t* body, std::size_t size) {
    FriendManager* manager = myAccount->getPFriendManager();
    auto* held = new ZQFriend();
    held->setFuid(kHeldFriend);
    manager->setFriendVector({held});
    HeartTreeUI* window = HeartTreeUI::createHeartTreeUI(nullptr);
    if (window == nullptr) std::abort();
    window->retain();
    window->onEnterTransitionDidFinish();  // builds the content and takes the held friend
    CMessage message = received(HeartTreeUI::kListReply, body, size);
    window->readFriendList(&message);
    const std::vector<ZQFriend*> friends = manager->getFriendVector();
    if (window->getFriends() != friends) std::abort();
    if ((window->getTable() != nullptr) == friends.empty()) std::abort();
    if ((window->getNoFriendsTip() != nullptr) != friends.empty()) std::abort();
    if (!readsWhole(body, size) && (friends.size() != 1 || friends[0]->getFuid() != kHeldFriend)) std::abort();
    for (ssize_t i = 0; i < static_cast<ssize_t>(friends.size()); ++i) {
        const HeartTreeCell* row = window->rowAt(i);
        if (row != nullptr && row->getFriend() != friends[static_cast<std::size_t>(i)]) std::abort();
    }
    window->release();
}

void heartTreeReply(const std::vector<char>& frame) {
    heartTreeFriends(reinterpret_cast<const uint8_t*>(frame.data()) + 8, frame.size() - 8);
}

/** A request holding the body as its stored reply of that id, as the connection leaves it. */
MessageRequest* answered(int id, const uint8_t* body, std::size_t size) {
    const std::vector<char> bytes = fuzz::frame(id, body, size);
    auto* reply = new CMessage();
    reply->SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    auto* request = new MessageRequest();
    request->setReceiveMesType(id);
    request->setReceiveMes(reply);
    return request;
}

/** The lottery draw answer into the lottery tree: read, applied, and no pet without a species joins. */
void lotteryDraw(const uint8_t* body, std::size_t size) {
    MysteriousTree* tree = MysteriousTree::createWindow();
    if (tree == nullptr) std::abort();
    tree->retain();
    MessageRequest* request = answered(391987, body, size);
    tree->finishMessage(request);
    for (ZQMyPetBreedInfo* pet : myAccount->getPetsManager()->getZQMyPetBreedInfoForPcid(0, true)) {
        if (pet->getPetInfo() == nullptr) std::abort();
    }
    request->release();
    tree->release();
}

void lotteryReply(const std::vector<char>& frame) {
    lotteryDraw(reinterpret_cast<const uint8_t*>(frame.data()) + 8, frame.size() - 8);
}

struct Entry {
    int replyId;
    void (*handler)(const std::vector<char>& frame);
};

const Entry kEntries[] = {
    {PetPartnerManeger::kInfoReply, profileReply},
    {PetPartnerManeger::kAchievementsReply, achievementsReply},
    {PetPartnerManeger::kPetsReply, petsReply},
    {PetPartnerManeger::kTeamsReply, teamsReply},
    {PartnerPetInfo::kPetReply, petReply},
    {GemTreeUI::kCountReply, gemTreeCount},
    {HeartTreeUI::kListReply, heartTreeReply},
    {391987, lotteryReply},
};
constexpr std::size_t kEntryCount = sizeof kEntries / sizeof kEntries[0];

}  // namespace

// The first byte picks an entry by its value modulo the table's size; the rest is the reply body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUpOnce(), true);
    (void)ready;
    if (size < 1 || size > (1u << 16)) return 0;
    fuzz::offline();
    AccountManager::getInstance();
    myAccount->setUid(555);
    const Entry& entry = kEntries[data[0] % kEntryCount];
    entry.handler(fuzz::frame(entry.replyId, data + 1, size - 1));
    LoadTouchDevour::getInstace()->deleteLoad();
    // The windows go with the pool, their requests with the next one.
    engine::Director::getInstance()->mainLoop(0.1f);
    engine::Director::getInstance()->mainLoop(0.1f);
    DispatchMessageManager::destroy_dmm();
    AccountManager::clearAccountManager();
    return 0;
}
