// Tests of the messages the game sends over the bridge and of its static Java calls, against the fake Java side's records.
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/BridgeFixture.h"
#include "App/Bridges/HelpshiftBridge.h"
#include "App/Bridges/JavaBridge.h"
#include "App/Bridges/JniToAndroid.h"
#include "App/Bridges/OSHelper.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"
#include "support/harness/FrameDriver.h"

namespace {

using bridge_test::BridgeEnv;
using engine::platform::BridgeMessage;
using engine::platform::JArg;
using engine::platform::JResult;
using engine::platform::JavaSide;

class JavaBridgeOutgoingTest : public BridgeEnv {};

// Shortens the table below, where most rows go through this singleton.
PluginFlurryManager& flurry() { return *PluginFlurryManager::getInstance(); }

TEST_F(JavaBridgeOutgoingTest, EveryOutgoingFormSendsExactlyItsKeys) {
    struct Row {
        const char* what;
        std::function<void()> send;
        const char* name;
        // Because keys are recorded in order, "logBool" comes before "logEvent2" whatever the
        // order in which the game set them.
        const char* params;  // as the fake records them: compact, keys in order; "" for none
    };
    // The overloads differ in their key: logEvent1 for a name alone, logEvent2 with a flag sent as
    // "Y" or "N", logEvent3 with parameters. The parameters travel as JSON text inside a JSON
    // string, hence the escaped quotes, with one object for each pair. The map sorts them, so
    // "errorcode" precedes "goodsid". A single text serves as both key and value: "gems" becomes
    // {"gems":"gems"}. The byte \xff is not valid UTF-8, so only that pair is dropped and the
    // event is still sent.
    const std::vector<Row> rows = {
        {"device report request", [] { JavaBridge::sendCtoJava("osCall"); }, "CtoJava", R"({"to_be_called":"osCall"})"},
        {"event", [] { flurry().logEvent("TouchHomeButton"); }, "FlurryCall", R"({"logEvent1":"TouchHomeButton"})"},
        {"event with true", [] { flurry().logEvent("Tutorial", true); }, "FlurryCall",
         R"({"logBool":"Y","logEvent2":"Tutorial"})"},
        {"event with false", [] { flurry().logEvent("Tutorial", false); }, "FlurryCall",
         R"({"logBool":"N","logEvent2":"Tutorial"})"},
        {"event with parameters in key order",
         [] { flurry().logEvent("IAPFailed", std::map<std::string, std::string>{{"goodsid", "5"}, {"errorcode", "http-2"}}); },
         "FlurryCall",
         R"({"logEvent3":"IAPFailed","parameters":"{\"parameters\":[{\"errorcode\":\"http-2\"},{\"goodsid\":\"5\"}]}"})"},
        {"event with no parameters", [] { flurry().logEvent("Empty", std::map<std::string, std::string>{}); },
         "FlurryCall", R"({"logEvent3":"Empty","parameters":"{\"parameters\":[]}"})"},
        {"event with one text", [] { flurry().logEvent("Shop", "gems"); }, "FlurryCall",
         R"({"logEvent3":"Shop","parameters":"{\"parameters\":[{\"gems\":\"gems\"}]}"})"},
        {"parameter that is not UTF-8 left out",
         [] { flurry().logEvent("Odd", std::map<std::string, std::string>{{"bad", "\xff"}, {"ok", "1"}}); },
         "FlurryCall", R"({"logEvent3":"Odd","parameters":"{\"parameters\":[{\"ok\":\"1\"}]}"})"},
        {"timed event end", [] { flurry().endTimedEvent("Battle"); }, "FlurryCall", R"({"endTimedEvent":"Battle"})"},
        {"analytics user", [] { flurry().setUserID("4711"); }, "FlurryCall", R"({"setUserID":"4711"})"},
        {"FAQ list", [] { HelpshiftBridge::showFAQs(); }, "HelpshiftCall", R"({"showFAQs":""})"},
        {"conversation", [] { HelpshiftBridge::showConversation(); }, "HelpshiftCall", R"({"showConversation":""})"},
        {"one FAQ", [] { HelpshiftBridge::showSingleFAQ("213"); }, "HelpshiftCall", R"({"showSingleFAQ":"213"})"},
        {"name without the e-mail", [] { HelpshiftBridge::setNameAndEmail("Tess", "tess@example.org"); },
         "HelpshiftCall", R"({"setNameAndEmail":"Tess"})"},
        {"support user", [] { HelpshiftBridge::setUserIdentifier("4711"); }, "HelpshiftCall",
         R"({"setUserIdentifier":"4711"})"},
        {"screen kept on", [] { OSHelper::idleTimerDisabled(true); }, "idleTimerDisabled", R"({"idleTimerDisabled":"Y"})"},
        {"screen may sleep", [] { OSHelper::idleTimerDisabled(false); }, "idleTimerDisabled",
         R"({"idleTimerDisabled":"N"})"},
        {"no dictionary", [] { engine::platform::SendMessageWithParams(JavaBridge::kFacebookLogin, nullptr); },
         "facebookLogin", ""},
    };
    for (const Row& row : rows) {
        // Leaves only this row's message in the record, so the count of one below is exact.
        fake().clearOutgoing();
        row.send();
        const std::vector<BridgeMessage> sent = fake().outgoing();
        // An assert and not an expectation, because `sent[0]` is read next and must exist.
        ASSERT_EQ(sent.size(), 1u) << row.what;
        EXPECT_EQ(sent[0].name, row.name) << row.what;
        EXPECT_EQ(sent[0].params, row.params) << row.what;
    }
}

TEST_F(JavaBridgeOutgoingTest, EventsFromAWorkerThreadAreSentOnTheMainThreadInOrder) {
    std::thread worker([] {
        flurry().logEvent("UseHTTPDNSSucessful");
        flurry().logEvent("CDNDomainParseError");
    });
    // After the join both calls have returned, so the empty record below means that they were
    // queued and not just slow.
    worker.join();
    EXPECT_TRUE(fake().outgoing().empty());
    // Runs the queued work on this thread, which stands for the main thread; only now may the
    // messages go out.
    engine::test::drainMainThreadQueue();
    const std::vector<BridgeMessage> sent = fake().outgoingNamed("FlurryCall");
    // Both events arrive, in the order in which the worker logged them.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].params, R"({"logEvent1":"UseHTTPDNSSucessful"})");
    EXPECT_EQ(sent[1].params, R"({"logEvent1":"CDNDomainParseError"})");
}

TEST_F(JavaBridgeOutgoingTest, SupportDeskLearnsTheUserOnceAndOnlyWithAnAccount) {
    HelpShiftManager manager;
    // Removes any account an earlier test may have left, so the first call finds none.
    AccountManager::clearAccountManager();
    // A call without an account sends nothing and must not count as done, or the user would never
    // be reported after logging in.
    manager.setUserInfo();
    EXPECT_TRUE(fake().outgoing().empty());

    // Called for its effect: it sets up the global `myAccount`, which is used directly from here
    // on.
    AccountManager::getInstance();
    ASSERT_NE(myAccount, nullptr);
    myAccount->setUid(4711);
    myAccount->setUsername("Tess");
    manager.setUserInfo();
    // The second call repeats the first with the same account and must add no messages.
    manager.setUserInfo();
    const std::vector<BridgeMessage> sent = fake().outgoingNamed("HelpshiftCall");
    // Two messages from one call: first the id, with the number 4711 sent as text, then the name.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].params, R"({"setUserIdentifier":"4711"})");
    EXPECT_EQ(sent[1].params, R"({"setNameAndEmail":"Tess"})");
    // The account is global, so it is cleared again to keep it out of the tests that follow.
    AccountManager::clearAccountManager();
}

// The fourteen static calls: each must meet the Java side's method exactly (a mismatch of
// arguments or answer fails the test through the harness), and answer false or "" without it.
TEST_F(JavaBridgeOutgoingTest, StaticJavaCallsMatchTheirMethodsAndAnswerNothingWithoutThem) {
    // Class paths use slashes, the form in which JNI looks up classes.
    const std::string ads = "com/fennmoor/ads/AdsNdk";
    const std::string activity = "com/tarnwick/pets/ggplay/AppActivity";
    const std::string market = "com/tarnwick/pets/ggplay/MarketDownload";
    const std::string channel = "com/fennmoor/channel/ChannelManager";
    struct Row {
        std::string classPath;
        const char* method;
        const char* signature;
        std::vector<JArg> args;
        // `std::monostate` stands for a void method, which has no answer.
        JResult answer;                    // what the Java side answers when it has the method
        std::function<std::string()> call; // the game's call, its answer as text ("" for void)
        std::string answered;              // the game's answer with the method
    };
    // Turns a boolean answer into text so that all rows can be compared as strings.
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    // Names on the two sides can differ: `call_hideBannerAds` reaches "hideAds", and
    // `call_getBannerHeight` reaches "adsBannerHeight", whose answer is text and not a number. A
    // null ad name arrives in Java as an empty string. Boolean rows answer true, so that their
    // result differs from the false given when the method is absent.
    const std::vector<Row> rows = {
        {ads, "setBannerView", "(III)V", {JArg(2), JArg(10), JArg(-4)}, std::monostate{},
         [] { JniToAndroid::call_setBannerView(2, 10, -4); return std::string(); }, ""},
        {ads, "hideAds", "(IZ)V", {JArg(1), JArg(true)}, std::monostate{},
         [] { JniToAndroid::call_hideBannerAds(1, true); return std::string(); }, ""},
        {ads, "interstitialShow", "(I)V", {JArg(3)}, std::monostate{},
         [] { JniToAndroid::call_interstitialShow(3); return std::string(); }, ""},
        {ads, "isAdOk", "(Ljava/lang/String;)Z", {JArg(std::string("vungle"))}, JResult(true),
         [&] { return b(JniToAndroid::call_isAdOk("vungle")); }, "true"},
        {ads, "showAd", "(Ljava/lang/String;)V", {JArg(std::string(""))}, std::monostate{},
         [] { JniToAndroid::call_showAd(nullptr); return std::string(); }, ""},
        {ads, "adsBannerHeight", "()Ljava/lang/String;", {}, JResult(std::string("90")),
         [] { return JniToAndroid::call_getBannerHeight(); }, "90"},
        {activity, "buyProduct", "(Ljava/lang/String;Ljava/lang/String;)V",
         {JArg(std::string("order-1")), JArg(std::string(""))}, std::monostate{},
         [] { JniToAndroid::call_buyProduct("order-1", ""); return std::string(); }, ""},
        {activity, "destroyOrder", "(Ljava/lang/String;Ljava/lang/String;)V",
         {JArg(std::string("gems_100")), JArg(std::string("google"))}, std::monostate{},
         [] { JniToAndroid::call_destroyOrder("gems_100", "google"); return std::string(); }, ""},
        {activity, "share", "(Ljava/lang/String;)V", {JArg(std::string("Come and play"))}, std::monostate{},
         [] { JniToAndroid::call_share("Come and play"); return std::string(); }, ""},
        {market, "isHaveXAPKZip", "()Z", {}, JResult(true), [&] { return b(JniToAndroid::call_isXAPKZip()); }, "true"},
        {market, "getXAPKPath", "()Ljava/lang/String;", {}, JResult(std::string("/obb/main.obb")),
         [] { return JniToAndroid::call_getXAPKPath(); }, "/obb/main.obb"},
        {channel, "isChannelLogin", "()Z", {}, JResult(true), [&] { return b(JniToAndroid::call_channelLogin()); },
         "true"},
        {channel, "isLogin", "()Z", {}, JResult(true), [&] { return b(JniToAndroid::call_isLogin()); }, "true"},
        {channel, "switchAccount", "()V", {}, std::monostate{},
         [] { JniToAndroid::call_switchAccount(); return std::string(); }, ""},
    };
    JavaSide& java = JavaSide::getInstance();
    for (const Row& row : rows) {
        // Derived from the answer with the method: "true" becomes "false", while "90", a path or a
        // void call's "" all become "". A boolean row that expected "false" would get the wrong
        // value here.
        const std::string missingAnswer = row.answered == "true" ? "false" : "";
        java.clearCalls();
        // Runs before the method is registered. This holds for every row because no method name
        // occurs twice in the table.
        EXPECT_EQ(row.call(), missingAnswer) << row.method << " without the method";
        // A call that finds no method is still recorded, with `found` false, so the test can tell
        // a failed lookup from a call that was never tried.
        ASSERT_FALSE(java.callsOf(row.method).empty()) << row.method;
        EXPECT_FALSE(java.callsOf(row.method).back().found) << row.method;

        // Copied so that the registered function owns its answer; the Java side is a singleton and
        // may keep the function longer than the table exists.
        const JResult answer = row.answer;
        java.registerStatic(row.classPath, row.method, row.signature, [answer](const std::vector<JArg>&) { return answer; });
        // Forgets the failed lookup above, so exactly one call is expected next.
        java.clearCalls();
        EXPECT_EQ(row.call(), row.answered) << row.method;
        const auto calls = java.callsOf(row.method);
        ASSERT_EQ(calls.size(), 1u) << row.method;
        EXPECT_TRUE(calls[0].found) << row.method;
        // Set when the arguments or the answer don't fit the signature, which the returned value
        // alone might not show.
        EXPECT_FALSE(calls[0].mismatch) << row.method;
        EXPECT_EQ(calls[0].classPath, row.classPath) << row.method;
        EXPECT_EQ(calls[0].signature, row.signature) << row.method;
        // Compares types as well as values and their order, so two swapped arguments, such as a
        // product and its channel, would be noticed.
        EXPECT_EQ(calls[0].args, row.args) << row.method;
    }
}

}  // namespace
