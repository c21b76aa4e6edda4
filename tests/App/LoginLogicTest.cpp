// The login logic against the fake login server and the loopback HTTP server: wire order and bodies, status tables, failures, staged content packs and the expansion file.
#include "App/Bridges/OSInfo.h"
#include "App/Bridges/UniqueID_Data.h"
#include "App/GameLoadingLogic.h"
#include "App/GameLoadingScene.h"
#include "App/LogoScene.h"
#include "Foundation/ScDataManager.h"
#include "Guide/NoviceGuideCG.h"
#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"
#include "Net/ConnectionFixture.h"
#include "Scene/Town/OperationScene.h"
#include "UI/CommonDialog.h"
#include "UI/TitleNode.h"
#include "UI/WindowManager.h"

#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/effects/LoadingBar.h"
#include "engine/files/FileUtils.h"
#include "engine/files/UserDefault.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "platform/JavaSide.h"
#include "support/fakes/FakeServer.h"
#include "support/fakes/LoopbackHttpServer.h"
#include "support/harness/Slurp.h"
#include "support/scripts/GameScripts.h"
#include "support/tables/FingerprintFiles.h"

#include "login_server.pb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::test::FakeServer;
using engine::test::Kind;
using engine::test::LoopbackHttpServer;
using engine::test::Where;
namespace scripts = engine::test::scripts;
namespace tables = engine::test::tables;
namespace fs = std::filesystem;

// Splits the unknown-error line around its code, so unknownLine("2") gives
// "ERROR<$>TXT_BASE_UNKNOWN_ERROR<$>Code 2<$>TXT_BASE_OK". "Code " is the translated text of the
// fixture's table, while the title and the button stay text keys; a change to that table changes
// this constant too.
const std::string kUnknown = "ERROR<$>TXT_BASE_UNKNOWN_ERROR<$>Code ";  // + code + kOk
const std::string kOk = "<$>TXT_BASE_OK";
std::string unknownLine(const std::string& code) { return kUnknown + code + kOk; }
// `percent` is text, not a number, because the lines are compared exactly: "3.000000" with its six
// decimals matches, "3" would not. The word "Loading" comes from the text table the fixture
// writes.
std::string loadingLine(const char* percent) { return std::string("LOG<$>Loading<$>") + percent; }
const std::string kServerClosed = "ERROR<$>TXT_SERVER_CLOSE_NOTE_TITLE<$>TXT_SERVER_CLOSE_NOTE_CONTENT<$>TXT_BASE_OK";
const std::string kBanned = "ERROR<$>TXT_BASE_ERROR<$>TXT_OS_HAS_BANNED<$>TXT_BASE_OK";
const std::string kDownloadError =
    "ERROR<$>TXT_NETWORK_DOWNLOAD_ERROR_TITLE<$>TXT_NETWORK_DOWNLOAD_ERROR_CONTENT<$>TXT_BASE_OK";
// The closing line of a whole handshake. Its 80 is also where the loading scene passes from the
// login logic to the game-server logic.
const std::string kSuccess = "SUC<$>Loading ...OK <$>80";

std::string readText(const std::string& path) { return tables::readAll(path); }

engine::Dictionary* dict(const std::vector<std::pair<std::string, std::string>>& members) {
    engine::Dictionary* d = engine::Dictionary::create();
    for (const auto& [k, v] : members) d->setObject(engine::String::create(v), k);
    return d;
}

// Decodes the first block of a request body as a P. It uses EXPECT because a gtest ASSERT cannot
// return from a function that yields a value. On a body that does not decode, the caller gets
// whatever `p` holds, so its own comparisons may fail as well.
template <class P>
P requestBody(const FakeServer::Received& r) {
    P p;
    engine::test::BodyReader reader(r.body);
    const auto block = reader.block();
    EXPECT_TRUE(block.has_value());
    if (block) {
        EXPECT_TRUE(MessageCodec::decode(block->data(), block->size(), p));
    }
    return p;
}

// Runs one GameLoadingLogic against the fake login server and collects each line it reports in
// `lines`. SetUp describes an installation that matches the server's answers, so a plain start()
// reaches kSuccess without a download; a test then changes the one value or file it is about.
// Changes to `values` belong before start(), or need login->set(values) while the server is
// running. A test with several cases calls endRun() after each.
class LoginLogicTest : public net_test::ConnectionTest {
protected:
    // The order matters: the text and globals files are written before packagedFingerprint()
    // hashes them, and the fingerprints exist before `values` takes their hashes. UserDefault is
    // dropped early so that flags of an earlier test do not carry over.
    void SetUp() override {
        ConnectionTest::SetUp();
        fixtures().installWritableFirst();
        globals = steadyNetworkGlobals();
        engine::UserDefault::destroyInstance();
        UniqueID_Data::getInstance()->setUniqueId("udid-secret-1");
        UniqueID_Data::getInstance()->setH1("h1-secret");
        device({{"DeviceType", "Pixel 9"}, {"SysVersion", "14"}, {"language", "en"}, {"channel", "google_play"}});
        fixtures().json("res/conf/version.sc", R"({"s_version":{"MAIN_VERSION":12}})");
        fixtures().json("res/sc/language.sc",
                        R"({"s_language":{"language":[{"lgkey":"en","language":["en","english"]},)"
                        R"({"lgkey":"de","language":["de","deutsch"]}]}})");
        textTable("en");
        textTable("de");
        // The address is a pattern: the logic puts the installed version for <$now> and the wanted
        // one for <$target>, so going from 4 to 6 asks for "/scene/4-6.7z". It points at the
        // loopback server, which is a member and therefore already exists here.
        globalsTable(R"("GLOBAL_ALL_VERSION_NEW_URL":")" + http.url("/scene/<$now>-<$target>.7z") + "\"");
        // The installed data tables and their fingerprint, packaged.
        fixtures().json("res/sc/petsInfo.sc", R"({"s_petsInfo":{}})");
        // Version 5 is what the version request must report as scversion, and the 7 of the
        // language folders is what the language request must report. Different numbers keep a
        // mix-up of the two visible.
        scFingerprint = packagedFingerprint("res/sc/", {"petsInfo.sc", "globals.sc"}, 5);
        enFingerprint = packagedFingerprint("res/language/en.lproj/", {"text.sc"}, 7);
        deFingerprint = packagedFingerprint("res/language/de.lproj/", {"text.sc"}, 7);
        // The installed scene files, in the writable folder, at version 4.
        fixtures().file("res/all/scene/a.bin", "scene-a", Where::Writable);
        // Taken while the folder holds no fingerprint.sc yet, so the fingerprint describes the
        // scene file and not itself. The next line stores it beside the files it covers.
        sceneFingerprint = tables::fingerprintOfFolder(fixtures().writablePath() + "res/all", 4);
        fixtures().json("res/all/fingerprint.sc", sceneFingerprint, Where::Writable);
        chooseLanguage("en");
        javaMarket(false, "");
        // Marks the expansion file as already unpacked. Tests of that step set the flag back to
        // false first.
        engine::UserDefault::getInstance()->setBoolForKey("isUnZip", true);

