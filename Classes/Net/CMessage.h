// CMessage: one length-framed server message, built for sending or read after arrival.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace google::protobuf {
class MessageLite;
}

// Wire layout (all integers little-endian, no padding):
//   [u32 total length, counting these 4 bytes, the id and the body][i32 message id][body]
// Body fields carry no tags; sender and reader agree on the order:
//   integer            4 bytes
//   byte block         [u32 n][n bytes]                 (AddEx / GetEx)
//   text in a reply    [u32 n][u32 n][n bytes]          (GetLong, then GetStr)
//   protobuf message   [u32 n][u32 n][n serialized bytes]
//
// Reading never trusts the frame: every reader goes through one checked primitive, so a
// count that is negative or larger than the bytes left is a read past the end (0 or null,
// nothing allocated or copied). A read past the end is sticky: every later read of the same
// message is absent too, so the fields after a bad count never read as shifted garbage. Building grows the buffer as needed, so a frame of any size
// keeps an exact length prefix.
//
// The building and reading steps a frame takes for each field are defined here, so that they
// compile into the caller: a call per field (its saved registers and its stores) cost more than
// the field itself. Growing, owning a viewed frame and the heap blocks stay in CMessage.cpp.
class CMessage {
public:
    // Capacity a message starts with, held inside the object: most requests and replies are
    // small, so they need no allocation; a larger frame moves to the heap, doubling as it grows.
    static constexpr int kInitialCapacity = 256;

    // A message for sending: cursor after the length prefix, then the id appended (cursor 8).
    explicit CMessage(int id) : m_id(id), m_data(m_inline), m_capacity(kInitialCapacity), m_cursor(kHeader) {
        // The zero length prefix and the id in one eight-byte store: a frame that outgrows the
        // inline buffer copies these eight bytes at once, and a copy read across two smaller
        // stores still on their way to the cache waits for both.
        char header[kHeader];
        storeU32(header, 0);
        storeU32(header + 4, static_cast<uint32_t>(id));
        std::memcpy(m_inline, header, sizeof header);
    }
    // An empty message (no buffer, id 0) to be filled by SetMsg.
    CMessage() = default;
    // Same id, cursor and size; the new buffer holds the first `size` bytes of the source, so
    // a message still being built (size 0) copies no bytes.
    CMessage(const CMessage& other);
    CMessage& operator=(const CMessage&) = delete;
    ~CMessage() {
        if (m_buffer) releaseBuffer();
    }

    // --- building -------------------------------------------------------------------------
    // Appends a 32-bit little-endian field.
    void Add(int value) {
        if (!fits(4) && !reserve(4)) return;
        putU32(static_cast<uint32_t>(value));
    }
    // Appends a byte block [u32 n][n bytes]. A null pointer appends nothing (not even the
    // count); n = 0 appends the count 0. A negative n appends nothing.
    // Out of line, unlike the steps around it: its copy is then the library's, which moves a
    // large block faster than the copy a compiler puts in place for a length it knows.
    void AddEx(const void* data, int n);
    // Writes the cursor (the frame length so far) into the length prefix, once; later calls do
    // nothing, so bytes appended afterwards are not counted by the prefix.
    void FormatMsg() {
        if (m_viewed != 0) ownViewedBytes();
        if (m_formatted || m_capacity < 4) return;
        storeU32(m_data, static_cast<uint32_t>(m_cursor));
        m_formatted = true;
    }

    // --- reading: each returns 0 / null / false on a read past the end -----------------------
    // Next signed 32-bit field; 0 and the cursor unmoved when fewer than 4 bytes remain.
    int GetLong() {
        const char* p = take(4);
        return p ? static_cast<int>(loadU32(p)) : 0;
    }
    // Reads a text sent as a block: the inner count m, then m bytes. m <= 0, or fewer than m
    // bytes left: null, the cursor stays after the inner count. Otherwise copies at most
    // capacity - 1 bytes (cut back to a UTF-8 character boundary) plus a zero byte into out,
    // advances over all m bytes (so later fields stay aligned) and returns out. With no room
    // for the zero byte (out null or capacity < 1) it copies nothing but still advances.
    // `capacity` is the size of out, never the outer count read before the text.
    char* GetStr(char* out, int capacity);
    // The same into a fixed array, its size taken as the capacity.
    template <std::size_t N>
    char* GetStr(char (&out)[N]) {
        return GetStr(out, static_cast<int>(N));
    }
    // The same text read into a string; false (out cleared) where GetStr gives null.
    bool GetStr(std::string& out);
    // Skips the inner count (4 bytes; null and cursor unmoved when they are missing), then
    // copies n bytes into out and advances. n < 0 or more than the bytes left: null, nothing
    // copied, the cursor stays after the inner count. out must hold n bytes.
    void* GetEx(void* out, int n);
    // The next n bytes in place, without a count of their own: a pointer into the frame, valid
    // while the message lives, and the cursor advanced past them. n < 0 or more than the bytes
    // left: null, the cursor unmoved (a read past the end). Lets a body be parsed from its
    // slice of the frame by a reader that keeps what it decoded before a fault.
    const char* GetBytes(int n) { return take(n); }
    // A protobuf body [u32 n][u32 n][n bytes] parsed straight from the frame, in the partial
    // form (unset required fields are accepted). False, with `msg` cleared, on a read past the
    // end or unequal counts; false, keeping the fields before the fault, on bytes that do not parse.
    bool GetProto(google::protobuf::MessageLite& msg);
    // The same block for a list of rows: false only when the counts do not fit the frame or
    // disagree (nothing to apply); bytes that stop parsing still give true with the rows before.
    bool GetProtoRows(google::protobuf::MessageLite& msg);

