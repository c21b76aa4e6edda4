// ParticleButton: an animated picture that reports taps inside its box, the lottery tree's door.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}

/**
 * Shows prefix + "0.png" centred and loops the frames prefix + "0.png" to prefix + "19.png",
 * kFrameDelay s each; frames the sheet lacks are left out, and with no first frame there is no
 * picture, while the box still takes taps. A press is taken, and swallowed, only inside the
 * node's box (in its parent's space) while the node and every ancestor are visible; a release
 * under the same conditions calls the touch-ended listener. Main thread only.
 */
class ParticleButton : public engine::Node {
public:
    static constexpr int kFrameCount = 20;
    static constexpr float kFrameDelay = 0.13f;

    using Listener = std::function<void(ParticleButton* sender)>;

    /** Autoreleased, content size `size`; null only when the node cannot be made. */
    static ParticleButton* create(const std::string& prefix, const engine::Size& size);

    void addTouchEndedListener(const Listener& listener) { _touchEnded = listener; }
    engine::Sprite* getSprite() const { return _sprite; }

    void onEnter() override;
    void onExit() override;

protected:
    ParticleButton() = default;
    ~ParticleButton() override;
    bool initWithPrefix(const std::string& prefix, const engine::Size& size);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    virtual void onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

private:
    bool takes(const engine::Touch* touch) const;
    void dropListener();

    engine::Sprite* _sprite = nullptr;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
    Listener _touchEnded;
};
