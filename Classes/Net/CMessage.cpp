// CMessage: frame building with a growable buffer and reading through one checked primitive.
#include "Net/CMessage.h"

#include "Message/MessageCodec.h"

#include <google/protobuf/message_lite.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <utility>

namespace {

uint32_t loadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

void storeU32(char* p, uint32_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
    p[2] = static_cast<char>((v >> 16) & 0xFF);
    p[3] = static_cast<char>((v >> 24) & 0xFF);
}

// One heap block per thread, kept from the last frame that dropped it for the next one that
// outgrows its inline buffer: requests are built, sent and dropped one after another, so a
// stream of larger frames reuses one block instead of allocating each. A block is only reused
// for a frame that fills at least half of it, so a kept message holds no oversized block.
struct SpareBlock {
    std::unique_ptr<char[]> block;
    std::size_t size = 0;
};
thread_local SpareBlock t_spare;
constexpr std::size_t kSpareLimit = 64 * 1024;

// A block of at least n bytes, its size stored in `size`.
std::unique_ptr<char[]> takeBlock(std::size_t n, std::size_t& size) {
    if (t_spare.block && t_spare.size >= n && t_spare.size / 2 <= n) {
        size = t_spare.size;
        return std::move(t_spare.block);
    }
    size = n;
    return std::unique_ptr<char[]>(new char[n]);
}

void giveBlock(std::unique_ptr<char[]> block, std::size_t size) {
    if (!block || size > kSpareLimit) return;
    t_spare.block = std::move(block);
    t_spare.size = size;
}

// Backs a cut position off a UTF-8 continuation byte so that no character is split.
std::size_t utf8Cut(const char* text, std::size_t cut) {
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace

CMessage::CMessage(int id) : m_data(m_inline), m_capacity(kInitialCapacity), m_cursor(4) {
    std::memset(m_data, 0, 4);
    m_id = id;
    Add(id);
}

CMessage::CMessage() = default;

CMessage::CMessage(const CMessage& other)
    : m_id(other.m_id),
      m_cursor(other.m_cursor),
      m_size(other.m_size),
      m_formatted(other.m_formatted),
      m_readFailed(other.m_readFailed) {
    if (m_size > 0 && other.m_data) {
        // A received message keeps its trailing zero byte, like the original.
        useStorage(static_cast<std::size_t>(m_size) + 1);
        std::memcpy(m_data, other.m_data, static_cast<std::size_t>(m_size));
        m_data[static_cast<std::size_t>(m_size)] = '\0';
    }
}

void CMessage::useStorage(std::size_t n) {
    if (n <= static_cast<std::size_t>(kInitialCapacity)) {
        releaseBuffer();
        m_data = m_inline;
        m_capacity = kInitialCapacity;
    } else {
        releaseBuffer();
        std::size_t size = 0;
        m_buffer = takeBlock(n, size);
        m_data = m_buffer.get();
        m_capacity = static_cast<int>(size);
    }
}

void CMessage::releaseBuffer() {
    if (m_buffer) giveBlock(std::move(m_buffer), static_cast<std::size_t>(m_capacity));
}

CMessage::~CMessage() { releaseBuffer(); }

void CMessage::ownViewedBytes() {
    if (m_viewed == 0) return;
    const char* frame = m_data;
    const int len = std::exchange(m_viewed, 0);
    useStorage(static_cast<std::size_t>(len) + 1);
    std::memcpy(m_data, frame, static_cast<std::size_t>(len));
    m_data[static_cast<std::size_t>(len)] = '\0';
}

bool CMessage::reserve(std::size_t extra) {
    ownViewedBytes();
    const std::size_t need = static_cast<std::size_t>(m_cursor) + extra;
    if (need > static_cast<std::size_t>(INT_MAX)) return false;
    if (need <= static_cast<std::size_t>(m_capacity)) return true;
    // Doubling from the inline size up to the need, in one step: the sizes are powers of two.
    std::size_t cap = std::max<std::size_t>(static_cast<std::size_t>(m_capacity), kInitialCapacity);
    if (cap < need) cap = std::min<std::size_t>(std::bit_ceil(need), static_cast<std::size_t>(INT_MAX));
    // Bytes below the cursor that the old buffer never held (a copied message under
    // construction) are zeroed rather than sent as garbage.
    const std::size_t kept = std::min(static_cast<std::size_t>(m_cursor), static_cast<std::size_t>(m_capacity));
    if (cap <= static_cast<std::size_t>(kInitialCapacity)) {
        // Only a message without storage gets here: the inline buffer is enough.
        useStorage(cap);
        std::memset(m_data, 0, static_cast<std::size_t>(m_cursor));
        return true;
    }
    std::size_t size = 0;
    std::unique_ptr<char[]> grown = takeBlock(cap, size);
    if (kept > 0) std::memcpy(grown.get(), m_data, kept);
    if (static_cast<std::size_t>(m_cursor) > kept) std::memset(grown.get() + kept, 0, static_cast<std::size_t>(m_cursor) - kept);
    releaseBuffer();
    m_buffer = std::move(grown);
    m_data = m_buffer.get();
    m_capacity = static_cast<int>(size);
    return true;
}

void CMessage::putU32(uint32_t v) {
    storeU32(m_data + m_cursor, v);
    m_cursor += 4;
}

void CMessage::Add(int value) {
    if (!reserve(4)) return;
    putU32(static_cast<uint32_t>(value));
}

void CMessage::AddEx(const void* data, int n) {
    if (data == nullptr || n < 0) return;
    if (!reserve(4 + static_cast<std::size_t>(n))) return;
    putU32(static_cast<uint32_t>(n));
    if (n > 0) std::memcpy(m_data + m_cursor, data, static_cast<std::size_t>(n));
    m_cursor += n;
}

void CMessage::FormatMsg() {
    ownViewedBytes();
    if (m_formatted || m_capacity < 4) return;
    storeU32(m_data, static_cast<uint32_t>(m_cursor));
    m_formatted = true;
}

int CMessage::remaining() const { return m_size > m_cursor ? m_size - m_cursor : 0; }

const char* CMessage::take(int n) {
    if (m_readFailed) return nullptr;
    if (n < 0 || n > remaining() || !m_data) {
        m_readFailed = true;
        return nullptr;
    }
    const char* p = m_data + m_cursor;
    m_cursor += n;
    return p;
}

int CMessage::GetLong() {
    const char* p = take(4);
    return p ? static_cast<int>(loadU32(p)) : 0;
}

char* CMessage::GetStr(char* out, int capacity) {
    const char* countBytes = take(4);
    if (countBytes == nullptr) return nullptr;
    const int m = static_cast<int>(loadU32(countBytes));
    const char* text = take(m);
    if (m <= 0 || text == nullptr) return nullptr;
    if (out == nullptr || capacity < 1) return nullptr;
    const std::size_t cut = utf8Cut(text, std::min<std::size_t>(static_cast<std::size_t>(m), static_cast<std::size_t>(capacity) - 1));
    std::memcpy(out, text, cut);
    out[cut] = '\0';
    return out;
}

bool CMessage::GetStr(std::string& out) {
    out.clear();
    const char* countBytes = take(4);
    if (countBytes == nullptr) return false;
    const int m = static_cast<int>(loadU32(countBytes));
    const char* text = take(m);
    if (m <= 0 || text == nullptr) return false;
    out.assign(text, static_cast<std::size_t>(m));
    return true;
}

void* CMessage::GetEx(void* out, int n) {
    if (take(4) == nullptr) return nullptr;
    const char* block = take(n);
    if (block == nullptr) return nullptr;
    if (n > 0) {
        if (out == nullptr) return nullptr;
        std::memcpy(out, block, static_cast<std::size_t>(n));
    }
    return out;
}

bool CMessage::GetProto(google::protobuf::MessageLite& msg) {
    msg.Clear();
    const char* outer = take(4);
    if (outer == nullptr) return false;
    const int n = static_cast<int>(loadU32(outer));
    const char* inner = take(4);
    if (inner == nullptr || static_cast<int>(loadU32(inner)) != n) return false;
    const char* body = take(n);
    if (body == nullptr) return false;
    // Partial: missing required fields neither refuse nor log, and a body that breaks off keeps
    // the fields read before the fault.
    return msg.ParsePartialFromArray(body, n);
}

bool CMessage::GetProtoRows(google::protobuf::MessageLite& msg) {
    const int n = GetLong();
    const int inner = GetLong();
    if (hasReadPastEnd() || n != inner) return false;
    const char* bytes = GetBytes(n);
    if (bytes == nullptr) return false;
    MessageCodec::decode(bytes, static_cast<std::size_t>(n), msg);
    return true;
}

void CMessage::SetMsg(const char* bytes, int len) {
    if (len < 1 || bytes == nullptr) return;
    m_viewed = 0;
    useStorage(static_cast<std::size_t>(len) + 1);
    std::memcpy(m_data, bytes, static_cast<std::size_t>(len));
    m_data[static_cast<std::size_t>(len)] = '\0';
    readHeader(len);
}

void CMessage::ViewMsg(const char* bytes, int len) {
    if (len < 1 || bytes == nullptr) return;
    releaseBuffer();
    // Never written through: every writer calls ownViewedBytes first.
    m_data = const_cast<char*>(bytes);
    m_capacity = 0;
    m_viewed = len;
    readHeader(len);
}

void CMessage::readHeader(int len) {
    m_formatted = false;
    m_readFailed = false;
    m_cursor = 0;
    m_size = len;
    const int declared = GetLong();
    // A prefix that claims more than was handed over must not let reads leave the frame.
    m_size = std::clamp(declared, 0, len);
    m_id = GetLong();
}

void CMessage::rewindToBody() {
    constexpr int kHeader = 8;
    if (m_data == nullptr || m_size < kHeader) return;
    m_cursor = kHeader;
    m_readFailed = false;
}
