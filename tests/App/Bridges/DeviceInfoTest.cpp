// Tests of the device report, the fixed platform values, the writable data-file copy and the app version with its store page.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/AppGrade.h"
#include "App/Bridges/OSHelper.h"
#include "App/Bridges/OSInfo.h"
#include "Foundation/TextsFixture.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "platform/Application.h"
#include "platform/MessageBridge.h"
#include "support/harness/Slurp.h"

namespace {

using engine::test::Where;

// The report as the bridge hands it over: the envelope's params converted by the bridge.
engine::Ref* report(const std::string& paramsJson) {
    // The params are pasted in unquoted, so an object, an array or a bare null can be passed. A
    // failed decode is recorded without ending the test, and the caller gets whatever params then
    // holds. The caller owns one reference to a result that is not null.
    std::string name;
    engine::Ref* params = nullptr;
    const std::string envelope = R"({"calling_method_name":"osCall","calling_method_params":)" + paramsJson + "}";
    EXPECT_TRUE(engine::platform::decodeEnvelope(envelope.c_str(), name, params)) << paramsJson;
    return params;
}

void apply(OSInfo& info, const std::string& paramsJson) {
    engine::Ref* params = report(paramsJson);
    // The pointer goes in unchecked, so a null result reaches setData too.
    info.setData(params);
    // The reference is given back before the tests read the fields, so OSInfo has to keep its
    // values without relying on this dictionary staying alive.
    if (params) params->release();
}

// The order here is the order of the expected lists below: device type, system version, unique ID,
// H1, language, channel.
std::vector<std::string> fields(const OSInfo& info) {
    return {info.getDeviceType(), info.getSysVersion(), info.getUniqueID(),
            info.getH1(),         info.getDeviceLanguage(), info.getChannel()};
}

// The fixture adds nothing of its own; fixtures(), channel(), globals() and load() are inherited.
class DeviceInfoTest : public texts_test::TextsEnv {};

TEST_F(DeviceInfoTest, BeforeAnyReportTheLanguageIsEnglishAndTheStoreGooglePlay) {
    // A local object is used instead of the shared instance, so a report applied by another test
    // cannot change the defaults seen here.
    const OSInfo info;
    EXPECT_EQ(fields(info), (std::vector<std::string>{"", "", "", "", "en", "google_paly"}));
    EXPECT_EQ(info.getChuid_Channel(), "");
    EXPECT_EQ(info.getUsername_Channel(), "");
}

TEST_F(DeviceInfoTest, AReportReplacesTheFieldsItCarriesAsTexts) {
    const std::string first =
        R"({"DeviceType":"Pixel","SysVersion":"13","UniqueID":"u-1","H1":"h-1","language":"de","channel":"google_play"})";
    struct Row {
        const char* what;
        std::string report;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"the other store", R"({"DeviceType":"Mi","SysVersion":"12","UniqueID":"u-2","H1":"h-2","language":"zh","channel":"360"})",
         {"Mi", "12", "u-2", "h-2", "zh", "360"}},
        {"no channel keeps it", R"({"DeviceType":"Mi","SysVersion":"12","UniqueID":"u-2","H1":"h-2","language":"zh"})",
         {"Mi", "12", "u-2", "h-2", "zh", "google_play"}},
        {"missing keys keep their fields", R"({"language":"fr"})", {"Pixel", "13", "u-1", "h-1", "fr", "google_play"}},
        {"values of other kinds", R"({"DeviceType":{"a":"b"},"SysVersion":["14"],"UniqueID":null,"channel":{}})",
         {"Pixel", "13", "u-1", "h-1", "de", "google_play"}},
        // Scalars cross the bridge as texts.
        {"numbers and booleans as texts", R"({"SysVersion":14,"H1":true})", {"Pixel", "14", "u-1", "true", "de", "google_play"}},
        {"not a dictionary", R"(["Mi","12"])", {"Pixel", "13", "u-1", "h-1", "de", "google_play"}},
        {"no params", "null", {"Pixel", "13", "u-1", "h-1", "de", "google_play"}},
    };
    // Each row starts from a new object that already holds the full first report. A field the
    // second report leaves out must therefore show the first report's value, not the default: with
    // {"language":"fr"} the language goes from "de" to "fr" and "Pixel" stays.
    for (const Row& row : rows) {
        OSInfo info;
        apply(info, first);
        apply(info, row.report);
        EXPECT_EQ(fields(info), row.expected) << row.what;
    }
}

