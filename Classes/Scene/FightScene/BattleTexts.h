// BattleTexts: the battle's tunable global texts read as lists of numbers (arena reward tiers, after-defeat offers).
#pragma once

#include <string>
#include <vector>

namespace BattleTexts {

/** The log line of a text that is not JSON. */
inline constexpr const char* kJsonErrorLog = "json 出错";

/**
 * The JSON array of "a,b,c" strings read as one flat list of integers, for the reward tiers.
 * Elements that are not strings, or whose pieces are not whole numbers within int, are skipped
 * whole so that the triples stay aligned. A text that is not JSON logs kJsonErrorLog; any other
 * document than an array gives an empty list.
 */
std::vector<int> flatNumbers(const std::string& text);

struct LoseOffer {
    int defeats = 0;
    int type = 0;
    int amount = 0;
};
/** The after-defeat offers: each string element of exactly three whole numbers, in order; the
 *  rest is skipped. Not JSON, or not an array: none. */
std::vector<LoseOffer> loseOffers(const std::string& text);

/** (type, amount) of the last triple (threshold, type, amount) whose threshold is at most
 *  `gain`; empty below the first threshold or without a whole triple. */
std::vector<int> rewardTier(const std::vector<int>& flat, int gain);

}  // namespace BattleTexts
