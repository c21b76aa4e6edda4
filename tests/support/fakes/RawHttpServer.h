// RawHttpServer: a loopback HTTP answer written byte for byte, for replies the shared server never sends (no length, a drip).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace engine::test {

/**
 * Answers every connection on 127.0.0.1 with `head` (status line and headers, ending in a blank
 * line) and then `body`: at once and closed, or, with dripMs > 0, one byte every dripMs
 * milliseconds, the body over and over, until the client goes away. One connection at a time;
 * the destructor stops it promptly.
 */
class RawHttpServer {
public:
    RawHttpServer(std::string head, std::string body, int dripMs = 0);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    std::string url(const std::string& path) const;
    std::size_t connections() const { return _connections.load(); }

private:
    void run();
    void serve(int fd);
    // Waits up to ms for the wake pipe; true when stopping.
    bool stopping(int ms) const;

    const std::string _head;
    const std::string _body;
    const int _dripMs;
    int _listen = -1;
    int _wake[2] = {-1, -1};
    uint16_t _port = 0;
    std::atomic<std::size_t> _connections{0};
    std::thread _thread;
};

} // namespace engine::test
