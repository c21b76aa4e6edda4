// Global values as text, integer and list; the settings table with its atomic save; the start-up language check.
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "support/harness/ScopedFileSizeLimit.h"
#include "support/harness/Slurp.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Foundation/KeeperFixture.h"
#include "Foundation/ScaleFactor.h"
#include "UI/UiUtil.h"
#include "engine/files/UserDefault.h"

namespace keeper_test {
namespace {

using engine::test::slurp;


class Globals : public KeeperTest {
protected:
    void SetUp() override {
        KeeperTest::SetUp();
        // G_LIST is text that holds a list, while G_ARRAY is a real JSON array; the readers treat
        // them differently. G_DEEP puts 400000 nested brackets between 7 and 8 inside a string, so
        // the outer file parses easily and only the list reader meets the depth.
        json("res/sc/globals.sc", R"({"s_globals":{
            "G_INT":25, "G_STR":"abc", "G_MIXED":[1,"a",2.5], "G_EMPTY":[], "G_ONE":[7],
            "G_REAL":1.5, "G_BOOL":true, "G_OBJ":{}, "G_BIG":4294967296, "G_NULL":null,
            "G_NUMTEXT":"12abc", "G_NEG":"  -7x", "G_HUGE":"99999999999",
            "G_LIST":"[3,4]", "G_ARRAY":[3,4], "G_COMMAS":"3,4", "G_ODD":"[3,\"x\",5]",
            "G_KINDS":"[1,\"2\",2.5,null,[4],{},true,-6,2147483648]",
            "G_DEEP":"[7,)" + std::string(400000, '[') + std::string(400000, ']') + R"(,8]"}})");
        keeper().loadLoadingSC();
    }
};

TEST_F(Globals, RenderAsTextExactlyAsTheCasesState) {
    // Integers, strings and arrays are rendered; everything else gives back its own key. That
    // includes G_BIG, which is 2 to the power 32 and does not fit an int. In G_MIXED the real 2.5
    // adds no text but its comma stays, hence the trailing comma in [1,a,].
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"G_INT", "25"},       {"G_STR", "abc"},   {"G_MIXED", "[1,a,]"}, {"G_EMPTY", "[]"},
        {"G_ONE", "[7]"},      {"G_REAL", "G_REAL"}, {"G_BOOL", "G_BOOL"}, {"G_OBJ", "G_OBJ"},
        {"G_BIG", "G_BIG"},    {"G_NULL", "G_NULL"}, {"G_ABSENT", "G_ABSENT"},
    };
    for (const auto& c : cases) EXPECT_EQ(keeper().getGlobalValueByKey(c.key), c.text) << c.key;
    EXPECT_TRUE(keeper().getGlobalSc().IsObject());
}

TEST_F(Globals, ConvertToIntegersAndLists) {
    // The integer is read from the start of the rendered text: leading blanks and a sign are
    // accepted and reading stops at the first other character, so "  -7x" gives -7. Text without
    // leading digits gives 0, and a number too large is held at INT_MAX.
    const struct {
        const char* key;
        int value;
    } ints[] = {{"G_INT", 25}, {"G_NUMTEXT", 12}, {"G_NEG", -7}, {"G_STR", 0}, {"G_ABSENT", 0}, {"G_HUGE", INT_MAX},
                // No value, or one of another kind, reads as its key: a key of digits gives them.
                {"G_REAL", 0}, {"4096", 4096}, {"G_ONE", 0}};
    for (const auto& c : ints) EXPECT_EQ(ScDataManager::getGlobalValueByKeyForInt(c.key), c.value) << c.key;

    // Lists come only from string values that contain a bracketed list, so the real array G_ARRAY
    // and the bare "3,4" both give nothing. G_KINDS keeps just 1 and -6: the quoted 2, the real,
    // the nested values and 2147483648, one above INT_MAX, are skipped. G_DEEP must still reach
    // the 8 after the nesting.
    const struct {
        const char* key;
        std::vector<int> list;
    } lists[] = {{"G_LIST", {3, 4}}, {"G_ARRAY", {}},     {"G_COMMAS", {}}, {"G_ABSENT", {}},
                 {"G_ODD", {3, 5}},   {"G_KINDS", {1, -6}}, {"G_DEEP", {7, 8}}};
    for (const auto& c : lists) EXPECT_EQ(keeper().getGlobalValueByKeyForVector(c.key), c.list) << c.key;
    // One rule for elements that are no int: the list reader's (skipped).
    EXPECT_EQ(keeper().getGlobalValueByKeyForVector("G_KINDS"),
              UiUtil::parseSeparatedByString(keeper().getGlobalValueByKey("G_KINDS")));
}

