// SocketClient: the TCP client under each server connection, with its connect and receive threads.
#pragma once

#include "Net/FrameCutter.h"

#include "engine/base/Ref.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One entry of the frame list between the receive thread and the main thread.
struct SocketMessage {
    enum Kind { kDisconnect = 0, kData = 1 };
    int kind = kData;
    std::vector<char> bytes;  // one whole frame, prefix included; empty for a marker
};

// The frame list: filled by the receive thread, emptied by the main thread one entry per
// frame. A receiver that gets ahead of the consumer by more than the byte limit waits (the
// kernel then holds the peer back), so a flooding server cannot exhaust memory. The frames of
// one read are kept side by side in one block, so receiving allocates per read, not per frame.
class SocketFrameList {
public:
    static constexpr std::size_t kDefaultByteLimit = 64u * 1024u * 1024u;

    explicit SocketFrameList(std::size_t byteLimit = kDefaultByteLimit) : m_limit(byteLimit) {}

    // Receive side (one thread): collects a copy of one frame; the frames collected reach the
    // list at the next flush, which waits while the list is over its limit. Both return false,
    // dropping what was collected, when `stop` became true while waiting.
    bool pushData(const char* frame, int length, const std::atomic<bool>& stop) {
        if (length < 0) return true;
        // Inline while the batch has room: a read of small frames calls this thousands of times.
        const auto n = static_cast<std::size_t>(length);
        if (n > m_batch.bytes.capacity - m_batch.bytes.size || m_batch.ends.size() == m_batch.ends.capacity())
            return pushDataGrowing(frame, length, stop);
        m_batch.bytes.append(frame, n);
        m_batch.ends.push_back(static_cast<uint32_t>(m_batch.bytes.size));
        m_batchBytes += cost(n);
        return m_batch.bytes.size < kBatchLimit || flush(stop);
    }
    bool flush(const std::atomic<bool>& stop);
    void pushMarker();
    // Main side: takes the first entry into `out` (reusing its storage); false when the list is empty.
    bool pop(SocketMessage& out);
    void clear();
    std::size_t size() const;
    bool empty() const { return size() == 0; }

private:
    // Frame bytes back to back in room made beforehand: appending a frame is one copy, without
    // a vector's range insertion and its moves of nothing behind the end.
    struct Bytes {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        std::size_t capacity = 0;
        // Room for n bytes in all, those held kept.
        void reserve(std::size_t n);
        // The room must be there. Small frames, most of them, are copied by two fixed-size
        // moves that overlap, without a call.
        void append(const char* bytes, std::size_t n) {
            char* to = data.get() + size;
            if (n >= 8 && n <= 16) {
                std::memcpy(to, bytes, 8);
                std::memcpy(to + n - 8, bytes + n - 8, 8);
            } else if (n > 0) {
                std::memcpy(to, bytes, n);
            }
            size += n;
        }
    };
    // Frames received together: their bytes back to back, and where each one ends. A block
    // without frames is a disconnect marker.
    struct Block {
        Bytes bytes;
        std::vector<uint32_t> ends;  // a block holds at most a read and one frame
        std::size_t next = 0;  // first frame not yet taken
        bool marker = false;
    };
    static std::size_t cost(std::size_t frameLength) { return frameLength + 64; }
    // A batch is about one read's frames (the reader flushes after each read); one that
    // outgrows a read is passed on at once. Equal to SocketClient::kReadChunk.
    static constexpr std::size_t kBatchLimit = 40960;
    bool pushDataGrowing(const char* frame, int length, const std::atomic<bool>& stop);
    // The batch's bytes as a block's own.
    Bytes takeBatchBytes();

    mutable std::mutex m_mutex;
    std::condition_variable m_drained;
    std::deque<Block> m_blocks;
    // Changed under the mutex only; read without it by pop, so that the main thread's look at an
    // empty list every frame takes no lock (an entry counted late is taken at the next look).
    std::atomic<std::size_t> m_entries{0};
    std::size_t m_bytes = 0;
    const std::size_t m_limit;
    Block m_batch;  // receive thread only
    std::size_t m_batchBytes = 0;
};

// Owns the socket-closing helper shared by the clients.
class SocketBase : public engine::Ref {
public:
    // Shuts both directions down, then closes; ignores fd < 0.
    static void closeConnect(int fd);

protected:
    SocketBase() = default;
};

// Resolves (IPv6 first when the host has IPv6 addresses, IPv4 otherwise or as fallback),
// connects with a time-out on a worker thread, reads on a second worker thread, cuts the stream
// into frames and hands them to the owner one per game frame. Everything it reports reaches
// the owner through the four callbacks, on the main thread.
//
// Threads: the workers share only an internal state block with the client, never the client
// itself, so destroying the client while they run is safe; they end within a few
// milliseconds of being told to stop. All public operations are main-thread only, except that
// connectServer may also be called from a worker thread before the client is in use (the
// attempt then starts once the main thread runs its queue).
//
// Hostile peers: a length prefix of 0 or below, or above the maximum frame length, ends the
// connection as if the peer had closed it (the frames before it are still delivered, then
// the disconnect).
class SocketClient : public SocketBase {
public:
    using RecvCallback = std::function<void(const char* bytes, int length)>;
    using EventCallback = std::function<void()>;

