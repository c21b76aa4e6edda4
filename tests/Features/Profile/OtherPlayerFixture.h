// Fixture of the other-player tests: the player 555 connected to the fake game server, a catalogue of five species forms, two masteries and two achievements, and the replies about player 900 built with the message classes.
#pragma once

#include "Net/IslandRequestsFixture.h"

#include "Features/Profile/PlayerInfo.h"
#include "Foundation/ZBase64.h"
#include "Message/MessageCodec.h"
#include "Model/GameFunctionManager.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "UI/ClewFont.h"
#include "UI/WindowManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"

#include "support/fakes/FakeServer.h"
#include "support/harness/Touches.h"
#include "support/scripts/GameScripts.h"
#include "support/ui/WindowFixture.h"

#include "user_guild.pb.h"
#include "user_loading.pb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace other_player_test {

using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Kind;
namespace scripts = engine::test::scripts;

// The uid that infoBody() puts into its reply, kept apart from the connected player's own.
constexpr int kTarget = 900;

/** One pet row as the server sends it. */
struct PetRow {
    int upid;
    // SetUp writes forms 1001 to 1005 to the catalogue.
    int piid;
    std::string name = "";  // Base64 as it travels
    // Quality and slots travel as text holding a bracketed list, and petsBody() copies them
    // unchanged.
    std::string quality = "[1,2]";
    std::string slots = "[0,-1]";
    int exp = 0;
};

/**
 * Forms 1001 to 1005 (breed 10, petno = piid - 1000, "PET_<piid>" named); masteries 2 and 3 (learnt
 * with items 3401 and 3402); achievements 41 (targets 1, 5, 9) and 42; the functions
 * "FUNCTION_VISIT_TOWN" (shown while locked, target "TXT_VISIT_LOCKED") and
 * "FUNCTION_PETS_DETAILS", both open. Windows by uid are answered only when a test says so.
 */
