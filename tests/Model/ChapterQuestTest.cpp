// Chapter and quest tests: the empty level table, chapter records from both row lists, finishing with its re-locking, the world map's queries, the next quest of an island and the quest login list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Model/QuestManager.h"
#include "Model/ZQUserChapter.h"
#include "ModelTestEnv.h"
#include "user_function.pb.h"

namespace model_test {
namespace {

// Islands 101 to 104; kingdoms 201 (type 0) and 202 (type 1); 102 stands in both lists.
// Quests 1001 to 1003 on 101 and 1101, 1102 on 102; island 104 lists a quest of 101.
class ChapterQuestTest : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        // Where 102 appears as island and as kingdom, the names, types and unlock lists differ, so
        // a test can tell which row was read. Quest 1002 belongs to chapter 101 by its own row but
        // is also listed by island 104, which separates the two ways of tying a quest to a
        // chapter.
        fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{
            "island":[
              {"cpid":101,"name":"TXT_I101","type":0,"unlockchapter":[102],"quest":[1001,1002,1003],
               "get1type":1000,"get1id":1002,"get1value":50,"get3type":3000,"get3id":3005,"get3value":2},
              {"cpid":102,"name":"TXT_I102","type":0,"unlockchapter":[103,201],"quest":[1101,1102]},
              {"cpid":103,"name":"TXT_I103","type":1,"quest":[]},
              {"cpid":104,"name":"TXT_I104","type":0,"quest":[1002]}],
            "kingdom":[
              {"cpid":102,"name":"TXT_K102","type":1},
              {"cpid":201,"name":"TXT_K201","type":0,"unlockchapter":[202],"get2type":1000,"get2id":1001,"get2value":5},
              {"cpid":202,"name":"TXT_K202","type":1}]}})");
        fixtures().json("res/sc/quest.sc", R"({"s_quest":{"quest":[
            {"qiid":1001,"cpid":101,"name":"TXT_Q1","level":1,"paymode":1005,"price":2,"usetime":30,"sort":1,
             "bulb":1,"kidnap":2,"boss":3,"treasure":4,"eventmode":1,"rsbackgroud":["bg,250"],"foundpets":[4001],"founditems":[3005,3007]},
            {"qiid":1002,"cpid":101},{"qiid":1003,"cpid":101},{"qiid":1101,"cpid":102},{"qiid":1102,"cpid":102}]}})");
        // The order matters: the files are written, then loaded, and only then is the model
        // cleared, so that the next account() is built from these tables.
        ScDataManager::getInstance()->loadLoadingSC();
        clearModel();
    }

    // Asks the account on each call; a reference taken before clearModel() must not be used after
    // it.
    static QuestManager& quests() { return *account()->getPQuestManager(); }

    static std::vector<int> qiids(const std::vector<ZQUserQuest*>& list) {
        std::vector<int> ids;
        for (const ZQUserQuest* q : list) ids.push_back(q->getQiid());
        return ids;
    }
};

TEST_F(ChapterQuestTest, AnEmptyLevelTableGivesLevelOneForEveryExperience) {
    fixtures().json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":[],"maxLevel":0}})");
    // The tables were already loaded in SetUp(), so the replaced file takes effect only through a
    // second load and a cleared model.
    ScDataManager::getInstance()->loadLoadingSC();
    clearModel();
    ZQAccount& a = *account();
    // Negative and very large experience both land on level 1, so an empty table neither fails nor
    // yields level 0.
    for (int exp : {-5, 0, 1, 100000}) EXPECT_EQ(a.getLevel(exp), 1) << exp;
    EXPECT_EQ(a.getLevelForExp(0), 0);
}

