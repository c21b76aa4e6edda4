// TouchShield: the blank node that swallows every touch on the running scene while a text is edited.
#pragma once

namespace engine {
class Node;
}

/** Main thread only. */
namespace touch_shield {

/** A blank node tagged `tag` on top of the running scene (z INT_MAX) that claims and swallows
 *  every touch; null, and nothing added, without a running scene or when it already has a child
 *  with that tag. */
engine::Node* raise(int tag);

/** Takes `shield` off its parent `delay` seconds from now, by an action of the shield itself, so
 *  it goes even when whoever raised it is gone by then. Null does nothing. */
void lowerAfter(engine::Node* shield, float delay);

}  // namespace touch_shield
