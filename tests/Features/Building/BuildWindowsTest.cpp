// Tests of the building windows on a running scene: the factory by building type, the upgrade button's checks, the keeper figure, the value rows, the factories' stock refresh, the pet house and the academy's unlock list.
#include "Features/Building/AcademyBuildInfoUi.h"
#include "Features/Building/BuildInfoFactor.h"
#include "Features/Building/BuildInfoFatherUi.h"
#include "Features/Building/FactoryBuildUi.h"
#include "Features/Building/PetHouseUi.h"
#include "Features/PetCare/PetMypetTableView.h"
#include "Features/PetCare/PetMypets.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Heard.h"
#include "Model/BuildingManager.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/TimeManager.h"
#include "UI/ButtonWithRes.h"
#include "UI/LabelEx.h"
#include "UI/ProgressSprite.h"
#include "UI/PromptBox.h"
#include "UI/ScrollViewPet.h"
#include "UI/TameButton.h"
#include "UI/TitleNode.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "support/tables/TableRows.h"
#include "support/ui/WindowFixture.h"
#include "user_loading.pb.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using building_test::Heard;
using engine::test::Touches;

// Two timelines let a test tell which one was picked: a plain "b.ccbi" runs "idle" in the window's
// middle, while "b.ccbi,open" makes the unlock cell run "open".
constexpr const char* kBuildScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80]},
  "sequences": [{"name": "idle", "duration": 1}, {"name": "open", "duration": 1}]})";
// "smile" is the face named by the tip rows of peopleInfo; "frown" is there so that picking the
// wrong timeline would show. The sprite's sheet is the one the keeper test looks for in the
// window's plist set.
constexpr const char* kFaceScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 90], "children": [
    {"class": "Sprite", "frame": {"sheet": "res/people/keeper.plist", "name": "keeper_0.png"}}]},
  "sequences": [{"name": "smile", "duration": 1}, {"name": "frown", "duration": 1}]})";
// Stands in for the photo of the one pet species in the tables. Its single timeline "chat" is what
// the villa test expects to find running on the resident.
constexpr const char* kPetPhoto = R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 90], "children": [
    {"class": "Sprite", "tag": 9898, "frame": {"sheet": "res/pets/photo.plist", "name": "photo_0.png"}}]},
  "sequences": [{"name": "chat", "duration": 1}]})";

