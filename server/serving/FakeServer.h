// test::FakeServer: a loopback TCP stand-in for the login, game and chat servers, scriptable per message id.
#pragma once

#include "serving/Frame.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

// Which server is faked. It decides only how replies are laid out:
// Login and Chat write the body as it is; Game writes a u32 0 before every body,
// which the client skips.
enum class Kind { Login, Game, Chat };

// Listens on 127.0.0.1 at an ephemeral port. One thread accepts, reads and runs the scripts;
// every socket operation happens on it. Calls from the test thread are handed to it and
// return once done (bounded: a call that cannot be served in 5 s is reported through serverFailure).
// Frames from a client are cut by a FrameSplitter: a length below 8 or above 4 MiB closes
// that connection and is recorded in protocolErrors(). Sends never block the thread: what a
// client does not take stays in its own output queue, and a connection whose queue passes
// kMaxQueuedBytes is closed. A closed connection's buffers are freed at once and its record
// once kKeptClosed later connections have closed. The server stops in its destructor.
class FakeServer {
public:
    // One accepted connection. Owned by the server; valid while it is open and until
    // kKeptClosed later connections have closed after it.
    class Conn {
    public:
        size_t index() const { return index_; }
        bool isOpen() const { return open_.load(); }
        // The observer's log budget on this connection: `burst` lines at once, then `perSecond`.
        // True when a line may be written now; suppressedLogs() gives (and resets) the count refused.
        bool mayLog(double burst = 40, double perSecond = 10) const;
        size_t suppressedLogs() const;
        // The observer's fold of a request repeated on a timer: for its first frame {1, 0 s}, then for
        // the first one `period` after the last line the frames since that line (this one included) and
        // the seconds they took; nothing for the frames in between, which are counted.
        struct Folded {
            size_t count;
            std::chrono::seconds over;
        };
        std::optional<Folded> foldRepeat(uint32_t id, std::chrono::milliseconds period) const;

    private:
        friend class FakeServer;
        Conn(size_t index, int fd, bool silent) : index_(index), fd_(fd), silent_(silent) {}
        const size_t index_;
        int fd_;
        const bool silent_;
        std::atomic<bool> open_{true};
        FrameSplitter splitter_;
        std::chrono::steady_clock::time_point lastRead_ = std::chrono::steady_clock::now();
        // Accepted or last complete frame: what the idle limit counts from.
        std::chrono::steady_clock::time_point lastFrame_ = lastRead_;
        std::vector<uint8_t> out_;  // bytes not yet taken by the client
        size_t outDone_ = 0;        // of out_, already sent
        bool closeWhenSent_ = false;
        mutable double logTokens_ = -1;  // below 0: not started
        mutable std::chrono::steady_clock::time_point logRefilled_{};
        mutable size_t logSuppressed_ = 0;
        struct Fold {
            uint32_t id;
            std::chrono::steady_clock::time_point lastLine;
            size_t count;
        };
        mutable std::vector<Fold> folds_;  // one per repeating request id seen
    };

    // Runs on the server thread for each frame with the scripted id; it may call reply, push,
    // replyAfter, sendRaw, close and the other controls directly.
    using Script = std::function<void(const Frame&, Conn&)>;

    struct Received {
        uint32_t id = 0;
        std::vector<uint8_t> body;
        size_t connection = 0;  // Conn::index()
        size_t order = 0;       // arrival order over all connections, from 0
    };
    struct ProtocolError {
        size_t connection = 0;
        uint32_t length = 0;  // the refused length prefix
    };

    // Ready-made malformed output for the client's reader.
    enum class Malformed {
        LengthZero,          // a length prefix of 0
        LengthSeven,         // a length prefix of 7, one below the header
        LengthAboveMax,      // a prefix of 4 MiB + 1 (no body follows)
        TruncatedThenClose,  // half of a valid frame, then the connection is closed
        TwoFramesInOneWrite  // two valid replies with the given id in one send
    };

    static constexpr uint32_t kHeartbeatRequest = 326402;
    static constexpr uint32_t kHeartbeatReply = 391682;
    static constexpr size_t kMaxConnections = 64;  // open at once, unless setMaxConnections says otherwise
    static constexpr size_t kKeptClosed = 64;      // closed connections whose records stay
    static constexpr size_t kMaxQueuedBytes = 8u * 1024u * 1024u;  // unsent output of one connection
    static constexpr size_t kMaxRecords = 65536;  // received frames and protocol errors recorded

