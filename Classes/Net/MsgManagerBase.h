// MsgManagerBase: listeners, send queue, awaited replies and the connection watches of a server connection.
#pragma once

#include "Net/MsgManagerListener.h"

#include "engine/base/Ref.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMessage;
class SocketClient;

namespace engine {
class EventListener;
}

// One awaited reply.
struct TimeoutStruct {
    long replyId = 0;
    long requestId = 0;
    MsgManagerListener* listener = nullptr;  // may be null; not owned
    int secondsLeft = 0;
    bool answered = false;
};

// What does not depend on the server: the listener registry, the send queue (at most one
// frame written per 0.1 s), the awaited-reply table with its time-outs, and the heartbeat,
// idle and login watches. The derived connection creates the socket client, binds its
// callbacks and calls connectOK() and dispatchMessage(). Main thread only, except that it may
// be constructed on a worker thread: its touch listeners are then registered on the main
// thread's next frame.
//
// Listeners are not owned. Changes to the listener list during a dispatch are deferred and
// applied afterwards in call order, so a listener removed and added again in one dispatch
// stays registered; its awaited replies are dropped at once when it is removed.
class MsgManagerBase : public engine::Ref {
public:
    static constexpr int kGameLoginId = 326401;
    static constexpr int kHeartbeatId = 326402;
    static constexpr int kListsEndId = 391684;
    static constexpr float kSendInterval = 0.1f;

    ~MsgManagerBase() override;

    virtual int startConnect(const char* host, unsigned short port);
    virtual void reConnect(const char* host, unsigned short port);
    virtual void reConnect();
    virtual void closeSocket();
    bool isConnect() const;
    bool isClosed() const { return m_closed; }

    void addMsgListener(MsgManagerListener* listener);
    void removeMsgListener(MsgManagerListener* listener);
    bool hasMsgListener(const MsgManagerListener* listener) const;

    // Takes ownership of m. Queued: appended to the send queue, returns 1. Otherwise written at
    // once (send), returning whether it was written.
    int sendMsg(CMessage* m, bool queued);
    // As above; with replyId >= 1 the reply is awaited for `seconds` and the listener is
    // registered. The request id is m's id, read before m is handed on.
    int sendMsg(CMessage* m, long replyId, MsgManagerListener* listener, int seconds, bool queued);
    // Marks the listener's entries for that reply answered: they never time out.
    void changeMsgTimeoutState(MsgManagerListener* listener, long replyId);
    // Writes m at once when connected; deletes m in every case; returns whether it was written.
    // The game-server login opens the login watch, written or not.
    bool send(CMessage* m);

    void setIsOpenHeart(bool open);
    void resetcurrentHeartTimeOut();
    void setIsOpenTouch(bool open);
    void setOpenRecTime(bool open);
    // Resets the idle seconds; the touch listeners call it when a touch begins.
    void noteTouch() { m_idleSeconds = 0.f; }
    // Schedules the send pump (0.1 s), the reply watch and the 1-second watches (1 s), unless closed.
    void connectOK();

    // Hands a received message to every listener in registration order (not to those removed
    // during this dispatch, nor to those added during it). The end of the login lists closes
    // the login watch; any other message restarts its count while it is open. Each
    // listener starts reading at the first body byte, wherever the one before left the cursor.
    void dispatchMessage(CMessage* message);

    // Inspection for the owner and tests.
    const std::vector<TimeoutStruct>& awaitedReplies() const { return m_awaited; }
    std::size_t queuedFrames() const { return m_queue.size(); }
    /** Queued frame i, oldest first, or null outside the queue. */
    const CMessage* queuedFrame(std::size_t i) const { return i < m_queue.size() ? m_queue[i].get() : nullptr; }
    bool hasParkedFrame() const { return m_parked != nullptr; }
    bool isHeartOpen() const { return m_heartOpen; }
    bool isTouchOpen() const { return m_touchOpen; }
    bool isRecTimeOpen() const { return m_recOpen; }
    SocketClient* getClient() const { return m_client; }

protected:
    MsgManagerBase();

    // Calls fn for each listener in registration order, walking a copy: a listener removed by an
    // earlier call is skipped, one added during the walk is not called.
    void forEachListener(const std::function<void(MsgManagerListener*)>& fn);

    // The non-owning write used by send and by the pump, which retries a parked frame with it:
    // formats m and writes it when connected; m stays the caller's.
    virtual bool writeFrame(CMessage& m);

    SocketClient* m_client = nullptr;  // created and destroyed by the derived connection
    std::string m_host;
    unsigned short m_port = 0;

private:
    enum class PendingOp { Add, Remove };

    void sendPump(float dt);
    void replyWatch(float dt);
    void secondWatches(float dt);
    void addNow(MsgManagerListener* listener);
    void removeNow(MsgManagerListener* listener);
    void dropAwaited(const MsgManagerListener* listener);
    bool removedDuringDispatch(const MsgManagerListener* listener) const;
    void registerTouchListeners();
    void removeTouchListeners();

    std::deque<std::unique_ptr<CMessage>> m_queue;
    std::vector<MsgManagerListener*> m_listeners;
    std::vector<TimeoutStruct> m_awaited;
    int m_dispatchDepth = 0;
    std::vector<std::pair<PendingOp, MsgManagerListener*>> m_pending;
    std::unique_ptr<CMessage> m_parked;
    bool m_closed = false;

    float m_heartSinceSent = 0.f;
    float m_heartInterval = 0.f;
    float m_heartNoReply = 0.f;
    float m_heartSilence = 0.f;
    bool m_heartOpen = false;

    engine::EventListener* m_touchAllAtOnce = nullptr;
    engine::EventListener* m_touchOneByOne = nullptr;
    float m_idleLimit = 0.f;
    float m_idleSeconds = 0.f;
    bool m_touchOpen = false;

    float m_recLimit = 0.f;
    float m_recWaited = 0.f;
    bool m_recOpen = false;

    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // expires with the manager
};
