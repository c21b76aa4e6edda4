// Fuzz target: arbitrary bodies after the frame header for the replies the social windows read themselves, starting with the travel list's 392221.
#include "FuzzFrames.h"
#include "QuietProtobuf.h"
#include "Features/Social/ActiveUserLayer.h"
#include "Model/AccountManager.h"
#include "Model/FriendManager.h"
#include "Net/CMessage.h"

#include "engine/base/Log.h"

#include "user_function.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kLeftOut = 902;

/** The rows come only from a block that parses whole, never the visited player's, each with a signature. */
void checkTravelList(const uint8_t* body, std::size_t size, bool visiting) {
    if (visiting) {
        AccountManager::getInstance()->resetVisitAccout();
        visitAccount->setUid(kLeftOut);
    }
    const std::vector<char> frame = fuzz::frame(ActiveUserLayer::kReplyId, body, size);
    CMessage message;
    message.SetMsg(frame.data(), static_cast<int>(frame.size()));
    const std::vector<ZQActiveUser*> rows = ActiveUserLayer::readRows(message, visiting ? visitAccount : nullptr);

    CMessage again;
    again.SetMsg(frame.data(), static_cast<int>(frame.size()));
    again.GetLong();
    FUNCTION::mActivityUser whole;
    const bool parsed = again.GetProto(whole);
    if (!parsed && !rows.empty()) std::abort();
    if (rows.size() > static_cast<std::size_t>(whole.activitylist_size())) std::abort();
    for (const ZQActiveUser* row : rows) {
        if (visiting && row->getFuid() == kLeftOut) std::abort();
        if (row->getSignstr().empty()) std::abort();
    }
}

}  // namespace

// The first byte chooses the reader by its value modulo 2: the travel list in the town or while visiting.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), fuzz_protobuf::quiet(), true);
    (void)quiet;
    if (size < 1 || size > (1u << 16)) return 0;
    AccountManager::getInstance();
    checkTravelList(data + 1, size - 1, data[0] % 2 == 1);
    AccountManager::clearAccountManager();
    return 0;
}
