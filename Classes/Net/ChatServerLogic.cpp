// ChatServerLogic: the chat login and room requests and their answers.
#include "Net/ChatServerLogic.h"

#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Message/MessageCodec.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/DispatchTalkManager.h"

#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include "login_server.pb.h"

namespace {

// Keeps a chat session logged in and moves it between rooms, over the shared talk connection. init
// registers and connects; connectSuccess then sends the login, and the reply arrives in
// dispatchMsg, which either sends the waiting room request or plans another login. Failed sends
// come back through sendMessageFailed. Results go to the delegate last, because it may destroy
// this object.
const char* const kLoginRetryKey = "ChatServerLogic.loginRetry";

}  // namespace

ChatServerLogic::~ChatServerLogic() { clearData(); }

void ChatServerLogic::init() {
    DispatchTalkManager* talk = DispatchTalkManager::getInstance();
    // Registered before connecting, since the login is sent from connectSuccess.
    talk->addDispatchTalkListener(this);
    ScDataManager* keeper = ScDataManager::getInstance();
    const int port = keeper->getChatPort();
    talk->startConnect(keeper->getChatip(), static_cast<unsigned short>(port));
}

void ChatServerLogic::clearData() {
    scheduler()->unscheduleAllForTarget(this);
    // Peeks, so that a teardown after the connection was destroyed does not create a new one.
    if (DispatchTalkManager* talk = DispatchTalkManager::peekInstance()) talk->removeDispatchTalkListener(this);
}

void ChatServerLogic::requestChatServer() {
    ScDataManager* keeper = ScDataManager::getInstance();
    LOGIN::LoginChatServer login;
    login.set_rid(keeper->getRealmID());
    login.set_uid(myAccount != nullptr ? myAccount->getUid() : 0);
    login.set_session(keeper->getSession());
    const std::string body = MessageCodec::encode(login);
    auto* m = new CMessage(kLoginId);
    // The encoded login goes out as its byte count followed by the bytes.
    m->Add(static_cast<int>(body.size()));
    m->AddEx(body.data(), static_cast<int>(body.size()));
    DispatchTalkManager::getInstance()->sendMsg(m, kLoginReplyId, this);
}

void ChatServerLogic::connectSuccess() {
    // Each connection logs in afresh before it may enter a room.
    m_loggedIn = false;
    requestChatServer();
}

void ChatServerLogic::ConentChatRoom(int roomId) {
    m_changeRoomPending = true;
    m_changeRoomTime = 0;
    if (!m_loggedIn) {
        // A later request overwrites an earlier one: asking for room 5 and then 7 before the login
        // is accepted sends only 7.
        m_roomAfterLogin = roomId;
        return;
    }
    sendRoom(roomId);
}

void ChatServerLogic::sendRoom(int roomId) {
    auto* m = new CMessage(kRoomId);
    m->Add(roomId);
    m->Add(1);
    DispatchTalkManager::getInstance()->sendMsg(m, kRoomReplyId, this);
}

void ChatServerLogic::retryLoginLater() {
    // Interval 0 and repeat 0 make it fire once after the delay; with this as target, clearData
    // can cancel it.
    scheduler()->schedule([this](float) { requestChatServer(); }, this, 0.f, 0, kLoginRetryDelay, false,
                          kLoginRetryKey);
}

void ChatServerLogic::dispatchMsg(CMessage* m) {
    switch (m->getMsgId()) {
    case kLoginReplyId: {
        const int status = m->GetLong();
        // A body without its status is no login; the retry is set before the delegate, which may end us.
        const bool ok = status == 0 && !m->hasReadPastEnd();
        if (!ok) retryLoginLater();
        m_loggedIn = ok;
        std::optional<int> waiting;
        // The swap empties the stored room, so a later login does not send it again.
        if (ok) waiting.swap(m_roomAfterLogin);
        // Before the delegate, which may end us.
        if (waiting) sendRoom(*waiting);
        if (m_delegate != nullptr) m_delegate->ContentChatSever(this, ok);
        return;
    }
    case kRoomReplyId: {
        const int room = m->GetLong();
        // Cleared before the delegate hears, so a room change it starts from the callback keeps
        // its own pending flag.
        m_changeRoomPending = false;
        if (m_delegate != nullptr) m_delegate->ContentRmidChatRoom(room, this);
        return;
    }
    default:
        return;
    }
}

void ChatServerLogic::sendMessageFailed(long requestId, SendMessageFailedType why) {
    if (requestId == kLoginId) retryLoginLater();
    if (m_delegate != nullptr) m_delegate->changeChatRoomFailure(this);
    // Only an unwritten message reconnects; a missing reply leaves the connection as it is.
    // Nothing here touches a member after the delegate call.
    if (why == kSendFailedNotSent) {
        if (DispatchTalkManager* talk = DispatchTalkManager::peekInstance()) talk->reConnect();
    }
}