class OtherPlayerTest : public net_test::IslandRequestsTest {
protected:
    // The order matters: sheets and tables are written first, then loaded, then the account is
    // made and its functions are set, and the connection comes last.
    void SetUp() override {
        IslandRequestsTest::SetUp();
        registerFightNodeLoaders();
        fixtures().sheet("res/ui/other.plist",
                         {{"icon_ahivement_star.png", 24, 24}, {"icon_loading_windmill.png", 40, 40},
                          {"icon_male.png", 16, 16}, {"icon_female.png", 16, 16}, {"icon_battlepartner.png", 20, 20},
                          {"icon_star.png", 16, 16}, {"icon_info.png", 16, 16}, {"icon_new_add_item.png", 8, 8},
                          {"button_style_revtrape_small.png", 44, 40}, {"icon_quality_back_1-2.png", 48, 32},
                          {"icon_quality_back_12.png", 48, 32}, {"icon_m2.png", 30, 30}, {"icon_m3.png", 30, 30},
                          {"pet_icon.png", 30, 30}},
                         engine::Size(512, 64));
        // The sheet is loaded right after it is written, so its icons can be found by frame name.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/other.plist");
        writeFigure();
        std::string forms;
        // Builds the rows as one text with a comma before each but the first. For example, 1003
        // gets petno 3 and the name "PET_1003", which the text table below turns into "Mossy".
        for (int piid = 1001; piid <= 1005; ++piid) {
            forms += std::string(forms.empty() ? "" : ",") + R"({"piid":)" + std::to_string(piid) +
                     R"(,"pbid":10,"petno":)" + std::to_string(piid - 1000) + R"(,"name":"PET_)" + std::to_string(piid) +
                     R"(","prepiid":0,"nextpiid":0,"star":2,"trait":1,"psid":1,"work":4,"rsicon":"pet_icon.png",
                        "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2})";
        }
        rows("petsInfo.sc", "petsInfo", forms);
        rows("petsMastery.sc", "petsMastery",
             R"({"pmid":2,"star":1,"learniiid":3401,"icon":"icon_m2.png"},{"pmid":3,"star":2,"learniiid":3402,"icon":"icon_m3.png"})");
        // Item 3402's name is a hundred letters long, which gives the tests one name far wider
        // than the rest.
        rows("itemInfo.sc", "itemInfo",
             R"({"iiid":3401,"itid":3006,"name":"ITEM_M2","intro":"INTRO_M2"},
                {"iiid":3402,"itid":3006,"name":")" + std::string(100, 'W') + R"(","intro":"INTRO_M3"})");
        // The sort values run against the ids, 42 before 41, so a list in sort order can be told
        // from one in id order.
        rows("achievement.sc", "achievement",
             R"({"acid":41,"sort":2,"name":"ACH_A","intro":"Reach <$1>","counttype":9501,"target1":1,"target2":5,"target3":9},
                {"acid":42,"sort":1,"name":"ACH_B","intro":"Win <$1>","counttype":9501,"target1":2,"target2":4,"target3":6})");
        rows("gameFunction.sc", "gameFunction",
             R"({"gfid":7001,"unkey":"FUNCTION_VISIT_TOWN","show":1,"target":"TXT_VISIT_LOCKED"},
                {"gfid":7005,"unkey":"FUNCTION_PETS_DETAILS","show":1,"target":"TXT_DETAILS_LOCKED"})");
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_PET_QUALITY_MAX":"50","GLOBAL_PET_QUALITY_EACH":"4"}})");
        // Only some names have a text here: ACH_A does, ACH_B does not.
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"PET_1003":"Mossy","TXT_VISIT_LOCKED":"Visits later",
            "TXT_BASE_KING":"King","TXT_BASE_DUKE":"Duke","ACH_A":"Climber"}})");
        // Reads the tables written above, so a table added to this method belongs before this
        // line.
        ScDataManager::getInstance()->reLoadALLSC();
        ui_test::loadWindowConf(fixtures(), kSizes);
        freshAccount();
        myAccount->setNewuser(200, false, false);
        // The states are kept on myAccount, so they are set after freshAccount().
        for (const char* key : {"FUNCTION_VISIT_TOWN", "FUNCTION_PETS_DETAILS"}) functionState(key, 0);
        // A fatal failure inside connectGame() ends only that function; the macro makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(connectGame(server, connection, protocol));
    }
    void TearDown() override {
        closeAllWindows();
        leaveForEmptyScene();
        // Windows and scene are gone before the protocol is released. It is still null when SetUp
        // stopped before connecting.
        if (protocol != nullptr) protocol->release();
        ClewFont::getInstance()->reset();
        IslandRequestsTest::TearDown();
    }

    // The key has to be one from the function table, because the entry found is used at once
    // without a check.
    static void functionState(const char* key, int state) {
        myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(key)->setState(state);
    }
    // Writes the breed's sheet and its scene under the same folder name. The scene takes its body
    // picture from that sheet and names four sequences of 0.3 seconds each.
    void writeFigure() {
        const std::string folder = "res/pets/petbreed_10/petbreed_10";
        fixtures().sheet(folder + ".plist", {{"pet10_body.png", 80, 100}}, engine::Size(128, 128));
        std::string sequences;
        for (const char* name : {"idle_rb", "walk_rb", "attack_rb", "cheer_rb"}) {
            sequences += std::string(sequences.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "duration": 0.3})";
        }
        fixtures().scene(folder + ".ccbi", R"({"sceneFile": 1, "root": {"class": "petNode", "children": [
            {"class": "Sprite", "position": [0, 50], "frame": {"sheet": ")" + folder +
                                               R"(.plist", "name": "pet10_body.png"}, "member": {"name": "sprite", "assign": "root"}}]},
            "sequences": [)" + sequences + "]}");
    }

    // The length comes from the string itself, so a zero byte inside the text does not cut it
    // short.
    static std::string b64(const std::string& s) {
        return ZBase64().Encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    }
    static std::vector<uint8_t> bytesOf(const google::protobuf::MessageLite& m) {
        const std::string bytes = MessageCodec::encode(m);
        return {bytes.begin(), bytes.end()};
    }
    /** The 391981 body after the skipped word (the server writes that one): the pet count, the player and the guild blocks. */
    static std::vector<uint8_t> infoBody(const std::string& name = "Bo", int tamed = 3, int gender = 1, int role = 1,
                                         const std::string& guild = "Kingdom") {
        LOADING::mUserInfo user;
        user.set_uid(kTarget);
        user.set_username(b64(name));
        user.set_vip(2);
        user.set_gender(gender);
        user.set_exp(150);
        GUILD::mPlayerGuildType kingdom;
        // An empty guild name stands for a player without a guild: the id becomes 0 and the name
        // stays empty. Any other name gets id 77.
        kingdom.set_guid(guild.empty() ? 0 : 77);
        kingdom.set_gname(guild.empty() ? "" : b64(guild));
        kingdom.set_membertype(role);
        kingdom.set_gsymbol(3);
        // The blocks have no names in the body, so their order is what tells them apart: count,
        // player, guild.
        return BodyWriter().u32(static_cast<uint32_t>(tamed)).block(bytesOf(user)).block(bytesOf(kingdom)).take();
    }
    /** The 391984 body after the skipped word: rows of (acid, receive1, receive2, receive3). */
    static std::vector<uint8_t> achievementsBody(const std::vector<std::vector<int>>& rowsIn) {
        LOADING::mUserAchievement list;
        // Each row must hold at least four values, since they are read by index without a check.
        for (const auto& r : rowsIn) {
            auto* row = list.add_achievelist();
            row->set_acid(r[0]);
            row->set_receive1(r[1]);
            row->set_receive2(r[2]);
            row->set_receive3(r[3]);
        }
        return BodyWriter().block(bytesOf(list)).take();
    }
    /** The 391982 / 391983 body after the skipped word. */
    static std::vector<uint8_t> petsBody(const std::vector<PetRow>& pets) {
        LOADING::mUserPets list;
        for (const PetRow& p : pets) {
            auto* row = list.add_petlist();
            row->set_upid(p.upid);
            row->set_piid(p.piid);
            // Copied as given, so the caller encodes the name with b64(); infoBody(), in contrast,
            // encodes its names itself.
            row->set_name(p.name);
            row->set_quality(p.quality);
            row->set_masteryslots(p.slots);
            row->set_exp(p.exp);
        }
        return BodyWriter().block(bytesOf(list)).take();
    }
    /** The 391985 body after the skipped word: one team per text of upids. */
    static std::vector<uint8_t> teamsBody(const std::vector<std::string>& teams) {
        LOADING::mUserPartner list;
        // Teams are numbered from 1 in the order given, so two texts become teams 1 and 2.
        int ubpid = 1;
        for (const std::string& pets : teams) {
            auto* row = list.add_partnerlist();
            row->set_ubpid(ubpid++);
            row->set_pets(pets);
        }
        return BodyWriter().block(bytesOf(list)).take();
    }
    /** A received frame of that id standing at its first body byte: the skipped word, then `body`. */
    static CMessage received(int id, const std::vector<uint8_t>& body) {
        // The first word is the length of the whole frame, counting its own three words of 4 bytes
        // each. A body of 8 bytes gives 12 + 8 = 20. The id follows, then the zero word that the
        // reader skips.
        const std::vector<uint8_t> bytes =
            BodyWriter().u32(static_cast<uint32_t>(12 + body.size())).u32(static_cast<uint32_t>(id)).u32(0).raw(body).take();
        CMessage m;
        m.SetMsg(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        return m;
    }
    /** Requests of that id are read and left unanswered. */
    void silence(int requestId) {
        server.on(static_cast<uint32_t>(requestId), [](const engine::test::Frame&, FakeServer::Conn&) {});
    }
    /** Requests of that id are answered with that body. */
    void answer(int requestId, int replyId, std::vector<uint8_t> body) {
        // The body is captured by value because the handler runs later, when a request arrives and
        // answer() has long returned.
        server.on(static_cast<uint32_t>(requestId), [this, replyId, body](const engine::test::Frame&, FakeServer::Conn& conn) {
            server.reply(conn, static_cast<uint32_t>(replyId), body);
        });
    }
    /** Pushes a reply on the player's connection. */
    void push(int replyId, const std::vector<uint8_t>& body) {
        // Sends on the newest connection, so at least one must exist; after a reconnect that is
        // the later one.
        server.push(server.connection(server.connections() - 1), static_cast<uint32_t>(replyId), body);
    }
    static std::string labelText(const engine::Node* node) {
        auto* label = dynamic_cast<const engine::Label*>(node);
        return label != nullptr ? label->getString() : std::string("<none>");
    }
    static std::vector<std::string> toastTexts() {
        std::vector<std::string> out;
        for (engine::Node* n : ClewFont::getInstance()->getShownNotices()) {
            out.push_back(labelText(n->getChildByName(ClewFont::kTextName)));
        }
        return out;
    }
    // A frame is stepped after the tap, so the caller can check its effect at once.
    void tap(const engine::Node* node) {
        touches.tap(engine::test::Touches::centreOf(node));
        frames().step();
    }

    // Windows as large as the reference screen's, so every button lies on the panel.
    static constexpr const char* kSizes = R"({"s_windowSizeConf":{
      "middleNormalWindow":{"spriteBGSize":"1000,740","contentBGSize":"980,720","color":"1,2,3,4",
        "contentBGMeterial":"","titleSize":"300,50","titlePosY":"0","titleBGFrameName":"title_bg.png",
        "titleBGShadowName":"title_shadow.png","titleMeterialName":"","closeButtonSize":"60,54",
        "closeButtonPosition":"0,0","spriteBGFrameName":"panel.png"},
      "smallNormalWindow":{"spriteBGSize":"700,520","contentBGSize":"660,480","color":"1,2,3,4",
        "contentBGMeterial":"","titleSize":"300,50","titlePosY":"0","titleBGFrameName":"title_bg.png",
        "titleBGShadowName":"title_shadow.png","titleMeterialName":"","closeButtonSize":"60,54",
        "closeButtonPosition":"0,0","spriteBGFrameName":"panel.png"}}})";

    // The server is declared before the scripts that are built on it, so it is made first and
    // destroyed after them.
    FakeServer server{Kind::Game};
    scripts::GameScripts game{server, {}};
    // Both pointers are passed to connectGame() in SetUp. TearDown releases the protocol but not
    // the connection.
    DispatchMessageManager* connection = nullptr;
    OperationSceneServerLogic* protocol = nullptr;
    engine::test::Touches touches;
};

}  // namespace other_player_test
