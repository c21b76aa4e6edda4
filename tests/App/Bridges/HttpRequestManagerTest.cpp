// Tests of the HTTP request manager: answers by owner, the replacement-host retry, cancelling, and real exchanges with a loopback server.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/HttpRequestManager.h"
#include "Foundation/TextsFixture.h"
#include "engine/base/Ref.h"
#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"
#include "engine/notification/NotificationCenter.h"
#include "support/fakes/HttpFakes.h"
#include "support/fakes/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using engine::FakeHttpTransport;
using engine::test::fakeHttp;
using engine::test::LoopbackHttpServer;

/** What one callback received; `calls` counts them. */
struct Answer {
    // Starts at 0, which is neither of the results the tests expect (1 for success, 2 for
    // failure), so a callback that never ran can't pass for either.
    int calls = 0;
    std::string body;
    int status = 0;
};

// Serves only as an identity: the manager groups requests by this pointer, and `removeHttpRequest`
// takes the same pointer to cancel them.
class Owner : public engine::Ref {};

class HttpRequestManagerTest : public texts_test::TextsEnv {
protected:
    void SetUp() override {
        TextsEnv::SetUp();
        manager = new HttpRequestManager();
    }
    void TearDown() override {
        // A test may release the manager itself and set the pointer to null; the check prevents a
        // second release.
        if (manager) manager->release();
        // The owners go after the manager, so the pointers it was given stay valid for as long as
        // it lives.
        owner->release();
        other->release();
        TextsEnv::TearDown();
    }
    /** The replacement rule's text, or no rule. */
    void rule(const std::optional<std::string>& text) {
        // Drops the data loaded earlier, because a test can call this more than once and each call
        // must start from its own text.
        ScDataManager::destroy();
        if (text) {
            std::string escaped;
            // The rule is JSON kept as a string inside other JSON, so its quotes are escaped:
            // {"old":"a"} goes in as {\"old\":\"a\"}. Only quotes are handled, so the text passed
            // in must not contain backslashes.
            for (char c : *text) escaped += (c == '"' ? std::string("\\\"") : std::string(1, c));
            globals("\"GLOBAL_URL_REPLACE\":\"" + escaped + "\"");
        } else {
            // Loads globals that hold some other key, so the "no rule" case means an absent key
            // and not absent data.
            globals("\"GLOBAL_OTHER\":1");
        }
        load();
    }
    // The callback keeps a reference to `answer`, which must therefore outlive the request. Body
    // and status are overwritten by each call while `calls` adds up, so a repeated callback shows
    // in the count.
    HttpRequestManager::HttpCallback into(Answer& answer) {
        return [&answer](const std::string& body, int status) {
            ++answer.calls;
            answer.body = body;
            answer.status = status;
        };
    }
    // Callbacks arrive in later frames. Three frames leave room for a failure, the retry it starts
    // and the retry's own reply.
    void settle() { frames().run(3); }

    HttpRequestManager* manager = nullptr;
    Owner* owner = new Owner();
    Owner* other = new Owner();
};

