// The demo server's kept accounts: research, breeding, orders and balances, and the logins they are laid over.
#include "demo/KeptAccounts.h"

#include "demo/AccountLists.h"
#include "demo/DemoServer.h"

#include <algorithm>
#include <climits>
#include <string>

namespace demo {
namespace {

namespace scripts = engine::test::scripts;
using Clock = KeptAccount::Clock;

struct ResearchLevel {
    int riid;
    int rlid;
    int seconds;
    int coins;  // its price in gold coins
};

// The research levels of the generated tables, in level order per research.
constexpr ResearchLevel kResearchLevels[] = {
    {DemoData::kResearch, DemoData::kResearchFirstLevel, DemoData::kResearchSeconds, DemoData::kResearchPrice},
    {DemoData::kResearch, DemoData::kResearchSecondLevel, DemoData::kResearchSecondSeconds, 0},
    {TutorialData::kFreeResearch, TutorialData::kFreeResearchFirstLevel, TutorialData::kFreeResearchSeconds, 0},
};

// The level after `rlid` (0: before the first) of the research; null at its top or for a research not known.
const ResearchLevel* nextLevel(int riid, int rlid) {
    bool passed = rlid == 0;
    for (const ResearchLevel& level : kResearchLevels) {
        if (level.riid != riid) continue;
        if (passed) return &level;
        passed = level.rlid == rlid;
    }
    return nullptr;
}

// A client's count of research units, bounded so that no price or time it multiplies overflows.
int64_t units(int count) { return std::clamp<int64_t>(count, 1, 1440); }

int clampedInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The whole seconds from `now` to `at` (below 0 once passed), rounded up: a login never shows a count-down short.
int64_t secondsUntil(Clock::time_point at, Clock::time_point now) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at - now).count();
    return left > 0 ? (left + 999) / 1000 : left / 1000;
}

// Adds to what the account gained or spent, held far inside int64 whatever a client repeats.
void change(int64_t& kept, int64_t by) {
    constexpr int64_t kBound = int64_t{1} << 40;
    kept = std::clamp<int64_t>(kept + by, -kBound, kBound);
}

// A balance with what the account gained or spent, never below 0.
int balance(int base, int64_t change) { return clampedInt(std::max<int64_t>(0, static_cast<int64_t>(base) + change)); }

std::string loveQueue(const KeptAccount::Breeding& b, int finishtime) {
    return R"({"love":{"upid":)" + std::to_string(b.upid) + R"(,"targetuid":)" + std::to_string(b.targetuid) +
           R"(,"targetpiid":)" + std::to_string(b.targetpiid) + R"(,"hatchpiid":)" + std::to_string(DemoData::kHatchedForm) +
           R"(,"rate":")" + DemoData::kLoveRate + R"(","finishtime":)" + std::to_string(finishtime) + "}}";
}

}  // namespace

bool KeptAccount::startResearch(int riid, int count, Clock::time_point now) {
    Research& r = research[riid];
    const ResearchLevel* next = r.running ? nullptr : nextLevel(riid, r.rlid);
    if (next == nullptr) {
        if (!r.running && r.rlid == 0) research.erase(riid);  // a research the server does not know stays unkept
        return false;
    }
    const int64_t n = units(count);
    change(coins, -next->coins * n);
    r.running = true;
    r.number = static_cast<int>(n);
    r.finish = now + std::chrono::seconds(next->seconds * n);
    return true;
}

bool KeptAccount::finishResearch(int riid, int paidGems) {
    const auto it = research.find(riid);
    if (it == research.end() || !it->second.running) return false;
    Research& r = it->second;
    if (const ResearchLevel* next = nextLevel(riid, r.rlid)) r.rlid = next->rlid;
    r.running = false;
    r.number = 1;
    change(gems, -std::max(0, paidGems));
    return true;
}

