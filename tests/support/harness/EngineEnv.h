// test::EngineEnv: the fixture base that gives each test a fresh engine, fixture tree, clock and log.
#pragma once

#include "support/harness/FixtureTree.h"
#include "support/harness/FrameDriver.h"
#include "support/harness/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::test {

/**
 * SetUp: resetAll(); a FixtureTree made and installed; a 1024 × 768 GLView with that design
 * size (unless withView(false) was called in the derived constructor); manual clock at
 * 2024-01-01 00:00 UTC; engine::random seeded 12345 and rand48 0; log capture; exceptions
 * escaping callbacks fail the test. TearDown: resetAll() and the harness policies undone.
 */
class EngineEnv : public ::testing::Test {
protected:
    EngineEnv();
    ~EngineEnv() override;

    void SetUp() override;
    void TearDown() override;

    /** Call in the derived constructor; false leaves the view out (start-up tests). */
    EngineEnv& withView(bool on) { _withView = on; return *this; }

    FixtureTree& fixtures() { return *_fixtures; }
    FrameDriver& frames() { return _frames; }
    LogCapture& logs() { return *_logs; }

private:
    bool _withView = true;
    std::unique_ptr<FixtureTree> _fixtures;
    std::unique_ptr<LogCapture> _logs;
    FrameDriver _frames;
};

/** Makes exceptions escaping engine callbacks fail the current test (EngineEnv does this). */
void installTestExceptionPolicy();

} // namespace engine::test