// Shared setting for the window tests: a small set of tables, scenes and sheets, plus one account
// whose coins, gems and level costs are tuned to each other. A change to a number in SetUp usually
// moves an expectation in a test further down, so look for the traced values there first.
class BuildWindowsTest : public ui_test::WindowKitTest {
protected:
    // The order matters: the base class provides the fixtures, the tables are written next, then
    // reloaded, and only then is the account fetched and given its currencies.
    void SetUp() override {
        WindowKitTest::SetUp();
        // Builds one JSON row for the building table. The extra text is pasted in before the
        // closing brace, so it must be empty or begin with a comma.
        auto row = [](int id, int btid, int level, const std::string& extra) {
            return R"({"buildingid":)" + std::to_string(id) + R"(,"btid":)" + std::to_string(btid) +
                   R"(,"level":)" + std::to_string(level) + R"(,"width":2,"height":2,"rsbase":"b.ccbi")" + extra + "}";
        };
        std::string rows;
        // Row ids are btid * 10 + level, so 20271 is type 2027 at level 1 and 20272 the same type
        // at level 2. Type 2025 is left out here because it gets a single row of its own below.
        for (int btid : {2021, 2022, 2023, 2024, 2027, 2028, 2029, 2033, 2034, 2035, 2036, 2037}) {
            // The academy needs a third level for the test that upgrades it from 2 to 3. The
            // others stop at 2, so one upgrade from level 1 already reaches their top and fills
            // their bars.
            const int top = btid == 2021 ? 3 : 2;
            for (int level = 1; level <= top; ++level) {
                // Type 2021 has no keeper (ppid 0); the other types here share keeper 7, who has a
                // face scene and one tip.
                std::string extra = R"(,"ppid":)" + std::string(btid == 2021 ? "0" : "7");
                // The values grow in step with the level, so level 2 is twice level 1: price 200,
                // 120 seconds to build, 4 pets, 200 food, 100 coins, yield 10. Only type 2022 asks
                // for an academy level, equal to its own level.
                extra += R"(,"paymode":1002,"price":)" + std::to_string(100 * level) + R"(,"buildtime":)" +
                         std::to_string(60 * level) + R"(,"pets":)" + std::to_string(2 * level) + R"(,"maxfood":)" +
                         std::to_string(100 * level) + R"(,"maxgcoin":)" + std::to_string(50 * level) +
                         R"(,"yield":)" + std::to_string(5 * level) + R"(,"academylevel":)" +
                         std::to_string(btid == 2022 ? level : 0);
                // The separator goes before each row but the first, which keeps the list valid
                // JSON without a trailing comma.
                if (!rows.empty()) rows += ",";
                rows += row(btid * 10 + level, btid, level, extra);
            }
        }
        // A single level, so there is no row to upgrade to. The scene name carries a timeline
        // after the comma, which the academy's unlock list has to play. The leading comma is valid
        // because the loop has already added rows.
        rows += R"(,{"buildingid":20251,"btid":2025,"level":1,"width":2,"height":2,"ppid":7,"rsbase":"b.ccbi,open"})";
        write("building.sc", "building", rows);
        std::string types;
        // Unlike the row loop, this list includes 2025, since its row is written by hand but its
        // name still comes from the type table.
        for (int btid : {2021, 2022, 2023, 2024, 2025, 2027, 2028, 2029, 2033, 2034, 2035, 2036, 2037}) {
            if (!types.empty()) types += ",";
            types += R"({"btid":)" + std::to_string(btid) + R"(,"name":"NAME_)" + std::to_string(btid) +
                     R"(","intro":"INTRO_)" + std::to_string(btid) + R"(","upgradeintro":"UP_)" + std::to_string(btid) + R"("})";
        }
        write("buildingType.sc", "buildingType", types);
        // Each keeper has exactly one tip, so whichever way a tip is chosen the result is known.
        // Keeper 8 has an empty rsbase and therefore no face scene, which the test of the missing
        // figure relies on.
        write("peopleInfo.sc", "peopleInfo",
              R"({"ppid":7,"type":1,"name":"P7","rsbase":"keeper","face":[],"nowalk":[],
                  "say":[{"home":{"SELECT_MUSIC":"","NO_HOUSE":""},"buildingtips":[{"sort":1,"say":"TXT_TIP","face":"smile"}]}]},
                 {"ppid":8,"type":1,"name":"P8","rsbase":"","face":[],"nowalk":[],
                  "say":[{"home":{"SELECT_MUSIC":"","NO_HOUSE":""},"buildingtips":[{"sort":1,"say":"TXT_TIP8","face":"smile"}]}]})");
        write("petsClass.sc", "petsClass", R"({"pcid":1,"sort":1,"name":"C1","intro":"I1"})");
        write("petsBreed.sc", "petsBreed", R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1})");
        write("petsSkill.sc", "petsSkill", R"({"psid":1,"cooldown":5000,"icon":"s1","effect":[]})");
        write("petsFeed.sc", "petsFeed", R"({"pfid":100,"rules":{"exp":[0,100],"food":[10,20],"num":[5,6]}})");
        // The one species all test pets belong to. Its rsphoto names the scene registered below
        // under res/all/ccbi, which the villa window shows for its resident.
        write("petsInfo.sc", "petsInfo",
              R"({"piid":1001,"pbid":10,"petno":1,"prepiid":0,"nextpiid":0,"star":2,"trait":1,"psid":1,
                  "rsicon":"pet_icon.png","rsphoto":"pet_photo.ccbi","attack":[1000],"health":[5000],"attackwait":[1000],"maxlevel":1})");
        write("itemType.sc", "itemType", R"({"itid":3006,"preitid":0})");
        write("itemInfo.sc", "itemInfo", R"({"iiid":3100,"itid":3006,"name":"ITEM_3100","icon":"item_3100.png"})");
        write("researchType.sc", "researchType", R"({"rtid":8001,"prertid":0},{"rtid":8002,"prertid":8001})");
        write("researchInfo.sc", "researchInfo",
              R"({"riid":8106,"rtid":8002,"upgrade":1},{"riid":8107,"rtid":8002,"upgrade":1},
                 {"riid":8108,"rtid":8002,"upgrade":1},{"riid":8109,"rtid":8002,"upgrade":1})");
        // Academy level 3 opens the item 3100 (two levels), the picture building 2022, a building
        // row that does not exist, and a building whose scene names a timeline.
        write("researchLevel.sc", "researchLevel",
              R"({"rlid":81061,"riid":8106,"level":1,"academylevel":3,"get1type":3000,"get1id":3100},
                 {"rlid":81062,"riid":8106,"level":2,"academylevel":3,"get1type":3000,"get1id":3100},
                 {"rlid":81071,"riid":8107,"level":1,"academylevel":3,"get1type":1000,"get1id":20221},
                 {"rlid":81081,"riid":8108,"level":1,"academylevel":3,"get1type":1000,"get1id":99999},
                 {"rlid":81091,"riid":8109,"level":1,"academylevel":3,"get1type":1000,"get1id":20251})");
        // The 5 is the increase the friends row of the academy upgrade shows as " + 5".
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_FRIENDS_ACADEMY_ADD":5,
            "GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":20,"GLOBAL_PROCESSING_MULTIPLE":100}})");
        // Only these keys have a text. A key without one shows up as itself, which is why some
        // tests expect strings such as "TXT_PER_HOUR" or "TXT_TIP8". The marks in angle brackets
        // are filled in by the windows: "Up to <$1>" becomes "Up to 2".
        fixtures().json("res/language/en.lproj/text.sc",
                        R"({"s_text":{"TXT_UPGRADE_TO_LEVEL":"Up to <$1>","TXT_BASE_LEVEL":"Lv","TXT_BASE_VIP":"VIP",
                            "TXT_UPGRADE_ACADEMY_TO_UPGRADE":"Academy <$1> first","TXT_TIP":"Hi <$username>!"}})");
        fixtures().scene("b.ccbi", kBuildScene);
        fixtures().scene("keeper_face.ccbi", kFaceScene);
        fixtures().sheet("res/people/keeper.plist", {{"keeper_0.png", 8, 8}}, engine::Size(8, 8));
        fixtures().scene("res/all/ccbi/pet_photo.ccbi", kPetPhoto);
        fixtures().sheet("res/pets/photo.plist", {{"photo_0.png", 8, 8}}, engine::Size(8, 8));
        // The sizes matter for one frame: item_3100.png is 96 x 64, wider than high, so fitting it
        // to a 48 x 48 box must scale it by 0.5. The frame b.png exists too, so a missing middle
        // picture cannot be blamed on missing art.
        const std::string sheet = fixtures().sheet(
            "res/ui/windows.plist",
            {{"icon_workpet.png", 32, 32}, {"icon_clock.png", 24, 24}, {"icon_gcoin.png", 32, 32},
             {"icon_foods.png", 32, 32}, {"icon_heart.png", 32, 32}, {"turf_2.png", 64, 32},
             {"itembutton_small.png", 40, 40}, {"item_3100.png", 96, 64}, {"b.png", 20, 20},
             {"item_background01_left.png", 12, 34}, {"item_background01_center.png", 8, 34},
             {"item_background01_right.png", 12, 34}, {"pet_icon.png", 64, 64}},
            engine::Size(512, 256));
        // Puts the frames in the shared cache so the windows can find them by frame name alone.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        fixtures().png("res/all/meterial_button_backgroud_01.png", 16, 16);
        // Must come after the last table is written; a test that writes a table again has to call
        // it again before it builds a window.
        ScDataManager::getInstance()->reLoadALLSC();
        AccountManager::getInstance();
        recordSteps(20002);  // the task guide's upgrade step
        myAccount->setUsername("Ann");
        // Exactly the price of level 2 of type 2027, so the affordable case tests equality. The 10
        // gems are likewise one short of the price of 11 used in the gem test.
        myAccount->setGcoin(200);
        myAccount->setGems(10);
        myAccount->setFood(50);
        TimeManager::getInstance()->setTimeValue(0);
        // Drops what the setup itself logged, so that a test starts with an empty log.
        logs().clear();
    }
    // Windows are closed first, while the managers and the scene they use still exist; the time
    // manager goes next and the base class last.
    void TearDown() override {
        closeAll();
        TimeManager::clearTimeManager();
        WindowKitTest::TearDown();
    }

    void write(const std::string& file, const std::string& name, const std::string& list) {
        engine::test::tables::writeRows(fixtures(), file, name, list);
    }
    // Asks the account afresh on each call instead of keeping a pointer, because two tests clear
    // the account and create a new one halfway through.
    static BuildingManager& buildings() { return *myAccount->getPBuildManager(); }
    // The first number identifies this one building of the player, the second the table row that
    // gives its type and level. Tests pick a new bdid for each building they place.
    static ZQUserBuilding* place(int bdid, int buildingid) { return buildings().createUserBuildById(bdid, buildingid); }
    // Adds a pet the way a row from the server would and returns the stored object. Pets differ
    // only in their upid; the quality text "[1,2,3]" is read as quality 3 by the pet cards.
    static ZQMyPetBreedInfo* ownPet(int upid) {
        LOADING::mUserPets_userPets row;
        row.set_upid(upid);
        row.set_piid(1001);
        row.set_quality("[1,2,3]");
        myAccount->getPetsManager()->addMyPetBreedInfoForUserPets(row);
        return myAccount->getPetsManager()->getMyPetBreedInfoForUpid(upid);
    }
    // Adds a created window to the scene and runs 0.2 seconds of frames so that it is laid out and
    // can be touched. A null window is reported here, but a window of another class than T only
    // yields a null result, so callers check the pointer before using it.
    template <class T = BuildInfoFatherUi>
    T* shown(BaseWindow* window) {
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->addAtSceneCenter(false, true);
        frames().runFor(0.2);
        return dynamic_cast<T*>(window);
    }
    // Asks for the top window again after each removal, so stacked dialogs go from top to bottom.
    // The half second of frames lets a window finish closing before the next round.
    void closeAll() {
        while (BaseWindow* top = WindowManager::getInstance()->getTopWindow()) {
            top->removeWindowFromParent();
            frames().runFor(0.5);
        }
    }
    // Taps the middle of the node through the touch system, so covering nodes and disabled buttons
    // count as they would for a player. The assertion leaves only this helper; the test itself
    // carries on after a null node.
    void press(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        touches.tap(Touches::centreOf(node));
        frames().runFor(0.3);
    }
    static std::string labelOf(const engine::Node* parent, const char* name) {
        const auto* label = parent != nullptr ? dynamic_cast<const engine::Label*>(parent->getChildByName(name)) : nullptr;
        return label != nullptr ? label->getString() : "<none>";
    }
    static ProgressSprite* barOf(const engine::Node* row) {
        return row != nullptr ? dynamic_cast<ProgressSprite*>(row->getChildByName(BuildInfoFatherUi::kRowBarName)) : nullptr;
    }
    // Finds a child inside the scrolling column. Windows with a column put their rows in the
    // scroll view's container, so a search from the main node alone would not find them. Without a
    // column the result is null.
    static engine::Node* inColumn(const BuildInfoFatherUi* w, const char* name) {
        auto* view = dynamic_cast<ScrollViewPet*>(w->getMainNode()->getChildByName(BuildInfoFatherUi::kColumnViewName));
        return view != nullptr ? view->getContainer()->getChildByName(name) : nullptr;
    }
    static std::string runningTimeline(const engine::Node* node) {
        auto* timeline = node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
        return timeline != nullptr ? timeline->getRunningSequenceName() : "<none>";
    }
};

