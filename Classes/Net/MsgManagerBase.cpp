// MsgManagerBase: the registry, the send pump, the reply watch and the 1-second watches.
#include "Net/MsgManagerBase.h"

#include "Foundation/NetGlobals.h"
#include "Foundation/Shorthands.h"
#include "Net/CMessage.h"
#include "Net/MsgError.h"
#include "Net/SocketClient.h"

#include "engine/base/MainThread.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace {

// Keeps the listeners, outgoing frames and time limits of one connection, driven by three timers
// that connectOK schedules for it. Outgoing messages go through send at once or wait in m_queue
// for sendPump; both end in writeFrame. Received messages enter through dispatchMessage, which
// walks the listeners while m_dispatchDepth holds back changes to the list. replyWatch and
// secondWatches count whole seconds and report to the listeners or to MsgError. closeSocket sets
// m_closed, which blocks reconnecting and connectOK until startConnect clears it.
const char* const kPumpKey = "MsgManagerBase.sendPump";
const char* const kReplyKey = "MsgManagerBase.replyWatch";
const char* const kWatchesKey = "MsgManagerBase.secondWatches";

}  // namespace

// The limits are read once, here. The login limit has 10 seconds added, so a setting of 20 gives
// 30. A key that is missing reads as 0, which leaves 10 seconds for the login but makes an open
// idle watch fire at its first tick.
MsgManagerBase::MsgManagerBase()
    : m_heartInterval(NetGlobals::number("GLOBAL_NETWORK_HEART_TIME")),
      m_heartSilence(NetGlobals::number("GLOBAL_NETWORK_HEART_SIM_MAXTIME")),
      m_idleLimit(static_cast<float>(NetGlobals::integer("GLOBAL_CLIENT_NO_TOUCH_TIMEOUT"))),
      m_recLimit(static_cast<float>(NetGlobals::integer("GLOBAL_NETWORK_MESSAGE1_TIMEOUT") + 10)) {
    if (engine::isMainThread()) {
        registerTouchListeners();
    } else {
        // The connection may be made on the loading thread; the dispatcher is main-thread only.
        std::weak_ptr<int> alive = m_alive;
        // The manager may be destroyed or closed between the post and the run, so both are checked
        // on the main thread. closeSocket has by then done its removal and would not take off
        // listeners registered later.
        scheduler()->performFunctionInMainThread([this, alive] {
            if (!alive.expired() && !m_closed) registerTouchListeners();
        });
    }
}

MsgManagerBase::~MsgManagerBase() {
    // Reset first, so a registration still waiting in the scheduler finds the pointer expired. The
    // client is not touched here: it belongs to the derived class, whose destructor has already
    // run.
    m_alive.reset();
    scheduler()->unscheduleAllForTarget(this);
    removeTouchListeners();
}

int MsgManagerBase::startConnect(const char* host, unsigned short port) {
    m_closed = false;
    // Kept as a copy because reConnect() without arguments dials from m_host, which the derived
    // class may change between attempts.
    m_host = host != nullptr ? host : "";
    m_port = port;
    return m_client != nullptr ? m_client->connectServer(m_host.c_str(), port) : 0;
}

void MsgManagerBase::reConnect(const char* host, unsigned short port) {
    if (m_closed) return;
    m_host = host != nullptr ? host : "";
    m_port = port;
    if (m_client != nullptr) m_client->reConnectServer(m_host.c_str(), port);
}

void MsgManagerBase::reConnect() {
    if (m_closed || m_client == nullptr) return;
    m_client->reConnectServer(m_host.c_str(), m_port);
}

void MsgManagerBase::closeSocket() {
    m_closed = true;
    scheduler()->unscheduleAllForTarget(this);
    removeTouchListeners();
    if (m_client != nullptr) {
        // Callbacks are cleared before the socket closes, so the close is not reported back to
        // this manager as a disconnect. The listener list, the queue and the awaited table stay as
        // they are.
        m_client->clearCallbacks();
        m_client->closeSocket();
    }
}

bool MsgManagerBase::isConnect() const { return m_client != nullptr && m_client->getSocketState(); }

// --- listeners ------------------------------------------------------------------------------

bool MsgManagerBase::hasMsgListener(const MsgManagerListener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void MsgManagerBase::addNow(MsgManagerListener* listener) {
    // Refusing duplicates lets sendMsg register the same listener for every awaited request while
    // it still hears each message once.
    if (listener != nullptr && !hasMsgListener(listener)) m_listeners.push_back(listener);
}

void MsgManagerBase::dropAwaited(const MsgManagerListener* listener) {
    std::erase_if(m_awaited, [listener](const TimeoutStruct& t) { return t.listener == listener; });
}

void MsgManagerBase::removeNow(MsgManagerListener* listener) {
    std::erase(m_listeners, listener);
    dropAwaited(listener);
}

void MsgManagerBase::addMsgListener(MsgManagerListener* listener) {
    if (listener == nullptr) return;
    if (m_dispatchDepth > 0) m_pending.emplace_back(PendingOp::Add, listener);
    else addNow(listener);
}

void MsgManagerBase::removeMsgListener(MsgManagerListener* listener) {
    if (m_dispatchDepth > 0) {
        // The list is being walked; the awaited table is not, and an entry made after this
        // call (a request sent again in the same dispatch) must survive the deferred removal.
        dropAwaited(listener);
        m_pending.emplace_back(PendingOp::Remove, listener);
    } else {
        removeNow(listener);
    }
}

bool MsgManagerBase::removedDuringDispatch(const MsgManagerListener* listener) const {
    // The newest change decides, so the search runs backwards. After Remove then Add the listener
    // still gets the current message if its turn has not come; after Add then Remove it is
    // skipped.
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
        if (it->second == listener) return it->first == PendingOp::Remove;
    }
    return false;
}

