// Frame encoding, body fields and the stream splitter shared by the fake servers and test clients.
#include "serving/Frame.h"

#include <cstring>

namespace engine::test {

// Needs four readable bytes at p; the callers check that first. Each byte is widened before its
// shift, because a p[3] of 128 or more shifted by 24 would overflow a signed int.
uint32_t readLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Lowest byte first: 0x01020304 is appended as 04 03 02 01.
void appendLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the header too, so a 4-byte body gives a prefix of 12.
std::vector<uint8_t> Frame::encode() const {
    std::vector<uint8_t> out;
    out.reserve(kHeaderBytes + body.size());
    appendLe32(out, static_cast<uint32_t>(kHeaderBytes + body.size()));
    appendLe32(out, id);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

BodyWriter& BodyWriter::u32(uint32_t v) {
    appendLe32(bytes_, v);
    return *this;
}

BodyWriter& BodyWriter::i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }

BodyWriter& BodyWriter::text(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
}

// The length goes out twice because BodyReader::block() refuses a block whose two copies differ.
BodyWriter& BodyWriter::block(const std::vector<uint8_t>& bytes) {
    u32(static_cast<uint32_t>(bytes.size()));
    u32(static_cast<uint32_t>(bytes.size()));
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

BodyWriter& BodyWriter::block(const std::string& bytes) {
    return block(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Adds no length, so it suits bytes that already carry their own layout, such as a finished block.
BodyWriter& BodyWriter::raw(const std::vector<uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

// Failure is sticky: after one bad read the later ones give nullopt too, even where enough bytes
// remain.
std::optional<uint32_t> BodyReader::u32() {
    if (failed_ || remaining() < 4) {
        failed_ = true;
        return std::nullopt;
    }
    const uint32_t v = readLe32(data_ + pos_);
    pos_ += 4;
    return v;
}

std::optional<int32_t> BodyReader::i32() {
    const auto v = u32();
    if (!v) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<std::string> BodyReader::text() {
    if (failed_ || remaining() < 4) {
        failed_ = true;
        return std::nullopt;
    }
    const uint32_t n = readLe32(data_ + pos_);
    // The check above keeps this subtraction from wrapping, and n + 4 could wrap for a huge n.
    // With 10 bytes left, n = 6 fits and n = 7 fails.
    if (n > remaining() - 4) {
        failed_ = true;
        return std::nullopt;
    }
    std::string s(reinterpret_cast<const char*>(data_ + pos_ + 4), n);
    pos_ += 4 + static_cast<size_t>(n);
    return s;
}

std::optional<std::vector<uint8_t>> BodyReader::block() {
    if (failed_ || remaining() < 8) {
        failed_ = true;
        return std::nullopt;
    }
    const uint32_t n = readLe32(data_ + pos_);
    const uint32_t again = readLe32(data_ + pos_ + 4);
    if (n != again || n > remaining() - 8) {
        failed_ = true;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(data_ + pos_ + 8, data_ + pos_ + 8 + n);
    pos_ += 8 + static_cast<size_t>(n);
    return bytes;
}

// Input is buffered until whole frames can be cut from it. If 20 bytes hold a 12-byte frame and
// the first 8 of a 16-byte one, one frame goes to out and 8 bytes wait for the next call.
FrameSplitter::Status FrameSplitter::feed(const uint8_t* data, size_t size, std::vector<Frame>& out) {
    if (failed_) return Status::ProtocolError;
    buffer_.insert(buffer_.end(), data, data + size);
    size_t pos = 0;
    while (buffer_.size() - pos >= 4) {
        const uint32_t length = readLe32(buffer_.data() + pos);
        // Checked before waiting for the body, so a huge length never makes the buffer grow
        // towards it. Frames cut earlier in this call stay in out.
        if (length < Frame::kHeaderBytes || length > Frame::kMaxLength) {
            failed_ = true;
            badLength_ = length;
            buffer_.clear();
            return Status::ProtocolError;
        }
        if (buffer_.size() - pos < length) break;
        Frame frame;
        frame.id = readLe32(buffer_.data() + pos + 4);
        frame.body.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(pos + Frame::kHeaderBytes),
                          buffer_.begin() + static_cast<std::ptrdiff_t>(pos + length));
        out.push_back(std::move(frame));
        pos += length;
    }
    // Consumed bytes are removed once per call, after the loop, rather than by shifting the buffer
    // for each frame.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos));
    return Status::Ok;
}

}  // namespace engine::test
