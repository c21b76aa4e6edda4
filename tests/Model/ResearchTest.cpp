// Research tests: catalogue look-ups, linking records to their level rows, next-level copies, start tests, queues with the tutorial's free one, opening a research, and the due-research tick.
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "Model/ItemManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQUserBuilding.h"
#include "ModelTestEnv.h"
#include "Model/NoviceScriptManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "engine/base/AutoreleasePool.h"

namespace model_test {
namespace {

// Types: roots 8001 and 8100; 8002 and 8003 under 8001.
// Researches: 8106 (levels 1, 2 and 4: no level 3), 8108 (levels 1, 2), 8111 (one level,
// not levelled), 8200 (no level rows). Research 8106 is free in the tutorial; 8111 is the gem tree's.
class ResearchTest : public ModelEnv {
protected:
    // Finish times in these tests are written relative to this value: kNow - 5 is already past,
    // kNow + 20 is still running, and kNow itself is the edge where a research falls due.
    static constexpr int kNow = 50000;

    // The tables must be written before loadLoadingSC() reads them, and the old keeper must go
    // before that, so the order of the steps counts. The clock comes last; tests that call
    // clearModel() halfway set it again themselves.
    void SetUp() override {
        ModelEnv::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,"GLOBAL_DAILY_RECEIVE_CHICKEN":3600,
            "GLOBAL_GUIDE_RESEARCH_FREE_ID":"[8106,8300]","GLOBAL_GEMS_TREE_RIID":8111}})");
        fixtures().json("res/sc/researchType.sc", R"({"s_researchType":{"researchType":[
            {"rtid":8001,"prertid":0,"name":"TXT_T1"},{"rtid":8002,"prertid":8001},{"rtid":8003,"prertid":8001},
            {"rtid":8100,"prertid":0}]}})");
        fixtures().json("res/sc/researchInfo.sc", R"({"s_researchInfo":{"researchInfo":[
            {"riid":8106,"rtid":8002,"upgrade":1,"sort":5,"name":"TXT_R8106","icon":"r8106"},
            {"riid":8108,"rtid":8002,"upgrade":1,"sort":5},
            {"riid":8111,"rtid":8003,"upgrade":0,"sort":9},
            {"riid":8200,"rtid":8100,"upgrade":1,"sort":1}]}})");
        // The gap at level 3 of 8106 tells two look-ups apart: a search for the highest level
        // reaches 81064, while a walk of one level at a time ends at 81062. Row 81061 also names
        // item 3007 with an amount of 0, which asks for nothing: the start test below passes with
        // item 3005 alone.
        fixtures().json("res/sc/researchLevel.sc", R"({"s_researchLevel":{"researchLevel":[
            {"rlid":81061,"riid":8106,"level":1,"academylevel":1,"userlevel":1,"paymode":1002,"price":50,
             "stuff1id":3005,"stuff1value":2,"stuff2id":3007,"stuff2value":0,"researchtime":60,
             "get1type":3000,"get1id":3005,"get1value":4},
            {"rlid":81062,"riid":8106,"level":2,"academylevel":2,"userlevel":2,"paymode":1002,"price":100},
            {"rlid":81064,"riid":8106,"level":4,"academylevel":3},
            {"rlid":81081,"riid":8108,"level":1,"academylevel":1},
            {"rlid":81082,"riid":8108,"level":2,"academylevel":2},
            {"rlid":81111,"riid":8111,"level":1,"academylevel":2}]}})");
        clearModel();
        ScDataManager::destroy();  // the globals document is read only into a new keeper
        ScDataManager::getInstance()->loadLoadingSC();
        TimeManager* clock = TimeManager::getInstance();
        // setTimeValue() takes an offset, not a time. It is zeroed first so that getCurrentTime()
        // gives the bare clock; if that reads 1000, the next call sets 49000 and the time becomes
        // 50000. With an old offset still in place the difference would come out wrong.
        clock->setTimeValue(0);
        clock->setTimeValue(kNow - clock->getCurrentTime());
    }

    // Asks the account on each call, so it also finds a manager that a test has put in or one made
    // after clearModel(). Don't keep the reference across either of these.
    static ResearchManager& research() { return *account()->getPResearchManager(); }

    /** A linked record of the player's manager, appended to its list. */
    static ZQResearchInfoLevel* hold(int riid, int rlid, int state = 0, int finishtime = 0) {
        // Nothing here releases the record: once in the list it belongs to the manager. An rlid of
        // 0 means no level is completed yet, and linking then gives the research's first row. The
        // riid needs at least one level row, or linking returns null and the expectation fails,
        // though the record is still appended.
        auto* r = new ZQResearchInfoLevel();
        r->setRiid(riid);
        r->setRlid(rlid);
        r->setState(state);
        r->setFinishtime(finishtime);
        EXPECT_NE(research().createResearchInfoLevel(r), nullptr) << riid;
        // This is a copy of the manager's list, so the new record reaches the manager only through
        // the set call below.
        auto list = research().getResearchInfoLevelVector();
        list.push_back(r);
        research().setResearchInfoLevelVector(list);
        return r;
    }

    // Turns a missing row into 0, so a look-up that wrongly finds nothing shows up as a failed
    // comparison and not as a null dereference.
    static int rlidOf(const ZQResearchLevel* row) { return row ? row->getRlid() : 0; }

    // Keeps the order of the list, so comparing with its result checks the order of the records as
    // well as which ones are there.
    static std::vector<int> riids(const std::vector<ZQResearchInfoLevel*>& list) {
        std::vector<int> out;
        for (const ZQResearchInfoLevel* r : list) out.push_back(r->getRiid());
        return out;
    }
};

