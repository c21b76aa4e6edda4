// FacebookMgr: bridge messages and static Java calls of the social network, and the plugin callback handed to the observers.
#include "App/Bridges/FacebookMgr.h"

#include "App/Bridges/JavaBridge.h"
#include "Foundation/ScDataManager.h"
#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"

namespace {

constexpr const char* kActivity = "com/tarnwick/pets/ggplay/AppActivity";
constexpr const char* kPostPlugin = "org/FBPlugin/FacebookPostPlugin";
constexpr const char* kRequestsPlugin = "org/FBPlugin/FacebookSendRequestsPlugin";
constexpr const char* kPostStatusSignature =
    "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
// The link the status post shares is a setting; this is its value when the globals lack it.
constexpr const char* kShareLinkKey = "GLOBAL_FACEBOOK_SHARE_LINK";
constexpr const char* kDefaultShareLink = "https://pets.example.org/";

std::string shareLink() {
    const std::string value = ScDataManager::getInstance()->getGlobalValueByKey(kShareLinkKey);
    return value == kShareLinkKey ? std::string(kDefaultShareLink) : value;
}

engine::platform::JavaSide& java() { return engine::platform::JavaSide::getInstance(); }

}  // namespace

FacebookMgr* FacebookMgr::GetInstance() {
    // Never freed: the service lives as long as the process.
    static FacebookMgr* const instance = new FacebookMgr();
    return instance;
}

void FacebookMgr::Login() { engine::platform::SendMessageWithParams(JavaBridge::kFacebookLogin, nullptr); }

void FacebookMgr::Logout() {
    engine::platform::SendMessageWithParams(JavaBridge::kFacebookLogout, nullptr);
    NotifyObservers(kSignedOut, 0);
}

void FacebookMgr::inviteFriend() { engine::platform::SendMessageWithParams(JavaBridge::kInviteFriend, nullptr); }

bool FacebookMgr::IsLogin() { return java().callStaticBool(kActivity, "facebookIsLogin", "()Z", {}); }

std::string FacebookMgr::getMyselfUserId() {
    return java().callStaticString(kActivity, "facebookUserId", "()Ljava/lang/String;", {});
}

std::string FacebookMgr::GetMyselfToken() {
    return java().callStaticString(kActivity, "facebookToken", "()Ljava/lang/String;", {});
}

void FacebookMgr::OnGetResponse(int code, const char* /*text*/) {
    if (code == kPostStatus && IsLogin()) {
        java().callStaticVoid(kPostPlugin, "postStatus", kPostStatusSignature,
                              {int32_t{6}, std::string("Name"), std::string("Caption"), std::string("Desc"), shareLink(),
                               std::string()});
    } else if (code == kSendRequests && IsLogin()) {
        java().callStaticVoid(kRequestsPlugin, "sendRequests", "(I)V", {int32_t{7}});
    }
    NotifyObservers(code, 0);
}

extern "C" void Java_org_FBPlugin_FacebookConnectPlugin_nativeCallback(int code, const char* text) {
    // The plugin's text is copied for the call only, as the Java side's UTF-8 copy is released after it.
    const std::string copy = text ? text : "";
    FacebookMgr::GetInstance()->OnGetResponse(code, text ? copy.c_str() : nullptr);
}