TEST_F(ChapterQuestTest, ChapterRecordsComeFromTheIslandRowFirstThenTheKingdomRow) {
    struct Case {
        int cpid;
        // Chooses addKingdomChapter() instead of addChapter() for the round.
        bool kingdomCall;
        int state, finishtime, isNew;
        // expected
        bool island;
        std::string name;
        int type, wantState, wantNew, wantFinish;
        // The two calls treat finishtime differently: addChapter() leaves it at 0 even when 77 or
        // 5 is passed, while addKingdomChapter() keeps the 9 of row 202.
        std::vector<int> unlock;
    };
    // addChapter() looks in the island list and then in the kingdom list, addKingdomChapter() in
    // the kingdom list alone. A record is made even if no row is found, with an empty name, type 0
    // and no unlock list. For a type-0 kingdom the second call overrides its arguments: 201 is
    // passed state 0 and new 0 and comes out as 1 and 1, while 202, of type 1, keeps what it was
    // given.
    const Case cases[] = {
        {101, false, 2, 77, 0, true, "TXT_I101", 0, 2, 0, 0, {102}},
        {102, false, 0, 0, 1, true, "TXT_I102", 0, 0, 1, 0, {103, 201}},  // in both lists: the island wins
        {201, false, 1, 0, 0, false, "TXT_K201", 0, 1, 0, 0, {202}},
        {999, false, 3, 5, 1, false, "", 0, 3, 1, 0, {}},                 // no row: only the call's values
        {201, true, 0, 0, 0, false, "TXT_K201", 0, 1, 1, 0, {202}},       // a type-0 kingdom opens
        {202, true, 0, 9, 0, false, "TXT_K202", 1, 0, 0, 9, {}},
        {101, true, 0, 0, 0, false, "", 0, 0, 0, 0, {}},                  // island rows are not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cpid << (c.kingdomCall ? " kingdom" : ""));
        ZQAccount& a = *account();
        ZQUserChapter* ch = c.kingdomCall ? a.addKingdomChapter(c.cpid, c.state, c.finishtime, c.isNew)
                                          : a.addChapter(c.cpid, c.state, c.finishtime, c.isNew);
        ASSERT_NE(ch, nullptr);
        EXPECT_EQ(a.getChapterByCpid(c.cpid), ch);
        EXPECT_EQ(ch->getCpid(), c.cpid);
        EXPECT_EQ(ch->getIsland(), c.island);
        EXPECT_EQ(ch->getName(), c.name);
        EXPECT_EQ(ch->getType(), c.type);
        EXPECT_EQ(ch->getState(), c.wantState);
        EXPECT_EQ(ch->getNew(), c.wantNew);
        EXPECT_EQ(ch->getFinishtime(), c.wantFinish);
        EXPECT_EQ(ch->getUnlockchapter(), c.unlock);
        // Cpids recur across the cases, so the chapters go before the next round, which fetches
        // its account anew at the top.
        clearModel();
    }
}

TEST_F(ChapterQuestTest, ChapterRewardsAreCopiedSlotBySlot) {
    ZQAccount& a = *account();
    // Row 101 fills slots 1 and 3 and row 201 fills slot 2, so a value copied into the wrong slot
    // would show.
    const ZQUserChapter* island = a.addChapter(101, 1, 0, 0);
    EXPECT_EQ((std::vector<int>{island->getGet1type(), island->getGet1id(), island->getGet1value()}),
              (std::vector<int>{1000, 1002, 50}));
    EXPECT_EQ((std::vector<int>{island->getGet3type(), island->getGet3id(), island->getGet3value()}),
              (std::vector<int>{3000, 3005, 2}));
    const ZQUserChapter* kingdom = a.addKingdomChapter(201, 0, 0, 0);
    EXPECT_EQ((std::vector<int>{kingdom->getGet2type(), kingdom->getGet2id(), kingdom->getGet2value()}),
              (std::vector<int>{1000, 1001, 5}));
}

TEST_F(ChapterQuestTest, FinishingOpensTheUnlockedChaptersAndLocksOpenOnesAgain) {
    ZQAccount& a = *account();
    a.addChapter(101, 1, 0, 1);
    a.addChapter(102, 2, 0, 0);  // already open and seen

    // Finishing clears the chapter's own new mark and leaves its state at 1. Each chapter in its
    // unlock list is then set to state 0 and new, and that includes 102, which had already reached
    // state 2.
    a.finishChapter(101);
    EXPECT_EQ(a.getChapterByCpid(101)->getNew(), 0);
    EXPECT_EQ(a.getChapterByCpid(101)->getState(), 1);
    EXPECT_EQ(a.getChapterByCpid(102)->getState(), 0);
    EXPECT_EQ(a.getChapterByCpid(102)->getNew(), 1);

    a.finishChapter(102);  // adds the two it lacks, locked and new, in unlock order
    ASSERT_NE(a.getChapterByCpid(103), nullptr);
    ASSERT_NE(a.getChapterByCpid(201), nullptr);
    // This query wants state 0 together with the new mark. Chapter 102 is at state 0 too but has
    // just lost its mark, so it is not listed.
    EXPECT_EQ(a.getUnlockChapter(), (std::vector<int>{103, 201}));
    EXPECT_EQ(a.getChapterByCpid(102)->getNew(), 0);
    EXPECT_TRUE(a.getChapterByCpid(103)->getIsland());
    EXPECT_FALSE(a.getChapterByCpid(201)->getIsland());

    // Finishing a chapter the account does not have changes nothing and creates no record.
    a.finishChapter(555);
    EXPECT_EQ(a.getChapterByCpid(555), nullptr);
    // Lists the chapters not flagged as islands, so 201 is the single one here.
    EXPECT_EQ(a.getBigMapForCpid(), (std::vector<int>{201}));

    a.initChapters();
    EXPECT_EQ(a.getChapterByCpid(101), nullptr);
}

