// HttpRequestManager: small HTTP exchanges on behalf of an owner, with one retry on a replacement host and cancelling by owner.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class HttpRequest;
class HttpResponse;
} // namespace engine

/**
 * Wraps the engine's HTTP client. Each request is recorded with its owner (not retained) and
 * its callback, which runs on the main thread in a later frame with (reply body, kSucceed)
 * when the client reports success, or ("", kFailed) otherwise. An owner that may go before
 * its replies calls removeHttpRequest(owner) in its destructor; a message manager's
 * "msgManagerRemove" notification does the same.
 *
 * A failed request is sent once more when GLOBAL_URL_REPLACE (a localized text, counted as
 * defined when its text is not the key) is a JSON object whose "old" and "new" are non-empty
 * texts, and the URL contains "old" but not yet "new": every "old" becomes "new" and the same
 * callback answers the second try. A cancelled request is not retried. URLs and bodies are
 * never logged (they carry session keys and tokens).
 *
 * The game uses the one instance of getInstance, which lives for the whole process; tests
 * make their own. Main thread only.
 */
class HttpRequestManager : public engine::Ref {
public:
    static constexpr int kSucceed = 1;
    static constexpr int kFailed = 2;
    using HttpCallback = std::function<void(const std::string& body, int status)>;

    static HttpRequestManager* getInstance();

    /** Registers for "msgManagerRemove" with the notification centre of this moment. */
    HttpRequestManager();
    ~HttpRequestManager() override;
    HttpRequestManager(const HttpRequestManager&) = delete;
    HttpRequestManager& operator=(const HttpRequestManager&) = delete;

    void httpRequest_GET(engine::Ref* owner, const std::string& url, HttpCallback callback);
    /** POST whose body is the bytes of `body` without its terminating zero (null: empty); no extra headers. */
    void httpRequest_POST(engine::Ref* owner, const std::string& url, const char* body, HttpCallback callback);
    /**
     * The photo upload: a POST with the multipart form "file1" = the file at `filePath` and
     * "submit" = "Upload" (the path's bytes as the plain body, which the form replaces). The
     * int is not used.
     */
    void httpRequest_POST(engine::Ref* owner, const std::string& url, const char* filePath, int unused,
                          HttpCallback callback);

    /** Drops every record of the owner: none of its callbacks will run. */
    void removeHttpRequest(engine::Ref* owner);
    /** The "msgManagerRemove" handler: removeHttpRequest(the posted object). */
    void removeRequestClass(engine::Ref* owner);

    /** Requests recorded and not yet answered or cancelled. */
    std::size_t getRequestCount() const { return _records.size(); }

private:
    struct Record {
        engine::Ref* owner;
        HttpCallback callback;
        uint64_t serial;  // identifies the exchange, including its retry
    };

    void send(engine::HttpRequest* request, engine::Ref* owner, HttpCallback callback);
    void onResponse(uint64_t serial, engine::HttpResponse* response);
    /** Sends the request again on the replacement host; false when the rule does not apply. */
    bool retry(engine::HttpRequest* request) const;
    bool hasRecord(uint64_t serial) const;

    std::vector<Record> _records;  // in the order the requests were made
    uint64_t _nextSerial = 1;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // expires with the manager
};
