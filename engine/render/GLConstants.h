// The GL enumeration values that game code passes to blend functions and texture parameters.
#pragma once

// Only the numbers: nothing is drawn, the values are recorded and read back by tests.
#ifndef GL_ZERO
#define GL_ZERO 0
#define GL_ONE 1
#define GL_SRC_COLOR 0x0300
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_DST_ALPHA 0x0304
#define GL_ONE_MINUS_DST_ALPHA 0x0305
#define GL_DST_COLOR 0x0306
#define GL_ONE_MINUS_DST_COLOR 0x0307
#define GL_NEAREST 0x2600
#define GL_LINEAR 0x2601
#define GL_TEXTURE_MAG_FILTER 0x2800
#define GL_TEXTURE_MIN_FILTER 0x2801
#define GL_TEXTURE_WRAP_S 0x2802
#define GL_TEXTURE_WRAP_T 0x2803
#define GL_REPEAT 0x2901
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace engine {

/** Source and destination blend factors, as GL numbers. */
struct BlendFunc {
    unsigned src = GL_ONE;
    unsigned dst = GL_ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc ALPHA_PREMULTIPLIED;      // {ONE, ONE_MINUS_SRC_ALPHA}, the default
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}
    static const BlendFunc ADDITIVE;                 // {SRC_ALPHA, ONE}
};

}  // namespace engine
