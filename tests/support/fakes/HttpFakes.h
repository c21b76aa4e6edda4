// test::fakeHttp: the scripted HTTP transport the harness installs in HttpClient for every test.
#pragma once

#include "engine/network/FakeHttpTransport.h"

namespace engine::test {

/**
 * The fake transport HttpClient uses now, installing a fresh one when the client has another
 * (libcurl, after a test switched to it). Main thread only.
 */
FakeHttpTransport& fakeHttp();

/** Switches HttpClient to the real libcurl transport (for tests against a loopback server). */
void useCurlTransport();

}  // namespace engine::test
