// Fuzz target: arbitrary bytes as the server's new-marker text, read and set member by member.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Model/ZQUserCount.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ZQUserCount counts;
    counts.setNewBubbleData(text);
    for (const char* key : {"guestbook", "ranka", "rankh", "rankk", ""}) {
        counts.getNewBubbleData(key);
        const std::string before = counts.getNewBubbleDataText();
        counts.setNewBubbleData(key, 7);
        // Whenever the text was rewritten, the member must read back as the value just set.
        if (counts.getNewBubbleDataText() != before && counts.getNewBubbleData(key) != 7) __builtin_trap();
    }
    return 0;
}
