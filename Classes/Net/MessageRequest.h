// MessageRequest: one window's request over the game connection with its own reply watch and a copy of the reply.
#pragma once

#include "Net/MsgManagerListener.h"
#include "Net/ReplyLine.h"

#include "engine/base/Ref.h"

#include <functional>
#include <memory>

class CMessage;
class MessageRequest;

/** The window side of a request. */
class MessageRequestDelegate {
public:
    virtual ~MessageRequestDelegate() = default;
    /** The expected reply arrived; read it from getReceiveMes(). */
    virtual void finishMessage(MessageRequest* request) = 0;
    /** The owner's own failure path; the request never calls it. */
    virtual void failMessage(MessageRequest* request) = 0;
};

/**
 * Registers with the game connection when it sends and stays registered until its next send
 * or its end, so every later message of the expected id (any id for -1) is stored and told
 * again. No reply within GLOBAL_NETWORK_MESSAGE2_TIMEOUT + 30 s ends the session through the
 * network error dialog. The stored copy reads from the first body byte. The owner deletes it
 * with release(). Main thread only.
 */
class MessageRequest : public engine::Ref, public DispatchMessageListener {
public:
    static constexpr float kWatchInterval = 0.1f;

    MessageRequest();
    ~MessageRequest() override;

    virtual MessageRequestDelegate* getDelegate() const { return m_delegate; }
    virtual void setDelegate(MessageRequestDelegate* delegate) { m_delegate = delegate; }
    /**
     * Taken in place of the delegate. Unlike a delegate's finish, a reply handed here leaves the
     * reply watch running: the owner releases the request once it has its own answer.
     */
    void setCallback(std::function<void(MessageRequest*)> callback) { m_callback = std::move(callback); }
    /** The stored copy of the last matching reply, or null. */
    virtual CMessage* getReceiveMes() const { return m_reply.get(); }
    /** Takes ownership of m. */
    virtual void setReceiveMes(CMessage* m);
    virtual CMessage* getSendMes() const { return m_request; }
    virtual void setSendMes(CMessage* m) { m_request = m; }
    virtual int getTryTimes() const { return m_tries; }
    virtual void setTryTimes(int tries) { m_tries = tries; }
    virtual long getReceiveMesType() const { return m_replyId; }
    virtual void setReceiveMesType(long replyId) { m_replyId = replyId; }
    virtual long getSendMsgType() const { return m_requestId; }
    virtual void setSendMsgType(long requestId) { m_requestId = requestId; }
    void sendMessageFailed(long /*requestId*/, SendMessageFailedType /*why*/) override {}
    void dispatchMsg(CMessage* m) override;

    bool getAutoRemove() const { return m_autoRemove; }
    void setAutoRemove(bool on) { m_autoRemove = on; }
    float getTimeout() const { return m_timeout; }
    /**
     * For a reply that names no request: each send takes a place in the reply id's line
     * (ReplyLine), and only the answer owed to that place is taken, once; other replies of the
     * id leave the request waiting, its watch running. Set before sending.
     */
    void setInLine(bool on) { m_inLine = on; }
    bool isInLine() const { return m_inLine; }
    bool isWaiting() const { return m_waiting; }

    /** Starts over: registers again and sends `request` (owned by the connection once handed on). */
    void sendMessage(CMessage* request, bool queued);
    /** Registers with the game connection and sends the stored request; 0 without one. */
    int sendMessageStart();
    void finishReceiveMes();
    void cancelSendMessage() {}
    void stopUpdateTime();

    /** A request for `frame`, sent in turn, whose reply `replyId` goes to `delegate` (only the
     *  answer owed to it when `inLine`); the caller holds it. */
    static MessageRequest* sendQueued(MessageRequestDelegate* delegate, CMessage* frame, long replyId, bool inLine = false);
    /** Silences a held request and lets it go once a call it may be inside has returned; nulls the pointer. */
    static void drop(MessageRequest*& request);

private:
    void watch(float dt);

    float m_timeout;
    float m_waited = 0.f;
    MessageRequestDelegate* m_delegate = nullptr;
    std::function<void(MessageRequest*)> m_callback;
    std::unique_ptr<CMessage> m_reply;
    CMessage* m_request = nullptr;  // not owned: the connection frees it once handed on
    int m_tries = 0;
    long m_replyId = -1;
    long m_requestId = -1;
    bool m_queued = false;
    bool m_autoRemove = false;
    bool m_waiting = false;
    bool m_inLine = false;
    ReplyLine::Place m_place = ReplyLine::kNoPlace;
};