TEST_F(Globals, AKeptIntegerFollowsEveryChangeOfTheGlobals) {
    // Both objects are static and outlive every data set and keeper in this test, so a value
    // remembered from an earlier state would show up as a wrong result in a later step.
    static const ScDataManager::CachedGlobalInt kept("G_INT");
    static const ScDataManager::CachedGlobalInt text("G_NUMTEXT");
    EXPECT_EQ(kept.get(), 25);
    EXPECT_EQ(text.get(), 12);
    // The file is written before the old data is freed and loaded again, so the same keeper ends
    // up with the new globals.
    const auto reload = [this](const std::string& globals) {
        json("res/sc/globals.sc", globals);
        keeper().freeData();
        keeper().loadLoadingSC();
    };
    // The steps build on each other and must keep their order. Without data a global reads as its
    // key, which has no leading digits, so the expected integer is 0. The third table leaves out
    // G_NUMTEXT, so the -3 from the step before must not linger.
    const struct {
        const char* why;
        std::function<void()> change;
        int intValue;
        int textValue;
    } steps[] = {
        {"the data set freed", [this] { keeper().freeData(); }, 0, 0},
        {"other globals loaded", [&] { reload(R"({"s_globals":{"G_INT":"40x","G_NUMTEXT":-3}})"); }, 40, -3},
        {"a new keeper", [&] {
             json("res/sc/globals.sc", R"({"s_globals":{"G_INT":7}})");
             ScDataManager::destroy();
             keeper().loadLoadingSC();
         }, 7, 0},
        {"a keeper gone", [] { ScDataManager::destroy(); }, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.why);
        step.change();
        EXPECT_EQ(kept.get(), step.intValue);
        EXPECT_EQ(text.get(), step.textValue);
        // The kept value must also agree with a fresh lookup, which ties the two ways of reading
        // together and not only to the numbers in the table.
        EXPECT_EQ(kept.get(), ScDataManager::getGlobalValueByKeyForInt("G_INT"));
    }
}

