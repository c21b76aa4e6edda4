// Account formulas and checks: the friend limit, work-queue prices, VIP values, task targets and their names, as case tables.
#include <functional>

#include <gtest/gtest.h>

#include "Model/QuestManager.h"
#include "Model/TaskManager.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQUserCount.h"
#include "ProgressTestEnv.h"

namespace model_test {
namespace {

using AccountChecksTest = ProgressWorldEnv;

// The model is cleared before prepare runs, so prepare has to build everything the case needs. The
// text in what labels the row when an expectation fails.
struct Case {
    const char* what;
    std::function<void()> prepare;
    int expected;
};

// The limit is a default of 20 plus a bonus per building level: 5 for each academy level and 2 for
// each gems tree level. Academy 3 with tree 2 therefore gives 20 + 15 + 4 = 39, and a building
// that is not placed adds nothing.
TEST_F(AccountChecksTest, FriendLimitAddsTheAcademyAndGemsTreeLevels) {
    const std::vector<Case> cases = {
        {"neither building", [] {}, 20},
        {"academy level 3", [] { academyAt(3); }, 20 + 15},
        {"gems tree level 2", [] { gemsTreeAt(2); }, 20 + 4},
        {"both", [] { academyAt(3); gemsTreeAt(2); }, 20 + 15 + 4},
        {"academy level 1, tree level 1", [] { academyAt(1); gemsTreeAt(1); }, 20 + 5 + 2},
    };
    for (const Case& c : cases) {
        // Without this, the buildings of the previous row would stay placed and add their bonus to
        // this one.
        clearModel();
        c.prepare();
        EXPECT_EQ(me().getMaxFriendCount(), c.expected) << c.what;
    }
}

TEST_F(AccountChecksTest, FriendLimitStaysInsideIntWithHugeBonuses) {
    load({globals(R"("GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":2147483647,"GLOBAL_FRIENDS_ACADEMY_ADD":2147483647,
                    "GLOBAL_FRIENDS_GEMS_TREE_ADD":-2147483648)")});
    // Default plus three academy levels is four times 2147483647, far above int, so the sum has to
    // be made in a wider type and only the result brought back to the int range.
    academyAt(3);
    EXPECT_EQ(me().getMaxFriendCount(), 2147483647);
    // The model is not cleared here, so the tree's negative bonus comes on top of the academy's.
    // 2^33 - 4 less 2 * 2^31 is 2^32 - 4, which would be -4 if the sum wrapped at 32 bits.
    gemsTreeAt(2);
    EXPECT_EQ(me().getMaxFriendCount(), 2147483647) << "2^32 - 4 before it is kept inside int";
    load({globals(R"("GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":-2147483648,"GLOBAL_FRIENDS_ACADEMY_ADD":-2147483648)")});
    academyAt(3);
    // The lower end is held in the same way. It is written as a subtraction because 2147483648
    // does not fit int before the minus sign is applied.
    EXPECT_EQ(me().getMaxFriendCount(), -2147483647 - 1);
}

TEST_F(AccountChecksTest, WorkQueuePriceByQueuesOwned) {
    // With 0 to 4 queues owned the price is ten gems times the number of the next queue, so 2
    // owned gives 30. Below 0 and from 5 up the result is 0, which stands for no price rather than
    // for a cheap queue.
    const std::vector<std::pair<int, int>> cases = {{-1, 0}, {0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 50}, {5, 0}, {9, 0}};
    for (const auto& [owned, price] : cases) {
        me().setWorkqueue(owned);
        EXPECT_EQ(me().buyWorkerGems(), price) << owned << " owned";
    }
}

TEST_F(AccountChecksTest, VipValueOfAFunctionAtTheAccountsLevel) {
    struct VipCase {
        int vip;
        const char* key;
        int expected;
    };
    // The value depends on the key and the level together: the same key gives 3 at level 1 and 5
    // at level 2. An unknown key, a function with no setting and a level with no value all give 0,
    // so a caller cannot tell these cases apart by the result.
    const std::vector<VipCase> cases = {
        {1, "FUNCTION_ARENA_DALIY_NUMBER", 3},
        {2, "FUNCTION_ARENA_DALIY_NUMBER", 5},
        {2, "FUNCTION_ARENA", 0},       // a function without a setting at that level
        {2, "FUNCTION_NO_SUCH", 0},     // no function has the key
        {0, "FUNCTION_ARENA_DALIY_NUMBER", 0},
        {-3, "FUNCTION_ARENA_DALIY_NUMBER", 0},
        {77, "FUNCTION_ARENA_DALIY_NUMBER", 0},
    };
    for (const VipCase& c : cases) {
        me().setVip(c.vip);
        EXPECT_EQ(me().getVipValue(c.key), c.expected) << "vip " << c.vip << " " << c.key;
    }
}

// One user task with a row of the given target; the row is owned by the test's holder.
class TaskWithRow {
public:
    // The field initialisers have already made both objects when this body runs. The row is filled
    // before it is linked, so the task never points at a half-filled row.
    TaskWithRow(int type, int id, int value, const char* unkey = "") {
        _info->setTargettype(type);
        _info->setTargetid(id);
        _info->setTargetvalue(value);
        _info->setUnkey(unkey);
        _task->setTaskInfo(_info);
    }
    // Both objects are reference counted, so the holder gives up its own reference instead of
    // deleting them. The task goes first because it refers to the row.
    ~TaskWithRow() {
        _task->release();
        _info->release();
    }
    // A copy would hold the same two pointers and release each of them a second time, so copying
    // is ruled out.
    TaskWithRow(const TaskWithRow&) = delete;
    TaskWithRow& operator=(const TaskWithRow&) = delete;
    ZQUserTask* get() const { return _task; }

private:
    ZQTaskInfo* _info = new ZQTaskInfo();
    ZQUserTask* _task = new ZQUserTask();
};

TEST_F(AccountChecksTest, TaskTargetsByType) {
    struct TargetCase {
        const char* what;
        int type, id, value;
        const char* unkey;
        std::function<void(ZQUserTask&)> prepare;
        bool expected;
    };
    const auto none = [](ZQUserTask&) {};
    // The quest is looked up when a case runs, not when the table is built. clearModel comes in
    // between, so a pointer fetched here could belong to the model of an earlier case.
    const auto quest1101 = [] { return me().getPQuestManager()->getUserQuestForQiid(1101); };
    // What the value means depends on the type. For buildings it is a level, so 2 is met by
    // place(1, 1002) and not by place(1, 1001). For research it is 81062, which level 2 of 8106
    // meets and level 1 does not. A building still marked as newly created does not count, even
    // one above the wanted level. Types 100 and 9600 stay false even when the task is flagged
    // finished.
    const std::vector<TargetCase> cases = {
        {"building: none placed", 2000, 2021, 2, "", none, false},
        {"building: level below", 2000, 2021, 2, "", [](ZQUserTask&) { place(1, 1001); }, false},
        {"building: level reached", 2000, 2021, 2, "", [](ZQUserTask&) { place(1, 1002); }, true},
        {"building: just created", 2000, 2021, 2, "",
         [](ZQUserTask&) { place(1, 1003)->setIsNewCreate(true); }, false},
        {"research: none", 8000, 8106, 81062, "", none, false},
        {"research: level below", 8000, 8106, 81062, "", [](ZQUserTask&) { research8106At(1); }, false},
        {"research: level reached", 8000, 8106, 81062, "", [](ZQUserTask&) { research8106At(2); }, true},
        {"quest: played", 12000, 1101, 0, "", [&](ZQUserTask&) { quest1101()->setState(1); }, true},
        {"quest: not started, chapter locked", 12000, 1101, 0, "", [](ZQUserTask&) { me().addChapter(102, 0, 0, 0); },
         false},
        {"quest: not started, chapter unlocked", 12000, 1101, 0, "",
         [](ZQUserTask&) { me().addChapter(102, 1, 0, 0); }, true},
        {"quest: not started, no chapter", 12000, 1101, 0, "", none, false},
        {"quest: unknown", 12000, 4242, 0, "", [](ZQUserTask&) { me().addChapter(102, 1, 0, 0); }, false},
        {"type 100 never", 100, 2021, 1, "", [](ZQUserTask& t) { place(1, 1003); t.setIsFinish(true); }, false},
        {"type 9600 never", 9600, 2021, 1, "TAS_STORE_COMMENT", [](ZQUserTask& t) { t.setIsFinish(true); }, false},
        {"store comment: finished, rated for an older version", 0, 0, 0, "TAS_STORE_COMMENT",
         [](ZQUserTask& t) {
             // Two conditions must hold together: the finished flag, and a stored rating number
             // below the current one. Stored 4 passes and stored 5 does not; with the flag unset
             // the task stays open too.
             t.setIsFinish(true);
             me().getUserCount()->setTaskstorecomment(4);
         },
         true},
        {"store comment: finished, rated for this version", 0, 0, 0, "TAS_STORE_COMMENT",
         [](ZQUserTask& t) {
             t.setIsFinish(true);
             me().getUserCount()->setTaskstorecomment(5);
         },
         false},
        {"store comment: not finished", 0, 0, 0, "TAS_STORE_COMMENT", none, false},
        {"other key of another type", 0, 0, 0, "TASK_SOMETHING", [](ZQUserTask& t) { t.setIsFinish(true); }, false},
    };
    for (const TargetCase& c : cases) {
        clearModel();
        // The holder is made after clearModel and lives for one pass, so each case gets its own
        // task and row and both are released at the end of the loop body.
        TaskWithRow task(c.type, c.id, c.value, c.unkey);
        c.prepare(*task.get());
        EXPECT_EQ(me().isCompleteTask(task.get()), c.expected) << c.what;
    }
    EXPECT_FALSE(me().isCompleteTask(nullptr));
    // A task with no row has no type to judge by, so it counts as not complete, the same answer as
    // for a null task.
    ZQUserTask rowless;
    EXPECT_FALSE(me().isCompleteTask(&rowless));
}

// The type picks the table in which the id is looked up. 8106 is "Speed" under 8000 but gives an
// empty name under 2000, where no building has that id. Types without names, such as 100 and
// 12000, also give an empty string and not an error.
TEST_F(AccountChecksTest, TargetNamesOfBuildingsAndResearches) {
    const struct {
        int type, id;
        const char* name;
    } cases[] = {
        {2000, 2021, "Academy"}, {2000, 2034, "Gems tree"}, {2000, 9999, ""}, {8000, 8106, "Speed"},
        {8000, 1, ""},           {100, 5, ""},              {12000, 1101, ""}, {2000, 8106, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(me().getTargetTypeForName(c.type, c.id), c.name) << c.type << "/" << c.id;
}

}  // namespace
}  // namespace model_test
