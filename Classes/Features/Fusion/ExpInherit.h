// ExpInherit: the fusion window's experience-transfer tab; so far an empty node of its size.
#pragma once

#include "engine/scene/Node.h"

/** Choosing the two pets and moving the experience come with the transfer work; this tab only has its size. */
class ExpInherit : public engine::Node {
public:
    /** A new autoreleased node of that size, or null. */
    static ExpInherit* createInherit(const engine::Size& size);
    /** The tab was chosen again; nothing to refresh yet. */
    void changeTable() {}

    ~ExpInherit() override = default;

protected:
    ExpInherit() = default;
};
