// The keeper's stages over packaged and downloaded files, its refresh rules, lookups and plain documents.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/KeeperFixture.h"
#include "engine/render/GLProgramCache.h"

namespace keeper_test {
namespace {

const char* const kCatalogue[] = {
    "petsInfo.sc",     "petsFeed.sc",        "petsFeedcd.sc",   "petsBreed.sc",    "petsClass.sc",
    "petsSkill.sc",    "petsMastery.sc",     "petsLove.sc",     "goodsInfo.sc",    "goodsClass.sc",
    "researchType.sc", "researchLevel.sc",   "researchInfo.sc", "itemInfo.sc",     "itemType.sc",
    "building.sc",     "buildingType.sc",    "peopleInfo.sc",   "userLevel.sc",    "itemEffect.sc",
    "sayInfo.sc",      "achievement.sc",     "task.sc",         "announce.sc",     "event.sc",
    "eventType.sc",    "quest.sc",           "gameFunction.sc", "chapter.sc",      "message.sc",
    "messageTemplate.sc", "giftInvite.sc",   "giftLogin.sc",    "chatroom.sc",     "lotteryType.sc",
    "guildSymbol.sc",  "guildLevel.sc",      "petsskillType.sc", "activityGoals.sc", "activity.sc",
};

TEST_F(KeeperTest, LoadingStageReadsTheFortyCatalogueFilesInOrder) {
    // A document of an unknown schema makes the codec log the path it was read from.
    for (const char* file : kCatalogue) json(std::string("res/sc/") + file, R"({"s_unknown":{}})");
    keeper().loadLoadingSC();
    std::vector<std::string> read;
    for (const auto& line : logs().lines()) {
        const auto at = line.find("-- res/sc/");
        if (at != std::string::npos) read.push_back(line.substr(at + 10));
    }
    EXPECT_EQ(read, std::vector<std::string>(std::begin(kCatalogue), std::end(kCatalogue)));
}

TEST_F(KeeperTest, LogoStageReadsTheStartupTablesAndTheDownloadedFileWins) {
    json("res/conf/base.sc", R"({"s_base":{"base":{"lsip":"10.0.0.1","port":8001,"chid":7}}})");
    json("res/conf/windowSizeConf.sc", R"({"s_windowSizeConf":{"normalDialog":{"titleSize":"30,40"}}})");
    json("res/conf/controlConf.sc", R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_138X47":"138,47"}}})");
    json("res/conf/version.sc", R"({"s_version":{"MAIN_VERSION":12}})");
    json("res/sc/language.sc", R"({"s_language":{"language":[{"lgkey":"en"}]}})");
    json("res/sc/language.sc", R"({"s_language":{"language":[{"lgkey":"de"},{"lgkey":"fr"}]}})", Where::Writable);
    keeper().loadLogoSC();
    EXPECT_EQ(keeper().getLsip(), "10.0.0.1");
    EXPECT_EQ(keeper().getPort(), 8001);
    EXPECT_EQ(keeper().getChid(), 7);
    EXPECT_EQ(keeper().getWindowSizeConf().normalDialog.titleSize, "30,40");
    EXPECT_EQ(keeper().getControlConf().btnSize.BUTTON_SIZE_138X47, "138,47");
    EXPECT_EQ(keeper().getMainVersion(), 12);
    ASSERT_EQ(keeper().getAllLanguage().language.size(), 2u);
    EXPECT_EQ(keeper().getAllLanguage().language[0].lgkey, "de");
}

TEST_F(KeeperTest, AFreshKeeperHoldsDefaultsAndFailsSoft) {
    keeper().loadLogoSC();
    keeper().loadLoadingSC();
    EXPECT_EQ(keeper().getPort(), -1);
    EXPECT_EQ(keeper().getLsip(), "");
    EXPECT_EQ(keeper().getMainVersion(), 0);
    EXPECT_TRUE(keeper().getPetsInfoAll().petsInfo.empty());
    EXPECT_TRUE(keeper().getTextSC().IsNull());
    EXPECT_TRUE(keeper().getGlobalSc().IsNull());
    EXPECT_TRUE(keeper().getVipInfo(1).IsNull());
    EXPECT_TRUE(keeper().getStory().IsNull());
    EXPECT_TRUE(keeper().getMaterialsTitleById(1).empty());
    EXPECT_EQ(keeper().getMaterialsIconById(1), "");
    EXPECT_EQ(keeper().getItemEffectByiiid(1), nullptr);
    EXPECT_EQ(keeper().getFingerPrintVersion(), 0);
    EXPECT_EQ(keeper().getFingerPrintSc().version, -1);
}

TEST_F(KeeperTest, AMalformedOrForeignReplacementKeepsTheTableOfTheFirstLoad) {
    json("res/sc/chapter.sc", R"({"s_chapter":{"island":[{"cpid":4,"name":"first"}]}})");
    keeper().loadLoadingSC();
    ASSERT_EQ(keeper().getChapter().island.size(), 1u);

    for (const char* replacement : {R"({"s_chapter":{"island":[{"cpid":"4"}]}})", "{\"s_chapter\":",
                                    R"({"s_language":{"language":[]}})"}) {
        SCOPED_TRACE(replacement);
        json("res/sc/chapter.sc", replacement, Where::Writable);
        keeper().loadLoadingSC();
        ASSERT_EQ(keeper().getChapter().island.size(), 1u);
        EXPECT_EQ(keeper().getChapter().island[0].name, "first");
    }
    json("res/sc/chapter.sc", R"({"s_chapter":{"island":[{"cpid":4,"name":"second"}]}})", Where::Writable);
    keeper().loadLoadingSC();
    EXPECT_EQ(keeper().getChapter().island.at(0).name, "second");
}

TEST_F(KeeperTest, LookupsTakeTheFirstMatchAndFailSoft) {
    json("res/sc/chapter.sc", R"({"s_chapter":{
        "island":[{"cpid":4,"name":"a","academylevel":3},{"cpid":4,"name":"b","academylevel":9}],
        "kingdom":[{"cpid":5,"name":"k","academylevel":6}]}})");
    json("res/sc/itemEffect.sc", R"({"s_itemsEffect":{"itemsEffect":[{"iiid":30,"effecttype":1},{"iiid":30,"effecttype":2}]}})");
    json("res/sc/chatroom.sc", R"({"s_chatroom":{"chatroom":[{"rmid":2,"name":"room"}]}})");
    json("res/sc/researchInfo.sc", R"({"s_researchInfo":{"researchInfo":[{"riid":8,"name":"TXT_R","icon":"r.png"}]}})");
    json("res/sc/petsskillType.sc", R"({"s_petsskillType":{"petsskillType":[{"unkey":"Fire","icon":"f.png"}]}})");
    keeper().loadLoadingSC();

