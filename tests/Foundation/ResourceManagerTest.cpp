// Texts with their fallbacks, number variants, the "en" fallback of fonts and pictures, and search paths.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ResourceManager.h"
#include "Foundation/TextsFixture.h"
#include "UI/UiUtil.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

using texts_test::TextsEnv;

// Checks how texts, font paths, pictures, sprite frames and search paths are resolved from what a
// test has written to the fixture tree. A test writes its tables and files, picks a language,
// calls load(), and then asks the shared ResourceManager. Texts fall back from the language's
// table to the globals and then to the key itself, while fonts and pictures fall back to the "en"
// folder. Changing the language afterwards takes a further load call before lookups follow it.
class Texts : public TextsEnv {
protected:
    ResourceManager* rm() { return ResourceManager::getInstance(); }
};

struct TextCase {
    const char* name;
    std::string key;
    std::string expected;
};

TEST_F(Texts, LookupFallsBackFromTableToGlobalsToKey) {
    textTable("en", R"("TXT_A":"Alpha","TXT_SELF":"TXT_SELF","TXT_EMPTY":"","TXT_NULL":null,"TXT_NUM":5,)"
                    R"("TXT_DUP":"first","TXT_DUP":"second")");
    // These texts differ from the table's, so a result shows which of the two answered. TXT_A
    // stands in both to prove that the table is asked first.
    globals(R"("TXT_SELF":"from globals","GLOBAL_N":25,"TXT_NULL":"null falls back","TXT_NUM":"kind falls back",)"
            R"("TXT_A":"never reached")");
    load();
    // Only a missing, null or non-text value, or a text equal to its key, moves on to the globals;
    // an empty text is a valid answer. The last key is built with an explicit length of 10 (5 + 1
    // + 4 bytes), because a plain literal would end at the zero byte.
    const std::vector<TextCase> cases = {
        {"in the table", "TXT_A", "Alpha"},
        {"in neither table", "TXT_MISSING", "TXT_MISSING"},
        {"text is the key itself", "TXT_SELF", "from globals"},
        {"a global through the text lookup", "GLOBAL_N", "25"},
        {"empty text does not fall back", "TXT_EMPTY", ""},
        {"null value falls back", "TXT_NULL", "null falls back"},
        {"a non-text value falls back", "TXT_NUM", "kind falls back"},
        {"first member in document order", "TXT_DUP", "first"},
        {"key taken up to its first zero byte", std::string("TXT_A\0junk", 10), "Alpha"},
    };
    for (const auto& c : cases) EXPECT_EQ(rm()->getLocalizedStringWithKey(c.key), c.expected) << c.name;
}

TEST_F(Texts, WithoutATextTableGlobalsAndKeysStillAnswer) {
    globals(R"("GLOBAL_N":7)");
    load();
    EXPECT_EQ(rm()->getLocalizedStringWithKey("GLOBAL_N"), "7");
    EXPECT_EQ(rm()->getLocalizedStringWithKey("TXT_A"), "TXT_A");
}

TEST_F(Texts, TheChosenLanguagesTableIsRead) {
    chooseLanguage("fr");
    textTable("en", R"("TXT_A":"Alpha")");
    textTable("fr", R"("TXT_A":"Alpha en francais")");
    load();
    EXPECT_EQ(rm()->getLocalizedStringWithKey("TXT_A"), "Alpha en francais");
}

// Whatever is remembered between lookups must not outlive the table it came from. That includes
// misses: TXT_B is asked for before it exists and has to be found after the next read.
TEST_F(Texts, LookupsFollowTheTableReadLast) {
    textTable("en", R"("TXT_A":"Alpha")");
    load();
    EXPECT_EQ(rm()->getLocalizedStringWithKey("TXT_A"), "Alpha");
    EXPECT_EQ(rm()->getLocalizedStringWithKey("TXT_B"), "TXT_B");

    // The same language read again: changed and new texts are seen, dropped ones are gone.
    textTable("en", R"("TXT_B":"Beta","TXT_C":"Gamma")");
    ScDataManager::getInstance()->loadLoadingSC();
    EXPECT_EQ(rm()->getLocalizedStringWithKey("TXT_B"), "Beta");
    EXPECT_EQ(rm()->getLocalizedStringWithKey("TXT_A"), "TXT_A");

    chooseLanguage("fr");
    textTable("fr", R"("TXT_B":"Beta en francais")");
    load();
    EXPECT_EQ(rm()->getLocalizedStringWithKey("TXT_B"), "Beta en francais");
    // "TXT_C" exists in the English table only. Texts do not fall back to English the way fonts
    // and pictures do, so the key comes back.
    EXPECT_EQ(rm()->getLocalizedStringWithKey("TXT_C"), "TXT_C");

    ScDataManager::getInstance()->freeData();
    // With the data freed, a lookup still answers, with the key; loading again restores the text.
    EXPECT_EQ(rm()->getLocalizedStringWithKey("TXT_B"), "TXT_B");
    load();
    EXPECT_EQ(rm()->getLocalizedStringWithKey("TXT_B"), "Beta en francais");
}

