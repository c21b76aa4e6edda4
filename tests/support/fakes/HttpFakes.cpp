// test::fakeHttp and the switch to the real transport.
#include "support/fakes/HttpFakes.h"

#include "engine/network/HttpClient.h"

#include <memory>

namespace engine::test {

// Checks the dynamic type of the transport HttpClient holds: a fake is handed back with whatever
// the test has set on it, anything else is replaced.
FakeHttpTransport& fakeHttp() {
    HttpClient* client = HttpClient::getInstance();
    if (auto* fake = dynamic_cast<FakeHttpTransport*>(client->getTransport())) return *fake;
    auto fake = std::make_shared<FakeHttpTransport>();
    client->setTransport(fake);
    return *fake;
}

void useCurlTransport() { HttpClient::getInstance()->setTransport(nullptr); }

}  // namespace engine::test