    explicit FakeServer(Kind kind);
    // Listens on that port of 127.0.0.1 instead (0: an ephemeral one); throws when it is taken.
    FakeServer(Kind kind, uint16_t port);
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    uint16_t port() const { return port_; }
    Kind kind() const { return kind_; }

    // The game server's id convention: request + 65280, except 326660-326696 (+65279),
    // 326701-326713 (+65278) and 326918 (its own id).
    static uint32_t replyIdFor(uint32_t requestId);

    // Scripts one request id (replacing an earlier script). Requests without one are only recorded.
    void on(uint32_t requestId, Script script);
    // Runs for every request id without a script of its own (the automatic heartbeat excepted).
    void onOther(Script script);
    // Runs on the server thread for every connection accepted and every frame received, before
    // its script, and once the script ran with the ids of the replies it sent that connection
    // (the demo server's log). Set it before clients connect.
    using ConnectionObserver = std::function<void(const Conn&)>;
    using FrameObserver = std::function<void(const Conn&, const Frame&)>;
    using AnswerObserver = std::function<void(const Conn&, const Frame&, const std::vector<uint32_t>& replies)>;
    void observe(ConnectionObserver onConnection, FrameObserver onFrame, AnswerObserver onAnswered = {});
    // Game kind: the heartbeat 326402 is answered with 391682 unless turned off.
    void autoHeartbeat(bool enabled);

    // Writes a reply or push laid out for the kind. On a closed connection nothing is sent.
    void reply(Conn& conn, uint32_t id, const std::vector<uint8_t>& body = {});
    void push(Conn& conn, uint32_t id, const std::vector<uint8_t>& body = {});
    // A reply with the leading u32 0 whatever the kind (the chat server's fetch answer 848900).
    void replyWithLead(Conn& conn, uint32_t id, const std::vector<uint8_t>& body = {});
    // The same reply after `ms` milliseconds of real time (clamped to 0..60000).
    void replyAfter(int ms, Conn& conn, uint32_t id, const std::vector<uint8_t>& body = {});
    // The bytes reply() would write.
    std::vector<uint8_t> encodeReply(uint32_t id, const std::vector<uint8_t>& body = {}) const;

    void close(Conn& conn);
    void closeAll();
    // Stops reading and answering (timed replies wait too) until stall(false).
    void stall(bool on);
    // Keeps recording but queues every reply until releaseReplies(), which sends them in order
    // and ends the hold (as does holdReplies(false)).
    void holdReplies(bool on);
    void releaseReplies();
    // A harness's own schedule for held output: on the server thread, hands what is held (oldest
    // first) to `decide` and writes at once, past the hold, what it returns to the connections still
    // open; the hold stays on. Returns how many of the returned blocks were written.
    using Outgoing = std::pair<size_t, std::vector<uint8_t>>;  // connection index, bytes
    size_t passHeld(const std::function<std::vector<Outgoing>(std::vector<Outgoing>)>& decide);
    // Closes the listening socket so connects fail; refuse(false) listens again on the same port.
    void refuse(bool on);
    // Connections accepted from now on are never read.
    void acceptSilently(bool on);
    // A connection that holds part of a frame for longer than `limit` without sending more is
    // closed (0, the default: never). The demo server drops clients stalled mid-frame this way.
    void dropStalledAfter(std::chrono::milliseconds limit);
    // A connection that completed no frame for longer than `limit` since it was accepted or since
    // its last whole frame is closed, whether silent or dripping bytes (0, the default: never).
    void dropIdleAfter(std::chrono::milliseconds limit);
    // How many connections may be open at once; one more is closed as soon as it is accepted.
    void setMaxConnections(size_t count);

    // Raw bytes, in pieces of splitEvery bytes (0 = one write) with a short pause between pieces.
    void sendRaw(Conn& conn, const std::vector<uint8_t>& bytes, size_t splitEvery = 0);
    void sendMalformed(Conn& conn, Malformed what, uint32_t id = 1);

