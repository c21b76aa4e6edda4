// RunOwner: the process's tag and the liveness check through the process table.
#include "engine/files/RunOwner.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// The 22nd field of /proc/<pid>/stat (the start time in clock ticks), "" when there is none.
std::string startTimeOf(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!in || !std::getline(in, stat)) return "";
    // The command name in parentheses may hold blanks: count the fields after its end.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return "";
    std::istringstream rest(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(rest >> field)) return "";
    }
    return field;
}

bool parseNumber(std::string_view text, long& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

} // namespace

const std::string& runOwnerTag() {
    static const std::string tag = [] {
        const long pid = static_cast<long>(::getpid());
        const std::string start = startTimeOf(pid);
        return std::to_string(pid) + "-" + (start.empty() ? "0" : start);
    }();
    return tag;
}

bool ownerIsLive(std::string_view field) {
    const std::size_t dash = field.find('-');
    if (dash == std::string_view::npos) return false;
    const std::size_t end = field.find('-', dash + 1);
    const std::string_view pidText = field.substr(0, dash);
    const std::string_view startText = field.substr(dash + 1, end == std::string_view::npos ? end : end - dash - 1);
    long pid = 0;
    long start = 0;
    if (!parseNumber(pidText, pid) || !(startText == "0" || parseNumber(startText, start))) return false;
    const std::string tag = std::string(pidText) + "-" + std::string(startText);
    if (tag == runOwnerTag()) return true;
    const std::string now = startTimeOf(pid);
    return !now.empty() && now == startText;
}

} // namespace engine
