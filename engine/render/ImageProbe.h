// Recognises image files by their content and reads their pixel size from the header alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class ImageKind { PNG, JPEG, PVR2, PVR3, PVR_CCZ };

struct ImageInfo {
    ImageKind kind = ImageKind::PNG;
    int width = 0;   // pixels, always > 0
    int height = 0;  // pixels, always > 0
};

// Probes `size` bytes at `data` (null allowed when size is 0). Recognised: PNG (signature and
// IHDR), JPEG (the first SOF marker before the scan), PVR v2 and v3 headers, and a PVR inside a
// "CCZ!" zlib container, of which only the header is inflated. Anything else, a truncated
// header, a zero or oversized dimension gives nullopt. Never reads past `size`.
std::optional<ImageInfo> probeImage(const uint8_t* data, size_t size);

// Reads the file at `fullPath` and probes it; a missing or unreadable file gives nullopt.
std::optional<ImageInfo> probeImageFile(const std::string& fullPath);

}  // namespace engine
