// UiShorthands: the one definition of each.
#include "UI/UiShorthands.h"

#include "Foundation/Shorthands.h"
#include "UI/ClewFont.h"

// Both notices end in the same addClewFont call; toastKey looks up its text first, then uses
// toast.
void toast(const std::string& shown, const engine::Color3B& colour) {
    ClewFont::getInstance()->addClewFont(shown, colour, 3.f, 17);
}

void toastKey(const std::string& key, const engine::Color3B& colour) { toast(text(key), colour); }