TEST_F(KeeperTest, GlobalsNotLoadedRenderTheKey) {
    // Before any load the three readers behave as they do for an absent key: the key itself, 0 and
    // an empty list.
    EXPECT_EQ(keeper().getGlobalValueByKey("GLOBAL_X"), "GLOBAL_X");
    EXPECT_EQ(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_X"), 0);
    EXPECT_TRUE(keeper().getGlobalValueByKeyForVector("GLOBAL_X").empty());
}

// The sound switches are the strings "true" and "false", not JSON booleans. The text is already in
// the compact form the setters write, so tests can compare saved files byte for byte.
constexpr const char* kPackagedSetting =
    R"({"s_setting":{"sound":{"music":"true","effect":"false"},"language":{"lgkey":"de"}}})";

TEST_F(KeeperTest, SettingLeavesReadOnlyTheExactTextTrue) {
    // Neither "TRUE" nor the boolean true counts as on. A sound entry that is an array, a numeric
    // lgkey and a file that is not JSON all fall back to off and an empty key.
    const struct {
        const char* text;
        bool music, effect;
        const char* key;
    } cases[] = {
        {kPackagedSetting, true, false, "de"},
        {R"({"s_setting":{"sound":{"music":"TRUE","effect":true}}})", false, false, ""},
        {R"({"s_setting":{"sound":[],"language":{"lgkey":5}}})", false, false, ""},
        {"not json", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        json("res/conf/setting.sc", c.text);
        // The same keeper loads each case in turn, so the table of the case before must be
        // replaced completely, even when the new file can't be parsed.
        keeper().loadSettingSc();
        EXPECT_EQ(keeper().getMusic(), c.music);
        EXPECT_EQ(keeper().getEffect(), c.effect);
        EXPECT_EQ(keeper().getSettingScLanguageKey(), c.key);
    }
}

TEST_F(KeeperTest, SettersWriteTheWholeTableCompactToTheWritableFolder) {
    json("res/conf/setting.sc", kPackagedSetting);
    keeper().loadSettingSc();
    // A setter saves at once, with no separate save call. The packaged file is only the source;
    // the result goes to the same relative path in the writable folder.
    keeper().setMusic(false);
    const std::string path = fixtures().writablePath() + "res/conf/setting.sc";
    EXPECT_EQ(slurp(path), R"({"s_setting":{"sound":{"music":"false","effect":"false"},"language":{"lgkey":"de"}}})");
    keeper().setEffect(true);
    keeper().setSettingScLanguageKey("fr");
    EXPECT_EQ(slurp(path), R"({"s_setting":{"sound":{"music":"false","effect":"true"},"language":{"lgkey":"fr"}}})");

    // The writable table now wins over the packaged one for every later read.
    ScDataManager::destroy();
    keeper().loadSettingSc();
    EXPECT_FALSE(keeper().getMusic());
    EXPECT_TRUE(keeper().getEffect());
    EXPECT_EQ(keeper().getSettingScLanguageKey(), "fr");
}

TEST_F(KeeperTest, SettersOnAMissingTableStillSaveTheirLeaf) {
    keeper().loadSettingSc();
    // With no settings file at all, the setter creates the s_setting and sound levels it needs. It
    // adds only its own leaf, so no effect or language entry appears in the saved text.
    keeper().setMusic(true);
    EXPECT_TRUE(keeper().getMusic());
    EXPECT_EQ(slurp(fixtures().writablePath() + "res/conf/setting.sc"), R"({"s_setting":{"sound":{"music":"true"}}})");
}


TEST_F(KeeperTest, AFailedSaveLeavesThePreviousTableWholeOnDiskAndInMemory) {
    // The table is placed directly at the path the setter saves to, so there is an earlier file
    // that a broken write could damage.
    const std::string path =
        fixtures().json("res/conf/setting.sc", kPackagedSetting, Where::Writable);
    keeper().loadSettingSc();
    {
        // The new table is longer than 20 bytes, so the write breaks off after part of it.
        engine::test::ScopedFileSizeLimit limit(20);
        keeper().setSettingScLanguageKey("a-language-key-long-enough");
        // The 200 blanks also exceed the limit, which checks that saveJson reports the failure to
        // its caller.
        EXPECT_FALSE(keeper().saveJson(std::string(200, ' '), path));
    }
    EXPECT_EQ(slurp(path), kPackagedSetting);
    // The new key must be taken back in memory when the save fails; otherwise the running game and
    // the next start would disagree on the language.
    EXPECT_EQ(keeper().getSettingScLanguageKey(), "de");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fixtures().writablePath() + "res/conf")) {
        names.push_back(e.path().filename().string());
    }
    // Listing the folder proves that the broken write left no partial file beside the table.
    EXPECT_EQ(names, std::vector<std::string>{"setting.sc"});
}

