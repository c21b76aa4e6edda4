// Tests of store purchases: product lists of both stores, purchase starts, store results, receipt verification and its retries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/HttpRequestManager.h"
#include "Net/IOSPayManager.h"
#include "App/Bridges/OSInfo.h"
#include "App/Bridges/UniqueID_Data.h"
#include "Net/IOSiAP.h"
#include "Net/IOSiAP_Bridge.h"
#include "Features/Shop/ShopLayer.h"
#include "Foundation/ZBase64.h"
#include "Model/ActivityManager.h"
#include "Model/GoodsManager.h"
#include "Model/ZQUserActivityCount.h"
#include "Model/ZQUserActivityGoals.h"
#include "Net/ProtocolFamilyFixture.h"
#include "Features/Shop/ShopItemButton.h"
#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"
#include "support/fakes/Frame.h"
#include "support/fakes/HttpFakes.h"

namespace {

using engine::platform::FakeJavaSide;
using engine::platform::JArg;
using engine::platform::JavaSide;
using protocol_test::kUid;
using protocol_test::n;
using protocol_test::Note;
using protocol_test::NoteLog;
using Toasts = std::vector<std::pair<std::string, engine::Color3B>>;

// Toast colours. The expectations compare colour as well as text, which matters because
// TXT_SHOP_IAP_GENERAL_ERROR appears in both: in kError when the store reports a failure, in kInfo
// when the verification retries run out.
const engine::Color3B kInfo(170, 249, 255);
const engine::Color3B kError(242, 146, 40);
// Notification names recorded by NoteLog. A purchase that ends without a credit posts the pair in
// this order.
const std::vector<std::string> kNotes = {"IOSiAP_BUY", "ACTIVITY_IAP"};
// The placeholders stand for channel id, realm, user, goods id and session, in the order 1 to 5.
// Number 4 occurs twice, so a replacement that stopped after the first hit would leave "<$4>" at
// the end of the address and fail the URL check.
constexpr const char* kUrl = "https://v.example/iap?c=<$1>&r=<$2>&u=<$3>&g=<$4>&s=<$5>&g2=<$4>";
// A separate path for activity goods, so the posted address tells which of the two settings was
// chosen: goods 500 must give "/act?g=500".
constexpr const char* kActivityUrl = "https://v.example/act?g=<$4>";

// Used in both directions: for the receipt expected in a posted body and for the answers the tests
// hand back as the server's. The length is passed along, so the text may be empty.
std::string base64(const std::string& text) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

// Selects the store by channel: "google_play" asks the store for its products, "360" builds them
// from the goods table. OSInfo is a singleton, so the choice lasts until it is set again; TearDown
// puts "google_play" back.
void setChannel(const std::string& channel) {
    auto* report = engine::Dictionary::create();
    report->setObject(engine::String::create(channel), "channel");
    OSInfo::getInstance()->setData(report);
}

/**
 * Goods of the first class 1501: 100 "p.gems" (store, price 99, sort 3, oldproductid "12"),
 * 500 "p.act" (activity goods, price 30, sort 2), 101 "p.sub" (sort 1, oldproductid "abc"); in
 * class 1502 goods 102 without a product id;
 * activity 4 sums charges and has goal 21 for goods 500. A bridge of the test's own.
 */
class InAppPurchaseTest : public protocol_test::ProtocolEnv {
protected:
    // The order matters: the table fixtures must be in place before reload() reads them, and
    // session, realm and uid are set afterwards because reload() replaces the ScDataManager that
    // holds them.
    void SetUp() override {
        ProtocolEnv::SetUp();
        useGlobals(1);
        // The rows are listed in another order than their sort values (1, 3, 2), so the product
        // request can show that the list is sorted and not merely copied.
        fixtures().json("res/sc/goodsInfo.sc", R"({"s_goodsInfo":{"goodsInfo":[
            {"goodsid":101,"gcid":1501,"state":0,"sort":1,"paymode":1008,"price":5,"productid":"p.sub","oldproductid":"abc","name":"NAME_SUB"},
            {"goodsid":100,"gcid":1501,"state":0,"sort":3,"paymode":1008,"price":99,"productid":"p.gems","oldproductid":"12","name":"NAME_GEMS"},
            {"goodsid":500,"gcid":1501,"state":0,"sort":2,"paymode":1008,"price":30,"productid":"p.act","recommend":4,"name":"NAME_ACT"},
            {"goodsid":102,"gcid":1502,"state":0,"sort":1,"paymode":1001,"price":5}]}})");
        fixtures().json("res/sc/goodsClass.sc", R"({"s_goodsClass":{"goodsClass":[{"gcid":1501,"name":"G","sort":1},
            {"gcid":1502,"name":"H","sort":1}]}})");
        // Goal 21 ties activity 4 to goods 500 and needs a charge of 1, so one credited purchase
        // at price 30 is enough to move it from state 0 to 1.
        fixtures().json("res/sc/activityGoals.sc", R"({"s_activityGoals":{"activityGoals":[
            {"agid":21,"actid":4,"state":0,"requirecharge":1,"goodsid":500,"goalsgets":"[]"}]}})");
        reload();
        setChannel("google_play");
        ScDataManager* data = ScDataManager::getInstance();
        // These three values end up in the verification address: with realm 7 and user 4242 the
        // address holds "r=7&u=4242" and "s=sess-1".
        data->setSession("sess-1");
        data->setRealmID(7);
        data->setUid(kUid);
        // The process's own store core may hold the selectors; the test's bridge takes them.
        engine::platform::NDKHelper::RemoveSelectorsInGroup("IOSiAP");
        // The reference from new belongs to the fixture and is given back in TearDown.
        bridge = new IOSiAP_Bridge();
        // Messages sent while the bridge was being set up are dropped, so a test counts just what
        // it causes itself.
        FakeJavaSide::getInstance().clearOutgoing();
        JavaSide& java = JavaSide::getInstance();
        // Both Java methods take two strings and do nothing here. Their use is in the recorded
        // calls, which bought() and destroyed() read back.
        for (const char* method : {"buyProduct", "destroyOrder"})
            java.registerStatic("com/tarnwick/pets/ggplay/AppActivity", method, "(Ljava/lang/String;Ljava/lang/String;)V",
                                [](const std::vector<JArg>&) { return engine::platform::JResult(); });
        java.clearCalls();
    }
    // Channel and product vector live in singletons that outlast the test. Left as they are, a
    // "360" channel or a confirmed product would change how the next test starts.
    void TearDown() override {
        bridge->release();
        setChannel("google_play");
        IOSPayManager::getInstace()->setProductVector({});
        ProtocolEnv::TearDown();
    }
    // Writes the setting into the fixture file and nothing more. It takes effect at the next
    // reload(), so the two are called as a pair, with this one first.
    void useGlobals(int chargeSum) {
        fixtures().json("res/sc/globals.sc",
                        std::string(R"({"s_globals":{"GLOBAL_TIME_ONE_DAY":86400,"GLOBAL_GOOGLE_IAP_VERIFY_RECEIPT_URL":")") +
                            kUrl + R"(","GLOBAL_GOOGLE_ACTIVITY_IAP_VERIFY_RECEIPT_URL":")" + kActivityUrl +
                            R"(","GLOBAL_PROMOTION_GOODS_CHARGE_SUM":)" + std::to_string(chargeSum) + "}}");
    }
    // Builds a new ScDataManager from the current fixtures and then a fresh account. The account
    // comes last, once the tables it belongs to are loaded.
    void reload() {
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadSettingSc();
        ScDataManager::getInstance()->loadLoadingSC();
        freshAccount();
    }
    // Runs three frames, so that work the code leaves for a later frame is done before a test
    // looks at the result. Checks made without it see just the immediate effects.
    void settle() { frames().run(3); }
    /** The store confirms products through "callProductInfo". */
    void confirm(const std::string& params) {
        FakeJavaSide::getInstance().sendToNative("callProductInfo", params);
        settle();
    }
    // Collects the first argument of each buyProduct call in call order: the bare product id for
    // Google Play, a whole JSON order for the other store. A call without arguments is kept as "",
    // so the count stays right.
    static std::vector<std::string> bought() {
        std::vector<std::string> out;
        for (const auto& call : JavaSide::getInstance().callsOf("buyProduct"))
            out.push_back(call.args.empty() ? "" : std::get<std::string>(call.args[0]));
        return out;
    }
    // Joins both arguments of each destroyOrder call with a slash, as in "p.gems/google".
    static std::vector<std::string> destroyed() {
        std::vector<std::string> out;
        for (const auto& call : JavaSide::getInstance().callsOf("destroyOrder"))
            out.push_back(std::get<std::string>(call.args[0]) + "/" + std::get<std::string>(call.args[1]));
        return out;
    }
    // Holds answered requests as well as open ones, so the count grows through a test: two
    // purchases followed by two unconsumed ones make 4. The requests still open come from
    // pending().
    static std::vector<engine::FakeHttpTransport::Recorded> posts() { return engine::test::fakeHttp().requests(); }
    static std::string bodyOf(const engine::FakeHttpTransport::Recorded& r) { return std::string(r.body.begin(), r.body.end()); }
    /** Answers the last pending verification with the Base64 of `json` (as it stands when `raw`). */
    void answerVerification(const std::string& json, bool raw = false) {
        // The newest open request is answered, which after a retry is the retry itself. If nothing
        // is pending, the assertion leaves just this helper and the calling test goes on with a
        // recorded failure.
        const auto pending = engine::test::fakeHttp().pending();
        ASSERT_FALSE(pending.empty());
        engine::test::fakeHttp().complete(pending.back(), 200, raw ? json : base64(json));
        settle();
    }
    // Order numbers claimed from the game server: the first field of each sent message 326711, or
    // -1 if it has no fields. The list adds up until takeSent() empties it.
    static std::vector<int> claimed() {
        std::vector<int> out;
        for (const auto& s : sent())
            if (s.id == 326711) out.push_back(s.fields.empty() ? -1 : s.fields[0]);
        return out;
    }

    IOSiAP_Bridge* bridge = nullptr;
};

