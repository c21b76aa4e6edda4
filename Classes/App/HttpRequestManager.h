// HttpRequestManager: GET requests over the engine's HTTP client, answered to their owner unless it cancelled.
#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace engine

/**
 * One instance for the whole process. Each request remembers its owner (not retained) and the
 * callback, which gets (body, 1) on success and ("", 2) on failure. An owner that may go away
 * before its answer calls removeHttpRequest first; "msgManagerRemove" does the same for the
 * posted object. Only GET is here so far; POST and the retry against a replacement host are
 * not built yet. Main thread only.
 */
class HttpRequestManager : public engine::Ref {
public:
    using Callback = std::function<void(const std::string& body, int status)>;
    static constexpr int kSucceeded = 1;
    static constexpr int kFailed = 2;

    static HttpRequestManager* getInstance();

    void httpRequest_GET(engine::Ref* owner, const std::string& url, Callback callback);
    /** Drops every request of the owner: its callbacks will not run. */
    void removeHttpRequest(engine::Ref* owner);
    /** The "msgManagerRemove" handler: removeHttpRequest for the posted object. */
    void removeRequestClass(engine::Ref* owner);
    /** Requests whose answer has not been delivered. */
    std::size_t pendingCount() const { return m_records.size(); }

private:
    struct Record {
        engine::Ref* owner;
        Callback callback;
        engine::HttpRequest* request;  // identity only; the client keeps it alive
    };

    HttpRequestManager();
    void observe();
    void onResponse(engine::HttpClient* client, engine::HttpResponse* response);

    std::vector<Record> m_records;
};
