// Decoding one data-table file through the search paths: missing, empty, malformed and overridden files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScDataManager.h"
#include "engine/files/FileUtils.h"
#include "support/harness/EngineEnv.h"

namespace {

using engine::test::Where;

// Checks how a data-table file is found through the search paths, decoded, and reported when
// decoding fails. The fixture puts the writable location ahead of the packaged one and empties the
// log last, because the tests compare the captured lines exactly. Each test writes files and
// passes their path to ScDataManager::reloadJsonFile, whose holder tests false when there is no
// table.
class TableFile : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        fixtures().installWritableFirst();
        logs().clear();
    }
};

// Neither a path without a file nor a file of zero length counts as a decoding error, so no log
// line may appear.
TEST_F(TableFile, MissingOrEmptyFileGivesAnEmptyHolderSilently) {
    EXPECT_FALSE(ScDataManager::reloadJsonFile("res/sc/petsInfo.sc"));
    fixtures().json("res/sc/petsInfo.sc", "");
    EXPECT_FALSE(ScDataManager::reloadJsonFile("res/sc/petsInfo.sc"));
    EXPECT_TRUE(logs().lines().empty());
}

TEST_F(TableFile, DecodesTheFileTheSearchPathsFindFirst) {
    fixtures().json("res/sc/language.sc", R"({"s_language":{"language":[{"lgkey":"en"}]}})");
    auto packaged = ScDataManager::reloadJsonFile("res/sc/language.sc");
    const auto* first = packaged.as<GameData::s_language>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->language.at(0).lgkey, "en");

    fixtures().json("res/sc/language.sc", R"({"s_language":{"language":[{"lgkey":"de"},{"lgkey":"fr"}]}})",
                    Where::Writable);
    auto downloaded = ScDataManager::reloadJsonFile("res/sc/language.sc");
    const auto* second = downloaded.as<GameData::s_language>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->language.size(), 2u);
    // A count of one shows that the returned holder is the table's sole owner.
    EXPECT_EQ(downloaded->getReferenceCount(), 1u);
    EXPECT_TRUE(logs().lines().empty());
}

TEST_F(TableFile, AFailedDecodeLogsOneLineWithErrorAndPath) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"s_language\":", "json format not right"},
        {"5", "json must has one field"},
        {R"({"s_unknown":{}})", "msg not supported<s_unknown>"},
        {R"({"s_language":{"language":[{"rmid":"3"}]}})", "Language::rmid[int32_t] field needed"},
        {R"({"s_language":"x"})", "s_language::s_language[Object] field needed"},
    };
    for (const auto& c : cases) {
        // Captured lines add up across cases, so the log is emptied first to let the comparison
        // below demand exactly one.
        logs().clear();
        fixtures().json("res/sc/language.sc", c.text);
        EXPECT_FALSE(ScDataManager::reloadJsonFile("res/sc/language.sc")) << c.text;
        EXPECT_EQ(logs().lines(), std::vector<std::string>{std::string("exception caught in msg_dispatcher_t::dispatch().") +
                                                           c.error + "-- res/sc/language.sc"});
    }
}

}  // namespace
