// Tests of the file downloader against the loopback HTTP(S) server: tries, failure codes, progress, stalls, copies, the temporary file, the backup host and the HTTP name lookup.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "App/Bridges/DownloadManager.h"
#include "App/Bridges/HttpRequestManager.h"
#include "Foundation/TextsFixture.h"
#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"
#include "platform/FakeJavaSide.h"
#include "support/fakes/HttpFakes.h"
#include "support/fakes/LoopbackHttpServer.h"
#include "support/fakes/RawHttpServer.h"
#include "support/harness/Slurp.h"

namespace {

using namespace std::chrono_literals;
using engine::test::fakeHttp;
using engine::test::FixtureTree;
using engine::test::LoopbackHttpServer;
namespace fs = std::filesystem;

// A label above 63 characters fails inside the resolver without asking a name server, so
// these hosts fail at once and the same way every time.
const std::string kPad(64, 'x');
// kPad is 64 characters, one above the limit. The name in front keeps the hosts apart: "cdn" and
// "backup" differ in their first label, so a backup rule can tell one from the other.
std::string unresolvable(const std::string& name) { return name + "." + kPad + ".invalid"; }
const std::string kCdn = unresolvable("cdn");
const std::string kBackup = unresolvable("backup");
// This has to stay below kCdn and kBackup: objects at namespace scope in one file are initialised
// in the order they are written, and the rule is joined from both.
const std::string kRule = R"({"old":")" + kCdn + R"(","new":")" + kBackup + R"("})";
// The <$1> is where the host name to look up goes; the tests below compare the finished request
// URL.
constexpr const char* kLookup = "http://dns.test/d?dn=<$1>";
constexpr int kMaxFrames = 200000;  // a guard against a hang, not a time limit

/** Everything the callbacks of one download saw. */
struct Outcome {
    std::vector<int> progress;
    std::vector<int> failures;
    // A counter and not a flag, so a completion reported twice is noticed.
    int completes = 0;
    // A download should end in exactly one final callback, of either kind. Waiting loops stop at
    // the first one, and the tests then compare the exact counts.
    int finals() const { return completes + static_cast<int>(failures.size()); }
};

// The rule is JSON that has to travel inside a JSON string, so {"old" becomes {\"old\". Double
// quotes are the one character handled; a text with backslashes or control characters would need
// more.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out;
}

class DownloadTest : public texts_test::TextsEnv {
protected:
    void SetUp() override {
        TextsEnv::SetUp();
        // analytics() counts the messages collected on the Java side, so those of an earlier test
        // must not be left in the list.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        // The content host is static and one test below changes it, so each test starts from the
        // default again.
        DownloadManager::setContentHostName(DownloadManager::kDefaultContentHost);
    }
    void TearDown() override {
        // The client is shared by the whole process. A CA file set by one test would otherwise
        // still be in force in the next, including the test that expects an untrusted certificate.
        engine::HttpClient::getInstance()->setCaInfo("");
        TextsEnv::TearDown();
    }

    /** The globals: tries, and optionally the backup rule and the lookup template. */
    void config(int tries, const std::optional<std::string>& rule = std::nullopt,
                const std::optional<std::string>& lookup = std::nullopt) {
        // Data already loaded is dropped first, because tests call this once per row and the new
        // numbers and texts must replace the old ones.
        ScDataManager::destroy();
        // The try count is written as a JSON number, the other two as strings. An absent rule or
        // lookup leaves its key out altogether, which is not the same case as an empty text.
        std::string members = "\"GLOBAL_NETWORK_DOWNLOAD_TRY_NUMBER\":" + std::to_string(tries);
        if (rule) members += ",\"GLOBAL_BACKUP_CDN_URL\":\"" + escaped(*rule) + "\"";
        if (lookup) members += ",\"GLOBAL_HTTPDNS_URL\":\"" + escaped(*lookup) + "\"";
        globals(members);
        load();
    }
    // The trailing slash is relied on: the tests append file names directly to this path.
    std::string destination() { return fixtures().writablePath() + "res/sc/"; }
    std::string tmpDir() { return fixtures().writablePath() + "tmp"; }
    /** Names left in "tmp/" (none when it does not exist). */
    std::vector<std::string> leftInTmp() {
        std::vector<std::string> names;
        // directory_iterator throws when the folder is missing, so this check has to come first.
        // It also covers a plain file standing at that path.
        if (!fs::is_directory(tmpDir())) return names;
        for (const auto& entry : fs::directory_iterator(tmpDir())) names.push_back(entry.path().filename().string());
        return names;
    }
    /** A 7z pack with one file "a.txt" = "alpha" and "sub/b.txt" = "beta". */
    std::string pack() {
        // The archive is built in the fixture tree and then read back, because the servers are
        // handed the bytes of a body and not a path.
        const std::string path = fixtures().sevenZip(
            "packs/p.7z", {{"a.txt", "alpha", false, ""}, {"sub/b.txt", "beta", false, ""}});
        return engine::test::slurp(path);
    }

