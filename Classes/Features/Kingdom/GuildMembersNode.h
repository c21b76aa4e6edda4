// GuildMembersNode: the members tab of the kingdom window; so far a page of the given size that counts its refreshes.
#pragma once

#include "engine/scene/Node.h"

/** The role menu and the member rows come with the members tab's own work. Main thread only. */
class GuildMembersNode : public engine::Node {
public:
    /** A new autoreleased page of `size`, or null. */
    static GuildMembersNode* createMembersNode(const engine::Size& size);

    /** Shown again: asks for the member list anew once the tab is built. */
    void OnceShow() { ++_refreshes; }
    int getRefreshCount() const { return _refreshes; }

protected:
    GuildMembersNode() = default;

private:
    int _refreshes = 0;
};
