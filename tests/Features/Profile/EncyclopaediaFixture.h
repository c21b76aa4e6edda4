// Encyclopaedia fixture: a species catalogue of three classes, an item catalogue with building, material and other
// categories, one research that yields an item, the texts the window shows and the window kit at the scale 1.
#pragma once

#include <string>
#include <vector>

#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQPetBreedInfo.h"
#include "engine/text/Label.h"
#include "user_loading.pb.h"
#include "support/tables/TableRows.h"
#include "support/ui/AccountRows.h"
#include "support/ui/ToastText.h"
#include "support/ui/WindowFixture.h"

namespace encyclopaedia_test {

using ui_test::lastToastColour;

/** A species of the catalogue: petno n is piid 1000 + n. */
struct Species {
    int petno;
    int pcid;
    int star;
    int trait;
};

/**
 * Species 1 to 10 in class 1, 11 to 17 in class 2 (breed 20, whose species have love partners),
 * 18 in class 3 (water). Item types: 3001 (building, child 3002), 3005 (building), 3006
 * (materials: 3010, and 3011 without items), 3040 (child 3041). Items: 3100 (3002), 3108 (3005),
 * 3101 material priced 5 with a coin effect, 3102 material at price 0, 3007 (3041) priced 10 and
 * produced by research 8106 (the player's second record, after one without its level row), 3103 (3041) priced 3 that no research yields, and 28 more of 3041
 * from 3200 at price 0: 32 items shown in all, six rows.
 */
class EncyclopaediaTest : public ui_test::WindowKitTest {
protected:
    static inline const std::vector<Species> kSpecies = {
        {1, 1, 1, 1}, {2, 1, 2, 2}, {3, 1, 6, 3}, {4, 1, 3, 0}, {5, 1, 5, 1},  {6, 1, 4, 2},
        {7, 1, 1, 3}, {8, 1, 2, 0}, {9, 1, 3, 1}, {10, 1, 4, 2}, {11, 2, 1, 1}, {12, 2, 6, 2},
        {13, 2, 2, 3}, {14, 2, 3, 0}, {15, 2, 1, 1}, {16, 2, 2, 2}, {17, 2, 5, 3}, {18, 3, 1, 1}};
    static constexpr int kFillerItems = 28;

