// The tests' include of the loopback servers' FakeServer (the demo server shares the code).
#pragma once

#include "serving/FakeServer.h"
#include "support/fakes/ServerFailures.h"
