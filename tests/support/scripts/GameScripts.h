// The tests' include of the fake servers' game scripts (the demo server shares the code).
#pragma once

#include "serving/GameScripts.h"
#include "support/fakes/ServerFailures.h"
#include "support/harness/FixtureTree.h"