// --- the factory --------------------------------------------------------------------------------

TEST_F(BuildWindowsTest, TheFactoryPicksTheWindowByBuildingType) {
    using Is = std::function<bool(BaseWindow*)>;
    // Compares the exact type, because the special windows derive from the father class and a
    // dynamic_cast would accept them here as well. The other predicates may use dynamic_cast, as
    // they name the special class itself.
    auto father = [](BaseWindow* w) { return typeid(*w) == typeid(BuildInfoFatherUi); };
    const Is academy = [](BaseWindow* w) { return dynamic_cast<AcademyBuildInfoUi*>(w) != nullptr; };
    const Is coin = [](BaseWindow* w) { return dynamic_cast<GcoinBuild*>(w) != nullptr; };
    const Is food = [](BaseWindow* w) { return dynamic_cast<FoodBuild*>(w) != nullptr; };
    const Is house = [](BaseWindow* w) { return dynamic_cast<PetHouseUi*>(w) != nullptr; };
    // Titles come in three forms: a level in brackets, "VIP" in place of the level for 2034, and
    // no bracket for 2035. Types 2024, 2029 and 2037 have a level 2 row yet give no upgrade
    // window, so the type decides there and not the table.
    const struct {
        int btid;
        Is info;
        std::string infoTitle;
        bool upgrade;
    } cases[] = {
        {2021, academy, "NAME_2021 (Lv 1)", true},  {2022, father, "NAME_2022 (Lv 1)", true},
        {2023, father, "NAME_2023 (Lv 1)", true},   {2024, father, "NAME_2024 (Lv 1)", false},
        {2027, coin, "NAME_2027 (Lv 1)", true},     {2028, food, "NAME_2028 (Lv 1)", true},
        {2029, father, "NAME_2029 (Lv 1)", false},  {2033, father, "NAME_2033 (Lv 1)", true},
        {2034, father, "NAME_2034 (VIP 1)", true},  {2035, father, "NAME_2035", true},
        {2036, house, "NAME_2036 (Lv 1)", true},    {2037, father, "NAME_2037 (Lv 1)", false},
        {2025, father, "NAME_2025 (Lv 1)", false},
    };
    int bdid = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.btid);
        ZQUserBuilding* building = place(++bdid, c.btid == 2025 ? 20251 : c.btid * 10 + 1);
        ASSERT_NE(building, nullptr);
        BaseWindow* info = BuildInfoFactor::createWithInfoUi(building);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(c.info(info));
        EXPECT_EQ(info->getName(), BuildInfoFactor::kInfoName);
        EXPECT_EQ(info->getTitleNode()->getTitle(), c.infoTitle);
        // The windows in this loop are created but not added to the scene; name, title and button
        // must therefore be ready straight after creation.
        BaseWindow* upgrade = BuildInfoFactor::creatUpgradeUi(building);
        EXPECT_EQ(upgrade != nullptr, c.upgrade);
        if (upgrade == nullptr) continue;
        EXPECT_EQ(upgrade->getName(), BuildInfoFactor::kUpgradeName);
        // The building is at level 1, so the title names level 2, the one it would reach.
        EXPECT_EQ(upgrade->getTitleNode()->getTitle(), "Up to 2");
        EXPECT_NE(dynamic_cast<BuildInfoFatherUi*>(upgrade)->getUpgradeButton(), nullptr);
        if (c.btid == 2021) {
            EXPECT_NE(dynamic_cast<UpgradeBuildInfoUi*>(upgrade), nullptr);
        }
    }
    // A null building is an accepted input for both functions and yields no window.
    EXPECT_EQ(BuildInfoFactor::createWithInfoUi(nullptr), nullptr);
    EXPECT_EQ(BuildInfoFactor::creatUpgradeUi(nullptr), nullptr);
    // Row 20282 is level 2 of 2, so there is no next row to upgrade to, although the type has an
    // upgrade window at level 1.
    EXPECT_EQ(BuildInfoFactor::creatUpgradeUi(place(200, 20282)), nullptr) << "a factory at its top level";
}