void MsgManagerBase::dispatchMessage(CMessage* message) {
    // The login is answered by a stream of lists: a connection that closes or falls silent
    // before its end marker must still end in the lost-connection dialog.
    if (message->getMsgId() == kListsEndId) setOpenRecTime(false);
    else if (m_recOpen) m_recWaited = 0.f;
    ++m_dispatchDepth;
    // Changes are deferred, so the list keeps its length during the walk.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        MsgManagerListener* listener = m_listeners[i];
        if (removedDuringDispatch(listener)) continue;
        // A listener that read past what it handles must not shift the fields of the next.
        message->rewindToBody();
        listener->dispatchMsg(message);
    }
    // A listener may cause another dispatch from within dispatchMsg. Only the outermost one
    // applies the changes, as the outer walks still rely on their index into the list.
    if (--m_dispatchDepth > 0) return;
    std::vector<std::pair<PendingOp, MsgManagerListener*>> pending;
    // Emptied before the next dispatch, where a leftover Remove would make removedDuringDispatch
    // skip a listener that is registered.
    pending.swap(m_pending);
    for (const auto& [op, listener] : pending) {
        if (op == PendingOp::Add) addNow(listener);
        else std::erase(m_listeners, listener);
    }
}

void MsgManagerBase::forEachListener(const std::function<void(MsgManagerListener*)>& fn) {
    // m_dispatchDepth is not raised here, so outside a dispatch fn changes m_listeners directly.
    // The copy keeps the walk valid, and the check before each call avoids using a pointer whose
    // listener has left and may be destroyed.
    const std::vector<MsgManagerListener*> snapshot = m_listeners;
    for (MsgManagerListener* listener : snapshot) {
        if (hasMsgListener(listener) && !removedDuringDispatch(listener)) fn(listener);
    }
}

// --- sending --------------------------------------------------------------------------------

bool MsgManagerBase::writeFrame(CMessage& m) {
    // isConnect also covers a null client, so the call below needs no check of its own.
    if (!isConnect()) return false;
    m.FormatMsg();
    return m_client->sendMessage(m.getData(), m.getCursor()) == 1;
}

bool MsgManagerBase::send(CMessage* m) {
    if (m == nullptr) return false;
    const std::unique_ptr<CMessage> owned(m);
    const bool written = writeFrame(*owned);
    // Opened even after a failed write: no answer will come then, and the watch turns that silence
    // into a lost connection after m_recLimit seconds.
    if (owned->getMsgId() == kGameLoginId) setOpenRecTime(true);
    return written;
}

int MsgManagerBase::sendMsg(CMessage* m, bool queued) {
    if (m == nullptr) return 0;
    if (queued) {
        m_queue.emplace_back(m);
        // Here 1 means accepted into the queue, not written.
        return 1;
    }
    return send(m) ? 1 : 0;
}

int MsgManagerBase::sendMsg(CMessage* m, long replyId, MsgManagerListener* listener, int seconds, bool queued) {
    if (m == nullptr) return 0;
    const long requestId = m->getMsgId();  // m may be gone once handed on
    const int result = sendMsg(m, queued);
    if (replyId < 1) return result;
    // The entry is made even when the write failed, so the listener hears of it through
    // sendMessageFailed once the seconds are up. For a queued message the seconds count from this
    // call, including its wait in the queue.
    m_awaited.push_back({replyId, requestId, listener, seconds, false});
    addMsgListener(listener);
    return result;
}

void MsgManagerBase::changeMsgTimeoutState(MsgManagerListener* listener, long replyId) {
    for (TimeoutStruct& t : m_awaited) {
        if (t.listener == listener && t.replyId == replyId) t.answered = true;
    }
}

void MsgManagerBase::sendPump(float /*dt*/) {
    if (m_queue.empty()) return;
    if (m_parked) {
        // Freed only once written, so a frame that keeps failing stays ours.
        if (writeFrame(*m_parked)) m_parked.reset();
        return;
    }
    std::unique_ptr<CMessage> next = std::move(m_queue.front());
    m_queue.pop_front();
    // The watch opens at the first try to write the login. Retries from the parked slot do not
    // pass here and so do not restart the count.
    if (next->getMsgId() == kGameLoginId) setOpenRecTime(true);
    // While a frame is parked no later one is taken from the queue, which keeps queued frames in
    // order.
    if (!writeFrame(*next)) m_parked = std::move(next);
}