    ASSERT_NE(keeper().getIsLandByCpid(4), nullptr);
    EXPECT_EQ(keeper().getIsLandByCpid(4)->name, "a");
    EXPECT_EQ(keeper().getIsLandByCpid(5), nullptr);
    EXPECT_EQ(keeper().getKingdomByCpid(5)->name, "k");
    EXPECT_EQ(keeper().getKingdomByCpid(4), nullptr);
    ASSERT_NE(keeper().getItemEffectByiiid(30), nullptr);
    EXPECT_EQ(keeper().getItemEffectByiiid(30)->effecttype, 1);
    EXPECT_EQ(keeper().getChatRoomByRmid(2)->name, "room");
    EXPECT_EQ(keeper().getChatRoomByRmid(3), nullptr);
    EXPECT_EQ(keeper().getResearchNameByRiid(8), "TXT_R");
    EXPECT_EQ(keeper().getResearchIconByRiid(8), "r.png");
    EXPECT_EQ(keeper().getResearchNameByRiid(9), "");
    EXPECT_EQ(keeper().getPetsSkillIconByUnkey("Fire"), "f.png");
    EXPECT_EQ(keeper().getPetsSkillIconByUnkey("fire"), "");

    const struct {
        int cpid, type, level;
    } academy[] = {{4, 1, 3}, {5, 2, 6}, {4, 2, 0}, {5, 1, 0}, {4, 3, 0}, {4, 0, 0}, {99, 1, 0}};
    for (const auto& c : academy) {
        EXPECT_EQ(keeper().getAcademylevel(c.cpid, c.type), c.level) << c.cpid << " type " << c.type;
    }
}

