// FacebookMgr: the social-network bridge: sign-in and sign-out, invitations, the status post and app requests, and the plugin's callback.
#pragma once

#include <string>

#include "App/Bridges/Observer.h"
#include "engine/base/Ref.h"

/**
 * The process-wide social-network service, made on first use and never destroyed. Actions go
 * to the Java side as bridge messages or static calls; the plugin's callbacks reach the
 * observers after their own handling. The token is never logged. Main thread only.
 */
class FacebookMgr : public ObserverPattern, public engine::Ref {
public:
    /** Plugin callback codes. */
    enum Code { kSignedIn = 0, kPostStatus = 1, kSendRequests = 2, kSignedOut = 3 };

    static FacebookMgr* GetInstance();

    /** "facebookLogin" without parameters. */
    void Login();
    /** "facebookLogout" without parameters, then every observer is told (3, 0). */
    void Logout();
    /** "inviteFriend" without parameters. */
    void inviteFriend();
    /** The Java side's answers; false or "" when it lacks the method. */
    bool IsLogin();
    std::string getMyselfUserId();
    std::string GetMyselfToken();
    /** A plugin callback: signed in, code 1 posts the status and code 2 sends app requests; then every observer hears (code, 0). */
    void OnGetResponse(int code, const char* text);

    FacebookMgr(const FacebookMgr&) = delete;
    FacebookMgr& operator=(const FacebookMgr&) = delete;

private:
    FacebookMgr() = default;
};

/** The social plugin's native callback; a null text is accepted. */
extern "C" void Java_org_FBPlugin_FacebookConnectPlugin_nativeCallback(int code, const char* text);