    enum State { kNotConnected = 0, kConnecting = 1, kConnected = 2 };

    static constexpr int kDefaultConnectTimeoutMs = 10000;
    static constexpr int kReadChunk = 40960;

    // A new client owned by the caller (count 1), to be given up with destroy().
    static SocketClient* construct();

    void setRecvCallback(RecvCallback cb);
    void setDisconnectCallback(EventCallback cb) { m_onDisconnect = std::move(cb); }
    void setConnectSuccessCallback(EventCallback cb) { m_onConnectSuccess = std::move(cb); }
    void setConnectFailureCallback(EventCallback cb) { m_onConnectFailure = std::move(cb); }
    // Empties all four callbacks: nothing is reported afterwards.
    void clearCallbacks();

    // Stops any current connection and connects to host:port; the attempt starts on the next
    // frame. After closeSocket it does nothing: closing is final for a client. Returns 1.
    int connectServer(const char* host, unsigned short port);
    // Cancels the client's scheduled callbacks, then connectServer.
    int reConnectServer(const char* host, unsigned short port);
    // Writes the whole buffer when connected. Returns 1 when written, 0 otherwise ("send
    // error!" is logged on failure). A write that cannot finish within the connect time-out
    // ends the connection, since a partial frame would desynchronise the stream.
    int sendMessage(const char* data, int length);
    // Called with every buffer sendMessage wrote whole, on the writing thread, right after the
    // write: lets a measuring harness time answers from the client's side. Empty clears it.
    using WriteObserver = std::function<void(const char* data, int length)>;
    static void setWriteObserver(WriteObserver observer);
    bool getSocketState() const;
    int getState() const;
    // Ends the current connection or attempt; a later connectServer may connect again.
    void stopSocket();
    // Ends it for good (see connectServer).
    void closeSocket();
    // Drops the callbacks, cancels everything and gives up the owner's reference; the memory
    // goes at the end of the frame, so this is safe inside the client's own callbacks.
    void destroy();

    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    int getConnectTimeout() const { return m_connectTimeoutMs; }
    // Frames longer than this end the connection (set before connecting).
    void setMaxFrameLength(int bytes);
    const std::string& getHost() const { return m_host; }
    unsigned short getPort() const { return m_port; }
    std::string getIPv4Address() const;
    std::string getIPv6Address() const;
    // Entries received and not yet delivered.
    std::size_t pendingMessages() const;

    // The receive thread's loop: reads fd until the peer closes, a read fails, the cutter
    // refuses a prefix, stop is set or wakeFd (ignored when < 0) becomes readable, handing
    // each whole frame to sink and calling afterRead (when set) after each read's frames.
    // Reads at most kReadChunk bytes per wake-up. Templates, so that the sink of every small
    // frame is called directly.
    template <class SinkFn, class AfterRead>
    static void receiveLoop(int fd, int wakeFd, const std::atomic<bool>& stop, FrameCutter& cutter, SinkFn&& sink,
                            AfterRead&& afterRead) {
        std::vector<char> chunk(kReadChunk);
        for (;;) {
            const std::size_t n = waitAndRead(fd, wakeFd, stop, chunk);
            if (n == 0) return;
            // A prefix that can never be cut ends the connection like a peer close.
            const bool ok = cutter.feed(chunk.data(), n, sink);
            afterRead();
            if (!ok) return;
        }
    }
    template <class SinkFn>
    static void receiveLoop(int fd, int wakeFd, const std::atomic<bool>& stop, FrameCutter& cutter, SinkFn&& sink) {
        receiveLoop(fd, wakeFd, stop, cutter, sink, [] {});
    }

    // Worker threads of all clients still running (tests and tools wait for 0 before exit).
    static int liveThreads();

    ~SocketClient() override;

    // The state shared with the worker threads; opaque outside the client's source.
    struct Core;

private:
    // The receive loop's wait and read: the bytes read into `chunk`, or 0 when the loop ends.
    static std::size_t waitAndRead(int fd, int wakeFd, const std::atomic<bool>& stop, std::vector<char>& chunk);

    SocketClient();
    void updateConnectState(float dt);
    void updateMessage(float dt);
    void waitStopSocket(float dt);
    void scheduleStopWatch();
    void clearClient();
    void unscheduleAll();
    void fileLog(const std::string& line);

    std::shared_ptr<Core> m_core;
    RecvCallback m_onRecv;
    EventCallback m_onDisconnect;
    EventCallback m_onConnectSuccess;
    EventCallback m_onConnectFailure;
    std::string m_host;
    unsigned short m_port = 0;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    bool m_destroyed = false;
    bool m_closeRequested = false;
    bool m_sessionOpen = false;  // connected and the end not yet reported
    bool m_draining = false;     // the end was seen; deliver what is left, then stop the pump
    std::string m_lastLogLine;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // expires with the client
};
