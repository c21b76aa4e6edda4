// About screen and language window tests: the credits text, fade and scroll timing, the closing tap; the listed languages, rows, refresh and the confirmed restart.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/KOLabout.h"
#include "App/LogoScene.h"
#include "App/SettingLanguageUI.h"
#include "AppStartFixture.h"
#include "SettingsFixture.h"
#include "UI/CommonDialog.h"
#include "UI/WindowManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

namespace app_test {
namespace {

using engine::Director;

// Drives the about screen and the language window through simulated frames and taps, and checks
// what the player would see, what gets stored and which scene comes next. The fixtures write the
// JSON tables, fonts and images that the screens read, so a test sets its data before it opens the
// screen. Time moves on when a test runs frames, which is why waits are added up from the screens'
// own constants plus small margins. Windows opened in a loop are removed, and given frames to go,
// before the next case starts.
class AboutTest : public SettingsEnv {
protected:
    // Looks the layer up in the scene instead of using what create() returns, so a non-null result
    // also shows that the layer has put itself there.
    KOLabout* about() { return layerOf<KOLabout>(scene); }
    /** The seconds of the scroll for the label as it stands. */
    float scrollSeconds(const KOLabout* layer) const {
        // Reads the label's present size, so the text must be set before the call. The distance is
        // the layer's height plus half the label's scaled height: at 50 points a second, a layer
        // 640 high and a label 40 high at scale 1 give (640 + 20) / 50 = 13.2 s.
        const engine::Label* label = layer->getLabel();
        return (layer->getContentSize().height + label->getContentSize().height * label->getScaleY() / 2) /
               KOLabout::kSpeed;
    }
};

TEST_F(AboutTest, TheTextNamesTheChannelsGameAndTheVersion) {
    KOLabout::create();
    ASSERT_NE(about(), nullptr);
    EXPECT_EQ(about()->getLabel()->getString(), "Made for Tarn Pets version 5.0");
    EXPECT_EQ(about()->getContentSize(), scene->getContentSize());
    EXPECT_EQ(about()->getLabel()->getPositionY(), 0.f);  // its top on the bottom edge
}

TEST_F(AboutTest, FadesInScrollsAtFiftyPointsASecondThenFadesOutAndGoes) {
    std::vector<float> durations;
    // The doubled backslash leaves a backslash and an n in the JSON, which its parser reads as a
    // line break; a raw line break inside a JSON string would not be valid.
    for (const char* text : {"One line", "One line\\nTwo\\nThree\\nFour"}) {
        fixtures().json("res/language/en.lproj/text.sc", std::string(R"({"s_text":{"TXT_ABOUT_US":")") + text + R"("}})");
        // The text table is loaded again after each rewrite of the file, so that the new layer
        // gets this case's text.
        ScDataManager::getInstance()->loadLoadingSC();
        KOLabout::create();
        KOLabout* layer = about();
        ASSERT_NE(layer, nullptr) << text;
        // The layer leaves the scene by itself at the end of the fade-out; this reference keeps it
        // alive so that its parent can still be read then. The release() at the end of the loop
        // body pairs with it.
        layer->retain();
        EXPECT_FALSE(layer->getLabel()->isVisible());
        EXPECT_EQ(layer->getOpacity(), 0);
        // Ends 0.05 s into the scroll, so that the fade-in is surely over. The later waits carry
        // this small lead along.
        frames().runFor(KOLabout::kFadeSeconds + 0.05);
        EXPECT_TRUE(layer->getLabel()->isVisible()) << text;
        const float seconds = scrollSeconds(layer);
        durations.push_back(seconds);
        const float distance = seconds * KOLabout::kSpeed;
        frames().runFor(seconds / 2);
        // The tolerance is a tenth of a second of scrolling, 5 points at 50 points a second. The
        // 0.05 s lead uses up 2.5 of them, and the rest leaves room for frame steps.
        EXPECT_NEAR(layer->getLabel()->getPositionY(), distance / 2, KOLabout::kSpeed * 0.1f) << text;
        // Brings the scroll to 0.05 s before its end (0.05 + the whole time - 0.1); the 0.2 s that
        // follow carry it 0.15 s past the end, into the fade-out.
        frames().runFor(seconds / 2 - 0.1);
        EXPECT_EQ(layer->getParent(), scene) << text;  // still scrolling
        frames().runFor(0.2);
        EXPECT_FALSE(layer->getLabel()->isVisible()) << text;  // the fade-out began
        frames().runFor(KOLabout::kFadeSeconds + 0.1);
        EXPECT_EQ(layer->getParent(), nullptr) << text;
        layer->release();
    }
    EXPECT_GT(durations[1], durations[0]);  // a longer text scrolls longer
}

TEST_F(AboutTest, ATapDuringTheFadeOrTheScrollClosesAtOnceAndReachesNothingBelow) {
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touch, then claims it: the comma expression returns true.
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
    // Stands in for whatever lies under the layer: it hears a tap unless the layer takes the touch
    // first.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    const engine::Vec2 middle(scene->getContentSize().width / 2, scene->getContentSize().height / 2);
    // One tap falls in the fade-in, the other a second into the scroll.
    for (const double before : {0.1, KOLabout::kFadeSeconds + 1.0}) {
        KOLabout::create();
        KOLabout* layer = about();
        ASSERT_NE(layer, nullptr);
        frames().runFor(before);
        touches.tap(middle);
        // Checked before another frame is run, so the label must vanish with the tap itself and
        // not with the fade-out.
        EXPECT_FALSE(layer->getLabel()->isVisible()) << before;
        frames().runFor(KOLabout::kFadeSeconds + 0.1);
        // Asks the scene again instead of reading the old pointer, since nothing here retains the
        // layer and it may be gone.
        EXPECT_EQ(about(), nullptr) << before;
    }
    EXPECT_EQ(below, 0);
    // The listener holds a reference to a local variable, so it must be taken off before the test
    // returns.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// --- the language window -------------------------------------------------------------------

class LanguageTest : public SettingsEnv {
protected:
    // Passes a null window on, so that each test can report the failed creation itself.
    SettingLanguageUI* open() {
        SettingLanguageUI* w = SettingLanguageUI::create();
        if (w != nullptr) w->addAtSceneCenter(false, true);
        return w;
    }
    // Writes the entries as keys in list order with a star on the selected one, such as {"de",
    // "en*"}, so one comparison covers content, order and selection.
    static std::vector<std::string> keys(const SettingLanguageUI* w) {
        std::vector<std::string> out;
        for (const LanguageSt& e : w->getEntries()) out.push_back(e.lgkey + (e.selected ? "*" : ""));
        return out;
    }
    static LanguageSt entry(const std::string& key, bool selected = false) {
        return LanguageSt{"flag_" + key + ".png", key, selected, 0};
    }
    // A table of n visible languages, l0 to l(n-1), whose sort values equal their index. They
    // share one flag, so a single image serves any count.
    static std::string manyLanguages(int n) {
        std::string rows = "[";
        for (int i = 0; i < n; ++i) {
            rows += std::string(i ? "," : "") + R"({"lgkey":"l)" + std::to_string(i) + R"(","icon":"flag_en.png","show":1,"sort":)" +
                    std::to_string(i) + "}";
        }
        return rows + "]";
    }
};

TEST_F(LanguageTest, AHiddenLanguageIsListedOnlyWhileChosenAndEntriesFollowSort) {
    struct Row {
        const char* chosen;
        std::vector<std::string> listed;
    };
    // The middle case chooses the hidden language xx, which is then listed and selected; the last
    // chooses nothing, so no entry gets a star.
    const Row rows[] = {
        {"en", {"de", "en*"}},
        {"xx", {"de", "en", "xx*"}},
        {"", {"de", "en"}},
    };
    for (const Row& row : rows) {
        settings(true, true, row.chosen);
        SettingLanguageUI* w = open();
        ASSERT_NE(w, nullptr) << row.chosen;
        EXPECT_EQ(keys(w), row.listed) << row.chosen;
        w->removeWindowFromParent();
        frames().runFor(0.5);
    }
}

TEST_F(LanguageTest, RowsMissingKeysOrOfWrongKindsListWhatTheyCan) {
    struct Row {
        const char* what;
        const char* table;
        std::vector<std::string> listed;
    };
    // The cases depend on their order: the second expects the list that the first one loaded,
    // because its own table is refused whole. In the first, en has no "show" member but is the
    // chosen language, and the row without a key is listed under an empty one.
    const Row rows[] = {
        // Missing members read as their defaults; a missing icon frame leaves the icon empty.
        {"missing keys", R"([{"lgkey":"en"},{"lgkey":"fr","icon":"flag_nowhere.png","sort":0,"show":1},{"icon":"flag_de.png","show":1}])",
         {"en*", "", "fr"}},
        // The codec refuses a table with a member of the wrong kind; the list already held stays.
        {"wrong kinds", R"([{"lgkey":"fr","show":"yes"},"junk"])", {"en*", "", "fr"}},
    };
    for (const Row& row : rows) {
        languages(row.table);
        settings(true, true, "en");
        SettingLanguageUI* w = open();
        ASSERT_NE(w, nullptr) << row.what;
        EXPECT_EQ(keys(w), row.listed) << row.what;
        auto* table = dynamic_cast<TableViewPet*>(w->getContent()->getChildByName(SettingLanguageUI::kTableName));
        ASSERT_NE(table, nullptr);
        // A row must still be made although flag_nowhere.png has no frame.
        EXPECT_NE(table->cellAtIndex(0), nullptr) << row.what;
        w->removeWindowFromParent();
        frames().runFor(0.5);
    }
}

TEST_F(LanguageTest, RowsOfThreeWithTheirCellSizesAndScrollingFromFifteen) {
    // Both counts fill five rows of three (14 leaves one place free), yet scrolling starts at 15,
    // so it follows the number of languages and not the number of rows.
    for (const int n : {14, 15}) {
        languages(manyLanguages(n));
        SettingLanguageUI* w = open();
        ASSERT_NE(w, nullptr);
        auto* table = dynamic_cast<TableViewPet*>(w->getContent()->getChildByName(SettingLanguageUI::kTableName));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(w->numberOfCellsInTableView(table), n == 14 ? 5 : 5);
        // The first row is 12 points lower than the others; five rows come to 76 + 4 * 88 = 428
        // points.
        EXPECT_EQ(w->tableCellSizeForIndex(table, 0), engine::Size(628, 76));
        EXPECT_EQ(w->tableCellSizeForIndex(table, 1), engine::Size(628, 88));
        EXPECT_EQ(w->tableCellSizeForIndex(table, 4), engine::Size(628, 88));
        EXPECT_EQ(table->isTouchEnabled(), n == 15) << n;
        // The first row is made with the first three entries in sort order.
        engine::TableViewCell* row = table->cellAtIndex(0);
        ASSERT_NE(row, nullptr);
        auto* inner = dynamic_cast<LanguageBtnCell*>(row->getChildByName(SettingLanguageUI::kRowName));
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getPosition(), engine::Vec2(5, 5));
        ASSERT_NE(dynamic_cast<LanguageBtn*>(inner->getChildByTag(2)), nullptr);
        // Tags count the places in a row from 0, so tag 2 is the third button. Ordered by the text
        // of the key, l10 would stand here instead of l2.
        EXPECT_EQ(static_cast<LanguageBtn*>(inner->getChildByTag(2))->getEntry().lgkey, "l2");
        w->removeWindowFromParent();
        frames().runFor(0.5);
    }
    // One language more than five full rows hold opens a sixth row.
    languages(manyLanguages(16));
    SettingLanguageUI* w = open();
    ASSERT_NE(w, nullptr);
    auto* table = dynamic_cast<TableViewPet*>(w->getContent()->getChildByName(SettingLanguageUI::kTableName));
    EXPECT_EQ(w->numberOfCellsInTableView(table), 6);
    w->removeWindowFromParent();
    frames().runFor(0.5);
}

TEST_F(LanguageTest, ARefreshedRowHidesAndShowsItsButtonsInTheirPlaces) {
    // A row has three places, so four entries make no cell at all.
    EXPECT_EQ(LanguageBtnCell::create({entry("a"), entry("b"), entry("c"), entry("d")}), nullptr);
    LanguageBtnCell* cell = LanguageBtnCell::create({entry("en", true), entry("de"), entry("xx")});
    ASSERT_NE(cell, nullptr);
    const float xs[] = {99, 309, 519};
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(cell->getChildByTag(k), nullptr);
        EXPECT_EQ(cell->getChildByTag(k)->getPosition(), engine::Vec2(xs[k], 32)) << k;
    }
    EXPECT_NE(cell->getChildByTag(0)->getChildByName(LanguageBtn::kTickName), nullptr);

    // With one entry for three places, the spare buttons are hidden and not removed, which lets a
    // later update show them again. The first button changes from en to de and keeps its tick as a
    // hidden child.
    cell->updateCell({entry("de")});
    EXPECT_TRUE(cell->getChildByTag(0)->isVisible());
    EXPECT_FALSE(cell->getChildByTag(1)->isVisible());
    EXPECT_FALSE(cell->getChildByTag(2)->isVisible());
    EXPECT_FALSE(cell->getChildByTag(0)->getChildByName(LanguageBtn::kTickName)->isVisible());
    EXPECT_EQ(static_cast<LanguageBtn*>(cell->getChildByTag(0))->getEntry().lgkey, "de");

    // Fills the row again with the selection in the middle: the two hidden buttons must return to
    // their old positions, and a button that was never selected before must now show a tick.
    cell->updateCell({entry("xx"), entry("en", true), entry("de")});
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(cell->getChildByTag(k)->isVisible()) << k;
        EXPECT_EQ(cell->getChildByTag(k)->getPosition(), engine::Vec2(xs[k], 32)) << k;
    }
    EXPECT_EQ(static_cast<LanguageBtn*>(cell->getChildByTag(1))->getEntry().lgkey, "en");
    EXPECT_NE(cell->getChildByTag(1)->getChildByName(LanguageBtn::kTickName), nullptr);
    EXPECT_TRUE(cell->getChildByTag(1)->getChildByName(LanguageBtn::kTickName)->isVisible());
}

TEST_F(LanguageTest, TheSelectedLanguageOpensNoDialogAndCancelKeepsTheSettings) {
    scene->addChild(LanguageBtnCell::create({entry("en", true), entry("de")}));
    // The cell just added is the scene's last child.
    auto* cell = dynamic_cast<LanguageBtnCell*>(scene->getChildren().back());
    ASSERT_NE(cell, nullptr);
    // Taken before any button is pressed, so that the comparison at the end would show any write
    // made on the way.
    const std::string before = storedSettings();
    // Calls the button's handler directly, without a touch; the dialog's own buttons are tapped
    // for real further down.
    cell->languageBtnBack(static_cast<BaseButton*>(cell->getChildByTag(0)));
    EXPECT_EQ(cell->getDialog(), nullptr);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);