TEST_F(DeviceInfoTest, HelperAnswersTheReportAndTheFixedValues) {
    // The helper's getters are static and answer from this shared instance, which is why the
    // report is not applied to a local object.
    apply(*OSInfo::getInstance(),
          R"({"DeviceType":"Pixel","SysVersion":"13","UniqueID":"u-1","H1":"h-1","language":"de","channel":"360"})");
    EXPECT_STREQ(OSHelper::getDeviceType(), "Pixel");
    EXPECT_STREQ(OSHelper::getSysVersion(), "13");
    EXPECT_STREQ(OSHelper::getUniqueID(), "u-1");
    EXPECT_STREQ(OSHelper::getH1(), "h-1");
    EXPECT_STREQ(OSHelper::getDeviceLanguage(), "de");
    EXPECT_EQ(OSInfo::getInstance()->getChannel(), "360");
    // The report carries neither a system type nor a country, so these two answers cannot come
    // from it.
    EXPECT_EQ(OSHelper::getSysType(), 1);
    EXPECT_STREQ(OSHelper::getCountry(), "NO");
}

TEST_F(DeviceInfoTest, DataFileIsCopiedOnceAndAnExistingCopyIsNeverReplaced) {
    const std::string target = fixtures().path("res/sc/battleSimulator.sc", Where::Writable);
    fixtures().file("battleSimulator.sc", "packaged-1");
    OSHelper::moveLocalConfigFile("battleSimulator.sc");
    EXPECT_EQ(engine::test::slurp(target), "packaged-1");

    // The new source differs from the first in both length and content, so a copy renewed on
    // either ground would show. The existence of the target alone decides.
    fixtures().file("battleSimulator.sc", "packaged-2, newer");
    OSHelper::moveLocalConfigFile("battleSimulator.sc");
    EXPECT_EQ(engine::test::slurp(target), "packaged-1");

    // No source, or an empty one: nothing is written.
    OSHelper::moveLocalConfigFile("missing.sc");
    // An empty source counts as a missing one. If it were copied, the empty target would exist
    // from then on and keep a later, filled source from being copied.
    fixtures().file("empty.sc", "");
    OSHelper::moveLocalConfigFile("empty.sc");
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(fixtures().path("res/sc/missing.sc", Where::Writable)));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(fixtures().path("res/sc/empty.sc", Where::Writable)));
}

TEST_F(DeviceInfoTest, ACopyAlreadyInTheWritableFolderStays) {
    // This file was not put there by moveLocalConfigFile, so the rule cannot depend on the helper
    // remembering an earlier copy.
    fixtures().file("res/sc/battleSimulator.sc", "downloaded", Where::Writable);
    fixtures().file("battleSimulator.sc", "packaged");
    OSHelper::moveLocalConfigFile("battleSimulator.sc");
    EXPECT_EQ(engine::test::slurp(fixtures().path("res/sc/battleSimulator.sc", Where::Writable)), "downloaded");
}

class RecordingApp : public engine::Application {
public:
    // These three overrides make the class concrete; the list read through openedUrls() is kept by
    // the base class.
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(DeviceInfoTest, StorePageIsTheTextOfTheChannelsKeyOrTheKeyItself) {
    EXPECT_EQ(AppGrade::getAppVersion(), "5.0");
    // showAppGrade is not given an application, yet its result is read from this object, so the
    // object has to exist before the first call and outlive the second.
    RecordingApp app;
    channel(2);
    globals(R"("GLOBAL_UPGRADE_APP_MAIN_URL1":"https://store.example/one","GLOBAL_UPGRADE_APP_MAIN_URL2":"https://store.example/two")");
    load();
    AppGrade::showAppGrade(777);
    // The loaded data is dropped so that the next load() builds it again under channel 3.
    ScDataManager::destroy();
    channel(3);
    load();
    AppGrade::showAppGrade(777);
    // The channel number ends the key. Channel 2 finds the text of GLOBAL_UPGRADE_APP_MAIN_URL2;
    // channel 3 has no such entry, so the key itself is opened.
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://store.example/two", "GLOBAL_UPGRADE_APP_MAIN_URL3"}));
}

}  // namespace
