// VIP settings: records of a level with their display lines, the held level following the account, bad levels and entries, the top level.
#include <gtest/gtest.h>

#include "Model/GameFunctionManager.h"
#include "Model/VipSettingManager.h"
#include "ProgressTestEnv.h"

namespace model_test {
namespace {

// Fixture whose SetUp gives each test the same small tables, so the expected numbers in the tests
// can be traced back to the rows loaded here.
class VipSettingTest : public ProgressEnv {
protected:
    void SetUp() override {
        ProgressEnv::SetUp();
        // Function 6102 has no text of its own and 6103's text holds no <$1>, so both fallbacks
        // can be told from a filled line. In the building rows the highest level of btid 2034 is 4
        // and stands neither first nor last, while btid 2021 has a higher 9 that must not count.
        load({rows("gameFunction.sc", "gameFunction",
                   R"({"gfid":6101,"unkey":"FUNCTION_ARENA_DALIY_NUMBER","viptips":"TXT_VIP_ARENA"},
                      {"gfid":6102,"unkey":"FUNCTION_CHICKEN_MAX_VIP_ADD","viptips":""},
                      {"gfid":6103,"unkey":"FUNCTION_HELP_FEED_PET","viptips":"TXT_VIP_FEED"})"),
              texts(R"("TXT_VIP_ARENA":"<$1> more fights, <$1> a day","TXT_OWN":"Energy +<$1>","TXT_VIP_FEED":"Feed")"),
              {"res/sc/vipSetting.sc", R"({"s_vipSetting":{
                  "1":[{"gfid":6101,"value":3,"sort":2,"viptips":""},
                       {"gfid":6102,"value":10,"sort":1,"viptips":"TXT_OWN"},
                       {"gfid":6102,"value":4,"sort":0,"viptips":""}],
                  "2":[{"gfid":6101,"value":5,"sort":1,"viptips":""}],
                  "3":{"gfid":6101},
                  "4":[7,"x",{"gfid":"6101","value":2.5,"sort":null,"viptips":12},{"gfid":6103,"value":1}]}})"},
              rows("building.sc", "building",
                   R"({"buildingid":1,"btid":2034,"level":1},{"buildingid":2,"btid":2034,"level":4},
                      {"buildingid":3,"btid":2021,"level":9},{"buildingid":4,"btid":2034,"level":2})")});
    }
};

struct Expect {
    int gfid;
    int value;
    int sort;
    // Compared with the finished line, after the text lookup and the filling in of the value.
    const char* tips;
};

// Compares by position, so the order of the records is part of what is checked.
void expectSettings(const std::vector<ZQVipSetting*>& got, const std::vector<Expect>& want, const char* what) {
    // A size mismatch returns from this helper only, before the loop could index past the shorter
    // list. The caller goes on, so its releases still run.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i]->getGfid(), want[i].gfid) << what << " #" << i;
        EXPECT_EQ(got[i]->getValue(), want[i].value) << what << " #" << i;
        EXPECT_EQ(got[i]->getSort(), want[i].sort) << what << " #" << i;
        EXPECT_EQ(got[i]->getViptips(), want[i].tips) << what << " #" << i;
    }
}

TEST_F(VipSettingTest, RecordsOfALevelTakeTheirTextOrTheFunctionsWithTheValueFilledIn) {
    account();
    VipSettingManager vip;
    struct Case {
        int level;
        std::vector<Expect> want;
    };
    // Records keep the order of the table: level 1 comes out with sorts 2, 1, 0. In level 4 the
    // entry whose fields all have the wrong kind still yields a record of zeros, while 6103 lacks
    // sort and viptips and so gets 0 and the function's text.
    const std::vector<Case> cases = {
        {1,
         {{6101, 3, 2, "3 more fights, 3 a day"},  // empty own key: the function's text, every <$1> filled
          {6102, 10, 1, "Energy +10"},             // own key wins
          {6102, 4, 0, ""}}},                      // both keys empty: no line
        {2, {{6101, 5, 1, "5 more fights, 5 a day"}}},
        {3, {}},                                   // an entry that is not an array
        {4, {{0, 0, 0, ""}, {6103, 1, 0, "Feed"}}},  // non-objects skipped, wrong kinds read as absent
        {0, {}},
        {-1, {}},
        {99, {}},
    };
    for (const Case& c : cases) {
        std::vector<ZQVipSetting*> got = vip.getVipSettingForIdx(c.level);
        expectSettings(got, c.want, ("level " + std::to_string(c.level)).c_str());
        for (ZQVipSetting* s : got) s->release();  // the caller owns them
    }
}

TEST_F(VipSettingTest, TheHeldListFollowsTheAccountsLevelWhateverLevelIsAsked) {
    ZQAccount& me = *account();
    VipSettingManager& vip = *me.getPVipSettingManager();
    // The account's level has not been set in this test yet. Level 2 has one entry in the table,
    // hence size 1.
    EXPECT_EQ(vip.getVipSettingForVip(2).size(), 1u) << "an empty list is first built for the level asked";
    me.setVip(1);
    // Level 5 has no entries, so getting level 1's three records shows that the account's level
    // decides and the argument does not.
    expectSettings(vip.getVipSettingForVip(5), {{6101, 3, 2, "3 more fights, 3 a day"},
                                                {6102, 10, 1, "Energy +10"},
                                                {6102, 4, 0, ""}},
                   "level 1 held");
    // Level 1 lists 6102 twice, with values 10 and 4. The one earlier in the table is found.
    EXPECT_EQ(vip.getVipSettingForGfid(2, 6102)->getValue(), 10) << "the first setting of a function";
    EXPECT_EQ(vip.getVipSettingForGfid(1, 6103), nullptr);
    // The change of level must replace the held list: 6101 goes from 3 to 5, and 6102, which only
    // level 1 lists, is no longer found.
    me.setVip(2);
    EXPECT_EQ(vip.getVipSettingForGfid(7, 6101)->getValue(), 5);
    EXPECT_EQ(vip.getVipSettingForGfid(7, 6102), nullptr);
    // A level without entries has to empty the list. If the records of level 2 stayed, 6101 would
    // still be found.
    me.setVip(99);
    EXPECT_EQ(vip.getVipSettingForGfid(99, 6101), nullptr) << "no entries for the level";
}

TEST_F(VipSettingTest, OpeningTheFunctionsOfTheHeldLevel) {
    ZQAccount& me = *account();
    GameFunctionManager& functions = *me.getPGameFunctionManager();
    me.setVip(2);
    // Level 2 lists 6101 alone, so that function opens and is marked new, while 6102 and 6103 stay
    // closed.
    me.getPVipSettingManager()->setVipSettingForGameFunction(2);
    EXPECT_TRUE(functions.getUserGameFunctionForGfid(6101)->isOpen());
    EXPECT_EQ(functions.getUserGameFunctionForGfid(6101)->getNew(), 1);
    EXPECT_FALSE(functions.getUserGameFunctionForGfid(6102)->isOpen());
    EXPECT_FALSE(functions.getUserGameFunctionForGfid(6103)->isOpen());
}

TEST_F(VipSettingTest, TheTopLevelIsTheGemTreesHighest) {
    // The highest of levels 1, 4 and 2 among the btid 2034 rows; the 9 belongs to btid 2021.
    EXPECT_EQ(VipSettingManager().getVipMax(), 4);
    // Replaces the building rows with one of another btid, so the maximum falls back to 0 and not
    // to that row's 9.
    load({rows("building.sc", "building", R"({"buildingid":3,"btid":2021,"level":9})")});
    EXPECT_EQ(VipSettingManager().getVipMax(), 0) << "no gem-tree row";
}

}  // namespace
}  // namespace model_test
