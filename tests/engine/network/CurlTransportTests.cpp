// The libcurl transport against the loopback HTTP/HTTPS server: trust, time-outs, cuts and uploads.
#include "engine/network/HttpClient.h"
#include "support/fakes/HttpFakes.h"
#include "support/fakes/LoopbackHttpServer.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace engine::test {
namespace {

using namespace std::chrono_literals;

// Bounds, not expectations: an answer from the loopback server comes within a few frames
// unless the machine is loaded (a sanitizer build beside other builds).
constexpr int kPatientFrames = 6000;  // of at least 5 ms each: 30 s

// What the response callback saw, copied out so that tests can check it after the exchange. The
// code starts at -1 because 0 is a real outcome here: a request that failed before any HTTP status
// arrived.
struct Answer {
    int calls = 0;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string error;
    std::thread::id thread;
};

// Runs each test through the curl transport, with time-outs short enough for a failed exchange to
// end well within the frame limit. Tests that need other limits set them after SetUp.
class CurlTransportTest : public EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        useCurlTransport();
        HttpClient::getInstance()->setTimeoutForConnect(5);
        HttpClient::getInstance()->setTimeoutForRead(10);
    }
    void TearDown() override {
        // The client goes before the engine state is torn down. One test has already destroyed it
        // by then, so destroyInstance must accept a second call.
        HttpClient::destroyInstance();
        EngineEnv::TearDown();
    }

    // Sends and steps frames (letting the worker run) until the callback has run.
    Answer exchange(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET,
                    const std::string& body = "", int maxFrames = kPatientFrames) {
        Answer answer;
        auto* request = HttpRequest::create();
        request->setUrl(url);
        request->setRequestType(type);
        if (!body.empty()) request->setRequestData(body.data(), body.size());
        // The callback writes into a local of this function, so the response is copied field by
        // field and nothing in the answer points back into it.
        request->setResponseCallback([&answer](HttpClient*, HttpResponse* response) {
            ++answer.calls;
            answer.succeed = response->isSucceed();
            answer.code = response->getResponseCode();
            answer.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            answer.error = response->getErrorBuffer();
            answer.thread = std::this_thread::get_id();
        });
        HttpClient::getInstance()->send(request);
        // send may only queue the request: the callback has to come from a later frame, even if
        // the server answers at once.
        EXPECT_EQ(answer.calls, 0) << "never inside send";
        // EXPECT is used because a fatal assertion cannot return from a function that yields a
        // value. After a time-out the answer would come back with calls at 0 and code at -1.
        EXPECT_TRUE(frames().runUntil([&] { return answer.calls > 0; }, maxFrames, 5ms)) << url;
        return answer;
    }
};

TEST_F(CurlTransportTest, HttpsNeedsTheTrustedCaForDownloadAndPost) {
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::Https);
    // This server gets no request; it only supplies a CA file that did not sign the certificate of
    // the first server.
    LoopbackHttpServer stranger(LoopbackHttpServer::Scheme::Https);
    server.serve("/pack.zip", 200, "zip bytes");
    server.serve("/receipt", 200, "{\"ok\":1}");

    const struct {
        const char* what;
        std::string ca;  // "" = the system's bundle
        bool trusted;
    } cases[] = {
        {"system bundle", "", false},
        {"another test CA", stranger.caFile(), false},
        {"the server's CA", server.caFile(), true},
    };
    for (const auto& c : cases) {
        // Set anew in each round, so no round depends on the CA left by the one before.
        HttpClient::getInstance()->setCaInfo(c.ca);
        const Answer get = exchange(server.url("/pack.zip"));
        const Answer post = exchange(server.url("/receipt"), HttpRequest::Type::POST, "receipt=abc");
        EXPECT_EQ(get.succeed, c.trusted) << c.what << ": " << get.error;
        EXPECT_EQ(post.succeed, c.trusted) << c.what << ": " << post.error;
        if (c.trusted) {
            EXPECT_EQ(get.body, "zip bytes");
            EXPECT_EQ(post.body, "{\"ok\":1}");
        } else {
            // The handshake fails before any HTTP is exchanged, so there is no status to report,
            // only an error text.
            EXPECT_EQ(get.code, 0) << c.what;
            EXPECT_FALSE(get.error.empty()) << c.what;
        }
    }
    // Only the trusted round reached the application layer.
    const auto seen = server.requests();
    // Three rounds of two exchanges make six attempts, of which the server may see just the last
    // two.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/pack.zip");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, "receipt=abc");
    EXPECT_EQ(seen[1].header("Host"), "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_FALSE(seen[1].header("User-Agent").empty());
}

