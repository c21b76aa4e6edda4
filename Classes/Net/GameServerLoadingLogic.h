// GameServerLoadingLogic: the game-server login and the user lists that fill the player's account, reported as progress lines.
#pragma once

#include "Net/MsgManagerListener.h"
#include "Net/ProgressLines.h"

#include "engine/base/Ref.h"

#include <functional>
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
class GameServerLoadingLogic : public engine::Ref, public DispatchMessageListener {
public:
    using Callback = std::function<void(const std::string&)>;

    static constexpr int kLoginRequest = 326401;
    static constexpr int kListsEnd = 391684;
    static constexpr const char* kDoneLine = "SUC<$>USER LOGIN REC...<$>100";

    GameServerLoadingLogic();
    /** clearData(). */
    ~GameServerLoadingLogic() override;
    GameServerLoadingLogic(const GameServerLoadingLogic&) = delete;
    GameServerLoadingLogic& operator=(const GameServerLoadingLogic&) = delete;

    virtual std::string getServerIp() const { return _serverIp; }
    virtual void setServerIp(std::string ip) { _serverIp = std::move(ip); }
    virtual int getPort() const { return _port; }
    virtual void setPort(int port) { _port = port; }
    virtual std::string getSession() const { return _session; }
    virtual void setSession(std::string session) { _session = std::move(session); }
    virtual int getUid() const { return _uid; }
    virtual void setUid(int uid) { _uid = uid; }
    /** Hands the oldest pending line to a copy of the callback; the logic lives until it returns. */
    virtual void update(float dt);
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
    void runLogicListener(const std::string& line) { pushLog(line); }
    /** Any thread. */
    void pushLog(const std::string& line) { _lines.push(line); }
    std::size_t pendingLines() const { return _lines.size(); }
    /** The ids dispatchMsg handles. */
    static const std::vector<int>& handledIds();
    /** Cancels its scheduled callbacks and leaves the game connection; the owner calls it when loading ends. */
    void clearData();

private:
    void scheduleUpdate();
    void failed(const char* buttonKey);

    std::string _serverIp;
    int _port = 0;
    std::string _session;
    int _uid = 0;
    Callback _callback;
    ProgressLines _lines;
    int _listsLoaded = 0;  // for the progress report
};