TEST_F(InAppPurchaseTest, GooglePlayAsksForTheFirstClassAtMostTwiceAndPublishesWhatTheStoreConfirms) {
    // Three calls, but the third sends no message. The counter still counts it, so
    // getProductRequests() is 3 while two messages went out.
    for (int i = 0; i < 3; ++i) bridge->requestProducts();
    const auto asked = FakeJavaSide::getInstance().outgoingNamed("reqProductIds");
    ASSERT_EQ(asked.size(), 2u);
    // Highest sort first: p.gems has 3, p.act 2 and p.sub 1. Goods 102 are missing because they
    // belong to the second class and have no product id.
    EXPECT_EQ(asked[0].params, R"({"productIds":["p.gems","p.act","p.sub"]})");
    EXPECT_EQ(bridge->getProductRequests(), 3);

    // Each value is JSON text inside the JSON. The four members cover complete details, text that
    // doesn't parse, a product no goods row names, and a price and title of the wrong kinds.
    confirm(R"({"p.gems":"{\"price\":\"$0.99\",\"title\":\"Gems\",\"description\":\"Many\"}",)"
            R"("p.sub":"not json","p.unknown":"{\"price\":\"$5\"}","p.act":"{\"price\":7,\"title\":[1]}"})");
    IOSPayManager* manager = IOSPayManager::getInstace();
    const IOSProduct* gems = manager->getIOSProductForProductId("p.gems");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->priceText, "$0.99");
    EXPECT_EQ(gems->title, "Gems");
    EXPECT_EQ(gems->description, "Many");
    // The store's price is kept as display text; the number stays 0 and isn't parsed out of
    // "$0.99".
    EXPECT_EQ(gems->price, 0.f);
    // Unreadable details and members of other kinds leave the product confirmed but blank.
    for (const char* id : {"p.sub", "p.act"}) {
        const IOSProduct* product = manager->getIOSProductForProductId(id);
        ASSERT_NE(product, nullptr) << id;
        EXPECT_EQ(product->priceText, "") << id;
        EXPECT_EQ(product->title, "") << id;
    }
    // A confirmation alone isn't enough: a product without a goods row is not published.
    EXPECT_EQ(manager->getIOSProductForProductId("p.unknown"), nullptr);
    EXPECT_EQ(manager->getIpaOldPrice("p.gems", 0.99f), "");
    EXPECT_EQ(manager->getIpaOldPrice("p.unknown", 5.f), "");

    // Without a dictionary nothing changes.
    manager->setProductVector({});
    // One message comes without parameters and one with an array. The product vector was emptied
    // just before, so p.gems would turn up again if either were taken as a confirmation.
    FakeJavaSide::getInstance().sendToNative("callProductInfo");
    FakeJavaSide::getInstance().sendToNative("callProductInfo", R"(["p.gems"])");
    settle();
    EXPECT_EQ(manager->getIOSProductForProductId("p.gems"), nullptr);
}