TEST_F(BuildWindowsTest, LongTitlesAreCutToTheirBufferAtACharacterBoundary) {
    std::string name;
    // Each character takes two bytes, so a cut at an odd byte count would leave half a character
    // at the end.
    for (int i = 0; i < 200; ++i) name += "\xc3\xa9";  // 400 bytes of two-byte characters
    fixtures().json("res/language/en.lproj/text.sc",
                    R"({"s_text":{"NAME_2022":")" + name + R"(","TXT_BASE_POPULATION":")" + name + R"("}})");
    ScDataManager::getInstance()->reLoadALLSC();
    auto* w = dynamic_cast<BuildInfoFatherUi*>(BuildInfoFactor::createWithInfoUi(place(1, 20221)));
    ASSERT_NE(w, nullptr);
    const std::string titles[] = {w->getWindowTitle(), BuildInfoFatherUi::titleWithPart(name, "x")};
    // With two-byte characters the longest title that fits is one byte under the odd limit: 254
    // bytes for 255, and 256 bytes for 257. The range and the even-size check below together allow
    // just these values.
    const size_t limits[] = {255, 257};
    for (int i = 0; i < 2; ++i) {
        EXPECT_LE(titles[i].size(), limits[i]);
        EXPECT_GE(titles[i].size(), limits[i] - 1);
        EXPECT_EQ(titles[i].size() % 2, 0u) << "no half character at the end";
    }
}

// --- the upgrade button ---------------------------------------------------------------------------

TEST_F(BuildWindowsTest, TheUpgradeButtonPostsOrOpensTheShopOrBuysTheShortfallOrWaitsForTheAcademy) {
    // The two listeners count separate notifications, which lets the test show that a press sends
    // one of them and not both.
    Heard upgrades("build_upgrade");
    Heard byBdid("Building_Upgrade_ForBdid");
    place(1, 20211);  // the academy, level 1
    // The button compares against the building registered here. Placing the academy alone is not
    // what the test relies on: further down the pointer is set to null and the greying disappears.
    myAccount->setPAcademyBuilding(buildings().getUserBuildingForBdid(1));
    // 2027 level 1 -> 2 costs 200 coins; the picture building 2022 level 1 -> 2 needs academy 2.
    ZQUserBuilding* coins = place(2, 20271);
    // Its level 2 row asks for academy level 2 while the academy stands at 1, so this building is
    // the blocked one.
    ZQUserBuilding* picture = place(3, 20221);
    ZQUserBuilding* tree = place(4, 20341);

    // Exactly affordable: not red, posts and closes.
    auto* w = shown(BuildInfoFactor::creatUpgradeUi(coins));
    ASSERT_NE(w, nullptr);
    // The player has 200 coins and the price is 200, so having just enough must not turn the
    // number red.
    EXPECT_NE(w->getUpgradeButton()->getNumberLabel()->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(labelOf(w->getContent(), BuildInfoFatherUi::kBuildTimeName), UiUtil::timeStringFromSecond(120, 1));
    EXPECT_NE(w->getContent()->getChildByName(BuildInfoFatherUi::kClockName), nullptr);
    EXPECT_NE(w->getUpgradeButton()->getColor(), BaseButton::kGreyColor);
    press(w->getUpgradeButton());
    // The press only posts the request. The building stays at level 1, which is why the same one
    // can be opened again below at the same price.
    EXPECT_EQ(upgrades.count, 1);
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(BuildInfoFactor::kUpgradeName), nullptr);

    // The VIP window's gem tree window names its building instead.
    w = dynamic_cast<BuildInfoFatherUi*>(BuildInfoFactor::creatUpgradeUi(tree));
    ASSERT_NE(w, nullptr);
    // The tag must be in place before the press, since it decides which notification goes out.
    // That is why the window is created first and shown in a separate step.
    w->setTag(BuildInfoFatherUi::kVipTag);
    shown(w);
    press(w->getUpgradeButton());
    EXPECT_EQ(byBdid.count, 1);
    // The payload is the bdid given to place() above, not the building type or the table row.
    EXPECT_EQ(byBdid.last, 4);
    EXPECT_EQ(upgrades.count, 1);

    // Below the required academy level: grey yet pressable, a toast, the window stays.
    w = shown(BuildInfoFactor::creatUpgradeUi(picture));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getUpgradeButton()->getColor(), BaseButton::kGreyColor);
    press(w->getUpgradeButton());
    EXPECT_EQ(upgrades.count, 1);
    // Unlike the successful press, a refused one leaves the window open, so it has to be closed by
    // hand before the next case.
    EXPECT_NE(WindowManager::getInstance()->getWindowByName(BuildInfoFactor::kUpgradeName), nullptr);
    EXPECT_EQ(ClewFont::getInstance()->getShownNotices().size(), 1u);
    closeAll();

    // Without an academy the same building is never grey.
    myAccount->setPAcademyBuilding(nullptr);
    w = shown(BuildInfoFactor::creatUpgradeUi(picture));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->getUpgradeButton()->getColor(), BaseButton::kGreyColor);
    closeAll();

    // Short of coins: the buy dialog for exactly the shortfall, the window stays; its purchase upgrades.
    myAccount->setGcoin(150);
    w = shown(BuildInfoFactor::creatUpgradeUi(coins));
    ASSERT_NE(w, nullptr);
    // With 150 coins against a price of 200 the number turns red, but the button still takes the
    // press.
    EXPECT_EQ(w->getUpgradeButton()->getNumberLabel()->getColor(), engine::Color3B(255, 0, 0));
    press(w->getUpgradeButton());
    auto* buy = dynamic_cast<BuyResourceLayer*>(WindowManager::getInstance()->getWindowByName(BuildInfoFatherUi::kBuyDialogName));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getIds(), std::vector<int>{1002});
    // Only the gap is offered: 200 - 150 = 50, of resource 1002, the paymode of these rows.
    EXPECT_EQ(buy->getCounts(), std::vector<int>{50});
    // The window itself answers the dialog. Both sides are cast because a base class pointer may
    // hold another address than the pointer to the full object.
    EXPECT_EQ(static_cast<CommonDialog*>(buy)->delegate, static_cast<DialogDelegate*>(w));
    EXPECT_EQ(upgrades.count, 1);
    // Calls the delegate's callback directly instead of pressing the dialog's own button, so the
    // test covers what the window does once the purchase is reported. It then posts the upgrade
    // and both windows close.
    w->GemsBuyBtnClick(buy);
    frames().runFor(0.5);
    EXPECT_EQ(upgrades.count, 2);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
}

