// EditKingDomNode: the settings page of a kingdom; so far a page of the given size that counts its onceShow calls.
#pragma once

#include "engine/scene/Node.h"

/** The settings fields come with the founding and editing work. Main thread only. */
class EditKingDomNode : public engine::Node {
public:
    /** A new autoreleased page of `size`, or null. */
    static EditKingDomNode* createEditNode(const engine::Size& size);

    /** Shown or hidden by the kingdom window. */
    void onceShow() { ++_shows; }
    int getShowCount() const { return _shows; }

protected:
    EditKingDomNode() = default;

private:
    int _shows = 0;
};
