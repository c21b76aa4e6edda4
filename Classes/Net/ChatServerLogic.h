// ChatServerLogic: the chat login on every connect, its retries, and the room changes, reported to a ChatServerLogicDelegate.
#pragma once

#include "Net/MsgManagerListener.h"

#include "engine/base/Ref.h"

#include <optional>
#include <string>

class ChatServerLogic;

/** The chat data object's side. */
class ChatServerLogicDelegate {
public:
    virtual ~ChatServerLogicDelegate() = default;
    /** The answer to a room change: the id of the room entered. */
    virtual void ContentRmidChatRoom(int room, ChatServerLogic* logic) = 0;
    /** A chat request failed or timed out. */
    virtual void changeChatRoomFailure(ChatServerLogic* logic) = 0;
    /** The result of the chat login. */
    virtual void ContentChatSever(ChatServerLogic* logic, bool ok) = 0;
};

/**
 * A listener of DispatchTalkManager. A refused or unanswered chat login is sent again 3 s
 * later; a room asked before the connection's login is accepted is sent once it is; a chat
 * message that could not be written also reconnects the chat connection. The delegate is not
 * owned and may be null. Main thread only.
 */
class ChatServerLogic : public engine::Ref, public MsgManagerListener {
public:
    static constexpr int kLoginId = 783361;
    static constexpr int kLoginReplyId = 848641;
    static constexpr int kRoomId = 783617;
    static constexpr int kRoomReplyId = 848897;
    static constexpr float kLoginRetryDelay = 3.0f;

    ChatServerLogic() = default;
    ~ChatServerLogic() override;

    virtual std::string getServerIp() const { return m_serverIp; }
    virtual void setServerIp(const std::string& ip) { m_serverIp = ip; }
    virtual int getPort() const { return m_port; }
    virtual void setPort(int port) { m_port = port; }
    virtual std::string getSession() const { return m_session; }
    virtual void setSession(const std::string& session) { m_session = session; }
    virtual int getUid() const { return m_uid; }
    virtual void setUid(int uid) { m_uid = uid; }
    void dispatchMsg(CMessage* m) override;
    void sendMessageFailed(long requestId, SendMessageFailedType why) override;
    void connectSuccess() override;
    void connectFailure() override {}
    virtual int getOnceTime() const { return m_onceTime; }
    virtual void setOnceTime(int t) { m_onceTime = t; }
    virtual int getChangeRoomTime() const { return m_changeRoomTime; }
    virtual void setChangeRoomTime(int t) { m_changeRoomTime = t; }
    virtual bool getOnceCotent() const { return m_onceContent; }
    virtual void setOnceCotent(bool on) { m_onceContent = on; }
    virtual bool getIschangeRoomState() const { return m_changeRoomPending; }
    virtual void setIschangeRoomState(bool on) { m_changeRoomPending = on; }

    void setDelegate(ChatServerLogicDelegate* delegate) { m_delegate = delegate; }
    ChatServerLogicDelegate* getDelegate() const { return m_delegate; }

    /** Registers with the chat connection and connects to the keeper's chat address. */
    void init();
    /** Sends the chat login with the keeper's realm and session and myAccount's uid. */
    void requestChatServer();
    /** Asks to enter a room; before the login on this connection is answered, the latest room asked waits for it. */
    void ConentChatRoom(int roomId);
    /** Cancels its timers and unregisters (also done on destruction). */
    void clearData();

private:
    void retryLoginLater();
    void sendRoom(int roomId);

    std::string m_serverIp;
    int m_port = -1;
    std::string m_session;
    int m_uid = 0;
    int m_onceTime = 0;
    int m_changeRoomTime = 0;
    bool m_onceContent = false;
    bool m_changeRoomPending = false;
    // The chat server takes a room only from a logged-in connection.
    bool m_loggedIn = false;
    std::optional<int> m_roomAfterLogin;
    ChatServerLogicDelegate* m_delegate = nullptr;
};
