// The resource generator's file writer and placeholder art.
#include "GeneratorOutput.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace generator {

namespace fs = std::filesystem;

void Writer::file(const std::string& relative, const std::string& bytes) {
    // `relative` must not begin with a slash: joining an absolute path would replace the root
    // instead of extending it.
    const fs::path path = _root / relative;
    std::error_code ec;
    // The error code keeps this from throwing. If the folder cannot be made, opening the file
    // fails and is reported below.
    fs::create_directories(path.parent_path(), ec);
    // Binary mode keeps the bytes as given, which the pictures and compressed textures depend on.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "resource-generator: cannot write %s\n", path.c_str());
        // Never set back to true, so one check of ok() after many calls covers them all; later
        // files are still tried.
        _ok = false;
    }
}

namespace {

// Big-endian, used for the PNG fields and for the length in the CCZ header; the PVR fields need
// the opposite order and have their own helper.
void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Appends length, type, data and checksum in that order. The checksum runs over type and data but
// not over the length.
void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string png(int w, int h) {
    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr, static_cast<uint32_t>(h));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // depth 8, RGBA, deflate, no filter, no interlace
    // The extra byte per row is the PNG filter type, here 0. A 256 by 256 page is 256 * 1025 =
    // 262400 bytes before compression.
    const std::string raw(static_cast<size_t>(h) * (1 + static_cast<size_t>(w) * 4), '\0');
    // An upper bound for the packed size, so the buffer suffices even for data that does not
    // shrink.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

// Frame names and the path go into the XML unescaped, so they must not hold characters such as &
// or <.
void sheet(Writer& w, const std::string& plist, const std::vector<Frame>& frames) {
    const std::string image = plist.substr(0, plist.rfind('.')) + ".png";
    int width = 0;
    int height = 1;
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    // Frames are placed left to right without gaps, all at y 0; the texture ends up as wide as
    // their sum and as high as the tallest.
    for (const Frame& f : frames) {
        const std::string size = std::to_string(f.w) + "," + std::to_string(f.h);
        xml += "<key>" + f.name + "</key>\n<dict>\n<key>frame</key><string>{{" + std::to_string(width) +
               ",0},{" + size + "}}</string>\n<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n"
               "<key>sourceColorRect</key><string>{{0,0},{" + size + "}}</string>\n<key>sourceSize</key><string>{" +
               size + "}</string>\n</dict>\n";
        width += f.w;
        if (f.h > height) height = f.h;
    }
    // The texture is named without its folder, which fits because it is written beside the plist.
    // A path without a slash is used whole, as npos + 1 wraps to 0.
    xml += "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n<key>textureFileName</key><string>" +
           image.substr(image.rfind('/') + 1) + "</string>\n<key>size</key><string>{" + std::to_string(width) + "," +
           std::to_string(height) + "}</string>\n</dict>\n</dict>\n</plist>\n";
    w.file(plist, xml);
    w.file(image, png(width, height));
}

std::string jpg(int w, int h) {
    std::string out = {'\xFF', '\xD8', '\xFF', '\xC0', 0, 17, 8};
    // The frame header stores the height first, both as 16-bit big-endian numbers.
    for (int v : {h, w}) {
        out += static_cast<char>((v >> 8) & 0xFF);
        out += static_cast<char>(v & 0xFF);
    }
    // Three components with three bytes each, all of value 1, fill the header up to its stated
    // length; the end marker follows with no image data between.
    out += std::string(1, 3) + std::string(9, 1) + "\xFF\xD9";
    return out;
}

std::string pvrCcz(int w, int h) {
    // PVR v3: version, flags, pixel format (8 bytes: RGBA 8888), colour space, channel type,
    // height, width, depth, surfaces, faces, mipmaps, metadata size.
    std::string pvr;
    // Least significant byte first, as the PVR header needs.
    auto le32 = [&pvr](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) pvr.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    // Comes out as the letters PVR followed by the byte 3, the mark of version 3.
    le32(0x03525650);
    le32(0);
    // Four channel letters, then the bits of each channel; both halves together are the 8-byte
    // format field.
    pvr += std::string("rgba\x08\x08\x08\x08", 8);
    // With these nine fields the header is 4 + 4 + 8 + 36 = 52 bytes, and the metadata size of 0
    // means that nothing sits between it and the pixel data.
    for (uint32_t v : {0u, 0u, static_cast<uint32_t>(h), static_cast<uint32_t>(w), 1u, 1u, 1u, 1u, 0u}) le32(v);
    uLongf size = compressBound(static_cast<uLong>(pvr.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(pvr.data()),
             static_cast<uLong>(pvr.size()));
    packed.resize(size);
    // "CCZ!", compression 0 (zlib), version 2, reserved, the plain length; all big-endian.
    std::string out("CCZ!\0\0\0\x02\0\0\0\0", 12);
    // The length before compression, here 52 (00 00 00 34), tells a reader how much room to unpack
    // into. It completes the 16-byte CCZ header, and the zlib stream follows directly.
    put32(out, static_cast<uint32_t>(pvr.size()));
    return out + packed;
}

// One time serves as both the emitter's duration and the particle lifespan, and the variance of 0
// gives all particles the same life. The number is written with six decimals, 0.5 as 0.500000.
// `texture` is put into the XML unescaped.
std::string particles(double seconds, const std::string& texture) {
    const std::string t = std::to_string(seconds);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>duration</key><real>" + t + "</real>\n<key>particleLifespan</key><real>" + t +
           "</real>\n<key>particleLifespanVariance</key><real>0</real>\n<key>maxParticles</key><integer>29</integer>\n"
           "<key>textureFileName</key><string>" + texture + "</string>\n</dict>\n</plist>\n";
}

}  // namespace generator
