// Fixture of the task, achievement, VIP and reward-table tests: the model fixture with tables written per test.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Model/BuildingManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "ModelTestEnv.h"

namespace model_test {

/** A table file under the packaged tree and its text. */
struct Table {
    std::string path;
    std::string text;
};

/**
 * The model fixture whose tests write the tables they need and then reload the whole data
 * set, so that documents read only once (globals, VIP settings) take the new text as well.
 * The accounts are made afresh after each reload.
 */
class ProgressEnv : public ModelEnv {
protected:
    /** Writes the tables and reloads every stage of the keeper; drops the accounts. */
    void load(const std::vector<Table>& tables) {
        for (const Table& t : tables) fixtures().json(t.path, t.text);
        ScDataManager::getInstance()->reLoadALLSC();
        clearModel();
    }

    /** The English text table with those "key":"text" members. */
    static Table texts(const std::string& members) {
        return {"res/language/en.lproj/text.sc", R"({"s_text":{)" + members + "}}"};
    }
    static Table globals(const std::string& members) { return {"res/sc/globals.sc", R"({"s_globals":{)" + members + "}}"}; }
    static Table mainVersion(int version) {
        return {"res/conf/version.sc", R"({"s_version":{"MAIN_VERSION":)" + std::to_string(version) + "}}"};
    }
    /** A row list `rows` (JSON objects, comma-separated) of table `name` in "res/sc/<file>". */
    static Table rows(const std::string& file, const std::string& name, const std::string& list) {
        return {"res/sc/" + file, R"({"s_)" + name + R"(":{")" + name + R"(":[)" + list + "]}}"};
    }
};

/**
 * A small island for the tasks, achievements and account checks. Buildings: academy 2021 at
 * levels 1 to 3 (rows 1001 to 1003), gems tree 2034 at levels 1 and 2 (1401, 1402). Research
 * 8106 with levels 1 and 2 (rlid 81061, 81062). Chapters: islands 101 and 102, kingdoms 201
 * and 202 of type 1; quests 1001 (chapter 101) and 1101 (102). Game functions 6003 arena,
 * 6004 visit, 6005 friends, 6006 kingdom, 6101 arena fights (VIP 1: 3, VIP 2: 5). Friend
 * limit 20 + 5 per academy level + 2 per tree level; queue prices 10 to 50; main version 5.
 */
class ProgressWorldEnv : public ProgressEnv {
protected:
    void SetUp() override {
        ProgressEnv::SetUp();
        std::vector<Table> tables = worldTables();
        for (Table& t : extraTables()) tables.push_back(std::move(t));
        load(tables);
    }

    /** Tables a fixture adds to the world (tasks, achievements). */
    virtual std::vector<Table> extraTables() { return {}; }

    static std::vector<Table> worldTables() {
        return {
            globals(R"("GLOBAL_CHICKEN_ADDMODE":300,"GLOBAL_DAILY_RECEIVE_CHICKEN":3600,
                "GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":20,"GLOBAL_FRIENDS_ACADEMY_ADD":5,"GLOBAL_FRIENDS_GEMS_TREE_ADD":2,
                "GLOBAL_QUEUE_WORK_PRICE1":10,"GLOBAL_QUEUE_WORK_PRICE2":20,"GLOBAL_QUEUE_WORK_PRICE3":30,
                "GLOBAL_QUEUE_WORK_PRICE4":40,"GLOBAL_QUEUE_WORK_PRICE5":50)"),
            mainVersion(5),
            rows("building.sc", "building",
                 R"({"buildingid":1001,"btid":2021,"level":1},{"buildingid":1002,"btid":2021,"level":2},
                    {"buildingid":1003,"btid":2021,"level":3},{"buildingid":1401,"btid":2034,"level":1},
                    {"buildingid":1402,"btid":2034,"level":2})"),
            rows("buildingType.sc", "buildingType", R"({"btid":2021,"name":"TXT_ACADEMY"},{"btid":2034,"name":"TXT_TREE"})"),
            rows("researchType.sc", "researchType", R"({"rtid":8001,"prertid":0},{"rtid":8002,"prertid":8001})"),
            rows("researchInfo.sc", "researchInfo", R"({"riid":8106,"rtid":8002,"upgrade":1,"name":"TXT_SPEED"})"),
            rows("researchLevel.sc", "researchLevel",
                 R"({"rlid":81061,"riid":8106,"level":1},{"rlid":81062,"riid":8106,"level":2})"),
            {"res/sc/chapter.sc", R"({"s_chapter":{
                "island":[{"cpid":101,"type":0},{"cpid":102,"type":0}],
                "kingdom":[{"cpid":201,"type":1},{"cpid":202,"type":1}]}})"},
            rows("quest.sc", "quest", R"({"qiid":1001,"cpid":101},{"qiid":1101,"cpid":102})"),
            rows("gameFunction.sc", "gameFunction",
                 R"({"gfid":6003,"unkey":"FUNCTION_ARENA"},{"gfid":6004,"unkey":"FUNCTION_VISIT_TOWN"},
                    {"gfid":6005,"unkey":"FUNCTION_ADD_FRIENDS"},{"gfid":6006,"unkey":"FUNCTION_KINGDOM"},
                    {"gfid":6101,"unkey":"FUNCTION_ARENA_DALIY_NUMBER"})"),
            {"res/sc/vipSetting.sc", R"({"s_vipSetting":{"1":[{"gfid":6101,"value":3}],"2":[{"gfid":6101,"value":5}]}})"},
            texts(R"("TXT_ACADEMY":"Academy","TXT_TREE":"Gems tree","TXT_SPEED":"Speed",
                "TXT_DAILY_TASK_COMPLETED":"Daily task done: <$1>!","TXT_CHALLENGE_COMPLETED":"Challenge <$1> complete",
                "TXT_T101":"Feed your pets","TXT_T201":"Build an academy")"),
        };
    }

    static ZQAccount& me() { return *account(); }
    /** Places a building of that row (owned by the building manager). */
    static ZQUserBuilding* place(int bdid, int buildingid) {
        ZQUserBuilding* b = me().getPBuildManager()->createUserBuildById(bdid, buildingid);
        EXPECT_NE(b, nullptr) << "row " << buildingid;
        return b;
    }
    /** The player's academy at that level (1 to 3), placed and set as the account's academy. */
    static void academyAt(int level) { me().setPAcademyBuilding(place(1, 1000 + level)); }
    static void gemsTreeAt(int level) { me().setGemsTreeBuilding(place(2, 1400 + level)); }
    /** Research 8106 open, at that level (0: open with no level completed). */
    static void research8106At(int level) {
        ResearchManager& research = *me().getPResearchManager();
        research.setBreakUpResearchInfoLevelForRiid(8106);
        ZQResearchInfoLevel* record = research.getResearchInfoLevelForRiid(8106);
        ASSERT_NE(record, nullptr);
        record->setRlid(level == 0 ? 0 : 81060 + level);
        research.createResearchInfoLevel(record);
    }
};

}  // namespace model_test
