// DispatchTalkManager: the chat server connection, with its listeners, wall-clock reply deadlines and an endless reconnect loop.
#pragma once

#include "Net/MsgManagerListener.h"

#include "engine/base/Ref.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CMessage;
class SocketClient;

// One awaited chat reply; the deadline is in wall-clock seconds.
struct TalkTimeoutStruct {
    long replyId = 0;
    long requestId = 0;
    MsgManagerListener* listener = nullptr;  // may be null; not owned
    double deadline = 0;
    bool answered = false;
};

/**
 * The process-wide chat connection. Listeners are not owned; adding and removing take effect
 * at once, also while a message is being handed on (the walk follows the live list). A lost
 * or failed connection is tried again every GLOBAL_NETWORK_HEART_TIME seconds, for ever,
 * without telling the listeners. An awaited reply past its deadline is reported as
 * sendMessageFailed(request, 0); the listener stays registered. Main thread only.
 */
class DispatchTalkManager : public engine::Ref {
public:
    static DispatchTalkManager* getInstance();
    /** The singleton when it exists, else null. */
    static DispatchTalkManager* peekInstance();
    static void destroy();

    void addDispatchTalkListener(MsgManagerListener* listener);
    /** Removes every occurrence and every awaited reply of the listener. */
    void removeDispatchTalkListener(MsgManagerListener* listener);

    int startConnect(const std::string& host, unsigned short port);
    void connectChatSever();
    void reConnect();
    bool isConnect() const;

    /** Takes ownership of m. Not written: every listener hears sendMessageFailed(id, 1). */
    void sendMsg(CMessage* m);
    /** Takes ownership of m; awaits replyId for GLOBAL_NETWORK_MESSAGE2_TIMEOUT s. Not written: only `listener` hears it. */
    void sendMsg(CMessage* m, long replyId, MsgManagerListener* listener);

    // The client's callbacks.
    void onRecv(const char* bytes, int length);
    void onDisconnect();
    void onConnectSuc();
    void onConnectFailure();

    // Inspection for tests.
    const std::vector<TalkTimeoutStruct>& awaitedReplies() const { return m_awaited; }
    std::size_t listenerCount() const { return m_listeners.size(); }
    const std::string& getHost() const { return m_host; }
    unsigned short getPort() const { return m_port; }
    SocketClient* getClient() const { return m_client; }
    // The reconnect timer runs (after a failure or a loss).
    bool isReconnecting() const;
    // Connect attempts asked of the client so far.
    int connectAttempts() const { return m_attempts; }

private:
    DispatchTalkManager();
    ~DispatchTalkManager() override;

    bool write(CMessage& m);
    void tryAgainConnect();
    void reconnectTimer(float dt);
    void replyWatch(float dt);
    // Calls fn for each listener of the live list; stops when the manager is destroyed meanwhile.
    template <class F>
    void walkListeners(F&& fn);

    SocketClient* m_client = nullptr;
    std::string m_host;
    unsigned short m_port = 0;
    int m_replyTimeout = 0;
    int m_reconnectDelay = 0;
    int m_reconnectSeconds = 0;
    int m_attempts = 0;
    std::vector<MsgManagerListener*> m_listeners;
    std::vector<TalkTimeoutStruct> m_awaited;
    std::vector<TalkTimeoutStruct> m_expiring;  // taken out by the reply watch, being told
    std::vector<std::size_t*> m_walks;  // the positions of the walks in progress
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};
