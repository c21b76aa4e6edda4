// MsgManager: the game connection over the core manager: connecting with retries and fallbacks, and the pushes it handles itself.
#pragma once

#include "Net/MsgManagerBase.h"

#include "engine/base/Types.h"

#include <string>
#include <vector>

/**
 * Owns its socket client. A connect attempt that fails or outlasts GLOBAL_SOCKET_CONNECT_TIMEOUT
 * is retried GLOBAL_SOCKET_CONNECT_TRYNUMBER times; then the host's "old" text is replaced by
 * "new" (GLOBAL_URL_REPLACE) and the tries start again; then the host is asked of the HTTP name
 * lookup (GLOBAL_HTTPDNS_URL); when that is spent too, every listener hears connectFailure().
 * The kick (391683), the broadcast notice (391686) and the heartbeat reply (391682) never reach
 * the listeners; frames that arrive after closeSocket are dropped. Main thread only, except
 * that it may be made and started on a worker thread before the main thread uses it.
 */
class MsgManager : public MsgManagerBase {
public:
    static constexpr int kHeartbeatReplyId = 391682;
    static constexpr int kKickId = 391683;
    static constexpr int kBroadcastId = 391686;
    static constexpr float kConnectTimerInterval = 0.1f;
    static constexpr float kBroadcastInterval = 5.f;

    int startConnect(const char* host, unsigned short port) override;
    using MsgManagerBase::reConnect;
    void reConnect() override;
    void closeSocket() override;

    // The client's callbacks.
    void onRecv(const char* bytes, int length);
    void onDisconnect() {}
    void onConnectSuc();
    void onConnectFailure();
    // The HTTP name lookup's answer (status 1 success, 2 failure).
    void recHttpDns(const std::string& body, int code);

    // The host an HTTP name lookup answer names, as the download's lookup reads it too
    // (firstHttpDnsHost): its first item, trimmed, when that is an address or a plain host
    // name; else "" (a failed lookup).
    static std::string hostFromLookupAnswer(const std::string& body);

    // Inspection for tests.
    const std::string& getHost() const { return m_host; }
    int getTriesLeft() const { return m_triesLeft; }
    bool isHttpDnsUsed() const { return m_httpDnsUsed; }
    // The host of every connect attempt asked of the client, oldest first.
    const std::vector<std::string>& attemptHosts() const { return m_attempts; }
    const std::string& getBroadcastText() const { return m_broadText; }

protected:
    MsgManager();
    ~MsgManager() override;

private:
    void connectTimer(float dt);
    void stopConnectTimer();
    void failureStep();
    void connectFailure();
    void reqHTTPDNS(const std::string& host);
    void serverBroad(CMessage& m);
    void showBroadcast();
    void bindClientCallbacks();

    float m_connectTimeout = 0.f;
    int m_triesLeft = 0;
    float m_seconds = 0.f;
    bool m_httpDnsUsed = false;
    bool m_failed = false;  // the listeners heard connectFailure for this startConnect
    engine::Color3B m_broadColor{255, 255, 255};
    std::string m_broadText;
    int m_broadType = 0;
    std::vector<std::string> m_attempts;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);  // expires with the manager
};