    // Starts a download that manages its own lifetime. The callbacks hold a reference to out, so
    // out must live until the final callback has run. The pointer returned is not the caller's to
    // keep: auto-remove gives up the owner's reference after the end, so a test that uses the
    // downloader later must retain it first.
    DownloadManager* start(const std::string& url, Outcome& out, bool copyOnly = false, const std::string& fileName = "") {
        DownloadManager* d = DownloadManager::create(
            url, destination(), [&out](int code) { out.failures.push_back(code); },
            [&out](int percent) { out.progress.push_back(percent); }, [&out](DownloadManager*) { ++out.completes; },
            copyOnly);
        // With no name set, the file takes the last segment of the URL, a case the copy test uses
        // on purpose.
        if (!fileName.empty()) d->setFileName(fileName);
        d->setAutoRemove(true);
        // This call starts the transfer, so the settings above have to be made before it.
        d->update();
        return d;
    }
    bool finish(const Outcome& out) {
        // This returns at the first final callback. A second, wrong one could only show in later
        // frames, which is why several tests run a few more before they compare counts.
        return frames().runUntil([&] { return out.finals() > 0; }, kMaxFrames, 1ms);
    }
    /** How many analytics events of that name went to the Java side. */
    int analytics(const std::string& name) const {
        int n = 0;
        for (const auto& m : engine::platform::FakeJavaSide::getInstance().outgoingNamed("FlurryCall")) {
            // The quotes are part of the search, so an event whose name merely contains this one
            // is not counted.
            if (m.params.find("\"" + name + "\"") != std::string::npos) ++n;
        }
        return n;
    }
};

TEST_F(DownloadTest, TriesFailureCodesAndTheTemporaryFileOverHttpAndHttps) {
    struct Row {
        const char* what;
        int tries;
        int status;        // 0: a pack that unpacks, 1: bytes that are no pack, else that status
        bool trustCa;
        // The codes handed to the failure callback, which runs once per download and not once per
        // try: three tries that each get a 404 give {22} and three requests.
        std::vector<int> failures;
        int completes;
        std::size_t requests;
    };
    // Just the transfer is repeated. A body that arrives whole but does not unpack ends with code
    // 3 after one request, although two tries are allowed.
    const std::vector<Row> rows = {
        {"0 tries still make one attempt", 0, 404, true, {22}, 0, 1},
        {"a 404 is retried like any failure", 3, 404, true, {22}, 0, 3},
        {"a 500 too", 2, 500, true, {22}, 0, 2},
        {"a pack is unpacked", 2, 0, true, {}, 1, 1},
        {"bytes that are no pack", 2, 1, true, {3}, 0, 1},
    };
    for (auto scheme : {LoopbackHttpServer::Scheme::Http, LoopbackHttpServer::Scheme::Https}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (scheme == LoopbackHttpServer::Scheme::Https ? " (https)" : " (http)"));
            // Each row gets its own server, so the request count at the end belongs to that row.
            LoopbackHttpServer server(scheme);
            if (row.trustCa) engine::HttpClient::getInstance()->setCaInfo(server.caFile());
            // Files unpacked by an earlier row would make a failing row look as if it had unpacked
            // something.
            fs::remove_all(destination());
            config(row.tries);
            if (row.status == 0) {
                server.serve("/packs/p.7z", 200, pack());
            } else if (row.status == 1) {
                server.serve("/packs/p.7z", 200, "7z but not really");
            } else {
                server.serve("/packs/p.7z", row.status, "no");
            }
            Outcome out;
            start(server.url("/packs/p.7z"), out);
            ASSERT_TRUE(finish(out));
            // Extra frames give a late second callback the chance to appear before the exact
            // counts are compared.
            frames().run(3);
            EXPECT_EQ(out.failures, row.failures);
            EXPECT_EQ(out.completes, row.completes);
            EXPECT_EQ(server.requests().size(), row.requests);
            EXPECT_TRUE(leftInTmp().empty());
            if (row.completes) {
                EXPECT_EQ(engine::test::slurp(destination() + "a.txt"), "alpha");
                EXPECT_EQ(engine::test::slurp(destination() + "sub/b.txt"), "beta");
            } else {
                EXPECT_FALSE(fs::exists(destination() + "a.txt"));
            }
        }
    }
}

TEST_F(DownloadTest, HttpsWithoutTheTestCaFailsVerification) {
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::Https);
    // The pack itself is good and would unpack, so a missing a.txt points to the refused
    // certificate and not to the body.
    server.serve("/packs/p.7z", 200, pack());
    config(1);
    Outcome out;
    start(server.url("/packs/p.7z"), out);
    ASSERT_TRUE(finish(out));
    EXPECT_EQ(out.failures, std::vector<int>{60});  // the peer's certificate is not trusted
    EXPECT_FALSE(fs::exists(destination() + "a.txt"));
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(DownloadTest, ARefusedConnectionUsesEveryTryAndReportsItsCode) {
    LoopbackHttpServer server;
    server.refuse();
    config(2);
    Outcome out;
    start(server.url("/packs/p.7z"), out);
    ASSERT_TRUE(finish(out));
    // Two tries end in a single callback, carrying the code of the refused connection.
    EXPECT_EQ(out.failures, std::vector<int>{7});
    EXPECT_EQ(out.completes, 0);
}

