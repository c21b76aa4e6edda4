// Tests of advertising: the channel weights and the weighted draw with its fallback, the video-ended notice, and the banner and interstitial gates.
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/AdManager.h"
#include "App/Bridges/AdvertManager.h"
#include "Foundation/TextsFixture.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "engine/base/Boxed.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/notification/NotificationCenter.h"
#include "platform/FakeJavaSide.h"
#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"

namespace {

using engine::platform::JArg;
using engine::platform::JavaSide;
using engine::platform::JResult;

constexpr const char* kAds = "com/fennmoor/ads/AdsNdk";

// Escapes double quotes only, which lets a JSON text sit inside a JSON string: ["u:7"] becomes
// [\"u:7\"]. Backslashes pass through unchanged, so the input must not contain them.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out;
}

/** Collects the boxed bools posted as "Notif_addGem". */
class GemListener : public engine::Ref {
public:
    // Records 1 for true, 0 for false and -1 for anything that is not a boxed bool, so a wrong
    // payload cannot pass as false.
    void onNote(engine::Ref* object) {
        auto* flag = dynamic_cast<engine::Bool*>(object);
        seen.push_back(flag ? (flag->getValue() ? 1 : 0) : -1);
    }
    std::vector<int> seen;
};

// Fixture that replaces the Java ad class with stubs. Tests steer the answers through ready and
// bannerHeight, and check the recorded calls afterwards.
class AdvertisingTest : public texts_test::TextsEnv {
protected:
    void SetUp() override {
        TextsEnv::SetUp();
        AdManager::destroyInstance();
        AccountManager::clearAccountManager();
        // The advert manager is not recreated here, so its request list is emptied instead; the
        // banner test counts that list at its end.
        AdvertManager::getInstance()->clearRequests();
        // Looks the channel up at call time, so a test can change ready after SetUp. A name not in
        // the map is inserted as false and thus counts as not ready.
        JavaSide::getInstance().registerStatic(kAds, "isAdOk", "(Ljava/lang/String;)Z", [this](const std::vector<JArg>& a) {
            return JResult(ready[std::get<std::string>(a.at(0))]);
        });
        JavaSide::getInstance().registerStatic(kAds, "adsBannerHeight", "()Ljava/lang/String;",
                                               [this](const std::vector<JArg>&) { return JResult(bannerHeight); });
        // This stub and the three after it return nothing and exist so that the calls are accepted
        // and recorded for intArgs() and callsOf().
        JavaSide::getInstance().registerStatic(kAds, "setBannerView", "(III)V",
                                               [](const std::vector<JArg>&) { return JResult(); });
        JavaSide::getInstance().registerStatic(kAds, "hideAds", "(IZ)V", [](const std::vector<JArg>&) { return JResult(); });
        JavaSide::getInstance().registerStatic(kAds, "interstitialShow", "(I)V",
                                               [](const std::vector<JArg>&) { return JResult(); });
        JavaSide::getInstance().registerStatic(kAds, "showAd", "(Ljava/lang/String;)V",
                                               [](const std::vector<JArg>&) { return JResult(); });
    }
    void TearDown() override {
        AdManager::destroyInstance();
        AccountManager::clearAccountManager();
        TextsEnv::TearDown();
    }

    /** Globals as given (the inside of "s_globals"). */
    void config(const std::string& members) {
        // Drops the loaded data first, so that globals of an earlier row cannot survive into the
        // next one. With no members given, an unrelated global is written, which leaves the tested
        // keys absent.
        ScDataManager::destroy();
        globals(members.empty() ? "\"GLOBAL_OTHER\":1" : members);
        load();
    }
    // The rate list is a JSON text stored as a string value, hence the escaping. An empty text
    // gives a key that is present with an empty value, not a missing key.
    void rates(const std::string& text) { config("\"GLOBAL_VIDEO_CHANNEL_RATE\":\"" + escaped(text) + "\""); }
    /** Moves the clock to a second whose seeded draw gives r. */
    void drawWillBe(long r) {
        // Tries one second after another as the seed until the first draw modulo 10 equals r, then
        // leaves the clock there. This holds as long as the tested draw seeds from the clock's
        // second and uses its first number. r must be 0 to 9, or the loop never ends.
        for (long t = static_cast<long>(engine::clock::kManualStart);; ++t) {
            engine::rand48::srand48(t);
            if (engine::rand48::lrand48() % 10 == r) {
                engine::clock::set(static_cast<double>(t));
                return;
            }
        }
    }
    // Flattens the int arguments of all calls to a method into one list, in call order. Strings
    // and bools are skipped, so hideAds(1, true) contributes just 1.
    std::vector<int64_t> intArgs(const std::string& method) const {
        std::vector<int64_t> out;
        for (const auto& call : JavaSide::getInstance().callsOf(method)) {
            for (const JArg& arg : call.args) {
                if (auto* i = std::get_if<int32_t>(&arg)) out.push_back(*i);
            }
        }
        return out;
    }

