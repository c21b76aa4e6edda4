// Frame animation: Animation (a list of sprite frames with a delay) and the Animate action.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Vector.h"

namespace engine {

class Sprite;
class SpriteFrame;

/** Sprite frames shown one after another, `delayPerUnit` seconds each, `loops` times. */
class Animation : public Ref {
public:
    /** Autoreleased; retains the frames. Null frames are left out. */
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame) { _frames.pushBack(frame); }
    const Vector<SpriteFrame*>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay > 0.f ? delay : 0.f; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    /** Whether the sprite gets back the frame it showed before, when the animation ends or stops. */
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    /** One loop: frames × delay. */
    float getDuration() const { return static_cast<float>(_frames.size()) * _delayPerUnit; }

private:
    Animation() = default;

    Vector<SpriteFrame*> _frames;
    float _delayPerUnit = 0.f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

/**
 * Plays an Animation on a Sprite: duration = frames × delay × loops; at time τ it shows frame
 * ⌊τ / delay⌋ mod n, and the last frame at the end (or the original frame again when the
 * animation restores it). A target that is not a Sprite, or an empty animation, shows nothing.
 */
class Animate : public ActionInterval {
public:
    /** Null animation gives null. Retains the animation. */
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return _animation; }

protected:
    Animation* _animation = nullptr;
    Sprite* _sprite = nullptr;
    SpriteFrame* _originalFrame = nullptr;
    long long _shown = -1;
};

} // namespace engine
