// KOLabout: the about screen: the credits text scrolling up over a black layer, closed at the end or at a tap.
#pragma once

#include "engine/scene/Layer.h"

class LabelEx;
namespace engine {
class Label;
}

/**
 * A full-screen layer that adds itself to the running scene when initialised (nothing is added
 * without one), so the opener keeps no reference. It fades in, scrolls the text from the bottom
 * edge up past the top at 50 reference points per second, then fades out and removes itself; a
 * tap closes it at once. It swallows every touch. Main thread only.
 */
class KOLabout : public engine::Layer {
public:
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kSpeed = 50.f;  // reference points per second
    static constexpr float kFontSize = 20.f;
    static constexpr int kLabelZ = 2;

    /** Builds, starts and shows a new screen; null when it cannot be made. */
    static KOLabout* create();
    bool init() override;

    /** The fade-out and removal; runs once. */
    void desAll();
    engine::Label* getLabel() const { return _label; }

protected:
    KOLabout() = default;
    void show();
    void startScroll();

private:
    engine::Label* _label = nullptr;
    bool _closing = false;
};
