// Fuzz target: arbitrary bodies for the three ranking reward lists into a rewards window of the matching kind, for the opponent list, the opponent's team and the battle logs into their pages, for the ranking lists into the four ranking tabs, and arbitrary texts as a reward table into the tier reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFrames.h"
#include "Offline.h"
#include "Features/Arena/ArenaLogs.h"
#include "Features/Arena/ArenaRewardLayer.h"
#include "Features/Arena/ChoosePlayer.h"
#include "Features/Arena/RankTabs.h"
#include "Features/Arena/RewardData.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kReplies[] = {392965, 392720, 392969};

/** Sorted by rank, and never more tiers than three numbers each would allow. */
void checkTiers(const std::string& table) {
    const std::vector<RewardTier> tiers = ArenaRewardLayer::readRewardTiers(table);
    if (tiers.size() > table.size() / 3 + 1) std::abort();
    for (std::size_t i = 1; i < tiers.size(); ++i) {
        if (tiers[i - 1].rank > tiers[i].rank) std::abort();
    }
}

/** The reply ends the wait and leaves places whose rewards follow the window's table. */
void checkReply(int type, const uint8_t* body, std::size_t size) {
    ArenaRewardLayer* window = ArenaRewardLayer::createArenaRewardLayer(type);
    if (window == nullptr) std::abort();
    window->retain();
    window->requestData(0);
    MessageRequest* request = window->getRequest();
    if (request == nullptr) std::abort();
    const std::vector<char> bytes = fuzz::frame(kReplies[type], body, size);
    CMessage message;
    message.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    // Through the connection: the request takes only the answer its reply line says is its own.
    DispatchMessageManager::getInstance()->dispatchMessage(&message);
    if (window->getRequest() != nullptr || window->getSpinner() != nullptr) std::abort();
    const std::vector<RewardTier> tiers = window->rewarResouer(0);
    const int last = tiers.empty() ? 0 : tiers.back().rank;
    if (window->getLastRewardedRank() != last) std::abort();
    for (const RewardData* place : window->getShownPlaces()) {
        const auto& reward = place->getResourceVector();
        if (reward.size() > 1) std::abort();
        if (!reward.empty() && reward[0]->getRunking() < place->getRanking()) std::abort();
        if (reward.empty() && !tiers.empty() && place->getRanking() <= last) std::abort();
    }
    if (window->numberOfCellsInTableView(window->getTable()) > static_cast<ssize_t>(window->getShownPlaces().size())) {
        std::abort();
    }
    window->release();
}

CMessage messageOf(int id, const uint8_t* body, std::size_t size, std::vector<char>& bytes) {
    bytes = fuzz::frame(id, body, size);
    CMessage message;
    message.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    return message;
}

/** The list reply ends the wait; the rows stand largest rank number first; the best rank is never 0 or below once set. */
void checkList(const uint8_t* body, std::size_t size) {
    myAccount->getUserCount()->setArenabestrank(0);
    ChoosePlayer* page = ChoosePlayer::createChoose(engine::Size(760, 540));
    if (page == nullptr) std::abort();
    page->retain();
    std::vector<char> bytes;
    CMessage message = messageOf(ChoosePlayer::kListReply, body, size, bytes);
    page->getRequest()->dispatchMsg(&message);
    if (page->getRequest() != nullptr || page->getSpinner() != nullptr) std::abort();
    const auto& rows = page->getRows();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i - 1].rank < rows[i].rank) std::abort();
    }
    if (myAccount->getUserCount()->getArenabestrank() < 0) std::abort();
    page->release();
}

