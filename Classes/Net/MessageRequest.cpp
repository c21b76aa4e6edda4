// MessageRequest: sending, matching the reply by id and the reply watch.
#include "Net/MessageRequest.h"

#include "Foundation/NetGlobals.h"
#include "Foundation/Shorthands.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MsgError.h"

#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

const char* const kWatchKey = "MessageRequest.watch";

}  // namespace

MessageRequest::MessageRequest() : m_timeout(NetGlobals::number("GLOBAL_NETWORK_MESSAGE2_TIMEOUT") + 30.f) {}

MessageRequest::~MessageRequest() {
    // Teardown must not make a connection when none is left.
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) {
        connection->removeDispatchListener(this);
    }
    m_delegate = nullptr;
    m_callback = nullptr;
    stopUpdateTime();
}

void MessageRequest::setReceiveMes(CMessage* m) { m_reply.reset(m); }

void MessageRequest::sendMessage(CMessage* request, bool queued) {
    m_waited = 0.f;
    stopUpdateTime();
    if (DispatchMessageManager* connection = DispatchMessageManager::peekInstance()) {
        connection->removeDispatchListener(this);
    }
    m_waiting = true;
    scheduler()->schedule([this](float dt) { watch(dt); }, this, kWatchInterval, false, kWatchKey);
    m_request = request;
    m_queued = queued;
    // Joined before the request listens, so the line hears each reply first.
    if (m_inLine) m_place = ReplyLine::of(m_replyId).join();
    sendMessageStart();
}

int MessageRequest::sendMessageStart() {
    if (m_request == nullptr) return 0;
    DispatchMessageManager* connection = DispatchMessageManager::getInstance();
    connection->addDispatchListener(this);
    CMessage* request = m_request;
    // The connection owns and frees it from here on.
    m_request = nullptr;
    return connection->sendMessageNow(request, m_queued);
}

void MessageRequest::dispatchMsg(CMessage* m) {
    if (m_replyId >= 0 && m_replyId != m->getMsgId()) return;
    if (m_inLine) {
        if (!ReplyLine::of(m_replyId).isTurn(m_place)) return;
        m_place = ReplyLine::kNoPlace;
    }
    // The shared message stands at the first body byte for each listener, so the copy does too.
    m_reply = std::make_unique<CMessage>(*m);
    finishReceiveMes();
}

void MessageRequest::finishReceiveMes() {
    if (m_callback) {
        // A copy: the callback may release this request, or replace itself.
        auto callback = m_callback;
        callback(this);
        return;
    }
    // The delegate may send again on this request; the watch it starts must survive.
    stopUpdateTime();
    if (m_delegate != nullptr) m_delegate->finishMessage(this);
}

MessageRequest* MessageRequest::sendQueued(MessageRequestDelegate* delegate, CMessage* frame, long replyId, bool inLine) {
    auto* request = new MessageRequest();
    request->setSendMsgType(frame->getMsgId());
    request->setReceiveMesType(replyId);
    request->setDelegate(delegate);
    request->setInLine(inLine);
    request->sendMessage(frame, true);
    return request;
}

void MessageRequest::drop(MessageRequest*& request) {
    if (request == nullptr) return;
    request->setDelegate(nullptr);
    request->stopUpdateTime();
    request->autorelease();
    request = nullptr;
}

void MessageRequest::stopUpdateTime() {
    m_waiting = false;
    scheduler()->unschedule(kWatchKey, this);
}

void MessageRequest::watch(float dt) {
    m_waited += dt;
    if (m_waited < m_timeout) return;
    stopUpdateTime();
    m_delegate = nullptr;
    m_callback = nullptr;
    MsgError::lostConnect(kLostConnectTimeout);
}