    cell->languageBtnBack(static_cast<BaseButton*>(cell->getChildByTag(1)));
    CommonDialog* dialog = cell->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), LanguageBtnCell::kDialogName);
    EXPECT_EQ(dialog->getRightButton()->getTag(), 1);
    // Gives the dialog time to open before the tap, and the next wait gives it time to close.
    frames().runFor(0.5);
    touches.tap(engine::test::Touches::centreOf(dialog->getLeftButton()));
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    EXPECT_EQ(storedSettings(), before);
    EXPECT_EQ(ScDataManager::getInstance()->getSettingScLanguageKey(), "en");
}

TEST_F(LanguageTest, OkClosesEverythingDropsTheFontTexturesStoresTheKeyAndRestartsAtTheLogo) {
    fixtures().png("res/language/en.lproj/normalFonts.png", 8, 8);
    fixtures().png("res/language/en.lproj/shadowFonts.png", 8, 8);
    fixtures().png(LogoScene::kLogoFile, 16, 8);
    // The new language brings its own fonts, which the logo scene loads in their place.
    fixtures().fnt("res/language/de.lproj/normalFonts.fnt", 40, 20);
    fixtures().fnt("res/language/de.lproj/shadowFonts.fnt", 40, 20);
    fixtures().png("res/language/de.lproj/normalFonts.png", 8, 8);
    fixtures().png("res/language/de.lproj/shadowFonts.png", 8, 8);
    engine::TextureCache* textures = Director::getInstance()->getTextureCache();
    // The old fonts must really be in the cache first; otherwise the later checks that they are
    // gone would pass without anything having been dropped.
    ASSERT_NE(textures->addImage("res/language/en.lproj/normalFonts.png"), nullptr);
    ASSERT_NE(textures->addImage("res/language/en.lproj/shadowFonts.png"), nullptr);

    // Opened so that a window stands under the dialog: the count of 0 after the tap then shows
    // that both were closed.
    SettingLanguageUI* w = open();
    ASSERT_NE(w, nullptr);
    scene->addChild(LanguageBtnCell::create({entry("en", true), entry("de")}));
    auto* cell = dynamic_cast<LanguageBtnCell*>(scene->getChildren().back());
    ASSERT_NE(cell, nullptr);
    cell->languageBtnBack(static_cast<BaseButton*>(cell->getChildByTag(1)));
    CommonDialog* dialog = cell->getDialog();
    ASSERT_NE(dialog, nullptr);
    frames().runFor(0.5);
    touches.tap(engine::test::Touches::centreOf(dialog->getRightButton()));

    // No frames are run between the tap and these checks, unlike after the cancel tap, so the
    // whole change has to happen in answer to the tap.
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    EXPECT_EQ(textures->getTextureForKey("res/language/en.lproj/normalFonts.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("res/language/en.lproj/shadowFonts.png"), nullptr);
    EXPECT_EQ(ScDataManager::getInstance()->getSettingScLanguageKey(), "de");
    // Looks for the key inside the stored text, so the other settings may hold anything; the line
    // before checks the value held in memory.
    EXPECT_NE(storedSettings().find(R"("lgkey":"de")"), std::string::npos);
    EXPECT_TRUE(scene->getChildren().empty());
    // The director has not switched yet, so the logo scene is looked for in the pending scene,
    // while the old scene has already been emptied.
    EXPECT_NE(layerOf<LogoScene>(Director::getInstance()->getPendingScene()), nullptr);
    EXPECT_NE(textures->getTextureForKey("res/language/de.lproj/normalFonts.png"), nullptr);
}

}  // namespace
}  // namespace app_test