/** The team reply to a pending attack ends the wait and never counts a battle without an enemy. */
void checkTeam(const uint8_t* body, std::size_t size) {
    PetsManager* pets = myAccount->getPetsManager();
    auto* own = new ZQMyPetBreedInfo();
    own->setUpid(1);
    pets->addMyPetBreedInfoForPet(own);
    own->release();
    ZQPetPartner* team = ZQPetPartner::create();
    team->setType(pets->getPartnerType());
    team->setPets({1});
    pets->setMyPetPartnerList({team});
    ChoosePlayer* page = ChoosePlayer::createChoose(engine::Size(760, 540));
    if (page == nullptr) std::abort();
    page->retain();
    ChoosePlayerCell* cell = ChoosePlayerCell::createCell(0, ChooseCellSt{7, 0, 0, "x", 3, 0, 0, false});
    if (cell == nullptr) std::abort();
    page->cellTouch(cell);
    if (!page->isAttackPending()) std::abort();
    const int before = myAccount->getUserCount()->getLDailyarena();
    std::vector<char> bytes;
    CMessage message = messageOf(ChoosePlayer::kAttackReply, body, size, bytes);
    page->dispatchMsg(&message);
    if (page->isAttackPending()) std::abort();
    const int counted = myAccount->getUserCount()->getLDailyarena() - before;
    if (counted != 0 && (counted != 1 || pets->getEnemyPetPartner().empty())) std::abort();
    page->release();
}

/** The logs reply ends the wait and shows exactly the rows it kept, all of the kind asked for. */
void checkLogs(const uint8_t* body, std::size_t size) {
    ArenaLogs* window = ArenaLogs::createLogs();
    if (window == nullptr) std::abort();
    window->retain();
    window->requestData(1);
    std::vector<char> bytes;
    CMessage message = messageOf(ArenaLogs::kReply, body, size, bytes);
    DispatchMessageManager::getInstance()->dispatchMessage(&message);
    if (window->getRequest() != nullptr || window->getSpinner() != nullptr) std::abort();
    for (const LogCellSt& row : window->getShown()) {
        if (row.kind != 1) std::abort();
    }
    if (window->numberOfCellsInTableView(window->getTable()) != static_cast<ssize_t>(window->getShown().size())) std::abort();
    window->release();
}

/** Any answer leaves a tab with at most 50 rows shown, all of them in its list view. */
template <class Tab>
void checkTab(Tab* tab, int id, const uint8_t* body, std::size_t size) {
    if (tab == nullptr) std::abort();
    tab->retain();
    tab->onEnterTransitionDidFinish();  // its first list is asked for
    std::vector<char> bytes;
    CMessage message = messageOf(id, body, size, bytes);
    DispatchMessageManager::getInstance()->dispatchMessage(&message);
    if (tab->getShown().size() > 50) std::abort();
    if (tab->numberOfCellsInTableView(tab->getTable()) != static_cast<ssize_t>(tab->getShown().size())) std::abort();
    if (tab->getTable() == nullptr && tab->getSpinner() == nullptr) std::abort();
    tab->release();
}

/** The byte after the reader chooses the tab: arena, helper, player or kingdom. */
void checkRanking(const uint8_t* data, std::size_t size) {
    if (size < 1) return;
    switch (data[0] % 4) {
        case 0: checkTab(QualifyLayer::createQualify(), 392459, data + 1, size - 1); break;
        case 1: checkTab(HeIperLayer::createHeIper(), 392459, data + 1, size - 1); break;
        case 2: checkTab(PlayerLayer::createPlayer(), 392459, data + 1, size - 1); break;
        default: checkTab(KingDomLayer::createKingDom(), 392968, data + 1, size - 1); break;
    }
}

}  // namespace

// The first byte chooses the reader by its value modulo 8: 0 to 2 the arena, helper or kingdom list
// into a window of that kind, 4 the opponent list, 5 the opponent's team, 6 the battle logs, 7 a
// ranking list into a ranking tab, 3 the rest as a reward table text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    fuzz::offline();
    const int reader = data[0] % 8;
    if (reader == 3) {
        checkTiers(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        return 0;
    }
    AccountManager::getInstance();
    if (reader == 4) {
        checkList(data + 1, size - 1);
    } else if (reader == 5) {
        checkTeam(data + 1, size - 1);
    } else if (reader == 6) {
        checkLogs(data + 1, size - 1);
    } else if (reader == 7) {
        checkRanking(data + 1, size - 1);
    } else {
        checkReply(reader, data + 1, size - 1);
    }
    if (reader >= 4 && reader != 7) AccountManager::clearAccountManager();
    engine::Director::getInstance()->mainLoop(0.1f);
    DispatchMessageManager::destroy_dmm();
    return 0;
}