// The number is appended to the key, so "K" with 3 finds "K3". Without such a text the plain key
// is looked up, and a key with no text at all is returned as it is. The result is the text to
// show, despite the method's name.
TEST_F(Texts, NumberVariantThenPlainKeyThenKey) {
    textTable("en", R"("K3":"three","K":"plain","ONLY":"only plain")");
    load();
    EXPECT_EQ(UiUtil::getKeyForNumber("K", 3), "three");
    EXPECT_EQ(UiUtil::getKeyForNumber("K", 4), "plain");
    EXPECT_EQ(UiUtil::getKeyForNumber("ONLY", 3), "only plain");
    EXPECT_EQ(UiUtil::getKeyForNumber("NONE", 3), "NONE");
    EXPECT_EQ(UiUtil::getKeyForNumber("K", -1), "plain");
}

struct FontCase {
    const char* name;
    std::string chosen;            // "" = no language chosen
    std::vector<std::string> has;  // languages whose folder holds the fonts
    // The language whose folder all four paths must name.
    std::string expectedLang;
};

class FontPaths : public Texts, public ::testing::WithParamInterface<FontCase> {};

// The .fnt and .png getters are checked against one folder, because a font description from one
// language with a picture from another would not match. When no language has the fonts, the "en"
// path is returned although no file is there, so a returned path does not prove that the file
// exists.
TEST_P(FontPaths, FallBackToEnglish) {
    const FontCase& c = GetParam();
    chooseLanguage(c.chosen);
    for (const auto& lang : c.has) {
        fonts(lang);
        fixtures().png("res/language/" + lang + ".lproj/normalFonts.png", 4, 4);
        fixtures().png("res/language/" + lang + ".lproj/shadowFonts.png", 4, 4);
    }
    load();
    const std::string folder = "res/language/" + c.expectedLang + ".lproj/";
    EXPECT_EQ(rm()->getBMFontFileName(), folder + "normalFonts.fnt");
    EXPECT_EQ(rm()->getBMFontFileNameByShadow(), folder + "shadowFonts.fnt");
    EXPECT_EQ(rm()->getLanguageWithN(), folder + "normalFonts.png");
    EXPECT_EQ(rm()->getLanguageWithS(), folder + "shadowFonts.png");
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores, or googletest rejects them.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontPaths,
    ::testing::Values(FontCase{"chosen_language_has_its_fonts", "fr", {"fr", "en"}, "fr"},
                      FontCase{"missing_in_the_chosen_language", "de", {"en"}, "en"},
                      FontCase{"no_language_chosen", "", {"fr", "en"}, "en"},
                      FontCase{"nowhere_the_en_path_is_used_untested", "it", {}, "en"}),
    [](const ::testing::TestParamInfo<FontCase>& p) { return std::string(p.param.name); });

// The getter returns a reference to one stored string. A caller that holds on to it sees the text
// change with a later call and has to copy it to keep the old path.
TEST_F(Texts, FontPathIsOneRememberedTextOverwrittenByEachCall) {
    fonts("en");
    fonts("fr");
    load();
    const std::string& first = rm()->getBMFontFileName();
    EXPECT_EQ(first, "res/language/en.lproj/normalFonts.fnt");
    chooseLanguage("fr");
    ScDataManager::getInstance()->loadSettingSc();
    const std::string& second = rm()->getBMFontFileName();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, "res/language/fr.lproj/normalFonts.fnt");
}

// The two getters are asked one after the other at every change, so the first must not use up the
// news of a language change and leave the second on the old folder. Going back to a language
// already seen must work as well.
TEST_F(Texts, BothFontPathsFollowEveryLanguageChangeBackAndForth) {
    fonts("en");
    fonts("fr");
    load();
    for (const std::string lang : {"en", "fr", "en", "fr"}) {
        chooseLanguage(lang);
        ScDataManager::getInstance()->loadSettingSc();
        const std::string folder = "res/language/" + lang + ".lproj/";
        EXPECT_EQ(rm()->getBMFontFileName(), folder + "normalFonts.fnt") << lang;
        EXPECT_EQ(rm()->getBMFontFileNameByShadow(), folder + "shadowFonts.fnt") << lang;
    }
}

