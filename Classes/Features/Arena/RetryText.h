// RetryText: the "TXT_GET_DATA_FAILED" text of the arena pages, which asks again once when touched.
#pragma once

#include <functional>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace arena {

/**
 * Puts the red failure text at (338, 300) (scaled) on `parent` at z 100 and listens to touches
 * on it without swallowing them; the first touch that begins inside it runs `retry` and removes
 * the text. The listener lives with the text, so nothing runs once the text or its parent is gone.
 */
engine::Label* showRetryText(engine::Node* parent, std::function<void()> retry);

}  // namespace arena
