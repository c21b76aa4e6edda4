// Fuzz target: arbitrary bodies for the game connection's own pushes and for the chat login and room replies.
#include "QuietProtobuf.h"
#include "FuzzFrames.h"
#include "Net/ChatServerLogic.h"
#include "Net/DispatchMessageManager.h"
#include "Net/DispatchTalkManager.h"
#include "Net/MsgError.h"

#include "engine/scene/Director.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const int kIds[] = {391682, 391683, 391686, 848641, 848897};

using fuzz::frame;

class Room : public ChatServerLogicDelegate {
public:
    void ContentRmidChatRoom(int, ChatServerLogic*) override {}
    void changeChatRoomFailure(ChatServerLogic*) override {}
    void ContentChatSever(ChatServerLogic*, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_protobuf::quiet();
    if (size == 0) return 0;
    const int id = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
    const std::vector<char> bytes = frame(id, data + 1, size - 1);
    const int length = static_cast<int>(bytes.size());
    Room room;
    ChatServerLogic* logic = nullptr;
    if (id < 800000) {
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        connection->onRecv(bytes.data(), length);
        connection->onRecv(bytes.data(), length);  // again, now perhaps after a close
    } else {
        logic = new ChatServerLogic();
        logic->setDelegate(&room);
        DispatchTalkManager::getInstance()->addDispatchTalkListener(logic);
        DispatchTalkManager::getInstance()->onRecv(bytes.data(), length);
    }
    // Broadcast notices and login retries fire on later frames; the chat logic lives through
    // them, so its retries run.
    for (int i = 0; i < 3; ++i) engine::Director::getInstance()->mainLoop(5.f);
    if (logic) logic->release();
    DispatchMessageManager::destroy_dmm();
    DispatchTalkManager::destroy();
    MsgError::clearRecords();
    engine::Director::getInstance()->mainLoop(0.1f);
    return 0;
}
