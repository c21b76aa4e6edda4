// The tests' include of the loopback servers' LoopbackHttpServer (the demo server shares the code).
#pragma once

#include "serving/LoopbackHttpServer.h"
#include "support/fakes/ServerFailures.h"