TEST_F(ResearchTest, CatalogueLookUps) {
    ResearchManager& m = research();
    std::vector<int> ids;
    // Despite its name the call gives the root types alone, those with prertid 0. The children
    // 8002 and 8003 come from the look-up by parent below.
    for (const ZQResearchType* t : m.getAllZQResearchType()) ids.push_back(t->getRtid());
    EXPECT_EQ(ids, (std::vector<int>{8001, 8100}));
    ids.clear();
    for (const ZQResearchType* t : m.getZQResearchType(8001)) ids.push_back(t->getRtid());
    EXPECT_EQ(ids, (std::vector<int>{8002, 8003}));
    EXPECT_EQ(m.getZQResearchInfoForRtid(8002).size(), 2u);
    EXPECT_EQ(m.getZQResearchInfoForRiid(m.getResearchInfoVector(), 8106)->getIcon(), "r8106");
    EXPECT_EQ(m.getZQResearchLevelVectorForRiid(8106).size(), 3u);
    EXPECT_EQ(rlidOf(m.getZQResearchLevelForMaxLevel(8106)), 81064);
    // The next row must be exactly one level higher: 8108 after level 1 gives 81082, but 8106
    // after level 2 gives nothing, although a level 4 row exists. INT_MAX has no successor in an
    // int, so that case must end in null as well and not wrap to a negative level.
    EXPECT_EQ(rlidOf(m.getZQResearchLevelForNextLevel(m.getResearchLevelVector(), 8108, 1)), 81082);
    EXPECT_EQ(rlidOf(m.getZQResearchLevelForNextLevel(m.getResearchLevelVector(), 8106, 2)), 0) << "level 3 is missing";
    EXPECT_EQ(rlidOf(m.getZQResearchLevelForNextLevel(m.getResearchLevelVector(), 8106, INT_MAX)), 0);
    EXPECT_EQ(m.getResearchInfoLevelForUnlockCount(8106, 2), 1);
    EXPECT_EQ(m.getResearchInfoLevelForUnlockCount(8108, 5), 0);

    // Unknown ids: null, empty, 0.
    EXPECT_EQ(m.getZQResearchTypeForRtid(1), nullptr);
    EXPECT_EQ(m.getZQResearchInfoForRiid(m.getResearchInfoVector(), 1), nullptr);
    EXPECT_TRUE(m.getZQResearchLevelForRiid(1).empty());
    EXPECT_EQ(m.getZQResearchLevelForLevel(8106, 81081), nullptr);
    EXPECT_EQ(m.getZQResearchLevelForRlid(m.getResearchLevelVector(), 1), nullptr);
    EXPECT_EQ(m.getZQResearchLevelForMaxLevel(1), nullptr);
    // The catalogue knows 8106, but the player holds no record of it yet, and these two calls ask
    // about held records.
    EXPECT_EQ(m.getResearchInfoLevelForRiid(8106), nullptr);
    EXPECT_FALSE(m.isResearchForRiid(8106, 0));
}