// Gives 0 when nothing is at the path. In the "removed" case the inode before the save is
// therefore 0, and a different value afterwards shows that a file exists again.
unsigned long long inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A save of an unchanged table leaves the file the last save flushed; any other file or other
// bytes at the path since (removed, replaced by a rename, rewritten in place) get the table
// written again.
TEST_F(KeeperTest, SavingAnUnchangedTableAgainWritesOnlyWhenTheFileIsNotTheOneSaved) {
    json("res/conf/setting.sc", kPackagedSetting);
    keeper().loadSettingSc();
    const std::string path = fixtures().writablePath() + "res/conf/setting.sc";
    const std::string expected = R"({"s_setting":{"sound":{"music":"true","effect":"false"},"language":{"lgkey":"en"}}})";
    keeper().setSettingScLanguageKey("en");
    ASSERT_EQ(slurp(path), expected);
    const unsigned long long saved = inodeOf(path);
    // Setting the same key again leaves the table unchanged. An equal inode shows that no new file
    // was put in place of the saved one, which comparing the bytes alone could not show.
    keeper().setSettingScLanguageKey("en");
    EXPECT_EQ(inodeOf(path), saved);
    EXPECT_EQ(slurp(path), expected);

    const struct {
        const char* label;
        std::function<void()> disturb;
    } cases[] = {
        {"removed", [&] { std::filesystem::remove(path); }},
        {"replaced by the same bytes",
         [&] {
             // The copy is written under another name and renamed over the table, so the content
             // matches and only the identity of the file differs.
             FILE* f = std::fopen((path + ".other").c_str(), "wb");
             ASSERT_NE(f, nullptr);
             std::fputs(expected.c_str(), f);
             std::fclose(f);
             std::filesystem::rename(path + ".other", path);
         }},
        {"rewritten in place",
         [&] {
             // Mode r+b keeps the inode and does not shorten the file: the 16 bytes overwrite the
             // beginning and the old tail remains. Neither inode nor size gives this change away.
             FILE* f = std::fopen(path.c_str(), "r+b");
             ASSERT_NE(f, nullptr);
             std::fputs("{\"s_setting\":{}}", f);
             std::fclose(f);
         }},
    };
    for (const auto& c : cases) {
        c.disturb();
        // Taken after the disturbance, so the comparison below shows that the save itself put a
        // new file there, also when the file had been rewritten in place.
        const unsigned long long before = inodeOf(path);
        keeper().setSettingScLanguageKey("en");
        EXPECT_EQ(slurp(path), expected) << c.label;
        EXPECT_NE(inodeOf(path), before) << c.label;
        EXPECT_EQ(keeper().getSettingScLanguageKey(), "en") << c.label;
    }
}

TEST_F(KeeperTest, FirstStartWritesATableWithoutALanguageAndReadsEnglish) {
    json("res/conf/setting.sc", kPackagedSetting);
    json("res/sc/language.sc", R"({"s_language":{"language":[{"lgkey":"de"},{"lgkey":"en"}]}})");
    json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_HI":"Hello"}})");
    json("res/language/de.lproj/text.sc", R"({"s_text":{"TXT_HI":"Hallo"}})");
    keeper().loadLogoSC();
    // LogoCheck runs between the two loads because it settles the language that loadLoadingSC then
    // uses for the texts. With no writable table yet, the packaged "de" is cleared and the English
    // text is loaded, although German is in the list.
    keeper().LogoCheck();
    EXPECT_EQ(slurp(fixtures().writablePath() + "res/conf/setting.sc"),
              R"({"s_setting":{"sound":{"music":"true","effect":"false"},"language":{"lgkey":""}}})");
    keeper().loadLoadingSC();
    EXPECT_STREQ(keeper().getTextSC()["TXT_HI"].GetString(), "Hello");
}

TEST_F(KeeperTest, StoredLanguageIsKeptOnlyWhenTheDownloadedListKnowsIt) {
    // Only the language is stored here; the sound entries are absent and play no part in the
    // check.
    const char* stored = R"({"s_setting":{"language":{"lgkey":"de"}}})";
    const struct {
        const char* downloadedList;  // null: no list was ever downloaded
        const char* keyAfter;
        const char* defaultAfter;
    } cases[] = {
        {R"({"s_language":{"language":[{"lgkey":"de"}]}})", "de", "de"},
        {R"({"s_language":{"language":[{"lgkey":"fr"}]}})", "", "en"},
        // Kept as stated: the packaged list knows "de", yet without a download the choice is dropped.
        {nullptr, "", "en"},
    };
    json("res/sc/language.sc", R"({"s_language":{"language":[{"lgkey":"de"}]}})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downloadedList ? c.downloadedList : "none");
        // Clears the list left by the previous case. On the first pass there is none, and remove
        // then just returns false.
        std::filesystem::remove(fixtures().writablePath() + "res/sc/language.sc");
        if (c.downloadedList != nullptr) json("res/sc/language.sc", c.downloadedList, Where::Writable);
        json("res/conf/setting.sc", stored, Where::Writable);
        // A new keeper forces both files to be read again, as at a real start.
        ScDataManager::destroy();
        keeper().loadLogoSC();
        keeper().LogoCheck();
        EXPECT_EQ(keeper().getSettingScLanguageKey(), c.keyAfter);
        EXPECT_EQ(keeper().getDefaultLanguageKey(), c.defaultAfter);
    }
}

