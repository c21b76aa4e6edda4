// Fuzz target: arbitrary bodies for the arena's rank answer and the tame answer into the battle layer, the item answer into the item button, and the next quest's events into the completed window.
#include "QuietProtobuf.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzFrames.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Message/MessageCodec.h"
#include "Model/PetsManager.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/PetBattleCompleted.h"
#include "Scene/FightScene/PetPropsButton.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include "user_function.pb.h"

namespace {

constexpr int kRankAnswer = 392962;
constexpr int kItemAnswer = 392460;
constexpr int kTameAnswer = 392456;
constexpr int kEventsAnswer = 392449;
constexpr int kQuestBefore = 5001;
constexpr int kRankBefore = 7;
constexpr int kBestBefore = 20;

}  // namespace

namespace {

/** 392456: no pet form is in the catalogue here, so every body must end as a refusal with no pet added. */
void tameReply(const CMessage& reply) {
    FightLayer* layer = FightLayer::create();
    layer->retain();
    layer->victoryLayerTameButtonCallback(5, 1101, 0);
    const int petsBefore = myAccount->getPetsManager()->getAllPetNumber();
    CMessage message(reply);
    layer->recWarendcapture(&message);
    if (!layer->getTameReplied() || layer->getTameSucceeded() || layer->getTamedPet() != nullptr) std::abort();
    if (myAccount->getPetsManager()->getAllPetNumber() != petsBefore) std::abort();
    layer->release();
}

/** 392449: the adventure moves to another quest only for a well-formed block whose first event names it. */
void eventsReply(const CMessage& reply, const uint8_t* body, std::size_t size) {
    EventInfoManager::destroy();
    EventInfoManager::getInstance()->initData(kQuestBefore, 102);
    PetBattleCompleted* window = PetBattleCompleted::createCompleed(0, "", 0, 0, 0, 0, 0, 0, 0);
    if (window == nullptr) return;
    window->retain();
    CMessage message(reply);
    window->dispatchMsg(&message);
    const int qiid = EventInfoManager::getInstance()->getQiid();
    if (qiid != kQuestBefore) {
        // Read independently: [skipped][n][n][n bytes] of a list whose first event carries that quest.
        auto word = [&](std::size_t at) {
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(body[at + static_cast<std::size_t>(i)]) << (8 * i);
            return v;
        };
        if (size < 12 || word(4) != word(8) || word(4) > size - 12) std::abort();
        FUNCTION::mUserEvent list;
        if (!MessageCodec::decode(body + 12, word(4), list) || list.eventlist_size() < 1 ||
            list.eventlist(0).qiid() != qiid) {
            std::abort();
        }
    }
    window->release();
    EventInfoManager::destroy();
}

}  // namespace

// The first byte chooses the reader (by its value modulo 4: the rank answer into the battle layer, the item
// answer into the item button, the tame answer into the battle layer, the events into the completed window);
// the rest is the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_protobuf::quiet();
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    const int reader = data[0] % 4;
    const bool layerReads = reader == 0;
    const int ids[] = {kRankAnswer, kItemAnswer, kTameAnswer, kEventsAnswer};
    const std::vector<char> bytes = fuzz::frame(ids[reader], data + 1, size - 1);
    CMessage message;
    message.SetMsg(bytes.data(), static_cast<int>(bytes.size()));

    AccountManager::getInstance();
    ZQAccount* account = myAccount;
    if (account == nullptr || account->getUserCount() == nullptr) std::abort();
    if (reader >= 2) {
        if (reader == 2) {
            tameReply(message);
        } else {
            eventsReply(message, data + 1, size - 1);
        }
        engine::Director::getInstance()->mainLoop(0.1f);
        DispatchMessageManager::destroy_dmm();
        return 0;
    }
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