// For this store the price comes from oldproductid and not from the goods price: "12" gives 12,
// "abc" isn't a number and gives 0, and goods 500 have no oldproductid and also give 0. The 99 of
// goods 100 plays no part.
TEST_F(InAppPurchaseTest, TheOtherStoreBuildsItsProductsFromTheGoodsWithoutAsking) {
    setChannel("360");
    bridge->requestProducts();
    EXPECT_TRUE(FakeJavaSide::getInstance().outgoingNamed("reqProductIds").empty());
    IOSPayManager* manager = IOSPayManager::getInstace();
    struct Row {
        const char* id;
        const char* priceText;
        float price;
        int goodsId;
    };
    // The escaped bytes are the UTF-8 form of the yen sign, followed by a space and the whole
    // number.
    for (const Row& row : {Row{"p.gems", "\xC2\xA5 12", 12.f, 100}, Row{"p.sub", "\xC2\xA5 0", 0.f, 101},
                           Row{"p.act", "\xC2\xA5 0", 0.f, 500}}) {
        const IOSProduct* product = manager->getIOSProductForProductId(row.id);
        ASSERT_NE(product, nullptr) << row.id;
        EXPECT_EQ(product->priceText, row.priceText) << row.id;
        EXPECT_EQ(product->price, row.price) << row.id;
        EXPECT_EQ(product->goodsId, row.goodsId) << row.id;
    }
    EXPECT_EQ(manager->getIOSProductForProductId("p.gems")->title, "NAME_GEMS");
    EXPECT_EQ(manager->getIpaOldPrice("p.gems", 12.f), "");

    // This id goes into the order as plat_userid, beside the game's own uid in app_userid.
    OSInfo::getInstance()->setChuid_Channel("ch-9");
    bridge->payItenms("p.gems");
    // The order is compared as text, so the sequence of its members counts too. NotifyUri and
    // reqOrderIdUrl show bare setting names because the globals fixture has no entries for them.
    EXPECT_EQ(bought(), std::vector<std::string>{
                            "{\"plat_userid\":\"ch-9\",\"price\":\"12\",\"productName\":\"NAME_GEMS\",\"productId\":\"p.gems\","
                            "\"app_userid\":\"4242\",\"NotifyUri\":\"GLOBAL_ANDROID_360_ORDER_CALLBACK_URL\","
                            "\"appExt1\":\"sess-1\",\"reqOrderIdUrl\":\"GLOBAL_ANDROID_360_ORDER_URL\",\"chid\":\"" +
                            std::to_string(ScDataManager::getInstance()->getChid()) +
                            "\",\"rid\":\"7\",\"goodId\":\"100\"}"});
    // OSInfo outlives the test and TearDown resets just the channel, so this id is cleared here.
    OSInfo::getInstance()->setChuid_Channel("");
}

