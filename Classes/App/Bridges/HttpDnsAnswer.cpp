// The HTTP name lookup's answer: splitting, trimming and the check of the first item.
#include "App/Bridges/HttpDnsAnswer.h"

#include <arpa/inet.h>

#include <algorithm>

namespace {

// Reduces a lookup answer to one host, or to an empty text. The body is cut at its first
// separator, trimmed, and then tried as an IPv4 address, an IPv6 address and a plain name.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool isIpv4Literal(const std::string& host) {
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

// 253 is the longest name the DNS can carry.
bool isPlainHostName(const std::string& host) {
    return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

} // namespace

bool isIpv6Literal(const std::string& host) {
    in6_addr address{};
    return host.find('\0') == std::string::npos && inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

std::string firstHttpDnsHost(const std::string& body) {
    const std::string item = trimmed(body.substr(0, body.find_first_of(";,")));
    // inet_pton stops at a NUL, so without this test an address followed by a NUL and more bytes
    // would be returned whole.
    if (item.find('\0') != std::string::npos) return "";
    if (isIpv4Literal(item) || isIpv6Literal(item) || isPlainHostName(item)) return item;
    return "";
}
