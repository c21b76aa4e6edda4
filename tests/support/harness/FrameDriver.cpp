// test::FrameDriver and drainMainThreadQueue.
#include "support/harness/FrameDriver.h"

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <thread>

namespace engine::test {

int drainMainThreadQueue() { return Director::getInstance()->getScheduler()->runMainThreadQueue(); }

void FrameDriver::Clock::set(double t) { engine::clock::set(t); }

void FrameDriver::Clock::advance(double dt) { engine::clock::advance(dt); }

double FrameDriver::Clock::now() const { return engine::clock::now(); }

void FrameDriver::step() { step(_dt); }

void FrameDriver::step(float dt) {
    if (_linked && engine::clock::isManual()) engine::clock::advance(dt);
    Director::getInstance()->mainLoop(dt);
    ++_frames;
}

void FrameDriver::run(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

int FrameDriver::runFor(double seconds) {
    int n = 0;
    double passed = 0;
    while (passed + 1e-6 < seconds) {
        step();
        passed += _dt;
        ++n;
    }
    return n;
}

bool FrameDriver::runUntil(const std::function<bool()>& pred, int maxFrames,
                           std::chrono::milliseconds realSleepPerFrame) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        if (realSleepPerFrame.count() > 0) std::this_thread::sleep_for(realSleepPerFrame);
        step();
    }
    return pred();
}

} // namespace engine::test
