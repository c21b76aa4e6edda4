// Rules derived from table rows: levels from experience, time windows and order, weighted tips, packed texts.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/GameData.h"
#include "support/harness/LogCapture.h"

namespace {

using namespace GameData;

// Checks the small rules that table rows work out from their own fields, without loading a table
// file. The tests fill rows by hand, call their methods and compare the answers, often with cases
// placed on both sides of a limit. No state passes from one test to another, so a row rule can be
// changed and its test adjusted alone. Several rules that look alike differ in whether a limit
// itself counts, and the cases pin that down.
TEST(TableRules, PlayerAndGuildLevelsFromExperience) {
    s_userLevel player;
    s_guildLevel guild;
    // Both tables get the same thresholds, but a player has to exceed one while a guild only has
    // to reach it: at 100 the player is still level 1 and the guild already level 2. Negative
    // experience gives level 1, and the number of thresholds, here 3, is the highest level.
    player.userLevel = guild.exp = {0, 100, 300};
    const struct {
        int32_t exp;
        int playerLevel;
        int guildLevel;
    } cases[] = {
        {-5, 1, 1}, {0, 1, 1}, {1, 1, 1}, {100, 1, 2}, {101, 2, 2}, {150, 2, 2}, {300, 2, 3}, {301, 3, 3}, {5000, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(player.levelForExp(c.exp), c.playerLevel) << c.exp;
        EXPECT_EQ(guild.levelForExp(c.exp), c.guildLevel) << c.exp;
    }
    // Without thresholds the level is 1, however large the experience.
    const s_userLevel empty;
    EXPECT_EQ(empty.levelForExp(1000000), 1);
    EXPECT_EQ(s_guildLevel().levelForExp(1000000), 1);
}

// The first entry is split at the comma into a picture name and a distance, and the length is that
// distance divided by 100, so 250 gives 2.5. A missing, partly numeric or non-finite distance, or
// a second comma, makes the length 0 but keeps the name.
TEST(TableRules, QuestRouteFromTheFirstBackground) {
    const struct {
        std::vector<std::string> backgrounds;
        const char* art;
        double length;
    } cases[] = {
        {{"bg_forest,250", "ignored,900"}, "bg_forest", 2.5},
        {{"bg,0"}, "bg", 0},
        {{"bg_forest"}, "bg_forest", 0},
        {{"a,b,c"}, "a", 0},
        {{"bg,"}, "bg", 0},
        {{"bg,12x"}, "bg", 0},
        {{"bg,inf"}, "bg", 0},
        {{"bg,nan"}, "bg", 0},
        {{}, "", 0},
    };
    for (const auto& c : cases) {
        s_quest::MQuest quest;
        quest.rsbackgroud.assign(c.backgrounds.begin(), c.backgrounds.end());
        EXPECT_EQ(quest.backgroundArt(), c.art);
        // The message must not index an empty list, hence the check before the first entry is
        // printed.
        EXPECT_DOUBLE_EQ(quest.routeLength(), c.length) << (c.backgrounds.empty() ? "" : c.backgrounds[0]);
    }
}

// The announcement window leaves out both of its ends, while the activity window includes them: at
// 100 and at 200 only the activity counts.
TEST(TableRules, AnnouncementAndActivityWindows) {
    s_announce::Announce announce;
    s_activity::Activity activity;
    announce.starttime = activity.starttime = 100;
    announce.endtime = activity.endtime = 200;
    announce.state = 2;
    activity.state = 0;
    const struct {
        int64_t now;
        bool announced;
        bool active;
    } cases[] = {{99, false, false}, {100, false, true}, {150, true, true}, {200, false, true}, {201, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(announce.isListed(c.now), c.announced) << c.now;
        EXPECT_EQ(activity.isTaken(c.now), c.active) << c.now;
    }
    // The time 150 lies inside both windows, so only the changed state can turn the answers to
    // false.
    announce.state = 1;
    activity.state = 1;
    EXPECT_FALSE(announce.isListed(150));
    EXPECT_FALSE(activity.isTaken(150));
}

TEST(TableRules, HigherSortFirstThenEarlierEnd) {
    auto make = [](int32_t sort, int32_t end) {
        s_announce::Announce a;
        a.sort = sort;
        a.endtime = end;
        return a;
    };
    std::vector<s_announce::Announce> list = {make(1, 50), make(5, 300), make(5, 100), make(3, 10)};
    // The comparator has to be a strict ordering for std::sort: the larger sort wins, and on a tie
    // the smaller end time, so (5, 100) comes before (5, 300).
    std::sort(list.begin(), list.end(), s_announce::Announce::showsBefore);
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const auto& a : list) order.emplace_back(a.sort, a.endtime);
    EXPECT_EQ(order, (std::vector<std::pair<int32_t, int32_t>>{{5, 100}, {5, 300}, {3, 10}, {1, 50}}));

    s_activity::Activity a, b;
    a.sort = b.sort = 2;
    a.endtime = 10;
    b.endtime = 20;
    EXPECT_TRUE(s_activity::Activity::showsBefore(a, b));
    EXPECT_FALSE(s_activity::Activity::showsBefore(b, a));
}

// Builds a person whose first speech set holds the given tips. The second set is added only after
// the loop, because growing the list may move its elements and leave the reference to the first
// set dangling.
s_peopleInfo::PeopleInfo personWithTips(const std::vector<std::pair<int32_t, std::string>>& tips) {
    s_peopleInfo::PeopleInfo person;
    auto& set = person.say.emplace_back();
    for (const auto& [weight, line] : tips) {
        auto& tip = set.buildingtips.emplace_back();
        tip.sort = weight;
        tip.say = line;
    }
    // Only the first speech set is drawn from.
    person.say.emplace_back().buildingtips.emplace_back().sort = 100;
    return person;
}

TEST(TableRules, BuildingTipsDrawnByWeight) {
    const auto person = personWithTips({{3, "often"}, {0, "never"}, {-2, "never either"}, {1, "seldom"}});
    // Zero and negative weights add nothing, so the total is 3 + 1 = 4. The loop below relies on
    // this total to try each ticket once.
    ASSERT_EQ(person.tipWeightTotal(), 4);
    std::map<std::string, int> drawn;
    for (int64_t ticket = 0; ticket < person.tipWeightTotal(); ++ticket) {
        // The callback stands in for the random source: it receives the total and returns a ticket
        // from 0 up to total - 1. Tickets 0 to 2 fall to the tip of weight 3 and ticket 3 to the
        // tip of weight 1.
        const auto* tip = person.drawBuildingTip([&](int64_t n) {
            EXPECT_EQ(n, 4);
            return ticket;
        });
        ASSERT_NE(tip, nullptr);
        ++drawn[tip->say];
    }
    EXPECT_EQ(drawn, (std::map<std::string, int>{{"often", 3}, {"seldom", 1}}));
    EXPECT_EQ(person.tipForTicket(4), nullptr);
    EXPECT_EQ(person.tipForTicket(-1), nullptr);

    // With a total of zero there is no valid ticket, so the callback must not run at all. The mute
    // person still has a second set of weight 100, which must not serve as a fallback.
    bool picked = false;
    auto pick = [&](int64_t) {
        picked = true;
        return int64_t{0};
    };
    EXPECT_EQ(s_peopleInfo::PeopleInfo().drawBuildingTip(pick), nullptr);
    EXPECT_EQ(personWithTips({{0, "mute"}}).drawBuildingTip(pick), nullptr);
    EXPECT_FALSE(picked);
}

TEST(TableRules, GoalRewardsFromTheirPackedText) {
    s_activityGoals::ActivityGoals goal;
    // An entry counts only if it is a string of exactly four integers. The three-part, five-part
    // and non-numeric strings and the bare number 7 are dropped without spoiling their neighbours,
    // which leaves the first and fourth entries in order.
    goal.goalsgets = R"(["1000,1001,50,0", "3000,3005,2", 7, "4000,12,1,3", "4000,x,1,3", "1,2,3,4,5"])";
    const auto cards = goal.rewards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>{cards[0].type, cards[0].id, cards[0].amount, cards[0].qualities}),
              (std::vector<int32_t>{1000, 1001, 50, 0}));
    EXPECT_EQ((std::vector<int32_t>{cards[1].type, cards[1].id, cards[1].amount, cards[1].qualities}),
              (std::vector<int32_t>{4000, 12, 1, 3}));
    // Text that is not JSON, or whose top level is not an array, yields no rewards; the last case
    // is a well-formed entry lacking the surrounding array.
    for (const char* bad : {"", "not json", R"({"a":1})", R"("1000,1,1,1")"}) {
        goal.goalsgets = bad;
        EXPECT_TRUE(goal.rewards().empty()) << bad;
    }
    goal.requirecharge = 500;
    EXPECT_FALSE(goal.isReachedBy(499));
    EXPECT_TRUE(goal.isReachedBy(500));
}

