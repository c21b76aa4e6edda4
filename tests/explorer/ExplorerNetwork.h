// The explorer's hold on the demo servers' output: every answer waits for the frame boundary, so a walk replays alike, and the game connection's faults.
#pragma once

#include "demo/DemoServer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace explorer {

/**
 * While it lives, the login, game and chat servers hold everything they send. Before each frame
 * `settle` waits until the servers have read and answered what the game wrote, passes the held
 * output on (applying the game connection's faults), and waits until the game's sockets have
 * taken it in; so an answer always reaches the game before the frame after its request, however
 * loaded the machine. The faults touch only the game server's output: the next answer held
 * back (a heartbeat reply is never the one chosen) with everything after it until the held
 * answers are let go, in order; the next answer sent twice; the connection closed. Main thread only.
 */
class NetworkGate {
public:
    explicit NetworkGate(demo::DemoServer& server);
    ~NetworkGate();
    NetworkGate(const NetworkGate&) = delete;
    NetworkGate& operator=(const NetworkGate&) = delete;

    /** Before every frame step. */
    void settle();
    /** After every frame step: the game connection took its next frame, when it had one. */
    void afterFrame();

    void holdNextAnswer() { _holdNext = true; }
    void releaseHeld() { _releaseHeld = true; }
    void repeatNextAnswer() { _repeatNext = true; }
    /** Closes the game server's connections and waits until the game's socket has seen it. */
    void dropConnection();

    /** The frame the game connection takes in the coming frame step, when it takes one. */
    struct Frame {
        uint32_t id = 0;
        bool repeated = false;  // the second copy of an answer sent twice
    };
    std::optional<Frame> nextTaken() const;

    /** Frames the game wrote to any server so far. */
    static std::size_t written();
    /** Requests the game sent or queued so far, heartbeats left out (a queued one counts once, written or not). */
    static std::size_t requests();
    std::size_t held() const { return _heldBack.size(); }

private:
    using Outgoing = engine::test::FakeServer::Outgoing;
    std::vector<Outgoing> decideGame(std::vector<Outgoing> held);
    void waitForConnects() const;
    void waitUntilRead();
    void waitUntilTaken();
    std::size_t pendingAtGame() const;

    demo::DemoServer& _server;
    bool _holdNext = false;
    bool _holding = false;  // the next answer was held: all that follows waits behind it
    bool _releaseHeld = false;
    bool _repeatNext = false;
    std::vector<Outgoing> _heldBack;
    std::size_t _lostWrites = 0;
    // The frames written to the game connection that the game has not taken yet, oldest first.
    std::size_t _gameConnection = SIZE_MAX;
    std::deque<Frame> _inFlight;
    bool _takes = false;  // the game connection had a frame to take before this frame step
};

}  // namespace explorer