TEST_F(ResearchTest, AcademyUpgradeOpensTheFirstRowOfEachHeldResearchAtThatLevel) {
    // The records are held in the reverse of the table's order, yet the rows are expected as
    // 81062, 81111, so the result doesn't follow the player's list. Progress plays no part either:
    // 8106 has completed nothing and still lists its level 2 row.
    hold(8111, 81111);
    hold(8106, 0);
    // 8108 is held by no record; 8106 lists its level-2 row, 8111 its only one.
    EXPECT_EQ(research().getResearchInfoLevelForAcademylevel(2).size(), 2u);
    std::vector<int> rows;
    for (const ZQResearchLevel* row : research().getResearchInfoLevelForAcademylevel(2)) rows.push_back(row->getRlid());
    EXPECT_EQ(rows, (std::vector<int>{81062, 81111}));
    EXPECT_TRUE(research().getResearchInfoLevelForAcademylevel(7).empty());
}

TEST_F(ResearchTest, LinkingFindsTheLevelRowOrFallsBackToTheFirst) {
    struct Case {
        int riid, rlid;
        // The flag before linking matters because linking writes it only when the rlid names a row
        // of the research. It then becomes true if the research is levelled and has no next row:
        // 81061 gives false because 81062 follows, 81062 gives true. With a fallback or a failed
        // link the old value stays.
        bool maxBefore;
        int wantRow;  // 0: not linked
        bool wantMax;
    };
    const Case cases[] = {
        {8106, 0, true, 81061, true},       // fallback: the flag keeps its value
        {8106, 0, false, 81061, false},
        {8106, 81061, true, 81061, false},
        {8106, 81062, false, 81062, true},  // no level 3: the walk ends here
        {8106, 99999, true, 81061, true},   // unknown rlid: fallback
        {8108, 81082, false, 81082, true},
        {8111, 81111, true, 81111, false},  // one-level research
        {8200, 0, true, 0, true},           // no level rows
        {4242, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.riid << "/" << c.rlid);
        // The record lives on the stack and is never put into the manager's list, so it goes at
        // the end of the pass. Linking fills it in place and returns the same pointer, or null
        // when the research has no level row.
        ZQResearchInfoLevel r;
        r.setRiid(c.riid);
        r.setRlid(c.rlid);
        r.setIsAcademyMaxLevel(c.maxBefore);
        ZQResearchInfoLevel* linked = research().createResearchInfoLevel(&r);
        EXPECT_EQ(linked, c.wantRow ? &r : nullptr);
        EXPECT_EQ(rlidOf(r.getResearchLevel()), c.wantRow);
        EXPECT_EQ(r.getIsAcademyMaxLevel(), c.wantMax);
        // After a fallback the rlid and the linked row differ: rlid 99999 stays as it is while the
        // row is 81061. Code that needs the completed level has to read the rlid, not the row.
        EXPECT_EQ(r.getRlid(), c.rlid) << "linking never moves rlid";
        if (c.wantRow) {
            ASSERT_NE(r.getResearchInfo(), nullptr);
            EXPECT_EQ(r.getResearchInfo()->getRiid(), c.riid);
            ASSERT_NE(r.getResearchType(), nullptr);
            EXPECT_EQ(r.getResearchType()->getRtid(), r.getResearchInfo()->getRtid());
        }
    }
}

