// Protocol-family test fixture: the tables, the player's account, a UI scene, the queued requests and posts (pet care, shop and rewards).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Net/IOSPayManager.h"
#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsTestEnv.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ClewFont.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "platform/FakeJavaSide.h"
#include "support/net/QueuedFrames.h"

namespace protocol_test {

using model_test::n;
using model_test::Note;
using model_test::NoteLog;

constexpr int kUid = 4242;
constexpr int kNow = 1700000000;

/**
 * The pets of PetsEnv (feed 100: exp [0,100,300,600,1000], food [10,20,30,40,50], num
 * [5,6,7,8,9]; cool-down 200 [60,120,5] from cdlevel 1), plus:
 * items 3005 (sell 15, buy 4; use: +7 coins, +2 of item 3007, +1 gem), 3007, 3030, 3031, 3050 (rename);
 * goods 100 (store, 1008 x 99, productid "p.gems", get1 60 gems, get2 mode 1 +5 coins, get3 mode 2 item 3007 x 2),
 *       101 (gems 30, get1 item 3005, get2 mode 3 for 2 days), 200 (the work-queue goods, get1 item 3007),
 *       300 (free on the first purchase, coins 40, get1 20 energy), 400 (no class: unknown);
 * tasks 101 (daily, rewards 1002 x 10, 1001 x 0, 3005 x 2), 102 (the energy task, target 2, +3 energy),
 *       207 (the store-rating task, +50 gems), 208 (an ordinary challenge);
 * login gifts for days 1 to 3; activity 4 with goals 11 and 12.
 */
class ProtocolEnv : public model_test::PetsEnv {
protected:
    void SetUp() override {
        PetsEnv::SetUp();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frames().step();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_PET_QUALITY_EACH":5,"GLOBAL_PET_QUALITY_MAX":80,
            "GLOBAL_TIME_ONE_DAY":86400,"GLOBAL_GOODS_WORK_QUEUE_ID":200,"GLOBAL_QUEUE_WORK_MAX":3,
            "GLOBAL_QUEUE_WORK_PRICE1":10,"GLOBAL_QUEUE_WORK_PRICE2":20,"GLOBAL_QUEUE_WORK_PRICE3":30,
            "GLOBAL_GOODS_CHICKEN_ID":300,"GLOBAL_GOODS_FIRST_FREE_ID":"[300]",
            "GLOBAL_EXP_RECEIVER_PERCENT_NORMAL":50,"GLOBAL_EXP_RECEIVER_PERCENT_PERFECT":100,
            "GLOBAL_CHANGE_PET_NICKNAME_ITEM":"3050","GLOBAL_NEWUSER_LEARN_MASTERY_ID":7,
            "GLOBAL_MUSIC_IOS_PATH":"res/music/"}})");
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[
            {"iiid":3005,"itid":3006,"sellprice":15,"buyprice":4,
             "value1mode":1000,"value1id":1002,"value1":7,"value2mode":3000,"value2id":3007,"value2":2,
             "value3mode":1000,"value3id":1001,"value3":1},
            {"iiid":3007,"itid":3006},{"iiid":3030,"itid":3006},{"iiid":3031,"itid":3006},{"iiid":3050,"itid":3006}]}})");
        fixtures().json("res/sc/goodsClass.sc",
                        R"({"s_goodsClass":{"goodsClass":[{"gcid":1501,"name":"G","sort":1}]}})");
        fixtures().json("res/sc/goodsInfo.sc", R"({"s_goodsInfo":{"goodsInfo":[
            {"goodsid":100,"gcid":1501,"state":0,"paymode":1008,"price":99,"productid":"p.gems","cooldown":5,
             "get1type":1000,"get1id":1001,"get1value":60,"get2mode":1,"get2type":1000,"get2id":1002,"get2value":5,
             "get3mode":2,"get3type":3000,"get3id":3007,"get3value":2},
            {"goodsid":101,"gcid":1501,"state":0,"paymode":1001,"price":30,"productid":"p.sub","cooldown":0,
             "get1type":3000,"get1id":3005,"get1value":1,"get2mode":3,"get2type":1000,"get2day":2,"get2id":1001,"get2value":10},
            {"goodsid":200,"gcid":1501,"state":0,"paymode":1001,"price":999,"get1type":3000,"get1id":3007,"get1value":1},
            {"goodsid":300,"gcid":1501,"state":0,"paymode":1002,"price":40,"get1type":1000,"get1id":1005,"get1value":20},
            {"goodsid":400,"gcid":9999,"state":0,"paymode":1002,"price":40}]}})");
        fixtures().json("res/sc/task.sc", R"({"s_task":{"task":[
            {"tkid":101,"everday":1,"state":0,"unkey":"TASK_DAILY_FEED_MY_PETS","targetvalue":3,
             "get1type":1000,"get1id":1002,"get1value":10,"get2type":1000,"get2id":1001,"get2value":0,
             "get3type":3000,"get3id":3005,"get3value":2},
            {"tkid":102,"everday":1,"state":0,"unkey":"TASK_DAILY_RECEIVE_CHICKEN","targetvalue":2,
             "get1type":1000,"get1id":1005,"get1value":3},
            {"tkid":207,"everday":0,"state":0,"unkey":"TAS_STORE_COMMENT","targettype":100,"get1type":1000,"get1id":1001,"get1value":50},
            {"tkid":208,"everday":0,"state":0,"targettype":100,"get1type":1000,"get1id":1001,"get1value":1}]}})");
        fixtures().json("res/sc/giftLogin.sc", R"({"s_giftLogin":{"giftLogin":[
            {"glid":11,"day":1,"get1type":1000,"get1id":1002,"get1value":10},
            {"glid":12,"day":2,"get1type":1000,"get1id":1002,"get1value":20},
            {"glid":13,"day":3,"get1type":1000,"get1id":1001,"get1value":30}]}})");
        fixtures().json("res/sc/activity.sc",
                        "{\"s_activity\":{\"activity\":[{\"actid\":4,\"state\":0,\"sort\":1,\"starttime\":" +
                            std::to_string(kNow - 100) + ",\"endtime\":" + std::to_string(kNow + 1000) +
                            ",\"hassumcharge\":1,\"ccbires\":\"a.scene\"}]}}");
        fixtures().json("res/sc/activityGoals.sc", R"({"s_activityGoals":{"activityGoals":[
            {"agid":11,"actid":4,"state":0,"requirecharge":100,"goodsid":0,
             "goalsgets":"[\"1000,1002,25,x\",\"3000,3007,4,y\",\"1000,1001,9\",\"2000,1001,9,z\",\"\",7,\"1000,1001,3,w\"]"},
            {"agid":12,"actid":4,"state":0,"requirecharge":101,"goodsid":0,"goalsgets":"{\"not\":\"an array\"}"}]}})");
        // Feed 101 (form 5001, maxlevel 9) with a top level: 0 food per feed, the top experience 300.
        fixtures().json("res/sc/petsFeed.sc", R"({"s_petsFeed":{"petsFeed":[
            {"pfid":100,"rules":{"exp":[0,100,300,600,1000],"food":[10,20,30,40,50],"num":[5,6,7,8,9]}},
            {"pfid":101,"rules":{"exp":[0,100,300,300,300,300,300,300,300],"food":[0,0,0,0,0,0,0,0,0],
             "num":[1,1,1,1,1,1,1,1,1]}}]}})");
        fixtures().json("res/sc/petsMastery.sc", R"({"s_petsMastery":{"petsMastery":[
            {"pmid":1,"star":1,"health":5000,"learniiid":3031},
            {"pmid":7,"star":2,"health":1000,"learniiid":3030,"learnvalue":1,"paymode":1001,"price":5},
            {"pmid":5,"star":2,"learniiid":3032}]}})");
        fixtures().json("res/conf/music.sc",
                        R"({"s_music":{"base":["pet_upgrade,up.mp3","pet_evolve,evolve.mp3"],"guide":[]}})");
        fixtures().json("res/conf/setting.sc",
                        R"({"s_setting":{"sound":{"music":"true","effect":"true"},"language":{"lgkey":"en"}}})");
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadSettingSc();
        ScDataManager::getInstance()->loadLoadingSC();
        PetSoundManager::destroyInstance();
        clearModel();
        TimeManager* clock = TimeManager::getInstance();
        clock->setTimeValue(0);
        clock->setTimeValue(kNow - clock->getCurrentTime());
        account()->setUid(kUid);
        DispatchMessageManager::destroy_dmm();
        finished().clear();
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        effectMark_ = engine::AudioEngine::getInstance()->callsOf("playEffect").size();
    }
    void TearDown() override {
        DispatchMessageManager::destroy_dmm();
        ClewFont::getInstance()->reset();
        PetSoundManager::destroyInstance();
        finished().clear();
        PetsEnv::TearDown();
    }

    /** The requests queued so far, each as its id and the words after the uid (the uid checked). */
    struct Sent {
        int id;
        std::vector<int32_t> fields;
        bool operator==(const Sent&) const = default;
    };
    static std::vector<Sent> sent() {
        std::vector<Sent> out;
        for (const net_test::QueuedFrame& f : net_test::queuedFrames()) {
            std::vector<int32_t> words = f.words();
            EXPECT_FALSE(words.empty()) << f.id;
            if (words.empty()) continue;
            EXPECT_EQ(words.front(), kUid) << f.id;
            out.push_back({f.id, std::vector<int32_t>(words.begin() + 1, words.end())});
        }
        return out;
    }
    /** The queued requests, forgotten afterwards. */
    static std::vector<Sent> takeSent() {
        std::vector<Sent> out = sent();
        DispatchMessageManager::destroy_dmm();
        return out;
    }

    /** An answer frame as the game server sends it: the leading word 0, then `body`. */
    static CMessage answer(int id, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> frame(12, 0);
        const uint32_t total = static_cast<uint32_t>(frame.size() + body.size());
        for (int i = 0; i < 4; ++i) {
            frame[static_cast<std::size_t>(i)] = static_cast<uint8_t>(total >> (8 * i));
            frame[static_cast<std::size_t>(4 + i)] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
        }
        frame.insert(frame.end(), body.begin(), body.end());
        CMessage m;
        m.SetMsg(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
        return m;
    }
    /** Hands the answer to a listening instance. */
    static void deliver(int id, const std::vector<uint8_t>& body) {
        OperationSceneServerLogic logic;
        CMessage m = answer(id, body);
        logic.dispatchMsg(&m);
    }

    static std::vector<std::string> finishedTransactions() { return finished(); }
    static std::vector<std::string>& finished() {
        return IOSPayManager::getInstace()->getIOSiAPBridge()->getIOSiAP()->finishedTransactions();
    }
    /** The analytics parameters sent so far, as the bridge carries them. */
    static std::vector<std::string> analytics() {
        std::vector<std::string> out;
        for (const auto& m : engine::platform::FakeJavaSide::getInstance().outgoingNamed("FlurryCall"))
            out.push_back(m.params);
        return out;
    }
    /** The analytics sent so far, forgotten afterwards. */
    static std::vector<std::string> takeAnalytics() {
        std::vector<std::string> out = analytics();
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        return out;
    }
    /** What the bridge carries for one event with these parameters (take the events sent before calling this). */
    static std::string event(const std::string& name, const std::map<std::string, std::string>& parameters) {
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        PluginFlurryManager::getInstance()->logEvent(name, parameters);
        const std::vector<std::string> made = takeAnalytics();
        return made.empty() ? std::string() : made.front();
    }
    /** The files of the effects played so far. */
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        const auto calls = engine::AudioEngine::getInstance()->callsOf("playEffect");
        for (std::size_t i = effectMark_; i < calls.size(); ++i) out.push_back(calls[i].file);
        return out;
    }
    std::size_t effectMark_ = 0;
    /** The toasts shown, as text and colour. */
    static std::vector<std::pair<std::string, engine::Color3B>> toasts() {
        std::vector<std::pair<std::string, engine::Color3B>> out;
        for (engine::Node* notice : ClewFont::getInstance()->getShownNotices()) {
            auto* label = dynamic_cast<engine::Label*>(notice->getChildByName(ClewFont::kTextName));
            out.emplace_back(label ? label->getString() : "", label ? label->getColor() : engine::Color3B());
        }
        return out;
    }

    /** One case of a request table: what is set up, the call, what is queued and posted, and the model afterwards. */
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> act;
        std::vector<Sent> frames;
        std::vector<Note> atOnce;
        std::vector<Note> nextFrame;
        std::function<void()> check;
    };
    /** A fresh account for each row; the posts of `names` are compared as they come, then after a few frames. */
    void run(const std::vector<Row>& rows, const std::vector<std::string>& names) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            freshAccount();
            if (row.arrange) row.arrange();
            takeSent();
            for (int i = 0; i < 3; ++i) frames().step();
            NoteLog log(names);
            actTime() = now();
            row.act();
            EXPECT_EQ(sent(), row.frames);
            EXPECT_EQ(log.take(), row.atOnce);
            for (int i = 0; i < 3; ++i) frames().step();
            EXPECT_EQ(log.take(), row.nextFrame);
            if (row.check) row.check();
        }
    }
    /** The server time at which the current row's call was made. */
    static int& actTime() {
        static int at = 0;
        return at;
    }
    static void freshAccount() {
        AccountManager::clearAccountManager();
        account()->setUid(kUid);
        DispatchMessageManager::destroy_dmm();
        finished().clear();
        ClewFont::getInstance()->reset();
    }
    /** Little-endian words of bytes whose length is a multiple of 4. */
    static std::vector<int32_t> packed(const std::string& bytes) {
        net_test::QueuedFrame f{0, std::vector<uint8_t>(bytes.begin(), bytes.end())};
        return f.words();
    }

    static ItemManager& pocket() { return *account()->getItemManager(); }
    static int held(int iiid) {
        const ZQUserItem* item = pocket().getUserItemForItemVector(iiid);
        return item ? item->getValue() : 0;
    }
    static ZQUserCount& counts() { return *account()->getUserCount(); }
};

}  // namespace protocol_test
