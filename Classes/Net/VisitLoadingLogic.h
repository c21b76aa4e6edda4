// VisitLoadingLogic: the visit request and the visited player's lists that fill the visit account, reported as a progress line.
#pragma once

#include "Net/MsgManagerListener.h"
#include "Net/ProgressLines.h"

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

/**
 * Asks for the player's friend list first when it has not arrived yet (326915; its answer
 * 392195 fills the visit account's friends and sends the visit), else for the visited island
 * at once (326697 [own uid, visited uid, activity id]). The visit lists fill visitAccount;
 * 391685 gives "SUC,USER LOGIN REC..., 100". Both requests are awaited for the connection's
 * reply time-out (GLOBAL_NETWORK_MESSAGE1_TIMEOUT); when either answer stays away the line is
 * "ERROR<$>title<$>content<$>button", the network error texts. Main thread only, except pushLog.
 */
class VisitLoadingLogic : public engine::Ref, public DispatchMessageListener {
public:
    using Callback = std::function<void(const std::string&)>;

    static constexpr int kVisitRequest = 326697;
    static constexpr int kFriendsRequest = 326915;
    static constexpr int kListsEnd = 391685;
    static constexpr int kFriendsList = 392195;
    static constexpr const char* kErrorKind = "ERROR";
    static constexpr const char* kDoneLine = "SUC,USER LOGIN REC..., 100";

    VisitLoadingLogic();
    /** clearData(). */
    ~VisitLoadingLogic() override;
    VisitLoadingLogic(const VisitLoadingLogic&) = delete;
    VisitLoadingLogic& operator=(const VisitLoadingLogic&) = delete;

    virtual int getVuid() const { return _vuid; }
    virtual void setVuid(int uid) { _vuid = uid; }
    virtual int getActivityid() const { return _activityId; }
    virtual void setActivityid(int id) { _activityId = id; }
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
    void dispatchMsg(CMessage* message) override;
    /** An awaited answer stayed away: the error line. */
    void sendMessageFailed(long requestId, SendMessageFailedType why) override;

    /** Ensures the accounts, resets the visit account, keeps the callback; `update` runs every frame. */
    void init(Callback callback);
    /** Stores both, registers with the game connection, then asks for the friends or the island. */
    void requestVisitInfo(int visitedUid, int activityId);
    void requestVisitIsland();
    void requestFriendList();
    void runLogicListener(const std::string& line) { pushLog(line); }
    void pushLog(const std::string& line) { _lines.push(line); }
    std::size_t pendingLines() const { return _lines.size(); }
    /** Cancels its scheduled callbacks and leaves the game connection. */
    void clearData();

    /** The ids dispatchMsg handles. */
    static const std::vector<int>& handledIds();

private:
    int _vuid = 0;
    int _activityId = 0;
    int _port = 0;
    int _uid = 0;
    std::string _serverIp;
    std::string _session;
    Callback _callback;
    ProgressLines _lines;
};
