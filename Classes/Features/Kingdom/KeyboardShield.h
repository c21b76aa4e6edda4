// KeyboardShield: the full-screen touch shield of the kingdom pages while a text box is edited, and the lift of their window.
#pragma once

namespace engine {
class Node;
}

/**
 * One per owning window. The shield sits on the running scene with its tag; lower() takes it
 * away 0.1 s later, and the owner's end takes away at once a shield it added that is still
 * there, so a window closed within that time never leaves the screen frozen. Main thread only.
 */
class KeyboardShield {
public:
    static constexpr int kTag = 846;
    static constexpr float kDelay = 0.1f;  // seconds

    /** A shield with that tag on the running scene (846 for text editing). */
    explicit KeyboardShield(int tag = kTag) : _tag(tag) {}
    ~KeyboardShield();
    KeyboardShield(const KeyboardShield&) = delete;
    KeyboardShield& operator=(const KeyboardShield&) = delete;

    /** Puts a shield on the running scene unless it has one. */
    void raise();
    /** Removes the running scene's shield after the delay. */
    void lower();

    /** Centres `window` on the screen, raised by `lift` (reference units). */
    static void centreWindow(engine::Node* window, float lift);

private:
    int _tag = kTag;
    engine::Node* _added = nullptr;  // retained while held
};
