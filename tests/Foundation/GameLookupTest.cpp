// Game lookup tests: resource, item, trait and guild names and icons, skill descriptions with their values and cooldown lines, research items, the friend-limit toast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/FriendManager.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "UI/ClewFont.h"
#include "UI/UiUtil.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/FrameDriver.h"
#include "support/harness/LogCapture.h"

namespace {

// One skill of form 101 (skill level 2) and form 102 (no "psidlevel"), both on skill 9.
// Placeholders left without a value stay in the text.
struct SkillTables {
    // The effects and intro strings are pasted unescaped into the JSON that load() writes, so
    // effects must be a complete JSON array and intro must be valid inside a JSON string. The
    // default intro holds four placeholders, which shows which slot a value lands in and which
    // stay unfilled.
    explicit SkillTables(std::string e = "[]", std::string i = "<$2>|<$3>|<$4>|<$5>", int cd = 2500)
        : effects(std::move(e)), intro(std::move(i)), cooldown(cd) {}
    std::string effects;
    std::string intro;
    int cooldown;
};

class GameLookupTest : public engine::test::EngineEnv {
protected:
    // The default tables are loaded here, so a test needs its own load() call only when it wants
    // other skill data.
    void SetUp() override {
        EngineEnv::SetUp();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frames().step();
        load(SkillTables{});
    }
    // The notices, the account, the time manager and the tables live in singletons. They are
    // cleared while the engine environment is still up, so that nothing a test added reaches the
    // next one.
    void TearDown() override {
        ClewFont::getInstance()->reset();
        AccountManager::clearAccountManager();
        TimeManager::clearTimeManager();
        ScDataManager::destroy();
        EngineEnv::TearDown();
    }

    // Rebuilds the whole data set, not just the skill. The old account and data manager are
    // dropped first, so nothing from earlier tables stays cached. Tests should fetch managers from
    // myAccount after this call, as CooldownLines does.
    void load(const SkillTables& skill) {
        AccountManager::clearAccountManager();
        ScDataManager::destroy();
        // FriendLimitShowsTheNoticeAtTheLimit depends on this limit of 2: one friend is below it,
        // two reach it.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":2}})");
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[
            {"iiid":3001,"itid":3006,"name":"ITEM_3001","icon":"item_3001.png"},
            {"iiid":3002,"itid":3006},{"iiid":3003,"itid":3006},{"iiid":3004,"itid":3006},{"iiid":3009,"itid":3006}]}})");
        // One research per level row; each row's first reward names an item.
        fixtures().json("res/sc/researchInfo.sc", R"({"s_researchInfo":{"researchInfo":[
            {"riid":851},{"riid":852},{"riid":853},{"riid":854},{"riid":855},{"riid":856}]}})");
        // Item 3003 is given by two rows, 8609 and 8521, while 4444 has no row in itemInfo. Both
        // are negative cases for the research lookup, so changing these ids changes what that test
        // proves.
        fixtures().json("res/sc/researchLevel.sc", R"({"s_researchLevel":{"researchLevel":[
            {"rlid":8522,"riid":851,"level":1,"get1id":3001},{"rlid":8608,"riid":852,"level":1,"get1id":3002},
            {"rlid":8609,"riid":853,"level":1,"get1id":3003},{"rlid":8521,"riid":854,"level":1,"get1id":3003},
            {"rlid":8600,"riid":855,"level":1,"get1id":4444},{"rlid":8550,"riid":856,"level":1,"get1id":3004}]}})");
        fixtures().json("res/sc/guildLevel.sc", R"({"s_guildLevel":{"exp":[0,100,300],"member":[10,20,30],"max":3}})");
        // Each icon is JSON text inside a JSON string and gets parsed a second time. Symbol 3 is
        // therefore valid in the outer file and breaks only in that inner parse, and symbol 4
        // parses but is an object instead of a list.
        fixtures().json("res/sc/guildSymbol.sc", R"({"s_symbol":{"symbol":[
            {"symbol":1,"required":0,"icon":"[\"a.png\",\"b.png\",\"c.png\"]"},
            {"symbol":2,"required":0,"icon":"[5,\"d.png\",\"e.png\"]"},
            {"symbol":3,"required":0,"icon":"[\"broken"},
            {"symbol":4,"required":0,"icon":"{\"a\":1}"}]}})");
        fixtures().json("res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[{"pcid":1}]}})");
        fixtures().json("res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[{"pbid":1,"pcid":1}]}})");
        // The rows link by id: pet to breed through pbid, breed to class through pcid, and pet to
        // skill through psid. Both pets share one skill and one intro, so any difference in their
        // text comes from psidlevel alone.
        fixtures().json("res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[
            {"piid":101,"pbid":1,"psid":9,"psidlevel":2,"skillintro":")" + skill.intro + R"("},
            {"piid":102,"pbid":1,"psid":9,"skillintro":")" + skill.intro + R"("}]}})");
        fixtures().json("res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[{"psid":9,"cooldown":)" +
                                                   std::to_string(skill.cooldown) + R"(,"icon":"","effect":)" +
                                                   skill.effects + "}]}}");
        fixtures().json("res/sc/petsMastery.sc", R"({"s_petsMastery":{"petsMastery":[{"pmid":71,"skillcd":500}]}})");
        // Loading has to follow the file writes above, and the account is created only once the
        // tables are in place.
        ScDataManager::getInstance()->loadLoadingSC();
        AccountManager::getInstance();
    }
};

