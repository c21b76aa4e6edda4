// SnsMessageUI: the mailbox tab of the social window; so far an empty node of the tab's size.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

/** The mail list comes with the mailbox work; until then the tab shows nothing and asks nothing. Main thread only. */
class SnsMessageUI : public engine::Node {
public:
    /** A new autoreleased tab of that size, or null; `loaded` says the first page came in this window. */
    static SnsMessageUI* createMessage(const engine::Size& size, bool loaded);

protected:
    SnsMessageUI() = default;
    ~SnsMessageUI() override = default;
};
