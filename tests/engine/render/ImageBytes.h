// Hand-built image headers for the render tests: JPEG, PVR v2/v3 and CCZ-wrapped PVR.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace engine::test {

inline void putLe32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void putBe16(std::string& s, uint32_t v) {
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
}

inline void putBe32(std::string& s, uint32_t v) {
    putBe16(s, v >> 16);
    putBe16(s, v & 0xFFFF);
}

/** SOI, an APP0 segment, then a baseline SOF0 frame header of w x h, then EOI. */
inline std::string jpegBytes(int w, int h, uint8_t sofMarker = 0xC0) {
    std::string s("\xFF\xD8", 2);
    const std::string app0("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    s += "\xFF\xE0";
    putBe16(s, static_cast<uint32_t>(app0.size() + 2));
    s += app0;
    s += '\xFF';
    s += static_cast<char>(sofMarker);
    putBe16(s, 11);  // length
    s += '\x08';     // precision
    putBe16(s, static_cast<uint32_t>(h));
    putBe16(s, static_cast<uint32_t>(w));
    s += std::string("\x01\x01\x11\x00", 4);  // one component
    s += "\xFF\xD9";
    return s;
}

/** A 52-byte PVR v2 header (length 52, height, width, ..., "PVR!" at 44) plus some data. */
inline std::string pvr2Bytes(int w, int h) {
    std::string s;
    putLe32(s, 52);
    putLe32(s, static_cast<uint32_t>(h));
    putLe32(s, static_cast<uint32_t>(w));
    for (int i = 0; i < 8; ++i) putLe32(s, 0);
    s += "PVR!";
    putLe32(s, 1);
    return s + std::string(16, '\0');
}

/** A 52-byte PVR v3 header ("PVR\3", flags, format, colour space, channel type, height, width ...). */
inline std::string pvr3Bytes(int w, int h) {
    std::string s("PVR\x03", 4);
    for (int i = 0; i < 5; ++i) putLe32(s, 0);  // flags, pixel format (2 words), colour space, channel type
    putLe32(s, static_cast<uint32_t>(h));
    putLe32(s, static_cast<uint32_t>(w));
    for (int i = 0; i < 5; ++i) putLe32(s, 1);  // depth, surfaces, faces, mipmaps, metadata size (1)
    return s + std::string(64, '\0');
}

/** "CCZ!" with zlib compression (0), version 2, the plain length, then the zlib stream. */
inline std::string cczBytes(const std::string& plain) {
    std::string s("CCZ!", 4);
    putBe16(s, 0);
    putBe16(s, 2);
    putBe32(s, 0);
    putBe32(s, static_cast<uint32_t>(plain.size()));
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
             static_cast<uLong>(plain.size()));
    packed.resize(size);
    return s + packed;
}

}  // namespace engine::test
