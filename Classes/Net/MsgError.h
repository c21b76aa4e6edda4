// MsgError: the handlers that end a session when the game connection cannot go on.
#pragma once

#include "Net/MsgManagerListener.h"

#include <vector>

// Main thread only. Each handler records its cause, which the network error dialog and the
// return to the logo scene will act on.
namespace MsgError {

enum class Cause { TouchTimeOut, LostConnect, ServerKick };

struct Record {
    Cause cause;
    LostConnectType lostType = kLostConnectHeartbeat;  // LostConnect only
    int code = 0;                                      // ServerKick only
    int subCode = 0;                                   // ServerKick only
};

// The player was idle for the idle limit.
void touchTimeOut();
// Heartbeat silence, a login-answer time-out or a request time-out.
void lostConnect(LostConnectType type);
// The server's kick push.
void severKick(int code, int subCode);

// The causes recorded so far, oldest first; cleared by clearRecords.
const std::vector<Record>& records();
void clearRecords();

}  // namespace MsgError
