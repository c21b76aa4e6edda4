// Shorthands: the few one-word helpers that every window and logic file reads (screen scale, texts, globals).
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Types.h"

namespace engine {
class Scheduler;
}

/** A length of the reference screen on this screen: times the screen scale, not rounded. */
float s(float v);
/** A size of the reference screen on this screen, both sides scaled as above. */
engine::Size s(const engine::Size& size);
/** The localized text of a key; a key without a text gives the global of that key, else the key itself. */
std::string text(const std::string& key);
/** A global table number read as a decimal integer (clamped to int); 0 when it holds none. */
int global(std::string_view key);
/** The director's scheduler. */
engine::Scheduler* scheduler();
/** The design size of the window. */
engine::Size winSize();
/** The one touch lock: 0 while no button or sliding window owns a touch. */
int& touchLock();