    std::map<std::string, bool> ready;
    // Text, as the Java method returns it; turning it into a number is part of what is tested.
    std::string bannerHeight = "50";
};

// An entry needs a name and a positive whole weight: "u", "v:x", zero and negative weights are
// dropped without affecting their neighbours. A weight too large for an int becomes 2147483647,
// and a text that is not a valid JSON array gives no channels.
TEST_F(AdvertisingTest, ChannelWeightsKeepPositiveEntriesInOrder) {
    struct Row {
        std::string text;
        std::vector<std::pair<std::string, int>> channels;
    } rows[] = {
        {R"(["u:7","v:3"])", {{"u", 7}, {"v", 3}}},
        {R"(["u:0","v:5"])", {{"v", 5}}},
        {R"(["u:-2","v:1"])", {{"v", 1}}},
        {R"(["u","v:x","w:4"])", {{"w", 4}}},
        {R"(["u:99999999999"])", {{"u", 2147483647}}},
        {"", {}},
        {"u:7", {}},
        {R"({"u":7})", {}},
        {R"([7,["u:1"],null,"v:2"])", {{"v", 2}}},
        {R"(["u:7")", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // A new manager for each row keeps channels of the previous row out of the comparison.
        AdManager::destroyInstance();
        rates(row.text);
        AdManager::getInstance()->initChannel();
        std::vector<std::pair<std::string, int>> got;
        for (const S_AdInfo& c : AdManager::getInstance()->getChannels()) got.emplace_back(c.name, c.weight);
        EXPECT_EQ(got, row.channels);
    }
}

// With weights 7 and 3, draws 0 to 6 choose u and 7 to 9 choose v. A chosen channel that is not
// ready gives way to the other listed one. In the row with u alone, v is ready but not listed, so
// the result is AdsNone.
TEST_F(AdvertisingTest, TheDrawPicksByWeightAndFallsBackToAReadyChannel) {
    struct Row {
        const char* what;
        std::string rates;
        // The draw modulo 10, which drawWillBe() brings about by moving the clock.
        long r;
        bool uReady;
        bool vReady;
        AdsType expected;
    } rows[] = {
        {"r 6 is within u's 7", R"(["u:7","v:3"])", 6, true, true, AdsU},
        {"r 7 is beyond it", R"(["u:7","v:3"])", 7, true, true, AdsV},
        {"r 0 takes the first", R"(["u:7","v:3"])", 0, true, true, AdsU},
        {"r 9 takes the last", R"(["u:7","v:3"])", 9, true, true, AdsV},
        {"a weight of 0 drops u", R"(["u:0","v:5"])", 0, true, true, AdsV},
        {"chosen u not ready, v is", R"(["u:7","v:3"])", 6, false, true, AdsV},
        {"chosen v not ready, u is", R"(["u:7","v:3"])", 7, true, false, AdsU},
        {"neither ready", R"(["u:7","v:3"])", 7, false, false, AdsNone},
        {"one channel, not ready", R"(["u:7"])", 3, false, true, AdsNone},
        {"one channel, ready", R"(["v:2"])", 3, false, true, AdsV},
        {"no channels", "[]", 3, true, true, AdsNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AdManager::destroyInstance();
        rates(row.rates);
        AdManager::getInstance()->initChannel();
        ready = {{"u", row.uReady}, {"v", row.vReady}};
        // Comes last before checkStatus(), so that nothing else moves the clock or takes a random
        // number in between.
        drawWillBe(row.r);
        EXPECT_EQ(AdManager::getInstance()->checkStatus(), row.expected);
    }
}

// Names are matched exactly, so a capital "U" is no channel. Both channels are marked ready before
// the refusals are checked, which shows that the type decides there and not the readiness.
TEST_F(AdvertisingTest, OnlyTheTwoChannelsReachTheJavaSide) {
    AdManager* ads = AdManager::getInstance();
    EXPECT_EQ(AdManager::getTypeByName("u"), AdsU);
    EXPECT_EQ(AdManager::getTypeByName("v"), AdsV);
    EXPECT_EQ(AdManager::getTypeByName("U"), AdsNone);
    EXPECT_EQ(AdManager::getTypeByName(""), AdsNone);
    ready = {{"u", true}, {"v", true}};
    EXPECT_FALSE(ads->adIsOK(AdsNone));
    EXPECT_FALSE(ads->adIsOK(static_cast<AdsType>(2)));
    ads->showAd(AdsNone);
    // An empty record proves that the refused types were stopped on the native side; a false
    // answer from adIsOK() alone would not show that.
    EXPECT_TRUE(JavaSide::getInstance().callsOf("isAdOk").empty());
    EXPECT_TRUE(JavaSide::getInstance().callsOf("showAd").empty());
    EXPECT_TRUE(ads->adIsOK(AdsV));
    ads->showAd(AdsU);
    ASSERT_EQ(JavaSide::getInstance().callsOf("showAd").size(), 1u);
    EXPECT_EQ(std::get<std::string>(JavaSide::getInstance().callsOf("showAd")[0].args.at(0)), "u");
}

// Only the string "Y" counts as skipped; lower case, a JSON true, a missing key and empty
// parameters all post false. The post arrives frames after the message, and exactly once for each
// message.
TEST_F(AdvertisingTest, AnEndedVideoPostsWhetherItWasSkippedInALaterFrame) {
    AdManager::getInstance()->initAd(true);
    GemListener listener;
    // The listener lives on the stack, so it has to be removed at the end of the test, before the
    // center could call an object that is gone.
    engine::NotificationCenter::getInstance()->addObserver(&listener, ENGINE_SEL_CALLFUNC_O(GemListener::onNote),
                                                           "Notif_addGem", nullptr);
    struct Row {
        std::string params;
        int posted;
    } rows[] = {
        {R"({"isSkipped":"Y"})", 1}, {R"({"isSkipped":"N"})", 0}, {R"({"isSkipped":"y"})", 0},
        {R"({"isSkipped":true})", 0}, {R"({})", 0}, {"", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.params);
        listener.seen.clear();
        engine::platform::FakeJavaSide::getInstance().sendToNative("adLookOver", row.params);
        // Nothing may be posted inside sendToNative() itself. The first step delivers the message,
        // and the post follows in the frames run after it.
        EXPECT_TRUE(listener.seen.empty());
        frames().step();  // the bridge delivers; the handler queues the post
        EXPECT_TRUE(listener.seen.empty()) << "posted in a later frame";
        frames().run(3);
        EXPECT_EQ(listener.seen, std::vector<int>{row.posted});
    }
    engine::NotificationCenter::getInstance()->removeAllObservers(&listener);
}

TEST_F(AdvertisingTest, ASecondInitAdRegistersNothing) {
    AdManager* ads = AdManager::getInstance();
    EXPECT_FALSE(engine::platform::NDKHelper::hasSelector("adLookOver"));
    ads->initAd(false);
    EXPECT_TRUE(engine::platform::NDKHelper::hasSelector("adLookOver"));
    // Removes the handler behind the manager's back. Had the second initAd() registered again, the
    // selector would be back, so its absence shows that the call did nothing.
    engine::platform::NDKHelper::RemoveSelectorsInGroup("AdManager");
    ads->initAd(false);
    EXPECT_FALSE(engine::platform::NDKHelper::hasSelector("adLookOver"));
    EXPECT_TRUE(ads->isInitialised());
}

// Banners need the show switch on, an account and a state other than the tutorial's 9.
// Interstitials need the same, and for a player who has paid also the paid switch; without payment
// that switch does not matter, as the first row shows with 0.
TEST_F(AdvertisingTest, BannersAndInterstitialsFollowTheSwitchesAndTheAccount) {
    struct Row {
        const char* what;
        // An empty optional leaves the key out of the globals, which keeps "absent" apart from an
        // explicit 0. Both mean off.
        std::optional<int> showAd;   // GLOBAL_SHOW_AD; none: absent
        std::optional<int> paidShow; // GLOBAL_PAID_SHOW_AD
        bool account;
        int state;
        int haspaid;
        bool banners;
        bool interstitials;
    } rows[] = {
        {"shown", 1, 0, true, 0, 0, true, true},
        {"switched off", 0, 1, true, 0, 0, false, false},
        {"switch absent", std::nullopt, 1, true, 0, 0, false, false},
        {"no account", 1, 1, false, 0, 0, false, false},
        {"in the tutorial", 1, 1, true, 9, 0, false, false},
        {"paid, paid switch 0", 1, 0, true, 0, 1, true, false},
        {"paid, paid switch 1", 1, 1, true, 0, 1, true, true},
        {"paid, paid switch absent", 1, std::nullopt, true, 0, 3, true, false},
    };
    AdvertManager* adverts = AdvertManager::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starting with an unrelated member lets each switch be appended with a leading comma,
        // whichever of them are present.
        std::string members = "\"GLOBAL_OTHER\":1";
        if (row.showAd) members += ",\"GLOBAL_SHOW_AD\":" + std::to_string(*row.showAd);
        if (row.paidShow) members += ",\"GLOBAL_PAID_SHOW_AD\":" + std::to_string(*row.paidShow);
        config(members);
        AccountManager::clearAccountManager();
        if (row.account) {
            // Called for its effect: it sets up the account that myAccount refers to in the next
            // lines.
            AccountManager::getInstance();
            myAccount->setState(row.state);
            myAccount->setHaspaid(row.haspaid);
        }
        // Without this, intArgs() below would also return the calls of earlier rows.
        JavaSide::getInstance().clearCalls();
        adverts->initAd(true);
        EXPECT_EQ(adverts->getAdverHeight(AdvertChat), row.banners ? 50.f : 0.f);
        adverts->hideAds(AdvertBattleResult, true);
        // 1 is the value of AdvertBattleResult; the bool argument is left out by intArgs(). With
        // banners off, the call must not reach Java at all.
        EXPECT_EQ(intArgs("hideAds"), row.banners ? std::vector<int64_t>{1} : std::vector<int64_t>{});
        EXPECT_EQ(adverts->isShowInterstitial(), row.interstitials);
        adverts->interstitialTownShow();
        adverts->interstitialBackTownShow();
        adverts->interstitialClearingShow();
        // The town, back-to-town and clearing calls send 3, 4 and 5 in this order, or nothing when
        // the gate is closed.
        EXPECT_EQ(intArgs("interstitialShow"), row.interstitials ? (std::vector<int64_t>{3, 4, 5}) : std::vector<int64_t>{});
        EXPECT_EQ(adverts->getAdverWidth(AdvertChat), 0.f);
    }
    // One hideAds() call was made per row, and the count includes the rows where it was not passed
    // on to Java.
    EXPECT_EQ(adverts->getRequests().size(), std::size(rows)) << "every hide request is kept";
}

// Conversion cuts towards zero, so 10.9 becomes 10 and -3.7 becomes -3. Not-a-number becomes 0 and
// 1e20 stops at 2147483647. In the list, each call gives three numbers: the place (0 or 1), then x
// and y.
TEST_F(AdvertisingTest, BannerPointsAreTruncatedAndTheHeightIsReadAsAnInteger) {
    AdvertManager* adverts = AdvertManager::getInstance();
    adverts->setAdverPoint(AdvertChat, 10.9f, -3.7f);
    adverts->setAdverPoint(AdvertBattleResult, 0.2f, 767.99f);
    adverts->setAdverPoint(AdvertChat, std::numeric_limits<float>::quiet_NaN(), 1e20f);
    EXPECT_EQ(intArgs("setBannerView"), (std::vector<int64_t>{0, 10, -3, 1, 0, 767, 0, 0, 2147483647}));

    // The height is gated, so the switch and an account are needed from here on; otherwise each
    // row would read 0 whatever its text.
    config("\"GLOBAL_SHOW_AD\":1");
    AccountManager::getInstance();
    struct Row {
        std::string text;
        float height;
    } rows[] = {{"50", 50.f}, {"48.9", 48.f}, {"", 0.f}, {"tall", 0.f}, {"-20", -20.f}};
    // Parsing stops at the first character that is no digit, so "48.9" gives 48, while an empty or
    // wordy text gives 0. A negative height is passed on as it is.
    for (const Row& row : rows) {
        bannerHeight = row.text;
        EXPECT_EQ(adverts->getAdverHeight(AdvertBattleResult), row.height) << row.text;
    }
}

}  // namespace
