// Store purchases started from the activity's store goal and the shop's store card, through the store stand-in,
// the receipt check on the scripted HTTP transport and the claim on the fake game server: every end that credits
// nothing frees the wait and the store goods, one order is credited once, and a repeated goal answer changes nothing.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Net/IOSPayManager.h"
#include "App/Bridges/JavaBridge.h"
#include "Net/IOSiAP.h"
#include "Net/IOSiAP_Bridge.h"
#include "Features/Shop/GetActivityReward.h"
#include "Features/Shop/PetActivityInfo.h"
#include "Features/Shop/ShopLayer.h"
#include "Foundation/ZBase64.h"
#include "Model/ActivityManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "ShopFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadTouchDevour.h"
#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/notification/NotificationCenter.h"
#include "platform/FakeStore.h"
#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"
#include "support/fakes/FakeServer.h"
#include "support/fakes/Frame.h"
#include "support/fakes/HttpFakes.h"

namespace shop_test {
namespace {

using engine::test::BodyWriter;
using engine::test::FakeServer;

constexpr const char* kVerifyPrefix = "https://verify.example/";
constexpr int kOrder = 4711;
constexpr int kStoreGoods = 100;  // 100 gems for real money
constexpr int kStoreGems = 100;
constexpr int kActid = 7;
constexpr int kStoreGoal = 21;  // buys goods 100 through the store
constexpr int kClaimGoal = 22;  // reached: 5 gold coins to collect
constexpr int kClaimRequest = 326711;
constexpr int kClaimAnswer = 391989;
constexpr int kGoalRequest = 326939;
constexpr int kGoalAnswer = 392219;
constexpr int kTimeout = 30;  // GLOBAL_NETWORK_MESSAGE1_TIMEOUT

std::string base64(const std::string& text) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

/**
 * The shop fixture with the store goods 100 (100 gems), activity 7 with a store goal for it and a
 * reached goal of 5 gold coins, the product listed by the store stand-in, the receipt check's
 * address on the scripted HTTP transport, and the game connection to a fake game server with the
 * protocol logic listening on it. The player starts without gems or coins.
 */
class StorePurchaseTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_TIME_ONE_DAY":86400,
            "GLOBAL_GOOGLE_IAP_VERIFY_RECEIPT_URL":"https://verify.example/iap?g=<$4>",
            "GLOBAL_NETWORK_MESSAGE1_TIMEOUT":30,"GLOBAL_NETWORK_MESSAGE2_TIMEOUT":30,
            "GLOBAL_NETWORK_HEART_TIME":100,"GLOBAL_NETWORK_HEART_SIM_MAXTIME":100,
            "GLOBAL_CLIENT_NO_TOUCH_TIMEOUT":1000,"GLOBAL_SOCKET_CONNECT_TIMEOUT":10,
            "GLOBAL_SOCKET_CONNECT_TRYNUMBER":1}})");
        rows("goodsInfo", R"({"goodsid":100,"gcid":1501,"state":0,"sort":3,"paymode":1008,"price":99,
            "productid":"p.gems","get1type":1000,"get1id":1001,"get1value":100})");
        const int t = now();
        rows("activity", "{\"actid\":7,\"state\":0,\"sort\":1,\"starttime\":" + std::to_string(t - 10) +
                             ",\"endtime\":" + std::to_string(t + 3600) +
                             ",\"hassumcharge\":0,\"isfirstbuy\":0,\"title\":\"ACT\",\"content\":\"ACT_TEXT\"}");
        rows("activityGoals", R"({"agid":21,"actid":7,"state":0,"type":1,"title":"BUY","goodsid":100,
            "goalsgets":"[\"1000,1001,100,0\"]","sort":21},
            {"agid":22,"actid":7,"state":0,"type":0,"title":"SPEND","requirecharge":30,
            "goalsgets":"[\"1000,1002,5,0\"]","sort":22})");
        ScDataManager::getInstance()->reLoadALLSC();
        myAccount->setPGoodsManager(new GoodsManager());
        myAccount->setPActivityManager(new ActivityManager());
        myAccount->getPActivityManager()->getUserActivityGoalsgetForAgid(kClaimGoal)->setState(1);
        myAccount->setGems(0);
        myAccount->setGcoin(0);

        // The process's store core is made once; an earlier test's reset took its selectors.
        IOSiAP* store = IOSPayManager::getInstace()->getIOSiAPBridge()->getIOSiAP();
        using engine::platform::NDKHelper;
        NDKHelper::RemoveSelectorsInGroup(JavaBridge::kGroupIOSiAP);
        NDKHelper::AddSelector(JavaBridge::kGroupIOSiAP, JavaBridge::kCallBuyState, store, &IOSiAP::callBuyState);
        NDKHelper::AddSelector(JavaBridge::kGroupIOSiAP, JavaBridge::kCallProductInfo, store, &IOSiAP::callProductInfo);
        NDKHelper::AddSelector(JavaBridge::kGroupIOSiAP, JavaBridge::kCallUnOrder, store, &IOSiAP::callUnOrder);
        engine::platform::FakeStore::install();
        auto* listed = engine::Dictionary::create();
        listed->setObject(engine::String::create(R"({"price":"$0.99"})"), "p.gems");
        store->callProductInfo(nullptr, listed);

        _server = std::make_unique<FakeServer>(engine::test::Kind::Game);
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", _server->port());
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
        _logic = std::make_unique<OperationSceneServerLogic>();
        _logic->startReceiveData();
    }
    void TearDown() override {
        LoadTouchDevour::destroyInstance();
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
        _logic.reset();
        DispatchMessageManager::destroy_dmm();
        _server.reset();
        IOSPayManager::getInstace()->setProductVector({});
        ShopTest::TearDown();
    }

    bool until(const std::function<bool()>& done) {
        return frames().runUntil(done, 3000, std::chrono::milliseconds(1));
    }
    FakeServer& server() { return *_server; }
    /** Every receipt check from now on gets this answer (a JSON object, sent as Base64). */
    void verifyWith(const std::string& json) {
        if (_verify == nullptr) _verify = &engine::test::fakeHttp().whenPrefix(kVerifyPrefix);
        _verify->reply(200, base64(json));
    }
    /** Each claim is answered `times` times with [result, goods]; 0 times leaves it unanswered. */
    void answerClaims(int times, int result = 0) {
        server().on(kClaimRequest, [this, times, result](const engine::test::Frame&, FakeServer::Conn& conn) {
            for (int i = 0; i < times; ++i) {
                server().reply(conn, kClaimAnswer, BodyWriter().i32(result).i32(result == 0 ? kStoreGoods : 0).take());
            }
        });
    }
    static bool overlayShown() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene != nullptr && scene->getChildByTag(LoadTouchDevour::kOverlayTag) != nullptr;
    }
    static bool storeGoodsFree() { return entry(kStoreGoods).getIsTouch(); }
    static std::size_t purchases() { return engine::platform::JavaSide::getInstance().callsOf("buyProduct").size(); }
    PetActivityInfo* openActivity() {
        PetActivityInfo* window =
            PetActivityInfo::createObject(myAccount->getPActivityManager()->getActivityForActid(kActid));
        show(window);
        return window;
    }
    static ButtonNormal* goalButton(PetActivityInfo* window, int agid) {
        for (ButtonNormal* b : window->getGoalButtons()) {
            if (b->getTag() == agid) return b;
        }
        return nullptr;
    }

    /** A fresh game connection to the same server with the protocol logic on it: a new session. */
    void newSession() {
        _logic.reset();
        DispatchMessageManager::destroy_dmm();
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", _server->port());
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
        _logic = std::make_unique<OperationSceneServerLogic>();
        _logic->startReceiveData();
    }

    /** The values "IOSiAP_BUY" is posted with (0 without one), in order: 1 a credit, 0 an end without one. */
    class Ends : public engine::Ref {
      public:
        Ends() {
            engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(Ends::noted),
                                                                   "IOSiAP_BUY", nullptr);
        }
        ~Ends() override {
            if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
        }
        const std::vector<int>& values() const { return _values; }

      private:
        void noted(engine::Ref* value) {
            auto* boxed = dynamic_cast<engine::Integer*>(value);
            _values.push_back(boxed != nullptr ? boxed->getValue() : 0);
        }
        std::vector<int> _values;
    };

    std::unique_ptr<FakeServer> _server;
    std::unique_ptr<OperationSceneServerLogic> _logic;
    engine::FakeHttpTransport::Rule* _verify = nullptr;
};

