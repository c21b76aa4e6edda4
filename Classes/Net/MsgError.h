// MsgError: the handlers that end a session when the game connection cannot go on, and the way back to the logo scene.
#pragma once

#include "Net/MsgManagerListener.h"

#include <functional>
#include <string>
#include <vector>

class CommonDialog;

// Main thread only. Each handler closes the game connection for good and shows one modal
// dialog whose only button restarts the game at the logo scene; a second handler while a
// dialog is open adds a second dialog. Each also records its cause, oldest first.
namespace MsgError {

enum class Cause { TouchTimeOut, LostConnect, ServerKick };

struct Record {
    Cause cause;
    LostConnectType lostType = kLostConnectHeartbeat;  // LostConnect only
    int code = 0;                                      // ServerKick only
    int subCode = 0;                                   // ServerKick only
};

// Posts "socket_close", lets the screen sleep again and closes the game connection (when one exists).
void closeSocket();
// Clears the badge counters, dismisses the tutorial hand, closes all windows, empties the
// running scene and replaces it by a new logo scene.
void goLogoScene();

// The player was idle for the idle limit.
void touchTimeOut();
// Heartbeat silence, a login-answer time-out or a request time-out.
void lostConnect(LostConnectType type);
// The server's kick push.
void severKick(int code, int subCode);

// A modal dialog over the running scene with these texts as shown and one blue button; its first
// press closes it and runs `onPress` (later presses do nothing). The handlers' dialog is this one
// with the button going to the logo scene.
void showOneButtonDialog(const std::string& title, const std::string& content, const std::string& caption,
                         std::function<void()> onPress);

// The causes recorded so far, oldest first; cleared by clearRecords.
const std::vector<Record>& records();
void clearRecords();

}  // namespace MsgError
