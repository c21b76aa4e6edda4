// Fuzz target: arbitrary bodies for the three ranking reward lists into a rewards window of the matching kind, and arbitrary texts as a reward table into the tier reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFrames.h"
#include "Features/Arena/ArenaRewardLayer.h"
#include "Features/Arena/RewardData.h"
#include "Model/AccountManager.h"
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
    request->dispatchMsg(&message);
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

}  // namespace

// The first byte chooses the reader by its value modulo 4: the arena, helper or kingdom list into a
// window of that kind, or the rest as a reward table text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    const int reader = data[0] % 4;
    if (reader == 3) {
        checkTiers(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        return 0;
    }
    AccountManager::getInstance();
    checkReply(reader, data + 1, size - 1);
    engine::Director::getInstance()->mainLoop(0.1f);
    DispatchMessageManager::destroy_dmm();
    return 0;
}
