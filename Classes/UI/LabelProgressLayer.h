// LabelProgressLayer: the resource bar of the heads-up display and the shop: a number, a bar and a pulsing icon, tappable like a button.
#pragma once

#include <string>

#include "UI/BaseButton.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Touch;
}
class ProgressSprite;

/**
 * The content is centred on the bar's position. resetCurrentCount counts towards a value by
 * a 31st of the way per frame (at least 1) and lands exactly on it; setCurrentCount jumps.
 * The fill is the count against the maximum, capped at 1, and empty for a maximum of 0. A
 * press is taken only while the global touch lock is free; the bar holds the lock until the
 * release, and gives it back on leaving the stage and on destruction. Main thread only.
 */
class LabelProgressLayer : public engine::Node {
public:
    /** Steps of the count: a change takes about this many frames. */
    static constexpr int kCountFrames = 31;

    /** A new autoreleased bar, or null when the bar's frames are missing. */
    static LabelProgressLayer* createLabelWithTitle(const std::string& text, const std::string& iconFrame,
                                                    const engine::Color3B& color, const engine::Size& size);
    bool initWithTitle(const std::string& text, const std::string& iconFrame, const engine::Color3B& color,
                       const engine::Size& size);

    /** An equal text changes nothing; an empty one keeps the label as it is. */
    void setBodyText(const std::string& text);
    void setCurrentCount(int count);
    void resetCurrentCount(int target);
    void setMaxCount(int count) { _maxCount = count; }
    int getMaxCount() const { return _maxCount; }
    void resetProgress();
    void setPrgressColor(const engine::Color3B& color);
    /** The tap listener; the touch listener swallows from the next entering of the stage. */
    void addTouchListener(const BaseButton::Listener& listener);
    bool isTouchInside(const engine::Touch* touch) const;
    /** Whether presses are taken at all (on by default). */
    void setTouchEnabled(bool on) { _touchEnabled = on; }
    bool isTouchEnabled() const { return _touchEnabled; }

    virtual bool getIsEnlargeTouch() const { return _isEnlargeTouch; }
    virtual void setIsEnlargeTouch(bool on) { _isEnlargeTouch = on; }
    virtual bool getIsanimation() const { return _isanimation; }
    virtual void setIsanimation(bool on) { _isanimation = on; }
    virtual bool onBarTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onBarTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onBarTouchCancelled(engine::Touch* touch, engine::Event* event);

    int getCurrentCount() const { return _currentCount; }
    int getTargetCount() const { return _targetCount; }
    int getStep() const { return _step; }
    const std::string& getBodyText() const { return _bodyText; }
    engine::Label* getNumberLabel() const { return _numberLabel; }
    engine::Sprite* getIcon() const { return _icon; }
    ProgressSprite* getBar() const { return _bar; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    ~LabelProgressLayer() override;

protected:
    LabelProgressLayer() = default;

private:
    void dropTouchListener();
    void fitIcon();

    bool _isEnlargeTouch = true;
    bool _isanimation = true;
    engine::Sprite* _icon = nullptr;
    ProgressSprite* _bar = nullptr;
    engine::Label* _numberLabel = nullptr;
    std::string _bodyText;
    int _targetCount = 0;
    int _step = 0;
    int _currentCount = 0;
    int _maxCount = 0;
    float _normalScale = 1.0f;
    bool _swallow = false;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    BaseButton::Listener _tapListener;
    bool _holdsLock = false;
    bool _touchEnabled = true;
};
