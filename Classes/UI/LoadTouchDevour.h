// LoadTouchDevour: the process-wide wait overlay that lays a spinner, a text and a box over the running scene and swallows every touch.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}
class LoadingSprite;

/**
 * The singleton is a plain node never added to a scene. At most one overlay exists: showing
 * again first takes the old one away. The overlay (tag 1025, z 1000 on the running scene)
 * claims and swallows every touch until deleteLoad. It has no time-out of its own. The box is
 * 200 x 130 scaled for a short text, 60 scaled wider than a text between 200 and 560 scaled,
 * and 600 x 180 scaled for a longer text, which then wraps at 560 scaled. Main thread only.
 */
class LoadTouchDevour : public engine::Node {
public:
    static constexpr int kOverlayTag = 1025;
    static constexpr int kOverlayZ = 1000;
    static constexpr int kBoxTag = 321;

    static LoadTouchDevour* getInstace();
    /** The singleton when it exists, else null; never makes one (teardown paths use this). */
    static LoadTouchDevour* peekInstance();
    /** Drops the singleton and, when it is still on a scene, its overlay (tests and restarts). */
    static void destroyInstance();

    /** The overlay with its touch-swallowing listener. */
    void showLoad(const std::string& text);
    /** The overlay alone (no listener). Nothing without a running scene. */
    void showCotent(const std::string& text);
    /** Takes the running scene's overlay away; nothing when it has none. */
    void deleteLoad();
    /** Forgets the overlay without touching any scene (its scene is gone). */
    void deleteloadTouch();

    engine::Node* getOverlay() const { return _overlay; }
    engine::Label* getLabel() const { return _label; }
    LoadingSprite* getSpinner() const { return _spinner; }

    ~LoadTouchDevour() override;

protected:
    LoadTouchDevour() = default;

private:
    void forget();

    engine::Label* _label = nullptr;
    LoadingSprite* _spinner = nullptr;
    engine::Node* _overlay = nullptr;  // retained while known
};

/**
 * One request's wait overlay, bounded as the network waits are: the answer ends it (end), and
 * so does silence for GLOBAL_NETWORK_MESSAGE2_TIMEOUT s, which also calls the time-out handler.
 * The count-down runs on the owner node and stops with it; an owner that goes while waiting
 * takes the overlay with it, so no touch stays swallowed. A late answer is the owner's to apply.
 * Main thread only.
 */
class OverlayWait {
public:
    explicit OverlayWait(engine::Node* owner) : _owner(owner) {}
    ~OverlayWait();
    OverlayWait(const OverlayWait&) = delete;
    OverlayWait& operator=(const OverlayWait&) = delete;

    /** Shows the overlay with that text and starts the count-down again. */
    void start(const std::string& text, std::function<void()> timedOut);
    /** Stops the count-down and removes the overlay; false (and nothing done) when no wait runs. */
    bool end();
    bool isWaiting() const { return _waiting; }

private:
    engine::Node* _owner;
    bool _waiting = false;
};
