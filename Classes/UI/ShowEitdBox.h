// ShowEitdBox: the short-lived speech-bubble tip with one grey text, removed by a tap or after a delay.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Ref;
}

/**
 * Its origin is the left end of its middle line; callers position it by that point. Its
 * children: the text (z 1), the bubble (z 1) and the tail (z 123). A missing bubble or tail
 * frame leaves that child out. Main thread only.
 */
class ShowEitdBox : public engine::Node {
public:
    /**
     * A new autoreleased box of `text`, 356 scaled wide or, with `fitToText`, just wider than
     * the text, which wraps at 340 scaled; null when the node cannot be initialised.
     */
    static ShowEitdBox* createBox(const std::string& text, bool fitToText, bool bitmapFont);
    bool initWithBox(const std::string& text, bool fitToText, bool bitmapFont);

    /** After `delay` seconds fades out over 0.5 s, then leaves its parent unless a tap already took it. */
    void deletebox(float delay);
    /**
     * A tap inside the box (its content size centred on its origin), while it and its parent
     * are visible, removes it at once and is swallowed; any other touch passes on.
     */
    void addTouchDelete();
    /** The fade of 0.5 s followed by deleteCallBack; the time is ignored. */
    void dissmissBox(float time);
    /** Leaves the parent unless a tap already removed the box. */
    void deleteCallBack(engine::Ref* sender);

    bool isRemovedByTouch() const { return _removedByTouch; }

private:
    ShowEitdBox() = default;

    bool _removedByTouch = false;
};