TEST_F(Texts, OverlongLanguageKeyIsCutToTheBufferLimitAtACharacterBoundary) {
    // "res/language/" is 13 bytes; 1 + 2 x 60 more bytes pass 127, and the cut at 127 would
    // fall inside a two-byte character, so it steps back to 126.
    std::string key = "k";
    // The key is 1 + 60 x 2 = 121 bytes long, which makes 134 with the 13 bytes of the folder.
    for (int i = 0; i < 60; ++i) key += "\xc3\xa9";
    chooseLanguage(key);
    load();
    std::string cut = "res/language/k";
    // 13 + 1 + 56 x 2 = 126 bytes; a 57th character would need 128.
    for (int i = 0; i < 56; ++i) cut += "\xc3\xa9";
    ASSERT_EQ(cut.size(), 126u);
    // Nothing exists at the cut path yet, so the English path is used.
    EXPECT_EQ(rm()->getBMFontFileName(), "res/language/en.lproj/normalFonts.fnt");
    fixtures().file(cut, "a file where the cut path points");
    // The cut also drops the "/normalFonts.fnt" ending, so the path names whatever lies at the cut
    // itself. Once a file is there, the existence check succeeds and the cut path is returned.
    EXPECT_EQ(rm()->getBMFontFileName(), cut);
}

// Each picture has its own width, so the width tells which file was loaded. With channel 7 set,
// "PIC_CH" takes the text of "PIC_CH7" and so channel.png (7 wide), not plain.png (8 wide).
// "PIC_NONE" has a text, but its file is in neither folder, which gives null.
TEST_F(Texts, LocalizedPictureFromTheLanguageThenEnglish) {
    chooseLanguage("fr");
    channel(7);
    const std::string members = R"("PIC_BOTH":"both.png","PIC_EN":"en_only.png","PIC_NONE":"nowhere.png",)"
                                R"("PIC_CH":"plain.png","PIC_CH7":"channel.png")";
    textTable("fr", members);
    fixtures().png("res/language/fr.lproj/both.png", 3, 3);
    fixtures().png("res/language/en.lproj/both.png", 5, 5);
    fixtures().png("res/language/en.lproj/en_only.png", 6, 6);
    fixtures().png("res/language/fr.lproj/channel.png", 7, 7);
    fixtures().png("res/language/fr.lproj/plain.png", 8, 8);
    load();

    struct PictureCase {
        const char* key;
        float width;  // 0 = null
    };
    for (const PictureCase& c : std::vector<PictureCase>{{"PIC_BOTH", 3}, {"PIC_EN", 6}, {"PIC_CH", 7}, {"PIC_NONE", 0}}) {
        engine::Sprite* sprite = rm()->getLocalizedImageNameWithKey(c.key);
        if (c.width == 0) {
            EXPECT_EQ(sprite, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(sprite, nullptr) << c.key;
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, c.width) << c.key;
        // The sprite comes unattached; the caller adds it to a scene.
        EXPECT_EQ(sprite->getParent(), nullptr);
    }
}

TEST_F(Texts, PictureKeyWithoutTextTouchesNoFile) {
    load();
    // Drops what load() may have logged, so that the check below sees the lookup alone.
    logs().clear();
    EXPECT_EQ(rm()->getLocalizedImageNameWithKey("PIC_UNKNOWN"), nullptr);
    EXPECT_TRUE(logs().lines().empty());
}

TEST_F(Texts, FrameGivesASpriteOrNull) {
    fixtures().sheet("res/ui/f.plist", {{"a.png", 10, 12}}, engine::Size(32, 32));
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/f.plist");
    engine::Sprite* sprite = rm()->getFrame("a.png");
    ASSERT_NE(sprite, nullptr);
    // 12 is the frame's own height; the whole sheet is 32 high.
    EXPECT_FLOAT_EQ(sprite->getContentSize().height, 12.f);
    EXPECT_EQ(rm()->getFrame("b.png"), nullptr);
}

TEST_F(Texts, SearchPathAddsWritableCopyBeforePackagedFolder) {
    auto* files = engine::FileUtils::getInstance();
    const std::size_t before = files->getSearchPaths().size();
    rm()->addSearchPath("res/pets/cat");
    const std::vector<std::string> paths = files->getSearchPaths();
    // One call adds two entries, after the ones already there. The writable one comes first
    // because the search takes the first match.
    ASSERT_EQ(paths.size(), before + 2);
    EXPECT_EQ(paths[before], fixtures().writablePath() + "res/pets/cat/");
    EXPECT_EQ(paths[before + 1], fixtures().packagedRoot() + "res/pets/cat/");

    fixtures().file("res/pets/cat/walk.txt", "packaged");
    EXPECT_EQ(files->getStringFromFile("walk.txt"), "packaged");
    fixtures().file("res/pets/cat/walk.txt", "downloaded", engine::test::Where::Writable);
    // The same name was just resolved to the packaged file, so an earlier result must not hide a
    // copy that arrives later.
    EXPECT_EQ(files->getStringFromFile("walk.txt"), "downloaded");
}

}  // namespace
