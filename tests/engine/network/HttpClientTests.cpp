// HttpClient over the scripted transport: delivery timing, success rules, retries, pending and teardown.
#include "engine/network/HttpClient.h"
#include "support/fakes/HttpFakes.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

// Runs HttpClient against a scripted transport: a test sets rules by URL, sends requests, then
// steps frames, and the callbacks run during those steps. The callback that makeRequest installs
// copies the response into a Seen, which the test reads afterwards. That callback holds the Seen
// by reference, so the Seen must stay alive for as long as frames can still deliver to it. The
// fixture keeps its own reference to the requests, so their counts can be read after the client
// has let go. A code of -1 means that no callback has run, which keeps it apart from the 0 of a
// failed transfer.
struct Seen {
    int calls = 0;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string header;
    std::string error;
};

// A request kept alive by the test (count 2 while in flight), so its count can be checked.
class HttpClientTest : public EngineEnv {
protected:
    // The count of 1 from new belongs to _owned and is given back in TearDown. A Seen local to a
    // test is gone by then, so an answer still pending must be dropped by destroyInstance, not
    // delivered.
    HttpRequest* makeRequest(const std::string& url, Seen& seen) {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setResponseCallback([&seen](HttpClient*, HttpResponse* response) {
            ++seen.calls;
            seen.succeed = response->isSucceed();
            seen.code = response->getResponseCode();
            // Copied as a byte range, not as a C string, so a zero byte inside the body would not
            // cut it short.
            seen.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            seen.header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
            seen.error = response->getErrorBuffer();
        });
        _owned.push_back(request);
        return request;
    }
    // The client goes first and gives up its references to requests still in flight; the releases
    // after it are then the last ones. The base class is torn down at the end, in the reverse
    // order of set-up.
    void TearDown() override {
        HttpClient::destroyInstance();
        for (auto* r : _owned) r->release();
        EngineEnv::TearDown();
    }
    std::vector<HttpRequest*> _owned;
};

TEST_F(HttpClientTest, CallbackRunsInALaterFrameNeverInsideSend) {
    fakeHttp().when("http://cdn.test/a").reply(200, "payload", {"X-Tag: 1"});
    Seen seen;
    HttpRequest* request = makeRequest("http://cdn.test/a", seen);
    HttpClient::getInstance()->send(request);
    // The rule already has its reply, so zero calls here means that delivery is deferred, not that
    // the answer is missing.
    EXPECT_EQ(seen.calls, 0);
    // One reference from new and one taken by the client on send.
    EXPECT_EQ(request->getReferenceCount(), 2u) << "held while in flight";
    frames().step();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.succeed);
    EXPECT_EQ(seen.body, "payload");
    EXPECT_NE(seen.header.find("X-Tag: 1"), std::string::npos);
    EXPECT_EQ(request->getReferenceCount(), 1u) << "released after the callback";
    // Further frames must not deliver the same answer again.
    frames().run(3);
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(HttpClientTest, SuccessNeedsACompletedTransferWithA2xxStatus) {
    // The cases sit on both sides of each bound: 199 and 200 below, 299 and 300 above.
    const struct {
        long code;
        bool succeed;
    } cases[] = {{199, false}, {200, true}, {204, true}, {299, true}, {300, false}, {404, false}, {500, false}};
    for (const auto& c : cases) {
        const std::string url = "http://api.test/" + std::to_string(c.code);
        fakeHttp().when(url).reply(c.code, "body of " + std::to_string(c.code));
        // A fresh Seen for each case, so the count of 1 below belongs to this request alone.
        Seen seen;
        HttpClient::getInstance()->send(makeRequest(url, seen));
        frames().step();
        ASSERT_EQ(seen.calls, 1) << c.code;
        EXPECT_EQ(seen.succeed, c.succeed) << c.code;
        EXPECT_EQ(seen.code, c.code);
        EXPECT_EQ(seen.body, "body of " + std::to_string(c.code)) << "kept whatever the status";
    }

    // A transfer that fails has no HTTP status. Its code is 0, not the initial -1, so the check on
    // the code also proves that the callback ran.
    fakeHttp().when("http://down.test/").fail(7);
    Seen failed;
    HttpClient::getInstance()->send(makeRequest("http://down.test/", failed));
    frames().step();
    EXPECT_FALSE(failed.succeed);
    EXPECT_EQ(failed.code, 0);
    EXPECT_FALSE(failed.error.empty());
}

