// Fuzz target: arbitrary bodies for the replies the feature windows read through their own requests, each handed to its window as the request would: the gem tree's gift count (392205).
#include "FuzzFrames.h"
#include "Features/Shop/GemTreeUI.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQUserBuilding.h"
#include "Model/TimeManager.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MessageRequest.h"
#include "UI/ButtonNormal.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

/** Hands [id][body] to the delegate as the stored reply of a request of its own. */
void deliver(MessageRequestDelegate* to, int id, const uint8_t* body, std::size_t size) {
    const std::vector<char> bytes = fuzz::frame(id, body, size);
    auto* reply = new CMessage();
    reply->SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    auto* request = new MessageRequest();
    request->setReceiveMes(reply);
    to->finishMessage(request);
    request->release();
}

/** The gift count: never negative, 0 unless both words are there; a ripe tree shows count and yield. */
void gemTreeCount(const uint8_t* body, std::size_t size) {
    auto* row = new ZQBuilding();
    row->setYield(25);
    row->setRipetime(3600);
    auto* building = new ZQUserBuilding();
    building->setBuilding(row);
    building->setRipetime(TimeManager::getInstance()->getCurrentTime());
    GemTreeUI* window = GemTreeUI::createGemTreeUI(building);
    if (window == nullptr) std::abort();
    window->retain();
    deliver(window, GemTreeUI::kCountReply, body, size);
    const int count = window->getGiftCount();
    if (count < 0 || (size < 8 && count != 0)) std::abort();
    if (window->getCollectButton() == nullptr || window->getYield() != 25) std::abort();
    engine::Node* area = window->getContent()->getChildByName("myShowGemNode");
    auto* amount = area != nullptr ? dynamic_cast<engine::Label*>(area->getChildByName("countLabel")) : nullptr;
    if (amount == nullptr || amount->getString() != GemTreeUI::amountText(count, 25)) std::abort();
    window->release();
    building->release();
    row->release();
}

struct Entry {
    int replyId;
    void (*handler)(const uint8_t* body, std::size_t size);
};

const Entry kEntries[] = {
    {GemTreeUI::kCountReply, gemTreeCount},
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