TEST_F(ResearchTest, NextLevelCopiesMoveALevelledRecordOneRowOn) {
    struct Case {
        int riid, rlid;
        int wantRlid, wantRow;
        bool academy;  // the copy's start test at its new row: 81062 wants player level 2
    };
    const Case cases[] = {
        {8106, 0, 81061, 81061, true},      // nothing completed: the first row
        {8106, 81061, 81062, 81062, false},
        {8106, 81062, 81062, 81062, false},  // level 3 missing: unchanged
        {8108, 81082, 81082, 81082, true},   // last level: unchanged
        {8111, 81111, 81111, 81111, true},   // not levelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.riid << "/" << c.rlid);
        // The copies are never released by the test. The pool ends with the loop body and takes
        // along what was autoreleased during the pass.
        engine::AutoreleasePool pool;
        ZQResearchInfoLevel* r = hold(c.riid, c.rlid, 1, kNow + 30);
        r->setAcademyNum(3);
        r->setNew(0);
        // Just the rlid and the linked row move on in the copy; state, new flag, finish time and
        // unit count are carried over, and both records share one catalogue entry. A record at
        // rlid 0 goes to 81061, not to 81062, since its first level isn't completed yet.
        ZQResearchInfoLevel* copy = research().getZQResearchInfoLevelForNextLevel(r);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, r);
        EXPECT_EQ(copy->getRlid(), c.wantRlid);
        EXPECT_EQ(rlidOf(copy->getResearchLevel()), c.wantRow);
        EXPECT_EQ(r->getRlid(), c.rlid) << "the source stays";
        EXPECT_EQ((std::vector<int>{copy->getRiid(), copy->getState(), copy->getNew(), copy->getFinishtime(),
                                    copy->getAcademyNum()}),
                  (std::vector<int>{c.riid, 1, 0, kNow + 30, 3}));
        EXPECT_EQ(copy->getResearchInfo(), r->getResearchInfo());
        EXPECT_EQ(copy->getIsAcademy(), c.academy) << "level 1 player, no academy";
        // Gives the next case an empty list. The record r goes with the model and must not be used
        // after this.
        clearModel();
        TimeManager::getInstance()->setTimeValue(kNow - TimeManager::getInstance()->getCurrentTime());
    }
    EXPECT_EQ(research().getZQResearchInfoLevelForNextLevel(nullptr), nullptr);
}

// Differs from the next-level copy at the end of the walk: for 8106 at 81062 this gives null,
// where the copy stays at its row. A research that isn't levelled gives its current row in both.
TEST_F(ResearchTest, NextResearchLevelOfARecord) {
    EXPECT_EQ(rlidOf(hold(8106, 0)->getNextResearchLevel()), 81061);
    clearModel();
    EXPECT_EQ(rlidOf(hold(8106, 81061)->getNextResearchLevel()), 81062);
    clearModel();
    EXPECT_EQ(hold(8106, 81062)->getNextResearchLevel(), nullptr);
    clearModel();
    EXPECT_EQ(rlidOf(hold(8111, 81111)->getNextResearchLevel()), 81111) << "one level: the current row";
}

