// HttpClient: sends HttpRequests over a transport and calls their callbacks on the main thread.
#pragma once

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpTransport.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

/**
 * Main thread only. The default transport is libcurl on one worker thread, with peer and
 * host verification always on (there is no switch to turn it off; setCaInfo names the CA
 * bundle to trust instead of the system's). Redirects are followed (at most 5) and never
 * leave https for http.
 *
 * Callbacks run on the main thread through the main-thread queue: at the earliest in the
 * frame after the answer arrived, never inside send(). After destroyInstance() no callback
 * runs: pending transfers are dropped, their requests released, the worker joined.
 */
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    /** Retains the request until its callback has returned. A null request is ignored. */
    void send(HttpRequest* request);

    /** Seconds; values below 1 become 1. Default 10. */
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return _connectTimeout; }
    /** Total time of one transfer in seconds; values below 1 become 1. Default 30. */
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return _readTimeout; }

    /** The largest reply body accepted (default 64 MiB); a longer one fails the request, with
     *  an empty body and one log line. 0 restores the default. */
    void setMaxResponseBytes(std::size_t bytes) { _maxResponseBytes = bytes ? bytes : kDefaultMaxResponseBytes; }
    std::size_t getMaxResponseBytes() const { return _maxResponseBytes; }
    static constexpr std::size_t kDefaultMaxResponseBytes = 64u << 20;

    /** Replaces the transport; transfers pending on the old one are dropped. Null restores libcurl. */
    void setTransport(std::shared_ptr<HttpTransport> transport);
    HttpTransport* getTransport() const { return _transport.get(); }
    /** A PEM bundle trusted in place of the system's; empty restores the system's. */
    void setCaInfo(const std::string& path) { _caInfo = path; }
    const std::string& getCaInfo() const { return _caInfo; }

    /** Requests sent whose callback has not run yet. */
    std::size_t pendingCount() const { return _inFlight.size(); }

private:
    HttpClient();
    ~HttpClient();
    void deliver(uint64_t ticket, HttpOutcome outcome);
    void dropAll();

    std::shared_ptr<HttpTransport> _transport;
    // Cleared when the client goes or changes transport, so late answers find nothing.
    std::shared_ptr<std::atomic<bool>> _alive;
    std::map<uint64_t, HttpRequest*> _inFlight;  // retained
    uint64_t _nextTicket = 1;
    int _connectTimeout = 10;
    int _readTimeout = 30;
    std::string _caInfo;
    std::size_t _maxResponseBytes = kDefaultMaxResponseBytes;
};

/** The default transport: libcurl, one worker thread, requests in FIFO order. */
std::shared_ptr<HttpTransport> makeCurlTransport();

} // namespace engine