    // --- receiving ------------------------------------------------------------------------
    // Takes a copy of one received frame (len < 1: does nothing). The length prefix becomes
    // the size reads are checked against, limited to len; the id is read next, so the cursor
    // stands at the first body byte. A frame shorter than 8 bytes reads its id as 0.
    void SetMsg(const char* bytes, int len);
    // The same reading of one received frame, where it lies: nothing is copied, so `bytes`
    // must stay alive and unchanged while this message is read. A copy of the message holds
    // bytes of its own, and building on it first copies the frame as SetMsg would have.
    void ViewMsg(const char* bytes, int len) {
        if (len < 1 || bytes == nullptr) return;
        if (m_buffer) releaseBuffer();
        // Never written through: every writer calls ownViewedBytes first.
        m_data = const_cast<char*>(bytes);
        m_capacity = 0;
        m_viewed = len;
        readHeader(len);
    }
    // Back to the first body byte of a received frame, the read-past-end mark cleared, so each
    // reader of a shared message sees the body whole. A frame shorter than its header is left as it is.
    void rewindToBody();

    // --- access ----------------------------------------------------------------------------
    int getMsgId() const { return m_id; }
    // The frame bytes: write getCursor() bytes from here to send a formatted message.
    const char* getData() const { return m_data; }
    int getCursor() const { return m_cursor; }
    // The frame length reads are checked against (0 while building).
    int getSize() const { return m_size; }
    bool isFormatted() const { return m_formatted; }
    // True once a read ran past the end; every later read is then absent.
    bool hasReadPastEnd() const { return m_readFailed; }

private:
    static constexpr int kHeader = 8;  // the length prefix and the id

    static uint32_t loadU32(const char* p) {
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
               (static_cast<uint32_t>(b[3]) << 24);
    }
    static void storeU32(char* p, uint32_t v) {
        p[0] = static_cast<char>(v & 0xFF);
        p[1] = static_cast<char>((v >> 8) & 0xFF);
        p[2] = static_cast<char>((v >> 16) & 0xFF);
        p[3] = static_cast<char>((v >> 24) & 0xFF);
    }

    // The one checked read: a pointer to n bytes at the cursor and the cursor advanced past
    // them, or null with the cursor unmoved when n < 0, fewer than n bytes are left, or an
    // earlier read already ran past the end.
    const char* take(int n) {
        if (m_readFailed) return nullptr;
        if (n < 0 || n > remaining() || !m_data) {
            m_readFailed = true;
            return nullptr;
        }
        const char* p = m_data + m_cursor;
        m_cursor += n;
        return p;
    }
    // Bytes left to read; never negative.
    int remaining() const { return m_size > m_cursor ? m_size - m_cursor : 0; }
    // True when `extra` more bytes fit at the cursor of an owned buffer as it is.
    bool fits(std::size_t extra) const {
        return m_viewed == 0 && static_cast<std::size_t>(m_cursor) + extra <= static_cast<std::size_t>(m_capacity);
    }
    // Makes room for `extra` more bytes at the cursor; false when the frame would overflow.
    bool reserve(std::size_t extra);
    void putU32(uint32_t v) {
        storeU32(m_data + m_cursor, v);
        m_cursor += 4;
    }
    // The length prefix and the id of a frame of `len` bytes at m_data, as received.
    void readHeader(int len) {
        m_formatted = false;
        m_readFailed = false;
        m_cursor = 0;
        m_size = len;
        const int declared = GetLong();
        // A prefix that claims more than was handed over must not let reads leave the frame.
        m_size = std::clamp(declared, 0, len);
        m_id = GetLong();
    }
    // Gives a viewed frame storage of its own before anything is written to it.
    void ownViewedBytes();

    int m_id = 0;
    // Makes m_data a buffer of at least n bytes (the inline one when it is enough); drops the old bytes.
    void useStorage(std::size_t n);
    // Hands the heap block, if any, to the next frame that needs one.
    void releaseBuffer();

    char* m_data = nullptr;            // m_inline, m_buffer's block, or null before any storage
    std::unique_ptr<char[]> m_buffer;  // the heap block once the frame outgrew m_inline
    int m_capacity = 0;
    int m_cursor = 0;
    int m_size = 0;
    bool m_formatted = false;
    bool m_readFailed = false;
    int m_viewed = 0;  // the length of a frame read where it lies (ViewMsg), 0 once it is owned
    char m_inline[kInitialCapacity];
};
