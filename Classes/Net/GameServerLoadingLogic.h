// GameServerLoadingLogic: the game-server login and the user lists that fill the player's account, reported as progress lines.
#pragma once

#include "Net/LoadingLogic.h"

#include <string>
#include <vector>

/**
 * Moves the game connection from the login server to the game server, logs in with 326401
 * and applies each user list to myAccount as it arrives (see UserLists); the end marker
 * 391684 gives the one line "SUC<$>USER LOGIN REC...<$>100". Failures give an "ERROR<$>..."
 * line. `update` hands one pending line per frame to the callback; the owner may release the
 * logic from inside the callback. The session never appears in a line. Main thread only,
 * except pushLog.
 */
class GameServerLoadingLogic : public LoadingLogic {
public:
    static constexpr int kLoginRequest = 326401;
    static constexpr int kListsEnd = 391684;
    static constexpr const char* kDoneLine = "SUC<$>USER LOGIN REC...<$>100";

    GameServerLoadingLogic();
    /** clearData(). */
    ~GameServerLoadingLogic() override;

    /** The connection to the game server failed: an ERROR line ending in "TXT_BASE_TRY_AGAIN". */
    virtual void connectFailed();

    void dispatchMsg(CMessage* message) override;
    /** An awaited reply timed out: an ERROR line ending in "TXT_BASE_OK". */
    void sendMessageFailed(long requestId, SendMessageFailedType why) override;
    void connectSuccess() override { requestLoginInfo(1); }
    void connectFailure() override { connectFailed(); }

    /** The first login: stores the values and the callback; `update` runs every frame. */
    void init(Callback callback, const std::string& serverIp, int port, const std::string& session, int uid);
    /** The way back from a visit: stores the uid and the callback; `update` runs every frame. */
    void init(Callback callback, int uid);
    /** Ensures the accounts, registers with the game connection and moves it to the game server. */
    void createConnect();
    /** Writes 326401 at once (no awaited reply; the connection's login watch opens). With
     *  reload 0 it first registers and ensures the accounts. */
    void requestLoginInfo(int reload);
    /** The ids dispatchMsg handles. */
    static const std::vector<int>& handledIds();
    /** Cancels its scheduled callbacks and leaves the game connection; the owner calls it when loading ends. */
    void clearData();

private:
    int _listsLoaded = 0;  // for the progress report
};
