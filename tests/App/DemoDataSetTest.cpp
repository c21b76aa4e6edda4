// The generated demo data set: two runs give the same bytes, every table decodes every row it holds, and nothing is written outside the given folders.
#include "App/GameApplication.h"
#include "Foundation/GameData.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/SHAUtil.h"
#include "Foundation/ScDataManager.h"
#include "UI/SceneFileFactory.h"
#include "engine/effects/Armature.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/Slurp.h"

#include <jansson.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every regular file below `root`, by its path relative to it, with its bytes.
std::map<std::string, std::string> tree(const fs::path& root) {
    // Keys are relative, so the trees of two different folders can be compared key by key. Folders
    // get no entry of their own, so an empty one does not show up here.
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) out[fs::relative(entry.path(), root).string()] = engine::test::slurp(entry.path());
    }
    return out;
}

// The elements of every list directly inside the file's schema object.
long listedRows(const std::string& text) {
    json_error_t error;
    json_t* root = json_loads(text.c_str(), 0, &error);
    // Text that does not parse gives -1, which can never equal the positive count a decoded table
    // must have.
    if (root == nullptr) return -1;
    long rows = 0;
    const char* key;
    json_t* schema;
    // The outer loop goes through the schema objects and the inner one through their members. Only
    // elements directly in a member list count: {"s_x":{"a":[1,2],"b":[3],"c":5}} gives 3, and
    // lists nested inside a row add nothing.
    json_object_foreach(root, key, schema) {
        const char* inner;
        json_t* value;
        json_object_foreach(schema, inner, value) {
            if (json_is_array(value)) rows += static_cast<long>(json_array_size(value));
        }
    }
    // Key, schema and value were borrowed from the root, so this one release frees them all; what
    // is returned is a plain number.
    json_decref(root);
    return rows;
}

// Each test calls generate for a data set of its own below `base` and then reads that set back,
// either as raw files or through the game's own loaders.
class DemoDataSetTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        // The trailing slash matters: generate and the tests append folder names to this string
        // directly.
        base = fixtures().root() + "sets/";
        fs::create_directories(base);
    }
    void TearDown() override {
        // The table keeper is a process-wide singleton, so it is dropped here to keep tables read
        // from this test's folder out of the next test.
        ScDataManager::destroy();
        EngineEnv::TearDown();
    }
    /** Runs the generator from inside `name`, writing root/ and server/ there. */
    void generate(const std::string& name) {
        fs::create_directories(base + name);
        // The `cd` takes effect in the shell that std::system starts, so the test process keeps
        // its own working directory. The two relative arguments then land inside `name`, and
        // because of `&&` a failed `cd` also gives a status other than 0.
        const std::string command = "cd " + base + name + " && " + RESOURCE_GENERATOR + " root server";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string base;
};

TEST_F(DemoDataSetTest, TwoRunsWriteTheSameBytesAndNothingElse) {
    // The runs go into folders with different names, so output that took in its own location would
    // show up below as differing bytes.
    generate("a");
    generate("b");
    for (const std::string name : {"a", "b"}) {
        std::vector<std::string> top;
        for (const auto& entry : fs::directory_iterator(base + name)) top.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so they are sorted before the
        // comparison. A stray file beside the two folders would lengthen the list and fail it.
        std::sort(top.begin(), top.end());
        EXPECT_EQ(top, (std::vector<std::string>{"root", "server"})) << name;
    }
    const auto a = tree(base + "a");
    const auto b = tree(base + "b");
    // A floor on the count, because two empty trees would also compare equal.
    EXPECT_GT(a.size(), 60u);
    // With equal sizes, finding each path of `a` in `b` proves that both hold the same paths, so
    // one loop in one direction is enough.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a) {
        const auto other = b.find(path);
        ASSERT_NE(other, b.end()) << path;
        // Compared with == inside EXPECT_TRUE so that a mismatch prints the path and not the whole
        // content of two possibly binary files.
        EXPECT_TRUE(other->second == bytes) << path;
    }
    // Looking in `a` is enough, since the loop above has already matched its paths with those of
    // `b`.
    for (const char* pack : {"server/packs/tables.7z", "server/packs/en.7z", "server/packs/scene-0-1.7z",
                             "server/expansion.zip"}) {
        EXPECT_TRUE(a.count(pack)) << pack;
    }
}