TEST_F(HttpRequestManagerTest, AFailureIsRetriedOnceOnTheReplacementHostOnlyWhenTheRuleFits) {
    const std::string rulePair = R"({"old":"a.example","new":"b.example"})";
    struct Row {
        const char* what;
        std::optional<std::string> ruleText;
        std::string url;
        std::string retriedUrl;  // "" when no retry is expected
        // Also selects the expected result below: true means "second" with status 1, false means
        // an empty body with status 2. Rows without a retry therefore set it to false.
        bool retryAnswers;       // the retried URL answers 200 "second"
    };
    // The first row shows that the old host is replaced throughout the URL, in the query as well
    // as in the host. The row with `via=b.example` shows that the new host appearing anywhere in
    // the URL, even in the query, rules out a retry. The malformed rules must behave just like no
    // rule.
    const std::vector<Row> rows = {
        {"retried and answered", rulePair, "http://a.example/x?h=a.example", "http://b.example/x?h=b.example", true},
        {"retried and failed again", rulePair, "http://a.example/y", "http://b.example/y", false},
        {"no rule", std::nullopt, "http://a.example/z", "", false},
        {"not JSON", std::string("a.example>b.example"), "http://a.example/z", "", false},
        {"empty old", std::string(R"({"old":"","new":"b.example"})"), "http://a.example/z", "", false},
        {"empty new", std::string(R"({"old":"a.example","new":""})"), "http://a.example/z", "", false},
        {"hosts of other kinds", std::string(R"({"old":1,"new":["b.example"]})"), "http://a.example/z", "", false},
        {"not an object", std::string(R"(["a.example","b.example"])"), "http://a.example/z", "", false},
        {"URL already on the new host", rulePair, "http://a.example/z?via=b.example", "", false},
        {"URL without the old host", rulePair, "http://c.example/z", "", false},
    };
    for (const Row& row : rows) {
        rule(row.ruleText);
        // Each row gets a new fake, so replies and recorded requests of the row before can't mix
        // in. The reference is fetched after the swap so that it refers to the new transport.
        engine::HttpClient::getInstance()->setTransport(std::make_shared<FakeHttpTransport>());
        FakeHttpTransport& http = fakeHttp();
        http.when(row.url).fail(7);
        if (!row.retriedUrl.empty()) {
            if (row.retryAnswers) {
                http.when(row.retriedUrl).reply(200, "second");
            } else {
                // The retry gets an HTTP error instead of a transport failure. It must end the
                // request as a failure and not start another attempt.
                http.when(row.retriedUrl).reply(503, "busy");
            }
        }
        Answer answer;
        manager->httpRequest_GET(owner, row.url, into(answer));
        settle();
        std::vector<std::string> urls;
        for (const auto& r : http.requests()) urls.push_back(r.url);
        // Comparing the whole list in order proves both that the retry went to the right URL and
        // that nothing was sent after it.
        std::vector<std::string> expectedUrls{row.url};
        if (!row.retriedUrl.empty()) expectedUrls.push_back(row.retriedUrl);
        EXPECT_EQ(urls, expectedUrls) << row.what;
        // One call even when two requests were sent: the first failure is not reported to the
        // owner if a retry follows.
        EXPECT_EQ(answer.calls, 1) << row.what;
        EXPECT_EQ(answer.body, row.retryAnswers ? "second" : "") << row.what;
        EXPECT_EQ(answer.status, row.retryAnswers ? 1 : 2) << row.what;
        // The entry must be gone after success, failure and retry alike, or finished requests
        // would pile up in the manager.
        EXPECT_EQ(manager->getRequestCount(), 0u) << row.what;
    }
}

TEST_F(HttpRequestManagerTest, StatusOneCarriesTheBodyEvenWhenEmptyAndAnErrorStatusIsAFailure) {
    // Without a rule the 404 is final, so the test sees how a plain error status is reported.
    rule(std::nullopt);
    fakeHttp().when("http://h.example/empty").reply(200, "");
    fakeHttp().when("http://h.example/missing").reply(404, "not here");
    Answer empty;
    Answer missing;
    manager->httpRequest_GET(owner, "http://h.example/empty", into(empty));
    manager->httpRequest_POST(owner, "http://h.example/missing", "a=1", into(missing));
    // Even with replies ready at once, the callback waits for a later frame, so a caller can
    // finish its own work after starting a request.
    EXPECT_EQ(empty.calls + missing.calls, 0) << "never inside the request";
    settle();
    EXPECT_EQ(empty.calls, 1);
    EXPECT_EQ(empty.body, "");
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(missing.calls, 1);
    // The server's "not here" text is withheld: a failure hands over an empty body. An empty body
    // alone therefore doesn't tell failure from success, only the status does.
    EXPECT_EQ(missing.body, "");
    EXPECT_EQ(missing.status, 2);
}

TEST_F(HttpRequestManagerTest, RequestsOfOneOwnerAreAnsweredApartAndCancelledTogether) {
    rule(R"({"old":"a.example","new":"b.example"})");
    // Held requests stay open until the test completes them by index, counted from 0 in the order
    // they were sent.
    fakeHttp().whenPrefix("http://a.example/").hold();
    fakeHttp().when("http://b.example/retried").hold();
    Answer first;
    Answer second;
    manager->httpRequest_GET(owner, "http://a.example/1", into(first));
    manager->httpRequest_GET(owner, "http://a.example/2", into(second));
    // The second request is answered first. Both have the same owner, so this passes only if a
    // reply is matched to its own request and not to the owner or the sending order.
    ASSERT_TRUE(fakeHttp().complete(1, 200, "two"));
    settle();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.body, "two");
    ASSERT_TRUE(fakeHttp().complete(0, 200, "one"));
    settle();
    EXPECT_EQ(first.body, "one");
    EXPECT_EQ(second.calls, 1);

    // Cancelled before the reply, and during a retry: no callback, and another owner keeps its own.
    Answer cancelled;
    Answer retriedThenCancelled;
    Answer kept;
    manager->httpRequest_GET(owner, "http://a.example/3", into(cancelled));
    manager->httpRequest_GET(owner, "http://a.example/retried", into(retriedThenCancelled));
    manager->httpRequest_GET(other, "http://a.example/4", into(kept));
    // Indices 0 and 1 are already done, so /3 is 2, /retried is 3 and /4 is 4. Failing 3 sends the
    // retry to b.example, which is held in turn.
    ASSERT_TRUE(fakeHttp().failPending(3));
    settle();
    // Makes sure the retry is really under way before the cancel; otherwise the test would not
    // cover cancelling in that state.
    ASSERT_EQ(fakeHttp().requests().back().url, "http://b.example/retried");
    manager->removeHttpRequest(owner);
    // Three requests were open, two of them for `owner`; the one left belongs to `other`.
    EXPECT_EQ(manager->getRequestCount(), 1u);
    // Answers whatever the fake still holds, so a late reply has its chance to reach a cancelled
    // callback.
    for (std::size_t i : fakeHttp().pending()) fakeHttp().complete(i, 200, "late");
    settle();
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(retriedThenCancelled.calls, 0);
    EXPECT_EQ(kept.calls, 1);
}

