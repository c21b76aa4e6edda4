// Device values of the stand-in platform.
#include "engine/scene/Device.h"

namespace engine {

namespace {
int g_dpi = 160;
float g_keyboardHeight = 0.f;
} // namespace

int Device::getDPI() { return g_dpi; }
void Device::setDPI(int dpi) { g_dpi = dpi; }
void Device::setKeyboardHeight(float height) { g_keyboardHeight = height; }
float Device::getKeyboardHeight() { return g_keyboardHeight; }

void Device::reset() {
    g_dpi = 160;
    g_keyboardHeight = 0.f;
}

} // namespace engine
