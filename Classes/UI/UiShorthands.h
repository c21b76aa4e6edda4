// UiShorthands: the one-word notices many windows show (a toast of a text or of a text key).
#pragma once

#include <string>

#include "engine/base/Types.h"

/** A notice of a text already localized: 3 s at font size 17, no icon. */
void toast(const std::string& shown, const engine::Color3B& colour);
/** The same notice of the localized text of a key. */
void toastKey(const std::string& key, const engine::Color3B& colour);
