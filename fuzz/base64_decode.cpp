// Fuzz target: Base64 decoding of server-relayed texts, and the encode-decode round trip of any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Foundation/ZBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // An exact-size copy, so a read past the end is caught.
    const std::vector<char> text(data, data + size);
    ZBase64 codec;
    int count = 0;
    const std::string decoded = codec.Decode(text.data(), static_cast<int>(text.size()), count);
    if (static_cast<size_t>(count) != decoded.size()) std::abort();

    const std::string encoded = codec.Encode(data, static_cast<int>(size));
    int again = 0;
    if (codec.Decode(encoded.data(), static_cast<int>(encoded.size()), again) !=
        std::string(reinterpret_cast<const char*>(data), size)) {
        std::abort();
    }
    return 0;
}
