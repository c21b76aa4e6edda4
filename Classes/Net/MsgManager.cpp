// MsgManager: the connect rules, the name lookup, the pushes of the game server and the manager's end.
#include "Net/MsgManager.h"

#include "App/Bridges/HttpDnsAnswer.h"
#include "App/Bridges/HttpRequestManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Foundation/NetGlobals.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "Net/CMessage.h"
#include "Net/MsgError.h"
#include "Net/SocketClient.h"
#include "UI/ClewFont.h"
#include "UI/UiUtil.h"

#include "engine/base/MainThread.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include "login_server.pb.h"

#include <rapidjson/document.h>

#include <algorithm>

namespace {

// Runs the game connection from its first attempt to its close. The client's failure callback and
// connectTimer, which adds up the seconds of the current attempt, both drive the retries: the
// tries are spent, then failureStep swaps the host's text or asks the name lookup, and
// connectFailure ends the chain. m_host holds the host to dial, while m_triesLeft, m_httpDnsUsed
// and m_failed record how far the fallbacks have gone; startConnect resets these, so it has to
// come first. Once connected, onRecv handles a few pushes here and hands the rest to the base's
// dispatchMessage.
const char* const kConnectTimerKey = "MsgManager.connectTimer";
const char* const kBroadcastKey = "MsgManager.broadcast";
const char* const kReplaceKey = "GLOBAL_URL_REPLACE";
const char* const kLookupKey = "GLOBAL_HTTPDNS_URL";

// The domain replacement rule as the keeper's text gives it.
struct ReplaceRule {
    bool defined = false;  // the key has a text of its own
    std::string oldText;
    std::string newText;
    bool usable() const { return defined && !oldText.empty() && !newText.empty(); }
};

// Parses the rule afresh at each call. A keeper without the key answers the key itself, which
// leaves defined false. Text that is not a JSON object, or a member that is absent or not a
// string, leaves an empty half, and usable() then refuses the rule.
ReplaceRule readReplaceRule() {
    ReplaceRule rule;
    // The :: is needed: the local named text is already in scope in its own initialiser and would
    // hide the function.
    const std::string text = ::text(kReplaceKey);
    if (text == kReplaceKey) return rule;
    rule.defined = true;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return rule;
    for (const char* member : {"old", "new"}) {
        const auto it = doc.FindMember(member);
        if (it == doc.MemberEnd() || !it->value.IsString()) continue;
        std::string value(it->value.GetString(), it->value.GetStringLength());
        (member[0] == 'o' ? rule.oldText : rule.newText) = std::move(value);
    }
    return rule;
}

}  // namespace

MsgManager::MsgManager() {
    m_client = SocketClient::construct();
    bindClientCallbacks();
}

MsgManager::~MsgManager() {
    scheduler()->unscheduleAllForTarget(this);
    if (m_client != nullptr) {
        m_client->destroy();
        m_client = nullptr;
    }
    // The HTTP manager's own observer may belong to a centre that was replaced since, so its
    // requests for this manager are dropped here as well.
    if (engine::NotificationCenter* centre = engine::NotificationCenter::peekInstance()) {
        centre->postNotification("msgManagerRemove", this);
    }
    HttpRequestManager::getInstance()->removeHttpRequest(this);
}

void MsgManager::bindClientCallbacks() {
    // These lambdas hold a bare this, so the client must not call once the manager is gone; the
    // destructor destroys it while the manager's members still exist.
    m_client->setRecvCallback([this](const char* bytes, int length) { onRecv(bytes, length); });
    m_client->setDisconnectCallback([this] { onDisconnect(); });
    m_client->setConnectSuccessCallback([this] { onConnectSuc(); });
    m_client->setConnectFailureCallback([this] { onConnectFailure(); });
}

// --- connecting -----------------------------------------------------------------------------

int MsgManager::startConnect(const char* host, unsigned short port) {
    m_connectTimeout = NetGlobals::number("GLOBAL_SOCKET_CONNECT_TIMEOUT");
    m_triesLeft = NetGlobals::integer("GLOBAL_SOCKET_CONNECT_TRYNUMBER");
    m_seconds = 0.f;
    m_httpDnsUsed = false;
    m_failed = false;
    auto startTimer = [this] {
        scheduler()->schedule([this](float dt) { connectTimer(dt); }, this, kConnectTimerInterval, false,
                              kConnectTimerKey);
    };
    if (engine::isMainThread()) {
        startTimer();
    } else {
        // The scheduler is the main thread's; the loading thread may start the first connection.
        std::weak_ptr<int> life = m_life;
        scheduler()->performFunctionInMainThread([this, life, startTimer] {
            if (!life.expired() && !isClosed()) startTimer();
        });
    }
    m_attempts.push_back(host != nullptr ? host : "");
    return MsgManagerBase::startConnect(host, port);
}

void MsgManager::reConnect() {
    if (isClosed()) return;
    m_seconds = 0.f;
    // Every attempt made here costs a try. With a try number of 3 the first host gets 4 attempts,
    // one from startConnect and 3 from here, while a replaced or looked-up host gets 3, because
    // its first attempt passes through here too.
    --m_triesLeft;
    m_attempts.push_back(m_host);
    MsgManagerBase::reConnect();
}

void MsgManager::closeSocket() {
    scheduler()->unscheduleAllForTarget(this);
    MsgManagerBase::closeSocket();
}

void MsgManager::stopConnectTimer() { scheduler()->unschedule(kConnectTimerKey, this); }

