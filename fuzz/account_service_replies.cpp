// Fuzz target: arbitrary answers of the account web service handed to the windows that asked: the gem tree's friend fetch and its gift to one friend (the body is the JSON, sent Base64-encoded as the service does; a raw kind skips the encoding).
#include "Features/Shop/GemTreeCell.h"
#include "Features/Shop/GemTreeUI.h"
#include "App/HttpRequestManager.h"
#include "Foundation/ZBase64.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "Net/DispatchMessageManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string b64(const std::string& s) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

/** The list follows the answer's state; nothing is granted; the table answers for the records kept. */
void checkFetch(const std::string& answer) {
    auto* building = new ZQUserBuilding();
    GemTreeUI* window = GemTreeUI::createGemTreeUI(building);
    if (window == nullptr) std::abort();
    window->retain();
    const int gems = myAccount->getGems();
    const int state = gem_tree::readFriends(answer, 3600).state;
    window->recFacebookFriends(answer, HttpRequestManager::kSucceed);
    if (myAccount->getGems() != gems) std::abort();
    if (!answer.empty() && window->isListValid() != (state == 1)) std::abort();
    if (state != 1 && !window->getFriends().empty()) std::abort();
    if (window->getTable() == nullptr) std::abort();
    if (window->numberOfCellsInTableView(window->getTable()) != static_cast<ssize_t>(window->getFriends().size())) std::abort();
    window->release();
    building->release();
}

void fetchJson(const uint8_t* body, std::size_t size) { checkFetch(b64(std::string(reinterpret_cast<const char*>(body), size))); }
void fetchRaw(const uint8_t* body, std::size_t size) { checkFetch(std::string(reinterpret_cast<const char*>(body), size)); }

/** Only an answer of state 1 keeps the friend cooling; the sender's reward never changes with it. */
void gift(const uint8_t* body, std::size_t size) {
    auto* building = new ZQUserBuilding();
    GemTreeUI* window = GemTreeUI::createGemTreeUI(building);
    if (window == nullptr) std::abort();
    window->retain();
    window->recFacebookFriends(b64(R"({"state":1,"friends":[{"uid":5,"gemstime":1}]})"), HttpRequestManager::kSucceed);
    if (window->getFriends().size() != 1) std::abort();
    GemTreeCellSt* record = window->getFriends()[0];
    GemTreeCell* row = GemTreeCell::createTreeCell(engine::Size(100, 100), record);
    if (row == nullptr) std::abort();
    row->retain();
    row->setOwner(window);
    record->gemstime = 123456;
    const int gems = myAccount->getGems();
    const std::string answer = b64(std::string(reinterpret_cast<const char*>(body), size));
    row->recSendGems(answer, HttpRequestManager::kSucceed);
    if (myAccount->getGems() != gems) std::abort();
    if (record->gemstime != (gem_tree::readGiftState(answer) == 1 ? 123456 : 0)) std::abort();
    row->release();
    window->release();
    building->release();
}

struct Entry {
    const char* kind;
    void (*handler)(const uint8_t* body, std::size_t size);
};

const Entry kEntries[] = {
    {"gemtree_friends", fetchJson},
    {"gemtree_gift", gift},
    {"gemtree_friends_raw", fetchRaw},
};

}  // namespace

// The first byte picks the entry by its value modulo the table's length; the rest is the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    AccountManager::getInstance();
    const Entry& entry = kEntries[data[0] % (sizeof(kEntries) / sizeof(kEntries[0]))];
    entry.handler(data + 1, size - 1);
    engine::Director::getInstance()->mainLoop(0.1f);
    DispatchMessageManager::destroy_dmm();
    AccountManager::clearAccountManager();
    return 0;
}
