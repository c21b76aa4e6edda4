// Fuzz target: probes arbitrary bytes as an image header (PNG, JPEG, PVR, CCZ-wrapped PVR).
#include "engine/render/ImageProbe.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto info = engine::probeImage(data, size);
    // A recognised image always has a usable size.
    if (info && (info->width <= 0 || info->height <= 0)) std::abort();
    return 0;
}
