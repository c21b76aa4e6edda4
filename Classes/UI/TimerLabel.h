// TimerLabel: a label counting down to a moment of the device clock once a second, with an optional icon and owner
// callbacks.
#pragma once

#include <string>

#include "engine/actions/InstantActions.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/**
 * Times are whole seconds of the device clock (engine::clock::time()). The countdown runs only
 * after startCountdown; each step, once a second, shows the time left in at most two units and
 * calls the step callback; the step in which less than one second is left stops the countdown
 * and calls the end callback, once per start. Callbacks run as actions on the label with the
 * label as their node, so they come a pass after the step and go with the label when it is
 * removed. The callback target is not retained; a target that goes away first must clear it.
 * Main thread only.
 */
class TimerLabel : public engine::Node {
  public:
    /** A bitmap-font label counting down from now + `seconds`; `icon` may be null. Null when
     *  the node cannot be set up. */
    static TimerLabel* createWithBMFont(int seconds, const std::string& fontFile, float fontSize,
                                        const engine::Color3B& color, engine::Sprite* icon);
    /** A system-font label counting down from now + `seconds`, with the target and end callback. */
    static TimerLabel* createTimer(int seconds, const std::string& fontName, float fontSize, engine::Ref* target,
                                   engine::SEL_CallFuncN selector);
    /** createTimer(0, "Helvetica", 12, none, none). */
    static TimerLabel* create();

    /**
     * The time text: the first two non-zero units of days, hours, minutes and seconds, each
     * "<n><unit text>", separated by one space; the "TXT_BASE_NONE" text for 0 (and below).
     */
    static std::string formatTime(int seconds);

    ~TimerLabel() override;

    /** End time := now + seconds (negative counts as 0); the text shows at once. */
    void setTimes(int seconds);
    /** End time := `absolute` (negative counts as 0); the text is not updated. */
    void setTimes(int absolute, bool isAbsolute);
    /** End time minus now (may be negative). */
    int getTimes() const;
    int getEndTime() const { return _endTime; }

    /** Stops any running countdown, then steps every second. */
    void startCountdown();
    void stopCountdown();
    /** One step of the countdown (the timer calls it). */
    void updateTimeDisplay(float dt);

    /** Label scale := screen scale x size / 34. */
    void setFontSize(float size);
    /** Adds the icon, moves the label left by the icon's width and places the icon after the text. */
    void setIconSprite(engine::Sprite* icon);
    /** Places the icon after the text again (the label stays where it is). */
    void updateIconSpritePos();
    /** The label's scaled size, widened by the icon's scaled width. Hides the node's own size. */
    engine::Size getContentSize() const;
    void setDisplayTimeMode(int mode) { _displayMode = mode; }
    int getDisplayTimeMode() const { return _displayMode; }

    engine::Label* getLabel() const { return _label; }
    engine::Sprite* getIconSprite() const { return _icon; }

    virtual engine::Ref* getSelectorTarget() const { return _target; }
    virtual void setSelectorTarget(engine::Ref* target) { _target = target; }
    virtual engine::SEL_CallFuncN getSelector() const { return _selector; }
    virtual void setSelector(engine::SEL_CallFuncN selector) { _selector = selector; }
    virtual engine::SEL_CallFuncN getSelectorStep() const { return _selectorStep; }
    virtual void setSelectorStep(engine::SEL_CallFuncN selector) { _selectorStep = selector; }

  protected:
    TimerLabel() = default;

  private:
    bool initLabelBMFont(const std::string& fontFile, float fontSize, const engine::Color3B& color);
    bool initLabelTTF(const std::string& fontName, float fontSize);
    /** Shows the text of `seconds` when it differs from the label's; true when it changed. */
    bool showTime(int seconds);
    void callLater(engine::SEL_CallFuncN selector);

    int _endTime = 60;
    int _displayMode = 1;
    engine::Label* _label = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Ref* _target = nullptr;
    engine::SEL_CallFuncN _selector = nullptr;
    engine::SEL_CallFuncN _selectorStep = nullptr;
};
