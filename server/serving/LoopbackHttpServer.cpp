// The loopback HTTP/HTTPS server: test certificates, request parsing and the scripted answers.
#include "serving/LoopbackHttpServer.h"

#include "serving/AnswerTime.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <strings.h>
#include <system_error>

namespace engine::test {
namespace {

// Runs an HTTP/1.1 server on the loopback address that answers from a table of scripted routes,
// with TLS under a CA made at construction when asked for. One thread accepts connections and
// watches their deadlines; each accepted connection gets a Worker thread, which wraps the socket
// in a Channel and repeats exchange() until an answer ends or parks it. Routes, records, the
// listener and the body budget are shared under _mutex, so a test can change the script while
// requests run. A Worker's own mutex is taken before _mutex, never the other way round.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
// Checked against the announced Content-Length before a byte of the body is read; a larger request
// is closed without an answer or a record.
constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;

// The phrase is only for the status line; a status not listed still goes out with its own number
// and the filler word.
const char* reasonFor(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// Adds one extension from its OpenSSL text form. The issuer's certificate goes into the context
// because an authority key identifier is derived from it; false means the text was not accepted or
// the extension could not be added.
bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // Position -1 appends. The certificate takes its own copy, so the extension is freed here on
    // success and failure alike.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// `altNames` (server certificates only) in OpenSSL's subjectAltName syntax.
X509* makeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
               const char* altNames = nullptr) {
    // Without an issuer the result is a self-signed CA, otherwise a server certificate signed by
    // issuerKey. The caller owns what is returned; null means an extension or the signature
    // failed.
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that has extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Starting an hour in the past tolerates a client clock slightly behind; the end is seven days
    // from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Loopback test"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A CA is its own issuer, so the same code below fills the issuer name and extension context
    // for both kinds.
    X509* signer = issuer ? issuer : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    // The key identifier comes first: the server certificate's authority identifier is copied from
    // the one its CA carries, and "keyid:always" fails when there is none.
    bool ok = addExtension(cert, signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        ok = ok && addExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
        ok = ok && addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        ok = ok && addExtension(cert, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        ok = ok && addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        ok = ok && addExtension(cert, signer, NID_subject_alt_name, altNames);
    } else {
        ok = ok && addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        ok = ok && addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers the names, dates and extensions set above.
    if (!ok || X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) == 0) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

std::string lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7F could be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// The test CA and the server's certificate and context.
struct LoopbackHttpServer::Tls {
    EVP_PKEY* caKey = nullptr;
    X509* ca = nullptr;
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    SSL_CTX* ctx = nullptr;

    // The OpenSSL free functions accept null, so this also clears up a Tls whose construction
    // stopped halfway. The context holds its own references to the certificate and key.
    ~Tls() {
        SSL_CTX_free(ctx);
        X509_free(cert);
        EVP_PKEY_free(key);
        X509_free(ca);
        EVP_PKEY_free(caKey);
    }
};

// One accepted connection's thread; the accepting thread cuts its socket once the deadline passed.
struct LoopbackHttpServer::Worker {
    using Ticks = std::chrono::steady_clock::rep;
    // Closed by the Channel built on it, not by the Worker, which uses it only to shut the socket
    // down.
    int fd = -1;
    // Read by the accepting thread; a kept connection sets both again for each request.
    std::atomic<Ticks> deadline{0};
    // Counts only while headRead is false; after that the request is bound by deadline alone.
    std::atomic<Ticks> headDeadline{0};
    std::mutex mutex;     // guards fdOpen and cut: the socket is never shut down after its close
    bool fdOpen = true;
    bool cut = false;
    // Set by the worker's thread once the head is parsed and cleared again before the next request
    // on a kept connection.
    std::atomic<bool> headRead{false};
    // The last thing the worker's thread sets, so the accepting thread can join it without waiting
    // for a request.
    std::atomic<bool> done{false};
    std::thread thread;

    // Uses shutdown rather than close: a read or write blocked in the worker's thread returns,
    // while the descriptor number stays taken until the Channel closes it. Repeated calls do
    // nothing more.
    void cutNow() {
        std::lock_guard lock(mutex);
        if (fdOpen && !cut) ::shutdown(fd, SHUT_RDWR);
        cut = true;
    }

    // Both times are counted from now, as steady-clock ticks, so that they fit in atomics and a
    // change of the wall clock does not move them.
    void startRequest(long long requestMs, long long headMs) {
        const auto now = std::chrono::steady_clock::now();
        deadline = (now + std::chrono::milliseconds(requestMs)).time_since_epoch().count();
        headDeadline = (now + std::chrono::milliseconds(headMs)).time_since_epoch().count();
    }
};

// One accepted connection, plain or TLS, with deadline-bounded reads.
class LoopbackHttpServer::Channel {
public:
    // Takes over the descriptor. The TLS handshake runs here, on the worker's thread, so a slow
    // client does not hold up accepting; if it fails, ok() is false and no request is read.
    Channel(int fd, SSL_CTX* ctx) : _fd(fd) {
        timeval tv{};
        // Each blocking receive or send gives up after two seconds without progress, which also
        // ends a kept connection that stays idle that long.
        tv.tv_sec = 2;
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // The head and the body go out as separate writes; without this each answer waits
        // for the client's delayed acknowledgement.
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (ctx) {
            _ssl = SSL_new(ctx);
            SSL_set_fd(_ssl, fd);
            _ok = SSL_accept(_ssl) == 1;
        }
    }
    ~Channel() {
        if (_ssl) {
            // A close alert is only sent after a completed handshake; abort() has already cleared
            // _ssl, so a cut connection gets none.
            if (_ok) SSL_shutdown(_ssl);
            SSL_free(_ssl);
        }
        ::close(_fd);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    bool ok() const { return _ok; }

    // End of stream, timeout and error all come back as -1, since the callers end the request the
    // same way for each. A positive result may be less than n.
    long read(char* buf, std::size_t n) {
        if (_ssl) {
            const int got = SSL_read(_ssl, buf, static_cast<int>(n));
            return got > 0 ? got : -1;
        }
        const ssize_t got = ::recv(_fd, buf, n, 0);
        return got > 0 ? static_cast<long>(got) : -1;
    }

    // One send may take only part of the bytes, so it goes on from where the last one stopped.
    // False can mean that some of them were already sent.
    bool write(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            long n;
            if (_ssl) {
                n = SSL_write(_ssl, bytes.data() + done, static_cast<int>(bytes.size() - done));
            } else {
                n = ::send(_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            }
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // After an answer sent before the request was read whole: the rest is read and dropped, so
    // the close does not reset the connection and take the answer with it.
    void drain() {
        if (_ssl) return;
        ::shutdown(_fd, SHUT_WR);
        char sink[16 * 1024];
        // At most 1 MiB is dropped, so a client that keeps sending cannot hold the thread here;
        // end of stream or two silent seconds stop it earlier.
        for (std::size_t left = 1024 * 1024; left > 0;) {
            const ssize_t n = ::recv(_fd, sink, sizeof sink, 0);
            if (n <= 0) break;
            left -= std::min(left, static_cast<std::size_t>(n));
        }
    }

    // An abrupt end: no TLS close alert, so the client sees a cut, not a clean end.
    void abort() {
        if (_ssl) {
            // Freed without SSL_shutdown and set to null, so the destructor neither sends the
            // alert nor frees it twice.
            SSL_free(_ssl);
            _ssl = nullptr;
        }
        ::shutdown(_fd, SHUT_RDWR);
    }

private:
    int _fd;
    SSL* _ssl = nullptr;
    bool _ok = true;
};

// Names match without regard to case and the first match wins. An absent header and one with an
// empty value both give an empty string.
std::string LoopbackHttpServer::Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    }
    return "";
}

LoopbackHttpServer::LoopbackHttpServer(FixedPort fixed) : _scheme(Scheme::Http), _port(fixed.port) {
    int pipeFds[2];
    // Non-blocking because run() reads the pipe until it is empty; a blocking read would stop the
    // accepting thread there.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("loopback http: pipe failed");
    _wakeRead = pipeFds[0];
    _wakeWrite = pipeFds[1];
    // The destructor does not run when a constructor throws, so both pipe ends are closed here.
    if (!openListener()) {
        ::close(_wakeRead);
        ::close(_wakeWrite);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(_port));
    }
    // Started last: the thread uses the pipe, the port and the listener from its first pass.
    _thread = std::thread([this] { run(); });
}

LoopbackHttpServer::LoopbackHttpServer(Scheme scheme, const std::vector<std::string>& extraHostNames,
                                       const std::string& certificateHost)
    : _scheme(scheme) {
    if (scheme == Scheme::Https) {
        // SSL_write has no MSG_NOSIGNAL: a client that hangs up early (fail-on-error on a
        // 404 body) must not end the test process with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        _tls = std::make_unique<Tls>();
        _tls->caKey = EVP_EC_gen("P-256");
        _tls->key = EVP_EC_gen("P-256");
        if (!_tls->caKey || !_tls->key) throw std::runtime_error("loopback https: key generation failed");
        // The CA is made before the server certificate, which needs its name, key identifier and
        // signing key.
        _tls->ca = makeCert(_tls->caKey, "Loopback Test CA", nullptr, nullptr, 1);
        if (!_tls->ca) throw std::runtime_error("loopback https: CA certificate failed");
        std::string names = "IP:127.0.0.1,DNS:localhost";
        for (const std::string& extra : extraHostNames) names += ",DNS:" + extra;
        // Replaces the whole list, loopback names included, so a client that connects by the
        // loopback IP and checks names sees a mismatch. Without it, an extra name a.test only adds
        // ",DNS:a.test" to the list.
        if (!certificateHost.empty()) names = "DNS:" + certificateHost;
        _tls->cert = makeCert(_tls->key, certificateHost.empty() ? "127.0.0.1" : certificateHost.c_str(), _tls->ca,
                              _tls->caKey, 2, names.c_str());
        if (!_tls->cert) throw std::runtime_error("loopback https: server certificate failed");
        _tls->ctx = SSL_CTX_new(TLS_server_method());
        if (!_tls->ctx || SSL_CTX_use_certificate(_tls->ctx, _tls->cert) != 1 ||
            SSL_CTX_use_PrivateKey(_tls->ctx, _tls->key) != 1) {
            throw std::runtime_error("loopback https: TLS context failed");
        }
        // Clients need the CA as a PEM file to trust this server. mkstemp picks a unique name, so
        // servers running side by side do not overwrite each other's file.
        char path[] = "/tmp/loopback-ca-XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0) throw std::runtime_error("loopback https: cannot write the CA file");
        FILE* out = fdopen(fd, "w");
        PEM_write_X509(out, _tls->ca);
        // Flushes the PEM text and also closes fd, which the stream took over.
        fclose(out);
        _caFile = path;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("loopback http: pipe failed");
    _wakeRead = pipeFds[0];
    _wakeWrite = pipeFds[1];
    if (!openListener()) throw std::runtime_error("loopback http: cannot listen on 127.0.0.1");
    _thread = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Set before the wake byte, so the accepting thread sees it as soon as its wait ends.
    _stopping = true;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(_wakeWrite, &byte, 1);
    // Joined first: after this nothing adds to or removes from _workers, and the loops below can
    // walk it without a lock.
    if (_thread.joinable()) _thread.join();
    // All sockets are cut before any join, so blocked workers end side by side instead of one
    // timeout after another.
    for (auto& worker : _workers) worker->cutNow();
    for (auto& worker : _workers) worker->thread.join();
    _workers.clear();
    // Stalled connections stay open until here. Cleared after the joins because a finishing worker
    // may still park one.
    _parked.clear();
    if (_listenFd >= 0) ::close(_listenFd);
    ::close(_wakeRead);
    ::close(_wakeWrite);
    if (!_caFile.empty()) std::remove(_caFile.c_str());
}

// Used at construction and again when refuse() is switched off. The caller sees to it that no
// other thread touches the listener: either none runs yet or _mutex is held.
bool LoopbackHttpServer::openListener() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int one = 1;
    // Lets the same port be bound again while earlier connections on it are still in TIME_WAIT, as
    // happens after refuse(true) and refuse(false).
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(_port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1024) != 0) {
        ::close(fd);
        return false;
    }
    // With port 0 the system picks a free one, read back here. It is kept in _port, so a reopened
    // listener has the same number and URLs given out earlier still work.
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    if (_port == 0) _port = ntohs(addr.sin_port);  // set once, before the thread starts
    _listenFd = fd;
    return true;
}

// The path is appended as it is, so it has to start with a slash and be escaped already.
std::string LoopbackHttpServer::url(const std::string& path) const {
    return std::string(_scheme == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
}

void LoopbackHttpServer::serve(const std::string& path, int status, std::string bytes, std::vector<std::string> headers) {
    std::lock_guard lock(_mutex);
    Route& route = _routes[path];
    // Starts from a fresh route, so an earlier stall() or closeMidBody() on this path is
    // forgotten; call those after serve().
    route = Route{};
    route.status = status;
    route.bytes = std::move(bytes);
    route.headers = std::move(headers);
}

void LoopbackHttpServer::onRequest(std::function<void(const Request&, int)> observer) {
    std::lock_guard lock(_mutex);
    _observer = std::move(observer);
}

void LoopbackHttpServer::stall(const std::string& path) {
    std::lock_guard lock(_mutex);
    // Creates the route when the path was never served; respond() then promises a body that does
    // not come.
    _routes[path].stall = true;
}

void LoopbackHttpServer::closeMidBody(const std::string& path, std::size_t afterBytes) {
    std::lock_guard lock(_mutex);
    // Takes effect only when it is less than the body's size: for 10 bytes and a cut after 4, the
    // head promises 10, 4 are sent and the connection is cut.
    _routes[path].cutAfter = afterBytes;
}

void LoopbackHttpServer::refuse(bool on) {
    // Switched here under the lock; the server thread re-reads the listener after every wait,
    // and the wake byte below ends a wait on a descriptor closed here.
    std::lock_guard lock(_mutex);
    if (on && _listenFd >= 0) {
        ::close(_listenFd.exchange(-1));
    } else if (!on && _listenFd < 0) {
        // Binds the port kept in _port. Asking for the state already in force changes nothing and
        // only wakes the thread.
        openListener();
    }
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(_wakeWrite, &byte, 1);
}

// Read when a request's clock starts, so a request already running keeps the deadline it began
// with.
void LoopbackHttpServer::setRequestDeadline(std::chrono::milliseconds deadline) { _deadlineMs = deadline.count(); }

void LoopbackHttpServer::setHeadDeadline(std::chrono::milliseconds deadline) { _headDeadlineMs = deadline.count(); }

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    // Returns a copy, so the caller can go through it while workers add more.
    std::lock_guard lock(_mutex);
    return _requests;
}

bool LoopbackHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    // Goes by the running count, not the stored list, so it still works once record() has stopped
    // keeping requests. False means the timeout passed first.
    return _changed.wait_for(lock, timeout, [&] { return _requestCount >= count; });
}

void LoopbackHttpServer::run() {
    while (!_stopping) {
        // Runs on every pass. With the wait below limited to 20 ms, a passed deadline is noticed
        // soon even when no client connects.
        watchWorkers();
        int fd;
        bool acceptFailed = false;
        {
            std::lock_guard lock(_mutex);
            fd = _listenFd;
            if (fd >= 0) {
                // Accept under the lock too, so refuse() never closes the descriptor in use.
                pollfd p{fd, POLLIN, 0};
                // A zero timeout only looks, so _mutex is not held while waiting for a client.
                if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
                    const int conn = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                    fd = conn;
                    acceptFailed = conn < 0;
                } else {
                    fd = -1;
                }
            }
        }
        if (fd >= 0) {
            // Outside the lock, as starting a thread takes time. The loop then goes straight back,
            // taking waiting clients one after another before it sleeps.
            acceptOne(fd);
            continue;
        }
        // Waits on the listener too, so a client is taken at once rather than at the next slice;
        // after a failed accept (out of descriptors) it sits the slice out instead of spinning.
        // If refuse() closes the listener meanwhile, its wake byte ends the wait.
        pollfd waits[2] = {{_wakeRead, POLLIN, 0}, {acceptFailed ? -1 : _listenFd.load(), POLLIN, 0}};
        ::poll(waits, waits[1].fd >= 0 ? 2 : 1, 20);
        char sink[64];
        // Empties the pipe; a byte left in it would make each later poll return at once. Several
        // wake-ups may be merged into one pass.
        while (::read(_wakeRead, sink, sizeof sink) > 0) {
        }
    }
}

void LoopbackHttpServer::acceptOne(int fd) {
    // Counts connections turned away below as well.
    ++_accepted;
    if (_workers.size() >= kMaxConnections) {
        // A TLS client expects a handshake and could not read a plain answer, so it just sees the
        // close. MSG_DONTWAIT keeps the accepting thread from blocking on the send.
        if (!_tls) {
            static const char busy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            [[maybe_unused]] const auto n = ::send(fd, busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        ::close(fd);
        return;
    }
    auto worker = std::make_unique<Worker>();
    worker->fd = fd;
    // The clock starts before the thread does: the deadlines begin at 0, which the watch would
    // take for long past.
    worker->startRequest(_deadlineMs.load(), _headDeadlineMs.load());
    // The Worker lives on the heap, so this pointer stays good when the vector grows or the
    // unique_ptr is moved into it.
    Worker* w = worker.get();
    try {
        worker->thread = std::thread([this, w] {
            handle(*w);
            w->done = true;
        });
    } catch (const std::system_error&) {
        ::close(fd);  // no thread to spare: the client sees a closed connection
        return;
    }
    _workers.push_back(std::move(worker));
}

// Runs on the accepting thread, the only one that changes _workers while the server runs. A late
// worker is only cut here; its thread then fails its read, sets done and is joined on a later
// pass.
void LoopbackHttpServer::watchWorkers() {
    const Worker::Ticks now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (auto it = _workers.begin(); it != _workers.end();) {
        Worker& w = **it;
        if (w.done) {
            w.thread.join();
            // erase returns the next element, so the iterator is not advanced on this path.
            it = _workers.erase(it);
            continue;
        }
        // A client that drips its headers holds a thread for nothing: the head has its own, shorter deadline.
        if (now >= w.deadline || (!w.headRead && now >= w.headDeadline)) w.cutNow();
        ++it;
    }
}

void LoopbackHttpServer::handle(Worker& worker) {
    auto channel = std::make_unique<Channel>(worker.fd, _tls ? _tls->ctx : nullptr);
    After after = After::Close;
    if (channel->ok()) {
        // Bytes read past the end of one request; they carry over to the next exchange on the same
        // connection.
        std::string pending;
        while ((after = exchange(*channel, worker, pending)) == After::Next) {
            // The deadlines first: the watch must not pair the next head's unread state with the
            // last request's deadline, long past on a connection kept a while.
            worker.startRequest(_deadlineMs.load(), _headDeadlineMs.load());
            worker.headRead = false;
        }
    }
    const bool held = after == After::Hold;
    ERR_clear_error();  // an untrusting client ends the handshake; nothing is recorded
    // Held until the channel is closed or parked, so cutNow() cannot shut down a descriptor number
    // that has been given to another connection.
    std::lock_guard lock(worker.mutex);
    worker.fdOpen = false;
    // A connection the watch has already shut is closed rather than parked, as it can no longer
    // keep a client waiting.
    if (held && !worker.cut) {
        std::lock_guard parkLock(_mutex);
        _parked.push_back(std::move(channel));
    }
    // Closes the socket; after parking the pointer is already empty and this does nothing.
    channel.reset();
}

void LoopbackHttpServer::record(const Request& request) {
    // Added up before taking the lock, to keep the locked part short.
    std::size_t bytes = request.method.size() + request.target.size() + request.body.size();
    for (const auto& [name, value] : request.headers) bytes += name.size() + value.size();
    std::lock_guard lock(_mutex);
    // Goes up even for requests that are not stored, as waitForRequests() relies on it.
    ++_requestCount;
    if (_requests.size() < kMaxRecords) {
        // Past the bound the record is built small, never copied whole and then cleared (which keeps its memory).
        if (_recordedBytes + bytes <= kMaxRecordedBytes) {
            _recordedBytes += bytes;
            _requests.push_back(request);
        } else {
            // Keeps only the start of the method and target, without headers or body, and adds
            // nothing to _recordedBytes, so a smaller request may still be stored whole later.
            Request cut;
            cut.method = request.method.substr(0, 16);
            cut.target = request.target.substr(0, kCutTargetBytes);
            _requests.push_back(std::move(cut));
        }
    }
    _changed.notify_all();
}

void LoopbackHttpServer::observe(const Request& request, int status) {
    std::function<void(const Request&, int)> observer;
    {
        std::lock_guard lock(_mutex);
        // Copied so that _mutex is free during the call: the observer may itself call serve() or
        // requests(). The second mutex lets only one observer call run at a time.
        observer = _observer;
    }
    if (observer) {
        std::lock_guard lock(_observerMutex);
        observer(request, status);
    }
}

bool LoopbackHttpServer::routed(const std::string& target) const {
    std::lock_guard lock(_mutex);
    // Same lookup as in respond(): the exact target first, then the part before the question mark,
    // so /a?x=1 falls back to /a.
    return _routes.count(target) != 0 || _routes.count(target.substr(0, target.find('?'))) != 0;
}

LoopbackHttpServer::After LoopbackHttpServer::exchange(Channel& channel, Worker& worker, std::string& pending) {
    // Starts with what the last exchange read too far, which may already hold a whole request;
    // that is why the loop looks for the blank line before reading.
    std::string data = std::move(pending);
    pending.clear();
    std::size_t headerEnd = std::string::npos;
    char buf[16 * 1024];
    for (;;) {
        headerEnd = data.find("\r\n\r\n");
        // npos is larger than the bound, so this catches both a head that has not ended after 64
        // KiB and one that ends beyond it.
        if (headerEnd > kMaxHeaderBytes && data.size() > kMaxHeaderBytes) {
            channel.write("HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            channel.drain();
            return After::Close;
        }
        if (headerEnd != std::string::npos) break;
        const long n = channel.read(buf, sizeof buf);
        if (n <= 0) return After::Close;
        data.append(buf, static_cast<std::size_t>(n));
    }
    Request request;
    const std::string head = data.substr(0, headerEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t sp1 = requestLine.find(' ');
    const std::size_t sp2 = requestLine.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return After::Close;
    request.method = requestLine.substr(0, sp1);
    request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    // Each turn takes the line after lineEnd. For "GET / HTTP/1.1" followed by "Host: a", lineEnd
    // is 14, the header starts at 16 and next is npos, which ends the loop. Lines without a colon
    // are skipped.
    while (lineEnd != std::string::npos && lineEnd < head.size()) {
        const std::size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            request.headers.emplace_back(line.substr(0, colon), value);
        }
        lineEnd = next;
    }
    // From here the watch applies only the longer request deadline.
    worker.headRead = true;
    std::size_t length = 0;
    if (const std::string cl = request.header("Content-Length"); !cl.empty()) {
        length = std::strtoull(cl.c_str(), nullptr, 10);
        if (length > kMaxBodyBytes) return After::Close;
    }
    // A body no route takes is read and dropped: nothing keeps it, so it counts against no bound.
    const bool keepBody = routed(request.target);
    // The bodies being read at once are bounded over every connection, not only each by itself.
    struct InFlight {
        // Gives the reserved bytes back on every way out, including early returns. The reservation
        // lasts until the answer is sent, because the request keeps its body that long.
        LoopbackHttpServer& server;
        std::size_t bytes = 0;
        ~InFlight() {
            std::lock_guard lock(server._mutex);
            server._bodiesInFlight -= bytes;
        }
    } inFlight{*this};
    bool busy = false;
    if (keepBody) {
        std::lock_guard lock(_mutex);
        busy = _bodiesInFlight + length > kMaxBodiesInFlight;
        // The total and this request's share are set under one lock, so what is given back always
        // matches what was taken.
        if (!busy) _bodiesInFlight += inFlight.bytes = length;
    }
    if (busy) {
        channel.write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        channel.drain();
        observe(request, 503);
        return After::Close;
    }
    // Such a client holds its body back until told to go on. This comes after the size and budget
    // checks, so a refused request is not invited to send one.
    if (lower(request.header("Expect")) == "100-continue" && !channel.write("HTTP/1.1 100 Continue\r\n\r\n")) return After::Close;
    const std::size_t bodyStart = headerEnd + 4;
    // Part of the body may have arrived with the head. With length 10 and 4 bytes here, the loop
    // below reads 6 more; with 15 here, got is 10 and 5 go to pending.
    std::size_t got = std::min(data.size() - bodyStart, length);
    if (keepBody) {
        request.body.reserve(length);
        request.body.assign(data, bodyStart, got);
    }
    // What came after the body is the start of the connection's next request.
    if (data.size() - bodyStart > length) pending.assign(data, bodyStart + length);
    // Swapping with an empty string releases the buffer's memory, which clear() would keep.
    std::string().swap(data);
    while (got < length) {
        // Never asks for more than the body still lacks, so bytes of a following request stay in
        // the stream.
        const long n = channel.read(buf, static_cast<std::size_t>(std::min<std::size_t>(sizeof buf, length - got)));
        if (n <= 0) break;
        if (keepBody) request.body.append(buf, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
    }
    // Recorded before the answer goes out, so a client that has its answer finds its request in
    // requests(). A body cut short is recorded too, with what arrived.
    record(request);
    const AnswerTimer answering;
    // Stays 0, and is reported so, when not even the answer's head could be written.
    int status = 0;
    // Only a request read whole leaves the stream at the next one's start.
    const bool mayKeep = got == length && _keepConnections.load() &&
                         requestLine.compare(sp2 + 1, std::string::npos, "HTTP/1.1") == 0 &&
                         lower(request.header("Connection")).find("close") == std::string::npos;
    const After after = respond(channel, request, mayKeep, status);
    observe(request, status);
    return after;
}

LoopbackHttpServer::After LoopbackHttpServer::respond(Channel& channel, const Request& request, bool mayKeep,
                                                      int& status) {
    Route route;
    bool known;
    {
        std::lock_guard lock(_mutex);
        auto it = _routes.find(request.target);
        if (it == _routes.end()) it = _routes.find(request.target.substr(0, request.target.find('?')));
        known = it != _routes.end();
        // Copied under the lock, so a slow write does not hold it and serve() may replace the
        // route meanwhile.
        if (known) route = it->second;
    }
    if (!known) {
        route.status = 404;
        route.bytes = "not found";
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + reasonFor(route.status) + "\r\n";
    // A stalled answer promises a body even when none was served, so the client keeps waiting.
    const std::size_t promised = route.stall && route.bytes.empty() ? 1024 : route.bytes.size();
    // Kept only if the client will find exactly the promised bytes in the stream: a stall, a HEAD
    // answer or a cut body sends fewer than Content-Length says.
    const bool keep = mayKeep && !route.stall && request.method != "HEAD" && route.cutAfter >= route.bytes.size();
    head += "Content-Length: " + std::to_string(promised) + (keep ? "\r\n" : "\r\nConnection: close\r\n");
    for (const auto& line : route.headers) head += line + "\r\n";
    head += "\r\n";
    if (!channel.write(head)) return After::Close;
    status = route.status;
    // The connection is parked rather than closed, so the client waits for the body until it gives
    // up or the server ends.
    if (route.stall) return After::Hold;
    if (request.method == "HEAD") return After::Close;
    if (route.cutAfter < route.bytes.size()) {
        channel.write(route.bytes.substr(0, route.cutAfter));
        channel.abort();
        return After::Close;
    }
    // A failed write leaves a partial body in the stream, so the connection is closed even if it
    // was to be kept.
    return channel.write(route.bytes) && keep ? After::Next : After::Close;
}

}  // namespace engine::test
