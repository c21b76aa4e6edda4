// Benchmarks of the frame code: building and reading 1 KiB frames against memcpy, and loopback
// receive into the frame list against a raw loopback read of the same bytes.
#include "Net/CMessage.h"
#include "Net/FrameCutter.h"
#include "Net/SocketClient.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBody = 1024;
constexpr int kBatch = 2000;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// One frame's work: build a request with a 1 KiB block, take it as received and read the block
// where it lies, as the connections' readers do (GetProto and GetProtoRows parse a body from its
// slice of the frame; nothing in the game copies a block out). The block's bytes are handed back
// through `view`, valid while `m` lives. False when the read failed, so a broken read cannot pass
// for a fast one.
bool buildAndRead(const std::vector<char>& body, CMessage& m, const char*& view) {
    m.AddEx(body.data(), kBody);
    m.FormatMsg();
    CMessage in;
    in.ViewMsg(m.getData(), m.getCursor());
    if (in.getMsgId() != 326913 || in.GetLong() != kBody) return false;
    view = in.GetBytes(kBody);
    return view != nullptr;
}

// Once, untimed: the path above hands back exactly the bytes that went in.
bool frameReadsBodyBack(const std::vector<char>& body) {
    CMessage m(326913);
    const char* view = nullptr;
    return buildAndRead(body, m, view) && std::memcmp(view, body.data(), kBody) == 0;
}

// The reference: the same bytes moved as often with memcpy: into the frame and out of it.
bool copyTwice(const std::vector<char>& body, std::vector<char>& frame, std::vector<char>& out) {
    std::memcpy(frame.data() + 12, body.data(), kBody);
    std::memcpy(out.data(), frame.data() + 12, kBody);
    return true;
}

// One plain copy of the block: the least any path that hands the bytes over must do.
bool copyOnce(const std::vector<char>& body, std::vector<char>& out) {
    std::memcpy(out.data(), body.data(), kBody);
    return true;
}

// A batch of kBatch frames; false unless every read succeeded and the last one read the body back.
template <class Fn>
bool batch(const std::vector<char>& body, std::vector<char>& out, Fn fn, double& seconds) {
    std::fill(out.begin(), out.end(), 0);
    bool ok = true;
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
        ok &= fn();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    seconds += since(t0);
    return ok && out == body;
}

// A batch of kBatch frames built and read; false unless every read succeeded.
bool frames(const std::vector<char>& body, double& seconds) {
    bool ok = true;
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
        CMessage m(326913);
        const char* view = nullptr;
        ok &= buildAndRead(body, m, view);
        benchmark::DoNotOptimize(view);
        benchmark::ClobberMemory();
    }
    seconds += since(t0);
    return ok;
}

void BM_FrameBuildRead1KiB(benchmark::State& state) {
    std::vector<char> body(kBody);
    for (int i = 0; i < kBody; ++i) body[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
    if (!frameReadsBodyBack(body)) {
        state.SkipWithError("frame read the wrong bytes");
        return;
    }
    std::vector<char> frame(kBody + 12), out(kBody);
    double frameSeconds = 0, copySeconds = 0, onceSeconds = 0;
    int first = 0;
    for (auto _ : state) {
        // Turning round which batch goes first keeps cache and clock effects off the ratios.
        for (int pass = 0; pass < 3; ++pass) {
            const int which = (first + pass) % 3;
            if (which == 0) {
                if (!frames(body, frameSeconds)) state.SkipWithError("frame read failed");
            } else if (which == 1) {
                if (!batch(body, out, [&] { return copyTwice(body, frame, out); }, copySeconds)) {
                    state.SkipWithError("memcpy reference read the wrong bytes");
                }
            } else if (!batch(body, out, [&] { return copyOnce(body, out); }, onceSeconds)) {
                state.SkipWithError("single-copy reference read the wrong bytes");
            }
        }
        first = (first + 1) % 3;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBatch * kBody);
    // Throughput of the frame path as a share of two memcpys (a copy in and a copy out), and as a
    // share of one plain copy, the least any path that hands the bytes over must do.
    state.counters["ratio_vs_memcpy"] = frameSeconds > 0 ? copySeconds / frameSeconds : 0;
    state.counters["ratio_vs_one_copy"] = frameSeconds > 0 ? onceSeconds / frameSeconds : 0;
    state.counters["target_min_vs_memcpy"] = 0.7;
    state.counters["target_min_vs_one_copy"] = 0.7;
    // Two copies (into the frame and out again, which the game's readers no longer make) against
    // one, with nothing else done.
    state.counters["two_copies_vs_one_copy"] = copySeconds > 0 ? onceSeconds / copySeconds : 0;
}
BENCHMARK(BM_FrameBuildRead1KiB)->Unit(benchmark::kMillisecond);

// A connected loopback pair: a writer thread sends `bytes` and closes; the reader's fd is returned.
struct LoopbackPair {
    int reader = -1;
    std::thread writer;

    explicit LoopbackPair(const std::vector<char>& bytes) {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(listener, reinterpret_cast<sockaddr*>(&addr), len);
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
        reader = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::connect(reader, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        const int peer = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        writer = std::thread([peer, &bytes] {
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = ::send(peer, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ::shutdown(peer, SHUT_WR);
            ::close(peer);
        });
    }
    ~LoopbackPair() {
        writer.join();
        ::close(reader);
    }
    LoopbackPair(const LoopbackPair&) = delete;
    LoopbackPair& operator=(const LoopbackPair&) = delete;
};

constexpr int kSmallFrames = 100000;

std::vector<char> smallFrames() {
    std::vector<char> stream;
    stream.reserve(static_cast<std::size_t>(kSmallFrames) * 16);
    for (int i = 0; i < kSmallFrames; ++i) {
        CMessage m(391700);
        m.Add(0);
        m.Add(i);
        m.FormatMsg();
        stream.insert(stream.end(), m.getData(), m.getData() + m.getCursor());
    }
    return stream;
}

// The reference: the same poll-and-recv loop keeping nothing.
std::size_t rawRead(int fd) {
    std::vector<char> chunk(SocketClient::kReadChunk);
    std::size_t total = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) < 0) break;
        if (p.revents == 0) continue;
        const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

void BM_LoopbackReceive100kFrames(benchmark::State& state) {
    const std::vector<char> stream = smallFrames();
    double listSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        {
            LoopbackPair pair(stream);
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(rawRead(pair.reader));
            rawSeconds += since(t0);
        }
        {
            LoopbackPair pair(stream);
            SocketFrameList list;
            FrameCutter cutter;
            const std::atomic<bool> stop{false};
            const auto t0 = Clock::now();
            SocketClient::receiveLoop(
                pair.reader, -1, stop, cutter, [&](const char* f, int n) { list.pushData(f, n, stop); },
                [&] { list.flush(stop); });
            listSeconds += since(t0);
            if (list.size() != static_cast<std::size_t>(kSmallFrames)) state.SkipWithError("frames lost");
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSmallFrames);
    // Throughput into the frame list as a share of the raw read of the same bytes.
    state.counters["ratio_vs_raw_read"] = listSeconds > 0 ? rawSeconds / listSeconds : 0;
    state.counters["target_min"] = 0.5;
}
BENCHMARK(BM_LoopbackReceive100kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
