// The battle's global number-list texts under hostile input.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "Scene/FightScene/BattleTexts.h"

namespace {

// A string in the array is taken whole or dropped whole: "1,x,3" adds nothing, not even its 1 and
// 3, while the string after it still counts. flatNumbers joins strings of different lengths, so
// "1,2" and "3,4,5" give five numbers. loseOffers wants exactly three in a string, so only the
// second becomes an offer.
TEST(BattleTextsTest, HostileTextsCountAsAbsentPieceByPiece) {
    struct Case {
        const char* text;
        std::vector<int> flat;
        std::vector<std::array<int, 3>> offers;
        const char* why;
    } cases[] = {
        {R"(["1,1001,5","3,1001,10"])", {1, 1001, 5, 3, 1001, 10}, {{1, 1001, 5}, {3, 1001, 10}}, "well formed"},
        {R"({"a":"1,2,3"})", {}, {}, "not an array"},
        {R"("1,2,3")", {}, {}, "a string document"},
        {R"([1,2,3,["4,5,6"],"7,8,9"])", {7, 8, 9}, {{7, 8, 9}}, "elements that are not strings"},
        {R"(["1,x,3","4,5,6"])", {4, 5, 6}, {{4, 5, 6}}, "a piece that is not a number"},
        {R"(["1, 2,3","1,,3","1,2,3,","1,2 ,3"])", {1, 2, 3}, {{1, 2, 3}}, "a leading blank passes, empty pieces and trailing blanks do not"},
        {R"(["1,2","3,4,5"])", {1, 2, 3, 4, 5}, {{3, 4, 5}}, "fewer than three numbers"},
        {R"(["1,2,3,4"])", {1, 2, 3, 4}, {}, "more than three numbers"},
        {R"(["2147483648,1,1","-2147483648,1,1"])", {INT_MIN, 1, 1}, {{INT_MIN, 1, 1}}, "beyond int"},
        {"", {}, {}, "empty"},
        {"[1,1001", {}, {}, "not JSON"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleTexts::flatNumbers(c.text), c.flat) << c.why;
        std::vector<std::array<int, 3>> offers;
        for (const auto& o : BattleTexts::loseOffers(c.text)) offers.push_back({o.defeats, o.type, o.amount});
        EXPECT_EQ(offers, c.offers) << c.why;
    }
}

// The flat list is read in threes: threshold, type, amount. A gain of 2 has passed 1 but not 3 and
// gets {1001, 5}; below the first threshold the result is empty.
TEST(BattleTextsTest, TierIsTheLastThresholdReached) {
    const std::vector<int> flat = {1, 1001, 5, 3, 1001, 10};
    struct Case { int gain; std::vector<int> tier; } cases[] = {
        {INT_MIN, {}}, {0, {}}, {1, {1001, 5}}, {2, {1001, 5}}, {3, {1001, 10}}, {INT_MAX, {1001, 10}}};
    for (const Case& c : cases) EXPECT_EQ(BattleTexts::rewardTier(flat, c.gain), c.tier) << c.gain;
    EXPECT_TRUE(BattleTexts::rewardTier({1, 1001}, 5).empty()) << "no whole triple";
    // The tail 2, 7 has no amount, so it is ignored although a gain of 5 would reach its
    // threshold.
    EXPECT_EQ(BattleTexts::rewardTier({1, 1001, 5, 2, 7}, 5), (std::vector<int>{1001, 5})) << "a broken last triple";
}

}  // namespace