TEST_F(KeeperTest, GlobalsComeFromTheDataFolderElseTheConfFolderAndAreReadOnce) {
    json("res/conf/globals.sc", R"({"s_globals":{"GLOBAL_A":"conf"}})");
    keeper().loadLoadingSC();
    EXPECT_EQ(keeper().getGlobalValueByKey("GLOBAL_A"), "conf");

    ScDataManager::destroy();
    json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_A":"sc"}})");
    keeper().loadLoadingSC();
    EXPECT_EQ(keeper().getGlobalValueByKey("GLOBAL_A"), "sc");

    // A second loading stage on the same data set keeps what it read.
    json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_A":"new"}})", Where::Writable);
    keeper().loadLoadingSC();
    EXPECT_EQ(keeper().getGlobalValueByKey("GLOBAL_A"), "sc");
    keeper().reLoadALLSC();
    EXPECT_EQ(keeper().getGlobalValueByKey("GLOBAL_A"), "new");
}

TEST_F(KeeperTest, TheTextTableFollowsTheLanguageKeyWhileTheOnceReadDocumentsStay) {
    json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_HI":"Hello"}})");
    json("res/language/de.lproj/text.sc", R"({"s_text":{"TXT_HI":"Hallo"}})");
    json("res/sc/vipSetting.sc", R"({"s_vipSetting":{"0":{"gems":1}}})");
    json("res/sc/materials.sc", R"({"s_materials":{"tile":{"3":[1,2]},"materials":{"3":"m.png"}}})");
    json("res/sc/story.sc", R"({"s_story":{"story":[1]}})");
    json("res/conf/setting.sc", R"({"s_setting":{"sound":{"music":"true","effect":"true"},"language":{"lgkey":""}}})");
    keeper().loadLogoSC();
    keeper().loadLoadingSC();
    EXPECT_STREQ(keeper().getTextSC()["TXT_HI"].GetString(), "Hello");

    keeper().setSettingScLanguageKey("de");
    json("res/sc/vipSetting.sc", R"({"s_vipSetting":{"0":{"gems":2}}})", Where::Writable);
    json("res/sc/story.sc", "not json", Where::Writable);
    keeper().loadLoadingSC();
    EXPECT_STREQ(keeper().getTextSC()["TXT_HI"].GetString(), "Hallo");
    EXPECT_EQ(keeper().getVipInfo(0)["gems"].GetInt(), 1);
    EXPECT_TRUE(keeper().getStory().IsArray());
    EXPECT_EQ(keeper().getMaterialsTitleById(3), (std::vector<int>{1, 2}));
    EXPECT_EQ(keeper().getMaterialsIconById(3), "m.png");

    // A text table that became malformed is dropped, not kept.
    json("res/language/de.lproj/text.sc", "{", Where::Writable);
    keeper().loadLoadingSC();
    EXPECT_TRUE(keeper().getTextSC().IsNull());
}