TEST_F(BuildWindowsTest, TooFewGemsOpenTheShopPromptAndCloseTheWindow) {
    // The second level costs 11 of paymode 1001 and the player gets 10 gems, one too few. These
    // short rows replace the whole table, so the ids used in the other tests do not exist here.
    write("building.sc", "building",
          R"({"buildingid":1,"btid":2022,"level":1,"rsbase":"b.ccbi"},{"buildingid":2,"btid":2022,"level":2,"paymode":1001,"price":11})");
    write("buildingType.sc", "buildingType", R"({"btid":2022,"name":"N"})");
    ScDataManager::getInstance()->reLoadALLSC();
    // The account is rebuilt after the reload so that it starts from the new tables. This discards
    // the gems given in SetUp and the buildings, hence setGems and place() follow it.
    AccountManager::clearAccountManager();
    AccountManager::getInstance();
    myAccount->setGems(10);
    auto* w = shown(BuildInfoFactor::creatUpgradeUi(place(1, 1)));
    ASSERT_NE(w, nullptr);
    press(w->getUpgradeButton());
    EXPECT_NE(WindowManager::getInstance()->getWindowByName(GotoShopLayer::kName), nullptr);
    // A lack of gems ends differently from a lack of coins: the shop prompt opens and the upgrade
    // window goes away.
    EXPECT_EQ(WindowManager::getInstance()->getWindowByName(BuildInfoFactor::kUpgradeName), nullptr);
}

// --- figure, tips and guide ------------------------------------------------------------------

TEST_F(BuildWindowsTest, TheKeeperSaysATipWithItsFaceAndTheTreesShowTheirIntro) {
    auto* w = shown(BuildInfoFactor::createWithInfoUi(place(5, 20231)));
    ASSERT_NE(w, nullptr);
    engine::Node* face = w->getContent()->getChildByName(BuildInfoFatherUi::kFigureName);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getLocalZOrder(), 8);
    // The timeline comes from the "face" of the chosen tip, so figure and text belong together.
    EXPECT_EQ(runningTimeline(face), "smile");
    EXPECT_EQ(w->getPlistSet().count("res/people/keeper.plist"), 1u) << "unloaded with the window";
    EXPECT_EQ(labelOf(w->getContent()->getChildByName(BuildInfoFatherUi::kTipsPanelName), BuildInfoFatherUi::kTipsTextName),
              "Hi Ann!");
    // The middle: turf and scene file running "idle", with the type's intro.
    EXPECT_NE(w->getMainNode()->getChildByName(BuildInfoFatherUi::kTurfName), nullptr);
    EXPECT_EQ(runningTimeline(w->getMainNode()->getChildByName(BuildInfoFatherUi::kMiddleImageName)), "idle");
    EXPECT_EQ(labelOf(w->getMainNode(), BuildInfoFatherUi::kMiddleTextName), "INTRO_2023");

    // The trees keep the figure but say their intro.
    w = shown(BuildInfoFactor::createWithInfoUi(place(6, 20331)));
    // Type 2033 has the same keeper as 2023, so the intro in place of "Hi Ann!" comes from the
    // building type alone.
    EXPECT_EQ(w->getTipText(), "INTRO_2033");
    EXPECT_NE(w->getContent()->getChildByName(BuildInfoFatherUi::kFigureName), nullptr);
}

