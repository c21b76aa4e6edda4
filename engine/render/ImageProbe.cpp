// Image header probing: PNG, JPEG, PVR v2/v3 and PVR in a CCZ container.
#include "engine/render/ImageProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

namespace engine {
namespace {

// Larger images exist nowhere in the game; a bigger number is a corrupt header.
constexpr uint32_t kMaxDimension = 1u << 16;

uint32_t be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
uint32_t le32(const uint8_t* p) { return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]; }

std::optional<ImageInfo> sized(ImageKind kind, uint32_t w, uint32_t h) {
    if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) return std::nullopt;
    return ImageInfo{kind, static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageInfo> probePng(const uint8_t* d, size_t n) {
    static constexpr uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // signature, IHDR length, "IHDR", width, height
    if (n < 24) return std::nullopt;
    for (size_t i = 0; i < 8; ++i) {
        if (d[i] != kSig[i]) return std::nullopt;
    }
    if (be32(d + 8) < 13 || d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return std::nullopt;
    return sized(ImageKind::PNG, be32(d + 16), be32(d + 20));
}

bool isSofMarker(uint8_t m) {
    // C0..CF are frame headers except DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

std::optional<ImageInfo> probeJpeg(const uint8_t* d, size_t n) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return std::nullopt;
    size_t pos = 2;
    while (pos < n) {
        if (d[pos] != 0xFF) return std::nullopt;
        while (pos < n && d[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= n) return std::nullopt;
        const uint8_t marker = d[pos++];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before any frame header
        if (n - pos < 2) return std::nullopt;
        const uint32_t length = be16(d + pos);
        if (length < 2 || length > n - pos) return std::nullopt;
        if (isSofMarker(marker)) {
            // length, precision, height, width
            if (length < 7) return std::nullopt;
            return sized(ImageKind::JPEG, be16(d + pos + 5), be16(d + pos + 3));
        }
        pos += length;
    }
    return std::nullopt;
}

constexpr size_t kPvrHeader = 52;

std::optional<ImageInfo> probePvr(const uint8_t* d, size_t n) {
    if (n < kPvrHeader) return std::nullopt;
    if (d[0] == 'P' && d[1] == 'V' && d[2] == 'R' && d[3] == 3) {
        // version, flags, pixel format (8), colour space, channel type, height, width
        return sized(ImageKind::PVR3, le32(d + 28), le32(d + 24));
    }
    if (le32(d) == kPvrHeader && d[44] == 'P' && d[45] == 'V' && d[46] == 'R' && d[47] == '!') {
        // header length, height, width
        return sized(ImageKind::PVR2, le32(d + 8), le32(d + 4));
    }
    return std::nullopt;
}

std::optional<ImageInfo> probeCcz(const uint8_t* d, size_t n) {
    // "CCZ!", u16 BE compression (0 = zlib), u16 BE version, u32 reserved, u32 BE plain length
    constexpr size_t kHeader = 16;
    if (n < kHeader || d[0] != 'C' || d[1] != 'C' || d[2] != 'Z' || d[3] != '!') return std::nullopt;
    if (be16(d + 4) != 0) return std::nullopt;
    if (be32(d + 12) < kPvrHeader) return std::nullopt;

    std::array<uint8_t, kPvrHeader> head{};
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(d + kHeader);
    zs.avail_in = static_cast<uInt>(std::min<size_t>(n - kHeader, 0x7fffffff));
    zs.next_out = head.data();
    zs.avail_out = static_cast<uInt>(head.size());
    int rc = Z_OK;
    while (zs.avail_out > 0 && rc == Z_OK) rc = inflate(&zs, Z_NO_FLUSH);
    const bool full = zs.avail_out == 0;
    inflateEnd(&zs);
    if (!full) return std::nullopt;
    auto inner = probePvr(head.data(), head.size());
    if (!inner) return std::nullopt;
    inner->kind = ImageKind::PVR_CCZ;
    return inner;
}

// Up to `size` bytes from `offset`; fewer at the end of the file or on an error.
size_t readAt(int fd, uint8_t* out, size_t size, size_t offset) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, out + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

}  // namespace

std::optional<ImageInfo> probeImage(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) return std::nullopt;
    if (auto r = probePng(data, size)) return r;
    if (auto r = probeJpeg(data, size)) return r;
    if (auto r = probePvr(data, size)) return r;
    return probeCcz(data, size);
}

std::optional<ImageInfo> probeImageFile(const std::string& fullPath) {
    if (fullPath.empty()) return std::nullopt;
    // Regular files only; a FIFO or device is never waited on.
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<ImageInfo> info;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // Every header but a JPEG's lies in the first bytes, and a JPEG's frame header mostly
        // does: the whole file is read only when its start answers nothing. The formats'
        // first bytes exclude one another, so an answer from the start is the whole file's.
        constexpr size_t kStart = 64 * 1024;
        const size_t size = static_cast<size_t>(st.st_size);
        std::vector<uint8_t> bytes(std::min(size, kStart));
        size_t got = readAt(fd, bytes.data(), bytes.size(), 0);
        if (got == bytes.size()) info = probeImage(bytes.data(), got);
        if (!info && got == kStart && size > kStart) {
            bytes.resize(size);
            got += readAt(fd, bytes.data() + got, size - got, got);
            info = probeImage(bytes.data(), got);
        }
    }
    ::close(fd);
    return info;
}

}  // namespace engine
