// QueuedFrames: the requests waiting in the game connection's send queue, read back as the server would receive them, and reply frames made as the connection hands them on.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"

namespace net_test {

/** One queued request: its id and the body after the id (the uid first). */
struct QueuedFrame {
    int id = 0;
    std::vector<uint8_t> body;

    /** The body as 32-bit little-endian words (a trailing partial word is left out). */
    std::vector<int32_t> words() const {
        std::vector<int32_t> out;
        for (std::size_t i = 0; i + 4 <= body.size(); i += 4) {
            const uint32_t v = uint32_t{body[i]} | uint32_t{body[i + 1]} << 8 | uint32_t{body[i + 2]} << 16 |
                               uint32_t{body[i + 3]} << 24;
            out.push_back(static_cast<int32_t>(v));
        }
        return out;
    }
};

/** The queued requests, oldest first; none without a connection object. */
inline std::vector<QueuedFrame> queuedFrames() {
    std::vector<QueuedFrame> out;
    const DispatchMessageManager* connection = DispatchMessageManager::peekInstance();
    if (!connection) return out;
    for (std::size_t i = 0; const CMessage* m = connection->queuedFrame(i); ++i) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(m->getData());
        const int end = m->getCursor();
        out.push_back({m->getMsgId(), end > 8 ? std::vector<uint8_t>(bytes + 8, bytes + end) : std::vector<uint8_t>{}});
    }
    return out;
}

/** The queued requests of one id, oldest first. */
inline std::vector<QueuedFrame> queuedFrames(int id) {
    std::vector<QueuedFrame> out;
    for (QueuedFrame& f : queuedFrames()) {
        if (f.id == id) out.push_back(std::move(f));
    }
    return out;
}

/** A reply frame of that id as the connection hands it on: the server's leading word, then `body`. */
inline CMessage replyOf(int id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> all(4, 0);
    all.insert(all.end(), body.begin(), body.end());
    const uint32_t length = static_cast<uint32_t>(8 + all.size());
    std::vector<char> bytes;
    for (uint32_t v : {length, static_cast<uint32_t>(id)}) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    bytes.insert(bytes.end(), all.begin(), all.end());
    CMessage in;
    in.SetMsg(bytes.data(), static_cast<int>(bytes.size()));
    return in;
}

}  // namespace net_test
