// Data: an owned block of bytes, as file reads return it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/** Owns its bytes; copying copies them. A default-made block is null (no bytes). */
class Data {
public:
    Data() = default;
    explicit Data(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {}

    /** Null when empty; valid until the block changes or dies. */
    const unsigned char* getBytes() const { return _bytes.empty() ? nullptr : _bytes.data(); }
    unsigned char* getBytes() { return _bytes.empty() ? nullptr : _bytes.data(); }
    size_t getSize() const { return _bytes.size(); }
    bool isNull() const { return _bytes.empty(); }

    /** Replaces the contents with a copy of `size` bytes at `bytes` (null allowed when 0). */
    void copy(const unsigned char* bytes, size_t size) { _bytes.assign(bytes, bytes + (bytes ? size : 0)); }
    void clear() { _bytes.clear(); }

    const std::vector<uint8_t>& bytes() const { return _bytes; }
    std::vector<uint8_t>& bytes() { return _bytes; }
    std::string_view view() const { return {reinterpret_cast<const char*>(_bytes.data()), _bytes.size()}; }

    bool operator==(const Data& o) const { return _bytes == o._bytes; }

private:
    std::vector<uint8_t> _bytes;
};

} // namespace engine
