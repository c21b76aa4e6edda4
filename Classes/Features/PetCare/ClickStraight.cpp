// ClickStraight: the hold, its repeat ticks, sliding off and the debounced release.
#include "Features/PetCare/ClickStraight.h"

#include "Foundation/ScaleFactor.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/events/Touch.h"

namespace {
constexpr float kPulseScale = 0.9f;
constexpr float kPulseHalfTime = 0.1f;
constexpr float kReleaseTime = 0.1f;
constexpr int64_t kDebounceMillis = 100;
constexpr int kPulseTag = 333;
}  // namespace

ClickStraight* ClickStraight::create(DataDef::ButtonShape shape, const engine::Size& size,
                                     const engine::Color3B& color, const std::string& text, int number,
                                     const std::string& iconFrame) {
    auto* button = new ClickStraight();
    return finishButton(button, button->init() && button->initCreate(shape, size, color, text, number, iconFrame));
}

ClickStraight::~ClickStraight() { unscher(); }

// A second listener is dropped silently, so the first one set stays for the button's life.
void ClickStraight::addClickOneListener(const Listener& fn) {
    if (!_repeat) _repeat = fn;
}

void ClickStraight::addClickStraight(const Listener& fn) {
    if (!_end) _end = fn;
}

void ClickStraight::unscher() { unschedule(ENGINE_SEL_SCHEDULE(ClickStraight::tick)); }

// The touch lock is shared through ScaleFactor, so a press is refused while another holder has it
// at 1. It is taken only after every check has passed, because a refused press must not leave it
// set.
bool ClickStraight::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    int& lock = ScaleFactor::getInstance()->touchLock;
    if (lock == 1) return false;
    selected();
    schedule(ENGINE_SEL_SCHEDULE(ClickStraight::tick), kTickInterval);
    lock = 1;
    _holdEnded = false;
    return true;
}

// The previous beat is stopped first so that beats do not pile up. One beat lasts 0.1 + 0.1 s, the
// same as the tick interval, and ends at the base scale.
void ClickStraight::pulse() {
    stopActionByTag(kPulseTag);
    auto* beat = engine::Sequence::create(engine::ScaleTo::create(kPulseHalfTime, _baseScale * kPulseScale),
                                          engine::ScaleTo::create(kPulseHalfTime, _baseScale));
    beat->setTag(kPulseTag);
    runAction(beat);
}

void ClickStraight::tick(float /*dt*/) {
    if (_stopped) {
        unscher();
        return;
    }
    pulse();
    // Counted before the callback, so the listener sees its own tick included. A hold of 0.65 s
    // makes three ticks, and the release raises the count to 4 for the end callback.
    ++_count;
    if (_holdEnded || _stopped) return;
    callListener(_repeat, TouchReleased);
    playEffect();
}

void ClickStraight::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (_holdEnded || isTouchInside(touch)) return;
    _holdEnded = true;
    unscher();
    if (!_end || _stopped) return;
    // The callback may remove the button from its parent; this reference keeps it alive until the
    // fields below are written.
    retain();
    ++_count;
    callListener(_end, TouchReleased);
    playEffect();
    _count = 0;
    // Makes the release that follows the slide skip the end callback, which has already run; that
    // release then clears the flag.
    _stopped = true;
    release();
}

void ClickStraight::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    retain();
    unscher();
    unschedule(ENGINE_SEL_SCHEDULE(BaseButton::addTimeCallBack));
    // The lock is freed before the debounce test, so a release that comes too soon still lets
    // other buttons be pressed.
    releaseTouchLock();
    stopAllActions();
    runAction(engine::ScaleTo::create(kReleaseTime, _baseScale));
    const int64_t now = engine::clock::nowMillis();
    // Negative when the clock was set back: also too soon.
    if (_lastClickTime != 0 && now - _lastClickTime < kDebounceMillis) {
        release();
        return;
    }
    _lastClickTime = now;
    // A quick tap without any tick therefore reports 1.
    ++_count;
    if (_end && isTouchInside(touch) && _isEnd && !_stopped) {
        callListener(_end, TouchReleased);
        playEffect();
    }
    _count = 0;
    // Undoes setIsEnd(false), which thus silences one accepted release and no more.
    _isEnd = true;
    _holdEnded = true;
    _stopped = false;
    release();
}
