// test::FrameDriver: steps the director frame by frame with a fixed dt and a linked manual clock.
#pragma once

#include <chrono>
#include <functional>

namespace engine::test {

/** Runs the main-thread queue's pending functions without a frame step; returns how many ran. */
int drainMainThreadQueue();

class FrameDriver {
public:
    /** Moves the manual wall clock alone (no frame). */
    class Clock {
    public:
        void set(double t);
        void advance(double dt);
        double now() const;
    };

    /** The game's frame interval. */
    static constexpr float kDefaultDt = 1.f / 30.f;

    explicit FrameDriver(float dt = kDefaultDt) : _dt(dt) {}

    float dt() const { return _dt; }
    void setDt(float dt) { _dt = dt; }
    /** One frame of dt; the wall clock first moves by the unscaled dt when linked. */
    void step();
    void step(float dt);
    void run(int frames);
    /** Frames of dt until at least `seconds` have passed (1 µs tolerance); returns the count. */
    int runFor(double seconds);
    /** Steps until `pred` holds (checked before each frame); false when `maxFrames` ran out.
     *  A non-zero sleep lets real threads (sockets, HTTP) work between frames. */
    bool runUntil(const std::function<bool()>& pred, int maxFrames,
                  std::chrono::milliseconds realSleepPerFrame = std::chrono::milliseconds(0));
    /** On by default. */
    void linkWallClock(bool linked) { _linked = linked; }
    bool isWallClockLinked() const { return _linked; }
    Clock& clock() { return _clock; }
    int framesStepped() const { return _frames; }

private:
    float _dt;
    bool _linked = true;
    int _frames = 0;
    Clock _clock;
};

} // namespace engine::test
