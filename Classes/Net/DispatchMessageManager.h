// DispatchMessageManager: the game connection's singleton, the one name the rest of the game uses.
#pragma once

#include "Net/MsgManager.h"

#include <memory>

class StoreClaims;

/**
 * The connection to the login server and then the game server (see MsgManager). Made on first
 * use, possibly on the loading thread; deleted by destroy_dmm at every restart. Main thread
 * only otherwise.
 */
class DispatchMessageManager : public MsgManager {
public:
    /** The singleton, made on first use. */
    static DispatchMessageManager* getInstance();
    /** The singleton when it exists, else null; never makes one (teardown paths use this). */
    static DispatchMessageManager* peekInstance();
    /** Deletes the singleton, if any; the next getInstance makes a fresh one. */
    static void destroy_dmm();

    /** Listeners are not owned and must remove themselves before they are destroyed. */
    void addDispatchListener(DispatchMessageListener* listener) { addMsgListener(listener); }
    void removeDispatchListener(DispatchMessageListener* listener) { removeMsgListener(listener); }

    /**
     * A standing listener: registered with the connection now when there is one, and with every
     * connection made later, until removeStandingListener. For listeners whose owner may be
     * made before the connection (the accounts' user-event managers). Never makes a connection;
     * not owned; adding one twice keeps one registration. Main thread only.
     */
    static void addStandingListener(DispatchMessageListener* listener);
    /** Ends the standing registration and removes the listener from the current connection, if any. */
    static void removeStandingListener(DispatchMessageListener* listener);
    /** Takes ownership of m; queued through the 0.1 s pump when `queued`, else written at once. */
    int sendMessageNow(CMessage* m, bool queued) { return sendMsg(m, queued); }
    /** Written at once; with replyId >= 1 the reply is awaited for GLOBAL_NETWORK_MESSAGE1_TIMEOUT s. */
    int sendMessageNowInLoading(CMessage* m, long replyId, MsgManagerListener* listener);

    /** The store orders this connection has claimed: a session claims each order once. */
    StoreClaims& storeClaims();

    void startHeartTest(bool open) { setIsOpenHeart(open); }
    void stopHeartTest() { setIsOpenHeart(false); }
    void startListenerTouch() { setIsOpenTouch(true); }
    void stopListenerTouch() { setIsOpenTouch(false); }
    /** The loading logics call these around their requests; they change nothing. */
    void startCheckMessageTimeOut() {}
    void stopCheckMessageTimeOut() {}

private:
    /** Registers the standing listeners. */
    DispatchMessageManager();
    ~DispatchMessageManager() override;

    std::unique_ptr<StoreClaims> _storeClaims;  // made on the first claim
};
