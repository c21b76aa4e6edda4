// FrameCutter: length-prefix stream cutting with refused prefixes and bounded buffering.
#include "Net/FrameCutter.h"

#include <algorithm>

// Keeps the state that feed works on: refuse blocks the stream until reset, and compact runs after
// feed's cutting loop, so a read with many small frames moves the leftover bytes once.
FrameCutter::FrameCutter(int maxFrameLength) : m_max(std::max(maxFrameLength, 1)) {}

void FrameCutter::reset() {
    m_buffer.clear();
    m_start = 0;
    m_expected = -1;
    m_refused = false;
    m_refusedLength = 0;
}

bool FrameCutter::refuse(int32_t length) {
    m_refused = true;
    m_refusedLength = length;
    m_expected = -1;
    m_buffer.clear();
    m_start = 0;
    return false;
}

void FrameCutter::compact() {
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    } else if (m_start > 0) {
        // With 10 bytes held and m_start at 8, the last 2 move to the front.
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
}
