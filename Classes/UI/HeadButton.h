// HeadButton: the world map's framed avatar marker with the player's level, its own touches and press scale.
#pragma once

#include "UI/BaseButton.h"

#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Touch;
}  // namespace engine

/**
 * Not a BaseButton, but it honours the same global touch lock: a press is refused while the
 * lock is set, and the marker clears it on release, cancel and destruction. The listener is
 * called with (the marker, TouchReleased) when a press ends inside. Main thread only.
 */
class HeadButton : public engine::Node {
  public:
    using Listener = std::function<void(engine::Ref* sender, TouchType type)>;

    static constexpr float kPressScale = 0.9f;
    static constexpr float kPressTime = 0.03f;
    static constexpr float kReleaseTime = 0.1f;

    /** A new autoreleased marker of `size` showing player `uid` at `level`; null on failure. */
    static HeadButton* createHead(const engine::Size& size, int uid, int level);
    ~HeadButton() override;

    /** Sets the scale and remembers it as the one a press returns to. */
    void setScaleVale(float scale);
    float getMarkerScale() const { return _markerScale; }
    void addTouchEndListener(const Listener& fn) { _listener = fn; }
    engine::Label* getNumberLabel() const { return _numberLabel; }

  private:
    HeadButton() = default;
    bool initWithHaed(const engine::Size& size, int uid, int level);
    bool isInside(engine::Touch* touch) const;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void scaleBack();

    Listener _listener;
    engine::Label* _numberLabel = nullptr;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    float _markerScale = 1.f;
};