TEST_F(KeeperTest, DeviceLanguageAndRoomTakeTheLastMatchingRow) {
    // Device codes are compared without regard to case. "ES" matches the first two rows and the
    // later one wins, giving es2; "es-MX" matches only the first. The third row has no language
    // list, so it can't match a device code, but it does replace room 5 with 6 for es2.
    json("res/sc/language.sc", R"({"s_language":{"language":[
        {"lgkey":"es","language":["es","ES-mx"],"rmid":4},
        {"lgkey":"es2","language":["Es"],"rmid":5},
        {"lgkey":"es2","rmid":6}]}})");
    keeper().loadLogoSC();
    EXPECT_EQ(keeper().check_DeviceLanguageIsLanguageSC("ES"), "es2");
    EXPECT_EQ(keeper().check_DeviceLanguageIsLanguageSC("es-MX"), "es");
    EXPECT_EQ(keeper().check_DeviceLanguageIsLanguageSC("pt"), "");
    EXPECT_EQ(keeper().getLanguageRmidByLgkey("es2"), 6);
    EXPECT_EQ(keeper().getLanguageRmidByLgkey("es"), 4);
    EXPECT_EQ(keeper().getLanguageRmidByLgkey("pt"), -1);
    EXPECT_TRUE(keeper().check_lgKeyIsLanguageSC("es"));
    // Unlike device codes, an lgkey must match in exact case.
    EXPECT_FALSE(keeper().check_lgKeyIsLanguageSC("ES"));
}

TEST_F(KeeperTest, LastChatRoomIsStoredAndFlushedAtOnce) {
    EXPECT_EQ(keeper().getChatlastrmid(), 0);
    keeper().setChatLastrmid(17);
    // The file is read without any flush by the test, so the setter must have written it itself,
    // and as a number, not as text.
    EXPECT_NE(slurp(fixtures().writablePath() + "UserDefault.json").find("\"setting_lastrmid\":17"), std::string::npos);
    // Destroying the instance drops its values in memory, so the 17 read next has to come from the
    // file.
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(keeper().getChatlastrmid(), 17);
}

TEST_F(KeeperTest, ButtonSizesAreTheControlTextsTimesTheScreenScale) {
    json("res/conf/controlConf.sc",
         R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_166X64":"166,64","BUTTON_SIZE_138X47":"138,47"}}})");
    keeper().loadLogoSC();
    ScaleFactor* scale = ScaleFactor::getInstance();
    // The scale belongs to a shared instance, so it is put back at the end for later tests. The
    // checks in between are EXPECT, which lets a failure still reach that line.
    const float before = scale->scale;
    scale->scale = 2.0f;
    // The text "166,64" is split into width and height and each is multiplied by the scale: 166
    // times 2 is 332 and 64 times 2 is 128.
    EXPECT_EQ(keeper().getButtonSize_166X64(), engine::Size(332, 128));
    EXPECT_EQ(keeper().getButtonSize_138X47(), engine::Size(276, 94));
    scale->scale = before;
}

TEST_F(KeeperTest, RunTimeValuesStartEmptyAndSurviveFreeDataButNotARestart) {
    EXPECT_FALSE(keeper().getLanguageDownOk());
    EXPECT_EQ(keeper().getSession(), "");
    EXPECT_TRUE(keeper().getPetDownUrl().empty());
    keeper().setSession("s-1");
    keeper().setUid(42);
    keeper().setChatip("127.0.0.1");
    keeper().setChatPort(9000);
    keeper().setLanguageDownOk(true);
    // freeData drops the loaded tables but must leave the session, the user id, the chat address
    // and the download flag alone, as these were set at run time and can't be reloaded from a
    // file.
    keeper().freeData();
    EXPECT_EQ(keeper().getSession(), "s-1");
    EXPECT_EQ(keeper().getUid(), 42);
    EXPECT_EQ(keeper().getChatip(), "127.0.0.1");
    EXPECT_EQ(keeper().getChatPort(), 9000);
    EXPECT_TRUE(keeper().getLanguageDownOk());
    // Only destroying the keeper resets them, and the next access starts with an empty session and
    // uid 0.
    ScDataManager::destroy();
    EXPECT_EQ(keeper().getSession(), "");
    EXPECT_EQ(keeper().getUid(), 0);
}

}  // namespace
}  // namespace keeper_test
