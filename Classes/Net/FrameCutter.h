// FrameCutter: cuts a received byte stream into whole frames by their length prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The stream is a sequence of frames, each starting with its total length as a signed 32-bit
// little-endian prefix that counts the prefix itself. A read may hold several frames or part
// of one. Prefixes from 1 to 7 are cut at that length (the frame's id then reads as 0).
// A prefix of 0 or below, or above the maximum, can never be cut: the stream is refused and
// the connection must end. Memory is bounded by the bytes actually received: nothing is
// reserved from a prefix, and at most one unfinished frame plus one read is kept.
class FrameCutter {
public:
    static constexpr int kDefaultMaxFrameLength = 16 * 1024 * 1024;

    // Receives each whole frame (prefix included); the bytes are valid during the call only.
    using Sink = std::function<void(const char* frame, int length)>;

    explicit FrameCutter(int maxFrameLength = kDefaultMaxFrameLength);

    // Appends `size` bytes and hands every frame now complete to `sink` (any callable taking
    // what a Sink takes), in order. Returns false once a refused prefix was met; from then on
    // it takes nothing more. A template so that a receiver's sink is called directly: reads of
    // small frames call it thousands of times.
    template <class SinkFn>
    bool feed(const char* data, std::size_t size, SinkFn&& sink);

    void reset();
    bool refused() const { return m_refused; }
    // The prefix that ended the stream (valid when refused()).
    int32_t refusedLength() const { return m_refusedLength; }
    // Bytes held that are not yet a whole frame.
    std::size_t buffered() const { return m_buffer.size() - m_start; }
    int maxFrameLength() const { return m_max; }

private:
    static int32_t prefixAt(const char* p) {
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                    (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    }
    bool cuttable(int32_t length) const { return length > 0 && length <= m_max; }
    // Marks the stream refused by that prefix and drops what was held; returns false.
    bool refuse(int32_t length);
    // Drops the frames already cut from the front of the buffer.
    void compact();

    int m_max;
    std::vector<char> m_buffer;
    std::size_t m_start = 0;  // first byte not yet cut
    int32_t m_expected = -1;  // length of the frame being assembled, -1 while its prefix is unread
    bool m_refused = false;
    int32_t m_refusedLength = 0;
};

template <class SinkFn>
bool FrameCutter::feed(const char* data, std::size_t size, SinkFn&& sink) {
    if (m_refused) return false;
    // Whole frames lying in this read are handed over in place when nothing is pending.
    std::size_t pos = 0;
    if (buffered() == 0) {
        while (size - pos >= 4) {
            const int32_t length = prefixAt(data + pos);
            if (!cuttable(length)) return refuse(length);
            if (static_cast<std::size_t>(length) > size - pos) break;
            sink(data + pos, static_cast<int>(length));
            pos += static_cast<std::size_t>(length);
        }
        m_buffer.clear();
        m_start = 0;
    }
    m_buffer.insert(m_buffer.end(), data + pos, data + size);
    for (;;) {
        const std::size_t have = m_buffer.size() - m_start;
        if (m_expected < 0) {
            if (have < 4) break;
            m_expected = prefixAt(m_buffer.data() + m_start);
            if (!cuttable(m_expected)) return refuse(m_expected);
        }
        if (have < static_cast<std::size_t>(m_expected)) break;
        sink(m_buffer.data() + m_start, static_cast<int>(m_expected));
        m_start += static_cast<std::size_t>(m_expected);
        m_expected = -1;
    }
    compact();
    return true;
}
