// The request names: one row per request id of the login, game and chat servers, sorted by id.
#include "serving/RequestNames.h"

#include <algorithm>
#include <iterator>

namespace engine::test {
namespace {

// Turns a request id into a readable name, and tells whether that request is a repeating one, by a
// binary search in a table built at compile time. Both public functions go through the same
// lookup, which hands back a pointer to the matching row or null. The search relies on the rows
// standing in ascending order of id, and a compile-time check holds the table to that. Nothing
// here changes at run time, so the functions may be called in any order and from several threads
// without a lock.
struct Named {
    uint32_t id;
    // Views a string literal, which lives as long as the program, so a caller may keep the
    // returned view without copying it.
    std::string_view name;
    // Left out in most rows, which then read as false; the heartbeat (326402) and the chat poll
    // (783621) set it.
    bool repeating = false;
};

// A new row goes in at its numeric place, even across the server headings, or the build stops. Ids
// need not be consecutive: 326676 has no row, between "building move" (326675) and "upgrade
// finish" (326677), and reads as unknown.
constexpr Named kNames[] = {
    // The login server.
    {65281, "version check"},
    {65282, "account login"},
    {65283, "language check"},
    {65284, "pet resources check"},
    {65285, "scene files check"},
    {65286, "chat server question"},
    // The game server.
    {326401, "game login"},
    {326402, "heartbeat", true},
    {326657, "research start"},
    {326658, "research finish"},
    {326659, "research seen"},
    {326660, "pet feed"},
    {326661, "pet release"},
    {326662, "item sale"},
    {326663, "mastery learnt"},
    {326664, "mastery equipped"},
    {326665, "mastery unloaded"},
    {326666, "mastery slot unlocked"},
    {326667, "resource bought with gems"},
    {326668, "feed cool-down finished with gems"},
    {326669, "research queue bought"},
    {326670, "item use"},
    {326671, "pet evolution"},
    {326672, "item bought with gems"},
    {326673, "building put down"},
    {326674, "building upgrade"},
    {326675, "building move"},
    {326677, "upgrade finish"},
    {326678, "pet rename"},
    {326679, "team change"},
    {326680, "upgrade cancel"},
    {326681, "building sale"},
    {326682, "building removal"},
    {326683, "goods purchase"},
    {326684, "player rename"},
    {326685, "collect"},
    {326686, "field sown"},
    {326687, "field harvest"},
    {326688, "field ripened with gems"},
    {326689, "fusion"},
    {326690, "pet to the villa"},
    {326691, "achievement reward"},
    {326692, "breeding offers"},
    {326693, "breeding with a friend's pet"},
    {326694, "breeding outcome chosen"},
    {326695, "breeding finished early"},
    {326696, "hatch claim"},
    {326697, "visit"},
    {326698, "gift claim"},
    {326699, "tutorial stage"},
    {326700, "role choice"},
    {326701, "first pet choice"},
    {326702, "breeding with own pet"},
    {326703, "player profile"},
    {326704, "player pets"},
    {326705, "player pet"},
    {326706, "player achievements"},
    {326707, "player teams"},
    {326708, "breeding state seen"},
    {326709, "lottery draw"},
    {326710, "daily goods claim"},
    {326711, "store order claim"},
    {326712, "portrait change"},
    {326713, "new mark removed"},
    {326714, "task reward"},
    {326715, "task energy reward"},
    {326716, "all task rewards"},
    {326718, "fusion guide"},
    {326913, "friend request"},
    {326914, "friend request answered"},
    {326915, "friend list"},
    {326917, "friend removal"},
    {326918, "friend marks seen"},
    {326919, "energy gift to a friend"},
    {326920, "energy gifts claim"},
    {326921, "heart gift to a friend"},
    {326922, "heart gifts claim"},
    {326923, "energy gift to all friends"},
    {326924, "heart gift to all friends"},
    {326925, "gem tree gifts"},
    {326926, "mailbox page"},
    {326927, "mail read"},
    {326928, "mail removal"},
    {326929, "mail claim"},
    {326930, "gem tree harvest"},
    {326931, "guest state"},
    {326932, "guest to player"},
    {326933, "guest book page"},
    {326934, "guest removal"},
    {326935, "invite code"},
    {326936, "invite change"},
    {326937, "pet saying"},
    {326938, "free gems"},
    {326939, "activity goal claim"},
    {326940, "experience transfer"},
    {326941, "active players"},
    {327169, "quest start"},
    {327170, "treasure box"},
    {327171, "event end"},
    {327172, "adventure exit"},
    {327173, "adventure done"},
    {327174, "adventure fight"},
    {327175, "adventure battle result"},
    {327176, "tame"},
    {327177, "cloud unlock"},
    {327178, "battle item change"},
    {327179, "ranking page"},
    {327180, "battle item use"},
    {327181, "player battle start"},
    {327425, "kingdom founding"},
    {327426, "kingdom details edit"},
    {327427, "kingdom announcement edit"},
    {327428, "kingdom dissolution"},
    {327429, "kingdom join"},
    {327430, "kingdom application answered"},
    {327431, "kingdom exit"},
    {327432, "kingdom list"},
    {327433, "kingdom donation"},
    {327434, "kingdom log"},
    {327435, "kingdom details"},
    {327436, "kingdom search"},
    {327437, "kingdom appointment"},
    {327438, "kingdom expulsion"},
    {327439, "friend's pet fed"},
    {327440, "helper ranking rewards"},
    {327441, "ranking"},
    {327442, "help log"},
    {327443, "kingdom members"},
    {327444, "friend's field watered"},
    {327681, "arena opponents"},
    {327682, "player battle result"},
    {327683, "arena ranking"},
    {327684, "arena battle log"},
    {327685, "arena rewards"},
    {327686, "arena attack"},
    {327688, "kingdom ranking"},
    {327689, "kingdom rewards"},
    {327690, "kingdom ranking key"},
    // The chat server.
    {783361, "chat login"},
    {783617, "room change"},
    {783618, "room leave"},
    {783619, "chat line"},
    {783620, "chat fetch"},
    {783621, "chat poll", true},
};

// Compares each row with the one before it, from the second row on, so it can run inside the
// static_assert below.
constexpr bool sortedById() {
    for (std::size_t i = 1; i < std::size(kNames); ++i) {
        // Equal ids fail as well as descending ones: of two rows with the same id the search would
        // reach just the first, and the second name would never be seen.
        if (kNames[i - 1].id >= kNames[i].id) return false;
    }
    return true;
}
static_assert(sortedById(), "the request names are looked up by a binary search");

// The row of that id, or null when the table has none; callers must test for null before reading
// it.
const Named* find(uint32_t id) {
    // Finds the first row whose id is not below the one asked for. For 326676 that is the row of
    // 326677, so landing on a row does not yet mean a match.
    const auto it = std::lower_bound(std::begin(kNames), std::end(kNames), id,
                                     [](const Named& n, uint32_t value) { return n.id < value; });
    // The end is tested first because an id above 783621 leaves the iterator past the last row,
    // where there is no id to read.
    return it != std::end(kNames) && it->id == id ? it : nullptr;
}

}  // namespace

std::string_view requestName(uint32_t id) {
    const Named* named = find(id);
    // No row has an empty name, so an empty result means an unknown id and nothing else.
    return named != nullptr ? named->name : std::string_view{};
}

bool isRepeatingRequest(uint32_t id) {
    const Named* named = find(id);
    // An unknown id counts as not repeating, so a log that folds repeating requests still shows it
    // singly.
    return named != nullptr && named->repeating;
}

}  // namespace engine::test
