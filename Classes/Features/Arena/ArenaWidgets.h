// ArenaWidgets: the small pieces the arena pages share: scaled lengths, localized texts, plain labels, the waiting marks and the failure text that asks again.
#pragma once

#include <functional>
#include <string>

#include "Foundation/Shorthands.h"
#include "engine/base/Types.h"

class LoadingSprite;
namespace engine {
class Label;
class Node;
}  // namespace engine

namespace arena {

/** The shared shorthands, also by this namespace's name. */
using ::s;
using ::text;

/** The arena pages' green and blue buttons. */
inline constexpr engine::Color3B kGreen{126, 210, 34};
inline constexpr engine::Color3B kBlue{90, 170, 197};

/** A label in the plain bitmap font. */
engine::Label* plainLabel(const std::string& value, float size, const engine::Color3B& colour);

/** The spinner and "TXT_GET_DATA_WAIT_TIPS" of a page waiting for a list, both children of one parent. */
struct WaitMarks {
    LoadingSprite* spinner = nullptr;
    engine::Label* text = nullptr;

    /** Made at the parent's centre when missing, then shown. */
    void show(engine::Node* parent);
    void hide();
    void remove();
};

/**
 * Puts the red failure text at (338, 300) (scaled) on `parent` at z 100 and listens to touches
 * on it without swallowing them; the first touch that begins inside it runs `retry` and removes
 * the text. The listener lives with the text, so nothing runs once the text or its parent is gone.
 */
engine::Label* showRetryText(engine::Node* parent, std::function<void()> retry);

}  // namespace arena