TEST_F(GameLookupTest, ResourceAndItemNamesAndIcons) {
    // The expected names are text keys because the fixture supplies no text table. Ids 999 and
    // 3999 have no entry and must give empty strings, not a key or a default picture.
    struct Case {
        int id;
        std::string name, icon;
    } cases[] = {
        {1001, "TXT_BASE_GEMS", "icon_gems.png"}, {1003, "TXT_BASE_FOOD", "icon_foods.png"},
        {1005, "TXT_BASE_CHICKEN", "icon_energy.png"}, {1006, "TXT_BASE_EXP", "icon_exp.png"},
        {3001, "ITEM_3001", "item_3001.png"},  // the item's name is localized, its icon is not
        {999, "", ""}, {3999, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiUtil::getResourceName(c.id), c.name) << c.id;
        EXPECT_EQ(UiUtil::getResourceIconName(c.id), c.icon) << c.id;
    }
    // The ForId variants cover only the basic resources, so an item id that getResourceName
    // resolves gives nothing here.
    EXPECT_EQ(UiUtil::getResourceNameForId(3001), "");
    EXPECT_EQ(UiUtil::getResourceIconForId(3001), "");
    // The first argument decides whether there is a picture at all: 3000 and 3999 give one, 2000
    // and 4000 do not. The second is then looked up as any resource or item id, which is why 3000
    // with 1001 yields the gem icon.
    EXPECT_EQ(UiUtil::getIconImageStr(2000, 3001), "");
    EXPECT_EQ(UiUtil::getIconImageStr(3000, 1001), "icon_gems.png");
    EXPECT_EQ(UiUtil::getIconImageStr(3999, 3001), "item_3001.png");
    EXPECT_EQ(UiUtil::getIconImageStr(4000, 3001), "");
}

TEST_F(GameLookupTest, TraitNamesAndIcons) {
    // The position in this list is the trait number. Trait 3 is named wood but uses the picture
    // called soil, so the two columns can't be derived from each other.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"TXT_TRAIT_NONE", "icon_element_none.png"}, {"TXT_TRAIT_WATER", "icon_element_water.png"},
        {"TXT_TRAIT_FIRE", "icon_element_fire.png"}, {"TXT_TRAIT_WOOD", "icon_element_soil.png"}};
    for (int trait = 0; trait < 4; ++trait) {
        EXPECT_EQ(UiUtil::getTraitToName(trait), expected[static_cast<size_t>(trait)].first);
        EXPECT_EQ(UiUtil::geticonElement(trait), expected[static_cast<size_t>(trait)].second);
    }
    for (int trait : {-1, 4}) {
        EXPECT_EQ(UiUtil::getTraitToName(trait), "");
        EXPECT_EQ(UiUtil::geticonElement(trait), "");
    }
}

TEST_F(GameLookupTest, GuildLevelsCountThresholdsNotAbove) {
    // With thresholds 0, 100 and 300, an exp of 150 has two of them not above it and is level 2. A
    // negative exp has none, yet the result stays at level 1.
    const std::pair<int, int> levels[] = {{-5, 1}, {0, 1}, {99, 1}, {100, 2}, {150, 2}, {300, 3}, {5000, 3}};
    for (const auto& [exp, level] : levels) EXPECT_EQ(UiUtil::getGuildLevel(exp), level) << exp;
    // The reverse lookup reads the threshold at level minus one, so level 3 gives 300. Levels 0
    // and 4 lie outside the table and give 0.
    const std::pair<int, int> starts[] = {{1, 0}, {2, 100}, {3, 300}, {0, 0}, {4, 0}};
    for (const auto& [level, exp] : starts) EXPECT_EQ(UiUtil::getExpGuildLevel(level), exp) << level;
}

