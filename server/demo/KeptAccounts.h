// demo::KeptAccounts: what the demo server keeps of each account while it runs, and which account each game connection logged in to.
#pragma once

#include "serving/GameScripts.h"

#include "user_loading.pb.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace demo {

/**
 * One account's state as the server's answers (or the requests it took without one) told the client:
 * the buildings put down, the first visit, the tames, the research and the breeding under way or
 * done, the pets hatched, the store orders credited, and the coins and gems these changed. Times
 * are kept in the server's real time and given to each login relative to the server time it sends,
 * so a later login finds the same seconds left. Everything is bounded, whatever a client sends.
 */
struct KeptAccount {
    using Clock = std::chrono::steady_clock;
    /** Buildings put down per account; later ones are refused. */
    static constexpr int kMaxPlacements = 32;
    /** Pets hatched per account; a later claim brings none. */
    static constexpr std::size_t kMaxHatched = 32;

    struct Research {
        int rlid = 0;  // the level reached, 0 before the first
        bool running = false;
        int number = 1;  // the units under way
        Clock::time_point finish;
    };
    struct Breeding {
        int upid = 0;     // the player's pet
        int partner = 0;  // the player's own partner pet; 0 with a friend's
        int targetuid = 0;
        int targetpiid = 0;
        Clock::time_point finish;
    };

    /** A research start [riid, count]: its next level's price is charged and its time runs. False when the
     *  research is under way already or has no next level the server knows. */
    bool startResearch(int riid, int count, Clock::time_point now);
    /** A research finish: the level is reached and `paidGems` (to finish early) charged, once. False when
     *  no research of that id is under way. */
    bool finishResearch(int riid, int paidGems);
    /** A breeding start; the price is charged unless `free`. False while another breeding is under way. */
    bool startBreeding(const Breeding& breeding, bool free, Clock::time_point now);
    /** A breeding finished early: with the player's own pet (`own`) its partner's cool-down ends, else the breeding's time. */
    void finishBreedingEarly(int upid, bool own, Clock::time_point now);
    /** A hatch claim for the pet `upid`: the hatched pet, once per breeding; nothing without one under way. */
    std::optional<LOADING::mUserPets::userPets> claimHatch(int upid, Clock::time_point now);
    /** A store order's claim: true the first time only. */
    bool claimOrder(int order);

    std::vector<LOADING::mUserBuilding::userBuilding> placed;  // the ones a later login shows
    int placements = 0;                                        // every one answered, shown or not
    bool visited = false;
    int tames = 0;
    int stage = 0;  // the tutorial stage last reported (the login's at first)
    int64_t coins = 0;  // gold coins and gems gained (spent below 0) since the server started
    int64_t gems = 0;
    std::map<int, Research> research;  // by research id
    std::optional<Breeding> breeding;
    std::map<int, Clock::time_point> cooldowns;  // by pet: the end of its love cool-down
    std::vector<LOADING::mUserPets::userPets> hatched;
    std::set<int> claimedOrders;
};

/** Game server thread only. */
class KeptAccounts {
public:
    using Clock = KeptAccount::Clock;

    /** The connection has logged in to the account `uid` (the account its login was sent); connections
     *  no longer open (`isOpen`) are forgotten here, so the sessions never outgrow the open connections. */
    KeptAccount& logIn(std::size_t conn, int uid, const std::function<bool(std::size_t)>& isOpen);
    /** The account the connection logged in to, when `uid` (a request's first word) names it; else
     *  null: the server acts for no other account and for none on a connection not logged in. */
    KeptAccount* actingFor(std::size_t conn, std::optional<int32_t> uid);
    /** The account's kept state; null before its first login. */
    const KeptAccount* find(int uid) const;

    /** The login values of an account with what it kept laid over them, for a login at `now`. */
    static engine::test::scripts::GameValues withKept(engine::test::scripts::GameValues values, const KeptAccount& kept,
                                                      Clock::time_point now);

private:
    std::map<std::size_t, int> _sessions;  // open game connection → account
    std::map<int, KeptAccount> _accounts;  // only accounts the login serves
};

}  // namespace demo
