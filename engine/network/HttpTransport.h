// HttpTransport: the seam between HttpClient and whatever moves the bytes (libcurl, or a test script).
#pragma once

#include "engine/network/HttpRequest.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/** A request as plain data, copied on the main thread so no Ref crosses threads. */
struct HttpTransfer {
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;             // ignored when form is not empty
    std::vector<HttpFormPart> form;
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    std::string caInfo;                 // a CA bundle file; empty = the system's
    std::size_t maxBodyBytes = 64u << 20; // a longer reply body ends the transfer
};

struct HttpOutcome {
    bool completed = false;             // the transfer ran to its end (any status)
    long code = 0;                      // the last status seen, 0 when none
    std::vector<char> body;
    std::vector<char> header;
    std::string error;                  // why it did not complete
    bool bodyTooLarge = false;          // ended because the body passed maxBodyBytes
};

class HttpTransport {
public:
    using Done = std::function<void(HttpOutcome)>;
    virtual ~HttpTransport() = default;
    /** Starts one transfer. `done` runs exactly once, on any thread, unless shutdown() came first. */
    virtual void start(HttpTransfer transfer, Done done) = 0;
    /** Drops what is pending and stops the transport's threads; no `done` runs afterwards. */
    virtual void shutdown() = 0;
};

} // namespace engine