    std::vector<Received> received() const;
    std::vector<Received> received(uint32_t id) const;
    // Frames read from clients so far, recorded or not.
    size_t framesRead() const;
    size_t connections() const;  // accepted so far, open or not
    // Throws std::out_of_range for an index never accepted or whose record is gone.
    Conn& connection(size_t index);
    // Server thread only (scripts): the connection while its record stays, else null.
    Conn* find(size_t index);
    std::vector<ProtocolError> protocolErrors() const;
    // What the server holds for its connections now: partial frames and output not yet sent.
    size_t heldBytes();

    // Real-time waits, for use inside FrameDriver::runUntil; true once the condition holds.
    bool waitFor(uint32_t id, std::chrono::milliseconds timeout, size_t count = 1) const;
    bool waitForConnections(size_t count, std::chrono::milliseconds timeout) const;

private:
    // Held and timed output names its connection by index: it may be gone when the bytes are due.
    struct Timed {
        std::chrono::steady_clock::time_point due;
        size_t conn;
        std::vector<uint8_t> bytes;
    };

    void run();
    void openListener();
    void closeListener();
    int bindPort(bool listening);
    bool acceptOne();  // false once no client waits
    void readFrom(Conn& conn);
    void handleFrame(Conn& conn, Frame frame);
    void sendTimedDue();
    // Closes the connections past the stall or the idle limit.
    void dropLapsed();
    void forgetClosed();
    void flush(Conn& conn);
    void runCommands();
    // Runs fn on the server thread (inline when already there) and waits for it.
    void onServerThread(std::function<void()> fn);
    bool onServer() const { return std::this_thread::get_id() == thread_.get_id(); }
    // Server thread only.
    void deliver(Conn& conn, std::vector<uint8_t> bytes);
    void writeAll(Conn& conn, const uint8_t* data, size_t size);
    void closeConn(Conn& conn);
    // Server thread only: notes a reply to the frame whose script is running, when it goes to its connection.
    void noteAnswer(const Conn& conn, uint32_t id);
    // Server thread only: sends the replies held for the answer observer, ahead of any later bytes or a close.
    void flushAnswers();
    std::vector<uint8_t> layout(uint32_t id, const std::vector<uint8_t>& body, bool lead) const;

    const Kind kind_;
    uint16_t port_ = 0;
    int listenFd_ = -1;
    // While refusing, a bound socket that does not listen keeps the port: connects are refused and no
    // other server on the machine can be handed the port meanwhile.
    int holdFd_ = -1;
    bool sharedPort_ = false;  // the kernel chose the port, so our own sockets may share it
    int wakeRead_ = -1;
    int wakeWrite_ = -1;

    // Server-thread state.
    bool holding_ = false;
    std::vector<Outgoing> held_;
    std::vector<Timed> timed_;
    std::deque<size_t> closedOrder_;  // closed connections whose records stay, oldest first
    std::chrono::steady_clock::time_point acceptPausedUntil_{};  // after running out of descriptors

    std::atomic<bool> stopping_{false};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> silent_{false};
    std::atomic<bool> heartbeat_{true};
    std::chrono::milliseconds stallLimit_{0};  // server thread only
    std::chrono::milliseconds idleLimit_{0};   // server thread only
    size_t maxConnections_ = kMaxConnections;  // server thread only
    // While a frame's script runs: its connection, the ids replied to it and, with an answer observer,
    // the replies' bytes, which go out once the observer has seen them (server thread only).
    Conn* answering_ = nullptr;
    std::vector<uint32_t> answers_;
    std::vector<std::vector<uint8_t>> answerBytes_;

    mutable std::mutex mutex_;  // guards everything below
    mutable std::condition_variable changed_;
    std::map<size_t, std::unique_ptr<Conn>> conns_;  // open ones and the kept closed ones, by index
    size_t accepted_ = 0;
    size_t open_ = 0;
    std::map<uint32_t, Script> scripts_;
    Script otherScript_;
    ConnectionObserver connectionObserver_;
    FrameObserver frameObserver_;
    AnswerObserver answerObserver_;
    std::vector<Received> received_;
    size_t receivedBytes_ = 0;
    size_t order_ = 0;
    std::vector<ProtocolError> errors_;
    std::deque<std::function<void()>> commands_;

    std::thread thread_;
};

}  // namespace engine::test
