// Fixture of the visit tests: the town and a visited island on a fixture map, the loading picture, and the fake game server's visit and login answers.
#pragma once

#include "Net/IslandRequestsFixture.h"
#include "Net/LoadingFixture.h"

#include "Features/Social/VisitGohomeLoadingScene.h"
#include "Features/Social/VisitLoadingScene.h"
#include "Features/Social/VisitScene.h"
#include "Features/Social/VisitUI.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/Town/OperationScene.h"
#include "UI/ClewFont.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/scripts/GameScripts.h"
#include "support/town/FigureFixtures.h"
#include "support/town/TownMaps.h"
#include "support/ui/AccountRows.h"
#include "support/ui/ToastText.h"
#include "support/ui/WindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace visit_test {

using engine::test::FakeServer;
using engine::test::Kind;
using ui_test::lastToastColour;
namespace scripts = engine::test::scripts;

/** The visited player of most tests; the value of "GLOBAL_NEWUSER_VISIT_UID" is kNewUserIsland. */
constexpr int kVisited = 900;
// Has to equal GLOBAL_NEWUSER_VISIT_UID in the globals that writeTables writes; change both
// together.
constexpr int kNewUserIsland = 901;
constexpr int kMapW = 20;
constexpr int kMapH = 40;

/** The loading picture: background 8080 (200 high) holding 7777 with the character 8888. */
constexpr const char* kLoadingSheet = "res/all/ccbi/visit_loading.plist";
// The nesting matters: the picture test walks from 8080 through 7777 to 8888, one getChildByTag at
// a time. The 8888 sprite starts with visit_file_character.png, which is what remains when no
// player character applies.
constexpr const char* kLoadingScene = R"({"sceneFile": 1, "root": {"class": "Node", "children": [
    {"class": "Sprite", "tag": 8080, "frame": {"sheet": "res/all/ccbi/visit_loading.plist", "name": "visit_bg.png"},
     "children": [{"class": "Node", "tag": 7777, "children": [
        {"class": "Sprite", "tag": 8888,
         "frame": {"sheet": "res/all/ccbi/visit_loading.plist", "name": "visit_file_character.png"}}]}]}]}})";

// Has four named sequences of one second each, so that a sequence asked for by one of these names
// exists in the tree.
constexpr const char* kBuildingScene = R"({"sceneFile": 1, "root": {"class": "Node", "size": [100, 80], "children": [
    {"class": "Node", "tag": 9999, "position": [50, 60]},
    {"class": "Node", "tag": 8080, "position": [10, 0], "size": [80, 40]}]},
  "sequences": [{"name": "idle", "duration": 1}, {"name": "need_ripping", "duration": 1},
    {"name": "seeding", "duration": 1}, {"name": "cropstatus_1", "duration": 1}]})";

/**
 * Catalogue: academy 6101 (type 2021), farm plots 6291 (2029) and 6292 (2030), guest book 6381;
 * functions 7001 visit, 7002 social ("FUNCTION_SNS"), 7003 ranking, 7004 add friend, each
 * unlocked and shown unless a test changes it; saying 1 is the signature ("U_SIGN", default
 * text "Hello from the catalogue"). The player 555 is connected to the fake game server, which
 * answers the visit with the island set by visitIsland and the login with loginInfo.
 */