// Pictures are taken by position: a non-string leaves its own slot empty instead of moving the
// next name forward, and entries after the second are ignored.
TEST(TableRules, BadgePicturesFromTheirPackedText) {
    engine::test::LogCapture logs;
    s_symbol::Symbol badge;
    badge.symbol = 12;
    badge.icon = R"(["badge_a.png","badge_b.png","extra.png"])";
    EXPECT_EQ(badge.pictures(), (std::array<std::string, 2>{"badge_a.png", "badge_b.png"}));
    badge.icon = R"([5,"only_second.png"])";
    EXPECT_EQ(badge.pictures(), (std::array<std::string, 2>{"", "only_second.png"}));
    badge.icon = R"({"a":"b"})";
    EXPECT_EQ(badge.pictures(), (std::array<std::string, 2>{}));
    // This must run before the invalid text below, since it shows that valid JSON of the wrong
    // shape is not logged.
    EXPECT_TRUE(logs.lines().empty());

    badge.icon = "badge_a.png";
    EXPECT_EQ(badge.pictures(), (std::array<std::string, 2>{}));
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"guild symbol 12: icon is not valid JSON"});
}

TEST(TableRules, SmallRowRules) {
    s_goodsInfo::GoodsInfo goods;
    const std::pair<int32_t, std::string> labels[] = {
        {1, "TXT_BASE_HOT"}, {2, "TXT_BASE_NEW_GOODS"}, {3, "TXT_BASE_SALE"}, {4, ""}, {-1, ""}};
    for (const auto& [recommend, key] : labels) {
        goods.recommend = recommend;
        EXPECT_EQ(goods.recommendTextKey(), key) << recommend;
    }

    // The limit includes its own value and counts bytes, so accented letters use it up faster than
    // plain ones.
    Chatroom room;
    room.charlimit = 6;
    EXPECT_TRUE(room.acceptsLine("abcdef"));
    EXPECT_FALSE(room.acceptsLine("abcdefg"));
    EXPECT_TRUE(room.acceptsLine("\xC3\xA9\xC3\xA9\xC3\xA9"));  // three letters, six bytes
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // letter a would become part of it.
    EXPECT_FALSE(room.acceptsLine("\xC3\xA9\xC3\xA9\xC3\xA9" "a"));

    s_researchLevel::MResearchLevel research;
    // A material is needed only when its value is above zero, and a slot number beyond the three
    // fields is answered with false.
    research.stuff1value = 2;
    research.stuff2value = 0;
    research.stuff3value = -1;
    EXPECT_TRUE(research.needsMaterial(1));
    EXPECT_FALSE(research.needsMaterial(2));
    EXPECT_FALSE(research.needsMaterial(3));
    EXPECT_FALSE(research.needsMaterial(4));
    // The required level is compared only when the first argument is true; reaching it exactly is
    // enough.
    research.academylevel = 5;
    EXPECT_TRUE(research.academyAllows(false, 0));
    EXPECT_FALSE(research.academyAllows(true, 4));
    EXPECT_TRUE(research.academyAllows(true, 5));

    EXPECT_EQ(chapterEntry(5, false, 0), ChapterEntry::Allowed);
    EXPECT_EQ(chapterEntry(5, true, 4), ChapterEntry::AcademyTooLow);
    EXPECT_EQ(chapterEntry(5, true, 5), ChapterEntry::Allowed);
    // A requirement of 100 can still be met, but from 101 the chapter is not open, whatever the
    // other arguments say.
    EXPECT_EQ(chapterEntry(100, true, 100), ChapterEntry::Allowed);
    EXPECT_EQ(chapterEntry(101, false, 0), ChapterEntry::NotOpen);
    Kingdom kingdom;
    kingdom.academylevel = 101;
    EXPECT_EQ(kingdom.entry(true, 500), ChapterEntry::NotOpen);

    s_event::Event event;
    // Positions count from zero, and one outside the list gives 0 instead of failing.
    event.stid = {5, 6};
    EXPECT_EQ(event.storyAt(1), 6);
    EXPECT_EQ(event.storyAt(2), 0);
    EXPECT_EQ(event.storyAt(-1), 0);
    EXPECT_FALSE(s_event::Event::unlocksAtState(1));
    EXPECT_TRUE(s_event::Event::unlocksAtState(2));
    EXPECT_TRUE(s_event::Event::unlocksAtState(4));
    EXPECT_FALSE(s_event::Event::unlocksAtState(5));

    s_itemInfo::ItemInfo item;
    // The range runs from 3030 to 3033 with both ends included, so the cases sit on and just
    // outside each end.
    for (const auto& [itid, teaches] : {std::pair{3029, false}, {3030, true}, {3033, true}, {3034, false}}) {
        item.itid = itid;
        EXPECT_EQ(item.teachesMastery(), teaches) << itid;
    }

    s_language::Language language;
    language.lgkey = "de";
    EXPECT_TRUE(language.isListed("en"));  // show absent (-1) is listed
    // A show value of 0 hides the language except when the argument is its own key.
    language.show = 0;
    EXPECT_FALSE(language.isListed("en"));
    EXPECT_TRUE(language.isListed("de"));

    s_building::Building building;
    building.maxgcoin = 0;
    building.maxfood = 30;
    EXPECT_FALSE(building.hasCoinLimit());
    EXPECT_TRUE(building.hasFoodLimit());
}

