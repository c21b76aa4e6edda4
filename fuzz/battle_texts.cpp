// Fuzz target: the battle's global number-list texts (arena reward tiers, after-defeat offers), the hit-effect lists and the daily reward-level texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "Features/WorldMap/DailyTask.h"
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
    // One pair per array element that is a text of exactly two comma-separated parts, counted apart.
    std::size_t wellFormed = 0;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (!doc.HasParseError() && doc.IsArray()) {
        for (const auto& e : doc.GetArray()) {
            if (!e.IsString()) continue;
            const std::string item(e.GetString(), e.GetStringLength());
            const std::size_t comma = item.find(',');
            wellFormed += comma != std::string::npos && item.find(',', comma + 1) == std::string::npos;
        }
    }
    if (DailyTask::parseRewards(text).size() != wellFormed) std::abort();
    return 0;
}
