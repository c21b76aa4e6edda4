// Fuzz target: arbitrary bodies as the HTTP name lookup's answer, whose first item becomes a connection's host.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "App/Bridges/HttpDnsAnswer.h"

namespace {

bool hostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == ':';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::string host = firstHttpDnsHost(body);
    if (host.empty()) return 0;
    // What is spliced into a URL holds nothing that could end or change it, comes from the
    // body's first item, and reads back as itself.
    if (!std::all_of(host.begin(), host.end(), hostCharacter)) std::abort();
    if (body.find(host) == std::string::npos || body.find(host) > body.find_first_of(";,")) std::abort();
    if (host.find(':') != std::string::npos && !isIpv6Literal(host)) std::abort();
    if (firstHttpDnsHost(host) != host) std::abort();
    return 0;
}
