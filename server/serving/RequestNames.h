// test::requestName: the one table of readable names for the requests the game sends its login, game and chat servers.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::test {

/** A request's readable name ("research start", "heartbeat"); "" for an id the table does not hold. */
std::string_view requestName(uint32_t id);

/** Requests the game repeats on a timer (the heartbeat, the chat poll): a log folds them into a count. */
bool isRepeatingRequest(uint32_t id);

}  // namespace engine::test
