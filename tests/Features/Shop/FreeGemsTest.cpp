// Free-gems window tests: the video row's states over the scripted ads bridge, the video result, the invitation row.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/AdManager.h"
#include "Features/Shop/FreeGems.h"
#include "Model/ZQUserCount.h"
#include "ShopFixture.h"
#include "UI/ButtonNormal.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"
#include "platform/JavaSide.h"

namespace shop_test {
namespace {

using engine::platform::JArg;
using engine::platform::JavaSide;
using engine::platform::JResult;

constexpr const char* kAds = "com/fennmoor/ads/AdsNdk";

// The scripted isAdOk answers from the fixture's ready flag when it is called, not when it is
// registered. A test can therefore change the channel's readiness while a window is already open.
class FreeGemsTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_VIDEO_CHANNEL_RATE":"[\"u:1\"]",
            "GLOBAL_MAX_VIDEO_WATCH_TIME":"3","GLOBAL_FINISH_VIDEO_REWARD_NUMBER":"5"}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_SNS_SHARE_TEXT":"Code <$1> here",
            "TXT_SNS_SHARE_TEXT_7":"Channel code <$1>","TXT_WATCH_LIMIT_REACHED":"Limit","TXT_VIDEO_NOT_WATCH_OUT":"Skipped",
            "TXT_NO_VIEWABLE_VIDEO":"No video"}})");
        // The sheets are reloaded only after both JSON fixtures are in place. The ad manager is
        // then destroyed and set up again, so no channel state from the test before carries over.
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        AdManager::destroyInstance();
        AdManager::getInstance()->initChannel();
        JavaSide::getInstance().registerStatic(kAds, "isAdOk", "(Ljava/lang/String;)Z",
                                               [this](const std::vector<JArg>&) { return JResult(ready); });
        JavaSide::getInstance().registerStatic(kAds, "showAd", "(Ljava/lang/String;)V",
                                               [](const std::vector<JArg>&) { return JResult(); });
        engine::AudioEngine::reset();
        // The starting point of the credit checks: one watched video adds the sheet's 5 gems, so
        // 50 becomes 55, and a skipped one leaves 50.
        myAccount->setGems(50);
    }
    void TearDown() override {
        ShopTest::TearDown();
        AdManager::destroyInstance();
    }

    static void watched(int n) { myAccount->getUserCount()->setSeeAdvTimes(n); }
    static size_t shown() { return JavaSide::getInstance().callsOf("showAd").size(); }
    static size_t music(const char* op) { return engine::AudioEngine::getInstance()->callsOf(op).size(); }

    FreeGems* open() {
        FreeGems* window = FreeGems::createFreeGems();
        show(window);
        return window;
    }
    // Gives null when the table has no cell at the index or the cell holds no FreeGemCell under
    // that name, so a missing row can be asserted instead of crashing in the cast.
    static FreeGemCell* row(FreeGems* window, int index) {
        engine::TableViewCell* cell = window->getTable()->cellAtIndex(index);
        return cell != nullptr ? dynamic_cast<FreeGemCell*>(cell->getChildByName("freeCell")) : nullptr;
    }
    static bool grey(const FreeGemCell* r) { return r->getWatchButton()->getIsGrayTouch(); }
    void pressWatch(FreeGemCell* r) { tap(r->getWatchButton()); }
    // Plays the ads side's report. A boxed false means the video was watched to its end, a boxed
    // true that it was skipped. The frame afterwards lets the window act on the result before the
    // test looks.
    void videoEnds(engine::Ref* result) {
        engine::NotificationCenter::getInstance()->postNotification("Notif_addGem", result);
        frames().step();
    }

    bool ready = true;
};

