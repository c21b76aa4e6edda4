// Fixture of the loading and protocol-logic tests: a small catalogue, a device clock a day behind the server, and list bodies built with the wire messages.
#pragma once

#include "Foundation/ScDataManager.h"
#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/TimeManager.h"
#include "Net/ConnectionFixture.h"

#include "engine/base/Clock.h"
#include "support/fakes/Frame.h"
#include "support/scripts/GameScripts.h"
#include "support/tables/TableRows.h"

#include "user_function.pb.h"
#include "user_guestbook.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"

#include <google/protobuf/message_lite.h>

#include <string>
#include <vector>

namespace net_test {

using engine::test::BodyWriter;
using engine::test::scripts::ListMessage;

/** [n][n][serialized bytes]: a message as the game server writes it. */
inline std::vector<uint8_t> block(const google::protobuf::MessageLite& message) {
    return BodyWriter().block(MessageCodec::encode(message)).take();
}

/** A list whose body after the leading word is one message. */
inline ListMessage list(uint32_t id, const google::protobuf::MessageLite& message) { return {id, block(message)}; }

/** Bodies after the leading word, joined. */
inline std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::vector<uint8_t> word(uint32_t v) { return BodyWriter().u32(v).take(); }

/**
 * The connection fixture with a catalogue: buildings 1001 academy (2021), 1401 gem tree
 * (2034), 1451 heart tree (2033), 2183 the fixed decoration (2004); research 8106 and the gem
 * tree's 8111; items 3100 and the gem-tree item 3106; achievement 1, task 101, chapter 101 with
 * quest 1001, functions 6001 (the shop) and 6002, goods 100 (cooldown 0) and 101 (cooldown
 * 900000), saying 1, activity 4 open from server now - 100 to + 100 with goal 11, announcement 5
 * over the same window, pet form 1001. The device clock stands at kDeviceNow, one day behind kServerNow, and frames move it
 * by 1 ms so a whole stream arrives within one server second.
 */
class LoadingTest : public ConnectionTest {
protected:
    static constexpr int kDeviceNow = 1700000000;
    static constexpr int kServerNow = kDeviceNow + 86400;

    void SetUp() override {
        ConnectionTest::SetUp();
        globals = steadyNetworkGlobals();
        loadTables("300");
        engine::clock::set(kDeviceNow);
        frames().setDt(0.001f);
    }
    void TearDown() override {
        AccountManager::clearAccountManager();
        TimeManager::clearTimeManager();
        ConnectionTest::TearDown();
        ScDataManager::destroy();
    }

    /** Writes the catalogue with that energy interval and reloads every table; drops the accounts. */
    void loadTables(const std::string& chickenAddMode) {
        auto rows = [this](const std::string& file, const std::string& name, const std::string& list) {
            engine::test::tables::writeRows(fixtures(), file, name, list);
        };
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":)" + chickenAddMode + R"(,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_GEMS_TREE_RIID":8111,"GLOBAL_GEMS_TREE_ITEM_ID":3106,
            "GLOBAL_GEMS_TREE_BTID":2034,"GLOBAL_SHOP_FUNCTION_ID":6001}})");
        fixtures().json("res/conf/base.sc", R"({"s_base":{"base":{"lsip":"127.0.0.1","port":1,"chid":7}}})");
        fixtures().json("res/conf/version.sc", R"({"s_version":{"MAIN_VERSION":12}})");
        fixtures().json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":[0,100,300],"maxLevel":3}})");
        rows("building.sc", "building",
             R"({"buildingid":1001,"btid":2021,"level":1},{"buildingid":1401,"btid":2034,"level":1},
                {"buildingid":1451,"btid":2033,"level":1},{"buildingid":2183,"btid":2004,"level":1})");
        rows("buildingType.sc", "buildingType", R"({"btid":2021},{"btid":2033},{"btid":2034},{"btid":2004})");
        rows("researchType.sc", "researchType", R"({"rtid":8001,"prertid":0})");
        rows("researchInfo.sc", "researchInfo", R"({"riid":8106,"rtid":8001,"upgrade":1},{"riid":8111,"rtid":8001,"upgrade":0})");
        rows("researchLevel.sc", "researchLevel",
             R"({"rlid":81061,"riid":8106,"level":1},{"rlid":81062,"riid":8106,"level":2},{"rlid":81111,"riid":8111,"level":1})");
        rows("itemType.sc", "itemType", R"({"itid":3006,"preitid":0})");
        rows("itemInfo.sc", "itemInfo", R"({"iiid":3100,"itid":3006},{"iiid":3106,"itid":3006})");
        rows("achievement.sc", "achievement", R"({"acid":1,"sort":1,"counttype":9501,"target1":1,"target2":2,"target3":3})");
        rows("task.sc", "task", R"({"tkid":101,"everday":1,"state":0,"unkey":"TASK_DAILY_ARENA","targetvalue":1})");
        fixtures().json("res/sc/chapter.sc", R"({"s_chapter":{"island":[{"cpid":101,"type":0}],"kingdom":[]}})");
        rows("quest.sc", "quest", R"({"qiid":1001,"cpid":101})");
        rows("gameFunction.sc", "gameFunction", R"({"gfid":6001,"unkey":"FUNCTION_SHOP"},{"gfid":6002,"unkey":"FUNCTION_X"})");
        rows("goodsClass.sc", "goodsClass", R"({"gcid":1501,"sort":1})");
        rows("goodsInfo.sc", "goodsInfo",
             R"({"goodsid":100,"gcid":1501,"state":0,"sort":1,"cooldown":0},
                {"goodsid":101,"gcid":1501,"state":0,"sort":2,"cooldown":900000})");
        rows("sayInfo.sc", "sayInfo", R"({"sayid":1,"unkey":"U1","sort":1,"name":"N1","say":"S1"})");
        rows("activity.sc", "activity",
             "{\"actid\":4,\"state\":0,\"sort\":1,\"starttime\":" + std::to_string(kServerNow - 100) +
                 ",\"endtime\":" + std::to_string(kServerNow + 100) + ",\"hassumcharge\":1,\"ccbires\":\"a.scene\"}");
        rows("announce.sc", "announce",
             "{\"annid\":5,\"state\":0,\"sort\":1,\"starttime\":" + std::to_string(kServerNow - 100) +
                 ",\"endtime\":" + std::to_string(kServerNow + 100) + ",\"type\":2,\"title\":\"T5\"}");
        rows("activityGoals.sc", "activityGoals", R"({"agid":11,"actid":4,"state":0,"requirecharge":100,"goodsid":0})");
        rows("petsClass.sc", "petsClass", R"({"pcid":1,"sort":1,"name":"C1","intro":"I1"})");
        rows("petsBreed.sc", "petsBreed", R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1})");
        rows("petsSkill.sc", "petsSkill", R"({"psid":1,"cooldown":5000,"icon":"s1","effect":[]})");
        rows("petsFeed.sc", "petsFeed", R"({"pfid":100,"rules":{"exp":[0,100],"food":[10,20],"num":[5,6]}})");
        rows("petsInfo.sc", "petsInfo",
             R"({"piid":1001,"pbid":10,"petno":3,"prepiid":0,"nextpiid":0,"star":2,"trait":1,"psid":1,
                 "attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->setRealmID(3);
        AccountManager::clearAccountManager();
    }
};

}  // namespace net_test
