// JniToAndroid: the game's direct calls of static Java methods (ads, store activity, expansion file, channel login).
#pragma once

#include <string>

/**
 * Each call looks its method up by class path, name and signature and calls it; when the
 * Java side has no such method the call does nothing and answers false or "". Null texts are
 * passed as "". Main thread only.
 */
class JniToAndroid {
public:
    JniToAndroid() = delete;

    // "com/fennmoor/ads/AdsNdk"
    static void call_setBannerView(int kind, int x, int y);
    static void call_hideBannerAds(int kind, bool hide);
    static void call_interstitialShow(int place);
    /** True when a video of the channel is ready. */
    static bool call_isAdOk(const char* channel);
    static void call_showAd(const char* channel);
    /** The banner height as decimal text. */
    static std::string call_getBannerHeight();

    // "com/tarnwick/pets/ggplay/AppActivity"
    static void call_buyProduct(const char* order, const char* extra);
    static void call_destroyOrder(const char* productId, const char* store);
    static void call_share(const char* text);

    // "com/tarnwick/pets/ggplay/MarketDownload"
    /** True when the Java side obtains the expansion file itself. */
    static bool call_isXAPKZip();
    static std::string call_getXAPKPath();

    // "com/fennmoor/channel/ChannelManager"
    /** Starts the channel's own login; callers do not use the answer. */
    static bool call_channelLogin();
    /** True when the channel login is done. */
    static bool call_isLogin();
    static void call_switchAccount();
};
