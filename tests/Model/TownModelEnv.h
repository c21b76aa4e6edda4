// Fixture of the building, item and working-pet tests: small building and item tables, their globals, the server time.
#pragma once

#include <string>

#include "Model/BuildingManager.h"
#include "Model/ItemManager.h"
#include "ModelTestEnv.h"
#include "Scene/Town/PathInfo.h"

namespace model_test {

/**
 * Buildings: academy 1001/1002 (2021), coin factory 1101 (cap 100, 2 places) / 1102 (no cap)
 * / 1103 (cap 2 000 000), food factory 1201 (cap 50, 1 place) / 1202, farm 1301 (one row),
 * gem tree 1401/1402, pet house 1501 (2 places, 2 x 2), villa 1601, type 2004 rows 2201/2202,
 * row 1901 of a type the type table lacks.
 * Items: a type tree with materials (3006 and below, but not 3034 and below), building types
 * 3001 and 3005, a type with a missing parent (3050) and a cycle (3060 <-> 3061).
 */
class TownModelEnv : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        fixtures().json("res/sc/building.sc", R"({"s_building":{"building":[
            {"buildingid":1001,"btid":2021,"level":1,"price":100,"paymode":1002,"academylevel":0},
            {"buildingid":1002,"btid":2021,"level":2,"price":500,"paymode":1002,"academylevel":1},
            {"buildingid":1101,"btid":2027,"level":1,"price":50,"paymode":1002,"maxgcoin":100,"pets":2},
            {"buildingid":1102,"btid":2027,"level":2,"price":300,"paymode":1002,"maxgcoin":0,"pets":2,"academylevel":2},
            {"buildingid":1103,"btid":2027,"level":3,"price":900,"paymode":1002,"maxgcoin":2000000,"pets":3,"academylevel":9},
            {"buildingid":1201,"btid":2028,"level":1,"price":40,"paymode":1003,"maxfood":50,"pets":1},
            {"buildingid":1202,"btid":2028,"level":2,"price":200,"paymode":1003,"maxfood":80,"pets":1,"academylevel":1},
            {"buildingid":1301,"btid":2029,"level":1,"price":10,"paymode":1002,"ripetime":600},
            {"buildingid":1401,"btid":2034,"level":1,"price":0,"paymode":1001},
            {"buildingid":1402,"btid":2034,"level":2,"price":1,"paymode":1001},
            {"buildingid":1501,"btid":2036,"level":1,"price":20,"paymode":1002,"pets":2,"width":2,"height":2,"lattice":"1,1,1,1,1,1;1,1,1,1,1,1;1,1,1,1,1,1;1,1,1,1,1,1;1,1,1,1,1,1;1,1,1,1,1,2"},
            {"buildingid":1601,"btid":2037,"level":1,"price":20,"paymode":1002,"pets":3},
            {"buildingid":2201,"btid":2004,"level":1},
            {"buildingid":2202,"btid":2004,"level":2},
            {"buildingid":1901,"btid":9999,"level":1}]}})");
        fixtures().json("res/sc/buildingType.sc", R"({"s_buildingType":{"buildingType":[
            {"btid":2021},{"btid":2027},{"btid":2028},{"btid":2029},{"btid":2034},{"btid":2036},{"btid":2037},{"btid":2004}]}})");
        fixtures().json("res/sc/itemType.sc", R"({"s_itemType":{"itemType":[
            {"itid":3001,"preitid":0},{"itid":3002,"preitid":3001},{"itid":3005,"preitid":0},
            {"itid":3006,"preitid":0},{"itid":3010,"preitid":3006},{"itid":3034,"preitid":3006},
            {"itid":3035,"preitid":3034},{"itid":3040,"preitid":0},{"itid":3041,"preitid":3040},
            {"itid":3050,"preitid":3999},{"itid":3060,"preitid":3061},{"itid":3061,"preitid":3060}]}})");
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[
            {"iiid":3100,"itid":3002,"sort":1},{"iiid":3101,"itid":3010,"sort":5},
            {"iiid":3102,"itid":3010,"sort":5},{"iiid":3103,"itid":3041,"sort":9},
            {"iiid":3104,"itid":3050},{"iiid":3105,"itid":9999},{"iiid":3106,"itid":3040},
            {"iiid":3107,"itid":3060},{"iiid":3108,"itid":3005},{"iiid":3109,"itid":3035}]}})");
        loadGlobals(100);
    }

    void TearDown() override {
        PathInfo::destroyInstance();
        ModelEnv::TearDown();
    }

    /** Reloads the keeper with these globals; the account made afterwards sees the tables. */
    void loadGlobals(int processingMultiple) {
        fixtures().json("res/sc/globals.sc",
                        R"({"s_globals":{"GLOBAL_PROCESSING_MULTIPLE":)" + std::to_string(processingMultiple) +
                            R"(,"GLOBAL_GEMS_TREE_ITEM_ID":3106,"GLOBAL_GEMS_TREE_BTID":2034,"GLOBAL_SHOP_FUNCTION_ID":6001}})");
        clearModel();
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadLoadingSC();
    }

    static int now() { return TimeManager::getInstance()->getCurrentTime(); }
    static BuildingManager& buildings() { return *account()->getPBuildManager(); }
    static ItemManager& items() { return *account()->getItemManager(); }

    /** Places a building of that row (owned by the manager). */
    static ZQUserBuilding* place(int bdid, int buildingid) {
        ZQUserBuilding* b = buildings().createUserBuildById(bdid, buildingid);
        EXPECT_NE(b, nullptr) << "row " << buildingid;
        return b;
    }
};

}  // namespace model_test
