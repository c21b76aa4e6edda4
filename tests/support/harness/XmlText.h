// Escaping of text placed inside the XML that fixture writers produce (property lists, maps, sheets).
#pragma once

#include <string>

namespace engine::test {

/** Escapes &, <, > and " so the text stands as itself in element content and attribute values. */
inline std::string xmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace engine::test
