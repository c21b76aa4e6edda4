// The HTTP name lookup's answer: its first address, taken only when it is an address or a plain host name.
#pragma once

#include <string>

/**
 * The first item of an HTTP-DNS answer body. Items are separated by ";" or "," (services
 * use either); white space around the item is dropped. The item is kept only when it is an
 * IPv4 or IPv6 literal or a plain host name (letters, digits, "-" and "."; at most 253 of
 * them), since it is spliced into a URL or used as a connection's host; anything else (a NUL
 * byte included) and an empty body give "".
 */
std::string firstHttpDnsHost(const std::string& body);

/** True when `host` is an IPv6 literal (such a host is written in brackets inside a URL). */
bool isIpv6Literal(const std::string& host);
