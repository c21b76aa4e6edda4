// BaseButton: the base of every button: listener slots, the global touch lock, press animation, long press, debounce, click sound and tutorial reports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "UI/DataDef.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/NodeLoader.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}
class GreySprite;

/** The phase handed to every button listener. Click handlers act on TouchReleased. */
enum TouchType {
    TouchBegan = 0,
    TouchMoved = 1,     // 20 scaled points or more from the press
    TouchReleased = 2,  // also the long press
};

/**
 * The end of a button factory: `button` autoreleased when its set-up succeeded, else freed
 * and null.
 */
template <class T>
T* finishButton(T* button, bool ok) {
    if (ok) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

/**
 * A node with its own one-by-one touch listener (registered while it is on the scene) that
 * turns presses into calls of up to six listener slots, each given the button and a TouchType.
 * Only one press is accepted game-wide while ScaleFactor's touch lock is held; the button
 * takes the lock on an accepted press and gives it back on release, cancel, leaving the scene
 * and destruction, so a lock is never left behind. The button keeps itself alive while it calls
 * a listener, so a listener may remove it. Empty slots are skipped; operations on a missing
 * body or icon do nothing. Main thread only.
 */
class BaseButton : public engine::Node {
public:
    using Listener = std::function<void(engine::Ref* sender, TouchType type)>;

    /** Action tags of the press scaling. */
    static constexpr int kPressScaleTag = 111;
    static constexpr int kReleaseScaleTag = 222;
    /** The colour that greying uses; setColor never remembers it as the button's own colour. */
    static constexpr engine::Color3B kGreyColor{143, 143, 143};

    /** A bare button: no body, no icon, every field at its default (the scene-file loader's). */
    static BaseButton* create();

    ~BaseButton() override;

    // --- listener slots (each replaces its function) ----------------------------------
    /** Called with 2 on a click inside the button. */
    void addTouchListener(const Listener& fn) { _clickListener = fn; }
    /** Called with 0 on an accepted press. */
    void addTouchBeganListener(const Listener& fn) { _beganListener = fn; }
    /** The main click listener: 2 on a click inside (anywhere with isTouchEndedOutside). */
    void addTouchEndedListener(const Listener& fn) { _endedListener = fn; }
    /** Called with 1 when the finger moved 20 scaled points or more from the press. */
    void addTouchMoveListener(const Listener& fn) { _moveListener = fn; }
    /** Called with 2 on every release and cancel, click or not. */
    void addProBoxCallBack(const Listener& fn) { _releaseListener = fn; }
    /** Called with 2 once the press has been held for callBackTime. */
    void addProBoxBangen(const Listener& fn) { _longPressListener = fn; }

    // --- bodies (subclasses call them from their own set-up; all return true) ---------
    /** The three sprites of the shape, overlaid and scaled to `size`. */
    bool initButton(DataDef::ButtonShape shape, const engine::Size& size);
    /** One grey-capable sprite of `frame` stretched to `size` (none for an empty name). */
    bool initButton(const std::string& frame, const engine::Size& size);
    /** As above, plus an icon (names of 2 characters or fewer mean none), the colour and the tint rule. */
    bool initButton(const std::string& frame, const engine::Size& size, const engine::Color3B& color,
                    const std::string& icon, bool touchAnimation, bool tint);

    // --- look -------------------------------------------------------------------------
    /** Colours the node and its body; any colour but the grey is remembered as initColor. */
    void setColor(const engine::Color3B& color) override;
    /** The node and the icon take the opacity. */
    void setOpacity(uint8_t opacity) override;
    /** Empty here; the text buttons colour their caption. */
    virtual void setTextColor(const engine::Color3B& color);
    void setMainSpChange(bool grey);
    void setIconName(const std::string& frame);
    void setIconSize(const engine::Size& size);
    void setIconPoint(const engine::Vec2& point);
    void setFlippedX(bool flipped);
    const engine::Color3B& getInitColor() const { return _initColor; }
    GreySprite* getSprite() const { return _mainSprite; }
    GreySprite* getBgSprite() const { return _mainSprite; }
    GreySprite* getIconSprite() const { return _iconSprite; }
    int getBodyKind() const { return _bodyKind; }

    // --- plain fields -----------------------------------------------------------------
    virtual int getButtonType() const { return _buttonType; }
    virtual void setButtonType(int type) { _buttonType = type; }
    virtual int getButtonIndex() const { return _buttonIndex; }
    virtual void setButtonIndex(int index) { _buttonIndex = index; }
    virtual bool getIsGray() const { return _isGray; }
    virtual void setIsGray(bool gray) { _isGray = gray; }
    virtual bool getIsGrayTouch() const { return _isGrayTouch; }
    virtual void setIsGrayTouch(bool gray) { _isGrayTouch = gray; }
    virtual bool getIsPlayerSound() const { return _isPlayerSound; }
    virtual void setIsPlayerSound(bool on) { _isPlayerSound = on; }
    virtual int getIntervalTime() const { return _intervalTime; }
    virtual void setIntervalTime(int ms) { _intervalTime = ms; }
    virtual bool getIsScaleTouchTwo() const { return _isScaleTouchTwo; }
    virtual void setIsScaleTouchTwo(bool on) { _isScaleTouchTwo = on; }
    virtual bool getIsTouchBangenDissArrow() const { return _isTouchBangenDissArrow; }
    virtual void setIsTouchBangenDissArrow(bool on) { _isTouchBangenDissArrow = on; }
    /** Takes effect when the button next enters the scene. */
    void setSwallowTouchbutton(bool swallow) { _swallowTouch = swallow; }
    void setTouchAnimation(bool on) { _touchAnimation = on; }
    /** The long-press delay and the period of its timer, in seconds. */
    void setCallBackTime(float seconds) { _callBackTime = seconds; }
    void setIsDismissArrow(bool on) { _isDismissArrow = on; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool on) { _enabled = on; }
    int getLongPressTicks() const { return _longPressTicks; }
    float getBaseScale() const { return _baseScale; }

    /** When false, a release more than 40 points (unscaled) from the press is no click. */
    bool isIgnoreMoved = true;
    /** When set, the main click listener hears every release that passes the checks. */
    bool isTouchEndedOutside = false;

    // --- touch handling (the engine listener calls these) ----------------------------
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);

    /** The touch in the parent's space lies in the bounding box (doubled with isScaleTouchTwo). */
    bool isTouchInside(const engine::Touch* touch) const;
    /** True when every ancestor is visible. */
    bool hasVisibleParents() const;
    /** True when `worldPoint` is within 40 points of the press in x and in y. */
    bool isTouchNoMoved(const engine::Vec2& worldPoint) const;
    /** The press feedback: scale down, the press listener, the long-press timer. */
    void selected();
    /** "button_click" through the sound manager, when isPlayerSound. */
    void playEffect();
    /** One tick of the long-press timer. */
    void addTimeCallBack(float dt);

    void onEnter() override;
    void onExit() override;

protected:
    BaseButton() = default;

    /** Calls a slot with this button kept alive; an empty slot is skipped. */
    void callListener(const Listener& fn, TouchType type);
    /** The scroll-view rule: false when the touch lies outside the nearest ScrollViewPet ancestor. */
    bool isInsideScrollParent(const engine::Touch* touch) const;
    void releaseTouchLock();
    void stopScaleActions();

    int _buttonType = 0;
    int _buttonIndex = 0;
    bool _isGray = false;
    bool _isGrayTouch = false;
    bool _isDismissArrow = true;
    bool _isPlayerSound = true;
    int _intervalTime = 200;
    Listener _clickListener;
    Listener _beganListener;
    Listener _endedListener;
    Listener _moveListener;
    Listener _releaseListener;
    Listener _longPressListener;
    GreySprite* _iconSprite = nullptr;
    GreySprite* _mainSprite = nullptr;
    bool _isTintBody = false;
    engine::Vec2 _touchBeganLocalPoint;
    engine::Vec2 _touchBeganPoint;
    int64_t _lastClickTime = 0;
    bool _isScaleTouchTwo = false;
    bool _isTouchBangenDissArrow = false;
    float _baseScale = 1.0f;
    engine::Color3B _initColor = engine::Color3B::BLACK;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    engine::Sprite* _shapeLeft = nullptr;
    engine::Sprite* _shapeCenter = nullptr;
    engine::Sprite* _shapeRight = nullptr;
    int _bodyKind = 0;
    bool _enabled = true;
    bool _swallowTouch = true;
    bool _touchAnimation = true;
    int _longPressTicks = 0;
    float _callBackTime = 0.5f;

private:
    void dropTouchListener();
};

/**
 * The scene-file loader of the node type "baseButton": a bare BaseButton (BaseButton::create),
 * every field at its default, no body and no icon; the file gives its size, position and the
 * other node keys. The application registers it under that name at start.
 */
class BaseButtonLoader : public engine::SimpleNodeLoader<BaseButton> {
public:
    /** A new autoreleased loader. */
    static BaseButtonLoader* loader();
};
