// Missing and malformed bitmap fonts: the fallback font, and one log line per file.
#include "engine/files/FileUtils.h"
#include "engine/text/FontCache.h"
#include "engine/text/Label.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine::test {
namespace {

class FontFallbackTest : public EngineEnv {};

TEST_F(FontFallbackTest, MissingFileMeasuresWithTheFallbackAndLogsOncePerFile) {
    Label* a = Label::createWithBMFont("res/language/en.lproj/normalFonts.fnt", "ab\xE4\xB8\xAD");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isUsingFallbackFont());
    // The system rule at size 34: 17 per ASCII glyph, 34 otherwise, lines 42.5 high.
    EXPECT_EQ(a->getContentSize(), Size(68, 42.5f));
    EXPECT_FLOAT_EQ(a->getLineHeight(), 42.5f);

    Label* b = Label::createWithBMFont("res/language/en.lproj/normalFonts.fnt", "x");
    ASSERT_NE(b, nullptr);
    b->setString("yz");
    Label* other = Label::createWithBMFont("res/language/en.lproj/titleFonts.fnt", "x");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(logs().count("normalFonts.fnt"), 1);
    EXPECT_EQ(logs().count("titleFonts.fnt"), 1);

    // Once the file arrives and the cache is purged (a language change), the real font is read.
    fixtures().fnt("res/language/en.lproj/normalFonts.fnt", 40, 20);
    FontCache::purge();
    Label* c = Label::createWithBMFont("res/language/en.lproj/normalFonts.fnt", "ab");
    EXPECT_FALSE(c->isUsingFallbackFont());
    EXPECT_EQ(c->getContentSize(), Size(40, 40));
    EXPECT_TRUE(a->isUsingFallbackFont());  // labels keep the font they measured with
    EXPECT_EQ(logs().count("normalFonts.fnt"), 1);
}

TEST_F(FontFallbackTest, AFontsNameIsResolvedAgainOnceTheSearchAnswersMayHaveChanged) {
    fixtures().installWritableFirst();
    const std::string packaged = fixtures().fnt("res/fonts/f.fnt", 40, 20);
    EXPECT_EQ(FontCache::getBMFont("res/fonts/f.fnt")->lineHeight(), 40.f);
    // A copy in the writable folder, searched first, written past the file service untold.
    std::string text = FileUtils::getInstance()->getStringFromFile(packaged);
    text.replace(text.find("lineHeight=40"), 13, "lineHeight=30");
    const std::string copy = fixtures().path("res/fonts/f.fnt", Where::Writable);
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path());
    std::ofstream(copy) << text;
    EXPECT_EQ(FontCache::getBMFont("res/fonts/f.fnt")->lineHeight(), 40.f) << "unseen until the files are said to change";
    FileUtils::getInstance()->filesChanged();
    EXPECT_EQ(FontCache::getBMFont("res/fonts/f.fnt")->lineHeight(), 30.f);
    // The search paths set again without the writable folder: the packaged font, parsed before.
    fixtures().install();
    EXPECT_EQ(FontCache::getBMFont("res/fonts/f.fnt")->lineHeight(), 40.f);
}

// The start purges twice; a purge keeps what a file parsed into while that file stays the same.
TEST_F(FontFallbackTest, AfterAPurgeAFontIsMadeAnewAndItsFileReadAgainOnlyWhenReplaced) {
    const std::string path = fixtures().fnt("res/fonts/f.fnt", 40, 20);
    const auto first = FontCache::getBMFont("res/fonts/f.fnt");
    EXPECT_EQ(first->advance(U'\u4E2D'), 0.f);
    FontCache::purge();
    const auto again = FontCache::getBMFont("res/fonts/f.fnt");
    EXPECT_NE(again, first) << "a font of its own";
    EXPECT_EQ(again->lineHeight(), 40.f);
    EXPECT_EQ(again->advance(U'A'), 20.f);
    EXPECT_EQ(again->advance(U'\u4E2D'), 0.f);
    EXPECT_EQ(logs().count("has no glyph"), 2) << "each font notes its first missing glyph";
    // Replaced as a download replaces files, by a rename, with bytes of the same length.
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    text.replace(text.find("lineHeight=40"), 13, "lineHeight=30");
    std::ofstream(path + ".new") << text;
    std::filesystem::rename(path + ".new", path);
    FontCache::purge();
    EXPECT_EQ(FontCache::getBMFont("res/fonts/f.fnt")->lineHeight(), 30.f);
}

TEST_F(FontFallbackTest, MalformedFileFallsBackWithOneLine) {
    fixtures().file("res/fonts/bad.fnt", "common lineHeight=oops\n");
    fixtures().file("res/fonts/binary.fnt", std::string("BMF\x03\x00\x01\x02", 7));
    for (int i = 0; i < 3; ++i) {
        Label* label = Label::createWithBMFont("res/fonts/bad.fnt", "ab");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(34, 42.5f));
        Label* binary = Label::createWithBMFont("res/fonts/binary.fnt", "ab");
        EXPECT_TRUE(binary->isUsingFallbackFont());
    }
    EXPECT_EQ(logs().count("malformed font file"), 2);
    Label* switched = Label::createWithSystemFont("ab", "sans", 10);
    EXPECT_FALSE(switched->setBMFontFilePath("res/fonts/bad.fnt"));
    EXPECT_EQ(switched->getLabelType(), Label::Type::BMFONT);
    EXPECT_EQ(logs().count("malformed font file"), 2);
}

}  // namespace
}  // namespace engine::test
