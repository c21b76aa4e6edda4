// Fuzz target: arbitrary bytes as the body of a friend, help-log, mail or user-event list frame; the first byte picks the decoder.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Model/AccountManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "QuietProtobuf.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// The frame as it arrives: [u32 length][i32 id][body].
CMessage frame(int id, const uint8_t* body, size_t size) {
    std::vector<char> bytes(8 + size);
    const auto length = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
        bytes[static_cast<size_t>(4 + i)] = static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF);
    }
    if (size > 0) std::memcpy(bytes.data() + 8, body, size);
    CMessage m;
    m.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_protobuf::quiet();
    static const bool ready = (engine::setLogToStderr(false), AccountManager::getInstance(), true);
    (void)ready;
    if (size == 0 || myAccount == nullptr) return 0;
    CMessage m = frame(UserEventManager::kEventListId, data + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            myAccount->dealMessageUserFriendList(&m);
            break;
        case 1:
            myAccount->dealMessageUserFriend(&m);
            break;
        case 2:
            myAccount->dealMessageHelpLogList(&m);
            break;
        case 3:
            myAccount->dealMessageUserMessageList(&m);
            break;
        default:
            myAccount->getPuserEventManager()->recUserEvent(&m);
            break;
    }
    // The posts queued for the main thread run, and what they made is released, as after a frame.
    engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
    engine::AutoreleasePool::current().clear();
    return 0;
}