// With a limit of 3, two watched videos leave the button open, while 3 and 4 grey it and set the
// limit flag. Without a ready channel the button is grey too, but the limit flag stays off: the
// two reasons are kept apart.
TEST_F(FreeGemsTest, NumbersComeFromTheTextsAndTheLimitGreysTheButton) {
    EXPECT_EQ(FreeGems::dailyLimit(), 3);
    EXPECT_EQ(FreeGems::gemsPerVideo(), 5);
    struct Case {
        int watched;
        bool ready;
        bool grey;
        bool limit;
    };
    for (const Case c : {Case{0, true, false, false}, Case{2, true, false, false}, Case{3, true, true, true},
                         Case{4, true, true, true}, Case{0, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.watched << " " << c.ready);
        watched(c.watched);
        ready = c.ready;
        FreeGems* window = open();
        FreeGemCell* video = row(window, 0);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(grey(video), c.grey);
        EXPECT_EQ(video->isLimitReached(), c.limit);
        // The next case needs a window built from its own count and readiness, so this one is
        // taken away and given two frames to go.
        window->removeWindowFromParent();
        frames().run(2);
    }
}

// Grey here is a look, not a disabled button: the press is still handled and answered with a
// toast. The button must stay visible, since hiding it belongs to a video that has started.
TEST_F(FreeGemsTest, AtTheLimitAPressToastsAndStartsNoVideo) {
    watched(3);
    FreeGems* window = open();
    pressWatch(row(window, 0));
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(ui_test::lastToastText(), "Limit");
    EXPECT_EQ(lastToastColour(), engine::Color3B(255, 255, 191));
    EXPECT_TRUE(row(window, 0)->getWatchButton()->isVisible());
}

TEST_F(FreeGemsTest, TheButtonTurnsBlueOnceAChannelIsReady) {
    ready = false;
    FreeGems* window = open();
    FreeGemCell* video = row(window, 0);
    ASSERT_TRUE(grey(video));
    // Two seconds without a ready channel must change nothing, which rules out a button that turns
    // blue merely because time passes.
    frames().runFor(2.0);
    EXPECT_TRUE(grey(video));
    ready = true;
    // Nobody touches the row here. It has to notice the ready channel by itself, and 0.6 s is the
    // longest it may take.
    frames().runFor(0.6);
    EXPECT_FALSE(grey(video));
    EXPECT_FALSE(video->isNoVideo());
    EXPECT_EQ(video->getWatchButton()->getColor(), engine::Color3B(90, 170, 197));
}

TEST_F(FreeGemsTest, AWatchedVideoCreditsCountsAndReportsOnce) {
    // Two videos are already counted, so this one is the third of three. That lets the same test
    // see the credit and the button going grey at the limit.
    watched(2);
    FreeGems* window = open();
    FreeGemCell* video = row(window, 0);
    pressWatch(video);
    ASSERT_EQ(shown(), 1u);
    // While the video runs the spinner stands in for the button and the music is paused. The
    // result must undo all three, as the checks after videoEnds show.
    EXPECT_FALSE(video->getWatchButton()->isVisible());
    EXPECT_NE(video->getBackground()->getChildByTag(FreeGemCell::kSpinnerTag), nullptr);
    EXPECT_EQ(music("pauseBackgroundMusic"), 1u);

    videoEnds(engine::Bool::create(false));
    EXPECT_EQ(myAccount->getGems(), 55);
    EXPECT_EQ(myAccount->getUserCount()->getSeeAdvTimes(), 3);
    EXPECT_EQ(sent(FreeGems::kVideoRequest), (std::vector<std::vector<int32_t>>{{kUid}}));
    EXPECT_EQ(music("resumeBackgroundMusic"), 1u);
    EXPECT_TRUE(video->getWatchButton()->isVisible());
    EXPECT_EQ(video->getBackground()->getChildByTag(FreeGemCell::kSpinnerTag), nullptr);
    EXPECT_TRUE(grey(video)) << "the day's last video";

    // The ads side reports the same video again: one video, one credit.
    videoEnds(engine::Bool::create(false));
    EXPECT_EQ(myAccount->getGems(), 55);
    EXPECT_EQ(myAccount->getUserCount()->getSeeAdvTimes(), 3);
    EXPECT_EQ(sent(FreeGems::kVideoRequest).size(), 1u);
    EXPECT_EQ(music("resumeBackgroundMusic"), 1u);
}

// The boxed integer 0 is the tricky case: it must not pass for the boxed false that means a
// watched video. A missing result object counts as skipped as well.
TEST_F(FreeGemsTest, ASkippedOrMalformedResultCreditsAndSendsNothing) {
    const std::vector<engine::Ref*> results{engine::Bool::create(true), nullptr, engine::Integer::create(0)};
    for (engine::Ref* r : results) {
        if (r != nullptr) r->retain();  // outlives the frames' autorelease pool
    }
    for (engine::Ref* result : results) {
        SCOPED_TRACE(result == nullptr ? "none" : "boxed");
        FreeGems* window = open();
        FreeGemCell* video = row(window, 0);
        pressWatch(video);
        // The audio call log grows over the three rounds, so the resume is checked as one call
        // more than just before the result, not as a fixed total.
        const size_t resumed = music("resumeBackgroundMusic");
        videoEnds(result);
        EXPECT_EQ(myAccount->getGems(), 50);
        EXPECT_EQ(myAccount->getUserCount()->getSeeAdvTimes(), 0);
        EXPECT_TRUE(sent(FreeGems::kVideoRequest).empty());
        EXPECT_EQ(ui_test::lastToastText(), "Skipped");
        EXPECT_EQ(lastToastColour(), engine::Color3B(242, 146, 40));
        EXPECT_EQ(music("resumeBackgroundMusic"), resumed + 1);
        EXPECT_TRUE(video->getWatchButton()->isVisible());
        EXPECT_FALSE(grey(video));
        window->removeWindowFromParent();
        frames().run(2);
    }
    // Balances the retain made before the loop; the null entry was never retained.
    for (engine::Ref* r : results) {
        if (r != nullptr) r->release();
    }
}

TEST_F(FreeGemsTest, TheInvitationRowSharesTheCodeAndShowsItUpperCased) {
    // Letters a to z are raised, while the digit, the hyphen and the two-byte Ä come through
    // unchanged.
    EXPECT_EQ(FreeGemCell::upperCode("ab-9zÄq"), "AB-9ZÄQ");
    myAccount->setIncode("xk7q");
    FreeGems* window = open();
    FreeGemCell* invite = row(window, 1);
    ASSERT_NE(invite, nullptr);
    auto* code = dynamic_cast<engine::Label*>(invite->getBackground()->getChildByName(FreeGemCell::kCodeName));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getString(), "XK7Q");
    auto* share = dynamic_cast<BaseButton*>(invite->getBackground()->getChildByName(FreeGemCell::kShareName));
    ASSERT_NE(share, nullptr);
    window->getTable()->setContentOffset(engine::Vec2(0, 0));  // the row's bottom in sight
    frames().step();
    const char* activity = "com/tarnwick/pets/ggplay/AppActivity";
    // The share method is scripted for this test alone. The calls are copied and the method is
    // unregistered before the assertions below, so a failing one cannot leave it registered for
    // later tests.
    JavaSide::getInstance().registerStatic(activity, "share", "(Ljava/lang/String;)V",
                                           [](const std::vector<JArg>&) { return JResult(std::monostate{}); });
    tap(share);
    const auto calls = JavaSide::getInstance().callsOf("share");
    JavaSide::getInstance().unregisterStatic(activity, "share", "(Ljava/lang/String;)V");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 1u);
    // The label shows XK7Q, but the shared text carries the code as the account stores it, put in
    // place of <$1> in TXT_SNS_SHARE_TEXT.
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "Code xk7q here");
}

}  // namespace
}  // namespace shop_test