// --- watches --------------------------------------------------------------------------------

void MsgManagerBase::setIsOpenHeart(bool open) {
    resetcurrentHeartTimeOut();
    m_heartOpen = open;
}

void MsgManagerBase::resetcurrentHeartTimeOut() {
    // Both counts restart, so the next heartbeat is timed from the reply. With an interval of 5
    // and a reply 2 seconds after a heartbeat, the next one leaves 7 seconds after the last.
    m_heartSinceSent = 0.f;
    m_heartNoReply = 0.f;
}

void MsgManagerBase::setIsOpenTouch(bool open) {
    m_idleSeconds = 0.f;
    m_touchOpen = open;
}

void MsgManagerBase::setOpenRecTime(bool open) {
    m_recWaited = 0.f;
    m_recOpen = open;
}

void MsgManagerBase::connectOK() {
    if (m_closed) return;
    engine::Scheduler* s = scheduler();
    s->schedule([this](float dt) { sendPump(dt); }, this, kSendInterval, false, kPumpKey);
    s->schedule([this](float dt) { replyWatch(dt); }, this, 1.f, false, kReplyKey);
    s->schedule([this](float dt) { secondWatches(dt); }, this, 1.f, false, kWatchesKey);
}

void MsgManagerBase::replyWatch(float /*dt*/) {
    // Expired entries are taken out first: the listeners told below may change the table.
    std::vector<TimeoutStruct> expired;
    for (auto it = m_awaited.begin(); it != m_awaited.end();) {
        --it->secondsLeft;
        // An entry of 3 seconds goes to 2, 1 and 0 and expires at the third run; 0 or less expires
        // at the first. Answered entries stay in the table until their listener is removed.
        if (it->secondsLeft > 0 || it->answered) {
            ++it;
            continue;
        }
        it->answered = true;
        expired.push_back(*it);
        it = m_awaited.erase(it);
    }
    std::vector<MsgManagerListener*> noted;
    for (const TimeoutStruct& t : expired) {
        if (t.listener == nullptr) continue;
        if (std::find(noted.begin(), noted.end(), t.listener) == noted.end()) noted.push_back(t.listener);
        t.listener->sendMessageFailed(t.requestId, kSendFailedNoReply);
    }
    // Removal waits until every expired request is reported, and takes the listener's other
    // awaited entries with it.
    for (MsgManagerListener* listener : noted) removeMsgListener(listener);
}

void MsgManagerBase::secondWatches(float /*dt*/) {
    if (m_heartOpen) {
        m_heartNoReply += 1.f;
        // Checked before sending. With an interval of 5 and a silence limit of 15, unanswered
        // heartbeats leave at 5 and 10, and at 15 the loss is reported instead of a third one
        // being sent.
        if (m_heartNoReply >= m_heartSilence) {
            MsgError::lostConnect(kLostConnectHeartbeat);
        } else {
            m_heartSinceSent += 1.f;
            if (m_heartSinceSent >= m_heartInterval) {
                m_heartSinceSent = 0.f;
                send(new CMessage(kHeartbeatId));
            }
        }
    }
    if (m_touchOpen) {
        m_idleSeconds += 1.f;
        if (m_idleSeconds >= m_idleLimit) MsgError::touchTimeOut();
    }
    if (m_recOpen) {
        m_recWaited += 1.f;
        if (m_recWaited >= m_recLimit) MsgError::lostConnect(kLostConnectTimeout);
    }
}

// --- idle watch touch listeners ---------------------------------------------------------------

void MsgManagerBase::registerTouchListeners() {
    // Both listeners are set and cleared together, so one pointer stands for the pair and a second
    // registration does nothing.
    if (m_touchOneByOne != nullptr) return;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Held by us as well, so a dispatcher emptied elsewhere never leaves these dangling.
    m_touchAllAtOnce = engine::EventListenerTouchAllAtOnce::create();
    m_touchAllAtOnce->retain();
    static_cast<engine::EventListenerTouchAllAtOnce*>(m_touchAllAtOnce)->onTouchesBegan =
        [this](const std::vector<engine::Touch*>&, engine::Event*) { noteTouch(); };
    m_touchOneByOne = engine::EventListenerTouchOneByOne::create();
    m_touchOneByOne->retain();
    static_cast<engine::EventListenerTouchOneByOne*>(m_touchOneByOne)->onTouchBegan = [this](engine::Touch*,
                                                                                              engine::Event*) {
        noteTouch();
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(m_touchAllAtOnce, -1);
    dispatcher->addEventListenerWithFixedPriority(m_touchOneByOne, -1);
}

void MsgManagerBase::removeTouchListeners() {
    // Makes a second call harmless, as happens when the destructor follows closeSocket. The loop
    // below releases our hold on both listeners even without a dispatcher.
    if (m_touchOneByOne == nullptr) return;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListener** l : {&m_touchAllAtOnce, &m_touchOneByOne}) {
        if (dispatcher != nullptr) dispatcher->removeEventListener(*l);
        (*l)->release();
        *l = nullptr;
    }
}