        // From here on the server's answers name just what is installed: the same hashes, language
        // version 7 and scene version 4. A test that wants a download has to break one of these
        // matches.
        values.versionHash = scripts::LoginScripts::fingerprintHash(scFingerprint);
        values.languageVersion = 7;
        values.languageHash = scripts::LoginScripts::fingerprintHash(enFingerprint);
        values.sceneVersion = 4;
        values.sceneHash = scripts::LoginScripts::fingerprintHash(sceneFingerprint);
        values.chatIp = "10.0.0.9";
        values.chatPort = 7010;
        values.gamePort = 9001;
        values.newuser = 5;
        values.session = "session-secret";
    }
    // `logic` is null when a test has already released it, or when a scene ran its own logic. The
    // registered Java methods and the UserDefault instance outlive a fixture object, so they are
    // taken back here and the next test starts without them.
    void TearDown() override {
        if (logic != nullptr) logic->release();
        logic = nullptr;
        // The server's thread runs the scripts: it goes first.
        server.reset();
        login.reset();
        engine::platform::JavaSide::getInstance().unregisterStatic(kMarket, "isHaveXAPKZip", "()Z");
        engine::platform::JavaSide::getInstance().unregisterStatic(kMarket, "getXAPKPath", "()Ljava/lang/String;");
        engine::UserDefault::destroyInstance();
        engine::HttpClient::getInstance()->setCaInfo("");
        ConnectionTest::TearDown();
    }

    // The Java class whose static methods the logic asks about the expansion file. Registering and
    // unregistering must use the same class, name and signature; "()Z" is the JNI form for no
    // arguments and a boolean result.
    static constexpr const char* kMarket = "com/tarnwick/pets/ggplay/MarketDownload";

    void device(const std::vector<std::pair<std::string, std::string>>& report) {
        OSInfo::getInstance()->setData(dict(report));
    }
    // Sets both answers of the Java side at once. The lambdas capture by value because they are
    // called long after this function has returned. A test calls it again to replace the answers
    // given in SetUp.
    void javaMarket(bool haveZip, const std::string& path) {
        auto& java = engine::platform::JavaSide::getInstance();
        java.registerStatic(kMarket, "isHaveXAPKZip", "()Z",
                            [haveZip](const std::vector<engine::platform::JArg>&) { return engine::platform::JResult(haveZip); });
        java.registerStatic(kMarket, "getXAPKPath", "()Ljava/lang/String;",
                            [path](const std::vector<engine::platform::JArg>&) { return engine::platform::JResult(path); });
    }
    // The values differ from their keys on purpose: a line with "Net" or "Retry" shows a looked-up
    // text, one with "TXT_BASE_OK" shows the key passed on as it is. Both languages get the same
    // texts, so the expected lines do not depend on the language.
    void textTable(const std::string& lang) {
        fixtures().json("res/language/" + lang + ".lproj/text.sc",
                        R"({"s_text":{"TXT_LOADING_PROGRESS_LOADING":"Loading",)"
                        R"("TXT_LOADING_PROGRESS_DOWNLOAD_CONTENT":"Content",)"
                        R"("TXT_LOADING_PROGRESS_DOWNLOAD_LANGUAGE":"Language",)"
                        R"("TXT_UNKNOWN_ERROR_CONTENT":"Code <$1>","TXT_NETWORK_ERROR_TITLE":"Net",)"
                        R"("TXT_NETWORK_ERROR_CONTENT":"Lost","TXT_BASE_TRY_AGAIN":"Retry","TXT_BASE_OK":"OK"}})");
    }
    // Writes the packaged setting file. It has to run before prepare(), which loads the tables.
    void chooseLanguage(const std::string& lang) {
        fixtures().json("res/conf/setting.sc", R"({"s_setting":{"language":{"lgkey":")" + lang + "\"}}}");
    }
    // Replaces the whole globals file; `members` is the raw JSON between the inner braces. Called
    // after SetUp it drops the scene address pattern and leaves the packaged fingerprint
    // describing the earlier bytes, which matters only to a test that gets past the version
    // answer.
    void globalsTable(const std::string& members) {
        fixtures().json("res/sc/globals.sc", "{\"s_globals\":{" + members + "}}");
    }
    // Hashes the files as they are on disk at this moment, so each must already be written. The
    // rows keep the order of `files`. The text is stored in the same folder and also returned,
    // because the server's hash is computed from it.
    std::string packagedFingerprint(const std::string& folder, const std::vector<std::string>& files, int version) {
        std::vector<tables::FingerprintRow> rows;
        for (const auto& f : files) rows.push_back({f, tables::sha1Hex(readText(fixtures().path(folder + f)))});
        const std::string text = tables::fingerprintText(rows, version);
        fixtures().json(folder + "fingerprint.sc", text);
        return text;
    }
    /** Starts the fake login server and the logic over the base configuration of `chid`. */
    void start(int chid = 7) {
        prepare(chid);
        begin();
    }
    void prepare(int chid = 7) {
        // The old server goes before its scripts are replaced, since its thread may still be
        // running them.
        server.reset();
        server = std::make_unique<FakeServer>(Kind::Login);
        login = std::make_unique<scripts::LoginScripts>(*server, values);
        // Each server has a port of its own, so the base configuration can be written only after
        // the server exists, and the tables are loaded only after that. In another order the logic
        // would connect to the port of an earlier run.
        fixtures().json("res/conf/base.sc", R"({"s_base":{"base":{"lsip":"127.0.0.1","port":)" +
                                                std::to_string(server->port()) + ",\"chid\":" + std::to_string(chid) +
                                                "}}}");
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
    }
    // Kept apart from prepare() so that a test can change the server in between, for example to
    // refuse connections or to replace one answer. The fixture owns the reference from `new` and
    // gives it back in endRun() or TearDown().
    void begin() {
        logic = new GameLoadingLogic();
        logic->init([this](const std::string& line) { lines.push_back(line); });
    }
    /** Ends one run of a table so the next can start. */
    void endRun() {
        logic->release();
        logic = nullptr;
        lines.clear();
        DispatchMessageManager::destroy_dmm();
        frames().step();
    }
    bool hasLine(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The frame counts guard against a hang; the downloads run in real time between frames.
    bool waitLine(const std::string& line, int maxFrames = 20000) {
        // A time-out adds the lines, the analytics events and the requested addresses to the
        // failure, because the absent line alone seldom tells which step stopped.
        const bool found = until([&] { return hasLine(line); }, maxFrames);
        if (!found) {
            ADD_FAILURE() << "lines so far: " << ::testing::PrintToString(lines) << " events "
                          << ::testing::PrintToString(flurryParams());
            for (const auto& r : http.requests()) ADD_FAILURE() << r.target;
        }
        return found;
    }
    // Waits for a number of lines instead of a text. That is needed when the expected text has
    // been reported before, since waitLine() would then return at once.
    bool waitLines(std::size_t n, int maxFrames = 20000) {
        return until([&] { return lines.size() >= n; }, maxFrames);
    }
    // The ids in the order the server received them. The list covers the whole life of the server,
    // so a second run without prepare() adds to it.
    std::vector<uint32_t> requestIds() const {
        std::vector<uint32_t> ids;
        for (const auto& r : server->received()) ids.push_back(r.id);
        return ids;
    }
    // Finds the first request with this id, or null when none came. The match is copied into a
    // static, so the pointer does not depend on what received() returned; the next successful call
    // overwrites it. Decode one request before asking for another.
    const FakeServer::Received* sent(uint32_t id) const {
        static FakeServer::Received copy;
        for (const auto& r : server->received()) {
            if (r.id == id) {
                copy = r;
                return &copy;
            }
        }
        return nullptr;
    }
    /** Frames enough for any further answer to arrive and be reported. */
    void settle() { until([] { return false; }, 120); }
    /** The start, with the version answer naming a newer data-table pack served as given. */
    void startWithTablesPack(int status, const std::string& bytes, const std::string& hash) {
        http.serve("/sc.7z", status, bytes);
        values.versionStatus = 2;
        values.versionHash = hash;
        values.versionUrl = http.url("/sc.7z");
        start();
    }
    /** Every file and folder below `dir`, relative to it, sorted. */
    static std::vector<std::string> treeBelow(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(fs::relative(e.path(), dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    /** The staging folders of packs left in "res/" and "res/language/". */
    std::vector<std::string> stagingLeft() {
        std::vector<std::string> names;
        for (const char* dir : {"res", "res/language"}) {
            const std::string path = fixtures().writablePath() + dir;
            if (!fs::is_directory(path)) continue;
            for (const auto& e : fs::directory_iterator(path)) {
                const std::string name = e.path().filename().string();
                // ".staging" has 8 characters, so a longer name is compared by its last 8;
                // "x.staging" counts, a bare ".staging" does not. After a finished or failed pack
                // the tests expect this list to be empty.
                if (name.size() > 8 && name.compare(name.size() - 8, 8, ".staging") == 0) names.push_back(name);
            }
        }
        return names;
    }
    /** A data-table pack of these archive entries whose fingerprint lists only `listed`. */
    scripts::ContentPack scPack(const std::vector<std::pair<std::string, std::string>>& listed,
                                const std::vector<std::pair<std::string, std::string>>& unlisted, bool withFingerprint) {
        std::vector<tables::FingerprintRow> rows;
        std::vector<engine::test::FixtureTree::ArchiveEntry> entries;
        for (const auto& [name, bytes] : listed) {
            rows.push_back({name, tables::sha1Hex(bytes)});
            entries.push_back({name, bytes, false, ""});
        }
        for (const auto& [name, bytes] : unlisted) entries.push_back({name, bytes, false, ""});
        scripts::ContentPack pack;
        pack.fingerprint = tables::fingerprintText(rows, 6);
        pack.hash = scripts::LoginScripts::fingerprintHash(pack.fingerprint);
        if (withFingerprint) entries.push_back({"fingerprint.sc", pack.fingerprint, false, ""});
        // The counter gives each archive its own file name, so a test that builds several packs
        // does not write over an earlier one.
        pack.archive = tables::readAll(fixtures().sevenZip("packs/sc-" + std::to_string(++packs) + ".7z", entries));
        return pack;
    }
    // Counts the events that contain `needle` anywhere. A needle shared by several events adds
    // them up: "DownloadSCDuration" gives 3 for one successful download.
    int flurryCount(const std::string& needle) {
        const auto params = flurryParams();
        return static_cast<int>(std::count_if(params.begin(), params.end(),
                                              [&](const std::string& p) { return p.find(needle) != std::string::npos; }));
    }

    LoopbackHttpServer http;
    scripts::LoginValues values;
    std::unique_ptr<FakeServer> server;
    // Members are destroyed in reverse order, which would remove the scripts while the server's
    // thread still uses them. TearDown therefore resets `server` first and this one after it.
    std::unique_ptr<scripts::LoginScripts> login;
    GameLoadingLogic* logic = nullptr;
    // Filled by the callback that begin() passes to the logic. There is no lock, so the lines must
    // arrive on the main thread.
    std::vector<std::string> lines;
    std::string scFingerprint, enFingerprint, deFingerprint, sceneFingerprint;
    int packs = 0;
};

// With everything up to date the run makes six requests and no download. The line for 20 is
// therefore absent; it appears only after a data-table pack went live.
TEST_F(LoginLogicTest, TheHandshakeRunsInWireOrderWithTheBodiesItSends) {
    start();
    ASSERT_TRUE(waitLine(kSuccess));
    // 65286 waits for the send queue's pump, so only its place after 65285 is fixed; 65284
    // follows the answer to 65285.
    auto ids = requestIds();
    // This must be an ASSERT: the ranges below reach to the fifth element, and the later *sent(id)
    // calls rely on these requests having come.
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 4), (std::vector<uint32_t>{65281, 65283, 65282, 65285}));
    EXPECT_TRUE((std::vector<uint32_t>(ids.begin() + 4, ids.end()) == std::vector<uint32_t>{65286, 65284}) ||
                (std::vector<uint32_t>(ids.begin() + 4, ids.end()) == std::vector<uint32_t>{65284, 65286}))
        << ::testing::PrintToString(ids);
    EXPECT_EQ(lines, (std::vector<std::string>{loadingLine("3.000000"), loadingLine("10.000000"),
                                               loadingLine("30.000000"), loadingLine("50.000000"), kSuccess}));

    const auto version = requestBody<LOGIN::CheckVersion>(*sent(65281));
    // The 7 is the channel that start() wrote into the base configuration, the 12 is MAIN_VERSION
    // of version.sc, and the 5 is the version of the packaged table fingerprint.
    EXPECT_EQ(version.chid(), 7);
    EXPECT_EQ(version.mainversion(), 12);
    EXPECT_EQ(version.scversion(), 5);
    const auto language = requestBody<LOGIN::CheckLanguage>(*sent(65283));
    EXPECT_EQ(language.lgkey(), "en");
    EXPECT_EQ(language.langversion(), 7);
    const auto user = requestBody<LOGIN::UserLogin>(*sent(65282));
    EXPECT_EQ(user.otype(), "UGl4ZWwgOQ==");
    EXPECT_EQ(user.ostype(), 1);
    EXPECT_EQ(user.country(), "NO");
    EXPECT_EQ(user.udid(), "udid-secret-1");
    EXPECT_EQ(user.h1(), "h1-secret");
    EXPECT_EQ(user.otypebase(), 1);
    EXPECT_EQ(user.devstate(), 0);
    EXPECT_EQ(user.rid(), 1);
    // The session comes with the answer to the login request 65282 and must be carried into this
    // next one.
    EXPECT_EQ(requestBody<LOGIN::CheckPetsVersion>(*sent(65285)).session(), "session-secret");
    EXPECT_EQ(requestBody<LOGIN::LoginChatServer>(*sent(65286)).uid(), 1001);

    EXPECT_EQ(logic->getServerIp(), "127.0.0.1");
    EXPECT_EQ(logic->getPort(), 9001);
    EXPECT_EQ(logic->getSession(), "session-secret");
    EXPECT_EQ(logic->getUid(), 1001);
    // The chat address comes from the answer to 65286. It is kept in ScDataManager, where it can
    // still be read after the login logic is gone.
    EXPECT_EQ(ScDataManager::getInstance()->getChatip(), "10.0.0.9");
    EXPECT_EQ(ScDataManager::getInstance()->getChatPort(), 7010);
    EXPECT_EQ(ScDataManager::getInstance()->getSession(), "session-secret");
    EXPECT_EQ(flurryCount("Newuser_Loading_Start"), 1);
    // The session, the device id and the h1 value travel in request bodies, but they must show up
    // neither in a reported line nor in the logs.
    for (const auto& line : lines) {
        for (const char* secret : {"session-secret", "udid-secret-1", "h1-secret"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    for (const char* secret : {"session-secret", "udid-secret-1", "h1-secret"}) EXPECT_FALSE(logs().contains(secret));
}

TEST_F(LoginLogicTest, StartedOnTheLoadingWorkerTheLinesStillComeOnTheMainThread) {
    prepare();
    // init() runs on the worker, and the join makes the write to `logic` visible here before the
    // first frame is stepped. The callback appends to `lines` without a lock, which is why the
    // lines have to be delivered on the main thread.
    std::thread worker([this] {
        logic = new GameLoadingLogic();
        logic->init([this](const std::string& line) { lines.push_back(line); });
    });
    worker.join();
    ASSERT_TRUE(waitLine(kSuccess));
    EXPECT_EQ(lines.front(), loadingLine("3.000000"));
}

// A version status that stops the handshake still gives the line for 10, after its own line if it
// has one. Status 17 thus gives 3, the closed line, 10; status 4 gives just 3 and 10.
TEST_F(LoginLogicTest, VersionStatusesGiveTheirLineThenTheLoadingLineOfTen) {
    struct Case {
        int status;
        std::optional<std::string> line;  // none: the handshake stops without a line
    };
    const std::vector<Case> cases = {
        {0, unknownLine("eInValid/eInValidEnCode")},
        {-1, unknownLine("eInValid/eInValidEnCode")},
        {1, "ERROR<$>TXT_MAIN_VERSION_NEW_TITLE<$>TXT_MAIN_VERSION_NEW_CONTENT<$>TXT_BASE_OK<$>GLOBAL_UPGRADE_APP_MAIN_URL"},
        {17, kServerClosed},
        {4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        values.versionStatus = c.status;
        start();
        ASSERT_TRUE(waitLine(loadingLine("10.000000")));
        // The line for 10 comes at the end of these runs. The extra frames give a wrong further
        // line or request time to arrive before the exact comparison.
        settle();
        std::vector<std::string> expected = {loadingLine("3.000000")};
        if (c.line) expected.push_back(*c.line);
        expected.push_back(loadingLine("10.000000"));
        EXPECT_EQ(lines, expected);
        // A single request proves that the language step did not start.
        EXPECT_EQ(requestIds(), (std::vector<uint32_t>{65281}));
        endRun();
    }
}

TEST_F(LoginLogicTest, MalformedAnswersEndInTheUnknownErrorLine) {
    using engine::test::BodyWriter;
    struct Case {
        const char* name;
        uint32_t request;
        std::vector<uint8_t> body;
    };
    // Each body breaks one rule. Three 0xff bytes are an unfinished varint; 129 characters are one
    // more than the hash may have; counts of 3 and 2 must be equal; a count of 50 has one byte
    // behind it; a lone 0x08 announces field 1 and ends before its value.
    const std::vector<Case> cases = {
        {"version body that does not parse", 65281, BodyWriter().block(std::string("\xff\xff\xff")).take()},
        {"scene hash above 128 bytes", 65285, BodyWriter().u32(4).block(std::string(129, 'h')).take()},
        {"scene counts that differ", 65285, BodyWriter().u32(4).u32(3).u32(2).raw({'a', 'b', 'c'}).take()},
        {"scene count past the frame", 65285, BodyWriter().u32(4).u32(50).u32(50).raw({'a'}).take()},
        {"language body that does not parse", 65283, BodyWriter().block(std::string("\x08")).take()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning the whole map also removes the raw body of the previous case, so the handshake
        // runs normally up to the request under test.
        values.rawBodies = {{c.request, c.body}};
        start();
        ASSERT_TRUE(waitLine(unknownLine("eInValid/eInValidEnCode")));
        settle();
        // Nothing follows the refused answer but the chat-address request queued before it.
        auto ids = requestIds();
        // The chat request 65286 leaves from the send queue at its own time and may come before or
        // after the refused answer. Without it, the last id must be the request whose answer was
        // refused.
        ids.erase(std::remove(ids.begin(), ids.end(), 65286u), ids.end());
        EXPECT_EQ(ids.back(), c.request);
        EXPECT_FALSE(hasLine(kSuccess));
        endRun();
    }
}

TEST_F(LoginLogicTest, AnUpgradeNamesTheChannelsOwnAddressKeyWhenItHasAValue) {
    // The key is the general name with the channel number added, here URL plus 7. It has to be
    // written before start(), which loads the tables. In the table of statuses above the channel
    // is also 7, but this key has no value, so the general key is named there.
    globalsTable(R"("GLOBAL_UPGRADE_APP_MAIN_URL7":"https://store.example/7")");
    values.versionStatus = 1;
    start(7);
    ASSERT_TRUE(waitLine(loadingLine("10.000000")));
    // Index 1, because the line for 3 comes before it and the line for 10 after it.
    EXPECT_EQ(lines.at(1),
              "ERROR<$>TXT_MAIN_VERSION_NEW_TITLE<$>TXT_MAIN_VERSION_NEW_CONTENT<$>TXT_BASE_OK<$>GLOBAL_UPGRADE_APP_MAIN_URL7");
}

// The live copy in the writable folder says "old" and the pack says "new", so the final value
// shows that the files were moved and that the tables were read again.
TEST_F(LoginLogicTest, StaleDataTablesAreDownloadedStagedAndMovedIntoPlace) {
    // Status 3 with a hash that no longer matches the installed fingerprint downloads as status 2.
    fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_X":"old"}})", Where::Writable);
    const auto pack = scripts::makeContentPack(fixtures(), "sc.7z",
                                               {{"petsInfo.sc", R"({"s_petsInfo":{}})"},
                                                {"globals.sc", R"({"s_globals":{"GLOBAL_X":"new","GLOBAL_ALL_VERSION_NEW_URL":")" +
                                                                   http.url("/scene/<$now>-<$target>.7z") + "\"}}"}},
                                               6);
    http.serve("/sc.7z", 200, pack.archive);
    values.versionHash = pack.hash;
    values.versionUrl = http.url("/sc.7z");
    start();
    ASSERT_TRUE(waitLine(kSuccess));
    EXPECT_TRUE(hasLine(loadingLine("20.000000")));
    for (const auto& line : lines) {
        // "LOG<$>Content<$>" has 16 characters, so substr(16) is the percentage. While the tables
        // download, the bar runs from the 10 of the version answer to the 20 reported when they
        // are live.
        if (line.rfind("LOG<$>Content<$>", 0) != 0) continue;
        const float p = std::stof(line.substr(16));
        EXPECT_GE(p, 10.f);
        EXPECT_LE(p, 20.f);
    }
    // The live fingerprint must be the pack's own; it decides the version that a later start
    // reports.
    EXPECT_EQ(readText(fixtures().writablePath() + "res/sc/fingerprint.sc"), pack.fingerprint);
    EXPECT_EQ(stagingLeft(), std::vector<std::string>{});
    EXPECT_EQ(ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_X"), "new");
    EXPECT_EQ(flurryCount("DownloadSCDuration"), 3);  // started, ended, succeeded
}

// Each way a table pack can fail has its line, but the result on disk is the same: the live
// globals file keeps its bytes, no fingerprint appears, and the staging folder is gone.
TEST_F(LoginLogicTest, AFailedDataTablePackLeavesTheLiveFilesAndTheNextStartLoadsThemAgain) {
    fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_X":"old"}})", Where::Writable);
    const std::string before = readText(fixtures().writablePath() + "res/sc/globals.sc");
    const auto good = scripts::makeContentPack(fixtures(), "sc.7z",
                                               {{"globals.sc", R"({"s_globals":{"GLOBAL_X":"unverified"}})"}}, 6);
    // The second entry climbs two folders up. From a staging folder directly in "res/" that
    // reaches the writable root, hence the check for escape.sc there; the check in "res/" covers
    // unpacking one level deeper.
    const std::string hostile = tables::readAll(fixtures().sevenZip(
        "packs/hostile.7z", {{"globals.sc", "{}", false, ""}, {"../../escape.sc", "{}", false, ""}}));
    struct Case {
        const char* name;
        int status;
        std::string bytes;
        std::string hash;
        std::string line;
    };
    // Except in the first case the hash is the right one of the good pack, so the failure comes
    // from the named cause. An entry that leaves the folder is reported with the same #1003 line
    // as bytes that are no archive, while a 404 ends before any unpacking.
    const std::vector<Case> cases = {
        {"fingerprint", 200, good.archive, "d3Jvbmc=", "ERROR<$>TXT_ERROR_UNKNOWN_TITLE \n checkScFileSha error"},
        {"hostile entry", 200, hostile, good.hash, "ERROR<$>TXT_ERROR_UNKNOWN_TITLE \n UNCOMPRESS SC ...#1003"},
        {"unpack", 200, "not a 7z pack", good.hash, "ERROR<$>TXT_ERROR_UNKNOWN_TITLE \n UNCOMPRESS SC ...#1003"},
        {"download", 404, "", good.hash, kDownloadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithTablesPack(c.status, c.bytes, c.hash);
        ASSERT_TRUE(waitLine(c.line));
        EXPECT_EQ(readText(fixtures().writablePath() + "res/sc/globals.sc"), before);
        EXPECT_FALSE(fs::exists(fixtures().writablePath() + "res/sc/fingerprint.sc"));
        EXPECT_EQ(stagingLeft(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(fixtures().writablePath() + "escape.sc"));
        EXPECT_FALSE(fs::exists(fixtures().writablePath() + "res/escape.sc"));
        endRun();
        // The next start reads what was live before.
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadLogoSC();
        ScDataManager::getInstance()->loadLoadingSC();
        EXPECT_EQ(ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_X"), "old");
    }
}

TEST_F(LoginLogicTest, LanguageSteps) {
    // A first start on a device language the table lacks asks with "en" and version 0, then downloads.
    const auto pack = scripts::makeContentPack(fixtures(), "en.7z", {{"text.sc", readText(fixtures().path("res/language/en.lproj/text.sc"))}}, 8);
    http.serve("/en.7z", 200, pack.archive);
    // An empty key stands for no language chosen yet, so the device's "xx" is looked at. The
    // language list has only "en" and "de", which leads to "en".
    fixtures().json("res/conf/setting.sc", R"({"s_setting":{"language":{"lgkey":""}}})");
    device({{"language", "xx"}});
    values.languageVersion = 8;
    values.languageHash = pack.hash;
    values.languageUrl = http.url("/en.7z");
    start();
    ASSERT_TRUE(waitLine(kSuccess));
    const auto asked = requestBody<LOGIN::CheckLanguage>(*sent(65283));
    EXPECT_EQ(asked.lgkey(), "en");
    // The packaged English folder has version 7, yet a first start asks with 0, so the whole
    // language is fetched into the writable folder.
    EXPECT_EQ(asked.langversion(), 0);
    EXPECT_EQ(readText(fixtures().writablePath() + "res/language/en.lproj/fingerprint.sc"), pack.fingerprint);
    EXPECT_TRUE(ScDataManager::getInstance()->getLanguageDownOk());
    // The fallback is also stored as the setting, so it counts as the chosen language afterwards.
    EXPECT_EQ(ScDataManager::getInstance()->getSettingScLanguageKey(), "en");
    EXPECT_TRUE(hasLine(loadingLine("30.000000")));
    for (const auto& line : lines) {
        // "LOG<$>Language<$>" has 17 characters. Language progress begins at 20, where the data
        // tables end.
        if (line.rfind("LOG<$>Language<$>", 0) == 0) {
            EXPECT_GE(std::stof(line.substr(17)), 20.f) << line;
        }
    }
}

TEST_F(LoginLogicTest, AChosenLanguageTheTableDropsBecomesEnglishAndStops) {
    textTable("zz");  // its files remain; only the table dropped it
    chooseLanguage("zz");
    start();
    ASSERT_TRUE(waitLine(unknownLine("ERROR_UNKNOWN#1009")));
    EXPECT_EQ(ScDataManager::getInstance()->getSettingScLanguageKey(), "en");
    settle();
    // The run stops before the language request 65283, even though the setting has just been
    // changed to "en".
    EXPECT_EQ(requestIds(), (std::vector<uint32_t>{65281}));
}

// The realm list is looked at after the language step: all cases end with request 65283, and the
// login 65282 is not sent. With no `realms` value the scripts use their own default; an empty
// vector means a server that has no realm.
TEST_F(LoginLogicTest, SilentStopsAndRealmLines) {
    using Realm = scripts::LoginValues::Realm;
    struct Case {
        const char* name;
        std::optional<std::vector<Realm>> realms;
        int languageStatus;
        std::optional<std::string> line;
        uint32_t lastRequest;
    };
    const std::vector<Case> cases = {
        {"no realm", std::vector<Realm>{}, 0, unknownLine("Code#1010"), 65283},
        {"closed realm", std::vector<Realm>{{3, 1}}, 0, kServerClosed, 65283},
        {"several realms", std::vector<Realm>{{1, 0}, {2, 0}}, 0, std::nullopt, 65283},
        {"language refused", std::nullopt, 2, std::nullopt, 65283},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        values.realms = c.realms;
        values.languageStatus = c.languageStatus;
        start();
        // Some cases report no error line to wait for, so the second request is the mark that the
        // language step was reached.
        ASSERT_TRUE(until([&] { return server->received().size() >= 2; }));
        if (c.line) {
            ASSERT_TRUE(waitLine(*c.line));
        }
        settle();
        EXPECT_EQ(requestIds().back(), c.lastRequest);
        // A case with a line must end in it. The silent ones end at the last progress reached: two
        // open realms stop after the language answer, at 30, and a refused language stops before
        // it, at 10.
        EXPECT_EQ(lines.back(), c.line ? *c.line : (c.languageStatus == 0 ? loadingLine("30.000000") : loadingLine("10.000000")));
        endRun();
    }
}

// Statuses 3 and 6 share the banned line and differ only in the reason of the kick-out event.
// Status 2 shows its bare number and still sends an event; 7 and -3 show the number, with the sign
// kept, and send none.
TEST_F(LoginLogicTest, LoginRefusalsAndAnAnswerWithoutItsStatus) {
    struct Case {
        int status;
        std::string line;
        const char* reason;  // null: no kick-out event
    };
    const std::vector<Case> cases = {
        {3, kBanned, "eUserBan"},
        {6, kBanned, "eOsInfoBan"},
        {2, unknownLine("2"), "ePassWordError"},
        {7, unknownLine("7"), nullptr},
        {-3, unknownLine("-3"), nullptr},
        {99, unknownLine("eInValid/eInValidEnCode"), nullptr},  // 99: the body below, without field 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        MsgError::clearRecords();
        // The events of earlier cases must go, since flurryCount() counts over all that is
        // recorded.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        values.loginStatus = c.status;
        // Without this, a raw body from an earlier case would answer in place of the login status.
        values.rawBodies.clear();
        if (c.status == 99) {
            LOGIN::UserLoginReturn partial;
            partial.set_uid(5);
            partial.set_session("x");
            // The partial form is needed because the ordinary one expects required fields to be
            // set, and this message leaves its status out on purpose.
            const std::string bytes = partial.SerializePartialAsString();
            values.rawBodies[65282] = engine::test::BodyWriter().block(bytes).take();
        }
        start();
        ASSERT_TRUE(waitLine(c.line));
        settle();
        EXPECT_EQ(requestIds().back(), 65282u);
        // The pointer serves as the condition: a case with a reason expects one kick-out event, a
        // case with null expects none.
        EXPECT_EQ(flurryCount("UserKickOut"), c.reason ? 1 : 0);
        if (c.reason) {
            EXPECT_EQ(flurryCount(c.reason), 1);
        }
        endRun();
    }
}

TEST_F(LoginLogicTest, ARefusedLoginPortGivesTheTryAgainLine) {
    // prepare() and begin() are called separately because the refusal must be in place before the
    // logic connects. This failure offers "Retry", while an answer that does not come in time
    // offers "OK".
    prepare();
    server->refuse(true);
    begin();
    ASSERT_TRUE(waitLine("ERROR<$>Net<$>Lost<$>Retry"));
    EXPECT_EQ(flurryCount("connectLoginServer"), 1);
}

TEST_F(LoginLogicTest, AnAnswerLaterThanTheTimeOutGivesTheNetworkLineAndItsReason) {
    // The ids follow the order of the handshake. The chat request 65286 is left out because its
    // silence is no error: the next test shows that the run then goes on without a chat address.
    const std::vector<std::pair<uint32_t, const char*>> cases = {{65281, "recvMainAndSCVersion"},
                                                                 {65283, "recvLanguageVersion"},
                                                                 {65282, "recvChannelListAndDeviceInfoAndGateServer"},
                                                                 {65285, "recvAllsceneVersion"},
                                                                 {65284, "recvPetsInfo"}};
    for (const auto& [id, reason] : cases) {
        SCOPED_TRACE(id);
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        // The server takes this one request and does not answer. The set is replaced for each
        // case, so the steps before it are answered as usual.
        values.silent = {id};
        start();
        ASSERT_TRUE(waitLine("ERROR<$>Net<$>Lost<$>OK"));
        EXPECT_EQ(flurryCount(reason), 1);
        EXPECT_FALSE(hasLine(kSuccess));
        endRun();
    }
}

// Two runs on one server. In the first the chat answer comes after the one to 65284 and its
// address must still be there at the hand-over; in the second it does not come, and the wait must
// end by itself.
TEST_F(LoginLogicTest, TheHandOverWaitsForALateChatAddressAtMostTheBound) {
    values.chatAfterPets = true;
    start();
    ASSERT_TRUE(waitLine(kSuccess));
    EXPECT_EQ(ScDataManager::getInstance()->getChatip(), "10.0.0.9");
    logic->release();
    logic = nullptr;
    lines.clear();
    DispatchMessageManager::destroy_dmm();
    frames().step();

    // Removes the address of the first run. If it were left, the final check could not tell an old
    // address from a new one.
    ScDataManager::getInstance()->setChatip("");
    globals["GLOBAL_NETWORK_MESSAGE1_TIMEOUT"] = "2";
    values.chatAfterPets = false;
    values.silent = {65286};
    // The server is still running because this run skips prepare(), so the changed values have to
    // be handed to its scripts.
    login->set(values);
    begin();
    ASSERT_TRUE(waitLine(loadingLine("50.000000")));
    // The server's list still holds the six requests of the first run, so twelve means that the
    // second run has sent all of its own.
    ASSERT_TRUE(until([&] { return server->received().size() >= 12; }));
    const int before = frames().framesStepped();
    ASSERT_TRUE(waitLine(kSuccess));
    // The bound is 2 s of game time, 60 frames; the answer of 65284 arrives within a few of them.
    EXPECT_GE(frames().framesStepped() - before, 50);
    EXPECT_EQ(ScDataManager::getInstance()->getChatip(), "");
}

TEST_F(LoginLogicTest, TheOtherStoreSkipsTheExpansionFile) {
    device({{"channel", "360"}});
    javaMarket(true, "");  // would hold the step if it were asked
    start();
    ASSERT_TRUE(waitLine(kSuccess));
    // The line just before the closing one must be the 50, so the expansion step reported nothing
    // in between.
    EXPECT_EQ(lines.end()[-2], loadingLine("50.000000"));
}

TEST_F(LoginLogicTest, SceneFilesByInstalledVersion) {
    struct Case {
        const char* name;
        bool removeInstalled;
        int target;
        const char* path;  // requested pack; null: none
    };
    // The name of the requested pack shows the installed version. With the fingerprint in place
    // that is 4; without it the set counts as version 0, even though a.bin is still there. The
    // order of the cases matters: the second puts b.bin live, and the first checks that it is
    // absent.
    const std::vector<Case> cases = {{"older", false, 6, "/scene/4-6.7z"}, {"missing", true, 6, "/scene/0-6.7z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's hash names the installed set when it verifies: an older one takes a delta
        // pack without a fingerprint; a missing one takes the full pack with its own.
        if (c.removeInstalled) fs::remove(fixtures().writablePath() + "res/all/fingerprint.sc");
        const auto pack = scripts::makeContentPack(fixtures(), "scene.7z", {{"scene/a.bin", "scene-a"}, {"scene/b.bin", "scene-b"}},
                                                   c.target, c.removeInstalled);
        http.serve(c.path, 200, pack.archive);
        values.sceneVersion = c.target;
        values.sceneHash = c.removeInstalled ? pack.hash : scripts::LoginScripts::fingerprintHash(sceneFingerprint);
        start();
        ASSERT_TRUE(waitLine(kSuccess));
        const auto requests = http.requests();
        ASSERT_FALSE(requests.empty());
        // The loopback server keeps the requests of earlier cases, so only the last one belongs to
        // this run.
        EXPECT_EQ(requests.back().target, c.path);
        EXPECT_EQ(readText(fixtures().writablePath() + "res/all/scene/a.bin"), "scene-a");
        // A delta pack is verified by the installed fingerprint, so only what that lists goes live.
        if (c.removeInstalled) EXPECT_EQ(readText(fixtures().writablePath() + "res/all/scene/b.bin"), "scene-b");
        else EXPECT_FALSE(fs::exists(fixtures().writablePath() + "res/all/scene/b.bin"));
        for (const auto& line : lines) {
            if (line.rfind("LOG<$>Content<$>", 0) != 0) continue;
            const float p = std::stof(line.substr(16));
            // The scene pack moves the bar from 50 to 70.
            EXPECT_GE(p, 50.f);
            EXPECT_LE(p, 70.f);
        }
        endRun();
        // Puts the installed fingerprint back for the next case: this one may have removed it, or
        // a full pack may have replaced it.
        fixtures().json("res/all/fingerprint.sc", sceneFingerprint, Where::Writable);
    }
}

// A language pack and a scene pack go through the same three failures: a check that does not
// match, bytes that do not unpack, and a 404. The scene pack brings a changed a.bin, so one that
// slipped through would show in the live file.
TEST_F(LoginLogicTest, FailedLanguageAndScenePacksGiveTheirLinesAndStayOutOfTheLiveTree) {
    const auto scene = scripts::makeContentPack(fixtures(), "s.7z", {{"scene/a.bin", "changed"}}, 9);
    const auto lang = scripts::makeContentPack(fixtures(), "l.7z", {{"text.sc", "{}"}}, 9);
    struct Case {
        const char* name;
        bool language;
        int status;
        std::string bytes;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"language fingerprint", true, 200, lang.archive, unknownLine("LANGUAGE SHA ...Error")},
        {"language unpack", true, 200, "junk", "ERROR<$>TXT_ERROR_UNKNOWN_TITLE \n UNCOMPRESS Language ...#1005"},
        {"language download", true, 404, "", kDownloadError},
        {"scene fingerprint", false, 200, scene.archive, unknownLine("SCENE SHA ...Error")},
        {"scene unpack", false, 200, "junk", "ERROR<$>TXT_ERROR_UNKNOWN_TITLE \n UNCOMPRESS SCENE ...#1005"},
        {"scene download", false, 404, "", kDownloadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the defaults so that nothing of the other kind of pack stays set, then names
        // the installed versions again. The steps before the one under test thus pass without a
        // download.
        values = {};
        values.versionHash = scripts::LoginScripts::fingerprintHash(scFingerprint);
        values.languageVersion = 7;
        values.languageHash = scripts::LoginScripts::fingerprintHash(enFingerprint);
        values.sceneVersion = 4;
        values.sceneHash = scripts::LoginScripts::fingerprintHash(sceneFingerprint);
        if (c.language) {
            values.languageVersion = 9;
            values.languageHash = "d3Jvbmc=";
            values.languageUrl = http.url("/l.7z");
            http.serve("/l.7z", c.status, c.bytes);
        } else {
            values.sceneVersion = 9;  // the installed set verifies, so the pack runs from 4 to 9
            http.serve("/scene/4-9.7z", c.status, c.bytes);
        }
        start();
        ASSERT_TRUE(waitLine(c.line));
        EXPECT_EQ(readText(fixtures().writablePath() + "res/all/scene/a.bin"), "scene-a");
        // The English texts exist only in the packaged folder, so a copy in the writable one could
        // have come only from the pack that failed.
        EXPECT_FALSE(fs::exists(fixtures().writablePath() + "res/language/en.lproj/text.sc"));
        EXPECT_EQ(stagingLeft(), std::vector<std::string>{});
        endRun();
    }
}

TEST_F(LoginLogicTest, TheExpansionFileIsUnpackedOncePerInstall) {
    // The unpacking runs only while this flag is unset. The Java side offers no zip to wait for
    // but does give a path, and that file is unpacked into "res/pets/".
    engine::UserDefault::getInstance()->setBoolForKey("isUnZip", false);
    const std::string zip = fixtures().zip("obb/main.zip", {{"cat.png", "meow", false, ""}});
    javaMarket(false, zip);
    start();
    ASSERT_TRUE(waitLine(kSuccess));
    EXPECT_EQ(readText(fixtures().writablePath() + "res/pets/cat.png"), "meow");
    // A new instance must read the flag from storage, which proves that it was saved and not just
    // set in memory.
    engine::UserDefault::destroyInstance();
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isUnZip", false));
}

TEST_F(LoginLogicTest, TheJavaSidesExpansionMessages) {
    // With this answer the step waits for messages from the Java side, so the run stays at 50
    // until they arrive.
    javaMarket(true, "");
    start();
    ASSERT_TRUE(waitLine(loadingLine("50.000000")));
    settle();
    ASSERT_FALSE(hasLine(kSuccess));
    logic->getDownloadContentLog(70);
    const std::size_t before = lines.size();
    logic->downXAPK(nullptr, dict({{"progress", "50"}}));
    // A message without a dictionary must be tolerated.
    logic->downXAPK(nullptr, nullptr);
    ASSERT_TRUE(waitLines(before + 1));
    // Half of the file is shown as 85 on the bar, while the highest percent stays at the 70 set
    // above.
    EXPECT_EQ(lines.back(), "LOG<$>Content(1/1, 50%)<$>85.000000");
    EXPECT_FLOAT_EQ(logic->getHighestPercent(), 70.f);

    const std::string broken = fixtures().file("obb/broken.zip", "no zip at all");
    logic->downXAPK_SUC(nullptr, dict({{"filePath", broken}}));
    // The next messages give the same text again, so each wait counts lines; waiting for the text
    // would succeed at once on the earlier line.
    ASSERT_TRUE(waitLines(before + 2));
    EXPECT_EQ(lines.back(), kDownloadError) << "a file that does not unpack is shown, not a silent stop";
    // "N" reports a failed download even though a path is given. In the message before, the flag
    // was absent and the file was tried.
    logic->downXAPK_SUC(nullptr, dict({{"filePath", broken}, {"isDownSuc", "N"}}));
    ASSERT_TRUE(waitLines(before + 3));
    EXPECT_EQ(lines.back(), kDownloadError);
    const std::string zip = fixtures().zip("obb/main.zip", {{"dog.png", "woof", false, ""}});
    // The errors above do not end the step: a later message with a good file still completes the
    // run.
    logic->downXAPK_SUC(nullptr, dict({{"filePath", zip}, {"isDownSuc", "Y"}}));
    ASSERT_TRUE(waitLine(kSuccess));
    EXPECT_EQ(readText(fixtures().writablePath() + "res/pets/dog.png"), "woof");
}

TEST_F(LoginLogicTest, AVerifiedPackPutsOnlyItsListedFilesAndItsFingerprintLive) {
    // Entries of very different kinds, among them a name with a control character, a subfolder and
    // 300 empty files. They have one thing in common, no row in the fingerprint, and that alone
    // must keep them out of the live folder.
    std::vector<std::pair<std::string, std::string>> unlisted = {
        {"user_map.tmx", "<map"}, {"common.plist", "<plist/>"}, {"bad\x01name.sc", "{}"}, {"sub/extra.sc", "{}"}};
    for (int i = 0; i < 300; ++i) unlisted.emplace_back("empty/" + std::to_string(i), "");
    const auto pack = scPack({{"globals.sc", R"({"s_globals":{"GLOBAL_X":"new"}})"}}, unlisted, true);
    startWithTablesPack(200, pack.archive, pack.hash);
    ASSERT_TRUE(waitLine(loadingLine("20.000000")));
    EXPECT_EQ(treeBelow(fixtures().writablePath() + "res/sc"), (std::vector<std::string>{"fingerprint.sc", "globals.sc"}));
    EXPECT_EQ(ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_X"), "new");
    EXPECT_EQ(stagingLeft(), std::vector<std::string>{});
}

TEST_F(LoginLogicTest, WhatGoesLiveIsTheListedFilesWhetherTheFolderIsNewOrAlreadyLive) {
    // A first install may move the staged folder in whole; anything unlisted in it, or a live
    // folder already there, must still end in the listed files alone (plus what was live).
    enum class Live { Missing, EmptyFolder, WithAFile };
    struct Case {
        const char* name;
        Live before;
        std::vector<std::pair<std::string, std::string>> unlisted;
        std::vector<std::string> expected;
    };
    // "sub" appears by itself because treeBelow() also lists folders. In the update cases mine.sc
    // is added: a file that was live before and is not in the pack stays where it is.
    const std::vector<std::string> listed = {"fingerprint.sc", "globals.sc", "sub", "sub/deep.sc"};
    const std::vector<Case> cases = {
        {"first install", Live::Missing, {}, listed},
        {"first install over an empty folder", Live::EmptyFolder, {}, listed},
        {"first install, an unlisted file", Live::Missing, {{"sub/extra.sc", "{}"}}, listed},
        {"first install, an unlisted folder", Live::EmptyFolder, {{"other/x.sc", "{}"}}, listed},
        {"update", Live::WithAFile, {}, {"fingerprint.sc", "globals.sc", "mine.sc", "sub", "sub/deep.sc"}},
        {"update, an unlisted file", Live::WithAFile, {{"extra.sc", "{}"}},
         {"fingerprint.sc", "globals.sc", "mine.sc", "sub", "sub/deep.sc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string live = fixtures().writablePath() + "res/sc";
        fs::remove_all(live);
        // The folder was removed directly on disk, so FileUtils has to be told, or it could go on
        // answering for files that are gone.
        engine::FileUtils::getInstance()->filesChanged();
        if (c.before == Live::EmptyFolder) fs::create_directories(live);
        if (c.before == Live::WithAFile) fixtures().file("res/sc/mine.sc", "{}", Where::Writable);
        const auto pack = scPack({{"globals.sc", R"({"s_globals":{"GLOBAL_X":"new"}})"}, {"sub/deep.sc", "{}"}},
                                 c.unlisted, true);
        startWithTablesPack(200, pack.archive, pack.hash);
        ASSERT_TRUE(waitLine(loadingLine("20.000000")));
        EXPECT_EQ(treeBelow(live), c.expected);
        EXPECT_EQ(readText(live + "/fingerprint.sc"), pack.fingerprint);
        EXPECT_EQ(ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_X"), "new");
        EXPECT_EQ(stagingLeft(), std::vector<std::string>{});
        endRun();
    }
}

// One wrong file is enough to fail the whole pack: in the second case petsInfo.sc is right, and
// still the pack is refused. An empty file is compared like any other and does not count as
// absent.
TEST_F(LoginLogicTest, AStagedFileWhoseBytesDoNotMatchItsListedDigestFailsTheCheck) {
    // The fingerprint and the server's hash agree; only the delivered bytes differ from the row.
    const std::vector<tables::FingerprintRow> rows = {{"globals.sc", tables::sha1Hex(R"({"s_globals":{}})")},
                                                      {"petsInfo.sc", tables::sha1Hex(R"({"s_petsInfo":{}})")}};
    const std::string fingerprint = tables::fingerprintText(rows, 6);
    struct Case {
        const char* name;
        std::vector<engine::test::FixtureTree::ArchiveEntry> entries;
    };
    const std::vector<Case> cases = {
        {"changed bytes", {{"globals.sc", R"({"s_globals":{"GLOBAL_X":"forged"}})", false, ""}}},
        {"one good, one changed",
         {{"petsInfo.sc", R"({"s_petsInfo":{}})", false, ""}, {"globals.sc", "{}", false, ""}}},
        {"empty where bytes are listed", {{"globals.sc", "", false, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::test::FixtureTree::ArchiveEntry> entries = c.entries;
        entries.push_back({"fingerprint.sc", fingerprint, false, ""});
        // The server's hash is that of the packed fingerprint, so this comparison passes and only
        // the digests of the single files can fail.
        startWithTablesPack(200, tables::readAll(fixtures().sevenZip("packs/forged-" + std::to_string(++packs) + ".7z", entries)),
                            scripts::LoginScripts::fingerprintHash(fingerprint));
        ASSERT_TRUE(waitLine("ERROR<$>TXT_ERROR_UNKNOWN_TITLE \n checkScFileSha error"));
        EXPECT_FALSE(fs::exists(fixtures().writablePath() + "res/sc/globals.sc"));
        EXPECT_FALSE(fs::exists(fixtures().writablePath() + "res/sc/fingerprint.sc"));
        EXPECT_EQ(stagingLeft(), std::vector<std::string>{});
        endRun();
    }
}

TEST_F(LoginLogicTest, AStagedFingerprintMustMatchTheServersHashAndItsOwnDigest) {
    // The listed file's bytes are right every time; only the staged fingerprint differs.
    const std::string bytes = R"({"s_globals":{"GLOBAL_X":"new"}})";
    const std::vector<tables::FingerprintRow> rows = {{"globals.sc", tables::sha1Hex(bytes)}};
    const std::string good = tables::fingerprintText(rows, 6);
    // The same rows and version, but the text's own digest is made with other strings. The
    // server's hash is then taken from this very text, so that part agrees and only the inner
    // digest is wrong.
    const std::string otherDigest = tables::fingerprintText(rows, 6, {"other-prefix!", "other!"});
    struct Case {
        const char* name;
        std::string fingerprint;
        std::string hash;
        bool passes;
    };
    // One success and one failure for each of the two checks. Adding a single space before hashing
    // gives a server hash for a different text, while the packed fingerprint is correct in itself.
    const std::vector<Case> cases = {
        {"both match", good, scripts::LoginScripts::fingerprintHash(good), true},
        {"its own digest is of another list", otherDigest, scripts::LoginScripts::fingerprintHash(otherDigest), false},
        {"the server names another file", good, scripts::LoginScripts::fingerprintHash(good + " "), false},
    };
    const std::string live = fixtures().writablePath() + "res/sc/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case that passes leaves its files live, so the folder is emptied before each case;
        // otherwise the checks for absent files would find them.
        fs::remove_all(live);
        engine::FileUtils::getInstance()->filesChanged();
        const std::vector<engine::test::FixtureTree::ArchiveEntry> entries = {{"globals.sc", bytes, false, ""},
                                                                             {"fingerprint.sc", c.fingerprint, false, ""}};
        startWithTablesPack(200, tables::readAll(fixtures().sevenZip("packs/print-" + std::to_string(++packs) + ".7z", entries)),
                            c.hash);
        if (c.passes) {
            ASSERT_TRUE(waitLine(loadingLine("20.000000")));
            EXPECT_EQ(readText(live + "globals.sc"), bytes);
            EXPECT_EQ(readText(live + "fingerprint.sc"), c.fingerprint);
        } else {
            ASSERT_TRUE(waitLine("ERROR<$>TXT_ERROR_UNKNOWN_TITLE \n checkScFileSha error"));
            EXPECT_FALSE(fs::exists(live + "globals.sc"));
            EXPECT_FALSE(fs::exists(live + "fingerprint.sc"));
        }
        EXPECT_EQ(stagingLeft(), std::vector<std::string>{});
        endRun();
    }
}

// The installed files would pass a check against the installed fingerprint, so a pack that
// delivers nothing listed could seem correct. It must be refused by what it brings, not by what is
// already there.
TEST_F(LoginLogicTest, APackThatBringsNoneOfItsListedFilesDoesNotVerifyFromTheLiveTree) {
    // The installed tables verify against the installed fingerprint, which the server names.
    const std::string installed = scripts::LoginScripts::fingerprintHash(scFingerprint);
    struct Case {
        const char* name;
        std::string archive;
    };
    const std::vector<Case> cases = {
        {"only the installed fingerprint",
         tables::readAll(fixtures().sevenZip("packs/only-print.7z", {{"fingerprint.sc", scFingerprint, false, ""}}))},
        {"only an unlisted file", tables::readAll(fixtures().sevenZip("packs/unlisted.7z", {{"x.sc", "{}", false, ""}}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithTablesPack(200, c.archive, installed);
        ASSERT_TRUE(waitLine("ERROR<$>TXT_ERROR_UNKNOWN_TITLE \n checkScFileSha error"));
        EXPECT_FALSE(fs::exists(fixtures().writablePath() + "res/sc/x.sc"));
        EXPECT_EQ(stagingLeft(), std::vector<std::string>{});
        endRun();
    }
}

TEST_F(LoginLogicTest, ADuplicatedVersionAnswerStagesItsSecondDownloadApart) {
    // The address accepts the request and sends no body, which keeps both downloads open at the
    // same time. The hash can therefore be arbitrary: no bytes arrive to be compared.
    http.stall("/sc.7z");
    values.versionStatus = 2;
    values.versionHash = "aGFzaA==";
    values.versionUrl = http.url("/sc.7z");
    prepare();
    // Registered after prepare(), so that it replaces the answer the scripts have set up for this
    // request. It runs on the server's thread and reads `values`, which the test leaves unchanged
    // from here on.
    server->on(65281, [this](const engine::test::Frame&, FakeServer::Conn& conn) {
        LOGIN::CheckVersionReturn r;
        r.set_returnstaus(2);
        r.set_downurl(values.versionUrl);
        r.set_fingerhash(values.versionHash);
        r.add_realm()->set_rid(1);
        const std::vector<uint8_t> body = engine::test::BodyWriter().block(MessageCodec::encode(r)).take();
        server->reply(conn, 130561, body);
        server->reply(conn, 130561, body);
    });
    begin();
    ASSERT_TRUE(until([&] { return http.requests().size() >= 2; }, 20000));
    // Both downloads hang on the stalled address, each over a folder of its own.
    EXPECT_EQ(stagingLeft().size(), 2u);
    // The count must be exactly two: each download reports its own failure, and each then removes
    // its own folder.
    ASSERT_TRUE(until([&] { return std::count(lines.begin(), lines.end(), kDownloadError) == 2; }, 20000));
    EXPECT_EQ(stagingLeft(), std::vector<std::string>{});
}

TEST_F(LoginLogicTest, AnExpansionFileThatCannotBeUnpackedWholeEndsInTheDownloadErrorAndLeavesNothing) {
    // One file serves two cases. "../outside.png", seen from a folder inside "res/", ends at this
    // path, and the absolute entry names it directly.
    const std::string outside = fixtures().writablePath() + "res/outside.png";
    struct Case {
        const char* name;
        std::string path;
    };
    // Where the archive itself can be read, a good cat.png comes before the refused entry. Its
    // absence afterwards shows that a part already unpacked is not kept. The 7z case has the
    // ending .zip, so the content decides and not the name.
    const std::vector<Case> cases = {
        {"random bytes", fixtures().file("obb/random.zip", "PK\x03\x04\x7f\x13garbage")},
        {"an empty file", fixtures().file("obb/empty.zip", "")},
        {"a missing path", fixtures().path("obb/none.zip")},
        {"a 7z archive", fixtures().sevenZip("obb/seven.zip", {{"cat.png", "meow", false, ""}})},
        {"a traversal", fixtures().zip("obb/up.zip", {{"cat.png", "meow", false, ""}, {"../outside.png", "x", false, ""}})},
        {"an absolute entry", fixtures().zip("obb/abs.zip", {{"cat.png", "meow", false, ""}, {outside, "x", false, ""}})},
        {"a link entry", fixtures().zip("obb/link.zip", {{"cat.png", "meow", false, ""}, {"l", "", false, "/etc"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::UserDefault::getInstance()->setBoolForKey("isUnZip", false);
        javaMarket(false, c.path);
        start();
        ASSERT_TRUE(waitLine(kDownloadError));
        EXPECT_FALSE(hasLine(kSuccess));
        EXPECT_FALSE(fs::exists(fixtures().writablePath() + "res/pets/cat.png")) << "nothing of the archive stays";
        EXPECT_FALSE(fs::exists(outside));
        // The flag stays unset after a failure, so a later start tries the file again.
        EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isUnZip", false));
        std::vector<std::string> staged;
        for (const auto& e : fs::directory_iterator(fixtures().writablePath() + "res")) {
            // Names that begin with ".extract-" in "res/" are unpacking folders; none may remain
            // after a failure.
            if (e.path().filename().string().rfind(".extract-", 0) == 0) staged.push_back(e.path().string());
        }
        EXPECT_EQ(staged, std::vector<std::string>{});
        endRun();
    }
}

TEST_F(LoginLogicTest, DestroyingTheLogicDuringADownloadDetachesIt) {
    const auto pack = scripts::makeContentPack(fixtures(), "sc.7z", {{"globals.sc", "{}"}}, 6);
    http.serve("/sc.7z", 200, pack.archive);
    // The server breaks off after 10 bytes of the body, so the download ends in an error when the
    // logic that asked for it has already been released.
    http.closeMidBody("/sc.7z", 10);
    values.versionStatus = 2;
    values.versionHash = pack.hash;
    values.versionUrl = http.url("/sc.7z");
    start();
    // Waiting for the request ensures that the release happens after the download has started.
    ASSERT_TRUE(until([&] { return !http.requests().empty(); }));
    logic->release();
    logic = nullptr;
    const std::size_t seen = lines.size();
    const std::string tmp = fixtures().writablePath() + "tmp";
    // The temporary file must disappear even though the logic that wanted it is gone. No further
    // line may come either, as the callback belonged to that logic.
    ASSERT_TRUE(until([&] { return !fs::exists(tmp) || fs::is_empty(tmp); }));
    settle();
    EXPECT_EQ(lines.size(), seen);
}

}  // namespace

namespace {

/** The loading layer of the running scene, or null. */
GameLoadingScene* runningLoadingLayer() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->getChildren()) {
        if (auto* l = dynamic_cast<GameLoadingScene*>(child)) return l;
    }
    return nullptr;
}

/** The cartoon layer of a scene, or null. */
NoviceGuideCG* cartoonIn(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* c = dynamic_cast<NoviceGuideCG*>(child)) return c;
    }
    return nullptr;
}

// Runs the real loading or logo scene against a fake login server and a fake game server. The
// scene creates its own login logic, so `logic` stays null and `lines` stays empty; these tests
// watch the running scene, the dialogs, the account and the events instead. The login answer
// carries the port of the game server, which joins the two halves.
class LoadingSceneRunTest : public LoginLogicTest {
protected:
    void TearDown() override {
        AccountManager::clearAccountManager();
        // The scenes hold the loading logics and the connection's listeners: they go before the servers.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        // The new scene takes over with a frame, and only then are the old one and its logics let
        // go.
        frames().step();
        LoginLogicTest::TearDown();
    }
    /** The loading scene through both servers; false when it never runs. */
    bool runThroughBothServers(int state, int newuser, bool fromLogo = false) {
        AccountManager::clearAccountManager();
        LOADING::mUserInfo info;
        info.set_uid(1001);
        info.set_username("VG9t");  // "Tom"
        info.set_gems(42);
        info.set_state(state);
        info.set_newuser(newuser);
        scripts::GameValues gv;
        gv.userInfo = info;
        game.set(gv);
        // Set before prepare(), which hands `values` to the login scripts; later it would not
        // reach them.
        values.gamePort = gameServer.port();
        prepare();
        engine::Director::getInstance()->replaceScene(fromLogo ? LogoScene::scene() : GameLoadingScene::scene());
        // Polls because replaceScene() takes effect only with a later frame, and from the logo
        // scene the loading layer comes after the logo part.
        return until([] { return runningLoadingLayer() != nullptr; }, 2000);
    }
    // The logo scene drops a chosen language unless both the setting and the language list were
    // stored in the writable folder; without them a start is a first one and fetches the language.
    void storeChosenLanguage() {
        fixtures().json("res/conf/setting.sc", R"({"s_setting":{"language":{"lgkey":"en"}}})", Where::Writable);
        fixtures().file("res/sc/language.sc", readText(fixtures().path("res/sc/language.sc")), Where::Writable);
    }
    // Picks the common dialogs out of all open windows, so other windows do not disturb the count.
    static std::vector<CommonDialog*> dialogs() {
        std::vector<CommonDialog*> out;
        for (BaseWindow* w : WindowManager::getInstance()->getWindows()) {
            if (auto* d = dynamic_cast<CommonDialog*>(w)) out.push_back(d);
        }
        return out;
    }

    // One game server serves the whole test, while prepare() makes a new login server for each
    // run. Its port therefore stays the same across the rows of a test.
    FakeServer gameServer{Kind::Game};
    scripts::GameScripts game{gameServer, {}};
};

TEST_F(LoadingSceneRunTest, FromTheLoadingSceneThroughBothServersIntoTheTown) {
    ASSERT_TRUE(runThroughBothServers(1, 115));  // the guide's last stage: its script is its last block
    GameLoadingScene* loading = runningLoadingLayer();
    ASSERT_NE(loading, nullptr);
    // The login logic gives way to the game-server logic at the bar's 80.
    ASSERT_TRUE(until([&] { return loading->getGameServerLogic() != nullptr; }, 20000));
    EXPECT_EQ(loading->getLoginLogic(), nullptr);
    EXPECT_GE(loading->getLoadingBar()->getPercent(), 80.f);
    ASSERT_TRUE(until([] { return dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene()); },
                      20000));
    auto* town = dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(town, nullptr);
    EXPECT_FALSE(town->isNoviceGuide());
    // Exactly one login must reach the game server; a second would mean that the hand-over ran
    // twice.
    EXPECT_EQ(gameServer.received(scripts::GameScripts::kLogin).size(), 1u);
    ASSERT_NE(myAccount, nullptr);
    EXPECT_EQ(myAccount->getUid(), 1001);
    EXPECT_EQ(myAccount->getGems(), 42);
    ASSERT_NE(myAccount->getPNoviceScriptManager(), nullptr);
    EXPECT_EQ(myAccount->getPNoviceScriptManager()->getScriptVector(),
              (std::vector<int>{200400, 200410, 200420, 200430, 200480}));
    EXPECT_EQ(flurryCount("UserEnterIsland"), 1);
    // The end event belongs to an account still in the tutorial. State 1 with stage 115 is an
    // ordinary account in the guide, so none is sent.
    EXPECT_EQ(flurryCount("Newuser_Loading_End"), 0);
    // The loading scene stopped the touch watch; the town's entry starts it again.
    EXPECT_TRUE(DispatchMessageManager::getInstance()->isTouchOpen());
    for (const char* secret : {"session-secret", "udid-secret-1"}) EXPECT_FALSE(logs().contains(secret));
}

TEST_F(LoadingSceneRunTest, FromTheLogoSceneThroughBothServersIntoTheTown) {
    storeChosenLanguage();
    ASSERT_TRUE(runThroughBothServers(1, 120, true));
    // Allows twice the frames of the direct start, since the logo scene comes first. The text
    // after it is built only on failure and lists the login requests and the downloads.
    ASSERT_TRUE(until([] { return dynamic_cast<OperationScene*>(engine::Director::getInstance()->getRunningScene()); },
                      40000))
        << ::testing::PrintToString(requestIds()) << [&] {
               std::string t;
               for (const auto& r : http.requests()) t += r.target + " ";
               return t;
           }();
    EXPECT_EQ(gameServer.received(scripts::GameScripts::kLogin).size(), 1u);
    ASSERT_NE(myAccount, nullptr);
    EXPECT_EQ(myAccount->getUid(), 1001);
    EXPECT_EQ(myAccount->getGems(), 42);
    EXPECT_EQ(flurryCount("BrandScene"), 1);
    EXPECT_EQ(flurryCount("UserEnterIsland"), 1);
}

TEST_F(LoadingSceneRunTest, ABannedAccountEndsAtItsDialogWithTheBarFull) {
    ASSERT_TRUE(runThroughBothServers(2, 120));
    GameLoadingScene* loading = runningLoadingLayer();
    ASSERT_TRUE(until([] { return !dialogs().empty(); }, 40000));
    // The extra frames would let a second dialog or a change to the town show up before the
    // checks.
    settle();
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0]->getTitleNode()->getTitle(), "TXT_BASE_TIPS");
    EXPECT_EQ(dialogs()[0]->getTextLabel()->getString(), "TXT_USER_HAS_BANNED");
    // The same layer must still be running: state 2 fills the bar and ends the game-server logic,
    // but does not lead into the town.
    EXPECT_EQ(runningLoadingLayer(), loading);
    EXPECT_EQ(loading->getLoadingBar()->getPercent(), 100.f);
    EXPECT_TRUE(loading->getLoadingDone());
    EXPECT_EQ(loading->getGameServerLogic(), nullptr);
    EXPECT_EQ(flurryCount("UserEnterIsland"), 0);
}

// The same end must be reached when the logo scene creates the loading scene, so the ban does not
// depend on how the run began.
TEST_F(LoadingSceneRunTest, FromTheLogoSceneABannedAccountEndsAtItsDialog) {
    storeChosenLanguage();
    ASSERT_TRUE(runThroughBothServers(2, 120, true));
    GameLoadingScene* loading = runningLoadingLayer();
    ASSERT_TRUE(until([] { return !dialogs().empty(); }, 40000));
    settle();
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0]->getTextLabel()->getString(), "TXT_USER_HAS_BANNED");
    EXPECT_EQ(runningLoadingLayer(), loading);
    EXPECT_EQ(loading->getLoadingBar()->getPercent(), 100.f);
    EXPECT_EQ(flurryCount("BrandScene"), 1);
    EXPECT_EQ(flurryCount("UserEnterIsland"), 0);
}

TEST_F(LoadingSceneRunTest, TheTutorialAccountEntersByItsStage) {
    struct Row {
        int newuser;
        bool cartoon;
        int firstStep;
    };
    // State 9 is the tutorial, and the stage chooses the way in. Stage 0 shows the cartoon before
    // the script from 10010, stage 1 uses the same script without the cartoon, and stage 5 starts
    // at 100400 in the town.
    for (const Row& row : {Row{5, false, 100400}, Row{0, true, 10010}, Row{1, false, 10010}}) {
        ASSERT_TRUE(runThroughBothServers(9, row.newuser)) << row.newuser;
        // Either target ends the wait, so a wrong one fails at the checks below instead of running
        // into the time-out.
        ASSERT_TRUE(until(
            [] {
                engine::Scene* s = engine::Director::getInstance()->getRunningScene();
                return dynamic_cast<OperationScene*>(s) || cartoonIn(s) != nullptr;
            },
            20000))
            << row.newuser;
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
        ASSERT_NE(novice, nullptr);
        // The tutorial script of the stage, not the guide's.
        ASSERT_FALSE(novice->getScriptVector().empty()) << row.newuser;
        EXPECT_EQ(novice->getScriptVector().front(), row.firstStep) << row.newuser;
        // Index 0 means that the script is loaded but has not moved on yet.
        EXPECT_EQ(novice->getScriptIndex(), 0u) << row.newuser;
        EXPECT_EQ(flurryCount("Newuser_Loading_End"), 1) << row.newuser;
        if (row.cartoon) {
            NoviceGuideCG* cartoon = cartoonIn(s);
            ASSERT_NE(cartoon, nullptr);
            EXPECT_EQ(cartoon->getPage(), 0);
        } else {
            auto* town = dynamic_cast<OperationScene*>(s);
            ASSERT_NE(town, nullptr);
            EXPECT_TRUE(town->isNoviceGuide());
        }
        // Clears up by hand, because endRun() would call release() on the null `logic`. The scene
        // goes first, so its logics are gone before the next row replaces the login server;
        // clearing the events lets the end event count as 1 again.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames().step();
        DispatchMessageManager::destroy_dmm();
        frames().step();
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    }
}

}  // namespace
