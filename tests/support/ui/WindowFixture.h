// UI window-kit test fixture: a running scene, a small window-size table, the kit's frames and fonts, the sound table and clean kit singletons.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/AdvertManager.h"
#include "App/Bridges/PetSoundManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "UI/ArrowsSprite.h"
#include "UI/ClewFont.h"
#include "UI/WindowManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/Touches.h"

namespace ui_test {

/** The window-size rows of the fixture, in reference-screen units (the scale is 1). */
inline constexpr const char* kWindowSizes = R"({"s_windowSizeConf":{
  "bigNormalWindow":{"spriteBGSize":"900,600","contentBGSize":"860,560","color":"10,20,30,255",
    "contentBGMeterial":"","titleSize":"400,50","titlePosY":"5","titleBGFrameName":"title_bg.png",
    "titleBGShadowName":"title_shadow.png","titleMeterialName":"","closeButtonSize":"60,54",
    "closeButtonPosition":"10,20","spriteBGFrameName":"panel.png"},
  "middleNormalWindow":{"spriteBGSize":"700,500","contentBGSize":"660,460","color":"1,2,3,4",
    "contentBGMeterial":"","titleSize":"300,50","titlePosY":"0","titleBGFrameName":"title_bg.png",
    "titleBGShadowName":"title_shadow.png","titleMeterialName":"","closeButtonSize":"60,54",
    "closeButtonPosition":"0,0","spriteBGFrameName":"panel.png"},
  "smallNormalWindow":{"spriteBGSize":"","contentBGSize":"5","color":"7","contentBGMeterial":"",
    "titleSize":",9","titlePosY":"","titleBGFrameName":"","titleBGShadowName":"","titleMeterialName":"",
    "closeButtonSize":"","closeButtonPosition":"","spriteBGFrameName":""},
  "normalDialog":{"spriteBGSize":"500,350","contentBGSize":"470,320","color":"255,251,239,255",
    "contentBGMeterial":"","titleSize":"300,50","titlePosY":"0","titleBGFrameName":"title_bg.png",
    "titleBGShadowName":"title_shadow.png","titleMeterialName":"","closeButtonSize":"60,54",
    "closeButtonPosition":"0,0","spriteBGFrameName":"panel.png"},
  "maxHeightDialog":{"spriteBGSize":"500,700","contentBGSize":"470,670","color":"0,0,0,255",
    "contentBGMeterial":"","titleSize":"300,50","titlePosY":"0","titleBGFrameName":"title_bg.png",
    "titleBGShadowName":"title_shadow.png","titleMeterialName":"","closeButtonSize":"60,54",
    "closeButtonPosition":"0,0","spriteBGFrameName":"panel.png"},
  "bigTabNormalWindow":{"spriteBGSize":"1,1","contentBGSize":"1,1","color":"0,0,0,0","contentBGMeterial":"",
    "titleSize":"1,1","titlePosY":"0","titleBGFrameName":"","titleBGShadowName":"","titleMeterialName":"",
    "closeButtonSize":"1,1","closeButtonPosition":"0,0","spriteBGFrameName":""}}})";

/** The control table with the kit's two button sizes, 166 x 64 and 138 x 47. */
inline constexpr const char* kButtonSizes =
    R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_166X64":"166,64","BUTTON_SIZE_138X47":"138,47"}}})";

/** Writes the window-size rows `sizes` and the kit's button sizes into `tree`, then loads both. */
inline void loadWindowConf(engine::test::FixtureTree& tree, const std::string& sizes = kWindowSizes) {
    tree.json("res/conf/windowSizeConf.sc", sizes);
    // SetUp writes the window sizes but not this table, so a test that needs the two button sizes
    // gets them by calling this helper.
    tree.json("res/conf/controlConf.sc", kButtonSizes);
    ScDataManager::getInstance()->loadLogoSC();
}

/**
 * Which of the account's three real machines took a report of one step, in order: each waits
 * at that step with a step behind it whose cue is logged, so the order of the advances shows;
 * a task guidance emptied by a report of 0 logs "task:0" last.
 */
