// Settings-window test fixture: the window kit with a text table, a language table, the settings table, the home music and the player's account.
#pragma once

#include <string>

#include "App/Bridges/PetSoundManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/AccountManager.h"
#include "Model/ZQAccount.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/harness/Slurp.h"
#include "support/ui/WindowFixture.h"

namespace app_test {

// Every file a settings window reads is written by SetUp; tests then change single tables through
// languages() and settings() before they open a window.
class SettingsEnv : public ui_test::WindowKitTest {
protected:
    void SetUp() override {
        WindowKitTest::SetUp();
        // Written before languages() below, which is what loads the start-up tables. `<$1>` and
        // `<$2>` mark where values are put in.
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{
            "TXT_ABOUT_US":"Made for <$1> version <$2>",
            "TXT_GAME_NAME":"Tarn Pets",
            "TXT_SNS_SHARE_TEXT":"Join me with <$1>!",
            "TXT_BASE_ON":"On","TXT_BASE_OFF":"Off"}})");
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["button_click,click.mp3","home_music,home.mp3"]}})");
        fixtures().file("res/music/home.mp3", "mp3");
        // Three kinds of row: "de" sorts before "en" though listed after it, and "xx" has show 0.
        languages(R"([{"lgkey":"en","icon":"flag_en.png","show":1,"sort":2},
                      {"lgkey":"de","icon":"flag_de.png","show":1,"sort":1},
                      {"lgkey":"xx","icon":"flag_xx.png","show":0,"sort":3}])");
        settings(true, true, "en");
        // The flags differ in width, 40, 41 and 42, so a test can tell by size which one is shown.
        const std::string sheet = fixtures().sheet("res/ui/flags.plist",
                                                   {{"flag_en.png", 40, 30}, {"flag_de.png", 41, 30}, {"flag_xx.png", 42, 30},
                                                    {"icon_skill_selected.png", 16, 16},
                                                    {"separator_background01.png", 2, 100},
                                                    {"9sprites_editbox01_background.png", 9, 9},
                                                    {"button_style_revtrape_small.png", 20, 20},
                                                    {"icon_info.png", 10, 10}},
                                                   engine::Size(512, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        AccountManager::getInstance();
        // Drops a sound manager left by an earlier test, so that the next use creates one with
        // this test's tables and settings in place.
        PetSoundManager::destroyInstance();
    }

    /** Writes the language table and reloads the start-up tables. */
    void languages(const std::string& rows) {
        // In the writable folder: the start-up check keeps a stored choice only with a downloaded list.
        fixtures().json("res/sc/language.sc", R"({"s_language":{"language":)" + rows + "}}", engine::test::Where::Writable);
        // The keeper holds what it read before, so a rewritten file counts only after these loads.
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
    }
    /** Writes the writable settings table and reads it back. */
    void settings(bool music, bool effect, const std::string& key) {
        // The switches are written as quoted text, `"music":"true"`, not as JSON booleans. The key
        // goes in unescaped, so it must hold no quotes.
        fixtures().json("res/conf/setting.sc",
                        std::string(R"({"s_setting":{"sound":{"music":")") + (music ? "true" : "false") +
                            R"(","effect":")" + (effect ? "true" : "false") + R"("},"language":{"lgkey":")" + key +
                            R"("}}})",
                        engine::test::Where::Writable);
        ScDataManager::getInstance()->loadSettingSc();
    }
    // Reads the file itself, not the keeper's memory, so a test sees what was really stored.
    static std::string storedSettings() { return engine::test::slurp(ScDataManager::writableSettingPath()); }
};

}  // namespace app_test
