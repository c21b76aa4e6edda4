// AdvertManager: the ad banners and interstitials, gated by the global switches and the player's state.
#pragma once

#include <utility>
#include <vector>

/** The places that carry an ad banner. */
enum AdvertType {
    AdvertChat = 0,         // the chat window's banner
    AdvertBattleResult = 1, // the battle result's banner
};

/**
 * The process-wide banner and interstitial service, made on first use; the Java side's ads
 * class shows them. Banners are allowed while GLOBAL_SHOW_AD is at least 1, the player's
 * account exists and is not in the tutorial (state 9); interstitials need the same, and a
 * player who has paid sees them only while GLOBAL_PAID_SHOW_AD is at least 1. Main thread only.
 */
class AdvertManager {
public:
    static AdvertManager* getInstance();

    /** Reads GLOBAL_SHOW_AD; nothing else. Every call's flag is also kept in getInitCalls(). */
    void initAd(bool unused);
    /** Places the banner at the point, truncated to whole numbers. */
    void setAdverPoint(AdvertType type, float x, float y);
    /** Hides or shows the banner when banners are allowed. Every request is also kept in getRequests(). */
    void hideAds(AdvertType type, bool hide);
    /** The banner height the Java side reports (decimal text) when banners are allowed, else 0. */
    float getAdverHeight(AdvertType type);
    float getAdverWidth(AdvertType type);

    bool isShowInterstitial();
    /** Interstitial places: 3 entering the town, 4 returning to it, 5 closing a battle result. */
    void interstitialTownShow();
    void interstitialBackTownShow();
    void interstitialClearingShow();

    /** The hide requests made, in order, whether or not banners were allowed (what the game asked). */
    const std::vector<std::pair<AdvertType, bool>>& getRequests() const { return _requests; }
    void clearRequests() { _requests.clear(); }
    /** The initAd flags, in order (what the loading asked). */
    const std::vector<bool>& getInitCalls() const { return _initCalls; }
    void clearInitCalls() { _initCalls.clear(); }

    AdvertManager(const AdvertManager&) = delete;
    AdvertManager& operator=(const AdvertManager&) = delete;

private:
    AdvertManager() = default;
    static bool bannersAllowed();
    void showInterstitial(int place);

    std::vector<std::pair<AdvertType, bool>> _requests;
    std::vector<bool> _initCalls;
};
