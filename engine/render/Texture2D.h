// A texture as headless state: pixel size, content size, pixel format and sampling parameters.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/GLConstants.h"

#include <string>

namespace engine {

class Texture2D : public Ref {
public:
    /** Pixel formats; the map code passes these numbers, so they are fixed. */
    enum class PixelFormat : int {
        AUTO = 0,
        BGRA8888 = 1,
        RGBA8888 = 2,
        RGBA4444 = 8,
        PVRTC4 = 10,
        DEFAULT = RGBA8888,
    };

    /** Sampling parameters, as GL numbers; recorded only. */
    struct TexParams {
        unsigned minFilter = GL_LINEAR;
        unsigned magFilter = GL_LINEAR;
        unsigned wrapS = GL_CLAMP_TO_EDGE;
        unsigned wrapT = GL_CLAMP_TO_EDGE;
    };

    /** A texture of `pixelsWide` x `pixelsHigh` pixels (negative values count as 0), carrying
     *  the default pixel format in force now. Count 1, not autoreleased: the caller owns it. */
    Texture2D(int pixelsWide, int pixelsHigh, std::string path);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    /** Pixels divided by the director's content scale factor. */
    Size getContentSize() const;
    Size getContentSizeInPixels() const;
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    /** The full path the texture was loaded from, or its placeholder key. */
    const std::string& getPath() const { return _path; }
    /** True for the stand-in of a sheet whose image file is missing. */
    bool isPlaceholder() const { return _placeholder; }
    void setPlaceholder(bool on) { _placeholder = on; }

    void setTexParameters(const TexParams& params) { _texParams = params; }
    const TexParams& getTexParameters() const { return _texParams; }
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    /** The format that textures loaded from now on carry; recorded only. */
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

private:
    int _pixelsWide;
    int _pixelsHigh;
    std::string _path;
    PixelFormat _pixelFormat;
    TexParams _texParams;
    bool _placeholder = false;
};

}  // namespace engine