TEST_F(DemoDataSetTest, EveryTableDecodesEveryRowItHoldsAndTheFingerprintsVerify) {
    generate("a");
    const std::string root = base + "a/root/";
    // The loader below is given paths relative to this root, while slurp reads the same file by
    // its full path; both counts must come from one file.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
    int tables = 0;
    // Compares the rows the schema decodes with the list elements counted in the raw text, so a
    // row dropped in decoding shows. The assertion returns from this lambda alone: one empty file
    // fails, is still counted in `tables`, and the remaining tables are checked.
    auto check = [&](const std::string& path, auto decodedRows) {
        ++tables;
        const std::string text = engine::test::slurp(root + path);
        ASSERT_FALSE(text.empty()) << path;
        const auto holder = ScDataManager::reloadJsonFile(path);
        const long decoded = decodedRows(holder);
        EXPECT_GT(decoded, 0) << path << " decodes to nothing";
        EXPECT_EQ(decoded, listedRows(text)) << path;
    };
// Picks the lists to count at compile time: the catalogue's field if the schema has it, else
// island plus kingdom, else member plus exp. The lambda has to stay generic, because only with a
// type depending on `holder` does a missing member make `requires` false instead of stopping the
// compilation.
#define PI_CHECK_TABLE(field, schema, file)                                                            \
    check("res/sc/" file, [](const auto& holder) -> long {                                          \
        const auto* t = holder.template as<GameData::schema>();                                      \
        if (t == nullptr) return -1;                                                                 \
        if constexpr (requires { t->field.size(); }) return static_cast<long>(t->field.size());         \
        else if constexpr (requires { t->island.size(); })                                           \
            return static_cast<long>(t->island.size() + t->kingdom.size());                           \
        else return static_cast<long>(t->member.size() + t->exp.size()); /* the guild levels' lists */ \
    });
    // The catalogue expands the macro once for each of its entries, so a table added there is
    // checked here with no further code.
    SCDATA_CATALOGUE(PI_CHECK_TABLE)
#undef PI_CHECK_TABLE
    check("res/sc/cloud.sc", [](const auto& h) -> long {
        // Cloud, story and language get checks written out by hand beside the catalogue's. A
        // failed decode returns -1, which the check for more than 0 rows turns into a failure.
        const auto* t = h.template as<GameData::s_cloud>();
        return t ? static_cast<long>(t->cloud.size()) : -1;
    });
    check("res/sc/story.sc", [](const auto& h) -> long {
        const auto* t = h.template as<GameData::s_story>();
        return t ? static_cast<long>(t->story.size()) : -1;
    });
    check("res/sc/language.sc", [](const auto& h) -> long {
        const auto* t = h.template as<GameData::s_language>();
        return t ? static_cast<long>(t->language.size()) : -1;
    });
    // Three checks are written out by hand, so the catalogue accounts for 40. A table added to or
    // removed from it needs this number changed too.
    EXPECT_EQ(tables, 43);
    // The start-up documents decode through their schemas too.
    EXPECT_NE(ScDataManager::reloadJsonFile("res/conf/base.sc").as<GameData::s_base>(), nullptr);
    EXPECT_NE(ScDataManager::reloadJsonFile("res/conf/windowSizeConf.sc").as<GameData::s_windowSizeConf>(), nullptr);
    EXPECT_NE(ScDataManager::reloadJsonFile("res/conf/controlConf.sc").as<GameData::s_controlConf>(), nullptr);

    ScDataManager* keeper = ScDataManager::getInstance();
    // Fills the keeper's own tables, which the language, text and global lookups below read,
    // unlike the holders returned above.
    keeper->reLoadALLSC();
    for (const char* shader : {"res/shader/gray.fsh", "res/shader/hsv.glsl", "res/shader/graytocolor.fsh",
                               "res/shader/bright.glsl"}) {
        // gl_FragColor is the output variable of a fragment shader, so finding it shows that the
        // file was read and holds such a shader's text.
        EXPECT_NE(keeper->getStringToFile(shader).find("gl_FragColor"), std::string::npos) << shader;
    }
    EXPECT_EQ(keeper->getSettingScLanguageKey(), "en");
    for (const char* key : {"TXT_NETWORK_ERROR_TITLE", "TXT_NETWORK_ERROR_CONTENT", "TXT_BASE_TRY_AGAIN",
                            "TXT_LOADING_PROGRESS_LOADING", "TXT_LOADING_PROGRESS_DOWNLOAD_CONTENT"}) {
        // A text equal to its own key counts as a missing translation.
        EXPECT_NE(ResourceManager::getInstance()->getLocalizedStringWithKey(key), key) << key;
    }
    for (const char* key : {"GLOBAL_SOCKET_CONNECT_TRYNUMBER", "GLOBAL_SOCKET_CONNECT_TIMEOUT", "GLOBAL_NETWORK_HEART_TIME",
                            "GLOBAL_NETWORK_HEART_SIM_MAXTIME", "GLOBAL_NETWORK_MESSAGE1_TIMEOUT",
                            "GLOBAL_NETWORK_MESSAGE2_TIMEOUT", "GLOBAL_CLIENT_NO_TOUCH_TIMEOUT", "GLOBAL_ALL_VERSION_NEW_URL"}) {
        EXPECT_FALSE(keeper->getGlobalValueByKey(key).empty()) << key;
    }
    for (const std::string folder : {"res/sc/", "res/language/en.lproj/"}) {
        // Asserted, because the two checks below concern the same folder's fingerprint and say
        // nothing useful without it.
        ASSERT_TRUE(keeper->loadFingerPrintSc(folder + "fingerprint.sc")) << folder;
        EXPECT_TRUE(SHAUtil::getInstance()->checkFingerPrintFileContentSha(folder + "fingerprint.sc")) << folder;
        EXPECT_TRUE(SHAUtil::getInstance()->checkScShaByFingerPrint(folder)) << folder;
    }
}

