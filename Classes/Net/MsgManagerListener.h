// The listener interfaces of the server connections and the reasons they are told of.
#pragma once

class CMessage;

// Why an awaited request failed.
enum SendMessageFailedType {
    kSendFailedNoReply = 0,  // no reply within the time-out
    kSendFailedNotSent = 1,  // the message could not be sent
};

// Why the connection counts as lost.
enum LostConnectType {
    kLostConnectHeartbeat = 0,  // the heartbeat reply stayed away
    kLostConnectTimeout = 1,    // a reply or the answer to the login stayed away
};

// A receiver of server messages. Not owned by the connection: a listener must unregister
// itself before it is destroyed. All calls come on the main thread.
class MsgManagerListener {
public:
    virtual ~MsgManagerListener() = default;
    // Every received message the connection does not handle itself. All listeners share the
    // message and its read cursor; it is valid during the call only.
    virtual void dispatchMsg(CMessage* message) = 0;
    virtual void sendMessageFailed(long /*requestId*/, SendMessageFailedType /*why*/) {}
    virtual void connectSuccess() {}
    virtual void connectFailure() {}
};

// The listeners of the game connection derive from this.
class DispatchMessageListener : public MsgManagerListener {};
