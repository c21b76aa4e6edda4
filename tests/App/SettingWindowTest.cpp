// Settings window tests: the music and effect switches stored at once, the support desk and about buttons, the language icon, the invitation code and share, and the right column's places.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/InviteWindow.h"
#include "App/KOLabout.h"
#include "App/SettingLanguageUI.h"
#include "App/SettingUI.h"
#include "AppStartFixture.h"
#include "Model/TaskManager.h"
#include "SettingsFixture.h"
#include "UI/ButtonNormal.h"
#include "UI/ScrollViewPet.h"
#include "engine/audio/AudioEngine.h"
#include "engine/text/Label.h"
#include "platform/FakeJavaSide.h"
#include "platform/JavaSide.h"

namespace app_test {
namespace {

using engine::Vec2;

class SettingWindowTest : public SettingsEnv {
protected:
    // Gives the page inside the window, which the tests work on, and keeps the window itself for
    // close(). The result is null when the window was not created or its content has no page of
    // that name and type, so callers assert on it.
    MainSettingUi* open() {
        SettingUI* w = SettingUI::create();
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(false, true);
        window = w;
        return dynamic_cast<MainSettingUi*>(w->getContent()->getChildByName(SettingUI::kPageName));
    }
    // Does nothing to a window already forgotten, but still runs half a second of frames so that a
    // closing window is finished before the next one opens.
    void close() {
        if (window != nullptr) window->removeWindowFromParent();
        window = nullptr;
        frames().runFor(0.5);
    }
    // The panels are children of the scroll view's container, not of the page, so a plain lookup
    // on the page would not find them. Null means no scroll view or no such panel.
    static engine::Node* panel(MainSettingUi* page, const char* name) {
        auto* scroll = dynamic_cast<ScrollViewPet*>(page->getChildByName(MainSettingUi::kScrollName));
        return scroll != nullptr ? scroll->getContainer()->getChildByName(name) : nullptr;
    }
    // The count grows over the whole test, so tests take it before an action and compare it
    // afterwards.
    static size_t calls(const char* op) { return engine::AudioEngine::getInstance()->callsOf(op).size(); }
    // Set by open() and cleared by close(). A test that closes its windows another way has to
    // clear it itself, or close() would use a dead pointer.
    SettingUI* window = nullptr;
};

TEST_F(SettingWindowTest, TheSwitchesStoreAtOnceDriveTheMusicAndRelabel) {
    struct Row {
        bool music;
        bool effectSwitch;  // which button is pressed
        bool startOn;
    };
    const Row rows[] = {{true, false, true}, {true, false, false}, {false, true, true}, {false, true, false}};
    for (const Row& row : rows) {
        const std::string what = std::string(row.effectSwitch ? "effects " : "music ") + (row.startOn ? "on" : "off");
        // Only the switch under test takes the start value; the other stays on. For "effects off"
        // this gives music = true and effect = false, for "music off" the reverse.
        settings(row.effectSwitch || row.startOn, !row.effectSwitch || row.startOn, "en");
        MainSettingUi* page = open();
        ASSERT_NE(page, nullptr) << what;
        ButtonNormal* button = row.effectSwitch ? page->getEffectButton() : page->getMusicButton();
        ASSERT_NE(button, nullptr) << what;
        // Green stands for on and red for off. Checked before the tap too, so that the colour
        // after it is known to be a change.
        EXPECT_EQ(button->getColor(), row.startOn ? engine::Color3B(126, 210, 34) : engine::Color3B(186, 64, 64)) << what;
        // Taken once the window is open, so calls made while opening it are not counted as the
        // tap's.
        const size_t stops = calls("stopBackgroundMusic");
        const size_t plays = calls("playBackgroundMusic");
        touches.tap(engine::test::Touches::centreOf(button));

        const bool now = !row.startOn;
        EXPECT_EQ(row.effectSwitch ? ScDataManager::getInstance()->getEffect() : ScDataManager::getInstance()->getMusic(), now) << what;
        // The flags are stored as quoted text, so the search is for `"music":"true` or
        // `"music":"false`, with the key included to tell the two switches apart.
        const std::string stored = std::string(row.effectSwitch ? R"("effect":")" : R"("music":")") + (now ? "true" : "false");
        // Reads the file while the window is still open: the choice is written by the tap, not on
        // closing.
        EXPECT_NE(storedSettings().find(stored), std::string::npos) << what;
        EXPECT_EQ(button->getColor(), now ? engine::Color3B(126, 210, 34) : engine::Color3B(186, 64, 64)) << what;
        EXPECT_EQ(button->getText(), now ? "On" : "Off") << what;
        if (row.effectSwitch) {
            EXPECT_EQ(PetSoundManager::getInstance()->getIsPlayerEffect() != 0, now) << what;
            // The effect switch must leave the music alone.
            EXPECT_EQ(calls("playBackgroundMusic"), plays) << what;
        } else if (row.startOn) {
            // Only asks for more stops than before, as one switch-off may stop the music more than
            // once.
            EXPECT_GT(calls("stopBackgroundMusic"), stops) << what;
            EXPECT_EQ(calls("playBackgroundMusic"), plays) << what;
        } else {
            const auto played = engine::AudioEngine::getInstance()->callsOf("playBackgroundMusic");
            // Exactly one new call, and fatal because the checks below read the last element.
            ASSERT_EQ(played.size(), plays + 1) << what;
            // The name comes from the `home_music` entry of the fixture's music table.
            EXPECT_NE(played.back().file.find("home.mp3"), std::string::npos) << what;
            EXPECT_TRUE(played.back().loop) << what;
        }
        close();
    }
}

TEST_F(SettingWindowTest, TheLowerButtonsReachTheSupportDeskAndTheAboutScreen) {
    MainSettingUi* page = open();
    ASSERT_NE(page, nullptr);
    auto& fake = engine::platform::FakeJavaSide::getInstance();
    const std::pair<const char*, const char*> rows[] = {{MainSettingUi::kFeedBackName, R"({"showConversation":""})"},
                                                        {MainSettingUi::kHelpName, R"({"showFAQs":""})"}};
    for (const auto& [name, params] : rows) {
        // Forgets the previous button's message, so the count of one below belongs to this tap.
        fake.clearOutgoing();
        touches.tap(engine::test::Touches::centreOf(page->getChildByName(name)));
        const auto sent = fake.outgoingNamed("HelpshiftCall");
        ASSERT_EQ(sent.size(), 1u) << name;
        EXPECT_EQ(sent[0].params, params) << name;
    }
    // Shows that the about layer found after the tap was opened by it.
    EXPECT_EQ(layerOf<KOLabout>(scene), nullptr);
    touches.tap(engine::test::Touches::centreOf(page->getChildByName(MainSettingUi::kAboutName)));
    KOLabout* about = layerOf<KOLabout>(scene);
    ASSERT_NE(about, nullptr);
    // The layer is found in the scene, not in the settings window, so it is taken away by itself
    // before the window closes.
    about->removeFromParent();
    close();
}

TEST_F(SettingWindowTest, TheLanguageIconShowsOnlyForAChosenKeyTheTableHas) {
    // An empty key means nothing chosen, "zz" is not in the fixture's language table, and "de" is
    // in it with a flag frame on the sheet.
    const std::pair<const char*, bool> rows[] = {{"", false}, {"zz", false}, {"de", true}};
    for (const auto& [key, shown] : rows) {
        // Written before the window opens, and each row opens a new window, so the icon is judged
        // on a page built from this key.
        settings(true, true, key);
        MainSettingUi* page = open();
        ASSERT_NE(page, nullptr) << key;
        engine::Node* language = panel(page, MainSettingUi::kLanguagePanelName);
        ASSERT_NE(language, nullptr) << key;
        // The change button is there whatever the key, so a missing icon cannot be explained by a
        // missing panel.
        EXPECT_NE(language->getChildByName(MainSettingUi::kChangeName), nullptr) << key;
        EXPECT_EQ(language->getChildByName(MainSettingUi::kLanguageIconName) != nullptr, shown) << key;
        close();
    }
}

TEST_F(SettingWindowTest, TheCodeIsShownUpperCasedAndSharedAsStored) {
    // Mixed case, so the upper-cased label and the unchanged shared text can be told apart.
    myAccount->setIncode("abC12x");
    MainSettingUi* page = open();
    ASSERT_NE(page, nullptr);
    engine::Node* invite = panel(page, MainSettingUi::kInvitePanelName);
    ASSERT_NE(invite, nullptr);
    EXPECT_TRUE(invite->isVisible());
    auto* code = dynamic_cast<engine::Label*>(invite->getChildByName(MainSettingUi::kCodeLabelName));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getString(), "ABC12X");
    auto& java = engine::platform::JavaSide::getInstance();
    const char* activity = "com/tarnwick/pets/ggplay/AppActivity";
    // The signature takes one string and returns nothing, hence the monostate result. The same
    // three values are needed to unregister it below.
    java.registerStatic(activity, "share", "(Ljava/lang/String;)V",
                        [](const std::vector<engine::platform::JArg>&) { return engine::platform::JResult(std::monostate{}); });
    java.clearCalls();
    ASSERT_NE(invite->getChildByName(MainSettingUi::kShareName), nullptr);
    touches.tap(engine::test::Touches::centreOf(invite->getChildByName(MainSettingUi::kShareName)));
    const auto shared = java.callsOf("share");
    ASSERT_EQ(shared.size(), 1u);
    ASSERT_EQ(shared[0].args.size(), 1u);
    // The fixture's text "Join me with <$1>!" with the stored code in place of <$1>; the
    // upper-cased form is for the label only.
    EXPECT_EQ(std::get<std::string>(shared[0].args[0]), "Join me with abC12x!");
    // The Java side is a singleton, so the method would otherwise stay registered for later tests.
    java.unregisterStatic(activity, "share", "(Ljava/lang/String;)V");
    close();
}

TEST_F(SettingWindowTest, ThePanelButtonsOpenTheLanguageAndInvitationWindows) {
    const std::pair<const char*, const char*> rows[] = {{MainSettingUi::kLanguagePanelName, MainSettingUi::kChangeName},
                                                        {MainSettingUi::kInvitePanelName, MainSettingUi::kRewardsName}};
    for (const auto& [panelName, buttonName] : rows) {
        MainSettingUi* page = open();
        ASSERT_NE(page, nullptr);
        engine::Node* button = panel(page, panelName)->getChildByName(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        touches.tap(engine::test::Touches::centreOf(button));
        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        // Compared as std::string, since comparing two `const char*` values would compare
        // addresses.
        if (std::string(buttonName) == MainSettingUi::kChangeName) {
            EXPECT_NE(dynamic_cast<SettingLanguageUI*>(top), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<InviteWindow*>(top), nullptr);
        }
        // Closes the opened window and the settings window under it together, which is why the
        // remembered pointer is cleared here instead of calling close().
        WindowManager::getInstance()->closeAllWindow();
        window = nullptr;
        frames().runFor(0.5);
    }
}

TEST_F(SettingWindowTest, TheInvitationPanelHidesWhenTheInvitationTaskIsDone) {
    // State 0 is the task still open, state 1 the task done, and only the second hides the panel.
    for (const int state : {0, 1}) {
        auto* info = new ZQTaskInfo();
        info->setTkid(MainSettingUi::kHiddenInviteTask);
        info->setState(state);
        auto* task = new ZQUserTask();
        task->setTaskInfo(info);
        // The task goes into both of the manager's lists, the table entries and the player's
        // tasks, with the same info object, so either lookup finds the same state.
        myAccount->getPTaskManager()->setTaskInfoScVector({info});
        myAccount->getPTaskManager()->setUserTaskVector({task});
        MainSettingUi* page = open();
        ASSERT_NE(page, nullptr);
        const engine::Node* invite = panel(page, MainSettingUi::kInvitePanelName);
        ASSERT_NE(invite, nullptr);
        // The panel is still created when the task is done; it is only made invisible, so the
        // lookup above succeeds in both cases.
        EXPECT_EQ(invite->isVisible(), state != 1) << state;
        close();
    }
}

TEST_F(SettingWindowTest, TheRightColumnStandsInItsPlaces) {
    MainSettingUi* page = open();
    ASSERT_NE(page, nullptr);
    // The places below hold for this content size only, so a different size stops the test here
    // instead of failing on each of them. The rows lie 59 apart, as in 366.5 and 307.5, and the
    // two lower columns 150 apart.
    ASSERT_EQ(page->getContentSize(), engine::Size(660, 460));  // the middle window's content in the fixture
    const std::pair<engine::Node*, Vec2> rows[] = {
        {page->getMusicButton(), Vec2(579, 366.5f)},
        {page->getEffectButton(), Vec2(579, 307.5f)},
        {page->getChildByName(MainSettingUi::kSeparatorName), Vec2(648, 260)},
        {page->getChildByName(MainSettingUi::kFeedBackName), Vec2(579, 208.5f)},
        {page->getChildByName(MainSettingUi::kHelpName), Vec2(429, 208.5f)},
        {page->getChildByName(MainSettingUi::kAboutName), Vec2(579, 149.5f)},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_NE(rows[i].first, nullptr) << i;
        EXPECT_EQ(rows[i].first->getPosition(), rows[i].second) << i;
    }
    auto* scroll = dynamic_cast<ScrollViewPet*>(page->getChildByName(MainSettingUi::kScrollName));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getPosition(), Vec2(12, 12));
    EXPECT_EQ(scroll->getViewSize(), engine::Size(424, 390));
    // Two panels of 190 and 17 more give 397, which is 7 taller than the view.
    EXPECT_EQ(scroll->getContentSize().height, 190 + 190 + 17);
    // The offset is 390 - 397 = -7: the content is pushed down by what does not fit, so its upper
    // edge meets that of the view.
    EXPECT_EQ(scroll->getContentOffset(), Vec2(0, 390 - 397));  // its top in view
    close();
}

}  // namespace
}  // namespace app_test
