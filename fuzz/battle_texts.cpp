// Fuzz target: the battle's global number-list texts (arena reward tiers, after-defeat offers) and the hit-effect lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Scene/FightScene/BattleTexts.h"
#include "Scene/FightScene/NormalAttack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<int> flat = BattleTexts::flatNumbers(text);
    for (int gain : {-1, 0, 1, 3, 1 << 30}) {
        const std::vector<int> tier = BattleTexts::rewardTier(flat, gain);
        if (!tier.empty() && tier.size() != 2) std::abort();
    }
    (void)BattleTexts::loseOffers(text);
    (void)AttackBase::hitEffectNames(text);
    return 0;
}