TEST_F(KeeperTest, IndexedTextsFindExactlyTheFirstMemberOfEachName) {
    // Names of every length up to 40 (each a prefix of the next), hundreds of them so that many
    // share a slot, some given twice, and names and texts with escapes, NUL among them.
    std::string members;
    std::vector<std::pair<std::string, std::string>> expected;
    for (int i = 0; i <= 40; ++i) {
        for (const char lead : {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}) {
            const std::string name = std::string(1, lead) + std::string(static_cast<std::size_t>(i), 'x');
            const std::string text = name + "=" + std::to_string(i);
            members += "\"" + name + "\":\"" + text + "\",";
            if (i % 7 == 3) members += "\"" + name + "\":\"later\",";
            expected.emplace_back(name, text);
        }
    }
    members += R"("":"empty","TXT_NUL\u0000":"with nul","TXT_NUL":"a\"b\u00e9\n")";
    expected.emplace_back("", "empty");
    expected.emplace_back(std::string("TXT_NUL\0", 8), "with nul");
    expected.emplace_back("TXT_NUL", "a\"b\xC3\xA9\n");
    json("res/language/en.lproj/text.sc", "{\"s_text\":{" + members + "}}");
    json("res/sc/globals.sc", R"({"s_globals":{"G_A":"first","G_A":"second","G_AB":7}})");
    keeper().loadLoadingSC();
    for (const auto& [name, text] : expected) {
        const rapidjson::Value* found = keeper().findText(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(std::string(found->GetString(), found->GetStringLength()), text) << name;
    }
    for (const char* absent : {"TXT_NU", "Ax_", "I", "Axxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}) {
        EXPECT_EQ(keeper().findText(absent), nullptr) << absent;
    }
    EXPECT_EQ(keeper().getGlobalValueByKey("G_A"), "first");
    EXPECT_EQ(keeper().getGlobalValueByKey("G_AB"), "7");
    EXPECT_EQ(keeper().getGlobalValueByKey("G_ABC"), "G_ABC");

    // A text table that is no object, or an empty one, finds nothing.
    for (const char* table : {R"({"s_text":[]})", R"({"s_text":{}})"}) {
        json("res/language/en.lproj/text.sc", table, Where::Writable);
        keeper().loadLoadingSC();
        EXPECT_EQ(keeper().findText("A"), nullptr) << table;
    }
}

TEST_F(KeeperTest, ADocumentEndsAtItsFirstNulByte) {
    const struct {
        std::string text;
        bool loads;
    } cases[] = {
        {std::string("{\"s_text\":{\"A\":\"x\"}}\0junk", 25), true},
        {std::string("{\"s_text\":{\"A\":\"x\0\"}}", 21), false},
        {std::string("{\"s_text\":\0{\"A\":\"x\"}}", 21), false},
    };
    for (const auto& c : cases) {
        json("res/language/en.lproj/text.sc", c.text, Where::Writable);
        keeper().loadLoadingSC();
        const rapidjson::Value* found = keeper().findText("A");
        ASSERT_EQ(found != nullptr, c.loads) << c.text.size();
        if (found != nullptr) EXPECT_STREQ(found->GetString(), "x");
    }
}

TEST_F(KeeperTest, PlainDocumentReadsCheckEveryKind) {
    json("res/sc/vipSetting.sc", R"({"s_vipSetting":{"0":{"gems":1},"1":5}})");
    json("res/sc/materials.sc", R"({"s_materials":{"tile":{"1":"x","2":[4,"a",5]},"materials":{"1":7}}})");
    json("res/sc/story.sc", R"({"s_story":[]})");
    json("res/conf/version.sc", R"({"s_version":{"MAIN_VERSION":"12"}})");
    keeper().loadLogoSC();
    keeper().loadLoadingSC();
    EXPECT_TRUE(keeper().getVipInfo(0).IsObject());
    EXPECT_TRUE(keeper().getVipInfo(1).IsInt());
    EXPECT_TRUE(keeper().getVipInfo(2).IsNull());
    EXPECT_TRUE(keeper().getMaterialsTitleById(1).empty());
    EXPECT_EQ(keeper().getMaterialsTitleById(2), (std::vector<int>{4, 0, 5}));
    EXPECT_EQ(keeper().getMaterialsIconById(1), "");
    EXPECT_TRUE(keeper().getStory().IsNull());
    EXPECT_EQ(keeper().getMainVersion(), 0);
}

TEST_F(KeeperTest, FullReloadDropsTheFingerprintAndRereadsEverything) {
    json("res/sc/fingerprint.sc", R"({"s_fingerprint":{"files":[],"sha":"ab","version":9}})");
    json("res/sc/petsInfo.sc", R"({"s_petsInfo":{"petsInfo":[{}]}})");
    ASSERT_TRUE(keeper().loadFingerPrintSc("res/sc/fingerprint.sc"));
    EXPECT_EQ(keeper().getFingerPrintVersion(), 9);
    json("res/conf/setting.sc", R"({"s_setting":{"language":{"lgkey":"de"}}})", Where::Writable);
    keeper().reLoadALLSC();
    EXPECT_EQ(keeper().getSettingScLanguageKey(), "de");
    EXPECT_EQ(keeper().getFingerPrintVersion(), 0);
    EXPECT_EQ(keeper().getFingerPrintSHA(), "");
    EXPECT_EQ(keeper().getPetsInfoAll().petsInfo.size(), 1u);
    keeper().freeData();
    EXPECT_TRUE(keeper().getPetsInfoAll().petsInfo.empty());
}

TEST_F(KeeperTest, ShaderStageAddsMissingProgramsOnlyAndKeepsTheGrayText) {
    fixtures().file("res/shader/gray.fsh", "gray-src");
    fixtures().file("res/shader/hsv.glsl", "hsv-src");
    fixtures().file("res/shader/graytocolor.fsh", "g2c-src");
    fixtures().file("res/shader/bright.glsl", "bright-src");
    auto* cache = engine::GLProgramCache::getInstance();
    auto* kept = new engine::GLProgram();
    kept->initWithByteArrays("v", "old-bright");
    cache->addGLProgram(kept, "bright");
    kept->release();

    keeper().loadShaderFile();
    const struct {
        const char* name;
        const char* source;
    } programs[] = {{"myShader", "gray-src"}, {"myHSV", "hsv-src"}, {"graytocolor", "g2c-src"}, {"bright", "old-bright"}};
    for (const auto& p : programs) {
        const engine::GLProgram* program = cache->getGLProgram(p.name);
        ASSERT_NE(program, nullptr) << p.name;
        EXPECT_EQ(program->getFragmentSource(), p.source) << p.name;
    }
    EXPECT_EQ(cache->getGLProgram("myShader")->getVertexSource(), engine::shaders::positionTextureColorNoMvpVert);
    EXPECT_TRUE(cache->getGLProgram("myShader")->isLinked());
    EXPECT_EQ(keeper().getGrayShader(), "gray-src");
}

TEST_F(KeeperTest, LanguageKeysThatCouldNameAnotherFolderCountAsUnknown) {
    json("res/sc/language.sc", R"({"s_language":{"language":[
        {"lgkey":"../x","language":["xx"],"rmid":1},{"lgkey":"en","language":["EN"],"rmid":2}]}})");
    keeper().loadLogoSC();
    for (const char* key : {"../x", "..", ".", "", "a/b", "a\\b"}) {
        EXPECT_FALSE(ScDataManager::isPlainLanguageKey(key)) << key;
        EXPECT_FALSE(keeper().check_lgKeyIsLanguageSC(key)) << key;
    }
    EXPECT_TRUE(ScDataManager::isPlainLanguageKey("zh-Hans"));
    EXPECT_FALSE(ScDataManager::isPlainLanguageKey(std::string("e\0n", 3)));
    EXPECT_EQ(keeper().check_DeviceLanguageIsLanguageSC("xx"), "");
    EXPECT_EQ(keeper().check_DeviceLanguageIsLanguageSC("en"), "en");

    // A stored "../x" is cleared at start and the loading stage reads the default language.
    json("res/sc/language.sc", R"({"s_language":{"language":[{"lgkey":"../x"}]}})", Where::Writable);
    json("res/conf/setting.sc", R"({"s_setting":{"language":{"lgkey":"../x"}}})", Where::Writable);
    json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_HI":"Hello"}})");
    ScDataManager::destroy();
    keeper().loadLogoSC();
    keeper().LogoCheck();
    EXPECT_EQ(keeper().getSettingScLanguageKey(), "");
    EXPECT_EQ(keeper().getDefaultLanguageKey(), "en");
    keeper().loadLoadingSC();
    EXPECT_STREQ(keeper().getTextSC()["TXT_HI"].GetString(), "Hello");
}

TEST_F(KeeperTest, TheTextTablePathIsCutAtACharacterBoundary) {
    const std::string shortPath = ScDataManager::textTablePath("en");
    EXPECT_EQ(shortPath, "res/language/en.lproj/text.sc");
    // "é" is two bytes; 13 prefix bytes + 57 of them put a character across byte 127.
    std::string key;
    for (int i = 0; i < 57; ++i) key += "\xC3\xA9";
    const std::string cut = ScDataManager::textTablePath(key);
    EXPECT_EQ(cut.size(), 127u);
    EXPECT_EQ(cut, "res/language/" + key.substr(0, 114));
    key = "x" + key;
    EXPECT_EQ(ScDataManager::textTablePath(key).size(), 126u);
}

}  // namespace
}  // namespace keeper_test