TEST_F(InAppPurchaseTest, APurchaseNeedsAConfirmedProductAndLocksTheStoreGoodsOfTheOpenShop) {
    // Mode 1008 is the paymode of goods 100, 101 and 500, so the shop has a card for goods 100 to
    // watch.
    ShopLayer* shop = ShopLayer::createShopLayer(1008, 0, 0, false);
    ASSERT_NE(shop, nullptr);
    shop->addAtSceneCenter(false, false);
    settle();
    GoodsManager& goods = *account()->getPGoodsManager();
    ShopItemButton* card = shop->getShopItemForGoodsId(100);
    ASSERT_NE(card, nullptr);
    // The shop redraws its cards only when told: a dimmed card shows the forced refresh.
    const auto dimmed = [card] { return card->getOpacity() < 255; };

    {
        // Before the store has confirmed the product the purchase ends at once: both notifications
        // and an information toast, but no call to the store and no locked card.
        NoteLog log(kNotes);
        bridge->payItenms("p.gems");
        EXPECT_EQ(log.take(), (std::vector<Note>{n("IOSiAP_BUY"), n("ACTIVITY_IAP")}));
        EXPECT_EQ(toasts(), (Toasts{{"TXT_SHOP_IAP_GET_GOODS_INFO", kInfo}}));
        EXPECT_TRUE(bought().empty());
        EXPECT_FALSE(dimmed());
    }
    // Empty details are enough to confirm a product, so both can be bought from here on.
    confirm(R"({"p.gems":"{}","p.act":"{}"})");
    bridge->payItenms("p.act");  // activity goods leave the shop alone
    EXPECT_FALSE(dimmed());
    EXPECT_TRUE(goods.getGoodsInfoForGoodsid(100)->getIsTouch());
    IOSPayManager::getInstace()->getIOSiAPBridge();  // the process's bridge is not the one tested
    bridge->payItenms("p.gems");
    // The earlier attempt on p.gems left no call behind; just the two made after the confirmation
    // reached the store, in the order they were made.
    EXPECT_EQ(bought(), (std::vector<std::string>{"p.act", "p.gems"}));
    const auto calls = JavaSide::getInstance().callsOf("buyProduct");
    EXPECT_EQ(std::get<std::string>(calls.back().args[1]), "");
    // Two separate effects are checked: the goods data refuse touches now, and the open shop has
    // redrawn its card to show it. The purchase of p.act above caused neither.
    EXPECT_FALSE(goods.getGoodsInfoForGoodsid(100)->getIsTouch());
    EXPECT_TRUE(dimmed()) << "the purchase redraws the open shop's cards";
}

TEST_F(InAppPurchaseTest, TheShopClaimsTheOrdersThatArrivedInTheBackgroundWhenItGoes) {
    UniqueID_Data* state = UniqueID_Data::getInstance();
    // Two orders wait as text. "12" is claimed as 12, while "x" holds no number and is claimed as
    // 0 instead of being dropped.
    state->addPendingPurchaseId("12");
    state->addPendingPurchaseId("x");
    ShopLayer* shop = ShopLayer::createShopLayer(1005, 0, 0, false);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getName(), "ShopLayer");
    EXPECT_EQ(shop->getMode(), 1005);
    // Creating the shop claims nothing yet. The claims go out when it is destroyed, which the next
    // frames bring about.
    EXPECT_TRUE(claimed().empty());
    settle();  // never shown: the frame's release pool ends it
    EXPECT_EQ(claimed(), (std::vector<int>{12, 0}));
    // The waiting list is emptied along with the claims, so the next shop to close doesn't send
    // the same orders again.
    EXPECT_TRUE(state->getPendingPurchaseId().empty());
}