class StepLog {
public:
    /** Lays the machines out again for `step` and forgets what was logged. */
    void arm(int step) {
        // Stored before the listen calls below, which build their log text from it: after arm(12)
        // the task machine's advance is logged as "task:12".
        _step = step;
        _entries.clear();
        // Destroying the old cues unregisters them. Were they kept, a second arm would leave two
        // listeners per notification and log each advance twice.
        _cues.clear();
        // Without an account the log is left empty and nothing listens; no failure is raised here,
        // which is why recordSteps asserts the account first.
        if (!myAccount) return;
        myAccount->setPScriptManager(new ScriptManager());
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
        // Each script gets two entries: the step under test and the one behind it. With arm(12)
        // the task script is {12, 50000}, so taking a report of 12 brings up the second entry,
        // whose cue is what gets logged.
        myAccount->getPScriptManager()->setScriptVector({step, 50000});
        myAccount->getPNoviceScriptManager()->setScriptVector({step, 10011});
        myAccount->getPGuideScriptManager()->setScriptVector({step, 1031020});
        // Listening starts only after the scripts are in place, so a cue posted while they are
        // being laid out would not be logged. All three listeners write to one list, which keeps
        // the order across the machines.
        listen("OPEN_TASK_POPUP", "task");
        listen("NOVICE_CHOOSE_PET", "novice");
        listen("GUIDE_FIGHT_AUTO_FIGHT_BUTTON", "guide");
    }
    // Returns a copy. "task:0" is not a logged event: it is worked out at each call from whether
    // the task script is empty now, so it comes last even if another machine advanced after the
    // script was emptied.
    std::vector<std::string> entries() const {
        std::vector<std::string> out = _entries;
        if (myAccount && myAccount->getPScriptManager()->getScriptVector().empty()) out.push_back("task:0");
        return out;
    }

private:
    // Listens for one notification for as long as it lives and adds a fixed text to the log's list
    // each time, ignoring the object sent along.
    struct Cue : engine::Ref {
        // Inside the parentheses of the initialisers, entry and out mean the parameters, so the
        // member reference binds to the caller's list and not to itself.
        Cue(const char* name, std::string entry, std::vector<std::string>& out) : entry(std::move(entry)), out(out) {
            engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(Cue::on), name, nullptr);
        }
        // peekInstance may give null, and the check matters because the fixture's cues can be
        // destroyed after TearDown has run.
        ~Cue() override {
            if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
        }
        void on(engine::Ref*) { out.push_back(entry); }
        std::string entry;
        // Refers to the _entries of the owning StepLog, so a StepLog must stay in place: moving it
        // would take the cues along while they still write to the old object's list.
        std::vector<std::string>& out;
    };
    void listen(const char* cue, const char* machine) {
        _cues.push_back(std::make_unique<Cue>(cue, std::string(machine) + ":" + std::to_string(_step), _entries));
    }

    int _step = 0;
    std::vector<std::string> _entries;
    // Declared after _entries so that it is destroyed first; the cues unregister while the list
    // they write to still exists.
    std::vector<std::unique_ptr<Cue>> _cues;
};

