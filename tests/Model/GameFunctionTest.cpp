// Game-function tests: the catalogue copy, lookups by id and key, locking at login, opening with the new badge.
#include <gtest/gtest.h>

#include "Model/GameFunctionManager.h"
#include "ModelTestEnv.h"

namespace model_test {
namespace {

using GameFunctionTest = ModelEnv;

// Checks how GameFunctionManager keeps one user record for each catalogue row, linked to that row
// and locked at first, with state -1 and no badge. Lookups by id or key return these records;
// opening one changes its state and badge, and initGameFunction() locks them all again. Setting a
// new catalogue changes which records exist, so pointers fetched earlier should not be used after
// it.
TEST_F(GameFunctionTest, EveryFunctionStartsLockedAndLinkedToItsRow) {
    GameFunctionManager& functions = *account()->getPGameFunctionManager();
    const auto users = functions.getUserGameFunctionVector();
    ASSERT_EQ(users.size(), 3u);
    const std::vector<int> order = {6001, 6002, 6003};
    for (std::size_t i = 0; i < users.size(); ++i) {
        EXPECT_EQ(users[i]->getGfid(), order[i]);
        EXPECT_EQ(users[i]->getState(), -1);
        EXPECT_EQ(users[i]->getNew(), 0);
        EXPECT_FALSE(users[i]->isOpen());
        ASSERT_NE(users[i]->getGameFunction(), nullptr);
        EXPECT_EQ(users[i]->getGameFunction()->getGfid(), order[i]);
    }
    const ZQGameFunction& fusion = *functions.getGameFunctionScVector().front();
    EXPECT_EQ(fusion.getUnkey(), "FUNCTION_FUSION");
    EXPECT_EQ(fusion.getTarget(), "TXT_FUSION_TIP");
    EXPECT_EQ(fusion.getShow(), 1);
    EXPECT_EQ(fusion.getViptips(), "TXT_V1");
}

TEST_F(GameFunctionTest, LookupsMatchWholeKeysAndKnownIds) {
    GameFunctionManager& functions = *account()->getPGameFunctionManager();
    // A 0 stands for a null result. The whole key must match, case included: FUNCTION_FUS begins
    // two known keys yet finds neither, and a trailing space fails as well.
    const std::vector<std::pair<const char*, int>> keys = {
        {"FUNCTION_FUSION", 6001}, {"FUNCTION_FUSION2", 6002}, {"FUNCTION_ARENA", 6003},
        {"FUNCTION_FUSION ", 0},   {"FUNCTION_FUS", 0},        {"function_arena", 0}, {"", 0},
    };
    for (const auto& [key, gfid] : keys) {
        ZQUserGameFunction* user = functions.getUserGameFunctionForUnkey(key);
        EXPECT_EQ(user ? user->getGfid() : 0, gfid) << key;
    }
    for (int gfid : {6001, 6003}) EXPECT_EQ(functions.getUserGameFunctionForGfid(gfid)->getGfid(), gfid);
    for (int gfid : {0, -1, 6004}) EXPECT_EQ(functions.getUserGameFunctionForGfid(gfid), nullptr) << gfid;
}

TEST_F(GameFunctionTest, OpeningSetsTheBadgeAgainAndLoginLocksAll) {
    GameFunctionManager& functions = *account()->getPGameFunctionManager();
    ZQUserGameFunction& arena = *functions.getUserGameFunctionForUnkey("FUNCTION_ARENA");
    functions.setBreakUpGameFunctionForGfid(6003);
    EXPECT_TRUE(arena.isOpen());
    EXPECT_EQ(arena.getNew(), 1);
    arena.setNew(0);  // the new mark acknowledged
    // The badge is set by the call itself, not by the change from locked to open.
    functions.setBreakUpGameFunctionForGfid(6003);
    EXPECT_EQ(arena.getNew(), 1) << "opening an open function badges it again";
    functions.setBreakUpGameFunctionForGfid(7000);  // no record: nothing

    functions.initGameFunction();
    // Walks the manager's whole list, so the check also covers the functions that were not opened
    // above.
    for (ZQUserGameFunction* user : functions.getUserGameFunctionVector()) {
        EXPECT_EQ(user->getState(), -1);
        EXPECT_EQ(user->getNew(), 0);
    }
}

TEST_F(GameFunctionTest, ReplacingTheCatalogueRelinksTheUserRecords) {
    GameFunctionManager& functions = *account()->getPGameFunctionManager();
    auto* arena = new ZQGameFunction();
    arena->setGfid(6003);
    arena->setUnkey("FUNCTION_ARENA");
    // The user records follow the new list: 6003 now points at this row, and 6001, which has no
    // row any more, is no longer found.
    functions.setGameFunctionScVector({arena});
    EXPECT_EQ(functions.getUserGameFunctionForGfid(6003)->getGameFunction(), arena);
    EXPECT_EQ(functions.getUserGameFunctionForGfid(6001), nullptr) << "its row is gone";
    EXPECT_EQ(functions.getUserGameFunctionForUnkey("FUNCTION_FUSION"), nullptr);
}

TEST_F(GameFunctionTest, AnEmptyTableGivesNoFunctions) {
    // The tables have to go before the manager is built. The account's own manager is not used, as
    // it may already hold rows copied from them.
    ScDataManager::destroy();
    GameFunctionManager functions;
    EXPECT_TRUE(functions.getUserGameFunctionVector().empty());
    EXPECT_EQ(functions.getUserGameFunctionForUnkey("FUNCTION_ARENA"), nullptr);
}

}  // namespace
}  // namespace model_test