TEST_F(GameLookupTest, GuildBadgePictures) {
    // Only the first two list elements are considered, so c.png is left out. For symbol 2 they are
    // 5 and d.png; the number is skipped and e.png does not move up to replace it.
    EXPECT_EQ(UiUtil::getGuildPhoto(1), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(UiUtil::getGuildPhoto(2), std::vector<std::string>{"d.png"});  // of the first two, the texts
    EXPECT_TRUE(UiUtil::getGuildPhoto(4).empty());
    EXPECT_TRUE(UiUtil::getGuildPhoto(9).empty());
    // The log is emptied so that the parse error checked below can only come from symbol 3.
    logs().clear();
    EXPECT_TRUE(UiUtil::getGuildPhoto(3).empty());
    EXPECT_TRUE(logs().contains("json 出错"));
    // This call returns the icon text unparsed. Its argument is a symbol number and not a row
    // index: 2 gives symbol 2's text, while 0 gives that of symbol 1.
    EXPECT_EQ(UiUtil::getGuildPhotoByInt(0), R"(["a.png","b.png","c.png"])");
    EXPECT_EQ(UiUtil::getGuildPhotoByInt(2), R"([5,"d.png","e.png"])");
    EXPECT_EQ(UiUtil::getGuildPhotoByInt(9), "");
}

TEST_F(GameLookupTest, SkillValueTexts) {
    // Pet 101 has skill level 2, so the second element of each value list is used. Divisions drop
    // the fraction: 2550 hundredths show as 25, and a stop-wait of 1500 shows as 1. In the last
    // case the values are 2, 4, 6, 8% and 10; four placeholders take the first four.
    struct Case {
        const char* what;
        std::string effects;
        int piid;
        std::string text;
    } cases[] = {
        {"heal mode 0 in hundredths", R"([{"unkey":"PETS_SKILL_TYPE_HEAL","mode1":0,"value1":[1,2550]}])", 101, "25|<$3>|<$4>|<$5>"},
        {"stop-wait above 1000 in seconds", R"([{"unkey":"PETS_SKILL_TYPE_STOP_ATTACKWAIT","mode1":0,"value1":[0,1500]}])", 101, "1|<$3>|<$4>|<$5>"},
        {"stop-wait up to 1000 as it is", R"([{"unkey":"PETS_SKILL_TYPE_STOP_ATTACKWAIT","mode1":0,"value1":[0,800]}])", 101, "800|<$3>|<$4>|<$5>"},
        {"percentage", R"([{"unkey":"PETS_SKILL_TYPE_DODGE","mode1":1,"value1":[5,15]}])", 101, "15%|<$3>|<$4>|<$5>"},
        {"percentage stop-wait second value", R"([{"unkey":"PETS_SKILL_TYPE_STOP_ATTACKWAIT","mode1":0,"value1":[0,10],"mode2":1,"value2":[0,3000]}])", 101, "10|3%|<$4>|<$5>"},
        {"percentage stop-wait first value follows the second", R"([{"unkey":"PETS_SKILL_TYPE_STOP_ATTACKWAIT","mode1":1,"value1":[0,4000],"mode2":0,"value2":[0,2000]}])", 101, "4%|2|<$4>|<$5>"},
        {"one element at every level", R"([{"unkey":"X","mode1":0,"value1":[42]}])", 101, "42|<$3>|<$4>|<$5>"},
        {"no skill level takes the first", R"([{"unkey":"X","mode1":0,"value1":[10,20]}])", 102, "10|<$3>|<$4>|<$5>"},
        {"empty lists give no text", R"([{"unkey":"X","mode1":0,"value1":[],"mode2":0,"value2":[]},{"unkey":"X","mode1":0,"value1":[3,4]}])", 101, "4|<$3>|<$4>|<$5>"},
        {"values in order, left over ones dropped", R"([{"unkey":"X","mode1":0,"value1":[1,2],"mode2":0,"value2":[3,4]},{"unkey":"X","mode1":0,"value1":[5,6],"mode2":1,"value2":[7,8]},{"unkey":"X","mode1":0,"value1":[9,10]}])", 101, "2|4|6|8%"},
    };
    for (const Case& c : cases) {
        load(SkillTables(c.effects));
        EXPECT_EQ(UiUtil::getSkillInfo(c.piid), c.text) << c.what;
    }
}

TEST_F(GameLookupTest, MissingPlaceholdersPassTheirValueOn) {
    // Values go to the placeholders that exist, in rising order. The text has no <$3>, so 22 moves
    // on to <$4>, 33 finds no place, and both occurrences of <$2> receive 11.
    load(SkillTables(R"([{"unkey":"X","mode1":0,"value1":[1,11]},{"unkey":"X","mode1":0,"value1":[2,22]},{"unkey":"X","mode1":0,"value1":[3,33]}])",
                     "Hit <$2> then <$4>, <$2> again"));
    EXPECT_EQ(UiUtil::getSkillInfo(101), "Hit 11 then 22, 11 again");
    EXPECT_EQ(UiUtil::getSkillInfo(999), "");
    EXPECT_EQ(UiUtil::getPetSkillInfo(999), "");
}

TEST_F(GameLookupTest, CooldownLines) {
    load(SkillTables(R"([{"unkey":"X","mode1":0,"value1":[1,11]}])", "Hit <$2>", 2500));
    EXPECT_EQ(UiUtil::getPetSkillInfo(101), "Hit 11\nTXT_SKILL_COOLDOWN: 2TXT_BASE_TIME_SECONDS1");

    PetsManager* pets = myAccount->getPetsManager();
    auto* mine = new ZQMyPetBreedInfo();
    // The owned pet takes its table links from the row of pet 101, so it shares that pet's skill,
    // level and intro.
    mine->copyLinks(pets->getPetBreedInfoForPiid(101));
    mine->setUpid(5);
    mine->setMasteryslots({71});
    pets->addMyPetBreedInfoForPet(mine);
    // The test gives up its own reference after handing the pet over; the lookup of upid 5 below
    // relies on the manager still having it.
    mine->release();
    // The base cooldown of 2500 shows as 2 whole seconds, and mastery 71 takes off 500
    // milliseconds, giving 1.5. Subtracting before cutting to seconds would give 2 instead.
    EXPECT_EQ(UiUtil::getMyPetSkillInfo(5), "Hit 11\nTXT_SKILL_COOLDOWN: 1.5TXT_BASE_TIME_SECONDS1");
    EXPECT_EQ(UiUtil::getMyPetSkillInfo(6), "");
}

TEST_F(GameLookupTest, ResearchItemsComeFromTheResearchLevelsOfThePlayer) {
    ResearchManager* research = myAccount->getPResearchManager();
    // The player holds researches 851 to 855 at their rows; 856 (item 3004) is not researched.
    const std::pair<int, int> held[] = {{851, 8522}, {852, 8608}, {853, 8609}, {854, 8521}, {855, 8600}};
    for (const auto& [riid, rlid] : held) {
        research->setBreakUpResearchInfoLevelForRiid(riid);
        ZQResearchInfoLevel* record = research->getResearchInfoLevelForRiid(riid);
        ASSERT_NE(record, nullptr) << riid;
        // The record's row id is set before createResearchInfoLevel receives the record, so each
        // research ends up at the row listed in held.
        record->setRlid(rlid);
        research->createResearchInfoLevel(record);
    }
    // The accepted level ids run from 8522 to 8608, both included. Rows 8521 and 8609 sit one step
    // outside, so an off-by-one at either end makes item 3003 fail.
    const struct {
        int iid;
        bool fromResearch;
    } cases[] = {
        {3001, true},   // level 8522, the first id
        {3002, true},   // level 8608, the last id
        {3003, false},  // only levels 8609 and 8521, outside the ids
        {3004, false},  // a level gives it, but the player has no record there
        {3009, false},  // no level gives it
        {4444, false},  // a level gives it, but the item manager knows no such item
    };
    for (const auto& c : cases) EXPECT_EQ(UiUtil::unlockReserchItem(c.iid), c.fromResearch) << c.iid;
}

TEST_F(GameLookupTest, FriendLimitShowsTheNoticeAtTheLimit) {
    FriendManager* friends = myAccount->getPFriendManager();
    auto add = [&](int fuid) {
        auto* f = new ZQFriend();
        f->setFuid(fuid);
        friends->addFriendForFriend(f);
    };
    add(1);
    // The result is true while there is still room for a friend and false once the limit is
    // reached, so callers must read it as permission to add. Only the false case shows a notice.
    EXPECT_TRUE(UiUtil::isFriendsNumMax());
    EXPECT_EQ(ClewFont::getInstance()->getShownNotices().size(), 0);
    add(2);
    EXPECT_FALSE(UiUtil::isFriendsNumMax());
    // This must be an ASSERT, because the next statement reads notice 0 and can't run on an empty
    // list.
    ASSERT_EQ(ClewFont::getInstance()->getShownNotices().size(), 1);
    auto* text = dynamic_cast<engine::Label*>(
        ClewFont::getInstance()->getShownNotices().at(0)->getChildByName(ClewFont::kTextName));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "TXT_ADD_FRIEND_MY_MAX");
    EXPECT_EQ(text->getColor(), engine::Color3B(255, 0, 0));
}

}  // namespace