TEST_F(ResearchTest, StartTestsReadPriceTimesUnitsItemsPlayerLevelAndAcademy) {
    ZQAccount& a = *account();
    ZQResearchInfoLevel* r = hold(8106, 0);  // row 81061: 50 coins per unit, 2 of item 3005
    r->setAcademyNum(3);
    // The price counts per unit: 50 coins times 3 units make 150, so 149 coins are one short. The
    // items are not multiplied, and 2 of them are enough for the same 3 units.
    a.setGcoin(149);
    EXPECT_FALSE(r->isAcademyResources());
    a.setGcoin(150);
    EXPECT_TRUE(r->isAcademyResources());
    EXPECT_FALSE(r->isAcademyResourcesStuff()) << "no items held";
    a.getItemManager()->addUserItem(3005, 1);
    EXPECT_FALSE(r->isAcademyResourcesStuff());
    a.getItemManager()->addUserItem(3005, 1);
    EXPECT_TRUE(r->isAcademyResourcesStuff()) << "2 items whatever the units";
    // 50 times INT_MAX doesn't fit 32 bits. Wrapped, it would come to -50, a price that 150 coins
    // would cover, so the test must compare the full product.
    r->setAcademyNum(INT_MAX);
    EXPECT_FALSE(r->isAcademyResources()) << "a huge product is not wrapped";

    ZQResearchInfoLevel* second = hold(8108, 81081);
    // Puts a row of another research into the record by hand. The tests that follow therefore
    // prove that the linked row is read and not the rlid, which still says 81081.
    second->setResearchLevel(research().getZQResearchLevelForRlid(research().getResearchLevelVector(), 81062));
    EXPECT_FALSE(second->isAcademyUserLevel()) << "row wants player level 2";
    a.setExp(101);
    EXPECT_TRUE(second->isAcademyUserLevel());

    // Without an academy every research passes the academy test.
    EXPECT_TRUE(second->isAcademyMaxAcademyLevel());
    ZQBuilding* row = new ZQBuilding();
    row->setLevel(1);
    ZQUserBuilding academy;
    academy.setBuilding(row);
    a.setPAcademyBuilding(&academy);
    // Asked twice to show that the answer doesn't change by asking. Raising the building's level
    // further down changes it at once, so no old answer may be kept.
    EXPECT_FALSE(second->getIsAcademy()) << "row 81062 wants academy 2";
    EXPECT_FALSE(second->getIsAcademy());
    // This record can't pay for its INT_MAX units, yet the result is true: getIsAcademy() covers
    // the level conditions, while coins and items have their own tests.
    EXPECT_TRUE(r->getIsAcademy()) << "row 81061 wants academy 1";
    EXPECT_TRUE(r->getIsAcademy());
    row->setLevel(2);
    EXPECT_TRUE(second->getIsAcademy());
    // The academy is a local of this test, so the account has to let go of the pointer before the
    // function ends.
    a.setPAcademyBuilding(nullptr);
    row->release();
}

TEST_F(ResearchTest, RunningAndDueRecords) {
    ResearchManager& m = research();
    hold(8106, 0, 1, kNow + 20);
    hold(8108, 81081, 1, kNow + 20);  // same finish time, later in the list
    hold(8111, 81111, 1, kNow - 5);   // ran past its time
    {
        auto list = m.getResearchInfoLevelVector();
        // Added without hold(), whose linking check would fail for an unknown research. It leaves
        // a record with no catalogue entry and no row in the list, which the queries and sorts
        // below must get through.
        auto* unlinked = new ZQResearchInfoLevel();  // unknown research: not linked, idle
        unlinked->setRiid(8199);
        list.push_back(unlinked);
        m.setResearchInfoLevelVector(list);
    }
    // Running means state 1 with a finish time still ahead, so 8111 is left out here and is
    // instead the record that the look-up for due ones returns. Of two equal finish times the
    // earlier one in the list wins, which is why 8106 comes before 8108.
    EXPECT_EQ(riids(m.getCurrentResearchInfoLevel()), (std::vector<int>{8106, 8108}));
    EXPECT_EQ(m.getCurrentResearchInfoLevelTime()->getRiid(), 8106);
    EXPECT_EQ(m.getResearchTimeResearchInfoLevel()->getRiid(), 8111);
    EXPECT_TRUE(m.isArenaResearch());
    // Without the flag the type's own researches count, and 8001 has none. With it the researches
    // of the child types 8002 and 8003 are gathered.
    EXPECT_EQ(riids(m.getZQResearchInfoLevel(8002, false)), (std::vector<int>{8106, 8108}));
    EXPECT_TRUE(m.getZQResearchInfoLevel(8001, false).empty());
    EXPECT_EQ(riids(m.getZQResearchInfoLevel(8001, true)), (std::vector<int>{8106, 8108, 8111}));
    EXPECT_EQ(m.getResearchInfoLevelForRlid(81081)->getRiid(), 8108);
    EXPECT_TRUE(m.isResearchForRiid(8108, 81081));
    EXPECT_FALSE(m.isResearchForRiid(8108, 81082));

    // A copy, so the sorts reorder this list and leave the manager's own order alone.
    std::vector<ZQResearchInfoLevel*> list = m.getResearchInfoLevelVector();
    ResearchManager::sortResearch(list);
    // A higher sort value comes first: 8111 with 9, then the two with 5, of which 8108 moves ahead
    // of 8106 although it was later in the list. The record without a catalogue entry goes last.
    EXPECT_EQ(riids(list), (std::vector<int>{8111, 8108, 8106, 8199}));
    ResearchManager::sortResearchLevelForLevel(list);
    EXPECT_EQ(list.front()->getRiid(), 8199) << "no level row sorts as level 0";

    // This leaves 8106 as the one record still running, and one isn't enough for a true result;
    // before this there were two.
    m.getResearchInfoLevelForRiid(8108)->setFinishtime(kNow - 1);
    EXPECT_FALSE(m.isArenaResearch());
}

