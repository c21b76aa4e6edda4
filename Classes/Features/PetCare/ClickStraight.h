// ClickStraight: the hold-to-repeat button whose end callback learns how many feeds one press made.
#pragma once

#include <cstdint>
#include <string>

#include "UI/ButtonWithRes.h"

/**
 * Holding the button runs the repeat callback on a tick every 0.2 s; ending the hold runs the
 * end callback once, which reads getNumTime(): the ticks plus one. Sliding off ends the hold
 * at once; a release within 100 ms of the last accepted one (or before it, when the clock went
 * back) does nothing. The owner ends a hold early with stopAll(true) and setNumTime(0), and
 * keeps the next release quiet with setIsEnd(false). Both callbacks get the button and
 * TouchReleased; the button keeps itself alive while it calls them. Destroying it cancels its
 * ticks and frees the touch lock. Main thread only.
 */
class ClickStraight : public ButtonWithResTopright {
public:
    static constexpr float kTickInterval = 0.2f;

    /** Null when the button cannot be set up. */
    static ClickStraight* create(DataDef::ButtonShape shape, const engine::Size& size, const engine::Color3B& color,
                                 const std::string& text, int number, const std::string& iconFrame);
    ~ClickStraight() override;

    virtual bool getIsEnd() const { return _isEnd; }
    virtual void setIsEnd(bool isEnd) { _isEnd = isEnd; }

    /** The repeat callback; only when none is set yet. */
    void addClickOneListener(const Listener& fn);
    /** The end callback; only when none is set yet. */
    void addClickStraight(const Listener& fn);
    int getNumTime() const { return _count; }
    void setNumTime(int count) { _count = count; }
    /** While set, no tick and no release calls back; the next accepted release clears it. */
    void stopAll(bool stopped) { _stopped = stopped; }
    bool isStopped() const { return _stopped; }
    /** Cancels the repeat ticks. */
    void unscher();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    ClickStraight() = default;

private:
    void tick(float dt);
    void pulse();

    Listener _repeat;
    Listener _end;
    int _count = 0;
    bool _isEnd = true;
    bool _holdEnded = false;
    bool _stopped = false;
};
