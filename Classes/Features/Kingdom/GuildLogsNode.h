// GuildLogsNode: the logs tab of the kingdom window; so far a page of the given size that counts its refreshes and dropped requests.
#pragma once

#include "engine/scene/Node.h"

/** The log pages come with the logs tab's own work. Main thread only. */
class GuildLogsNode : public engine::Node {
public:
    /** A new autoreleased page of `size` for a king or a duke, or null. */
    static GuildLogsNode* createLogs(const engine::Size& size, bool king, bool duke);

    /** Shown again: reloads the logs once the tab is built. */
    void OnceShow() { ++_refreshes; }
    /** Drops a pending request; none is made yet. */
    void dissMissRequest() { ++_dismissals; }
    int getRefreshCount() const { return _refreshes; }
    int getDismissCount() const { return _dismissals; }
    bool isKing() const { return _king; }
    bool isDuke() const { return _duke; }

protected:
    GuildLogsNode() = default;

private:
    int _refreshes = 0;
    int _dismissals = 0;
    bool _king = false;
    bool _duke = false;
};