TEST_F(HttpRequestManagerTest, AManagersRemovalNoticeDropsItsRequestsAndDirectRemovalSurvivesANewCentre) {
    rule(std::nullopt);
    fakeHttp().whenPrefix("http://h.example/").hold();
    Answer mine;
    Answer theirs;
    manager->httpRequest_GET(owner, "http://h.example/1", into(mine));
    manager->httpRequest_GET(other, "http://h.example/2", into(theirs));
    // The notice carries the owner as its object and has the same effect as
    // `removeHttpRequest(owner)`: the count falls from 2 to 1, and the request of `other` stays.
    engine::NotificationCenter::getInstance()->postNotification("msgManagerRemove", owner);
    EXPECT_EQ(manager->getRequestCount(), 1u);

    // A restart destroys the centre and the registration with it; the owner's own call still works.
    engine::NotificationCenter::destroyInstance();
    // Creates a fresh centre on which the manager is not registered, so the removal that follows
    // can't depend on a notice.
    engine::NotificationCenter::getInstance();
    manager->removeHttpRequest(other);
    EXPECT_EQ(manager->getRequestCount(), 0u);
    for (std::size_t i : fakeHttp().pending()) fakeHttp().complete(i, 200, "late");
    settle();
    EXPECT_EQ(mine.calls, 0);
    EXPECT_EQ(theirs.calls, 0);
}

TEST_F(HttpRequestManagerTest, AReplyAfterTheManagerWentIsIgnored) {
    rule(std::nullopt);
    fakeHttp().when("http://h.example/1").hold();
    Answer answer;
    manager->httpRequest_GET(owner, "http://h.example/1", into(answer));
    manager->release();
    // Tells TearDown that the manager's reference has already been given up.
    manager = nullptr;
    // The transport still holds the request after the manager has gone, so completing it succeeds,
    // but the reply must find nobody to call.
    ASSERT_TRUE(fakeHttp().complete(0, 200, "late"));
    settle();
    EXPECT_EQ(answer.calls, 0);
}

TEST_F(HttpRequestManagerTest, SessionKeysAndReceiptsStayOutOfTheLog) {
    // With a rule in place, one request passes through the first failure, the retry and the final
    // failure, so the log check covers all three stages.
    rule(R"({"old":"a.example","new":"b.example"})");
    fakeHttp().whenPrefix("http://a.example/").fail(7);
    fakeHttp().whenPrefix("http://b.example/").reply(500, "err");
    Answer answer;
    // Leaves only the lines written from this request on to be counted.
    logs().clear();
    manager->httpRequest_POST(owner, "http://a.example/check?key=SESSION-4f2a", "receipt=RECEIPT-77aa", into(answer));
    settle();
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(logs().count("SESSION-4f2a"), 0);
    EXPECT_EQ(logs().count("RECEIPT-77aa"), 0);
}

// Real exchanges over libcurl with the loopback server.
class HttpRequestManagerLoopbackTest : public HttpRequestManagerTest {
protected:
    void SetUp() override {
        HttpRequestManagerTest::SetUp();
        // Replaces the fake transport that the base fixture works with, so `fakeHttp()` is not for
        // use in these tests.
        engine::test::useCurlTransport();
        engine::HttpClient::getInstance()->setTimeoutForConnect(5);
        engine::HttpClient::getInstance()->setTimeoutForRead(10);
    }
    void TearDown() override {
        // Drops the client with its curl transport, timeouts and CA file before the manager and
        // owners go, so none of these settings reach the next test.
        engine::HttpClient::destroyInstance();
        HttpRequestManagerTest::TearDown();
    }
    bool waitFor(const Answer& answer) {
        // Stops as soon as an answer arrives and gives up after the frame limit, returning false;
        // the callers assert on it so that a lost reply ends the test instead of hanging it.
        return frames().runUntil([&] { return answer.calls > 0; }, 600, 5ms);
    }
};

