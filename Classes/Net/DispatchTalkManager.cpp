// DispatchTalkManager: the chat connection's listener walks, awaited replies and reconnects.
#include "Net/DispatchTalkManager.h"

#include "Foundation/NetGlobals.h"
#include "Foundation/Shorthands.h"
#include "Net/CMessage.h"
#include "Net/SocketClient.h"

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace {

// Runs the single chat connection: it passes socket events to the listeners, tracks replies that
// are due and reconnects after a loss. A successful connect stops the reconnect timer, tells the
// listeners and starts a one-second reply watch; a failure or loss does the reverse and counts
// seconds until the next attempt. Listeners may add, remove or destroy things from inside a
// callback, so walks keep adjustable positions and a weak pointer to m_life shows whether the
// manager still exists.
const char* const kReplyWatchKey = "DispatchTalkManager.replyWatch";
const char* const kReconnectKey = "DispatchTalkManager.reconnect";

DispatchTalkManager* s_instance = nullptr;

}  // namespace

DispatchTalkManager* DispatchTalkManager::getInstance() {
    if (s_instance == nullptr) s_instance = new DispatchTalkManager();
    return s_instance;
}

DispatchTalkManager* DispatchTalkManager::peekInstance() { return s_instance; }

void DispatchTalkManager::destroy() {
    DispatchTalkManager* old = s_instance;
    // Cleared before the release, so code run by the destructor that peeks finds null instead of a
    // half-destroyed manager.
    s_instance = nullptr;
    if (old != nullptr) old->release();
}

DispatchTalkManager::DispatchTalkManager()
    : m_replyTimeout(NetGlobals::integer("GLOBAL_NETWORK_MESSAGE2_TIMEOUT")) {
    m_client = SocketClient::construct();
    m_client->setRecvCallback([this](const char* bytes, int length) { onRecv(bytes, length); });
    m_client->setDisconnectCallback([this] { onDisconnect(); });
    m_client->setConnectSuccessCallback([this] { onConnectSuc(); });
    m_client->setConnectFailureCallback([this] { onConnectFailure(); });
}

DispatchTalkManager::~DispatchTalkManager() {
    // Expires the weak pointers held by calls still on the stack, which then return without
    // touching members.
    m_life.reset();
    scheduler()->unscheduleAllForTarget(this);
    m_client->destroy();
}

// --- listeners ------------------------------------------------------------------------------

void DispatchTalkManager::addDispatchTalkListener(MsgManagerListener* listener) {
    if (listener != nullptr) m_listeners.push_back(listener);
}

void DispatchTalkManager::removeDispatchTalkListener(MsgManagerListener* listener) {
    // Runs backwards, so an erase does not move entries still to be checked.
    for (std::size_t k = m_listeners.size(); k-- > 0;) {
        if (m_listeners[k] != listener) continue;
        m_listeners.erase(m_listeners.begin() + static_cast<std::ptrdiff_t>(k));
        // A walk already past this entry would skip its next listener without the shift.
        for (std::size_t* position : m_walks) {
            // A position is the index of the next listener to call. With position 3, removing
            // index 1 moves that next listener to index 2, so the position becomes 2; removing
            // index 3 needs no change, as its successor slides into place.
            if (k < *position) --*position;
        }
    }
    std::erase_if(m_awaited, [listener](const TalkTimeoutStruct& t) { return t.listener == listener; });
    // Entries already taken out by the reply watch must not reach it either.
    for (TalkTimeoutStruct& t : m_expiring) {
        // Nulled, not erased, because replyWatch is stepping through this list by index.
        if (t.listener == listener) t.listener = nullptr;
    }
}

template <class F>
void DispatchTalkManager::walkListeners(F&& fn) {
    std::weak_ptr<int> life = m_life;
    std::size_t position = 0;
    // Registers the address of a local, so removals can correct it. A callback may start a nested
    // walk, which ends first, so the pop below takes off the right entry.
    m_walks.push_back(&position);
    while (position < m_listeners.size()) {
        // Advances before the call, so a listener that removes itself counts as already passed and
        // the shift stays correct.
        MsgManagerListener* listener = m_listeners[position++];
        fn(listener);
        if (life.expired()) return;  // destroyed by the listener: nothing of ours is left
    }
    m_walks.pop_back();
}

// --- connecting -----------------------------------------------------------------------------

int DispatchTalkManager::startConnect(const std::string& host, unsigned short port) {
    m_reconnectDelay = NetGlobals::integer("GLOBAL_NETWORK_HEART_TIME");
    m_host = host;
    m_port = port;
    ++m_attempts;
    m_client->connectServer(m_host.c_str(), m_port);
    return 1;
}

void DispatchTalkManager::connectChatSever() { startConnect(m_host, m_port); }

void DispatchTalkManager::reConnect() { startConnect(m_host, m_port); }

bool DispatchTalkManager::isReconnecting() const { return scheduler()->isScheduled(kReconnectKey, this); }

bool DispatchTalkManager::isConnect() const { return m_client->getSocketState(); }