TEST_F(StorePurchaseTest, EveryEndOfAStorePurchaseWithoutACreditFreesTheWaitAndTheStoreGoods) {
    struct Case {
        const char* why;
        std::string verification;
        int claimAnswers;  // how often each claim is answered
        int claimResult;
        bool silentClaim;
    };
    const std::string order = std::to_string(kOrder);
    const Case cases[] = {
        {"verified without an order", R"({"state":1,"goodsid":100})", 0, 0, false},
        {"a state the game does not know", R"({"state":5,"goodsid":100})", 0, 0, false},
        {"refused for goods unknown here", R"({"state":2,"goodsid":999})", 0, 0, false},
        {"the claim refused", R"({"state":1,"goodsid":100,"poid":)" + order + "}", 1, 1, false},
        {"the claim never answered", R"({"state":1,"goodsid":100,"poid":)" + order + "}", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        newSession();
        verifyWith(c.verification);
        answerClaims(c.claimAnswers, c.claimResult);
        ClewFont::getInstance()->reset();
        const std::size_t claimsBefore = server().received(kClaimRequest).size();
        PetActivityInfo* window = openActivity();
        Ends ends;
        const std::size_t before = purchases();
        tap(goalButton(window, kStoreGoal));
        ASSERT_EQ(purchases(), before + 1) << "the store was asked to sell";
        EXPECT_TRUE(overlayShown());
        EXPECT_FALSE(storeGoodsFree());
        if (c.silentClaim) {
            ASSERT_TRUE(until([&] { return server().received(kClaimRequest).size() == claimsBefore + 1; }));
            frames().runFor(kTimeout - 2);
            EXPECT_TRUE(overlayShown()) << "within the reply time-out the claim may still be answered";
            frames().runFor(3);
            EXPECT_EQ(ui_test::toastTexts(), std::vector<std::string>{"TXT_SHOP_IAP_GENERAL_ERROR"});
        }
        ASSERT_TRUE(until([] { return !overlayShown(); }));
        frames().run(2);
        EXPECT_EQ(ends.values(), (std::vector<int>{0})) << "the town frees the store goods on this";
        EXPECT_EQ(myAccount->getGems(), 0);
        // The store reports the same purchase again: it ends the same way, and its order is not claimed twice.
        tap(goalButton(window, kStoreGoal));
        EXPECT_EQ(purchases(), before + 2);
        ASSERT_TRUE(until([] { return !overlayShown(); }));
        frames().run(2);
        EXPECT_EQ(ends.values(), (std::vector<int>{0, 0}));
        EXPECT_LE(server().received(kClaimRequest).size(), claimsBefore + 1);
        WindowManager::getInstance()->closeAllWindow();
        frames().run(2);
    }
}

TEST_F(StorePurchaseTest, AnOrderIsCreditedOnceHoweverOftenItIsAnsweredOrReported) {
    verifyWith(R"({"state":1,"goodsid":100,"poid":)" + std::to_string(kOrder) + "}");
    answerClaims(3);  // the answer repeated on the way
    PetActivityInfo* window = openActivity();
    Ends ends;
    tap(goalButton(window, kStoreGoal));
    ASSERT_TRUE(until([] { return myAccount->getGems() == kStoreGems; }));
    frames().runFor(1.0);
    EXPECT_EQ(myAccount->getGems(), kStoreGems);
    EXPECT_EQ(entry(kStoreGoods).getBuytimes(), 1);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(ends.values(), (std::vector<int>{1}));

    // The store reports the same purchase again: its receipt is checked again, its order not claimed again.
    tap(goalButton(window, kStoreGoal));
    ASSERT_TRUE(until([] { return engine::test::fakeHttp().requests().size() == 2; }));
    ASSERT_TRUE(until([] { return !overlayShown(); }));
    frames().runFor(1.0);
    EXPECT_EQ(server().received(kClaimRequest).size(), 1u);
    EXPECT_EQ(myAccount->getGems(), kStoreGems);
    EXPECT_EQ(ends.values(), (std::vector<int>{1, 0}));
}

TEST_F(StorePurchaseTest, AClaimAnsweredAfterItsTimeOutIsCreditedOnce) {
    verifyWith(R"({"state":1,"goodsid":100,"poid":)" + std::to_string(kOrder) + "}");
    answerClaims(2);
    server().holdReplies(true);
    PetActivityInfo* window = openActivity();
    tap(goalButton(window, kStoreGoal));
    ASSERT_TRUE(until([&] { return server().received(kClaimRequest).size() == 1; }));
    frames().runFor(kTimeout + 1);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(ui_test::toastTexts(), std::vector<std::string>{"TXT_SHOP_IAP_GENERAL_ERROR"});
    server().releaseReplies();
    ASSERT_TRUE(until([] { return myAccount->getGems() == kStoreGems; }));
    frames().runFor(1.0);
    EXPECT_EQ(myAccount->getGems(), kStoreGems) << "the late answer credits, its repeat does not";
}

TEST_F(StorePurchaseTest, ACollectedGoalIsNotCreditedAgainByARepeatedAnswer) {
    server().on(kGoalRequest, [this](const engine::test::Frame&, FakeServer::Conn& conn) {
        for (int i = 0; i < 2; ++i)
            server().reply(conn, kGoalAnswer, BodyWriter().i32(kClaimGoal).i32(0).i32(0).take());
    });
    PetActivityInfo* window = openActivity();
    tap(goalButton(window, kClaimGoal));
    EXPECT_TRUE(overlayShown());
    ASSERT_TRUE(until([] { return myAccount->getGcoin() == 5; }));
    frames().runFor(1.0);
    EXPECT_EQ(myAccount->getGcoin(), 5);
    EXPECT_FALSE(overlayShown());
    int chests = 0;
    for (engine::Node* child : window->getChildren())
        chests += dynamic_cast<GetActivityReward*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(chests, 1);
    EXPECT_TRUE(logs().contains("activity goal 22 already collected: answer ignored"));
}

}  // namespace
}  // namespace shop_test
