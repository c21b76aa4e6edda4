// Escaping and cutting of outside bytes for log lines.
#include "serving/LogText.h"

#include <cstdio>

namespace engine::test {

// Walks at most maxBytes input bytes once, copying printable ASCII and writing other bytes and the
// backslash as four characters: a newline becomes \x0A, so the result can be longer than maxBytes.
std::string printable(std::string_view text, std::size_t maxBytes) {
    std::string out;
    const std::size_t shown = text.size() < maxBytes ? text.size() : maxBytes;
    out.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            // Backslash, x, two hex digits and the terminating zero fill the five bytes.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    if (shown < text.size()) out += "...";
    return out;
}

}  // namespace engine::test