void MsgManager::connectTimer(float dt) {
    m_seconds += dt;
    if (m_seconds < m_connectTimeout) return;
    if (m_triesLeft > 0) {
        reConnect();
        return;
    }
    // From now on only this timer reports the failed attempts of this connection.
    if (m_client != nullptr) m_client->setConnectFailureCallback(nullptr);
    failureStep();
}

void MsgManager::onConnectFailure() {
    if (isClosed() || m_failed) return;
    failureStep();
}

void MsgManager::failureStep() {
    if (m_triesLeft > 0) {
        reConnect();
        return;
    }
    const ReplaceRule rule = readReplaceRule();
    // Without a usable rule neither the replacement nor the lookup is tried. A host that came from
    // the lookup gets no replacement either, so the chain ends here.
    if (!rule.usable() || m_httpDnsUsed) {
        connectFailure();
        return;
    }
    // A host without the old text would be "replaced" into itself forever: go to the lookup.
    if (m_host.find(rule.newText) == std::string::npos && m_host.find(rule.oldText) != std::string::npos) {
        // With the old text alpha and the new text beta, alpha7 becomes beta7. When its tries are
        // spent as well, the host contains beta, so the next call goes on to the lookup.
        m_host = StringHelper::replaceAll(m_host, rule.oldText, rule.newText);
        m_triesLeft = NetGlobals::integer("GLOBAL_SOCKET_CONNECT_TRYNUMBER");
        reConnect();
        return;
    }
    reqHTTPDNS(m_host);
}

void MsgManager::connectFailure() {
    // The timer is stopped and the flag set before the listeners are told, because a listener may
    // call startConnect from its callback. Done afterwards, these two steps would stop the new
    // connection's timer and mark it as failed.
    stopConnectTimer();
    m_failed = true;
    forEachListener([](MsgManagerListener* l) { l->connectFailure(); });
}

void MsgManager::reqHTTPDNS(const std::string& host) {
    const std::string url = StringHelper::replaceAll(text(kLookupKey), "<$1>", host);
    m_httpDnsUsed = true;
    std::weak_ptr<int> life = m_life;
    HttpRequestManager::getInstance()->httpRequest_GET(this, url, [this, life](const std::string& body, int code) {
        if (!life.expired()) recHttpDns(body, code);
    });
}

void MsgManager::recHttpDns(const std::string& body, int /*code*/) {
    // An answer after the final failure must not start the connection again.
    if (isClosed() || m_failed) return;
    const std::string host = hostFromLookupAnswer(body);
    if (host.empty()) {
        connectFailure();
        return;
    }
    m_host = host;
    m_triesLeft = NetGlobals::integer("GLOBAL_SOCKET_CONNECT_TRYNUMBER");
    reConnect();
}

std::string MsgManager::hostFromLookupAnswer(const std::string& body) { return firstHttpDnsHost(body); }

void MsgManager::onConnectSuc() {
    if (isClosed()) return;
    // Left running, the timer would reconnect a working socket once the time-out passed. connectOK
    // comes before the listeners, so messages they queue in connectSuccess already have a
    // scheduled pump.
    stopConnectTimer();
    connectOK();
    forEachListener([](MsgManagerListener* l) { l->connectSuccess(); });
    if (m_httpDnsUsed) PluginFlurryManager::getInstance()->logEvent("UseHTTPDNSSucessful");
    const ReplaceRule rule = readReplaceRule();
    if (rule.usable() && m_host.find(rule.newText) != std::string::npos) {
        PluginFlurryManager::getInstance()->logEvent("DomainChangedSucessful");
    }
}

// --- receiving ------------------------------------------------------------------------------

void MsgManager::onRecv(const char* bytes, int length) {
    if (isClosed()) return;
    // The frame outlives the dispatch: it is read where it lies, and a listener that keeps it copies it.
    CMessage m;
    m.ViewMsg(bytes, length);
    switch (m.getMsgId()) {
    case kKickId: {
        m.GetLong();
        const int code = m.GetLong();
        const int subCode = m.GetLong();
        // Both codes are read before the close. The close clears the client's callbacks and this
        // manager's timers, so no watch can report a lost connection on top of the kick.
        closeSocket();
        MsgError::severKick(code, subCode);
        return;
    }
    case kBroadcastId:
        serverBroad(m);
        return;
    case kHeartbeatReplyId:
        // Returning before dispatchMessage keeps this reply from restarting the login watch: a
        // server that answers heartbeats but sends no lists still reaches that time-out.
        resetcurrentHeartTimeOut();
        return;
    default:
        dispatchMessage(&m);
    }
}

void MsgManager::serverBroad(CMessage& m) {
    m.GetLong();
    LOGIN::AnnounceSystemPush push;
    if (!m.GetProto(push)) return;
    m_broadType = push.type();
    m_broadText = m_broadType == 0 ? text("TXT_SERVER_SHUTDOWN_TIPS") : push.content();
    m_broadColor = UiUtil::getFontColorForType(push.color());
    // The lower bound of 1 matters for the cast below: a number of 0 would give -1 and turn into a
    // huge unsigned repeat count. A number of 3 is scheduled with 2 repeats.
    const int count = std::max(1, push.number());
    // A new notice replaces one that is still repeating, since both share the text, colour and
    // type fields.
    scheduler()->unschedule(kBroadcastKey, this);
    scheduler()->schedule([this](float) { showBroadcast(); }, this, kBroadcastInterval,
                          static_cast<unsigned>(count - 1), 0.f, false, kBroadcastKey);
}

void MsgManager::showBroadcast() {
    ClewFont::getInstance()->addClewFont(m_broadText, m_broadColor, 3.0f, 24, ClewFontNoIcon, 0.f, "", m_broadType);
}
