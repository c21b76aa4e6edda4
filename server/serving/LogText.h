// Outside bytes made fit for a log line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::test {

/**
 * `text` with every byte outside printable ASCII (control characters, line breaks, DEL and
 * bytes above 0x7F) and the backslash written as "\xNN", cut after `maxBytes` bytes of the
 * input with "..." added, so a peer can neither forge nor flood log lines.
 */
std::string printable(std::string_view text, std::size_t maxBytes = 120);

}  // namespace engine::test
