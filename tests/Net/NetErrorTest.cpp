// The network error handlers: the socket closing before the dialog, the dialog's texts and button, analytics, and the restart at the logo scene.
#include "App/LogoScene.h"
#include "Foundation/NetGlobals.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MsgError.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/TitleNode.h"
#include "UI/WindowManager.h"

#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "platform/FakeJavaSide.h"
#include "support/harness/Touches.h"
#include "support/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The logo scene is a layer inside an engine scene.
bool holdsLogo(const engine::Scene* s) {
    if (!s) return false;
    // Looks at direct children alone; a logo layer nested any deeper would not be found. A null
    // scene counts as holding none.
    for (engine::Node* child : s->getChildren()) {
        if (dynamic_cast<LogoScene*>(child)) return true;
    }
    return false;
}


using engine::platform::FakeJavaSide;

// Records what the window stack held when "socket_close" was posted.
class CloseProbe : public engine::Ref {
public:
    std::vector<int> windowsAtClose;
    // The count is taken at the moment of the post, which makes the order of closing and dialog
    // visible afterwards: 0 means that no window was open yet.
    void onClose(engine::Ref*) { windowsAtClose.push_back(WindowManager::getInstance()->getOpenWindowCount()); }
};

// One error handler with what it must show and report. Title and content are text keys, because
// the dialog shows the key itself when no text has been loaded for it.
struct HandlerCase {
    const char* name;
    std::function<void()> run;
    std::string title;
    std::string content;
    std::vector<std::string> flurry;  // the "FlurryCall" params, in order
};

class NetErrorTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MsgError::clearRecords();
        // Drops calls made during set-up, so that the tests count just what the handlers send.
        FakeJavaSide::getInstance().clearOutgoing();
        engine::NotificationCenter::getInstance()->addObserver(
            &probe, ENGINE_SEL_CALLFUNC_O(CloseProbe::onClose), "socket_close", nullptr);
    }
    void TearDown() override {
        // Peeking avoids creating a centre during teardown. The probe is a member of the fixture,
        // so its registration must end before the fixture does.
        if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(&probe);
        DispatchMessageManager::destroy_dmm();
        AirBubblesManager::removeIntance();
        MsgError::clearRecords();
        UiTest::TearDown();
    }

    static std::vector<CommonDialog*> dialogs() {
        std::vector<CommonDialog*> out;
        // Keeps the order of the window list, so a dialog opened later comes later in the result;
        // other windows are passed over.
        for (BaseWindow* w : WindowManager::getInstance()->getWindows()) {
            if (auto* d = dynamic_cast<CommonDialog*>(w)) out.push_back(d);
        }
        return out;
    }
    static std::vector<std::string> flurryParams() {
        std::vector<std::string> out;
        for (const auto& m : FakeJavaSide::getInstance().outgoingNamed("FlurryCall")) out.push_back(m.params);
        return out;
    }

    CloseProbe probe;
};