class VisitTest : public net_test::IslandRequestsTest {
protected:
    // Order matters: the base sets up first, then the art and scene files are written, then the
    // tables are loaded and the account is made, and the connection comes last, when the player it
    // belongs to exists.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        registerFightNodeLoaders();
        fixtures().scene("res/ccbi/b.ccbi", kBuildingScene);
        // The name petbreed_10 matches the rsbase of breed 10 in petsBreed.sc; the two have to
        // change together.
        town_test::writePetArt(fixtures(), "petbreed_10", {{"idle_rb", 2}, {"walk_rb", 2}, {"walk_rt", 2}, {"idle_rt", 2}});
        fixtures().sheet("user_map_left.plist", {{"user_map_left.png", 700, 500}}, engine::Size(700, 500));
        fixtures().sheet("user_map_right.plist", {{"user_map_right.png", 500, 480}}, engine::Size(500, 480));
        fixtures().sheet("common.plist", {{"common_x.png", 4, 4}}, engine::Size(4, 4));
        fixtures().tmx("user_map.tmx", town_test::staggeredMap(kMapW, kMapH, town_test::gidRows(kMapW, kMapH, 101)));
        fixtures().sheet("res/all/water.plist", {{"icon_farmland_water.png", 40, 40}, {"icon_new_add_item.png", 8, 8}},
                         engine::Size(64, 64));
        // The background is 200 high, which the scale check of the picture test divides by. The
        // five character frames have different sizes, so none can be mistaken for another.
        fixtures().sheet(kLoadingSheet,
                         {{"visit_bg.png", 100, 200}, {"visit_file_character.png", 10, 10},
                          {"visit_loading_character_0.png", 11, 11}, {"visit_loading_character_1.png", 12, 12},
                          {"visit_loading_character_2.png", 13, 13}, {"visit_loading_character_3.png", 14, 14}},
                         engine::Size(256, 256));
        fixtures().scene("res/all/ccbi/visit_loading_scene.ccbi", kLoadingScene);
        writeTables();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/all/water.plist");
        // connectGame reports its failures through fatal assertions, which end only the helper
        // itself; the wrapper stops SetUp as well. It works on connection and protocol, which are
        // null until then.
        ASSERT_NO_FATAL_FAILURE(connectGame(server, connection, protocol));
    }
    // googletest also runs this after a fatal failure in SetUp, so it has to cope with a fixture
    // that was only partly set up.
    void TearDown() override {
        // Replacing the scene takes effect on a later frame, hence the steps. The scenes have to
        // go first, while the protocol, the town singletons and the base fixture they may use are
        // still there.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames().step();
        frames().step();
        letSearchesEnd(60000);
        // Null when SetUp stopped before the connection was made.
        if (protocol != nullptr) protocol->release();
        releaseTownSingletons();
        // The notices belong to a singleton, so without the reset toastTexts() in a later test
        // could return those of this one.
        ClewFont::getInstance()->reset();
        IslandRequestsTest::TearDown();
    }

    // Writes the files, reloads the catalogue and then makes a new player, in that order, because
    // freshPlayer looks its functions up by key. Calling it again inside a test throws away
    // whatever was set on the account before.
    void writeTables() {
        // The extra text is pasted into the row as raw JSON, so it has to begin with a comma, as
        // the ripetime entries below do.
        auto row = [](int id, int btid, int w, const std::string& extra = "") {
            return town_test::buildingRow(id, btid, 1, w, extra);
        };
        // The two farm plots are the rows with a ripetime. Types 2021, 2029, 2030 and 2038 have to
        // appear in buildingType.sc as well, which the next table provides.
        rows("building.sc", "building",
             row(6101, 2021, 2) + "," + row(6291, 2029, 1, R"(,"ripetime":100)") + "," +
                 row(6292, 2030, 1, R"(,"ripetime":100)") + "," + row(6381, 2038, 1));
        rows("buildingType.sc", "buildingType", R"({"btid":2021},{"btid":2029},{"btid":2030},{"btid":2038})");
        // Each target is a key of text.sc: FUNCTION_SNS leads to TXT_SNS_LOCKED and so to "Social
        // later". The visit function 7001 has no target.
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":7001,"unkey":"FUNCTION_VISIT_TOWN","show":1},
                {"gfid":7002,"unkey":"FUNCTION_SNS","show":1,"target":"TXT_SNS_LOCKED"},
                {"gfid":7003,"unkey":"FUNCTION_RANKING","show":1,"target":"TXT_RANK_LOCKED"},
                {"gfid":7004,"unkey":"FUNCTION_ADD_FRIENDS","show":1,"target":"TXT_ADD_LOCKED"})");
        // Joined in two places: USER_SAY_SIGNATURE in the globals gives the same "U_SIGN", and
        // visitIsland sends its text under sayid 1.
        rows("sayInfo.sc", "sayInfo", R"({"sayid":1,"unkey":"U_SIGN","sort":1,"name":"N1","say":"TXT_SIGN_DEFAULT"})");
        rows("petsBreed.sc", "petsBreed",
             R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"rsbase":"petbreed_10.ccbi"})");
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"USER_SAY_SIGNATURE":"U_SIGN","GLOBAL_NEWUSER_VISIT_UID":901,
            "GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":10}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_SIGN_DEFAULT":"Hello from the catalogue",
            "TXT_SNS_LOCKED":"Social later","TXT_RANK_LOCKED":"Ranking later","TXT_ADD_LOCKED":"Friends later",
            "TXT_HELP_FEED_PET_PREMISE_TIPS":"Only friends feed","TXT_ADD_FRIEND_TIPS":"Request sent"}})");
        // The tables are files until this call, so a row changed in a test takes effect only after
        // another reload.
        ScDataManager::getInstance()->reLoadALLSC();
        freshPlayer();
    }
    /** The window size presets and button sizes the feature windows lay out by, loaded at once. */
    void windowTables() {
        ui_test::loadWindowConf(fixtures());
    }
    /** A fresh account past the tutorial, with its friend list and every function open and old. */
    void freshPlayer() {
        // Puts a new account behind myAccount, so the settings below must follow it, and pointers
        // taken from the earlier account must not be used afterwards.
        freshAccount();
        myAccount->setNewuser(200, false, false);
        // With the friend list marked as held, a visit sends just the visit request. Tests of the
        // friend-list request set this back to false.
        myAccount->setHasRecFriend(true);
        for (const char* key : {"FUNCTION_VISIT_TOWN", "FUNCTION_SNS", "FUNCTION_RANKING", "FUNCTION_ADD_FRIENDS"}) {
            // The looked-up function is used without a null check, so the four keys must be in the
            // loaded gameFunction.sc.
            myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(key)->setState(0);
        }
    }

    // ---- what the server answers ----
    /** The visit stream of an island with these buildings (bdid, buildingid, x, y) and pets (upid, piid). */
    void visitIsland(int uid, const std::vector<std::array<int, 4>>& buildings, const std::vector<std::array<int, 2>>& pets,
                     int guild = 0, const std::string& say = "") {
        // Builds the whole answer anew from the arguments, so a second call replaces the first
        // island instead of adding to it. Every building gets the same help text and ripe time,
        // whatever its type.
        LOADING::mUserInfo info;
        info.set_uid(uid);
        info.set_username("QW5u");
        GUILD::mPlayerGuildType guildType;
        guildType.set_guid(guild);
        LOADING::mUserIsland islands;
        LOADING::mUserBuilding list;
        for (const auto& b : buildings) {
            auto* row = list.add_buildlist();
            row->set_bdid(b[0]);
            row->set_buildingid(b[1]);
            row->set_x(b[2]);
            row->set_y(b[3]);
            row->set_help("[0,0,0]");
            // Fifty past kNow, against a ripetime of 100 in the catalogue, so a farm plot arrives
            // unripe.
            row->set_ripetime(kNow + 50);
        }
        LOADING::mUserPets petList;
        for (const auto& p : pets) {
            auto* row = petList.add_petlist();
            row->set_upid(p[0]);
            row->set_piid(p[1]);
        }
        FUNCTION::mUserSay says;
        // Adds the one entry that the next line fills through index 0. It is sent even when say is
        // empty, so the island then has an empty signature entry rather than none.
        says.add_saylist()->set_sayid(1);
        says.mutable_saylist(0)->set_say(say);
        LOADING::mUserCount count;
        // Every part is a pair of message id and body. The order inside a joined body counts:
        // 391704 holds the time word, then the user block, then the guild block.
        values.visitLists = {
            {391704, net_test::join({net_test::word(kNow), net_test::block(info), net_test::block(guildType)})},
            net_test::list(391705, count),
            {391706, net_test::join({net_test::block(islands), net_test::block(list)})},
            net_test::list(391707, petList),
            net_test::list(391711, says),
        };
        // values is just the fixture's copy; game was constructed without it, so a change has to
        // be handed over with set().
        game.set(values);
    }
    /** The login answer: the player with these gems and tutorial stage. */
    void loginInfo(int gems, int newuser) {
        // Touches userInfo alone and hands over all values again, so an island set earlier stays,
        // and loginInfo and visitIsland may be called in either order.
        values.userInfo.set_uid(kUid);
        values.userInfo.set_gems(gems);
        values.userInfo.set_newuser(newuser);
        game.set(values);
    }

    // ---- scenes ----
    OperationScene* enterTown() {
        // The map and the path ids have to be in place before createScene builds the town.
        readTownMapOnce();
        PathInfo::getInstance()->setCpidVec({101});
        OperationScene* town = OperationScene::createScene(0);
        EXPECT_NE(town, nullptr);
        engine::Director::getInstance()->replaceScene(town);
        // replaceScene only schedules the change; after this step the town is the running scene.
        frames().step();
        return town;
    }
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    template <class T>
    static T* shown() {
        // Looks at the direct children of the running scene and returns the first of type T, or
        // null. A type that is itself the running scene, such as VisitGohomeLoadingScene, is not
        // found here; tests cast running() for that.
        for (engine::Node* child : running()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    /** From the town: posts the visit and steps until the visited town is on screen. */
    VisitScene* visitFromTown(int uid, const char* notice = "Visit_Parnert_Home") {
        // The town has to be on screen first, since it is what listens for the notice. Set the
        // answer with visitIsland before calling this.
        enterTown();
        post(notice, engine::Integer::create(uid));
        return awaitVisitedTown();
    }
    VisitScene* awaitVisitedTown() {
        // A timeout is recorded as a failure but does not stop the test, and null is returned;
        // callers assert on the result. The extra frame afterwards lets the visited town run once
        // before it is examined.
        EXPECT_TRUE(until([] { return shown<VisitScene>() != nullptr; }));
        frames().step();
        return shown<VisitScene>();
    }
    static void setFunction(const std::string& key, int state, int show, int isNew) {
        ui_test::setFunction(key, state, show, isNew);
    }
    static void befriend(int uid) {
        auto* record = new ZQFriend();
        record->setFuid(uid);
        // Goes to the account that is current now, so a later freshPlayer() leaves the friend
        // behind.
        myAccount->getPFriendManager()->addFriendForFriend(record);
    }
    /** The ids among `of` the server read, from its `from`-th request on. */
    static std::vector<uint32_t> requestIds(const FakeServer& s, std::initializer_list<uint32_t> of, std::size_t from = 0) {
        // Keeps the order of arrival and ignores other ids, such as heartbeats. With from = 10 the
        // first ten requests are skipped; a from at or past the end gives an empty list.
        std::vector<uint32_t> ids;
        const auto all = s.received();
        for (std::size_t i = from; i < all.size(); ++i) {
            const auto& r = all[i];
            for (uint32_t id : of) {
                if (r.id == id) ids.push_back(r.id);
            }
        }
        return ids;
    }
    // Searches depth first and returns the first text that is not empty. A node that is a label
    // itself gives its own text, even when empty, without looking at its children. Null gives an
    // empty string.
    static std::string labelText(engine::Node* node) {
        if (node == nullptr) return {};
        if (auto* label = dynamic_cast<engine::Label*>(node)) return label->getString();
        for (engine::Node* child : node->getChildren()) {
            std::string text = labelText(child);
            if (!text.empty()) return text;
        }
        return {};
    }
    static std::vector<std::string> toastTexts() {
        std::vector<std::string> out;
        // A notice without text still adds an empty string, so the size of the result is the
        // number of notices shown.
        for (engine::Node* n : ClewFont::getInstance()->getShownNotices()) out.push_back(labelText(n));
        return out;
    }

    FakeServer server{Kind::Game};
    scripts::GameValues values;
    // Has to be declared after server: members are constructed in order of declaration and
    // destroyed in reverse, so the scripts never outlive the server they refer to.
    scripts::GameScripts game{server, {}};
    DispatchMessageManager* connection = nullptr;
    OperationSceneServerLogic* protocol = nullptr;
    engine::test::Touches touches;
};

}  // namespace visit_test
