// Texture state and the process-wide default pixel format.
#include "engine/render/Texture2D.h"

#include "engine/scene/Director.h"

#include <algorithm>

namespace engine {
namespace {
// Keeps each texture's pixel size, sampling numbers and format, with one process-wide default
// format beside them. The constructor copies that default, so changing it later leaves existing
// textures as they are.
Texture2D::PixelFormat g_defaultFormat = Texture2D::PixelFormat::DEFAULT;
}  // namespace

// The source factor is one because premultiplied colours already carry their alpha; multiplying
// again would darken translucent edges.
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};

Texture2D::Texture2D(int pixelsWide, int pixelsHigh, std::string path)
    : _pixelsWide(std::max(0, pixelsWide)),
      _pixelsHigh(std::max(0, pixelsHigh)),
      _path(std::move(path)),
      _pixelFormat(g_defaultFormat) {}

Size Texture2D::getContentSizeInPixels() const {
    return {static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)};
}

Size Texture2D::getContentSize() const {
    const float scale = Director::getInstance()->getContentScaleFactor();
    // A zero or negative scale would give inf or NaN sizes; such a director is unusable anyway.
    if (!(scale > 0.f)) return getContentSizeInPixels();
    // Worked out at each call, so a new scale shows at once: 512 x 256 pixels at scale 2 give 256
    // x 128.
    return getContentSizeInPixels() / scale;
}

// Touches the two filters only; the wrap modes stay as set.
void Texture2D::setAntiAliasTexParameters() {
    _texParams.minFilter = GL_LINEAR;
    _texParams.magFilter = GL_LINEAR;
}

void Texture2D::setAliasTexParameters() {
    _texParams.minFilter = GL_NEAREST;
    _texParams.magFilter = GL_NEAREST;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { g_defaultFormat = format; }

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return g_defaultFormat; }

}  // namespace engine
