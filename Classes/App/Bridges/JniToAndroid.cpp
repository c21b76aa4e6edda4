// JniToAndroid: class paths, method names and signatures of the static Java calls.
#include "App/Bridges/JniToAndroid.h"

#include "platform/JavaSide.h"

#include <utility>
#include <vector>

namespace {

using engine::platform::JArg;
using engine::platform::JavaSide;
using engine::platform::StaticMethod;

// Class paths use the slash form that JNI lookups expect. They are matched at run time, so a Java
// class that is renamed or moved still compiles here, and its calls then do nothing.
constexpr const char* kAds = "com/fennmoor/ads/AdsNdk";
constexpr const char* kActivity = "com/tarnwick/pets/ggplay/AppActivity";
constexpr const char* kMarket = "com/tarnwick/pets/ggplay/MarketDownload";
constexpr const char* kChannel = "com/fennmoor/channel/ChannelManager";

// Building a std::string from a null pointer is undefined behaviour, so null becomes "" before a
// JArg is made from it.
std::string orEmpty(const char* s) { return s ? s : ""; }

// The method, or an invalid one when the Java side lacks it (the lookup is logged either way).
StaticMethod lookUp(const char* classPath, const char* method, const char* signature) {
    StaticMethod info;
    // The lookup's own result is not used here; the callers test info.valid instead, so it must be
    // checked before info is passed to a call.
    JavaSide::getInstance().getStaticMethodInfo(info, classPath, method, signature);
    return info;
}

// The entries of args must match the signature in number, order and type, because nothing on this
// side compares the two.
void callVoid(const char* classPath, const char* method, const char* signature, std::vector<JArg> args) {
    const StaticMethod info = lookUp(classPath, method, signature);
    if (info.valid) JavaSide::getInstance().callStaticVoid(info, std::move(args));
}

bool callBool(const char* classPath, const char* method, const char* signature) {
    const StaticMethod info = lookUp(classPath, method, signature);
    // The && skips the call for an invalid method, so false can mean either that the method is
    // missing or that Java answered false.
    return info.valid && JavaSide::getInstance().callStaticBool(info, {});
}

bool callBool(const char* classPath, const char* method, const char* signature, std::vector<JArg> args) {
    const StaticMethod info = lookUp(classPath, method, signature);
    return info.valid && JavaSide::getInstance().callStaticBool(info, std::move(args));
}

std::string callString(const char* classPath, const char* method, const char* signature) {
    const StaticMethod info = lookUp(classPath, method, signature);
    // An empty result is likewise ambiguous: the method may be missing, or Java may have returned
    // an empty text.
    return info.valid ? JavaSide::getInstance().callStaticString(info, {}) : std::string();
}

} // namespace

void JniToAndroid::call_setBannerView(int kind, int x, int y) {
    callVoid(kAds, "setBannerView", "(III)V", {JArg(kind), JArg(x), JArg(y)});
}

void JniToAndroid::call_hideBannerAds(int kind, bool hide) {
    // Z stands for a Java boolean, so hide has to stay a bool here and come second, after the int.
    callVoid(kAds, "hideAds", "(IZ)V", {JArg(kind), JArg(hide)});
}

void JniToAndroid::call_interstitialShow(int place) { callVoid(kAds, "interstitialShow", "(I)V", {JArg(place)}); }

bool JniToAndroid::call_isAdOk(const char* channel) {
    // The Z after the parentheses is the return type, which is why this goes through callBool
    // while showAd, ending in V, goes through callVoid.
    return callBool(kAds, "isAdOk", "(Ljava/lang/String;)Z", {JArg(orEmpty(channel))});
}

void JniToAndroid::call_showAd(const char* channel) {
    callVoid(kAds, "showAd", "(Ljava/lang/String;)V", {JArg(orEmpty(channel))});
}

std::string JniToAndroid::call_getBannerHeight() { return callString(kAds, "adsBannerHeight", "()Ljava/lang/String;"); }

void JniToAndroid::call_buyProduct(const char* order, const char* extra) {
    callVoid(kActivity, "buyProduct", "(Ljava/lang/String;Ljava/lang/String;)V", {JArg(orEmpty(order)), JArg(orEmpty(extra))});
}

void JniToAndroid::call_destroyOrder(const char* productId, const char* store) {
    callVoid(kActivity, "destroyOrder", "(Ljava/lang/String;Ljava/lang/String;)V",
             {JArg(orEmpty(productId)), JArg(orEmpty(store))});
}

void JniToAndroid::call_share(const char* shared) {
    callVoid(kActivity, "share", "(Ljava/lang/String;)V", {JArg(orEmpty(shared))});
}

bool JniToAndroid::call_isXAPKZip() { return callBool(kMarket, "isHaveXAPKZip", "()Z"); }

std::string JniToAndroid::call_getXAPKPath() { return callString(kMarket, "getXAPKPath", "()Ljava/lang/String;"); }

bool JniToAndroid::call_channelLogin() { return callBool(kChannel, "isChannelLogin", "()Z"); }

bool JniToAndroid::call_isLogin() { return callBool(kChannel, "isLogin", "()Z"); }

void JniToAndroid::call_switchAccount() { callVoid(kChannel, "switchAccount", "()V", {}); }