TEST_F(DownloadTest, ACopyIsStoredUnderTheNameSetOrTheUrlsLastSegment) {
    LoopbackHttpServer server;
    // The length is given because the body holds a zero byte, at which a string built from the
    // bare literal would stop. It counts 2 + 7 + 1 + 5 = 15 bytes, and the stored copy must match
    // all of them.
    server.serve("/avatars/12345.jpg", 200, std::string("\xff\xd8picture\0bytes", 15));
    config(1);
    struct Row {
        std::string fileName;
        std::string stored;
    } rows[] = {{"photo_7.png", "photo_7.png"}, {"", "12345.jpg"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        Outcome out;
        // copyOnly is true, so the body is stored as it is and never treated as a pack.
        start(server.url("/avatars/12345.jpg"), out, true, row.fileName);
        ASSERT_TRUE(finish(out));
        EXPECT_EQ(out.completes, 1);
        EXPECT_EQ(engine::test::slurp(destination() + row.stored), std::string("\xff\xd8picture\0bytes", 15));
        EXPECT_TRUE(leftInTmp().empty());
    }
    EXPECT_FALSE(fs::exists(destination() + "12345.jpg.tmp"));
}

// The caller's own staging folder is unpacked into in place: the same folder holds the files
// afterwards, and an unpacking that fails after its first entry leaves it empty again.
TEST_F(DownloadTest, APrivateDestinationIsUnpackedIntoInPlaceAndEmptiedOnFailure) {
    LoopbackHttpServer server;
    server.serve("/packs/good.7z", 200, pack());
    // The entry that climbs out of the folder comes last, after two good ones. The unpacking
    // therefore has files to take back when it fails, and a reader that stopped at the first entry
    // would not test that.
    const std::string hostile = fixtures().sevenZip(
        "packs/bad.7z", {{"a.txt", "alpha", false, ""}, {"sub/b.txt", "beta", false, ""}, {"../evil", "x", false, ""}});
    server.serve("/packs/bad.7z", 200, engine::test::slurp(hostile));
    config(1);
    struct Row {
        const char* path;
        int completes;
        std::vector<int> failures;
        std::vector<std::string> files;
    } rows[] = {{"/packs/good.7z", 1, {}, {"a.txt", "sub", "sub/b.txt"}}, {"/packs/bad.7z", 0, {3}, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // The folder is made anew for each row, so its inode and permissions are compared within
        // one row and not across rows.
        fs::remove_all(destination());
        fs::create_directories(destination());
        const auto before = fs::status(destination());
        // The inode number is needed, and fs::status does not give it.
        struct stat folder {};
        ASSERT_EQ(::stat(destination().c_str(), &folder), 0);
        Outcome out;
        // start() is not used here because setPrivateDestination has to be called before update(),
        // and because the completion callback looks at the list of unpacked files.
        DownloadManager* d = DownloadManager::create(
            server.url(row.path), destination(), [&out](int code) { out.failures.push_back(code); }, [](int) {},
            [&out](DownloadManager* self) {
                ++out.completes;
                // The list counts files and not folders: a.txt and sub/b.txt make 2, while the
                // walk over the destination below finds 3 names, "sub" among them.
                EXPECT_EQ(self->getUnpackedFiles()->size(), 2u);
            },
            false);
        d->setPrivateDestination(true);
        d->setAutoRemove(true);
        d->update();
        ASSERT_TRUE(finish(out));
        EXPECT_EQ(out.completes, row.completes);
        EXPECT_EQ(out.failures, row.failures);
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(destination())) {
            files.push_back(fs::relative(entry.path(), destination()).string());
        }
        // A directory walk has no set order, so the names are sorted before they are compared.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, row.files);
        struct stat after {};
        ASSERT_EQ(::stat(destination().c_str(), &after), 0);
        // A folder staged elsewhere and renamed into this place would have another inode. The
        // caller may hold on to its folder, so it has to remain the same one even after a failure.
        EXPECT_EQ(after.st_ino, folder.st_ino);
        EXPECT_EQ(fs::status(destination()).permissions(), before.permissions());
        // Nothing was staged beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(fixtures().writablePath() + "res"), fs::directory_iterator()), 1);
        EXPECT_TRUE(leftInTmp().empty());
    }
}

TEST_F(DownloadTest, TwoDownloadsOfOneAddressAtOnceEachCompleteWithTheWholeFile) {
    LoopbackHttpServer server;
    // Both downloads have the same last segment and the same destination. If they shared one
    // temporary file, their bytes could mix or one could remove the other's file, so the whole
    // body is compared at the end.
    const std::string body(256 * 1024, 'p');
    server.serve("/avatars/same.jpg", 200, body);
    config(1);
    Outcome first;
    Outcome second;
    start(server.url("/avatars/same.jpg"), first, true);
    start(server.url("/avatars/same.jpg"), second, true);
    ASSERT_TRUE(frames().runUntil([&] { return first.finals() > 0 && second.finals() > 0; }, kMaxFrames, 1ms));
    EXPECT_EQ(first.completes, 1);
    EXPECT_EQ(second.completes, 1);
    EXPECT_TRUE(first.failures.empty());
    EXPECT_TRUE(second.failures.empty());
    EXPECT_EQ(engine::test::slurp(destination() + "same.jpg"), body);
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(DownloadTest, TheNextDownloadFromAServerGoesOverTheConnectionTheLastOneLeftOpen) {
    config(1);
    std::size_t waiting = 0;
    {
        // Two at once from another server first: two download threads then wait, neither with
        // a connection to the server below.
        LoopbackHttpServer other;
        // This server keeps its connections open too, so the two workers come to the second part
        // as they would after any ordinary download.
        other.keepConnections(true);
        other.serve("/packs/a.7z", 200, pack());
        Outcome first;
        Outcome second;
        start(other.url("/packs/a.7z"), first);
        start(other.url("/packs/a.7z"), second);
        ASSERT_TRUE(frames().runUntil([&] { return first.finals() > 0 && second.finals() > 0; }, kMaxFrames, 1ms));
        ASSERT_TRUE(frames().runUntil([] { return DownloadManager::workersWaiting() >= 2; }, kMaxFrames, 1ms));
        // The number is remembered instead of assuming 2, because earlier tests may have left more
        // workers waiting in this process. The loop below returns to this same number after each
        // download.
        waiting = DownloadManager::workersWaiting();
    }
    LoopbackHttpServer server;
    server.keepConnections(true);
    server.serve("/packs/sc.7z", 200, pack());
    server.serve("/packs/en.7z", 200, pack());
    for (const char* path : {"/packs/sc.7z", "/packs/en.7z", "/packs/sc.7z"}) {
        // The worker that finished last holds the open connection. Starting the next download
        // before it waits again would hand the work to another worker, which would have to connect
        // anew.
        Outcome one;
        start(server.url(path), one);
        ASSERT_TRUE(finish(one));
        EXPECT_EQ(one.completes, 1) << path;
        // Its thread waits again before the next one starts, as between a start's packs.
        ASSERT_TRUE(frames().runUntil([&] { return DownloadManager::workersWaiting() == waiting; }, kMaxFrames, 1ms));
    }
    // Three downloads and one accepted connection: with at least two workers waiting, the one that
    // already has a connection to this server must be picked each time.
    EXPECT_EQ(server.connectionsAccepted(), 1u) << "each download after the first reuses the first one's connection";
}

TEST_F(DownloadTest, RedirectsAreFollowedOnlyOverHttpAndOnlySoFar) {
    LoopbackHttpServer server;
    server.serve("/real.bin", 200, "real");
    server.serve("/moved.bin", 302, "", {"Location: /real.bin"});
    // If this were followed, a file of the local machine would be stored as the downloaded copy.
    server.serve("/local.bin", 302, "", {"Location: file:///etc/hostname"});
    // The address leads back to itself, so nothing but a limit on the number of redirects can end
    // it.
    server.serve("/loop.bin", 302, "", {"Location: /loop.bin"});
    config(1);
    struct Row {
        const char* path;
        std::vector<int> failures;
        int completes;
    } rows[] = {
        {"/moved.bin", {}, 1},
        {"/local.bin", {1}, 0},   // the file scheme is not followed
        {"/loop.bin", {47}, 0},   // too many redirects
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // All rows store under "got.bin", so the "real" left by the first row would spoil the rows
        // that must store nothing.
        fs::remove_all(destination());
        Outcome out;
        start(server.url(row.path), out, true, "got.bin");
        ASSERT_TRUE(finish(out));
        EXPECT_EQ(out.failures, row.failures);
        EXPECT_EQ(out.completes, row.completes);
        EXPECT_EQ(engine::test::slurp(destination() + "got.bin"), row.completes ? "real" : "");
        EXPECT_TRUE(leftInTmp().empty());
    }
}

TEST_F(DownloadTest, ATemporaryFileThatCannotBeMadeEndsAtOnceWithZero) {
    LoopbackHttpServer server;
    server.serve("/packs/p.7z", 200, "x");
    // The folder address would answer with 200 if it were asked, so the failure of the empty name
    // cannot be blamed on the server.
    server.serve("/packs/", 200, "x");
    // Three tries are allowed, yet each row expects one failure and no request: a temporary file
    // that cannot be made is not tried again.
    config(3);
    struct Row {
        const char* what;
        std::string path;
        std::string fileName;
        bool blockTmp;  // a file where "tmp/" should be
    } rows[] = {
        {"empty last segment", "/packs/", "", false},
        {"a name of \".\"", "/packs/p.7z", ".", false},
        {"a name of \"..\"", "/packs/p.7z", "..", false},
        {"a name leaving tmp/", "/packs/p.7z", "../escape.7z", false},
        {"tmp/ cannot be made", "/packs/p.7z", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(tmpDir());
        if (row.blockTmp) fixtures().file("tmp", "in the way", engine::test::Where::Writable);
        // One server serves all the rows, so the check is for no increase in its requests and not
        // for zero.
        const std::size_t before = server.requests().size();
        Outcome out;
        start(server.url(row.path), out, true, row.fileName);
        ASSERT_TRUE(finish(out));
        EXPECT_EQ(out.failures, std::vector<int>{0});
        EXPECT_EQ(out.completes, 0);
        EXPECT_EQ(server.requests().size(), before) << "no transfer was made";
        // "../escape.7z" taken from "tmp/" would land directly in the writable folder, which is
        // where this looks.
        EXPECT_FALSE(fs::exists(fixtures().writablePath() + "escape.7z"));
        if (row.blockTmp) fs::remove(tmpDir());
    }
}

TEST_F(DownloadTest, ProgressIsReportedOncePerIntegerPercent) {
    LoopbackHttpServer server;
    // 3 << 20 is 3145728 bytes, so one percent is about 31 KB and several reads can fall within
    // the same percent.
    std::string big(3 << 20, 'p');
    server.serve("/big.bin", 200, big);
    config(1);
    Outcome out;
    start(server.url("/big.bin"), out, true);
    ASSERT_TRUE(finish(out));
    ASSERT_EQ(out.completes, 1);
    ASSERT_FALSE(out.progress.empty());
    EXPECT_EQ(out.progress.back(), 100);
    // is_sorted accepts equal neighbours, and the adjacent_find below rules them out. Together
    // they say that the percents strictly rise.
    EXPECT_TRUE(std::is_sorted(out.progress.begin(), out.progress.end()));
    EXPECT_EQ(std::adjacent_find(out.progress.begin(), out.progress.end()), out.progress.end()) << "a percent repeated";
    // A percent of 0 is never reported; the first report comes when the value has moved.
    EXPECT_GT(out.progress.front(), 0);
}

TEST_F(DownloadTest, ThePercentRuleTruncatesAndGivesZeroForAnUnknownTotal) {
    struct Row {
        // 999 of 1000 is 99.9 and gives 99, so 100 means that everything arrived. A received count
        // or total of zero or below gives 0, and more received than the total is held at 100. The
        // rows with 1 << 62 are there because multiplying that by 100 first would overflow a
        // 64-bit integer.
        int64_t received;
        int64_t total;
        int percent;
    } rows[] = {
        {0, 0, 0}, {500, 0, 0}, {0, 1000, 0}, {-5, 1000, 0}, {500, -1, 0},
        {1, 3, 33}, {2, 3, 66}, {999, 1000, 99}, {1000, 1000, 100}, {int64_t{1} << 62, int64_t{1} << 62, 100},
        {int64_t{1} << 62, 1, 100}, {999999999999, 1000000000000, 99}, {int64_t{1} << 61, int64_t{1} << 62, 50},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DownloadManager::percentOf(row.received, row.total), row.percent) << row.received << "/" << row.total;
    }
}

TEST_F(DownloadTest, AStallFailsTheAttemptWhileTheFramesGoOn) {
    LoopbackHttpServer server;
    server.stall("/packs/slow.7z");
    config(1);
    Outcome out;
    start(server.url("/packs/slow.7z"), out);
    // Waiting for the request first keeps the time of connecting out of the frame count taken
    // next.
    ASSERT_TRUE(frames().runUntil([&] { return !server.requests().empty(); }, kMaxFrames, 1ms));
    const int atRequest = frames().framesStepped();
    ASSERT_TRUE(finish(out));
    EXPECT_EQ(out.failures, std::vector<int>{28});  // under 1 byte per second for 5 s
    EXPECT_TRUE(out.progress.empty()) << "nothing arrived, so the percent stayed 0";
    // An attempt run on the main thread would block the frames, and this difference would stay
    // near zero.
    EXPECT_GT(frames().framesStepped() - atRequest, 10) << "the main loop kept running during the attempt";
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(DownloadTest, ABodyPastTheSizeCapFailsWithOrWithoutADeclaredLength) {
    const std::string body(5000, 'x');
    LoopbackHttpServer declared;
    declared.serve("/packs/big.7z", 200, body);
    // Without a Content-Length the end of the body is marked by closing the connection, so its
    // size is unknown until the bytes have been counted.
    engine::test::RawHttpServer undeclared("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", body);
    struct Case {
        const char* name;
        std::string url;
        uint64_t ownCap;
        std::size_t engineCap;  // 0: the engine's default
        // A declared length of 5000 can be held against the cap before the body is read and gives
        // 63. Without one, the cap is met while bytes are being received, and the code is 23.
        int code;
    };
    const std::vector<Case> cases = {
        {"declared, own cap", declared.url("/packs/big.7z"), 1000, 0, 63},
        {"declared, engine cap", declared.url("/packs/big.7z"), 0, 1000, 63},
        {"no length, own cap", undeclared.url("/packs/big.7z"), 1000, 0, 23},
        {"no length, engine cap below the own", undeclared.url("/packs/big.7z"), 4000, 1000, 23},
    };
    config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every row, also when it is 0, so that a cap from the row before does not carry
        // over.
        engine::HttpClient::getInstance()->setMaxResponseBytes(c.engineCap);
        Outcome out;
        DownloadManager* d = DownloadManager::create(
            c.url, destination(), [&out](int code) { out.failures.push_back(code); }, [](int) {},
            [&out](DownloadManager*) { ++out.completes; }, true);
        // The download's own cap has to be set before update(), so the downloader is built here
        // and not through start().
        d->setMaxBytes(c.ownCap);
        d->setAutoRemove(true);
        d->update();
        ASSERT_TRUE(finish(out));
        EXPECT_EQ(out.failures, std::vector<int>{c.code});
        EXPECT_TRUE(leftInTmp().empty());
        EXPECT_FALSE(fs::exists(destination() + "big.7z"));
    }
    // The cap belongs to the shared client, so the default is put back for the tests that follow.
    engine::HttpClient::getInstance()->setMaxResponseBytes(0);
}

TEST_F(DownloadTest, ADripFastEnoughForTheStallLimitStopsAtTheDeadline) {
    // Five bytes a second pass the stall limit for ever; the deadline is the reply time-out
    // + 30 s, here at its floor of one second.
    engine::test::RawHttpServer drip("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n", "7z", 200);
    // config() has no parameter for the time-out, so the globals are written directly. The
    // time-out of -40 plus 30 gives -10, which the floor raises to one second. At five bytes a
    // second the declared 1000000 bytes would take 200000 seconds.
    ScDataManager::destroy();
    globals(R"("GLOBAL_NETWORK_DOWNLOAD_TRY_NUMBER":1,"GLOBAL_NETWORK_MESSAGE2_TIMEOUT":-40)");
    load();
    Outcome out;
    start(drip.url("/packs/drip.7z"), out);
    ASSERT_TRUE(finish(out));
    // The deadline reports the same code as a stall, so the code alone does not tell the two
    // apart.
    EXPECT_EQ(out.failures, std::vector<int>{28});
    EXPECT_TRUE(leftInTmp().empty());
}

TEST_F(DownloadTest, WithoutAutoRemoveTheOwnerKeepsTheDownloader) {
    LoopbackHttpServer server;
    server.serve("/a.bin", 200, "a");
    config(1);
    Outcome out;
    // Auto-remove is left off, so the reference from create() stays with the test, which has to
    // release it at the end. The progress callback is null here, which the downloader has to
    // accept.
    DownloadManager* d = DownloadManager::create(
        server.url("/a.bin"), destination(), [&out](int code) { out.failures.push_back(code); }, nullptr,
        [&out](DownloadManager*) { ++out.completes; }, true);
    d->update();
    d->update();  // running: starts nothing more
    ASSERT_TRUE(finish(out));
    // A running download holds a reference besides the owner's. It may be dropped some frames
    // after the final callback, so the test waits for the count to reach 1 instead of checking it
    // at once.
    ASSERT_TRUE(frames().runUntil([&] { return d->getReferenceCount() == 1u; }, kMaxFrames, 1ms));
    frames().run(3);
    EXPECT_EQ(out.completes, 1);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(d->isRunning());
    d->release();
}

TEST_F(DownloadTest, AutoRemoveReleasesTheOwnersReferenceAfterTheFinalCallback) {
    LoopbackHttpServer server;
    server.serve("/a.bin", 200, "a");
    config(1);
    Outcome out;
    DownloadManager* d = start(server.url("/a.bin"), out, true);
    // Taken before any frame runs. Later the downloader could already have released itself, and d
    // would point to freed memory.
    d->retain();  // the test's own look at it
    ASSERT_TRUE(finish(out));
    // A count of 1 is the test's own reference, so both the owner's and the one held while running
    // are gone.
    ASSERT_TRUE(frames().runUntil([&] { return d->getReferenceCount() == 1u; }, kMaxFrames, 1ms));
    EXPECT_EQ(out.finals(), 1);
    d->release();
}

TEST_F(DownloadTest, ThousandTransfersThatCompleteAtOnceEachEndOnce) {
    LoopbackHttpServer server;
    server.serve("/tiny.bin", 200, "t");
    config(1);
    // Batches stay below the server's listen backlog of 16, so no connection waits for a SYN retry.
    constexpr int kBatch = 8;
    constexpr int kRounds = 125;
    for (int round = 0; round < kRounds; ++round) {
        // The vector gets its full size before the first start, because the callbacks refer to its
        // elements. Growing it afterwards would move them.
        std::vector<Outcome> outs(kBatch);
        for (int i = 0; i < kBatch; ++i) {
            // The names t0.bin to t7.bin keep the downloads of a batch from storing over one
            // another.
            start(server.url("/tiny.bin"), outs[i], true, "t" + std::to_string(i) + ".bin");
        }
        ASSERT_TRUE(frames().runUntil(
            [&] { return std::all_of(outs.begin(), outs.end(), [](const Outcome& o) { return o.finals() > 0; }); },
            kMaxFrames, 1ms));
        frames().run(2);
        for (const Outcome& o : outs) {
            EXPECT_EQ(o.completes, 1);
            EXPECT_TRUE(o.failures.empty());
        }
    }
    // 8 × 125 makes 1000 requests, exactly one per download, so no transfer was dropped or quietly
    // repeated.
    EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kBatch * kRounds));
}