TEST_F(BuildWindowsTest, AKeeperWithoutArtOrFaceShowsNoFigureButItsTip) {
    // Two things are taken away at once: keeper 8 has no face scene, and the building's picture is
    // a plain image instead of a scene file.
    write("building.sc", "building", R"({"buildingid":1,"btid":2022,"level":1,"ppid":8,"rsbase":"b.png"})");
    write("buildingType.sc", "buildingType", R"({"btid":2022,"name":"N"})");
    ScDataManager::getInstance()->reLoadALLSC();
    AccountManager::clearAccountManager();
    AccountManager::getInstance();
    auto* w = shown(BuildInfoFactor::createWithInfoUi(place(1, 1)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getContent()->getChildByName(BuildInfoFatherUi::kFigureName), nullptr);
    // The tip is still chosen without a figure. Its key has no text in the language table, so the
    // key itself appears.
    EXPECT_EQ(w->getTipText(), "TXT_TIP8");
    // A scene-file name without "ccbi" gives no middle.
    EXPECT_EQ(w->getMainNode()->getChildByName(BuildInfoFatherUi::kMiddleImageName), nullptr);
    EXPECT_EQ(w->getMainNode()->getChildByName(BuildInfoFatherUi::kMiddleTextName), nullptr);
}

TEST_F(BuildWindowsTest, TheGuideHandPointsAtTheButtonAndTheTaskGuideHearsItsBuilding) {
    // The guide's building must match the bdid placed on the next line; only then is the task step
    // recorded.
    myAccount->getPScriptManager()->setBdid(9);
    auto* w = shown(BuildInfoFactor::creatUpgradeUi(place(9, 20271)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(steps.entries(), std::vector<std::string>{"task:20002"});
    // The hand is not shown on opening but in answer to this notification, so the window has to be
    // on screen first.
    engine::NotificationCenter::getInstance()->postNotification(BuildInfoFatherUi::kArrowsNotification);
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    ASSERT_NE(hand->getHand(), nullptr);
    // The hand comes alone, without the shield and the mask.
    EXPECT_EQ(hand->getShield(), nullptr);
    EXPECT_EQ(hand->getMask(), nullptr);
    const ButtonWithResTopright* button = w->getUpgradeButton();
    EXPECT_EQ(hand->getHand()->getParent(), w->getContent());
    // The hand sits 60 above the button's upper edge: the button's middle plus half its height,
    // with its scale taken into account.
    EXPECT_FLOAT_EQ(hand->getHand()->getPositionY(),
                    button->getPositionY() + button->getContentSize().height * button->getScaleY() / 2 + 60.f);
    closeAll();
    // Recorder and guide are set up once more, so the empty list below is down to the building: 10
    // is opened while the guide waits for 9.
    recordSteps(20002);
    myAccount->getPScriptManager()->setBdid(9);
    shown(BuildInfoFactor::createWithInfoUi(place(10, 20271)));
    EXPECT_TRUE(steps.entries().empty()) << "another building";
}

TEST_F(BuildWindowsTest, TheVillaShowsItsOwnedResidentOrTheKeeper) {
    ownPet(501);
    ZQUserBuilding* villa = place(20, 20371);
    villa->setVillaPet(501);
    auto* w = shown(BuildInfoFactor::createWithInfoUi(villa));
    ASSERT_NE(w, nullptr);
    engine::Node* photo = w->getContent()->getChildByName(BuildInfoFatherUi::kFigureName);
    ASSERT_NE(photo, nullptr);
    // A negative horizontal scale means the photo is mirrored.
    EXPECT_LT(photo->getScaleX(), 0.f);
    EXPECT_EQ(runningTimeline(photo), "chat");
    EXPECT_EQ(w->getTipText(), "TXT_PETS_VILLA_PET_SAY");
    engine::Texture2D* texture = w->getVillaPetTexture();
    ASSERT_NE(texture, nullptr);
    // The test's own reference keeps the texture alive after the window has gone. A count of 1
    // then proves that neither the window nor the cache still holds it; the release below gives
    // that last reference back.
    texture->retain();
    closeAll();
    EXPECT_EQ(texture->getReferenceCount(), 1u) << "the resident's texture leaves the cache with the window";
    texture->release();

    // Zero stands for no resident, and the villa falls back to its keeper, who says the type's
    // intro.
    villa->setVillaPet(0);
    w = shown(BuildInfoFactor::createWithInfoUi(villa));
    EXPECT_EQ(runningTimeline(w->getContent()->getChildByName(BuildInfoFatherUi::kFigureName)), "smile");
    EXPECT_EQ(labelOf(w->getContent()->getChildByName(BuildInfoFatherUi::kTipsPanelName), BuildInfoFatherUi::kTipsTextName),
              "INTRO_2037");
    closeAll();

    // A resident the player does not own is not treated like an empty villa: no figure appears,
    // not even the keeper, yet the resident's line is still said.
    villa->setVillaPet(777);  // not owned
    w = shown(BuildInfoFactor::createWithInfoUi(villa));
    EXPECT_EQ(w->getContent()->getChildByName(BuildInfoFatherUi::kFigureName), nullptr);
    EXPECT_EQ(w->getTipText(), "TXT_PETS_VILLA_PET_SAY");
}

// --- rows -------------------------------------------------------------------------------------

TEST_F(BuildWindowsTest, ValueRowsShowTheirNumbersAndFillsAndAZeroDivisorFillsNothing) {
    auto* w = dynamic_cast<BuildInfoFatherUi*>(BuildInfoFactor::createWithInfoUi(place(1, 20221)));
    ASSERT_NE(w, nullptr);
    // The first kind shows "a /b" and fills a / b: 3 of 4 gives 0.75. The second shows a value and
    // its increase and fills both parts against c: 2 and 3 of 10 give 0.2 and 0.3. With a divisor
    // of 0 the texts stay and the fills are 0.
    const struct {
        int type, a, b, c;
        std::string number, value, increase;
        float fill, second;
    } cases[] = {
        {ProgrTypeOfMax, 3, 4, 0, "3 /4", "<none>", "<none>", 0.75f, 0.f},
        {ProgrTypeOfMax, 3, 0, 0, "3 /0", "<none>", "<none>", 0.f, 0.f},
        {ProgrTypeIncrease, 2, 3, 10, "<none>", " 2", " + 3", 0.2f, 0.3f},
        {ProgrTypeIncrease, 2, 3, 0, "<none>", " 2", " + 3", 0.f, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.b * 10 + c.c);
        engine::Node* row = w->createUsingNode("T:", "icon_workpet.png", c.type, c.a, c.b, c.c);
        EXPECT_EQ(labelOf(row, BuildInfoFatherUi::kRowNumberName), c.number);
        EXPECT_EQ(labelOf(row, BuildInfoFatherUi::kRowValueName), c.value);
        EXPECT_EQ(labelOf(row, BuildInfoFatherUi::kRowIncreaseName), c.increase);
        ASSERT_NE(barOf(row), nullptr);
        EXPECT_FLOAT_EQ(barOf(row)->getProgress(), c.fill);
        EXPECT_FLOAT_EQ(barOf(row)->getAddProgress(), c.second);
    }
    // A type that is neither of the two kinds still yields a row with its title, but no bar.
    engine::Node* plain = w->createUsingNode("T:", "icon_workpet.png", 7, 1, 2, 3);
    EXPECT_NE(plain->getChildByName(BuildInfoFatherUi::kRowTitleName), nullptr);
    EXPECT_EQ(barOf(plain), nullptr);
}

TEST_F(BuildWindowsTest, OneLevelBelowTheTopTheIncreaseRowsEndAtTheTop) {
    // The two factories have a second row; the pet house and the two trees have only the first,
    // and the loop checks that their second one is absent.
    const struct {
        int buildingid;
        int rows;
    } cases[] = {{20271, 2}, {20281, 2}, {20361, 1}, {20331, 1}, {20341, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buildingid);
        // The row id doubles as the bdid, which gives each case a building of its own.
        auto* w = dynamic_cast<BuildInfoFatherUi*>(BuildInfoFactor::creatUpgradeUi(place(c.buildingid, c.buildingid)));
        ASSERT_NE(w, nullptr);
        for (const char* name : {BuildInfoFatherUi::kFirstRowName, FactoryBuildUi::kSecondRowName}) {
            engine::Node* row = w->getMainNode()->getChildByName(name);
            if (name != BuildInfoFatherUi::kFirstRowName && c.rows == 1) {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr) << name;
            ProgressSprite* bar = barOf(row);
            ASSERT_NE(bar, nullptr);
            // The bar is measured against the top level. Level 1 holds half of it and the step to
            // level 2 adds the other half, so the two parts make 1.
            EXPECT_FLOAT_EQ(bar->getProgress() + bar->getAddProgress(), 1.f) << name;
            const int a = std::stoi(labelOf(row, BuildInfoFatherUi::kRowValueName));
            // The value label begins with a blank, which stoi skips. The increase reads like " +
            // 50", so its first three characters are cut off before the conversion.
            const int b = std::stoi(labelOf(row, BuildInfoFatherUi::kRowIncreaseName).substr(3));
            EXPECT_EQ(2 * a, a + b) << "level 1 of 2: the increase doubles the value";
        }
        EXPECT_NE(w->getMainNode()->getChildByName(BuildInfoFatherUi::kUpgradeIntroName), nullptr);
    }
}

// --- factories --------------------------------------------------------------------------------

TEST_F(BuildWindowsTest, TheFactoryRewritesItsStockOnlyWhenItChanges) {
    ZQUserBuilding* factory = place(30, 20281);
    factory->setResources(7);
    auto* w = shown<FactoryBuildUi>(BuildInfoFactor::createWithInfoUi(factory));
    ASSERT_NE(w, nullptr);
    engine::Node* row = w->getContentNode()->getChildByName(FactoryBuildUi::kStockRowName);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(labelOf(row, BuildInfoFatherUi::kRowNumberName), "7 /100");
    auto* number = dynamic_cast<engine::Label*>(row->getChildByName(BuildInfoFatherUi::kRowNumberName));
    // A text the window would not write by itself: if it survives, the label was left alone; if it
    // vanishes, the window rewrote it.
    number->setString("marker");
    frames().runFor(5.0);
    EXPECT_EQ(number->getString(), "marker") << "an unchanged stock rewrites nothing";
    factory->setResources(8);
    // The new stock must appear within just over a second, so the refresh runs on a timer and does
    // not need the window to be opened again.
    frames().runFor(1.05);
    EXPECT_EQ(number->getString(), "8 /100");
    EXPECT_FLOAT_EQ(barOf(row)->getProgress(), 0.08f);
}

TEST_F(BuildWindowsTest, AFactoryWithoutWorkersKeepsItsRateRowAndItsGridHoldsOwnedPetsOnly) {
    ZQUserBuilding* factory = place(31, 20271);
    factory->setProductPet(1);
    auto* w = shown<FactoryBuildUi>(BuildInfoFactor::createWithInfoUi(factory));
    ASSERT_NE(w, nullptr);
    // The grid exists even with no workers, it just has no children; the work row then counts 0 of
    // the 2 places at level 1.
    EXPECT_EQ(w->getContentNode()->getChildByName(BuildInfoFatherUi::kPetGridName)->getChildrenCount(), 0u);
    EXPECT_EQ(labelOf(w->getContentNode()->getChildByName(FactoryBuildUi::kWorkRowName), BuildInfoFatherUi::kRowNumberName),
              "0 /2");
    engine::Node* rate = w->getContentNode()->getChildByName(FactoryBuildUi::kRateRowName);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(labelOf(rate, BuildInfoFatherUi::kRowValueName), std::to_string(static_cast<int>(factory->getProductSpeed())));
    // The rate row uses the place of the increase for its unit, here shown as a key because it has
    // no text.
    EXPECT_EQ(labelOf(rate, BuildInfoFatherUi::kRowIncreaseName), "TXT_PER_HOUR");
    closeAll();

    for (int upid = 1; upid <= 5; ++upid) ownPet(upid);
    // The upid 99 has no pet behind it and sits in the middle on purpose: skipping it must not
    // drop the pets that follow or disturb their order.
    for (int upid : {1, 2, 99, 3, 4, 5}) factory->addWorkPetId(upid);
    w = shown<FactoryBuildUi>(BuildInfoFactor::createWithInfoUi(factory));
    engine::Node* grid = w->getContentNode()->getChildByName(BuildInfoFatherUi::kPetGridName);
    ASSERT_EQ(grid->getChildrenCount(), 5u) << "the missing upid is skipped";
    std::vector<int> tags;
    for (engine::Node* card : grid->getChildren()) {
        auto* tame = dynamic_cast<TameButton*>(card);
        ASSERT_NE(tame, nullptr);
        tags.push_back(tame->getTag());
        EXPECT_FLOAT_EQ(tame->getScale(), 0.85f);
        EXPECT_EQ(tame->getQuality(), 3);
    }
    // The tag of each card is its pet's upid, in the order the workers were added.
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 3, 4, 5}));
    const engine::Node* first = grid->getChildren().at(0);
    const engine::Node* fifth = grid->getChildren().at(4);
    EXPECT_FLOAT_EQ(fifth->getPositionX(), first->getPositionX()) << "four a row";
    EXPECT_LT(fifth->getPositionY(), first->getPositionY());
    // The count is of owned pets, so 99 is not in it, and it is shown as it stands even though it
    // exceeds the 2 places.
    EXPECT_EQ(labelOf(w->getContentNode()->getChildByName(FactoryBuildUi::kWorkRowName), BuildInfoFatherUi::kRowNumberName),
              "5 /2");
    // Presses the second card, not the first, so that a details window that simply selected its
    // first pet would fail the check below.
    press(grid->getChildren().at(1));
    auto* details = dynamic_cast<PetMypets*>(WindowManager::getInstance()->getWindowByName(PetMypets::kName));
    ASSERT_NE(details, nullptr);
    ASSERT_NE(details->getGrid(), nullptr);
    ZQMyPetBreedInfo* chosen = details->getGrid()->getSelectedPet();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getUpid(), 2) << "the pressed card's pet is the one shown";
}

