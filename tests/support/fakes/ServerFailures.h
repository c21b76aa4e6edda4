// Turns the loopback servers' own faults into test failures in every test that includes a fake server.
#pragma once

#include "serving/ServerFailure.h"

#include <gtest/gtest.h>

namespace engine::test::detail {

inline const bool kServerFailuresFailTests = [] {
    setServerFailureHook([](const std::string& message) { ADD_FAILURE() << message; });
    return true;
}();

}  // namespace engine::test::detail