    void SetUp() override {
        WindowKitTest::SetUp();
        std::vector<engine::test::FixtureTree::SheetFrame> frames = {
            {"icon_star.png", 10, 10},         {"item_background02_back.png", 20, 20},
            {"item_background02_content.png", 20, 20}, {"icon_element_none.png", 16, 16},
            {"icon_element_water.png", 16, 16}, {"icon_element_fire.png", 16, 16},
            {"icon_element_soil.png", 16, 16}, {"button_style_paralle_small.png", 52, 47},
            {"separator_background01.png", 4, 4}, {"icon_love.png", 12, 12},
            {"icon_skill_selected.png", 20, 20}, {"element_up.png", 12, 14},
            {"icon_gcoin.png", 16, 16},         {"it.png", 32, 32},
            {"button_style_revtrape_small.png", 20, 20}, {"icon_arrowdown.png", 10, 10},
            {"icon_arrowup.png", 10, 10}};
        for (const Species& s : kSpecies) frames.push_back({picture(s.petno), 64, 64});
        const std::string sheet = fixtures().sheet("res/ui/tujian.plist", frames, engine::Size(2048, 128));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

        rows("petsClass", R"({"pcid":1,"sort":1,"name":"TXT_CLASS_A"},{"pcid":2,"sort":2,"name":"TXT_CLASS_B"},
                              {"pcid":3,"sort":3,"name":"TXT_CLASS_C"})");
        rows("petsBreed", R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1},
                             {"pbid":20,"pcid":2,"pfid":100,"pcdid":200,"cdlevel":1},
                             {"pbid":30,"pcid":3,"pfid":100,"pcdid":200,"cdlevel":1})");
        rows("petsSkill", R"({"psid":1,"cooldown":5000,"icon":"s1","effect":[]})");
        rows("petsFeed", R"({"pfid":100,"rules":{"exp":[0,100],"food":[10,20],"num":[5,6]}})");
        rows("petsLove", R"({"pbid":20,"target":[10],"hatch":[10],"rate":[25,25,25,25],"paymode":3200,"price":2,
                             "time":600,"cooldown":900})");
        std::string species;
        for (const Species& s : kSpecies) {
            species += std::string(species.empty() ? "" : ",") + "{\"piid\":" + std::to_string(piid(s.petno)) +
                       ",\"pbid\":" + std::to_string(s.pcid * 10) + ",\"petno\":" + std::to_string(s.petno) +
                       ",\"star\":" + std::to_string(s.star) + ",\"trait\":" + std::to_string(s.trait) +
                       R"(,"psid":1,"rsicon":")" + picture(s.petno) +
                       R"(","maxlevel":2,"attack":[1,1],"health":[1,1],"attackwait":[1,1]})";
        }
        rows("petsInfo", species);

        rows("itemType", R"({"itid":3001,"preitid":0,"name":"TXT_T3001"},{"itid":3002,"preitid":3001,"name":"TXT_T3002"},
                            {"itid":3005,"preitid":0,"name":"TXT_T3005"},{"itid":3006,"preitid":0,"name":"TXT_T3006"},
                            {"itid":3010,"preitid":3006,"name":"TXT_T3010"},{"itid":3011,"preitid":3006,"name":"TXT_T3011"},
                            {"itid":3040,"preitid":0,"name":"TXT_T3040"},{"itid":3041,"preitid":3040,"name":"TXT_T3041"})");
        std::string items = R"({"iiid":3100,"itid":3002,"sellprice":1,"icon":"it.png"},
            {"iiid":3108,"itid":3005,"sellprice":1,"icon":"it.png"},
            {"iiid":3101,"itid":3010,"sellprice":5,"icon":"it.png","value1mode":1000,"value1id":1002,"value1":5},
            {"iiid":3102,"itid":3010,"sellprice":0,"icon":"it.png"},
            {"iiid":3007,"itid":3041,"sellprice":10,"icon":"it.png"},
            {"iiid":3103,"itid":3041,"sellprice":3,"icon":"it.png"})";
        for (int i = 0; i < kFillerItems; ++i) {
            items += R"(,{"iiid":)" + std::to_string(3200 + i) + R"(,"itid":3041,"icon":"it.png"})";
        }
        rows("itemInfo", items);
        rows("researchType", R"({"rtid":8001,"prertid":0})");
        rows("researchInfo", R"({"riid":8106,"rtid":8001,"upgrade":1},{"riid":8108,"rtid":8001,"upgrade":1})");
        rows("researchLevel", R"({"rlid":81061,"riid":8106,"level":1,"get1type":3000,"get1id":3007,"get1value":4},
                                 {"rlid":81081,"riid":8108,"level":1,"get1type":3000,"get1id":3101,"get1value":1})");
        fixtures().json("res/conf/controlConf.sc", R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_138X47":"138,47"}}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_BASE_ALL":"All",
            "TXT_BASE_PETS_DETAILS":"Pets","TXT_BASE_ITEMS_DETAILS":"Items","TXT_HAS_TAMED":"Tamed",
            "TXT_BASE_SORT_BY":"Sort","TXT_BASE_ID":"No","TXT_BASE_STAR":"Star","TXT_BASE_USE":"Use",
            "TXT_BASE_SEARCH":"Search","TXT_BASE_RESEARCH":"Research","TXT_FUNCTION_KINGDOM_LOCKED":"Kingdom locked",
            "TXT_LOCKED_RESEARCH_ITEM":"No research","TXT_CLASS_A":"Alpha","TXT_CLASS_B":"Beta","TXT_CLASS_C":"Gamma"}})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        recordSteps(0);
        // A record without its level row comes first; the search passes over it.
        auto* unlinked = new ZQResearchInfoLevel();
        unlinked->setRiid(9999);
        myAccount->getPResearchManager()->setResearchInfoLevelVector({unlinked});
        myAccount->getPResearchManager()->setBreakUpResearchInfoLevelForRiid(8106);
    }

    static int piid(int petno) { return 1000 + petno; }
    static std::string picture(int petno) { return "pet_" + std::to_string(petno) + ".png"; }
    void rows(const std::string& name, const std::string& list) {
        engine::test::tables::writeRows(fixtures(), name + ".sc", name, list);
    }
    static PetsManager& pets() { return *myAccount->getPetsManager(); }

    /** Owned pets as (upid, petno) pairs. */
    static void own(const std::vector<std::pair<int, int>>& list) {
        std::vector<std::pair<int, int>> byPiid;
        for (auto [upid, petno] : list) byPiid.emplace_back(upid, piid(petno));
        ui_test::ownPets(byPiid);
    }
    static void kingdom(int state) { ui_test::setKingdomState(state); }

    /** Taps a world point, past the buttons' debounce. */
    void tapAt(const engine::Vec2& world) {
        frames().clock().advance(1);
        touches.tap(world);
        frames().step();
    }
    void tap(const engine::Node* node) { tapAt(engine::test::Touches::centreOf(node)); }
    /** A tap on a filter button's upper part, which the top row of the list below does not reach. */
    void tapAbove(const engine::Node* button) {
        const engine::Size size = button->getContentSize();
        tapAt(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height - 3)));
    }

};

}  // namespace encyclopaedia_test
