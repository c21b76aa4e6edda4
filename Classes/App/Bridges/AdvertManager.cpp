// AdvertManager: the switches, the banner calls and the three interstitial places.
#include "App/Bridges/AdvertManager.h"

#include "App/Bridges/JniToAndroid.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Model/ZQAccount.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Passes banner and interstitial requests to the Java side once the switches and the account's
// state allow them. bannersAllowed is the common gate: hideAds and getAdverHeight ask it directly,
// and the three town and battle calls reach it through showInterstitial and isShowInterstitial.
// setAdverPoint is not gated.
constexpr const char* kShowAdKey = "GLOBAL_SHOW_AD";
constexpr const char* kPaidShowAdKey = "GLOBAL_PAID_SHOW_AD";
constexpr int kTutorialState = 9;

// The decimal integer at the start of the text (clamped), 0 when there is none.
int intOf(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Truncated towards zero; NaN gives 0 and values beyond int the nearest int.
int truncated(float v) {
    if (!(v == v)) return 0;
    // As a float INT_MAX rounds up to 2147483648, so the comparison must include equality: that
    // value itself does not fit an int, and casting it would be undefined.
    if (v >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

AdvertManager* AdvertManager::getInstance() {
    static AdvertManager instance;
    return &instance;
}

bool AdvertManager::bannersAllowed() {
    return global(kShowAdKey) >= 1 && myAccount && myAccount->getState() != kTutorialState;
}

void AdvertManager::initAd(bool flag) {
    _initCalls.push_back(flag);
    (void)global(kShowAdKey);
}

void AdvertManager::setAdverPoint(AdvertType type, float x, float y) {
    JniToAndroid::call_setBannerView(type, truncated(x), truncated(y));
}

void AdvertManager::hideAds(AdvertType type, bool hide) {
    // Recorded before the gate, so the list also holds requests that never reach the Java side.
    _requests.emplace_back(type, hide);
    if (bannersAllowed()) JniToAndroid::call_hideBannerAds(type, hide);
}

float AdvertManager::getAdverHeight(AdvertType /*type*/) {
    if (!bannersAllowed()) return 0.f;
    return static_cast<float>(intOf(JniToAndroid::call_getBannerHeight()));
}

float AdvertManager::getAdverWidth(AdvertType /*type*/) { return 0.f; }

bool AdvertManager::isShowInterstitial() {
    if (!bannersAllowed()) return false;
    // myAccount can be read without a null check only because bannersAllowed has already returned
    // true. With the paid switch at 0, a getHaspaid of 0 still shows the ad and 1 does not.
    return global(kPaidShowAdKey) >= 1 || myAccount->getHaspaid() < 1;
}

void AdvertManager::showInterstitial(int place) {
    if (isShowInterstitial()) JniToAndroid::call_interstitialShow(place);
}

void AdvertManager::interstitialTownShow() { showInterstitial(3); }
void AdvertManager::interstitialBackTownShow() { showInterstitial(4); }
void AdvertManager::interstitialClearingShow() { showInterstitial(5); }
