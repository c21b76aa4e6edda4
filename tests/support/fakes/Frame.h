// The tests' include of the loopback servers' Frame (the demo server shares the code).
#pragma once

#include "serving/Frame.h"
#include "support/fakes/ServerFailures.h"
