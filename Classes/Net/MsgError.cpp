// MsgError: records why the session ended; the dialog and the restart hang on these handlers.
#include "Net/MsgError.h"

#include "engine/base/Log.h"

namespace MsgError {
namespace {

std::vector<Record>& store() {
    static std::vector<Record> records;
    return records;
}

}  // namespace

void touchTimeOut() {
    engine::log("network: idle time-out");
    store().push_back({Cause::TouchTimeOut});
}

void lostConnect(LostConnectType type) {
    engine::log("network: connection lost (%d)", static_cast<int>(type));
    store().push_back({Cause::LostConnect, type});
}

void severKick(int code, int subCode) {
    engine::log("network: kicked by the server %d-%d", code, subCode);
    store().push_back({Cause::ServerKick, kLostConnectHeartbeat, code, subCode});
}

const std::vector<Record>& records() { return store(); }

void clearRecords() { store().clear(); }

}  // namespace MsgError