TEST_F(HttpClientTest, EveryTransportIsHeldToTheBodyLimit) {
    EXPECT_EQ(HttpClient::getInstance()->getMaxResponseBytes(), 64u << 20) << "the default";
    // The limit is inclusive: a body of exactly 8 bytes passes and one of 9 fails.
    HttpClient::getInstance()->setMaxResponseBytes(8);
    fakeHttp().when("http://cdn.test/eight").reply(200, "12345678");
    fakeHttp().when("http://cdn.test/nine").reply(200, "123456789");
    Seen eight, nine;
    HttpClient::getInstance()->send(makeRequest("http://cdn.test/eight", eight));
    HttpClient::getInstance()->send(makeRequest("http://cdn.test/nine", nine));
    frames().step();
    EXPECT_TRUE(eight.succeed);
    EXPECT_EQ(eight.body, "12345678");
    EXPECT_FALSE(nine.succeed);
    EXPECT_EQ(nine.code, 200) << "the status is kept";
    // An oversized body is dropped whole, not cut to its first 8 bytes.
    EXPECT_TRUE(nine.body.empty());
    EXPECT_EQ(logs().count("larger than 8 bytes"), 1);
}

TEST_F(HttpClientTest, RulesMatchInOrderOnExactUrlOrPrefix) {
    auto& fake = fakeHttp();
    fake.when("http://h.test/exact").reply(201, "exact");
    fake.whenPrefix("http://h.test/").reply(202, "prefix");
    fake.when("http://h.test/late").reply(203, "never: the prefix comes first");
    // The late URL has an exact rule of its own, but the prefix rule was added before it and
    // answers 202. The URL with a query differs from the exact rule as a whole string, so it also
    // falls to the prefix.
    const struct {
        const char* url;
        long code;
    } cases[] = {{"http://h.test/exact", 201}, {"http://h.test/other", 202}, {"http://h.test/late", 202},
                 {"http://h.test/exact?x=1", 202}};
    for (const auto& c : cases) {
        Seen seen;
        HttpClient::getInstance()->send(makeRequest(c.url, seen));
        frames().step();
        EXPECT_EQ(seen.code, c.code) << c.url;
    }
}

TEST_F(HttpClientTest, HeldAndUnmatchedRequestsWaitForTheTest) {
    auto& fake = fakeHttp();
    fake.whenPrefix("http://slow.test/").hold();
    Seen held, unmatched;
    HttpClient::getInstance()->send(makeRequest("http://slow.test/x", held));
    // No rule covers this URL, so the request stays pending just like the held one.
    HttpClient::getInstance()->send(makeRequest("http://nowhere.test/", unmatched));
    frames().run(3);
    EXPECT_EQ(held.calls + unmatched.calls, 0);
    // The numbers are positions in sending order, and they are what complete() and failPending()
    // take. Answering 0 does not renumber 1, as the calls below rely on.
    ASSERT_EQ(fake.pending(), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 2u);

    EXPECT_TRUE(fake.complete(0, 200, "late"));
    EXPECT_TRUE(fake.failPending(1));
    EXPECT_FALSE(fake.complete(1, 200, "twice")) << "no longer pending";
    EXPECT_EQ(held.calls, 0) << "not inside complete()";
    frames().step();
    EXPECT_EQ(held.body, "late");
    EXPECT_TRUE(held.succeed);
    EXPECT_EQ(unmatched.calls, 1);
    EXPECT_FALSE(unmatched.succeed);
    EXPECT_TRUE(fake.pending().empty());
}

