// GuildMembersData: the member list of the player's guild, kept for the guild windows.
#pragma once

#include <vector>

/**
 * A process-wide singleton. Only clearing exists yet: nothing fills the list, and the calls
 * of clearData() are counted so that the callers' use can be seen. Main thread only.
 */
class GuildMembersData {
public:
    static GuildMembersData* getInstce();

    /** Empties the member list. */
    void clearData();
    int getClearCount() const { return _clearCount; }
    bool isEmpty() const { return _memberUids.empty(); }

private:
    GuildMembersData() = default;

    std::vector<int> _memberUids;
    int _clearCount = 0;
};