bool KeptAccount::startBreeding(const Breeding& started, bool free, Clock::time_point now) {
    if (breeding) return false;
    breeding = started;
    breeding->finish = now + std::chrono::seconds(DemoData::kLoveSeconds);
    if (started.partner != 0) cooldowns[started.partner] = now + std::chrono::seconds(DemoData::kLoveCooldown);
    if (!free) change(coins, -DemoData::kLovePrice);
    return true;
}

void KeptAccount::finishBreedingEarly(int upid, bool own, Clock::time_point now) {
    if (own) {
        cooldowns.erase(upid);
    } else if (breeding && breeding->upid == upid) {
        breeding->finish = std::min(breeding->finish, now);
    }
}

std::optional<LOADING::mUserPets::userPets> KeptAccount::claimHatch(int upid, Clock::time_point now) {
    if (!breeding || breeding->upid != upid || hatched.size() >= kMaxHatched) return std::nullopt;
    breeding.reset();
    cooldowns[upid] = now + std::chrono::seconds(DemoData::kLoveCooldown);
    LOADING::mUserPets::userPets pet = hatchedPets().petlist(0);
    pet.set_upid(DemoData::kHatchedUpid + static_cast<int>(hatched.size()));
    hatched.push_back(pet);
    return pet;
}

bool KeptAccount::claimOrder(int order) {
    if (order != DemoData::kStoreOrder || !claimedOrders.insert(order).second) return false;
    change(gems, DemoData::kStoreGems);
    return true;
}

KeptAccount& KeptAccounts::logIn(std::size_t conn, int uid, const std::function<bool(std::size_t)>& isOpen) {
    for (auto it = _sessions.begin(); it != _sessions.end();) {
        it = it->first != conn && !isOpen(it->first) ? _sessions.erase(it) : std::next(it);
    }
    _sessions[conn] = uid;
    return _accounts[uid];
}

KeptAccount* KeptAccounts::actingFor(std::size_t conn, std::optional<int32_t> uid) {
    const auto session = _sessions.find(conn);
    if (session == _sessions.end() || !uid || *uid != session->second) return nullptr;
    return &_accounts[session->second];
}

const KeptAccount* KeptAccounts::find(int uid) const {
    const auto it = _accounts.find(uid);
    return it != _accounts.end() ? &it->second : nullptr;
}

scripts::GameValues KeptAccounts::withKept(scripts::GameValues v, const KeptAccount& kept, Clock::time_point now) {
    // Server times of this login: its clock starts at the server time it sends.
    const auto at = [&](Clock::time_point when) { return clampedInt(v.serverTime + secondsUntil(when, now)); };
    v.userInfo.set_gcoin(balance(v.userInfo.gcoin(), kept.coins));
    v.userInfo.set_gems(balance(v.userInfo.gems(), kept.gems));
    lists::editList<LOADING::mUserResearch>(v, 391692, [&](LOADING::mUserResearch& list) {
        for (auto& row : *list.mutable_researchlist()) {
            const auto it = kept.research.find(row.riid());
            if (it == kept.research.end()) continue;
            const KeptAccount::Research& r = it->second;
            row.set_rlid(std::max(row.rlid(), r.rlid));
            row.set_state(r.running ? 1 : 0);
            row.set_finishtime(r.running ? at(r.finish) : 0);
            row.set_number(r.number);
        }
    });
    lists::editList<LOADING::mUserPets>(v, 391691, [&](LOADING::mUserPets& pets) {
        for (auto& pet : *pets.mutable_petlist()) {
            const bool breeding = kept.breeding && (pet.upid() == kept.breeding->upid || pet.upid() == kept.breeding->partner);
            if (breeding) pet.set_state(1);
            if (const auto cooldown = kept.cooldowns.find(pet.upid()); cooldown != kept.cooldowns.end() && cooldown->second > now) {
                pet.set_lovetime(at(cooldown->second));
            }
        }
        for (const auto& pet : kept.hatched) *pets.add_petlist() = pet;
    });
    if (kept.breeding) {
        lists::replaceList(v, 391703,
                           engine::test::BodyWriter().u32(1).text(loveQueue(*kept.breeding, at(kept.breeding->finish))).take());
    }
    return v;
}

}  // namespace demo