// ---- the backup host and the HTTP name lookup --------------------------------------------

class HostFallbackTest : public DownloadTest {};

TEST_F(HostFallbackTest, AnUnresolvableHostMovesToTheBackupHostThenToTheLookup) {
    struct Row {
        const char* what;
        std::string startHost;              // the download URL's host
        std::optional<std::string> rule;    // GLOBAL_BACKUP_CDN_URL
        // An empty optional means that no lookup may be sent, while an empty text is a lookup
        // answered with nothing. Both end in failure 6, and the request count tells them apart.
        std::optional<std::string> answer;  // the lookup's body; none: no lookup expected
        std::vector<int> failures;
        bool completes;
        // One event is sent per host that does not resolve. From kCdn, the first host and then the
        // backup fail, giving 2, before the lookup's address works. Starting at the backup gives
        // 1, and a looked-up host that does not resolve either gives 3.
        int parseErrors;                    // "CDNDomainParseError" events
        // The default keeps the rows short; one row sets 0 to show that a host is still tried
        // once.
        int tries = 2;                      // GLOBAL_NETWORK_DOWNLOAD_TRY_NUMBER
    };
    // The rows without a usable rule all stop after the first host: the lookup is reached by way
    // of the backup host, so a URL the rule does not match never gets that far.
    const std::vector<Row> rows = {
        {"the first address of ';'", kCdn, kRule, "127.0.0.1;10.9.9.9", {}, true, 2},
        {"the first address of ','", kCdn, kRule, "127.0.0.1,10.9.9.9", {}, true, 2},
        {"white space around it", kCdn, kRule, " 127.0.0.1\n", {}, true, 2},
        {"the backup host already in the URL", kBackup, kRule, "127.0.0.1", {}, true, 1},
        {"0 tries still try each host once", kCdn, kRule, "127.0.0.1", {}, true, 2, 0},
        {"an answer that is no host", kCdn, kRule, "a.b/c", {6}, false, 2},
        {"an empty answer", kCdn, kRule, "", {6}, false, 2},
        {"a second unresolvable round", kCdn, kRule, unresolvable("again"), {6}, false, 3},
        {"no rule", kCdn, std::nullopt, std::nullopt, {6}, false, 1},
        {"a rule that is not JSON", kCdn, "old=" + kCdn, std::nullopt, {6}, false, 1},
        {"a rule of the wrong kinds", kCdn, R"({"old":1,"new":[")" + kBackup + R"("]})", std::nullopt, {6}, false, 1},
        {"a rule with an empty host", kCdn, R"({"old":")" + kCdn + R"(","new":""})", std::nullopt, {6}, false, 1},
        {"a URL on neither host", unresolvable("elsewhere"), kRule, std::nullopt, {6}, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoopbackHttpServer server;
        server.serve("/packs/p.7z", 200, pack());
        fs::remove_all(destination());
        config(row.tries, row.rule, kLookup);
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        // The lookup goes through this fake transport, while the download itself still reaches the
        // loopback server over a real connection.
        engine::HttpClient::getInstance()->setTransport(std::make_shared<engine::FakeHttpTransport>());
        fakeHttp().whenPrefix("http://dns.test/").reply(200, row.answer.value_or(""));
        // The lookups are counted from here, so requests recorded earlier do not matter.
        const std::size_t lookupsBefore = fakeHttp().requests().size();
        Outcome out;
        // The port is part of the URL because a new host replaces the host alone. The port and the
        // path must survive both changes for the server to be reached.
        const std::string url = "http://" + row.startHost + ":" + std::to_string(server.port()) + "/packs/p.7z";
        start(url, out);
        ASSERT_TRUE(finish(out));
        frames().run(3);
        EXPECT_EQ(out.failures, row.failures);
        EXPECT_EQ(out.completes, row.completes ? 1 : 0);
        EXPECT_EQ(analytics("CDNDomainParseError"), row.parseErrors);
        const auto& lookups = fakeHttp().requests();
        ASSERT_EQ(lookups.size() - lookupsBefore, row.answer ? 1u : 0u);
        if (row.answer) {
            // The name asked for is the content host set in SetUp, not the host that failed to
            // resolve.
            EXPECT_EQ(lookups.back().url, "http://dns.test/d?dn=res.petisland.example");
        }
        if (row.completes) {
            // The attempts on hosts that do not resolve end before a connection is made, so the
            // server sees one request in all.
            ASSERT_EQ(server.requests().size(), 1u);
            // The connection goes to the looked-up address, but the request names the rule's old
            // host. This holds even for the row whose URL starts with the backup host.
            EXPECT_EQ(server.requests()[0].header("Host"), kCdn) << "the normal host";
            EXPECT_EQ(analytics("UseHTTPDNSSucessful"), 1);
            EXPECT_EQ(engine::test::slurp(destination() + "a.txt"), "alpha");
        } else {
            EXPECT_TRUE(server.requests().empty());
        }
        EXPECT_TRUE(leftInTmp().empty());
    }
}

TEST_F(HostFallbackTest, OverHttpsTheLookedUpAddressIsReachedUnderTheNormalHostsName) {
    for (bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted CA" : "untrusted");
        // The certificate is issued for kCdn. A check against the numeric address would refuse it,
        // so the trusted case passes only if the host's name is used for verification.
        LoopbackHttpServer server(LoopbackHttpServer::Scheme::Https, {kCdn});
        server.serve("/packs/p.7z", 200, pack());
        engine::HttpClient::getInstance()->setCaInfo(trusted ? server.caFile() : "");
        config(1, kRule, kLookup);
        engine::HttpClient::getInstance()->setTransport(std::make_shared<engine::FakeHttpTransport>());
        // A name other than the default shows that the lookup asks for the current setting.
        DownloadManager::setContentHostName("content.example");
        fakeHttp().whenPrefix("http://dns.test/").reply(200, "127.0.0.1");
        Outcome out;
        DownloadManager* d = start("https://" + kCdn + ":" + std::to_string(server.port()) + "/packs/p.7z", out);
        // getUrl() is read after the end, when auto-remove may have given up the owner's
        // reference.
        d->retain();
        ASSERT_TRUE(finish(out));
        EXPECT_EQ(fakeHttp().requests().back().url, "http://dns.test/d?dn=content.example");
        // Over HTTPS the URL keeps the normal host and the address is used underneath. Over plain
        // HTTP the address is written into the URL, as the next test shows.
        EXPECT_EQ(d->getUrl(), "https://" + kCdn + ":" + std::to_string(server.port()) + "/packs/p.7z");
        d->release();
        if (trusted) {
            EXPECT_EQ(out.completes, 1);
            ASSERT_EQ(server.requests().size(), 1u);
            EXPECT_EQ(server.requests()[0].header("Host"), kCdn);
        } else {
            // Reaching the server through a looked-up address does not relax the check: an
            // untrusted CA still ends in 60.
            EXPECT_EQ(out.failures, std::vector<int>{60});
        }
    }
}

TEST_F(HostFallbackTest, AnIpv6AnswerIsWrittenInBracketsIntoAnHttpUrl) {
    config(1, kRule, kLookup);
    // The answer is itself full of colons. Without brackets it could not be told apart from the
    // ":9" of the port that follows it.
    fakeHttp().whenPrefix("http://dns.test/").reply(200, "::1");
    Outcome out;
    DownloadManager* d = start("http://" + kCdn + ":9/packs/p.7z", out);
    d->retain();
    ASSERT_TRUE(finish(out));
    EXPECT_EQ(d->getUrl(), "http://[::1]:9/packs/p.7z");
    // No server is set up for this port, so the test does not say which failure comes, just that
    // there is one and that it is not 6, the code of a host that does not resolve.
    EXPECT_EQ(out.failures.size(), 1u);
    EXPECT_NE(out.failures[0], 6) << "the address itself needs no resolving";
    d->release();
}

TEST_F(HostFallbackTest, TheMainLoopRunsDuringTheLookupAndItsAttempts) {
    LoopbackHttpServer server;
    server.stall("/packs/slow.7z");
    config(1, kRule, kLookup);
    // The lookup is held unanswered until complete() is called below, which gives the test a
    // moment when the download is waiting for nothing else.
    fakeHttp().whenPrefix("http://dns.test/").hold();
    Outcome out;
    start("http://" + kCdn + ":" + std::to_string(server.port()) + "/packs/slow.7z", out);
    ASSERT_TRUE(frames().runUntil([&] { return !fakeHttp().pending().empty(); }, kMaxFrames, 1ms));
    frames().run(10);
    // Ten frames pass with the lookup still open, so waiting for it neither blocks the main loop
    // nor ends the download.
    EXPECT_EQ(out.finals(), 0) << "waiting for the lookup";
    ASSERT_TRUE(fakeHttp().complete(fakeHttp().pending().front(), 200, "127.0.0.1"));
    ASSERT_TRUE(frames().runUntil([&] { return !server.requests().empty(); }, kMaxFrames, 1ms));
    // The count starts when the server has the request, so the frames spent on the lookup do not
    // help the check below to pass.
    const int atRequest = frames().framesStepped();
    ASSERT_TRUE(finish(out));
    EXPECT_EQ(out.failures, std::vector<int>{28});
    EXPECT_GT(frames().framesStepped() - atRequest, 10) << "the attempt ran off the main thread";
    EXPECT_EQ(server.requests()[0].header("Host"), kCdn);
}

TEST_F(HostFallbackTest, HostRuleTextsOfTheWrongKindGiveEmptyHosts) {
    struct Row {
        std::string text;
        std::string oldHost;
        std::string newHost;
    } rows[] = {
        {R"({"old":"a.example","new":"b.example"})", "a.example", "b.example"},
        {"", "", ""},
        {"a.example;b.example", "", ""},
        {"[\"a.example\",\"b.example\"]", "", ""},
        {R"({"old":"a.example"})", "a.example", ""},
        {R"({"old":null,"new":true})", "", ""},
        {R"({"old":{"x":1},"new":7})", "", ""},
        {R"({"old":"a.example","new":"b.example")", "", ""},
    };
    for (const Row& row : rows) {
        // A bad text is answered with empty hosts and not with an error. Each host is judged by
        // itself, so {"old":"a.example"} keeps its old host and leaves the new one empty. In the
        // last row the closing brace is missing, and both hosts are empty although both pairs can
        // be read.
        const DownloadManager::HostRule rule = DownloadManager::parseHostRule(row.text);
        EXPECT_EQ(rule.oldHost, row.oldHost) << row.text;
        EXPECT_EQ(rule.newHost, row.newHost) << row.text;
    }
}

}  // namespace
