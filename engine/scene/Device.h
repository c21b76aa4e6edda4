// Device: the stand-in's screen density and on-screen keyboard height.
#pragma once

namespace engine {

/** Process-wide values, main thread only. */
class Device {
public:
    /** Default 160. */
    static int getDPI();
    static void setDPI(int dpi);
    /** The platform keyboard's height in points (default 0). */
    static void setKeyboardHeight(float height);
    static float getKeyboardHeight();
    /** Back to the defaults. */
    static void reset();
};

} // namespace engine
