// Fuzz target: arbitrary bodies after the frame header for the replies that feature windows read themselves, handed to the window as its request would; the first byte picks the reply.
#include "FuzzFrames.h"
#include "QuietProtobuf.h"
#include "Features/Shop/HeartTreeUI.h"
#include "Model/AccountManager.h"
#include "Model/FriendManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include "user_function.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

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

struct Reply {
    int id;
    void (*handle)(const uint8_t* body, std::size_t size);
};

const Reply kReplies[] = {
    {HeartTreeUI::kListReply, heartTreeFriends},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), fuzz_protobuf::quiet(), true);
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    AccountManager::getInstance();
    kReplies[data[0] % std::size(kReplies)].handle(data + 1, size - 1);
    engine::Director::getInstance()->mainLoop(0.1f);
    DispatchMessageManager::destroy_dmm();
    AccountManager::clearAccountManager();
    return 0;
}