TEST_F(CurlTransportTest, ACertificateForAnotherHostFailsEvenFromTheTrustedCa) {
    // The certificate names elsewhere.invalid while the URL leads to the loopback address. As the
    // CA is accepted below, the host name is the one thing left that can make the request fail.
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::Https, {}, "elsewhere.invalid");
    server.serve("/pack.zip", 200, "zip bytes");
    HttpClient::getInstance()->setCaInfo(server.caFile());
    const Answer answer = exchange(server.url("/pack.zip"));
    EXPECT_FALSE(answer.succeed);
    EXPECT_EQ(answer.code, 0);
    EXPECT_TRUE(server.requests().empty()) << "nothing was sent over the unverified connection";
}

TEST_F(CurlTransportTest, RedirectsFromHttpsStayOnHttps) {
    LoopbackHttpServer secure(LoopbackHttpServer::Scheme::Https);
    LoopbackHttpServer plain;
    plain.serve("/pack.zip", 200, "in the clear");
    secure.serve("/pack.zip", 200, "sealed");
    // The first target is an absolute URL on the plain server and would leave HTTPS; the second is
    // relative and so keeps the scheme and host of the request. Only that one may succeed.
    secure.serve("/down", 302, "", {"Location: " + plain.url("/pack.zip")});
    secure.serve("/across", 302, "", {"Location: /pack.zip"});
    HttpClient::getInstance()->setCaInfo(secure.caFile());
    const struct {
        const char* path;
        bool succeed;
        const char* body;
    } cases[] = {
        {"/down", false, ""},
        {"/across", true, "sealed"},
    };
    for (const auto& c : cases) {
        const Answer answer = exchange(secure.url(c.path));
        EXPECT_EQ(answer.succeed, c.succeed) << c.path << ": " << answer.error;
        if (c.succeed) {
            EXPECT_EQ(answer.body, c.body) << c.path;
        }
    }
    EXPECT_TRUE(plain.requests().empty()) << "the downgrade was never followed";
}

TEST_F(CurlTransportTest, ABodyOverTheLimitFailsTheRequestWithOneLine) {
    LoopbackHttpServer server;
    // The limit itself is allowed: 100000 bytes pass and 100001 fail.
    server.serve("/fits", 200, std::string(100000, 'a'));
    server.serve("/over", 200, std::string(100001, 'b'));
    HttpClient::getInstance()->setMaxResponseBytes(100000);
    const Answer fits = exchange(server.url("/fits"));
    EXPECT_TRUE(fits.succeed);
    EXPECT_EQ(fits.body.size(), 100000u);
    // A count taken beforehand makes the check independent of lines already logged, so the failure
    // must add exactly one.
    const int before = logs().count("larger than 100000 bytes");
    const Answer over = exchange(server.url("/over?token=secret"));
    EXPECT_FALSE(over.succeed);
    // The bytes received before the limit was passed are not handed to the caller.
    EXPECT_TRUE(over.body.empty());
    EXPECT_EQ(logs().count("larger than 100000 bytes"), before + 1);
    EXPECT_EQ(logs().count("secret"), 0) << "the query stays out of the log";
    EXPECT_EQ(HttpClient::getInstance()->getMaxResponseBytes(), 100000u);
}

TEST_F(CurlTransportTest, CallbackRunsOnTheMainThreadWithStatusAndBodyKept) {
    LoopbackHttpServer server;
    server.serve("/missing", 404, "no such file");
    const Answer answer = exchange(server.url("/missing?v=2"));
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
    // The transfer itself is complete, but a 404 does not count as success. Status and body are
    // delivered all the same, so callers can read the server's explanation.
    EXPECT_FALSE(answer.succeed);
    EXPECT_EQ(answer.code, 404);
    EXPECT_EQ(answer.body, "no such file");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/missing?v=2");
}

TEST_F(CurlTransportTest, StalledServerEndsInTheTimeout) {
    LoopbackHttpServer server;
    server.stall("/hang");
    // Replaces the 10 seconds from SetUp to keep the test short.
    HttpClient::getInstance()->setTimeoutForRead(1);
    const auto start = std::chrono::steady_clock::now();
    const Answer answer = exchange(server.url("/hang"));
    // A lower bound slightly under the one-second time-out leaves room for timer rounding, yet
    // still shows that the request waited and did not fail at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    EXPECT_FALSE(answer.succeed);
    EXPECT_EQ(answer.code, 200) << "the status line had arrived";
    EXPECT_NE(answer.error.find("timed out"), std::string::npos) << answer.error;
}

