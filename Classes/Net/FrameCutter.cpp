// FrameCutter: length-prefix stream cutting with refused prefixes and bounded buffering.
#include "Net/FrameCutter.h"

#include <algorithm>

namespace {

int32_t prefixAt(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

}  // namespace

FrameCutter::FrameCutter(int maxFrameLength) : m_max(std::max(maxFrameLength, 1)) {}

void FrameCutter::reset() {
    m_buffer.clear();
    m_start = 0;
    m_expected = -1;
    m_refused = false;
    m_refusedLength = 0;
}

bool FrameCutter::feed(const char* data, std::size_t size, const Sink& sink) {
    if (m_refused) return false;
    // Whole frames lying in this read are handed over in place when nothing is pending.
    std::size_t pos = 0;
    if (buffered() == 0) {
        while (size - pos >= 4) {
            const int32_t length = prefixAt(data + pos);
            if (length <= 0 || length > m_max) {
                m_refused = true;
                m_refusedLength = length;
                m_buffer.clear();
                m_start = 0;
                return false;
            }
            if (static_cast<std::size_t>(length) > size - pos) break;
            sink(data + pos, length);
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
            if (m_expected <= 0 || m_expected > m_max) {
                m_refused = true;
                m_refusedLength = m_expected;
                m_expected = -1;
                m_buffer.clear();
                m_start = 0;
                return false;
            }
        }
        if (have < static_cast<std::size_t>(m_expected)) break;
        sink(m_buffer.data() + m_start, m_expected);
        m_start += static_cast<std::size_t>(m_expected);
        m_expected = -1;
    }
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    } else if (m_start > 0) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    return true;
}