// --- pet house ---------------------------------------------------------------------------------

TEST_F(BuildWindowsTest, ThePetHouseComparesResidentsWithPlaces) {
    ZQUserBuilding* house = place(40, 20361);  // 2 places
    auto* w = shown<PetHouseUi>(BuildInfoFactor::createWithInfoUi(house));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->getMainNode()->getChildByName(PetHouseUi::kNoPetName), nullptr);
    EXPECT_EQ(labelOf(inColumn(w, PetHouseUi::kThisHouseRowName), BuildInfoFatherUi::kRowNumberName), "0 /2");
    closeAll();

    for (int upid = 1; upid <= 3; ++upid) ownPet(upid);
    house->addHomePetId(1);
    // A resident without a pet behind it counts neither in the grid nor in this house's row, so
    // that row reads "1 /2" although two ids were added.
    house->addHomePetId(77);  // no longer owned
    w = shown<PetHouseUi>(BuildInfoFactor::createWithInfoUi(house));
    EXPECT_EQ(w->getMainNode()->getChildByName(PetHouseUi::kNoPetName), nullptr);
    EXPECT_EQ(inColumn(w, BuildInfoFatherUi::kPetGridName)->getChildrenCount(), 1u);
    engine::Node* mine = inColumn(w, PetHouseUi::kThisHouseRowName);
    EXPECT_EQ(labelOf(mine, BuildInfoFatherUi::kRowNumberName), "1 /2");
    engine::Node* all = inColumn(w, PetHouseUi::kAllHousesRowName);
    // This row sets all 3 pets the player owns, housed or not, against the 2 places of the only
    // house. The fill is capped at 1, where 3 / 2 would give 1.5.
    EXPECT_EQ(labelOf(all, BuildInfoFatherUi::kRowNumberName), "3 /2");
    EXPECT_FLOAT_EQ(barOf(all)->getProgress(), 1.f);
    auto* view = dynamic_cast<ScrollViewPet*>(w->getMainNode()->getChildByName(BuildInfoFatherUi::kColumnViewName));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->getIsMove()) << "a column lower than its view does not scroll";
}