TEST_F(ResearchTest, QueuesInUseLeaveOutTheTutorialsFreeResearch) {
    struct Case {
        const char* what;
        int newuser;
        int freeRlid;   // rlid of the 8106 record
        int freeLevel;  // level row it stands at
        int want;
    };
    // Three conditions must hold together for the free research to take no queue: the tutorial is
    // at stage 115 or lower, the rlid is 0, and the linked row is the first. Then just 8108
    // counts, giving 1; if one condition fails, 8106 counts too, giving 2.
    const Case cases[] = {
        {"in the tutorial, first level", 100, 0, 81061, 1},
        {"last stage of the gift", 115, 0, 81061, 1},
        {"tutorial over", 116, 0, 81061, 2},
        {"a level done already", 100, 81061, 81061, 2},
        {"standing at a higher row", 100, 0, 81062, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account()->setNewuser(c.newuser, false, false);
        ZQResearchInfoLevel* gift = hold(8106, c.freeRlid, 1, kNow + 60);
        // Linking has already set the first row for rlid 0. Setting the row again lets a case pair
        // rlid 0 with the second row, so the row is checked apart from the rlid.
        gift->setResearchLevel(research().getZQResearchLevelForRlid(research().getResearchLevelVector(), c.freeLevel));
        hold(8108, 81081, 1, kNow + 60);
        hold(8111, 81111, 2, kNow + 60);  // only state 1 takes a queue
        EXPECT_EQ(research().getResearchSize(), c.want);
        clearModel();
        TimeManager::getInstance()->setTimeValue(kNow - TimeManager::getInstance()->getCurrentTime());
    }
}

TEST_F(ResearchTest, FreeResearchQueueTestOfTheTutorial) {
    const NoviceScriptManager& guide = *account()->getPNoviceScriptManager();
    account()->setNewuser(20, false, false);
    EXPECT_TRUE(guide.isFreeResearchQueue(8106, 0));
    // 8300 stands in the list of free ids but has no catalogue row. The answer thus rests on that
    // list, the tutorial stage and the rlid, without a look at the catalogue.
    EXPECT_TRUE(guide.isFreeResearchQueue(8300, 0));
    EXPECT_FALSE(guide.isFreeResearchQueue(8106, 81061));
    EXPECT_FALSE(guide.isFreeResearchQueue(8108, 0));
    account()->setNewuser(116, false, false);
    EXPECT_FALSE(guide.isFreeResearchQueue(8106, 0));
}

TEST_F(ResearchTest, OpeningAddsOnceAndResetsAHeldResearch) {
    // Must exist before the research is opened, since the post comes during that call. take() also
    // empties the log, so later checks see new posts alone.
    NoteLog log({"airchangenum"});
    ResearchManager& m = research();
    m.setBreakUpResearchInfoLevelForRiid(8106);
    EXPECT_EQ(log.take(), std::vector<Note>{n("airchangenum", 3)}) << "posted at once";
    ZQResearchInfoLevel* r = m.getResearchInfoLevelForRiid(8106);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ((std::vector<int>{r->getState(), r->getNew(), r->getFinishtime(), r->getAcademyNum()}),
              (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(rlidOf(r->getResearchLevel()), 81061);

    // Re-opening a running research resets it in place, without a second record or a post.
    r->setRlid(81061);
    // These values all differ from those of a newly opened record, so a field left out of the
    // reset would show.
    r->setState(1);
    r->setNew(0);
    r->setFinishtime(kNow + 99);
    r->setAcademyNum(4);
    m.setBreakUpResearchInfoLevelForRiid(8106);
    EXPECT_EQ(m.getResearchInfoLevelVector().size(), 1u);
    // The same object is reused, so pointers to the record taken earlier stay good after it is
    // opened again.
    EXPECT_EQ(m.getResearchInfoLevelForRiid(8106), r);
    EXPECT_EQ((std::vector<int>{r->getState(), r->getNew(), r->getFinishtime(), r->getAcademyNum()}),
              (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(rlidOf(r->getResearchLevel()), 81061);
    EXPECT_TRUE(log.take().empty());

    // 8200 is in the catalogue but can't be linked without level rows, and 4242 isn't there at
    // all. Both must leave the list as it was and post nothing.
    m.setBreakUpResearchInfoLevelForRiid(8200);  // no level rows
    m.setBreakUpResearchInfoLevelForRiid(4242);
    EXPECT_EQ(m.getResearchInfoLevelVector().size(), 1u);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ResearchTest, TheGemTreeResearchIsHandedToTheCaller) {
    hold(8106, 0);
    ZQResearchInfoLevel* gem = hold(8111, 81111);
    // The research is found through the id in GLOBAL_GEMS_TREE_RIID. Removal passes the record's
    // reference to the caller, who has to release it, as the end of this test does; a second call
    // finds nothing and gives null.
    EXPECT_EQ(research().removeGemTreeResearchInfoLevel(), gem);
    EXPECT_EQ(riids(research().getResearchInfoLevelVector()), std::vector<int>{8106});
    EXPECT_EQ(research().removeGemTreeResearchInfoLevel(), nullptr);
    gem->release();
}

// Counts the finish requests of the tick, then lets the request apply its effect.
class CountingResearch : public ResearchManager {
public:
    std::vector<int> requested;

protected:
    void requestFinishDue(int riid) override {
        requested.push_back(riid);
        ResearchManager::requestFinishDue(riid);
    }
};

TEST_F(ResearchTest, TheTickAsksOnceForEachDueResearch) {
    auto* counting = new CountingResearch();
    // Has to come before the calls of hold(), which add to whichever manager the account has at
    // that moment. The test never releases the new manager; it is the account's from here on.
    account()->setPResearchManager(counting);
    ZQResearchInfoLevel* first = hold(8106, 0, 1, kNow);
    ZQResearchInfoLevel* second = hold(8108, 81081, 1, kNow);
    ZQResearchInfoLevel* later = hold(8111, 81111, 1, kNow + 5);
    hold(8108, 81082, 0, kNow - 100);  // a second, idle record of 8108 long past its time: never asked

    struct Step {
        int tick;
        std::vector<int> asked;
    };
    // A research is due from the very second of its finish time: nothing is asked at kNow - 1,
    // both at kNow, in list order. The empty steps after that show that a finished research isn't
    // asked for again.
    for (const Step& s : {Step{kNow - 1, {}}, Step{kNow, {8106, 8108}}, Step{kNow + 1, {}}, Step{kNow + 4, {}},
                          Step{kNow + 5, {8111}}, Step{kNow + 6, {}}}) {
        SCOPED_TRACE(s.tick);
        counting->requested.clear();
        // The tick value passed in decides what is due. The first step is one second before kNow
        // although the clock has already been set to kNow.
        account()->updateAccount(s.tick);
        EXPECT_EQ(counting->requested, s.asked);
    }
    for (const ZQResearchInfoLevel* r : {first, second, later}) EXPECT_EQ(r->getState(), 0);
}

TEST_F(ResearchTest, FinishRequestOfAnUnknownResearchChangesNothing) {
    // Already due but not yet finished, so the call for the unknown id would show if it ended
    // whatever is due. The pointer is good until clearModel() below.
    ZQResearchInfoLevel* running = hold(8106, 0, 1, kNow);
    OperationSceneServerLogic::requestFinishResearchInfo(4242, 0, 0);
    EXPECT_EQ(running->getState(), 1);
    OperationSceneServerLogic::requestFinishResearchInfo(8106, 0, 0);
    EXPECT_EQ(running->getState(), 0);
    clearModel();
    OperationSceneServerLogic::requestFinishResearchInfo(8106, 0, 0);  // no account: nothing to do
}

}  // namespace
}  // namespace model_test
