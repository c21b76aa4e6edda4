// A received frame built from a fuzz input: the exact length prefix, the message id, the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

/** [u32 8 + size][u32 id][size bytes], little-endian, as the connection hands frames on. */
inline std::vector<char> frame(int id, const uint8_t* body, std::size_t size) {
    const uint32_t length = static_cast<uint32_t>(8 + size);
    std::vector<char> bytes(8 + size);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
        bytes[static_cast<std::size_t>(4 + i)] = static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF);
    }
    if (size > 0) std::memcpy(bytes.data() + 8, body, size);
    return bytes;
}

}  // namespace fuzz
