// test::FrameClient: a blocking loopback client for tests of the fake servers: raw writes, framed reads with a deadline.
#pragma once

#include "support/fakes/Frame.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace engine::test {

class FrameClient {
public:
    FrameClient() = default;
    FrameClient(const FrameClient&) = delete;
    FrameClient& operator=(const FrameClient&) = delete;
    ~FrameClient() { disconnect(); }

    bool connect(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return false;
        const int one = 1;
        // Without this, Nagle's algorithm may hold back a small write and join it with the next,
        // which would undo writeInPieces.
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            disconnect();
            return false;
        }
        return true;
    }

    // Resetting fd_ to -1 makes a second call do nothing, so the destructor can follow an explicit
    // disconnect.
    void disconnect() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    void write(const std::vector<uint8_t>& bytes) const {
        size_t done = 0;
        while (done < bytes.size()) {
            // send may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
            // to a closed peer into an error return; otherwise SIGPIPE would end the test process.
            const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    // Writes in pieces with a pause between them, so the server sees several reads.
    void writeInPieces(const std::vector<uint8_t>& bytes, size_t piece) const {
        // The piece size must be at least 1, as it moves the position on. Ten bytes in pieces of 4
        // go out as 4, 4 and 2, with two pauses.
        for (size_t pos = 0; pos < bytes.size(); pos += piece) {
            if (pos > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            write({bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                   bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), pos + piece))});
        }
    }

    void send(uint32_t id, const std::vector<uint8_t>& body = {}) const { write(Frame{id, body}.encode()); }

    // Reads until `count` frames arrived, the peer closed or the deadline passed.
    std::vector<Frame> readFrames(size_t count, std::chrono::milliseconds deadline = std::chrono::milliseconds(30000)) {
        std::vector<Frame> frames;
        const auto end = std::chrono::steady_clock::now() + deadline;
        // The count is checked between reads only, so the result holds more than `count` frames
        // when one read completes several.
        while (frames.size() < count && !closed_ && !splitter_.failed()) {
            // Worked out anew each round, so a peer that trickles bytes cannot stretch the total
            // wait past the deadline.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            uint8_t buf[4096];
            const ssize_t n = readSome(buf, sizeof buf, static_cast<int>(left.count()));
            if (n > 0) splitter_.feed(buf, static_cast<size_t>(n), frames);
        }
        return frames;
    }

    // Everything the peer sends until it closes, `enough` bytes came, or the deadline passes.
    std::vector<uint8_t> readRaw(std::chrono::milliseconds deadline, size_t enough = SIZE_MAX) {
        std::vector<uint8_t> out;
        const auto end = std::chrono::steady_clock::now() + deadline;
        // `enough` is a threshold, not a limit: with 10 asked for and 100 bytes waiting, one read
        // can return all 100.
        while (!closed_ && out.size() < enough) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            uint8_t buf[4096];
            const ssize_t n = readSome(buf, sizeof buf, static_cast<int>(left.count()));
            if (n > 0) out.insert(out.end(), buf, buf + n);
        }
        return out;
    }

    // True once the peer has closed (waits at most `deadline`).
    bool waitClosed(std::chrono::milliseconds deadline = std::chrono::milliseconds(30000)) {
        // Pending data has to be read away before the end of the stream shows, so whatever arrives
        // meanwhile is dropped.
        readRaw(deadline);
        return closed_;
    }

    const FrameSplitter& splitter() const { return splitter_; }

private:
    // A result of 0 means either a timeout or a close; only closed_ tells them apart.
    ssize_t readSome(uint8_t* buf, size_t size, int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return 0;
        const ssize_t n = ::recv(fd_, buf, size, 0);
        if (n <= 0) closed_ = true;
        return n;
    }

    int fd_ = -1;
    bool closed_ = false;
    FrameSplitter splitter_;
};

}  // namespace engine::test
