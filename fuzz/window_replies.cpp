// Fuzz target: arbitrary reply bodies handed to the windows that read their own replies, one table entry per reply id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzFrames.h"
#include "QuietProtobuf.h"
#include "Features/Shop/MysteriousTree.h"
#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MessageRequest.h"
#include "UI/LoadTouchDevour.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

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

struct Entry {
    int replyId;
    void (*handle)(const uint8_t* body, std::size_t size);
};

const Entry kEntries[] = {
    {391987, &lotteryDraw},
};

}  // namespace

// The first byte picks an entry of the table by modulo; the rest is the reply's body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), fuzz_protobuf::quiet(), true);
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    AccountManager::getInstance();
    const Entry& entry = kEntries[data[0] % (sizeof kEntries / sizeof kEntries[0])];
    entry.handle(data + 1, size - 1);
    LoadTouchDevour::getInstace()->deleteLoad();
    engine::Director::getInstance()->mainLoop(0.1f);
    DispatchMessageManager::destroy_dmm();
    return 0;
}
