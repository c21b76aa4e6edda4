// Fuzz target: arbitrary bodies for the arena's rank answer into the battle layer and for the item answer into the item button.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzFrames.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/PetPropsButton.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kRankAnswer = 392962;
constexpr int kItemAnswer = 392460;
constexpr int kRankBefore = 7;
constexpr int kBestBefore = 20;

}  // namespace

// The first byte chooses the reader (even: the battle layer, odd: the item button); the rest is the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    const bool layerReads = data[0] % 2 == 0;
    const std::vector<char> bytes = fuzz::frame(layerReads ? kRankAnswer : kItemAnswer, data + 1, size - 1);
    CMessage message;
    message.SetMsg(bytes.data(), static_cast<int>(bytes.size()));

    AccountManager::getInstance();
    ZQAccount* account = myAccount;
    if (account == nullptr || account->getUserCount() == nullptr) std::abort();
    account->setUserCurrRank(kRankBefore);
    account->getUserCount()->setArenabestrank(kBestBefore);
    if (layerReads) {
        FightLayer* layer = FightLayer::create();
        layer->retain();
        layer->dispatchMsg(&message);
        layer->release();
    } else if (PetPropsButton* button = PetPropsButton::create()) {
        button->retain();
        button->dispatchMsg(&message);
        button->release();
    }
    const std::size_t body = size - 1;
    const int rank = account->getUserCurrRank();
    const int best = account->getUserCount()->getArenabestrank();
    if (!layerReads || body < 12) {
        // Nothing to read a rank from: no rank changes.
        if (rank != kRankBefore || best != kBestBefore) std::abort();
    } else {
        int32_t sent = 0;
        for (int i = 0; i < 4; ++i) sent |= static_cast<int32_t>(static_cast<uint32_t>(data[1 + 8 + i]) << (8 * i));
        if (rank != sent || best != (sent < kBestBefore ? sent : kBestBefore)) std::abort();
    }
    engine::Director::getInstance()->mainLoop(0.1f);
    DispatchMessageManager::destroy_dmm();
    return 0;
}
