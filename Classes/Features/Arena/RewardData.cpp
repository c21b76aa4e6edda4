// RewardData: holding the tiers of a place.
#include "Features/Arena/RewardData.h"

#include <climits>
#include <cstdlib>
#include <utility>

// Gives back the one reference taken on each tier in setResourceVector.
RewardData::~RewardData() {
    for (ResourceData* r : _resources) r->release();
}

// The new tiers are retained into a separate list before the old ones are released, so a tier in
// both lists survives the exchange.
void RewardData::setResourceVector(const std::vector<ResourceData*>& resources) {
    std::vector<ResourceData*> kept;
    for (ResourceData* r : resources) {
        if (r == nullptr) continue;
        r->retain();
        kept.push_back(r);
    }
    for (ResourceData* r : _resources) r->release();
    _resources = std::move(kept);
}

// Parsing stops at the first non-digit, so "12abc" gives 12, and "99999999999" gives INT_MAX.
int arena::readDecimal(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