// --- academy ------------------------------------------------------------------------------------

TEST_F(BuildWindowsTest, TheAcademyInformationShowsItsSceneStill) {
    auto* w = shown(BuildInfoFactor::createWithInfoUi(place(50, 20211)));
    ASSERT_NE(w, nullptr);
    engine::Node* picture = w->getMainNode()->getChildByName(BuildInfoFatherUi::kMiddleImageName);
    ASSERT_NE(picture, nullptr);
    // The empty string means the scene was loaded with its animation manager but nothing runs,
    // unlike the other buildings, whose middle runs "idle".
    EXPECT_EQ(runningTimeline(picture), "");
}

TEST_F(BuildWindowsTest, AnAcademyLevelThatUnlocksNothingShowsTheFriendsRowAndTheNextPicture) {
    // The upgrade goes from level 1 to 2, while the research rows all ask for academy level 3, so
    // there is nothing to list.
    auto* w = shown<UpgradeBuildInfoUi>(BuildInfoFactor::creatUpgradeUi(place(51, 20211)));
    ASSERT_NE(w, nullptr);
    engine::Node* friends = w->getMainNode()->getChildByName(UpgradeBuildInfoUi::kFriendsRowName);
    ASSERT_NE(friends, nullptr);
    const int limit = myAccount->getMaxFriendCount();
    EXPECT_EQ(labelOf(friends, BuildInfoFatherUi::kRowValueName), " " + std::to_string(limit));
    EXPECT_EQ(labelOf(friends, BuildInfoFatherUi::kRowIncreaseName), " + 5");
    // The bar ends at the limit after the upgrade, so the present limit and the added 5 fill it
    // completely.
    EXPECT_FLOAT_EQ(barOf(friends)->getProgress() + barOf(friends)->getAddProgress(), 1.f);
    EXPECT_NE(w->getMainNode()->getChildByName(BuildInfoFatherUi::kMiddleImageName), nullptr);
    EXPECT_EQ(labelOf(w->getMainNode(), BuildInfoFatherUi::kMiddleTextName), "UP_2021");
    // With nothing to list, the friends row and the picture hang directly on the main node and no
    // scrolling column is made.
    EXPECT_EQ(w->getMainNode()->getChildByName(BuildInfoFatherUi::kColumnViewName), nullptr);
}

TEST_F(BuildWindowsTest, TheAcademyUpgradeListsWhatTheNextLevelUnlocksWithABubbleWhileHeld) {
    // These are the four research rows that the unlock table refers to; they are set before the
    // window is created, since the window works out its list from them.
    for (int riid : {8106, 8107, 8108, 8109}) myAccount->getPResearchManager()->setBreakUpResearchInfoLevelForRiid(riid);
    auto* w = shown<UpgradeBuildInfoUi>(BuildInfoFactor::creatUpgradeUi(place(52, 20212)));  // level 2 -> 3
    ASSERT_NE(w, nullptr);
    engine::Node* grid = inColumn(w, UpgradeBuildInfoUi::kCellGridName);
    ASSERT_NE(grid, nullptr);
    // Five unlock rows become three cells: the two rows for item 3100 share one, 20221 and 20251
    // get one each, and 99999 has no building row.
    ASSERT_EQ(grid->getChildrenCount(), 3u) << "the missing building row is left out";
    // With a list to show, the friends row moves into the scrolling column together with the title
    // and the grid, so it is looked up there and not on the main node.
    EXPECT_NE(inColumn(w, UpgradeBuildInfoUi::kFriendsRowName), nullptr);
    EXPECT_NE(inColumn(w, UpgradeBuildInfoUi::kUnlockTitleName), nullptr);
    engine::Node* item = grid->getChildren().at(0);
    engine::Node* building = grid->getChildren().at(1);
    engine::Node* withTimeline = grid->getChildren().at(2);
    EXPECT_FLOAT_EQ(item->getContentSize().width, 82.f);
    EXPECT_FLOAT_EQ(item->getContentSize().height, 72.f);
    // Neighbouring cells are one cell width of 82 plus a gap of 12 apart.
    EXPECT_FLOAT_EQ(building->getPositionX() - item->getPositionX(), 82.f + 12.f);
    // Levels 1 and 2 of the same research both give item 3100, and the cell counts them instead of
    // repeating the picture.
    EXPECT_EQ(labelOf(item, UpgradeBuildInfoUi::kCellCountName), "x2");
    EXPECT_EQ(labelOf(building, UpgradeBuildInfoUi::kCellCountName), "x1");
    const engine::Node* icon = item->getChildByName(UpgradeBuildInfoUi::kCellPictureName);
    ASSERT_NE(icon, nullptr);
    // The frame is 96 wide and 64 high. The longer side decides, so the scale is 48 / 96 = 0.5 and
    // the height becomes 32.
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScaleX(), 48.f) << "fitted to 48 x 48";
    const engine::Node* file = building->getChildByName(UpgradeBuildInfoUi::kCellPictureName);
    ASSERT_NE(file, nullptr);
    EXPECT_FLOAT_EQ(file->getScale(), 0.5f);
    // A building whose scene name has no timeline after a comma stands still in its cell; the next
    // one names "open" and plays it.
    EXPECT_EQ(runningTimeline(file), "");
    EXPECT_EQ(runningTimeline(withTimeline->getChildByName(UpgradeBuildInfoUi::kCellPictureName)), "open");

    // The finger goes down and stays down, because the bubble is there only while the cell is
    // held. The returned id is needed to lift this same touch later.
    const int id = touches.down(Touches::centreOf(item));
    frames().runFor(0.1);
    EXPECT_FLOAT_EQ(item->getScale(), 0.9f);
    ASSERT_NE(w->getPromptBox(), nullptr);
    EXPECT_EQ(w->getPromptBox()->getFirstText(), "ITEM_3100");
    // The bubble is attached to the scene and not to the window, so the window has to take it away
    // itself when the touch ends.
    EXPECT_EQ(w->getPromptBox()->getParent(), scene);
    touches.up(id);
    frames().runFor(0.2);
    EXPECT_FLOAT_EQ(item->getScale(), 1.f);
    EXPECT_EQ(w->getPromptBox(), nullptr);
}

}  // namespace
