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

    // Appends `size` bytes and hands every frame now complete to `sink`, in order. Returns
    // false once a refused prefix was met; from then on it takes nothing more.
    bool feed(const char* data, std::size_t size, const Sink& sink);

    void reset();
    bool refused() const { return m_refused; }
    // The prefix that ended the stream (valid when refused()).
    int32_t refusedLength() const { return m_refusedLength; }
    // Bytes held that are not yet a whole frame.
    std::size_t buffered() const { return m_buffer.size() - m_start; }
    int maxFrameLength() const { return m_max; }

private:
    int m_max;
    std::vector<char> m_buffer;
    std::size_t m_start = 0;  // first byte not yet cut
    int32_t m_expected = -1;  // length of the frame being assembled, -1 while its prefix is unread
    bool m_refused = false;
    int32_t m_refusedLength = 0;
};