namespace {

/** A generated table's document, owned; its rows are the elements of the schema's first list. */
struct Table {
    explicit Table(const std::string& text) {
        json_error_t error;
        // Text that does not parse leaves `doc` null. Jansson's lookups, loops and release all
        // accept null, so member and row then simply return null.
        doc = json_loads(text.c_str(), 0, &error);
    }
    // The pointers that member and row return are borrowed from `doc`, so they must not be used
    // once the table is gone.
    ~Table() { json_decref(doc); }
    // A copy would release the same document twice. Deleting the copies also leaves the type
    // without a move, which is why the test below passes tables around in unique_ptr.
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    /** The schema object's member `key` (for the globals). */
    json_t* member(const char* key) const {
        const char* name;
        json_t* schema;
        // Returns in the first turn, so only the document's first schema object is looked at; a
        // key it lacks gives null.
        json_object_foreach(doc, name, schema) return json_object_get(schema, key);
        return nullptr;
    }
    /** The first row whose `key` is `id`; null when none is. */
    json_t* row(const char* key, long id) const {
        const char* name;
        json_t* schema;
        // Searches all lists of the schema in document order, not just the first, and passes over
        // members that are not lists.
        json_object_foreach(doc, name, schema) {
            const char* inner;
            json_t* list;
            json_object_foreach(schema, inner, list) {
                if (!json_is_array(list)) continue;
                std::size_t i;
                json_t* r;
                json_array_foreach(list, i, r) {
                    // Jansson reads an absent or non-integer member as 0, so an `id` of 0 would
                    // match a row that lacks `key`; look up ids other than 0.
                    if (json_integer_value(json_object_get(r, key)) == id) return r;
                }
            }
        }
        return nullptr;
    }
    json_t* doc = nullptr;
};

// A null row gives 0 here and an empty text in textOf, so lookups can be chained and a missing row
// surfaces in the expectation at the end.
long integerOf(json_t* row, const char* key) { return row != nullptr ? static_cast<long>(json_integer_value(json_object_get(row, key))) : 0; }
std::string textOf(json_t* row, const char* key) {
    const char* text = row != nullptr ? json_string_value(json_object_get(row, key)) : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace

TEST_F(DemoDataSetTest, TheTutorialsLastStretchFindsEveryRowAndFileItsStepsName) {
    generate("a");
    const std::string root = base + "a/root/";
    // Reads the raw JSON without the game's schemas, so what is tested is the links between the
    // generated files themselves.
    auto table = [&](const std::string& name) { return std::make_unique<Table>(engine::test::slurp(root + "res/sc/" + name)); };
    const auto globals = table("globals.sc");
    auto global = [&](const char* key) {
        json_t* v = globals->member(key);
        // A global may be written as a number or as text: 1002 and "1002" both give 1002. Any
        // other type, or a missing key, gives 0.
        return json_is_integer(v) ? static_cast<long>(json_integer_value(v)) : json_is_string(v) ? std::atol(json_string_value(v)) : 0;
    };
    auto file = [&](const std::string& path) { return fs::is_regular_file(root + path); };

    // The pocket's card: the building category is the first item type, and the card puts down a drawn building.
    const auto types = table("itemType.sc");
    // Position counts here, not just presence. An empty or missing list gives a null element,
    // which integerOf reads as 0 and so fails.
    json_t* firstType = json_array_get(json_object_get(json_object_get(types->doc, "s_itemType"), "itemType"), 0);
    EXPECT_EQ(integerOf(firstType, "itid"), 3001);
    const auto items = table("itemInfo.sc");
    const auto buildings = table("building.sc");
    json_t* card = items->row("iiid", 3109);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(integerOf(card, "itid"), 3001);
    // Follows the chain from item 3109 by its buildingid to the building row, and from that row's
    // rsbase to a file on disk.
    json_t* cardBuilding = buildings->row("buildingid", integerOf(card, "buildingid"));
    ASSERT_NE(cardBuilding, nullptr);
    // An empty rsbase fails too: the path would then name the scene folder, which is not a regular
    // file.
    EXPECT_TRUE(file("res/all/scene/" + textOf(cardBuilding, "rsbase")));

    // The field to dig, the shop, and the invitation's person with its face.
    EXPECT_NE(buildings->row("btid", 2029), nullptr);
    EXPECT_NE(buildings->row("btid", 2024), nullptr);
    const auto people = table("peopleInfo.sc");
    json_t* person = people->row("ppid", integerOf(buildings->row("buildingid", 2101), "ppid"));
    ASSERT_NE(person, nullptr);
    // For people rsbase is a stem that gets a suffix, whereas the building's rsbase above is
    // already the complete file name.
    EXPECT_TRUE(file("res/all/scene/" + textOf(person, "rsbase") + "_face.ccbi"));

    // The guide's task, the visit's partner, the shop guide's person and its first-free goods in their class.
    EXPECT_NE(table("task.sc")->row("tkid", global("GLOBAL_GUIDE_RECEIVE_TASK_ID")), nullptr);
    EXPECT_EQ(global("GLOBAL_NEWUSER_VISIT_UID"), 1002);
    const auto functions = table("gameFunction.sc");
    bool guidePerson = false;
    std::size_t i;
    json_t* f;
    // Table::row matches integers only, so this search by a text key is a loop of its own.
    json_array_foreach(json_object_get(json_object_get(functions->doc, "s_gameFunction"), "gameFunction"), i, f) {
        guidePerson = guidePerson || textOf(f, "unkey") == "FUNCTION_NPC_SHOW_JAMES";
    }
    EXPECT_TRUE(guidePerson);
    const long goodsid = global("GLOBAL_GUIDE_BYE_HEART_GOODSID");
    const auto goodsRows = table("goodsInfo.sc");
    json_t* goods = goodsRows->row("goodsid", goodsid);
    ASSERT_NE(goods, nullptr);
    EXPECT_NE(table("goodsClass.sc")->row("gcid", integerOf(goods, "gcid")), nullptr);
    // The JSON arrays that globals hold as text.
    auto listOf = [&](const char* key) {
        const char* text = json_string_value(globals->member(key));
        // Wraps the text in a schema object so that member("l") can reach it: "[5,6]" becomes
        // {"s":{"l":[5,6]}}. A missing or non-text global becomes null, which has no elements.
        return std::make_unique<Table>(std::string("{\"s\":{\"l\":") + (text != nullptr ? text : "null") + "}}");
    };
    const auto freeGoods = listOf("GLOBAL_GOODS_FIRST_FREE_ID");
    bool listed = false;
    json_t* id;
    json_array_foreach(freeGoods->member("l"), i, id) listed = listed || json_integer_value(id) == goodsid;
    EXPECT_TRUE(listed) << goodsid;
    const auto rewards = listOf("GLOBAL_FIRST_DOWNLOAD_ALL_PETS_REWARDS");
    EXPECT_EQ(json_array_size(rewards->member("l")), 2u);

    // Every dialogue of the stretch, and the farmland window's timeline for the starting pet's breed.
    const auto stories = table("story.sc");
    for (int stid : {13602, 13528, 13645, 13529, 13639, 13640}) EXPECT_NE(stories->row("stid", stid), nullptr) << stid;
    const auto forms = table("petsInfo.sc");
    const long breed = integerOf(forms->row("piid", 1001), "pbid");
    // This scene file is JSON as well, but its `sequences` list sits at the top level, so it is
    // read from `doc` and not through member.
    const Table farmland(engine::test::slurp(root + "res/all/scene/farmland_ripping_tutorial.ccbi"));
    bool timeline = false;
    json_array_foreach(json_object_get(farmland.doc, "sequences"), i, f) {
        // A timeline's name is the breed number written as text, so breed 7 would need a sequence
        // called "7".
        timeline = timeline || textOf(f, "name") == std::to_string(breed);
    }
    EXPECT_TRUE(timeline) << breed;
}

TEST_F(DemoDataSetTest, EverySceneFileSheetMapArmatureAndParticleFileOfTheRootReadsWithoutALogLine) {
    generate("a");
    const std::string root = base + "a/root/";
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
    GameApplication::setSearchPaths();
    GameApplication::registerNodeLoaders();
    // Lines logged while the paths and loaders were set up must not count, since the test ends up
    // demanding an empty log.
    logs().clear();
    std::map<std::string, int> kinds;
    for (const auto& [path, bytes] : tree(root)) {
        const std::string ext = fs::path(path).extension().string();
        if (ext == ".ccbi") {
            engine::Node* node = SceneFileFactory::createNode(path);
            EXPECT_NE(node, nullptr) << path;
        } else if (ext == ".plist" && path.find("/effect/") != std::string::npos) {
            // Particle files and sprite sheets share the .plist ending and are told apart by the
            // effect folder, so this case has to come before the general one.
            EXPECT_NE(engine::ParticleSystemQuad::create(path), nullptr) << path;
        } else if (ext == ".plist") {
            // Nothing is returned to check here or for the armature file below; a problem with
            // either can show up only in the log examined after the loop.
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
        } else if (ext == ".tmx") {
            EXPECT_NE(engine::TMXTiledMap::create(path), nullptr) << path;
        } else if (ext == ".ExportJson") {
            engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(path);
        } else {
            // Skips the count, so `kinds` holds just the files that were handed to a reader.
            continue;
        }
        ++kinds[ext];
    }
    // These counts keep the loop from passing because it met no files; an ending never met reads
    // as 0.
    EXPECT_GT(kinds[".ccbi"], 20);
    EXPECT_GT(kinds[".plist"], 5);
    EXPECT_EQ(kinds[".ExportJson"], 1);
    EXPECT_TRUE(logs().lines().empty()) << ::testing::PrintToString(logs().lines());
    // The battle's map with its layer, and the taming egg with its four movements.
    engine::TMXTiledMap* map = engine::TMXTiledMap::create("res/all/battle_map.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->getLayer("battle_layer"), nullptr);
    // Available because the loop above registered the root's one .ExportJson file.
    const engine::ArmatureData* egg = engine::ArmatureDataManager::getInstance()->getArmatureData("pet_egg_effect");
    ASSERT_NE(egg, nullptr);
    for (const char* movement : {"become_egg", "falldown", "idle_ready", "explosion_battle"}) {
        EXPECT_NE(egg->movement(movement), nullptr) << movement;
    }
    // The armature data is process-wide and came from this test's folder; this fixture's own
    // TearDown drops only the table keeper.
    engine::ArmatureDataManager::destroyInstance();
}

TEST_F(DemoDataSetTest, TheTutorialsBuildingItemsFillThePocketsFirstTabAndNameABuildingWithItsSceneFile) {
    generate("a");
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(base + "a/root/");
    GameApplication::setSearchPaths();
    ScDataManager* keeper = ScDataManager::getInstance();
    keeper->reLoadALLSC();
    // The pocket opens on the first root type, and the tutorial's hand points only into that tab.
    const auto& types = keeper->getItemType().itemType;
    // A preitid of 0 marks a type without a parent. find_if takes the first such row, so the order
    // of rows in the table decides the result.
    const auto root = std::find_if(types.begin(), types.end(), [](const auto& t) { return t.preitid == 0; });
    ASSERT_NE(root, types.end());
    EXPECT_EQ(root->itid, 3001) << "the building items' type";
    for (const int iiid : {3116, 3101}) {
        // Adds the item's id to any failure message inside this turn of the loop.
        SCOPED_TRACE(iiid);
        const auto& items = keeper->getItemInfo().itemInfo;
        const auto item = std::find_if(items.begin(), items.end(), [iiid](const auto& i) { return i.iiid == iiid; });
        ASSERT_NE(item, items.end());
        EXPECT_EQ(item->itid, 3001);
        const auto& buildings = keeper->getBuilding().building;
        const auto building = std::find_if(buildings.begin(), buildings.end(),
                                           [&](const auto& b) { return b.buildingid == item->buildingid; });
        ASSERT_NE(building, buildings.end()) << "the item's building row";
        EXPECT_GT(building->width, 0);
        EXPECT_FALSE(building->lattice.empty());
        // Both fields hold bare scene file names, which resolve through the search paths set at
        // the start of the test.
        for (const std::string& scene : {building->rsbase, item->icon}) {
            ASSERT_FALSE(scene.empty());
            EXPECT_NE(SceneFileFactory::createNode(scene), nullptr) << scene;
        }
    }
}

}  // namespace
