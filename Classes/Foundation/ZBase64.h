// ZBase64: standard Base64 (RFC 4648) for the texts that travel encoded inside server messages.
#pragma once

#include <string>

class ZBase64 {
public:
    /** Every 3 bytes give 4 characters, with "=" padding and no line breaks. A length of 0 or less gives "". */
    std::string Encode(const unsigned char* data, int length);
    /**
     * Decodes groups of four characters; a carriage return or line feed where a group starts is
     * skipped, characters outside the alphabet count as 0, and the characters a short last
     * group lacks count as "=" (so "QQ" gives "A"). Never reads past `length` (0 or less reads
     * nothing). `count` is increased by the number of bytes produced, never reset.
     */
    std::string Decode(const char* text, int length, int& count);
    /** The whole text decoded as Decode does; for the free texts that travel inside messages. */
    static std::string DecodeText(const std::string& text);
    /**
     * A text from a server, up to its first zero byte, decoded when it is Base64 (line breaks
     * between groups aside: alphabet characters in whole groups of four, at most two "=" at the end); any
     * other text gives "", so garbage from a peer never shows as made-up characters.
     */
    static std::string DecodeTextOrEmpty(const std::string& text);
};