TEST_F(ChapterQuestTest, WorldMapQueriesReadStateMarkTypeAndRowKind) {
    ZQAccount& a = *account();
    a.addChapter(101, 1, 0, 0);
    a.addChapter(102, 1, 0, 1);  // open, unseen: to explore
    a.addChapter(103, 0, 0, 1);  // locked, new: to unlock (type 1)
    a.addChapter(104, 3, 0, 0);
    a.addChapter(201, 2, 0, 0);
    a.addChapter(202, 1, 0, 0);
    a.addChapter(999, 1, 0, 0);  // no row: counts as a kingdom chapter of type 0

    EXPECT_EQ(a.getCurrentChapter(), 104);
    EXPECT_EQ(a.getUnlockChapter(), (std::vector<int>{103}));
    EXPECT_EQ(a.getExploreChapter(), (std::vector<int>{102}));
    // Takes islands that are past state 0 and carry no new mark: 102 fails on the mark, 103 on
    // both.
    EXPECT_EQ(a.getUnlockChapterByIsLand(), (std::vector<int>{101, 104}));
    EXPECT_EQ(a.getBigMapForCpid(), (std::vector<int>{201, 202, 999}));
    EXPECT_EQ(a.completeChapter(true), 2);  // 102 and 104; 101 never counts
    EXPECT_EQ(a.completeChapter(false), 1);  // 202 alone is of type 1

    // As the rows show, unlock needs state 0 with the mark, explore state 1 with the mark, and
    // complete a state above 0 without it. Chapters 201 and 202 can both be completed, but only
    // 202 reports completed, being of type 1. A chapter without a record answers false to all
    // four.
    struct Case {
        int cpid;
        bool unlock, explore, complete, completed;
    };
    for (const Case& c : {Case{101, false, false, true, false}, Case{102, false, true, false, false},
                          Case{103, true, false, false, false}, Case{202, false, false, true, true},
                          Case{201, false, false, true, false}, Case{555, false, false, false, false}}) {
        SCOPED_TRACE(c.cpid);
        EXPECT_EQ(a.canUnlockChapterByCpid(c.cpid), c.unlock);
        EXPECT_EQ(a.canExploreChapterByCpid(c.cpid), c.explore);
        EXPECT_EQ(a.canCompleteChapterByCpid(c.cpid), c.complete);
        EXPECT_EQ(a.isCompleteChapterByCpid(c.cpid), c.completed);
    }
}

TEST_F(ChapterQuestTest, NoChaptersGiveZeroAndEmptyLists) {
    ZQAccount& a = *account();
    EXPECT_EQ(a.getCurrentChapter(), 0);
    EXPECT_TRUE(a.getUnlockChapter().empty());
    EXPECT_EQ(a.completeChapter(true), 0);
    // A chapter that exists in the table but was not added to the account counts as missing.
    EXPECT_FALSE(a.canCompleteChapterByCpid(101));
}

TEST_F(ChapterQuestTest, QuestRecordsFollowTheTableAndOwnTheirRows) {
    QuestManager& q = quests();
    EXPECT_EQ(qiids(q.getUserQuestVector()), (std::vector<int>{1001, 1002, 1003, 1101, 1102}));
    const ZQUserQuest* first = q.getUserQuestForQiid(1001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getCpid(), 101);
    EXPECT_EQ(first->getState(), 0);
    const ZQQuestInfo* info = first->getQuestInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getName(), "TXT_Q1");
    EXPECT_EQ((std::vector<int>{info->getLevel(), info->getPaymode(), info->getPrice(), info->getUsetime(),
                                info->getSort(), info->getBulb(), info->getKidnap(), info->getBoss(),
                                info->getTreasure()}),
              (std::vector<int>{1, 1005, 2, 30, 1, 1, 2, 3, 4}));
    // The entry stays one string; the comma inside it is not split.
    EXPECT_EQ(info->getRsbackgroud(), std::vector<std::string>{"bg,250"});
    EXPECT_EQ(info->getFoundpets(), std::vector<int>{4001});
    EXPECT_EQ(info->getFounditems(), (std::vector<int>{3005, 3007}));
    // A record made without a table row starts at -1, which matches none of the chapters used
    // here.
    EXPECT_EQ(ZQUserQuest().getCpid(), -1);
    EXPECT_EQ(q.getUserQuestForQiid(4242), nullptr);
    // Selection goes by the cpid held in the quest record, not by the island's quest list.
    EXPECT_EQ(qiids(q.getUserQuestingByCpid(102)), (std::vector<int>{1101, 1102}));
    EXPECT_TRUE(q.getUserQuestingByCpid(777).empty());
}