TEST_F(HttpRequestManagerLoopbackTest, GetPostAndThePhotoUploadReachTheServer) {
    rule(std::nullopt);
    LoopbackHttpServer server;
    server.serve("/get", 200, "got");
    server.serve("/post", 200, "posted");
    server.serve("/upload", 200, "uploaded");
    // The length is given because the content holds a zero byte: four letters and three binary
    // bytes make 7, while a plain C string would end after "JPEG".
    const std::string photo = fixtures().file("photo.jpg", std::string("JPEG\0\x01\xff", 7));

    Answer get;
    Answer post;
    Answer upload;
    manager->httpRequest_GET(owner, server.url("/get?uid=7"), into(get));
    // Each exchange finishes before the next starts, which fixes the order of the server's records
    // checked below.
    ASSERT_TRUE(waitFor(get));
    manager->httpRequest_POST(owner, server.url("/post"), "text=a%20b&n=1", into(post));
    ASSERT_TRUE(waitFor(post));
    manager->httpRequest_POST(owner, server.url("/upload"), photo.c_str(), 0, into(upload));
    ASSERT_TRUE(waitFor(upload));
    EXPECT_EQ(get.body, "got");
    EXPECT_EQ(get.status, 1);
    EXPECT_EQ(post.body, "posted");
    EXPECT_EQ(upload.body, "uploaded");

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/get?uid=7");
    EXPECT_EQ(seen[1].method, "POST");
    // The body arrives byte for byte: %20 is neither decoded nor escaped again.
    EXPECT_EQ(seen[1].body, "text=a%20b&n=1");
    EXPECT_EQ(seen[2].method, "POST");
    // A search and not an equality, because the multipart header also carries a boundary that
    // differs between requests.
    EXPECT_NE(seen[2].header("Content-Type").find("multipart/form-data"), std::string::npos);
    const std::string& form = seen[2].body;
    // The file name sent is only the last part of the path, not the directory it lies in.
    const auto file = form.find("name=\"file1\"; filename=\"photo.jpg\"");
    ASSERT_NE(file, std::string::npos) << form;
    EXPECT_NE(form.find(std::string("\r\n\r\nJPEG\0\x01\xff\r\n", 11), file), std::string::npos);
    const auto submit = form.find("name=\"submit\"");
    ASSERT_NE(submit, std::string::npos);
    EXPECT_GT(submit, file);
    EXPECT_NE(form.find("\r\n\r\nUpload\r\n", submit), std::string::npos);
    EXPECT_EQ(form.find(photo), std::string::npos) << "the form replaces the path as the body";
}

TEST_F(HttpRequestManagerLoopbackTest, ARefusedHostIsRetriedOnTheReplacementServer) {
    LoopbackHttpServer gone;
    LoopbackHttpServer replacement;
    gone.refuse();
    replacement.serve("/dns", 200, "10.0.0.1,10.0.0.2");
    // Both servers share one address and differ only in the port, so the port must be part of the
    // rule's host text for the replacement to have an effect.
    const std::string oldHost = "127.0.0.1:" + std::to_string(gone.port());
    const std::string newHost = "127.0.0.1:" + std::to_string(replacement.port());
    rule("{\"old\":\"" + oldHost + "\",\"new\":\"" + newHost + "\"}");
    Answer answer;
    manager->httpRequest_GET(owner, gone.url("/dns"), into(answer));
    ASSERT_TRUE(waitFor(answer));
    EXPECT_EQ(answer.body, "10.0.0.1,10.0.0.2");
    EXPECT_EQ(answer.status, 1);
    // The replacement server was asked exactly once, so the answer came from a single retry.
    EXPECT_EQ(replacement.requests().size(), 1u);
}

TEST_F(HttpRequestManagerLoopbackTest, HttpsSucceedsOnlyUnderTheTrustedCa) {
    rule(std::nullopt);
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::Https);
    server.serve("/receipt", 200, "{\"ok\":1}");
    Answer untrusted;
    // No CA file has been set yet, so the server's certificate can't be verified and the request
    // ends as an ordinary failure with status 2.
    manager->httpRequest_POST(owner, server.url("/receipt"), "receipt=r", into(untrusted));
    ASSERT_TRUE(waitFor(untrusted));
    EXPECT_EQ(untrusted.body, "");
    EXPECT_EQ(untrusted.status, 2);

    engine::HttpClient::getInstance()->setCaInfo(server.caFile());
    Answer trusted;
    manager->httpRequest_POST(owner, server.url("/receipt"), "receipt=r", into(trusted));
    ASSERT_TRUE(waitFor(trusted));
    EXPECT_EQ(trusted.body, "{\"ok\":1}");
    EXPECT_EQ(trusted.status, 1);
    // Two requests were made but the server saw one: the first broke off at the TLS handshake,
    // before its receipt was sent.
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