TEST_F(InAppPurchaseTest, StoreResultsStartVerificationsOrShowTheError) {
    {
        NoteLog log(kNotes);
        // State "N" ends the purchase although receipt and product are both present: an error
        // toast, both notifications and no request.
        FakeJavaSide::getInstance().sendToNative("callBuyState", R"({"State":"N","info":"r","sku":"p.gems"})");
        settle();
        EXPECT_EQ(toasts(), (Toasts{{"TXT_SHOP_IAP_GENERAL_ERROR", kError}}));
        EXPECT_EQ(log.take(), (std::vector<Note>{n("IOSiAP_BUY"), n("ACTIVITY_IAP")}));
        EXPECT_TRUE(posts().empty());
    }
    const std::string chid = std::to_string(ScDataManager::getInstance()->getChid());
    // Held requests stay open without an answer. The posts can then be inspected without an answer
    // starting a retry that would change their number.
    engine::test::fakeHttp().whenPrefix("https://v.example/").hold();
    FakeJavaSide::getInstance().sendToNative("callBuyState", R"({"State":"Y","info":"receipt-1","sku":"p.gems"})");
    FakeJavaSide::getInstance().sendToNative("callBuyState", R"({"State":"Y","info":"receipt-2","sku":"p.act"})");
    // No goods row has this product, so no verification is posted and the count below is 2, not 3.
    FakeJavaSide::getInstance().sendToNative("callBuyState", R"({"State":"Y","info":"r","sku":"p.unknown"})");
    settle();
    ASSERT_EQ(posts().size(), 2u);
    EXPECT_EQ(posts()[0].method, "POST");
    // The address template filled in for goods 100, with the goods id at both of its places.
    EXPECT_EQ(posts()[0].url, "https://v.example/iap?c=" + chid + "&r=7&u=4242&g=100&s=sess-1&g2=100");
    EXPECT_EQ(bodyOf(posts()[0]), "data=" + base64("receipt-1"));
    EXPECT_EQ(posts()[1].url, "https://v.example/act?g=500");
    EXPECT_EQ(bodyOf(posts()[1]), "data=" + base64("receipt-2"));

    // Two purchases not yet consumed: each element goes back as JSON text as its receipt.
    FakeJavaSide::getInstance().sendToNative(
        "callUnOrder", R"({"unorder":"[{\"productId\":\"p.gems\",\"token\":\"t1\"},{\"productId\":\"p.act\"}]"})");
    settle();
    ASSERT_EQ(posts().size(), 4u);
    // The receipt for an unconsumed purchase is its own array element written back as JSON, here
    // with the token. The element for p.act goes to the activity address, as a new purchase would.
    EXPECT_EQ(bodyOf(posts()[2]), "data=" + base64(R"({"productId":"p.gems","token":"t1"})"));
    EXPECT_EQ(posts()[3].url, "https://v.example/act?g=500");

    // This message already names an order, so it is claimed directly without a verification. The
    // number arrives as text and is converted.
    FakeJavaSide::getInstance().sendToNative("callBuySuc", R"({"poid":"8123"})");
    settle();
    EXPECT_EQ(claimed(), std::vector<int>{8123});

    // Without a dictionary, or with values of other kinds, none of them does anything.
    takeSent();
    NoteLog log(kNotes);
    for (const char* name : {"callBuyState", "callUnOrder", "callBuySuc"}) {
        FakeJavaSide::getInstance().sendToNative(name);
        FakeJavaSide::getInstance().sendToNative(name, "[1]");
    }
    // Three wrong shapes: an object where JSON text belongs, text that breaks off, and an object
    // in place of the order number. They are ignored without a notification, unlike the purchases
    // further down that lack a product.
    FakeJavaSide::getInstance().sendToNative("callUnOrder", R"({"unorder":{"productId":"p.gems"}})");
    FakeJavaSide::getInstance().sendToNative("callUnOrder", R"({"unorder":"[{\"productId\":"})");
    FakeJavaSide::getInstance().sendToNative("callBuySuc", R"({"poid":{"x":1}})");
    settle();
    EXPECT_EQ(log.take(), std::vector<Note>{});
    // No product id names no goods, not the goods that lack one: each such purchase ends there.
    FakeJavaSide::getInstance().sendToNative("callUnOrder", R"({"unorder":"[7,\"p.gems\"]"})");
    FakeJavaSide::getInstance().sendToNative("callUnOrder", R"({"unorder":"[{\"token\":\"t\"}]"})");
    FakeJavaSide::getInstance().sendToNative("callBuyState", R"({"State":"Y","info":"r"})");
    settle();
    EXPECT_EQ(posts().size(), 4u);
    EXPECT_TRUE(claimed().empty());
    std::vector<Note> ended;
    // Four ended purchases: two from the array [7,"p.gems"], one from the element with just a
    // token and one from the result without a sku. Each posts the pair once.
    for (int i = 0; i < 4; ++i) ended.insert(ended.end(), {n("IOSiAP_BUY"), n("ACTIVITY_IAP")});
    EXPECT_EQ(log.take(), ended);

    // A purchase nested too deep to write back is skipped; the others still go.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    FakeJavaSide::getInstance().sendToNative(
        "callUnOrder", R"({"unorder":"[)" + deep + R"(,{\"productId\":\"p.gems\"}]"})");
    settle();
    // The element of 200 nested arrays yields no post, the one after it does: 4 earlier posts plus
    // 1.
    ASSERT_EQ(posts().size(), 5u);
    EXPECT_EQ(bodyOf(posts()[4]), "data=" + base64(R"({"productId":"p.gems"})"));
}

TEST_F(InAppPurchaseTest, VerificationAnswersCreditConsumeOrReportTheFailure) {
    struct Row {
        const char* what;
        // GLOBAL_PROMOTION_GOODS_CHARGE_SUM for this row. With 0 the activity's charges aren't
        // summed, so no count record appears, though the goal still reaches state 1.
        int chargeSumSetting;
        std::string answer;     // decoded JSON
        std::vector<int> claimed;
        std::vector<std::string> destroyed;
        Toasts toasts;
        // Notifications already posted when payCallBack returns. A purchase that ends without
        // credit is announced here, while the activity credit is announced in a later frame and
        // belongs in the next field.
        std::vector<Note> atOnce;
        std::vector<Note> later;
        // Written as state and goods id with a bar between: "2|100" is split below and expected as
        // errorcode "http-2" with goodsid "100".
        std::string failure;  // the "IAPFailed" parameters, "" for none
        int goalState;        // of goal 21 afterwards
        int chargeSum;        // of activity 4, -1 without a record
    };
    // Every end without a credit frees the shop's store goods and the activity's wait.
    const std::vector<Note> ended = {n("IOSiAP_BUY"), n("ACTIVITY_IAP")};
    const auto failed = [](const char* state, const char* goodsid) {
        return event("IAPFailed", {{"errorcode", std::string("http-") + state}, {"goodsid", goodsid}});
    };
    // Ordinary and unknown goods are claimed from the game server by poid. Activity goods are
    // credited on the spot and consumed at the store, so they send no claim. A missing poid, or
    // one that isn't a number, ends the purchase without either.
    const std::vector<Row> rows = {
        {"ordinary goods verified", 1, R"({"state":1,"goodsid":100,"poid":77})", {77}, {}, {}, {}, {}, "", 0, -1},
        {"unknown goods verified", 1, R"({"state":1,"goodsid":9,"poid":78})", {78}, {}, {}, {}, {}, "", 0, -1},
        {"activity goods credited here", 1, R"({"state":1,"goodsid":500,"poid":79})", {}, {"p.act/google"},
         {{"TXT_BUY_SUCCESS", kInfo}}, {}, {n("ACTIVITY_IAP")}, "", 1, 30},
        {"activity goods without the charge sum", 0, R"({"state":1,"goodsid":500,"poid":79})", {},
         {"p.act/google"}, {{"TXT_BUY_SUCCESS", kInfo}}, {}, {n("ACTIVITY_IAP")}, "", 1, -1},
        {"verified without poid", 1, R"({"state":1,"goodsid":500})", {}, {}, {}, ended, {}, "", 0, -1},
        {"poid of another kind", 1, R"({"state":1,"goodsid":100,"poid":"77"})", {}, {}, {}, ended, {}, "", 0, -1},
        {"refused 2", 1, R"({"state":2,"goodsid":100})", {}, {"p.gems/google"}, {}, ended, {}, "2|100", 0, -1},
        {"refused 3", 1, R"({"state":3,"goodsid":500})", {}, {"p.act/google"}, {}, ended, {}, "3|500", 0, -1},
        {"refused 3 for unknown goods", 1, R"({"state":3})", {}, {}, {}, ended, {}, "3|0", 0, -1},
        {"another state", 1, R"({"state":5,"goodsid":100})", {}, {}, {}, ended, {}, "5|100", 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        useGlobals(row.chargeSumSetting);
        // Gives each row a fresh account and puts its setting into effect. Goal state and charge
        // sum start from nothing, and order 79, used in two rows, can be credited in both.
        reload();
        const std::size_t madeBefore = posts().size();
        takeSent();
        JavaSide::getInstance().clearCalls();
        takeAnalytics();
        NoteLog log(kNotes);
        // The answer is handed in directly, without a request before it. Should the callback send
        // anything, the post count at the end of the row would show it.
        bridge->payCallBack(base64(row.answer), HttpRequestManager::kSucceed);
        EXPECT_EQ(log.take(), row.atOnce);
        settle();
        EXPECT_EQ(log.take(), row.later);
        EXPECT_EQ(claimed(), row.claimed);
        EXPECT_EQ(destroyed(), row.destroyed);
        EXPECT_EQ(toasts(), row.toasts);
        const std::string state = row.failure.substr(0, row.failure.find('|'));
        const std::string goodsid = row.failure.empty() ? "" : row.failure.substr(row.failure.find('|') + 1);
        const std::vector<std::string> reported = takeAnalytics();
        EXPECT_EQ(reported, row.failure.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{failed(state.c_str(), goodsid.c_str())});
        ActivityManager& activity = *account()->getPActivityManager();
        EXPECT_EQ(activity.getUserActivityGoalsgetForAgid(21)->getState(), row.goalState);
        const ZQUserActivityCount* count = activity.getUserActivityCountGoalsgetForActid(4);
        // A missing record is told apart from a sum of 0 by -1. In the credited row the sum is 30,
        // the price of goods 500.
        EXPECT_EQ(count ? count->getChargesum() : -1, row.chargeSum);
        EXPECT_EQ(posts().size(), madeBefore) << "nothing sent again";
    }
}

TEST_F(InAppPurchaseTest, UnreadableAnswersAreSentAgainUntilTheSharedRetriesRunOut) {
    engine::test::fakeHttp().whenPrefix("https://v.example/").hold();
    bridge->onPaymentEvent("p.gems", IOSIAP_PAYMENT_PURCHASED, 1, "receipt");
    // The flag marks texts sent as they stand. The first two fail at the Base64 step, the others
    // decode but hold no usable state: not JSON, state missing, state given as text, or an array
    // instead of an object.
    const std::vector<std::pair<std::string, bool>> unreadable = {
        {"", true}, {"!!!", true}, {"not json", false}, {R"({"goodsid":100})", false}, {R"({"state":"1"})", false},
        {R"([1])", false}};
    NoteLog log(kNotes);
    // Three retries, each with the same address and body; the fourth unreadable answer gives up.
    for (int i = 0; i < 4; ++i) {
        answerVerification(unreadable[static_cast<std::size_t>(i)].first, unreadable[static_cast<std::size_t>(i)].second);
        // The counter reads 1, 2, 3 and then 0: the fourth unreadable answer starts no retry and
        // resets it for the next purchase.
        EXPECT_EQ(bridge->getRetries(), i < 3 ? i + 1 : 0) << i;
    }
    // One first request and three retries.
    ASSERT_EQ(posts().size(), 4u);
    for (const auto& r : posts()) {
        EXPECT_EQ(r.url, posts()[0].url);
        EXPECT_EQ(bodyOf(r), bodyOf(posts()[0]));
    }
    EXPECT_TRUE(engine::test::fakeHttp().pending().empty());
    EXPECT_EQ(toasts(), (Toasts{{"TXT_SHOP_IAP_GENERAL_ERROR", kInfo}}));
    EXPECT_EQ(log.take(), (std::vector<Note>{n("IOSiAP_BUY"), n("ACTIVITY_IAP")}));

    // State -11 retries on the same counter, which a second purchase shares; a failed
    // request reads as an empty answer.
    ClewFont::getInstance()->reset();
    // The shared counter traced through: unreadable makes 1, state -11 makes 2, and the answer to
    // the second purchase makes 3. When that purchase's retry fails as well, the limit is passed
    // and the counter returns to 0.
    bridge->onPaymentEvent("p.gems", IOSIAP_PAYMENT_PURCHASED, 1, "receipt");
    answerVerification(unreadable[4].first);
    answerVerification(R"({"state":-11})");
    EXPECT_EQ(bridge->getRetries(), 2);
    bridge->onPaymentEvent("p.act", IOSIAP_PAYMENT_PURCHASED, 1, "receipt-2");
    answerVerification(R"({"state":-11})");
    EXPECT_EQ(bridge->getRetries(), 3);
    const auto pending = engine::test::fakeHttp().pending();
    // One open request for each purchase, both of them retries. The last belongs to p.act, the
    // other to p.gems.
    ASSERT_EQ(pending.size(), 2u);
    engine::test::fakeHttp().failPending(pending.back());
    settle();
    EXPECT_EQ(bridge->getRetries(), 0);
    EXPECT_EQ(toasts(), (Toasts{{"TXT_SHOP_IAP_GENERAL_ERROR", kInfo}}));
    EXPECT_TRUE(takeAnalytics().empty()) << "retries are not reported as failures";
    // The answer still pending belongs to the first purchase and is answered as any other.
    answerVerification(R"({"state":1,"goodsid":100,"poid":5})");
    EXPECT_EQ(claimed(), std::vector<int>{5});
    // A successful answer leaves the counter at 0, so the next purchase has its full number of
    // retries.
    EXPECT_EQ(bridge->getRetries(), 0);
}

TEST_F(InAppPurchaseTest, ARetrySendsItsOwnReceiptAndAnOrderIsCreditedHereOnce) {
    engine::test::fakeHttp().whenPrefix("https://v.example/").hold();
    bridge->onPaymentEvent("p.gems", IOSIAP_PAYMENT_PURCHASED, 1, "receipt-A");
    bridge->onPaymentEvent("p.act", IOSIAP_PAYMENT_PURCHASED, 1, "receipt-B");
    ASSERT_EQ(engine::test::fakeHttp().pending().size(), 2u);
    // The first purchase's answer is unreadable: its retry checks its own receipt, not the newest one.
    engine::test::fakeHttp().complete(engine::test::fakeHttp().pending().front(), 200, "");
    settle();
    // Two first requests and one retry. The retry must repeat address and body of post 0 although
    // receipt-B was handled after it, so each request has to keep its own data.
    ASSERT_EQ(posts().size(), 3u);
    EXPECT_EQ(posts()[2].url, posts()[0].url);
    EXPECT_EQ(bodyOf(posts()[2]), "data=" + base64("receipt-A"));

    // The store reports one activity purchase twice: its order is credited once.
    NoteLog log(kNotes);
    // Both answers name order 79. A second credit would give a charge sum of 60, a second
    // destroyOrder and a second toast.
    for (int i = 0; i < 2; ++i) bridge->payCallBack(base64(R"({"state":1,"goodsid":500,"poid":79})"), 200);
    settle();
    const ZQUserActivityCount* count = account()->getPActivityManager()->getUserActivityCountGoalsgetForActid(4);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getChargesum(), 30);
    EXPECT_EQ(destroyed(), std::vector<std::string>{"p.act/google"});
    EXPECT_EQ(toasts(), (Toasts{{"TXT_BUY_SUCCESS", kInfo}}));
    // The order shows the timing: the repeated answer posts its pair at once, while the first
    // answer's credit waits for a frame and posts its single ACTIVITY_IAP last.
    EXPECT_EQ(log.take(), (std::vector<Note>{n("IOSiAP_BUY"), n("ACTIVITY_IAP"), n("ACTIVITY_IAP")}));
    EXPECT_TRUE(logs().contains("stage: store order 79 credited before, not again"));
}

TEST_F(InAppPurchaseTest, EachPurchaseStepReportsOneStageLineAndNeverItsReceipt) {
    // Returns the store's stage lines and then clears the whole log, so each call sees just what
    // was logged since the one before. rfind with position 0 tests whether the line starts with
    // the prefix.
    const auto stageLines = [this] {
        std::vector<std::string> out;
        for (const std::string& line : logs().lines()) {
            if (line.rfind("stage: store ", 0) == 0) out.push_back(line);
        }
        logs().clear();
        return out;
    };
    confirm(R"({"p.gems":"{\"price\":\"$1\"}","p.act":"{}"})");
    // The number counts the products published, here both members of the message.
    EXPECT_EQ(stageLines(), std::vector<std::string>{"stage: store products received 2"});

    engine::test::fakeHttp().whenPrefix("https://v.example/").hold();
    // A result without State is treated like "N": it isn't taken as a purchase. The secret-receipt
    // text is there to be recognised should it reach the log.
    const struct {
        const char* state;
        const char* line;
    } results[] = {{R"({"State":"N","info":"secret-receipt","sku":"p.gems"})", "stage: store result failed"},
                   {R"({"State":"Y","info":"secret-receipt","sku":"p.gems"})", "stage: store result purchased"},
                   {R"({"info":"secret-receipt","sku":"p.gems"})", "stage: store result failed"}};
    for (const auto& r : results) {
        FakeJavaSide::getInstance().sendToNative("callBuyState", r.state);
        settle();
        EXPECT_EQ(stageLines(), std::vector<std::string>{r.line}) << r.state;
    }

    // An answer without a goods id is logged as goods 0, and one that can't be decoded gets its
    // own line without a state.
    const struct {
        std::string answer;
        const char* line;
    } answers[] = {{base64(R"({"state":1,"goodsid":100,"poid":77})"), "stage: store verification state 1 goods 100"},
                   {base64(R"({"state":-11})"), "stage: store verification state -11 goods 0"},
                   {"not base64 at all", "stage: store verification unreadable"}};
    for (const auto& a : answers) {
        bridge->payCallBack(a.answer, HttpRequestManager::kSucceed);
        settle();
        EXPECT_EQ(stageLines(), std::vector<std::string>{a.line}) << a.answer;
    }

    // The result of an order is accepted while a claim is open. The first row uses the claim of
    // order 77 left by the verification above, so it makes none of its own; the last finds none
    // open and is ignored, although its fields equal the first row's.
    const struct {
        int result;
        int goodsid;
        const char* line;
        bool claimed;
    } orders[] = {{0, 100, "stage: store order credited goods 100", false},  // order 77's, claimed above
                  {0, 9, "stage: store order of unknown goods 9", true},
                  {3, 100, "stage: store order refused result 3 goods 100", true},
                  {0, 100, "stage: store answer with no claim outstanding ignored", false}};
    // Raised before use, so the two rows that claim use 901 and 902, and 902 is still in the
    // variable after the loop.
    int order = 900;
    for (const auto& o : orders) {
        if (o.claimed) OperationSceneServerLogic::requestIapPoid(++order);
        // Message 391989 carries the result and then the goods id, both as 32-bit integers. Result
        // 0 means the order is granted.
        deliver(391989, engine::test::BodyWriter().i32(o.result).i32(o.goodsid).take());
        settle();
        EXPECT_EQ(stageLines(), std::vector<std::string>{o.line}) << o.goodsid;
    }
    // Claims 902 a second time. The number is remembered even though the server refused that order
    // with result 3, so no new claim is made.
    OperationSceneServerLogic::requestIapPoid(order);
    EXPECT_EQ(stageLines(), std::vector<std::string>{"stage: store order 902 claimed before, not again"});
    for (const std::string& line : logs().lines()) {
        EXPECT_EQ(line.find("secret-receipt"), std::string::npos) << line;
        EXPECT_EQ(line.find("sess-1"), std::string::npos) << line;
    }
}

}  // namespace