TEST_F(ChapterQuestTest, NextQuestOfAnIsland) {
    struct Case {
        const char* what;
        int cpid;
        // Quests not named here stay at state 0, as a new account has them.
        std::vector<std::pair<int, int>> states;  // qiid, state
        int want;                                 // qiid, 0 for null
    };
    // The search has two steps. The first quest record of the chapter at state 0 wins, whatever
    // later ones have reached. Failing that, the furthest of the chapter's quests in the island's
    // list is found and the one listed after it is returned. Island 104 has no quest records of
    // its own, so the start of its list is used and gives 1002. Without an island row or any
    // listed quest the result is null.
    const Case cases[] = {
        {"all at state 0: the first in table order", 101, {}, 1001},
        {"the first still at 0", 101, {{1001, 2}}, 1002},
        {"an earlier 0 wins over the furthest played", 101, {{1002, 2}, {1003, 1}}, 1001},
        {"all played up to the last listed: none", 101, {{1001, 2}, {1002, 2}, {1003, 2}}, 0},
        {"no quests of the chapter: its first listed quest", 104, {}, 1002},
        {"empty list and no quests: none", 103, {}, 0},
        {"a kingdom chapter has no island row", 201, {}, 0},
        {"unknown chapter", 555, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuestManager& q = quests();
        for (auto [qiid, state] : c.states) q.getUserQuestForQiid(qiid)->setState(state);
        const ZQUserQuest* next = q.getUserQuestingForCpid(c.cpid);
        EXPECT_EQ(next ? next->getQiid() : 0, c.want);
        // Restores the states changed in this round; the manager reference is taken again at the
        // top of the next.
        clearModel();
    }
}

TEST_F(ChapterQuestTest, NextQuestAfterTheFurthestListedOne) {
    QuestManager& q = quests();
    // 1101 moves to chapter 101 (as a login row may say); once 101's three are played the
    // furthest of them in the island's list is 1003, the last: nothing follows.
    for (int id : {1001, 1002, 1003}) q.getUserQuestForQiid(id)->setState(1);
    // 1101 now counts as a quest of 101 but has no place in that island's list, so it must not
    // affect which listed quest is the furthest.
    q.getUserQuestForQiid(1101)->setCpid(101);
    q.getUserQuestForQiid(1101)->setState(1);
    EXPECT_EQ(q.getUserQuestingForCpid(101), nullptr);
    // With only the first two in the chapter and played, the third listed one is next even
    // though it now belongs elsewhere.
    q.getUserQuestForQiid(1003)->setCpid(102);
    EXPECT_EQ(q.getUserQuestingForCpid(101), q.getUserQuestForQiid(1003));
}

TEST_F(ChapterQuestTest, LoginListResetsEveryQuestThenAppliesKnownRows) {
    QuestManager& q = quests();
    // This quest gets no row in the list below, so whatever it holds afterwards is the result of
    // the reset.
    ZQUserQuest* stale = q.getUserQuestForQiid(1102);
    stale->setState(4);
    stale->setProgress(9);
    stale->setEndtime(10);
    stale->setFinishtime(11);

    FUNCTION::mUserQuest list;
    auto* row = list.add_questlist();
    row->set_qiid(1001);
    // The row's cpid replaces the one from the table, moving the quest from chapter 101 to 104.
    row->set_cpid(104);
    row->set_state(2);
    row->set_progress(3);
    row->set_endtime(500);
    row->set_finishtime(600);
    list.add_questlist()->set_qiid(9999);  // unknown to the table
    q.applyUserQuestList(list);

    const ZQUserQuest* applied = q.getUserQuestForQiid(1001);
    EXPECT_EQ((std::vector<int>{applied->getCpid(), applied->getState(), applied->getProgress(), applied->getEndtime(),
                                applied->getFinishtime()}),
              (std::vector<int>{104, 2, 3, 500, 600}));
    // The pointer from before the call is still used, so the reset must change records in place
    // and not replace them. The cpid 102 survives while state, progress and both times return to
    // 0.
    EXPECT_EQ((std::vector<int>{stale->getCpid(), stale->getState(), stale->getProgress(), stale->getEndtime(),
                                stale->getFinishtime()}),
              (std::vector<int>{102, 0, 0, 0, 0}));
    // The row for 9999 is skipped and adds no record, so the count stays that of the table.
    EXPECT_EQ(q.getUserQuestVector().size(), 5u);
    EXPECT_EQ(q.getUserQuestForQiid(9999), nullptr);
}

}  // namespace
}  // namespace model_test
