// VisitLoadingLogic: the visit request and the visited player's lists that fill the visit account, reported as a progress line.
#pragma once

#include "Net/LoadingLogic.h"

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
class VisitLoadingLogic : public LoadingLogic {
public:
    static constexpr int kVisitRequest = 326697;
    static constexpr int kFriendsRequest = 326915;
    static constexpr int kListsEnd = 391685;
    static constexpr int kFriendsList = 392195;
    static constexpr const char* kDoneLine = "SUC,USER LOGIN REC..., 100";

    VisitLoadingLogic();
    /** clearData(). */
    ~VisitLoadingLogic() override;

    virtual int getVuid() const { return _vuid; }
    virtual void setVuid(int uid) { _vuid = uid; }
    virtual int getActivityid() const { return _activityId; }
    virtual void setActivityid(int id) { _activityId = id; }
    void dispatchMsg(CMessage* message) override;
    /** An awaited answer stayed away: the error line. */
    void sendMessageFailed(long requestId, SendMessageFailedType why) override;

    /** Ensures the accounts, resets the visit account, keeps the callback; `update` runs every frame. */
    void init(Callback callback);
    /** Stores both, registers with the game connection, then asks for the friends or the island. */
    void requestVisitInfo(int visitedUid, int activityId);
    void requestVisitIsland();
    void requestFriendList();
    /** Cancels its scheduled callbacks and leaves the game connection. */
    void clearData();

    /** The ids dispatchMsg handles. */
    static const std::vector<int>& handledIds();

private:
    int _vuid = 0;
    int _activityId = 0;
};
