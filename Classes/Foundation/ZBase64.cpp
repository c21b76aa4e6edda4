// ZBase64: encoding through OpenSSL, decoding with the bounds-checked group reader.
#include "Foundation/ZBase64.h"

#include <array>
#include <cstddef>

#include <openssl/evp.h>

namespace {

// Built at compile time. Characters outside the alphabet stay 0, the same value as 'A', so a
// lookup alone cannot tell them apart.
constexpr std::array<unsigned char, 256> makeDecodeTable() {
    std::array<unsigned char, 256> table{};
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (unsigned char i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}
constexpr std::array<unsigned char, 256> kDecode = makeDecodeTable();

}  // namespace

std::string ZBase64::Encode(const unsigned char* data, int length) {
    if (data == nullptr || length <= 0) return {};
    const std::size_t n = static_cast<std::size_t>(length);
    // The extra byte takes the zero that EVP_EncodeBlock writes after the text; resize cuts it
    // off. 4 bytes give 4 * 2 + 1 = 9.
    std::string out(4 * ((n + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, length);
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

std::string ZBase64::Decode(const char* text, int length, int& count) {
    std::string out;
    if (text == nullptr || length <= 0) return out;
    const std::size_t n = static_cast<std::size_t>(length);
    out.reserve(n / 4 * 3 + 3);
    const auto at = [&](std::size_t i) -> char { return i < n ? text[i] : '='; };
    std::size_t i = 0;
    while (i < n) {
        if (text[i] == '\r' || text[i] == '\n') {
            ++i;
            continue;
        }
        const char c[4] = {at(i), at(i + 1), at(i + 2), at(i + 3)};
        // Four 6-bit values make three bytes: "TWFu" gives 19, 22, 5, 46 and so 77, 97, 110, which
        // is "Man". The masks drop the high bits that belong to the byte before.
        const unsigned v0 = kDecode[static_cast<unsigned char>(c[0])];
        const unsigned v1 = kDecode[static_cast<unsigned char>(c[1])];
        const unsigned v2 = kDecode[static_cast<unsigned char>(c[2])];
        const unsigned v3 = kDecode[static_cast<unsigned char>(c[3])];
        out.push_back(static_cast<char>(((v0 << 2) | (v1 >> 4)) & 0xFF));
        ++count;
        // A "=" in third place ends the group after one byte, in fourth place after two: "QUI="
        // gives "AB".
        if (c[2] != '=') {
            out.push_back(static_cast<char>(((v1 << 4) | (v2 >> 2)) & 0xFF));
            ++count;
            if (c[3] != '=') {
                out.push_back(static_cast<char>(((v2 << 6) | v3) & 0xFF));
                ++count;
            }
        }
        i += 4;
    }
    return out;
}

std::string ZBase64::DecodeText(const std::string& text) {
    int count = 0;
    return ZBase64().Decode(text.data(), static_cast<int>(text.size()), count);
}

std::string ZBase64::DecodeTextOrEmpty(const std::string& text) {
    const std::string cut = text.substr(0, text.find('\0'));
    std::size_t symbols = 0;
    std::size_t padding = 0;
    for (const char c : cut) {
        if (c == '\r' || c == '\n') {
            if (symbols % 4 != 0) return {};  // the decoder skips breaks only between groups
            continue;
        }
        // After the first "=" no alphabet character may follow. A table value of 0 means either
        // 'A' or a foreign character, so 'A' is let through by name.
        if (c == '=') {
            ++padding;
        } else if (padding > 0 || (kDecode[static_cast<unsigned char>(c)] == 0 && c != 'A')) {
            return {};
        }
        ++symbols;
    }
    // symbols counts "=" too, so "QQ==" passes, while "QQ", which Decode would accept, gives "".
    if (symbols % 4 != 0 || padding > 2) return {};
    int count = 0;
    return ZBase64().Decode(cut.data(), static_cast<int>(cut.size()), count);
}
