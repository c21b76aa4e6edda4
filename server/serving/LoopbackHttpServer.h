// test::LoopbackHttpServer: a small HTTP/HTTPS server on 127.0.0.1 with scripted paths and fault modes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::test {

/**
 * Serves one request per connection ("Connection: close") unless keepConnections() is on, each
 * connection on a thread of its own (at most kMaxConnections at once; one more is closed at
 * once), so a slow client delays no other. For HTTPS a test CA and a server certificate for
 * 127.0.0.1 and localhost are made at construction with OpenSSL's API; caFile() names the CA's
 * PEM file, deleted with the server. Nothing about them is ever committed. Requests are bounded: 64 KiB of headers (431 beyond),
 * 16 MiB of body, kMaxBodiesInFlight over every connection being read (503 beyond), 2 s per
 * read, the head deadline for the request line and headers, and the request deadline for the
 * whole exchange, after either of which the connection is cut. HEAD is answered with the head
 * alone; an unknown path answers 404, its body read and dropped.
 */
class LoopbackHttpServer {
public:
    enum class Scheme { Http, Https };

    struct Request {
        std::string method;
        std::string target;  // path and query as sent
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        /** The first header of that name (case-insensitive), or "". */
        std::string header(const std::string& name) const;
    };

    /**
     * `extraHostNames` are DNS names the HTTPS certificate covers besides 127.0.0.1 and localhost.
     * A non-empty `certificateHost` (HTTPS only) names the one host the certificate is for instead:
     * a name that is not the address connected to.
     */
    /** A plain HTTP server on that port of 127.0.0.1 (0: an ephemeral one); throws when it is taken. */
    struct FixedPort {
        uint16_t port = 0;
    };
    explicit LoopbackHttpServer(FixedPort fixed);
    explicit LoopbackHttpServer(Scheme scheme = Scheme::Http, const std::vector<std::string>& extraHostNames = {},
                                const std::string& certificateHost = "");
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t port() const { return _port; }
    Scheme scheme() const { return _scheme; }
    /** "http://127.0.0.1:<port><path>" (https for HTTPS); `path` starts with '/'. */
    std::string url(const std::string& path) const;
    /** The test CA's PEM file (HTTPS only, else ""). */
    const std::string& caFile() const { return _caFile; }

    /** Answers `path` (matched without its query) with the status, bytes and extra header lines. */
    void serve(const std::string& path, int status, std::string bytes, std::vector<std::string> headers = {});
    /** Sends the status line and headers for `path`, then nothing, holding the connection open. */
    void stall(const std::string& path);
    /** Promises the whole body of `path` (as served) but closes after `afterBytes` of it. */
    void closeMidBody(const std::string& path, std::size_t afterBytes);
    /** Closes the listening socket so connects fail; refuse(false) listens again on the same port. */
    void refuse(bool on = true);
    /** The time one connection may take from its accept to its answer's last byte (default 30 s). */
    void setRequestDeadline(std::chrono::milliseconds deadline);
    /** The time one connection may take from its accept to the end of its request's headers (default 5 s). */
    void setHeadDeadline(std::chrono::milliseconds deadline);
    /**
     * On: an HTTP/1.1 request that does not ask for "Connection: close" keeps its connection open
     * after a whole answer, for the client's next request, as a content server does; both
     * deadlines and the 2 s read bound start again for it. A refusal, a fault mode, a HEAD, a body
     * not read whole and an HTTP/1.0 request still close. Off by default. Set it before use.
     */
    void keepConnections(bool on) { _keepConnections = on; }
    /** How many connections were accepted so far (refused ones included). */
    std::size_t connectionsAccepted() const { return _accepted.load(); }

    /** As many as the frame servers keep open, so that slow clients cost the same on every port. */
    static constexpr std::size_t kMaxConnections = 1024;
    static constexpr std::size_t kMaxBodiesInFlight = 64u * 1024u * 1024u;
    /** requests() keeps the first kMaxRecords requests, whole while their heads and bodies total
     *  kMaxRecordedBytes; past that a record keeps its method and the start of its target only. */
    static constexpr std::size_t kMaxRecords = 4096;
    static constexpr std::size_t kMaxRecordedBytes = 64u * 1024u * 1024u;
    static constexpr std::size_t kCutTargetBytes = 256;

    /** Called on the server thread with every request read once it was answered (with the answer's
     *  status), or once its connection ended before an answer (status 0). Set it before use. */
    void onRequest(std::function<void(const Request&, int status)> observer);

    std::vector<Request> requests() const;
    /** Real-time wait until `count` requests were read (recorded or past the records' bound). */
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Route {
        int status = 200;
        std::string bytes;
        std::vector<std::string> headers;
        bool stall = false;
        std::size_t cutAfter = static_cast<std::size_t>(-1);
    };
    struct Tls;
    class Channel;
    struct Worker;

    void run();
    bool openListener();
    void acceptOne(int listenFd);
    // Cuts the connections past their deadline and joins the threads that ended.
    void watchWorkers();
    void handle(Worker& worker);
    void record(const Request& request);
    void observe(const Request& request, int status);
    // Whether a route serves that target (matched with its query, then without).
    bool routed(const std::string& target) const;
    // What a connection does after one exchange.
    enum class After { Close, Hold, Next };
    // Reads one request and answers it. `pending` holds the bytes read past the previous request
    // on the connection, and those read past this one when it returns Next.
    After exchange(Channel& channel, Worker& worker, std::string& pending);
    // Hold for a stalled path, Next when the connection may serve another request (`mayKeep`, and a
    // whole answer went out); `status` gets the answer's.
    After respond(Channel& channel, const Request& request, bool mayKeep, int& status);

    const Scheme _scheme;
    uint16_t _port = 0;
    std::atomic<int> _listenFd{-1};
    int _wakeRead = -1;
    int _wakeWrite = -1;
    std::string _caFile;
    std::unique_ptr<Tls> _tls;
    std::atomic<bool> _stopping{false};

    mutable std::mutex _mutex;  // guards the routes, the records and the listener switch
    mutable std::condition_variable _changed;
    std::map<std::string, Route> _routes;
    std::vector<Request> _requests;
    std::size_t _requestCount = 0;
    std::size_t _recordedBytes = 0;
    std::size_t _bodiesInFlight = 0;
    std::vector<std::unique_ptr<Channel>> _parked;  // stalled connections, closed with the server
    std::function<void(const Request&, int)> _observer;
    std::mutex _observerMutex;  // one observer call at a time
    std::atomic<long long> _deadlineMs{30000};
    std::atomic<long long> _headDeadlineMs{5000};
    std::atomic<bool> _keepConnections{false};
    std::atomic<std::size_t> _accepted{0};
    std::vector<std::unique_ptr<Worker>> _workers;  // the accepting thread's (and the destructor's)
    std::thread _thread;
};

}  // namespace engine::test