// Base for window and widget tests. A derived fixture calls this SetUp first and changes the scale
// afterwards, since SetUp puts it back to 1, and undoes its own change before calling this
// TearDown.
class WindowKitTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        fixtures().installWritableFirst();
        ScaleFactor::getInstance()->scale = 1.f;
        ScaleFactor::getInstance()->halfScale = 0.5f;
        ScaleFactor::getInstance()->touchLock = 0;
        // These singletons outlast a test, so they are dropped before the new tables are written;
        // loadLogoSC below then fills a fresh data manager.
        ScDataManager::destroy();
        PetSoundManager::destroyInstance();
        AdvertManager::getInstance()->clearRequests();

        fixtures().json("res/conf/windowSizeConf.sc", kWindowSizes);
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["button_click,click.mp3"]}})");
        // 20 points per character at size 34, so 10 on screen at the usual size 17.
        fixtures().fnt("res/language/en.lproj/normalFonts.fnt", 40, 20);
        fixtures().fnt("res/language/en.lproj/shadowFonts.fnt", 40, 20);
        const std::string sheet = fixtures().sheet("res/ui/kit.plist", kitFrames(), engine::Size(2048, 128));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        ScDataManager::getInstance()->loadLogoSC();
        // Has to follow destroyInstance above, or the setting would go away with the old instance.
        PetSoundManager::getInstance()->setIsPlayerEffect(1);

        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // The director needs a frame to take over the new scene; the assertion below depends on
        // it.
        frames().step();
        ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
        // Catches windows left listed by an earlier test. A failed ASSERT here leaves only this
        // function: the rest of a derived SetUp still runs, but the test body does not.
        ASSERT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
        // Done last, so that a test sees only the log lines it caused itself.
        logs().clear();
    }

    void TearDown() override {
        // Toasts and the hand are process-wide, so they are cleared while the engine and the scene
        // are still up.
        ClewFont::getInstance()->reset();
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        EngineEnv::TearDown();
        // Windows of the old scene are gone with it; anything still listed is a leak.
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
        while (BaseWindow* w = WindowManager::getInstance()->getTopWindow()) WindowManager::getInstance()->removeWindow(w);
        AccountManager::clearAccountManager();
        PetSoundManager::destroyInstance();
        ScDataManager::destroy();
        // Cleared here as well as in SetUp, so a lock held by a test does not pass to a fixture
        // that leaves touchLock alone.
        ScaleFactor::getInstance()->touchLock = 0;
    }

    // The three toptips styles have ends 10, 11 and 12 wide, so a test can tell them apart by
    // size; the button styles all share 20 x 64 and cannot be told apart that way. The widths add
    // up to 565 and the tallest frame is 64, within the 2048 x 128 sheet.
    static std::vector<engine::test::FixtureTree::SheetFrame> kitFrames() {
        return {{"button_style_revtrape_left.png", 20, 64},  {"button_style_revtrape_center.png", 20, 64},
                {"button_style_revtrape_right.png", 20, 64}, {"button_style_paralle_left.png", 20, 64},
                {"button_style_paralle_center.png", 20, 64}, {"button_style_paralle_right.png", 20, 64},
                {"button_style_trape_left.png", 20, 64},     {"button_style_trape_center.png", 20, 64},
                {"button_style_trape_right.png", 20, 64},    {"button_base_cancel.png", 30, 27},
                {"button_tips.png", 13, 13},                 {"body.png", 50, 50},
                {"icon.png", 16, 16},                        {"icon_gems.png", 64, 64},
                {"title_bg.png", 30, 30},                    {"title_shadow.png", 31, 30},
                {"9sprites_window01_backgroud_01.png", 9, 9}, {"toptips1_left.png", 10, 40},
                {"toptips1_center.png", 4, 40},              {"toptips1_right.png", 10, 40},
                {"toptips2_left.png", 11, 40},               {"toptips2_center.png", 4, 40},
                {"toptips2_right.png", 11, 40},              {"toptips3_left.png", 12, 40},
                {"toptips3_center.png", 4, 40},              {"toptips3_right.png", 12, 40},
                {"icon_house_solid.png", 64, 32}};
    }

    /** Gives myAccount three fresh machines waiting at `step`, logged into `steps`. */
    void recordSteps(int step) {
        // Called for its effect on myAccount, which the next line requires. If that fails, only
        // this helper returns; the calling test goes on.
        AccountManager::getInstance();
        ASSERT_NE(myAccount, nullptr);
        steps.arm(step);
    }

    int lock() const { return ScaleFactor::getInstance()->touchLock; }
    // Counts every recorded playEffect call, whichever sound it played, so another effect raises
    // the number too.
    size_t clicksPlayed() const { return engine::AudioEngine::getInstance()->callsOf("playEffect").size(); }

    engine::Scene* scene = nullptr;
    engine::test::Touches touches;
    StepLog steps;
};

}  // namespace ui_test