void DispatchTalkManager::onConnectSuc() {
    scheduler()->unschedule(kReconnectKey, this);
    std::weak_ptr<int> life = m_life;
    // Listeners may send from here, as the chat login does; those requests already have their
    // deadlines when the watch starts below.
    walkListeners([](MsgManagerListener* l) { l->connectSuccess(); });
    if (life.expired()) return;
    scheduler()->schedule([this](float dt) { replyWatch(dt); }, this, 1.f, false, kReplyWatchKey);
}

void DispatchTalkManager::onConnectFailure() { tryAgainConnect(); }

void DispatchTalkManager::onDisconnect() { tryAgainConnect(); }

void DispatchTalkManager::tryAgainConnect() {
    m_reconnectSeconds = 0;
    // Replies due on the old connection are dropped without a failure call; listeners can ask
    // again on the next connectSuccess.
    m_awaited.clear();
    scheduler()->unschedule(kReplyWatchKey, this);
    scheduler()->schedule([this](float dt) { reconnectTimer(dt); }, this, 1.f, false, kReconnectKey);
}

void DispatchTalkManager::reconnectTimer(float /*dt*/) {
    ++m_reconnectSeconds;
    // With a delay of 5, the first four ticks return here and the fifth connects.
    if (m_reconnectSeconds < m_reconnectDelay) return;
    // Stopped before connecting, so that a failure reported during the connect call can start the
    // timer again without this line cancelling it.
    scheduler()->unschedule(kReconnectKey, this);
    connectChatSever();
}

// --- sending and receiving ------------------------------------------------------------------

bool DispatchTalkManager::write(CMessage& m) {
    if (!isConnect()) return false;
    m.FormatMsg();
    return m_client->sendMessage(m.getData(), m.getCursor()) == 1;
}

void DispatchTalkManager::sendMsg(CMessage* m) {
    if (m == nullptr) return;
    // Frees the message on each path below, written or not.
    const std::unique_ptr<CMessage> owned(m);
    if (write(*owned)) return;
    const long id = owned->getMsgId();
    walkListeners([id](MsgManagerListener* l) { l->sendMessageFailed(id, kSendFailedNotSent); });
}

void DispatchTalkManager::sendMsg(CMessage* m, long replyId, MsgManagerListener* listener) {
    if (m == nullptr) return;
    const std::unique_ptr<CMessage> owned(m);
    const long id = owned->getMsgId();
    const bool written = write(*owned);
    if (written || listener == nullptr) {
        // The deadline is absolute: sent at 1000 with a timeout of 10, the reply is overdue from
        // 1010 on.
        m_awaited.push_back({replyId, id, listener, static_cast<double>(engine::clock::time()) + m_replyTimeout, false});
        return;
    }
    // Called before sendMsg returns, so the caller must be ready for the failure inside its own
    // send. No member is used afterwards.
    listener->sendMessageFailed(id, kSendFailedNotSent);
}

void DispatchTalkManager::onRecv(const char* bytes, int length) {
    // The frame outlives the dispatch: it is read where it lies, and a listener that keeps it copies it.
    CMessage m;
    m.ViewMsg(bytes, length);
    std::weak_ptr<int> life = m_life;
    walkListeners([&m](MsgManagerListener* l) {
        // Listeners share one message, so each must start reading at the body, wherever the
        // previous one stopped.
        m.rewindToBody();
        l->dispatchMsg(&m);
    });
    if (life.expired()) return;
    const long id = m.getMsgId();
    // Matched by reply id alone: one reply settles all entries waiting for that id, whichever
    // listener asked.
    std::erase_if(m_awaited, [id](const TalkTimeoutStruct& t) { return t.replyId == id; });
}

void DispatchTalkManager::replyWatch(float /*dt*/) {
    const double now = static_cast<double>(engine::clock::time());
    // Expired entries leave the table before anyone is told: the listeners may change it, and
    // a listener removed meanwhile is taken out of these too.
    std::vector<TalkTimeoutStruct> expired;
    for (auto it = m_awaited.begin(); it != m_awaited.end();) {
        // An entry is kept while time remains; exactly at its deadline it expires. The check runs
        // once a second, so the report can come up to about a second late.
        if (it->deadline - now > 0 || it->answered) {
            ++it;
            continue;
        }
        it->answered = true;
        expired.push_back(*it);
        it = m_awaited.erase(it);
    }
    if (expired.empty()) return;
    // Held in a member, not a local, so removeDispatchTalkListener can reach the entries still to
    // be told.
    m_expiring = std::move(expired);
    std::weak_ptr<int> life = m_life;
    for (std::size_t k = 0; k < m_expiring.size(); ++k) {
        MsgManagerListener* listener = m_expiring[k].listener;
        if (listener == nullptr) continue;
        listener->sendMessageFailed(m_expiring[k].requestId, kSendFailedNoReply);
        // The callback may have destroyed the manager, and m_expiring with it.
        if (life.expired()) return;
    }
    m_expiring.clear();
}