TEST(TableRules, TaskAndAchievementKeys) {
    s_task::Task task;
    // Keys are matched exactly, including case. The spelling with FIRENDS is the one that is
    // recognised, so changing it on one side only would turn the counter into None.
    const std::pair<const char*, DailyCounter> keys[] = {
        {"TASK_DAILY_ARENA", DailyCounter::Arena},
        {"TASK_DAILY_WATER_FIRENDS_FIELD", DailyCounter::WaterFriendsField},
        {"TASK_DAILY_GO_TRAVEL", DailyCounter::GoTravel},
        {"TASK_DAILY_WATER_FRIENDS_FIELD", DailyCounter::None},
        {"task_daily_arena", DailyCounter::None},
    };
    for (const auto& [key, counter] : keys) {
        task.unkey = key;
        EXPECT_EQ(task.dailyCounter(), counter) << key;
    }
    task.targetvalue = 3;
    EXPECT_FALSE(task.isDailyDone(2));
    EXPECT_TRUE(task.isDailyDone(3));
    task.premise = 9054;
    EXPECT_TRUE(task.isNeverShown());
    task.unkey = "TAS_STORE_COMMENT";
    EXPECT_TRUE(task.isStoreComment());
    task.state = 0;
    EXPECT_TRUE(task.isOffered());
    task.state = 1;
    EXPECT_FALSE(task.isOffered());

    s_achievement::Achievement achievement;
    const std::pair<const char*, UserCounter> counters[] = {
        {"pvpwin", UserCounter::PvpWin}, {"cleanbarrier", UserCounter::CleanBarrier}, {"PvpWin", UserCounter::None}};
    for (const auto& [name, counter] : counters) {
        achievement.countvalue = name;
        EXPECT_EQ(achievement.userCounter(), counter) << name;
    }
    // The whole text must be a number that fits int32_t; trailing letters, empty text and a value
    // beyond the range all give -1.
    const std::pair<const char*, int32_t> ids[] = {{"2001", 2001}, {"20x", -1}, {"", -1}, {"99999999999", -1}};
    for (const auto& [text, id] : ids) {
        achievement.countvalue = text;
        EXPECT_EQ(achievement.countedId(), id) << text;
    }
}

}  // namespace
