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

// A heap block and its size.
struct Block {
    char* bytes;
    std::size_t size;
};

// A block of at least n bytes, owned by the caller.
Block takeBlock(std::size_t n) {
    SpareBlock& spare = t_spare;
    if (spare.block && spare.size >= n && spare.size / 2 <= n) return {spare.block.release(), spare.size};
    return {new char[n], n};
}

// Takes over a block dropped by a frame: kept for the next one unless it is too large.
void giveBlock(char* bytes, std::size_t size) {
    if (size > kSpareLimit) {
        delete[] bytes;
        return;
    }
    SpareBlock& spare = t_spare;
    spare.block.reset(bytes);  // the block kept before, if any, goes
    spare.size = size;
}

// Backs a cut position off a UTF-8 continuation byte so that no character is split.
std::size_t utf8Cut(const char* text, std::size_t cut) {
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace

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
        const Block block = takeBlock(n);
        m_buffer.reset(block.bytes);
        m_data = block.bytes;
        m_capacity = static_cast<int>(block.size);
    }
}

void CMessage::releaseBuffer() {
    if (m_buffer) giveBlock(m_buffer.release(), static_cast<std::size_t>(m_capacity));
}

void CMessage::ownViewedBytes() {
    if (m_viewed == 0) return;
    const char* frame = m_data;
    const int len = std::exchange(m_viewed, 0);
    useStorage(static_cast<std::size_t>(len) + 1);
    std::memcpy(m_data, frame, static_cast<std::size_t>(len));
    m_data[static_cast<std::size_t>(len)] = '\0';
}

bool CMessage::reserve(std::size_t extra) {
    if (m_viewed != 0) ownViewedBytes();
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
    const Block grown = takeBlock(cap);
    if (kept == static_cast<std::size_t>(kHeader)) {
        // Only the header so far, as when a large block is the first field: a copy of a size
        // known here, without a call.
        std::memcpy(grown.bytes, m_data, kHeader);
    } else if (kept > 0) {
        std::memcpy(grown.bytes, m_data, kept);
    }
    if (static_cast<std::size_t>(m_cursor) > kept) std::memset(grown.bytes + kept, 0, static_cast<std::size_t>(m_cursor) - kept);
    if (m_buffer) releaseBuffer();
    m_buffer.reset(grown.bytes);
    m_data = grown.bytes;
    m_capacity = static_cast<int>(grown.size);
    return true;
}

void CMessage::AddEx(const void* data, int n) {
    if (data == nullptr || n < 0) return;
    const std::size_t extra = 4 + static_cast<std::size_t>(n);
    if (!fits(extra) && !reserve(extra)) return;
    putU32(static_cast<uint32_t>(n));
    if (n > 0) std::memcpy(m_data + m_cursor, data, static_cast<std::size_t>(n));
    m_cursor += n;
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

void CMessage::rewindToBody() {
    if (m_data == nullptr || m_size < kHeader) return;
    m_cursor = kHeader;
    m_readFailed = false;
}
