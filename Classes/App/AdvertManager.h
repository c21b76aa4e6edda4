// AdvertManager: the ad banners' switch; for now it only records what it was asked.
#pragma once

#include <utility>
#include <vector>

/** The places that carry an ad banner. */
enum AdvertType {
    AdvertChat = 0,         // the chat window's banner
    AdvertBattleResult = 1, // the battle result's banner
};

/**
 * The process-wide ads service, made on first use. The bridge to the ads network is not built
 * yet, so nothing is shown or hidden: each request is recorded, in order, for whoever wants to
 * see what the game asked. Main thread only.
 */
class AdvertManager {
public:
    static AdvertManager* getInstance() {
        static AdvertManager instance;
        return &instance;
    }

    /** Records the call's flag, in order; nothing else until the ads bridge exists. */
    void initAd(bool flag) { _initCalls.push_back(flag); }
    const std::vector<bool>& getInitCalls() const { return _initCalls; }
    void clearInitCalls() { _initCalls.clear(); }

    /** Records (type, hide). */
    void hideAds(AdvertType type, bool hide) { _requests.emplace_back(type, hide); }
    const std::vector<std::pair<AdvertType, bool>>& getRequests() const { return _requests; }
    void clearRequests() { _requests.clear(); }

    AdvertManager(const AdvertManager&) = delete;
    AdvertManager& operator=(const AdvertManager&) = delete;

private:
    AdvertManager() = default;
    std::vector<std::pair<AdvertType, bool>> _requests;
    std::vector<bool> _initCalls;
};
