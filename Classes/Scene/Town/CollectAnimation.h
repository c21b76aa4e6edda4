// CollectAnimation: the burst of spinning food or coin icons thrown out of a building when it is collected.
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class CollectAnimation;

/** Told about bursts; both operations do nothing unless overridden. */
class CollectAnimationDelegate {
public:
    virtual ~CollectAnimationDelegate() = default;
    virtual void finishAnimation(CollectAnimation*) {}
    virtual void createAnimation(CollectAnimation*) {}
};

/**
 * The node the icons of a burst are added to. Each icon flies a Bézier curve, fades out in its
 * last 0.4 s and removes itself when it lands. Missing frames leave that icon without a picture;
 * nothing fails.
 */
class CollectAnimation : public engine::Node {
public:
    static constexpr const char* kUiSheet = "res/ui/ui-all.plist";
    static constexpr const char* kParticleSheet = "res/all/particle_rescollect.plist";

    /** Loads the two sheets, then a new autoreleased node; none when set-up fails. */
    static CollectAnimation* createCollectAnimation();

    bool init() override;

    void addCollectFoodAnimation(int count, const engine::Vec2& start);
    void addCollectCoinAnimation(int count, const engine::Vec2& start);
    void moveWithParabola(engine::Sprite* sprite, const engine::Vec2& start, const engine::Vec2& end, float duration,
                          bool high, bool notify);
    void removeSprite(engine::Node* sender);
    void finishAnimationAction();
    void craetAnimationAction();

    CollectAnimationDelegate* getDelegate() const { return _delegate; }
    void setDelegate(CollectAnimationDelegate* delegate) { _delegate = delegate; }

protected:
    CollectAnimation() = default;
    ~CollectAnimation() override = default;

private:
    void burst(int count, const engine::Vec2& start, const char* framePattern, int lastFrame, float spread);

    CollectAnimationDelegate* _delegate = nullptr;
};
