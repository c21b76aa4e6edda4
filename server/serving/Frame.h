// Length-framed server messages for the fake servers and their test clients: frame, body fields, splitter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::test {

// One frame on the wire: [u32 LE total length, counting its own 4 bytes, the id and the body]
// [u32 LE id][body]. All integers are little-endian whatever the host order.
struct Frame {
    static constexpr uint32_t kHeaderBytes = 8;
    static constexpr uint32_t kMaxLength = 4u * 1024u * 1024u;  // total length, header included

    uint32_t id = 0;
    std::vector<uint8_t> body;

    // The frame's bytes. Bodies that would exceed kMaxLength are still encoded: the fakes use
    // that to send oversized frames on purpose.
    std::vector<uint8_t> encode() const;
};

// Appends body fields in the servers' layout: u32/i32 LE; a text is [u32 n][n bytes];
// a message block is [u32 n][u32 n][n bytes].
class BodyWriter {
public:
    BodyWriter& u32(uint32_t v);
    BodyWriter& i32(int32_t v);
    BodyWriter& text(const std::string& s);
    BodyWriter& block(const std::vector<uint8_t>& bytes);
    BodyWriter& block(const std::string& bytes);
    BodyWriter& raw(const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Reads body fields back. Every read checks the bytes left first: a field that does not fit
// (or a block whose two lengths disagree) gives nullopt, consumes nothing and marks the reader failed.
class BodyReader {
public:
    explicit BodyReader(const std::vector<uint8_t>& body) : data_(body.data()), size_(body.size()) {}
    BodyReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    std::optional<uint32_t> u32();
    std::optional<int32_t> i32();
    std::optional<std::string> text();
    std::optional<std::vector<uint8_t>> block();
    size_t remaining() const { return size_ - pos_; }
    bool failed() const { return failed_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Cuts a byte stream into frames: a read may hold several frames or a part of one.
// A length below the header or above kMaxLength is a protocol error; after it the splitter
// accepts nothing more (the stream can no longer be trusted) and nothing is allocated for it.
class FrameSplitter {
public:
    enum class Status { Ok, ProtocolError };

    // Appends the complete frames found so far to `out`.
    Status feed(const uint8_t* data, size_t size, std::vector<Frame>& out);
    bool failed() const { return failed_; }
    uint32_t badLength() const { return badLength_; }
    size_t buffered() const { return buffer_.size(); }

private:
    std::vector<uint8_t> buffer_;
    bool failed_ = false;
    uint32_t badLength_ = 0;
};

uint32_t readLe32(const uint8_t* p);
void appendLe32(std::vector<uint8_t>& out, uint32_t v);

}  // namespace engine::test
