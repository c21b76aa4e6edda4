// Tests of the local reminders scheduled from the player's account when the app leaves the screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/LocalNotificationManager.h"
#include "App/GameApplication.h"
#include "Model/BuildingManager.h"
#include "Model/GoodsManager.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/ShopTestEnv.h"
#include "Model/TaskManager.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Model/ZQUserGoods.h"
#include "platform/JavaSide.h"

namespace {

using engine::platform::JArg;
using engine::platform::JavaSide;
using engine::platform::JResult;

// One reminder as the Java side received it.
struct Reminder {
    // The text is rebuilt from the byte array argument, so expectations compare it with its
    // placeholders already filled in.
    std::string text;
    // Seconds from the moment of scheduling, not a point in time: a field ripe at kNow + 300 gives
    // 300.
    int delay;
    int kind;
    // Equality covers text, delay and kind together, and the vector comparisons in the tests rest
    // on it, so a right text with a wrong kind still fails.
    bool operator==(const Reminder&) const = default;
};

// GoogleTest finds this operator through the namespace of Reminder and uses it to print rows when
// an expectation fails, instead of a raw byte dump.
std::ostream& operator<<(std::ostream& os, const Reminder& r) {
    return os << "{\"" << r.text << "\", " << r.delay << ", " << r.kind << "}";
}

// Each delay is the day count times 86400, so day 3 is 3 * 86400 = 259200. The order is part of
// the expectation, because vectors are compared element by element.
const std::vector<Reminder> kAbsence = {
    {"Day 1", 86400, 12}, {"Day 3", 259200, 14}, {"Day 7", 604800, 15}, {"Day 14", 1209600, 16}, {"Day 30", 2592000, 17}};

// Takes the rows by value and appends to that copy, so the caller's table is untouched. Empty rows
// give exactly kAbsence, which is how a rule that must stay silent is expressed.
std::vector<Reminder> withAbsence(std::vector<Reminder> rows) {
    rows.insert(rows.end(), kAbsence.begin(), kAbsence.end());
    return rows;
}

class BackgroundRemindersTest : public model_test::ShopEnv {
protected:
    // Writes the text and data tables the reminder rules read, then loads them. The ids here are
    // the ones the rows further down use, so a changed id has to be changed in both places.
    void SetUp() override {
        ShopEnv::SetUp();
        // <$1> and <$2> are the slots for names. The names themselves are text keys held by the
        // data tables, so "Built Academy" needs both TXT_LOCAL_PUSH_BUILD_FINISHED and
        // TXT_ACADEMY.
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{
            "TXT_LOCAL_PUSH_FIELD_RIPE":"Ripe","TXT_LOCAL_PUSH_RESEARCH_FINISHED":"Research <$1> done",
            "TXT_LOCAL_PUSH_BUILD_FINISHED":"Built <$1>","TXT_LOCAL_PUSH_PETS_LOVE_FINISHED":"<$1> and <$2> bred",
            "TXT_LOCAL_PUSH_CHICKEN_FULL":"Energy full","TXT_LOCAL_PUSH_MYSTERIOUS_TREE_FREE":"Free draw",
            "TXT_LOCAL_PUSH_CHICKEN_RECEIVE":"<$1>, energy gift","TXT_LOCAL_PUSH_GEM_GIFTBAG":"<$1>, gem bag",
            "TXT_LOCAL_PUSH_HEART_GIFTBAG":"<$1>, heart bag","TXT_LOCAL_PUSH_HEART_TREE":"Hearts ripe",
            "TXT_LOCAL_PUSH_GEM_TREE":"Gems ripe","TXT_LOCAL_PUSH_LEAVE_DAY1":"Day 1","TXT_LOCAL_PUSH_LEAVE_DAY3":"Day 3",
            "TXT_LOCAL_PUSH_LEAVE_DAY7":"Day 7","TXT_LOCAL_PUSH_LEAVE_DAY14":"Day 14","TXT_LOCAL_PUSH_LEAVE_DAY30":"Day 30",
            "TXT_R1":"Speed","TXT_R2":"Armour","TXT_FARM":"Farm","TXT_ACADEMY":"Academy","TXT_CAT":"Cat","TXT_DOG":"Dog"}})");
        // A building reaches its name through btid: 1001 leads to 2021, which is TXT_ACADEMY in
        // the type table. The trees 1330 and 1401 have types without a name, since their reminders
        // use fixed texts.
        fixtures().json("res/sc/building.sc", R"({"s_building":{"building":[
            {"buildingid":1001,"btid":2021,"level":1},{"buildingid":1301,"btid":2029,"level":1,"ripetime":600},
            {"buildingid":1330,"btid":2033,"level":1},{"buildingid":1401,"btid":2034,"level":1}]}})");
        fixtures().json("res/sc/buildingType.sc", R"({"s_buildingType":{"buildingType":[
            {"btid":2021,"name":"TXT_ACADEMY"},{"btid":2029,"name":"TXT_FARM"},{"btid":2033},{"btid":2034}]}})");
        fixtures().json("res/sc/researchInfo.sc", R"({"s_researchInfo":{"researchInfo":[
            {"riid":8101,"name":"TXT_R1"},{"riid":8102,"name":"TXT_R2"}]}})");
        // The energy task has a target of 2. player() sets the day's count to 2, which leaves the
        // gift reminder out, and the gift rows lower it to 1.
        fixtures().json("res/sc/task.sc", R"({"s_task":{"task":[
            {"tkid":101,"everday":1,"state":0,"unkey":"TASK_DAILY_FEED_MY_PETS","targetvalue":3},
            {"tkid":102,"everday":1,"state":0,"unkey":"TASK_DAILY_RECEIVE_CHICKEN","targetvalue":2}]}})");
        fixtures().json("res/sc/goodsClass.sc", R"({"s_goodsClass":{"goodsClass":[{"gcid":1501},{"gcid":1502},{"gcid":1503}]}})");
        // Goods 100 and 101 are the two that can give a bag reminder. Goods 102 differs from 100
        // in its get2mode, 103 in its class, so each checks one condition alone.
        fixtures().json("res/sc/goodsInfo.sc", R"({"s_goodsInfo":{"goodsInfo":[
            {"goodsid":100,"gcid":1501,"state":0,"get2mode":3},{"goodsid":101,"gcid":1502,"state":0,"get3mode":3},
            {"goodsid":102,"gcid":1501,"state":0,"get2mode":2},{"goodsid":103,"gcid":1503,"state":0,"get2mode":3}]}})");
        // Has to follow the table writes above, or the model would work from tables without these
        // entries.
        reload();
        // The stub does nothing itself; the Java side records the call with its arguments, and
        // scheduled() reads them back.
        JavaSide::getInstance().registerStatic(LocalNotificationManager::kPushClass, "addNoticfy",
                                               "(Ljava/lang/String;[BIII)V",
                                               [](const std::vector<JArg>&) { return JResult(); });
    }

    /** The player's account named "Ann", with every timed value at rest and its goods out of period. */
    static ZQAccount& player() {
        // Returns a reference to the shared account, so a test may call player() again to change
        // one value, as the tutorial test does with the state.
        ZQAccount& me = *account();
        me.setUsername("Ann");
        // An end one second in the past closes the period of all goods, so a bag reminder appears
        // only when a row opens a period itself.
        for (ZQUserGoods* g : me.getPGoodsManager()->getUserGoodsAllVector()) g->setEndtime(kNow - 1);
        me.getUserCount()->setLDailychickennum(2);
        return me;
    }

    /** Own pet 7 (a cat) in the love house with a dog (piid 202) until `finish`. */
    static void breeding(ZQAccount& me, int finish) {
        // Builds both sides of the pair and links them by id: upid 7 selects the own pet, target
        // piid 202 selects the dog. If either id stopped matching its record, the species names
        // could not be found.
        PetsManager* pets = me.getPetsManager();
        auto species = [](int piid, const char* name) {
            auto* info = new ZQPetInfo();
            info->setPiid(piid);
            info->setName(name);
            return info;
        };
        ZQPetInfo* cat = species(201, "TXT_CAT");
        ZQPetInfo* dog = species(202, "TXT_DOG");
        auto* own = new ZQMyPetBreedInfo();
        own->setUpid(7);
        own->setPetInfo(cat);
        auto* partner = new ZQPetBreedInfo();
        partner->setPetInfo(dog);
        pets->changeMyPetBreedInfoAllVector({own});
        pets->setPetBreedInfoAllVector({partner});
        // Drops the references that came with new. This must stay after the setters above, which
        // have to hold their own references by then; released earlier, the objects would be gone
        // before they were handed over.
        for (engine::Ref* mine : std::vector<engine::Ref*>{cat, dog, own, partner}) mine->release();
        pets->setUpid(7);
        pets->setTargetpiid(202);
        pets->setFinishtime(finish);
    }

    // Runs the scheduling once and returns what reached the Java side, in call order.
    static std::vector<Reminder> scheduled() {
        // Forgets earlier calls, so a test can call scheduled() several times and see just the
        // latest run.
        JavaSide::getInstance().clearCalls();
        GameApplication::scheduleReminders();
        std::vector<Reminder> out;
        for (const auto& call : JavaSide::getInstance().callsOf("addNoticfy")) {
            // Argument 1 is the text as bytes, 2 the delay and 3 the kind. A missing argument or
            // another type makes at() or std::get throw, which fails the test rather than giving a
            // wrong row.
            const auto& bytes = std::get<std::vector<uint8_t>>(call.args.at(1));
            out.push_back({std::string(bytes.begin(), bytes.end()), std::get<int32_t>(call.args.at(2)),
                           std::get<int32_t>(call.args.at(3))});
        }
        return out;
    }
};