TEST_F(CurlTransportTest, CutBodyAndRefusedConnectFail) {
    LoopbackHttpServer server;
    server.serve("/big", 200, std::string(4096, 'x'));
    // The body ends after 100 of its 4096 bytes. The status has arrived by then, so the code is
    // 200 although the request fails.
    server.closeMidBody("/big", 100);
    const Answer cut = exchange(server.url("/big"));
    EXPECT_FALSE(cut.succeed);
    EXPECT_EQ(cut.code, 200);
    EXPECT_LE(cut.body.size(), 100u);

    server.refuse();
    const Answer refused = exchange(server.url("/big"));
    EXPECT_FALSE(refused.succeed);
    // No connection means no status line, hence 0 here where the cut transfer had 200.
    EXPECT_EQ(refused.code, 0);
}

TEST_F(CurlTransportTest, RedirectsAreFollowedAndBounded) {
    LoopbackHttpServer server;
    server.serve("/old", 302, "", {"Location: /new"});
    server.serve("/new", 200, "moved here");
    // Seven redirects, /loop0 to /loop6, one after the other. With at most 5 followed, the client
    // asks for /loop0 to /loop5 and gives up, so it never gets to the end of the chain.
    for (int i = 0; i < 7; ++i) {
        server.serve("/loop" + std::to_string(i), 302, "", {"Location: /loop" + std::to_string(i + 1)});
    }
    const Answer moved = exchange(server.url("/old"));
    EXPECT_TRUE(moved.succeed);
    EXPECT_EQ(moved.body, "moved here");
    const Answer looping = exchange(server.url("/loop0"));
    EXPECT_FALSE(looping.succeed);
    EXPECT_EQ(server.requests().size(), 2u + 6u) << "the first request and at most 5 redirects";
}

TEST_F(CurlTransportTest, UploadSendsMultipartWithTheFilesBaseName) {
    LoopbackHttpServer server;
    server.serve("/upload", 200, "stored");
    // The file lies in a subfolder so that the check for filename="avatar.jpg" proves the folder
    // is left out of the upload.
    const std::string path = fixtures().file("photos/avatar.jpg", "JPEGDATA", Where::Writable);
    Answer answer;
    // Built by hand because exchange can only send a raw body, not form parts.
    auto* request = HttpRequest::create();
    request->setUrl(server.url("/upload"));
    request->setRequestType(HttpRequest::Type::POST);
    request->addFormFile("file1", path);
    request->addFormField("submit", "Upload");
    request->setResponseCallback([&](HttpClient*, HttpResponse* r) {
        ++answer.calls;
        answer.succeed = r->isSucceed();
    });
    HttpClient::getInstance()->send(request);
    ASSERT_TRUE(frames().runUntil([&] { return answer.calls > 0; }, kPatientFrames, 5ms));
    EXPECT_TRUE(answer.succeed);
    const auto all = server.requests();
    ASSERT_EQ(all.size(), 1u);
    const auto& seen = all[0];
    // rfind with position 0 tests for a prefix: it gives 0 on a match at the start and npos
    // otherwise. The boundary after it varies and is not checked.
    EXPECT_EQ(seen.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    const std::string& body = seen.body;
    const auto file = body.find("name=\"file1\"; filename=\"avatar.jpg\"");
    const auto submit = body.find("name=\"submit\"");
    ASSERT_NE(file, std::string::npos) << body;
    ASSERT_NE(submit, std::string::npos) << body;
    EXPECT_LT(file, submit) << "parts in the order added";
    EXPECT_NE(body.find("JPEGDATA"), std::string::npos);
    EXPECT_NE(body.find("Upload"), std::string::npos);
}

TEST_F(CurlTransportTest, DestroyWhileATransferHangsReturnsWithoutCallback) {
    LoopbackHttpServer server;
    server.stall("/hang");
    // Far beyond the test's own time-out: the run only ends if destroying ends the transfer.
    HttpClient::getInstance()->setTimeoutForRead(3600);
    int calls = 0;
    auto* request = HttpRequest::create();
    request->setUrl(server.url("/hang"));
    request->setResponseCallback([&](HttpClient*, HttpResponse*) { ++calls; });
    HttpClient::getInstance()->send(request);
    // Waiting until the server has the request makes sure that a transfer is really under way.
    // Without this the client might be destroyed while the request was still queued.
    ASSERT_TRUE(server.waitForRequests(1, 30s));
    HttpClient::destroyInstance();
    // A callback left in the main-thread queue would run in these frames, so calls is checked only
    // after them.
    frames().run(3);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine::test
