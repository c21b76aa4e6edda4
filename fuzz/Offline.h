// Keeps a fuzz target off the network: windows that fetch pictures or look up avatars send
// their requests to a scripted transport, where they stay pending and go with it.
#pragma once

#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"

#include <memory>

namespace fuzz {

/** A fresh transport for each input, so nothing a request holds builds up from input to input. */
inline void offline() { engine::HttpClient::getInstance()->setTransport(std::make_shared<engine::FakeHttpTransport>()); }

}  // namespace fuzz