// The first check runs before player() is called, so there is no account yet. State 9 then stands
// for the tutorial, and going back to 0 brings the absence reminders in.
TEST_F(BackgroundRemindersTest, NoAccountOrTheTutorialSchedulesNothingNotEvenTheAbsenceReminders) {
    EXPECT_TRUE(scheduled().empty());
    player().setState(9);
    EXPECT_TRUE(scheduled().empty());
    player().setState(0);
    EXPECT_EQ(scheduled(), kAbsence) << "the five absence reminders alone, last";
}

TEST_F(BackgroundRemindersTest, EachRuleAddsItsRemindersBeforeTheFiveAbsenceOnes) {
    struct Row {
        const char* what;
        // A plain function pointer: the lambdas may not capture, so whatever they need must come
        // from the account or from constants such as kNow.
        void (*arrange)(ZQAccount&);
        std::vector<Reminder> expected;  // before the absence reminders
    };
    const std::vector<Row> rows = {
        {"a ripening field and an upgrade",
         [](ZQAccount& me) {
             me.getPBuildManager()->createUserBuildById(1, 1301)->setRipetime(kNow + 300);
             me.getPBuildManager()->createUserBuildById(2, 1001)->setFinishtime(kNow + 40);
         },
         {{"Ripe", 300, 1}, {"Built Academy", 40, 2}}},
        {"two running researches with their own names and delays",
         [](ZQAccount& me) {
             ResearchManager* research = me.getPResearchManager();
             std::vector<ZQResearchInfoLevel*> records;
             // The longer research comes first on purpose of the check: the expected order is that
             // of the records (120, then 45), not that of the delays.
             for (const auto& [riid, left] : {std::pair{8101, 120}, std::pair{8102, 45}}) {
                 auto* r = new ZQResearchInfoLevel();
                 r->setRiid(riid);
                 r->setState(1);
                 r->setFinishtime(kNow + left);
                 // Links the record to its table entry, which carries the name key; riid 8101
                 // leads to TXT_R1 and so to "Speed".
                 r->setResearchInfo(ResearchManager::getZQResearchInfoForRiid(research->getResearchInfoVector(), riid));
                 records.push_back(r);
             }
             research->setResearchInfoLevelVector(records);
         },
         {{"Research Speed done", 120, 3}, {"Research Armour done", 45, 3}}},
        {"a running breeding names both species",
         [](ZQAccount& me) { breeding(me, kNow + 70); },
         {{"Cat and Dog bred", 70, 4}}},
        {"a breeding whose end has passed", [](ZQAccount& me) { breeding(me, kNow); }, {}},
        {"energy not full, and a free draw to come",
         [](ZQAccount& me) {
             // Energy is 3 short of 10 and the next unit comes in 300 seconds. The expected 900
             // therefore counts 600 more for the other two units, not just the wait for the next
             // one.
             me.setMaxChicken(10);
             me.setChicken(7);
             me.setNextAddChicken(300);
             me.getUserCount()->setLotteryfreetime(kNow + 500);
         },
         {{"Energy full", 900, 5}, {"Free draw", 500, 6}}},
        {"the daily energy gift still to come",
         [](ZQAccount& me) {
             me.getUserCount()->setLDailychickennum(1);
             // The last gift was 100 seconds ago and the wait is an hour, so 3600 - 100 = 3500
             // seconds remain. The next row puts it exactly 3600 seconds back, where nothing
             // remains and no reminder is due.
             me.getUserCount()->setLDailychickentime(kNow - 100);
         },
         {{"Ann, energy gift", 3500, 7}}},
        {"the daily energy gift already due", [](ZQAccount& me) {
             me.getUserCount()->setLDailychickennum(1);
             me.getUserCount()->setLDailychickentime(kNow - 3600);
         }, {}},
        {"gift bags in their daily period; a gem bag not yet receivable, a bag without daily reward, another class",
         [](ZQAccount& me) {
             GoodsManager* goods = me.getPGoodsManager();
             // Offsets from kNow. A next receive of 0 is the boundary and still counts as
             // receivable, and the delay is the time to the end of the period: 50 for goods 100,
             // 60 for goods 101.
             const struct { int goodsid, next, end; } periods[] = {{100, 0, 50}, {101, -5, 60}, {102, 0, 50}, {103, 0, 50}};
             for (const auto& p : periods) {
                 goods->getGoodsInfoForGoodsid(p.goodsid)->setNextreceive(kNow + p.next);
                 goods->getGoodsInfoForGoodsid(p.goodsid)->setEndtime(kNow + p.end);
             }
         },
         {{"Ann, gem bag", 50, 9}, {"Ann, heart bag", 60, 8}}},
        {"a gem bag whose next receive is in the future",
         [](ZQAccount& me) {
             ZQUserGoods* bag = me.getPGoodsManager()->getGoodsInfoForGoodsid(100);
             // One second ahead is enough to suppress the reminder, although the period itself is
             // still open for 50 seconds.
             bag->setNextreceive(kNow + 1);
             bag->setEndtime(kNow + 50);
         },
         {}},
        {"a ripening heart tree and a ripe gem tree",
         [](ZQAccount& me) {
             me.getPBuildManager()->createUserBuildById(5, 1330)->setRipetime(kNow + 20);
             // A ripe time equal to now means already ripe, so the gem tree adds nothing while the
             // heart tree, 20 seconds ahead, does.
             me.getPBuildManager()->createUserBuildById(6, 1401)->setRipetime(kNow);
         },
         {{"Hearts ripe", 20, 11}}},
    };
    for (const Row& row : rows) {
        // Starts each row from an empty model; buildings, goods or breeding left from the row
        // before would add reminders of their own. The clock is set again so that the delays come
        // out exact.
        clearModel();
        engine::clock::set(kNow);
        row.arrange(player());
        EXPECT_EQ(scheduled(), withAbsence(row.expected)) << row.what;
    }
}

}  // namespace