TEST_F(NetErrorTest, EachHandlerClosesFirstThenShowsItsOneButtonDialog) {
    // The two codes of a kick are joined as "5-12" for analytics. Code 13 picks the texts for a
    // login elsewhere and adds a second event after the first; 5 gets the out-of-sync text. A lost
    // connection reports no event for either cause. The parameters value is itself JSON held in a
    // string, hence the doubled escaping.
    const std::vector<HandlerCase> cases = {
        {"idle", [] { MsgError::touchTimeOut(); }, "TXT_TIMEOUT_NO_TOUCH_TITLE", "TXT_TIMEOUT_NO_TOUCH_CONTENT",
         {R"({"logEvent3":"UserKickOut","parameters":"{\"parameters\":[{\"reason\":\"eUserTimeOut\"}]}"})"}},
        {"heartbeat", [] { MsgError::lostConnect(kLostConnectHeartbeat); }, "TXT_NETWORK_ERROR_TITLE",
         "TXT_NETWORK_ERROR_CONTENT", {}},
        {"reply time-out", [] { MsgError::lostConnect(kLostConnectTimeout); }, "TXT_NETWORK_ERROR_TITLE",
         "TXT_NETWORK_ERROR_CONTENT", {}},
        {"login elsewhere", [] { MsgError::severKick(13, 0); }, "TXT_USER_OTHER_LOGIN_TIPS_TITLE",
         "TXT_USER_OTHER_LOGIN_TIPS_CONTENT",
         {R"({"logEvent3":"ClientOutOfSync","parameters":"{\"parameters\":[{\"errorType\":\"13-0\"}]}"})",
          R"({"logEvent3":"UserKickOut","parameters":"{\"parameters\":[{\"reason\":\"eUserLoginedInOtherOS\"}]}"})"}},
        {"out of sync", [] { MsgError::severKick(5, 12); }, "TXT_BASE_ERROR", "TXT_WRONG_OUT_OF_SYNC_CONTENT",
         {R"({"logEvent3":"ClientOutOfSync","parameters":"{\"parameters\":[{\"errorType\":\"5-12\"}]}"})"}},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        probe.windowsAtClose.clear();
        FakeJavaSide::getInstance().clearOutgoing();
        // Each case must begin without windows, or the dialog of the case before would be counted
        // by the probe and by dialogs().
        WindowManager::getInstance()->closeAllWindow();
        frames().step();
        // Creates the connection, so that the handler has one to close; the handlers don't make
        // one themselves.
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();

        c.run();

        // A single zero shows two things: the close was posted exactly once, and no window was
        // open at that time.
        EXPECT_EQ(probe.windowsAtClose, std::vector<int>{0});  // posted before the dialog
        // The handler closes the connection but leaves the object in place, so it can still be
        // asked here.
        EXPECT_TRUE(connection->isClosed());
        const auto idle = FakeJavaSide::getInstance().outgoingNamed("idleTimerDisabled");
        ASSERT_EQ(idle.size(), 1u);
        EXPECT_EQ(idle[0].params, R"({"idleTimerDisabled":"N"})");
        EXPECT_EQ(flurryParams(), c.flurry);
        const auto shown = dialogs();
        ASSERT_EQ(shown.size(), 1u);
        CommonDialog* d = shown[0];
        ASSERT_NE(d->getTitleNode(), nullptr);
        EXPECT_EQ(d->getTitleNode()->getTitle(), c.title);
        EXPECT_EQ(d->getTextLabel()->getString(), c.content);
        auto* ok = dynamic_cast<ButtonNormal*>(d->getLeftButton());
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->getText(), "TXT_BASE_OK");
        EXPECT_EQ(ok->getInitColor(), (engine::Color3B{90, 170, 197}));
        EXPECT_EQ(d->getRightButton(), nullptr);
        // The connection is closed by now; destroying it gives the next case a new, open one.
        DispatchMessageManager::destroy_dmm();
    }
}

TEST_F(NetErrorTest, TheCodesReplaceThePlaceholderOfTheOutOfSyncText) {
    fixtures().json("res/language/en.lproj/text.sc",
                    R"({"s_text":{"TXT_WRONG_OUT_OF_SYNC_CONTENT":"Error <$1>, again <$1>."}})");
    ScDataManager::getInstance()->loadLogoSC();
    ScDataManager::getInstance()->loadLoadingSC();
    // Both placeholders must be replaced by the joined codes, so a replacement that stopped at the
    // first match would fail here.
    MsgError::severKick(5, 12);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0]->getTextLabel()->getString(), "Error 5-12, again 5-12.");
}

TEST_F(NetErrorTest, HandlersMakeNoConnectionWhenThereIsNone) {
    MsgError::lostConnect(kLostConnectHeartbeat);
    // Asks through peekInstance, as getInstance would create the very object whose absence is
    // being checked. The dialog appears all the same.
    EXPECT_EQ(DispatchMessageManager::peekInstance(), nullptr);
    EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(NetErrorTest, TheButtonRestartsAtTheLogoSceneAndASecondHandlerAddsASecondDialog) {
    MsgError::lostConnect(kLostConnectHeartbeat);
    MsgError::touchTimeOut();
    ASSERT_EQ(dialogs().size(), 2u);
    // The dialog opened last is the second in the list and lies on top, so its button is the one a
    // tap reaches.
    CommonDialog* top = dialogs()[1];
    // A hand shown after the dialog (its shield over the button) must be gone after the press.
    const engine::Vec2 button = engine::test::Touches::centreOf(top->getLeftButton());
    // Puts the hand right over the button. The tap must still reach the button, and the press must
    // clear the hand away with the windows.
    ArrowsSprite::getInstance()->showArrowsSpritePoint(scene(), button, 0, false, engine::Size(40, 40), button);
    ASSERT_TRUE(ArrowsSprite::getInstance()->isShowArrow());
    engine::Scene* old = scene();
    // The restart replaces the running scene. The extra reference keeps the old one valid, so its
    // children can be counted and its address compared after the switch.
    old->retain();
    engine::test::Touches touches;
    touches.tap(button);

    EXPECT_EQ(AirBubblesManager::getInstance()->clearCount(), 1);
    EXPECT_FALSE(ArrowsSprite::getInstance()->isShowArrow());
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    // The old scene is emptied during the press itself, before another frame runs.
    EXPECT_EQ(old->getChildrenCount(), 0);
    // The new scene takes over in the following frame, so the running scene is read after this
    // step.
    frames().step();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, old);
    EXPECT_TRUE(holdsLogo(running));
    old->release();
}

}  // namespace