TEST_F(HttpClientTest, CallbackMaySendTheSameRequestAgain) {
    auto& fake = fakeHttp();
    fake.when("http://primary.test/").reply(503, "");
    fake.when("http://backup.test/").reply(200, "from backup");
    // Built by hand because this callback must send again, not just record.
    auto* request = new HttpRequest();
    _owned.push_back(request);
    request->setUrl("http://primary.test/");
    std::vector<long> codes;
    request->setResponseCallback([&](HttpClient* client, HttpResponse* response) {
        codes.push_back(response->getResponseCode());
        if (!response->isSucceed()) {
            response->getHttpRequest()->setUrl("http://backup.test/");
            // Sent from inside the delivery of the same request, so the client takes a new
            // reference while the old delivery is still under way. The final count of 1 shows that
            // both were given back.
            client->send(response->getHttpRequest());
        }
    });
    HttpClient::getInstance()->send(request);
    // The first frame delivers 503 and sends to the backup; the second delivers its 200, which
    // ends the chain.
    frames().run(2);
    EXPECT_EQ(codes, (std::vector<long>{503, 200}));
    EXPECT_EQ(request->getReferenceCount(), 1u);
    ASSERT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(fake.requests()[1].url, "http://backup.test/");
}

TEST_F(HttpClientTest, RecordsMethodHeadersBodyAndFormParts) {
    auto& fake = fakeHttp();
    Seen a, b;
    HttpRequest* post = makeRequest("http://api.test/post", a);
    post->setRequestType(HttpRequest::Type::POST);
    post->setHeaders({"Content-Type: application/json"});
    post->setRequestData("{\"k\":1}", 7);
    HttpRequest* upload = makeRequest("http://api.test/upload", b);
    upload->setRequestType(HttpRequest::Type::POST);
    // Set before the form parts are added, so the form has to win over data that is already there.
    upload->setRequestData("ignored", 7);
    upload->addFormFile("file1", "/tmp/photo.jpg");
    upload->addFormField("submit", "Upload");
    HttpClient::getInstance()->send(post);
    HttpClient::getInstance()->send(upload);

    // The transport records a request during send, so no frame is needed before these checks.
    ASSERT_EQ(fake.requests().size(), 2u);
    const auto& p = fake.requests()[0];
    EXPECT_EQ(p.method, "POST");
    EXPECT_EQ(p.headers, (std::vector<std::string>{"Content-Type: application/json"}));
    EXPECT_EQ(std::string(p.body.begin(), p.body.end()), "{\"k\":1}");
    const auto& u = fake.requests()[1];
    EXPECT_TRUE(u.body.empty()) << "the plain data gives way to the form";
    ASSERT_EQ(u.form.size(), 2u);
    EXPECT_TRUE(u.form[0].isFile);
    EXPECT_EQ(u.form[0].name, "file1");
    EXPECT_EQ(u.form[1].name, "submit");
    EXPECT_EQ(u.form[1].value, "Upload");
}

TEST_F(HttpClientTest, DestroyInstanceDropsPendingAndQueuedAnswers) {
    auto& fake = fakeHttp();
    fake.when("http://a.test/").reply(200, "queued");
    fake.when("http://b.test/").hold();
    Seen queued, held;
    HttpRequest* first = makeRequest("http://a.test/", queued);
    HttpRequest* second = makeRequest("http://b.test/", held);
    HttpClient::getInstance()->send(first);  // answered: its delivery waits in the queue
    HttpClient::getInstance()->send(second);
    HttpClient::destroyInstance();
    // Both references are gone as soon as the client is destroyed, before another frame runs.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    // These frames would run any delivery left behind in the queue.
    frames().run(2);
    EXPECT_EQ(queued.calls + held.calls, 0);
}

TEST_F(HttpClientTest, ReplacingTheTransportDropsWhatWasPending) {
    fakeHttp().when("http://a.test/").hold();
    Seen seen;
    HttpRequest* request = makeRequest("http://a.test/", seen);
    HttpClient::getInstance()->send(request);
    // The client itself stays; only the transport changes. The held request is released at once
    // and its callback is never run, not even as a failure.
    HttpClient::getInstance()->setTransport(std::make_shared<FakeHttpTransport>());
    EXPECT_EQ(request->getReferenceCount(), 1u);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
    frames().run(2);
    EXPECT_EQ(seen.calls, 0);
}

}  // namespace
}  // namespace engine::test
