// The libcurl transport: one worker thread, verified TLS, bounded redirects and time-outs.
#include "engine/network/HttpClient.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

constexpr const char* kUserAgent = "PetIslandEngine/1.0";
constexpr long kMaxRedirects = 5;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendBytes(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::vector<char>*>(user);
    out->insert(out->end(), data, data + size * count);
    return size * count;
}

struct BodySink {
    std::vector<char>* body;
    std::size_t limit;
    bool tooLarge = false;
};

// Stops the transfer (a short count is a write error to libcurl) before the body passes the limit.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t n = size * count;
    if (n > sink->limit - std::min(sink->limit, sink->body->size())) {
        sink->tooLarge = true;
        return 0;
    }
    sink->body->insert(sink->body->end(), data, data + n);
    return n;
}

class CurlTransport final : public HttpTransport {
public:
    CurlTransport() { initCurlOnce(); }
    ~CurlTransport() override { shutdown(); }

    void start(HttpTransfer transfer, Done done) override {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _queue.push_back({std::move(transfer), std::move(done)});
        if (!_worker.joinable()) _worker = std::thread([this] { run(); });
        _wake.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            _queue.clear();
            _wake.notify_one();
        }
        if (_worker.joinable()) _worker.join();
    }

private:
    struct Job {
        HttpTransfer transfer;
        Done done;
    };

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
                if (_stopping) return;
                job = std::move(_queue.front());
                _queue.pop_front();
            }
            HttpOutcome outcome = perform(job.transfer);
            {
                // Checked under the lock so that once shutdown() returns no answer is handed on.
                std::lock_guard lock(_mutex);
                if (_stopping) return;
            }
            job.done(std::move(outcome));
        }
    }

    // Lets shutdown() end a transfer in progress instead of waiting for its time-out.
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* transport = static_cast<CurlTransport*>(self);
        std::lock_guard lock(transport->_mutex);
        return transport->_stopping ? 1 : 0;
    }

    HttpOutcome perform(const HttpTransfer& t) {
        HttpOutcome outcome;
        CURL* curl = curl_easy_init();
        if (!curl) {
            outcome.error = "curl_easy_init failed";
            return outcome;
        }
        char errorBuffer[CURL_ERROR_SIZE] = {0};
        curl_slist* headers = nullptr;
        for (const auto& line : t.headers) headers = curl_slist_append(headers, line.c_str());
        curl_mime* mime = nullptr;

        curl_easy_setopt(curl, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, t.connectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, t.totalTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect may not downgrade: what started on https stays on it.
        const bool secure = t.url.size() >= 8 && strncasecmp(t.url.c_str(), "https://", 8) == 0;
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!t.caInfo.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, t.caInfo.c_str());
        curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        BodySink sink{&outcome.body, t.maxBodyBytes};
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendBytes);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &outcome.header);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

        if (!t.form.empty()) {
            mime = curl_mime_init(curl);
            for (const auto& part : t.form) {
                curl_mimepart* p = curl_mime_addpart(mime);
                curl_mime_name(p, part.name.c_str());
                // filedata names the part after the file's base name.
                if (part.isFile) {
                    curl_mime_filedata(p, part.value.c_str());
                } else {
                    curl_mime_data(p, part.value.data(), part.value.size());
                }
            }
            curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        } else if (t.type == HttpRequest::Type::POST) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.body.size()));
            curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, t.body.empty() ? "" : t.body.data());
        }

        const CURLcode result = curl_easy_perform(curl);
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        outcome.code = code;
        outcome.completed = result == CURLE_OK;
        outcome.bodyTooLarge = sink.tooLarge;
        if (!outcome.completed) outcome.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);

        curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return outcome;
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queue;
    bool _stopping = false;
    std::thread _worker;
};

} // namespace

std::shared_ptr<HttpTransport> makeCurlTransport() { return std::make_shared<CurlTransport>(); }

} // namespace engine
