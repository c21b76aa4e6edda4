// TextsEnv: a test base with a fresh keeper, a chosen screen scale and writers for language tables, globals and fonts.
#pragma once

#include <string>

#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "support/harness/EngineEnv.h"

namespace texts_test {

/** Each test starts with a new keeper and the screen scale 1; both are put back afterwards. */
class TextsEnv : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        ScDataManager::destroy();
        _savedScale = ScaleFactor::getInstance()->scale;
        _savedHalf = ScaleFactor::getInstance()->halfScale;
        setScale(1.f);
    }
    void TearDown() override {
        ScDataManager::destroy();
        ScaleFactor::getInstance()->scale = _savedScale;
        ScaleFactor::getInstance()->halfScale = _savedHalf;
        EngineEnv::TearDown();
    }

    static void setScale(float s) {
        ScaleFactor::getInstance()->scale = s;
        ScaleFactor::getInstance()->halfScale = s * 0.5f;
    }
    /** The text table of a language: `members` is the inside of the "s_text" object. */
    void textTable(const std::string& lang, const std::string& members) {
        fixtures().json("res/language/" + lang + ".lproj/text.sc", "{\"s_text\":{" + members + "}}");
    }
    /** `members` is the inside of the "s_globals" object. */
    void globals(const std::string& members) {
        fixtures().json("res/sc/globals.sc", "{\"s_globals\":{" + members + "}}");
    }
    void chooseLanguage(const std::string& lang) {
        fixtures().json("res/conf/setting.sc",
                        "{\"s_setting\":{\"sound\":{\"music\":\"true\",\"effect\":\"true\"},\"language\":{\"lgkey\":\"" +
                            lang + "\"}}}");
    }
    void channel(int chid) {
        fixtures().json("res/conf/base.sc",
                        "{\"s_base\":{\"base\":{\"lsip\":\"127.0.0.1\",\"port\":1,\"chid\":" + std::to_string(chid) +
                            "}}}");
    }
    /** Both fonts of a language: every ASCII glyph `advance` wide, lines 40 high. */
    void fonts(const std::string& lang, int advance = 20) {
        fixtures().fnt("res/language/" + lang + ".lproj/normalFonts.fnt", 40, advance);
        fixtures().fnt("res/language/" + lang + ".lproj/shadowFonts.fnt", 40, advance);
    }
    /** The logo and loading stages over what the test wrote. */
    void load() {
        ScDataManager* keeper = ScDataManager::getInstance();
        keeper->loadLogoSC();
        keeper->loadLoadingSC();
    }

private:
    float _savedScale = 1.f;
    float _savedHalf = 0.5f;
};

}  // namespace texts_test
