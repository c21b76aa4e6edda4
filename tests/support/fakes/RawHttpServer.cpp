// RawHttpServer: accept, read the request head, write the scripted bytes.
#include "support/fakes/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace engine::test {

// Serves the same bytes to each client from one background thread, whatever the request asks for.
// The constructor has the socket listening and the port read back before the thread starts, so url
// works as soon as it returns. Both run and serve wait on the wake pipe beside their socket, and
// the destructor's one byte ends either wait. Nobody reads that byte, so the pipe stays readable
// and later checks see the stop too.
RawHttpServer::RawHttpServer(std::string head, std::string body, int dripMs)
    : _head(std::move(head)), _body(std::move(body)), _dripMs(dripMs) {
    if (::pipe(_wake) != 0) throw std::runtime_error("RawHttpServer: no pipe");
    _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one, which getsockname then reports.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (_listen < 0 || ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(_listen, 8) != 0 || ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        throw std::runtime_error("RawHttpServer: cannot listen");
    }
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { run(); });
}

RawHttpServer::~RawHttpServer() {
    const char stop = 1;
    (void)!::write(_wake[1], &stop, 1);
    // The thread still uses the descriptors, so they are closed only after it has ended.
    _thread.join();
    ::close(_listen);
    ::close(_wake[0]);
    ::close(_wake[1]);
}

std::string RawHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

bool RawHttpServer::stopping(int ms) const {
    pollfd p{_wake[0], POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

void RawHttpServer::run() {
    for (;;) {
        pollfd fds[2] = {{_listen, POLLIN, 0}, {_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents != 0) return;
        const int fd = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++_connections;
        serve(fd);
        ::close(fd);
    }
}

void RawHttpServer::serve(int fd) {
    std::string request;
    char buffer[4096];
    // Searches all the bytes so far, so a blank line split over two reads is found.
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || fds[1].revents != 0) return;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    auto send = [fd](const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    };
    if (!send(_head.data(), _head.size())) return;
    if (_dripMs <= 0 || _body.empty()) {
        send(_body.data(), _body.size());
        return;
    }
    // The wait for the stop doubles as the drip delay. A body of "abc" goes out as a, b, c, a and
    // so on.
    for (std::size_t at = 0; !stopping(_dripMs); at = (at + 1) % _body.size()) {
        if (!send(_body.data() + at, 1)) return;
    }
}

} // namespace engine::test
