// CollectAnimation: the burst of spinning food or coin icons thrown out of a building when it is collected.
#include "Scene/Town/CollectAnimation.h"

#include <string>

#include "Foundation/ScaleFactor.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

constexpr float kFoodSpread = 100.f;
constexpr float kCoinSpread = 90.f;
constexpr float kDrop = 50.f;
constexpr float kFrameSeconds = 0.05f;
constexpr float kFadeSeconds = 0.4f;
constexpr float kLift = 75.f;
constexpr float kRange = 175.f;
constexpr float kHighLift = 175.f;
constexpr float kHighRange = 140.f;

/** n device units cut to a whole number. */
float whole(float n) {
    // The cut is toward zero, so 87.9 becomes 87. Callers double or sum the result afterwards,
    // which keeps those ranges whole numbers.
    return static_cast<float>(static_cast<int>(ScaleFactor::getIphoneIpadValue(n)));
}

/** lrand48() mod n; 0 when n is below 1. */
long randomBelow(long n) {
    // The guard keeps the modulo from dividing by zero when a range has been cut down to 0.
    return n > 0 ? engine::rand48::lrand48() % n : 0;
}

/** The stem followed by the index and ".png". */
std::string frameName(const char* stem, int index) {
    return std::string(stem) + std::to_string(index) + ".png";
}

}  // namespace

CollectAnimation* CollectAnimation::createCollectAnimation() {
    // Both sheets go into the shared frame cache first, because burst looks its pictures up there
    // by frame name alone.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kUiSheet);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kParticleSheet);
    auto* node = new CollectAnimation();
    if (node->init()) {
        // The caller gets no reference of its own: the node must be added to a parent or retained
        // before the autorelease pool is next emptied.
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool CollectAnimation::init() {
    return engine::Node::init();
}

void CollectAnimation::addCollectFoodAnimation(int count, const engine::Vec2& start) {
    burst(count, start, "particle_foodcollect_", 11, kFoodSpread);
}

void CollectAnimation::addCollectCoinAnimation(int count, const engine::Vec2& start) {
    burst(count, start, "particle_coincollect_", 10, kCoinSpread);
}

// Frame 0 is the still picture and frames 1 to lastFrame are the loop, so food repeats every 11 *
// 0.05 = 0.55 s and coins every 0.5 s. A count of 0 or less adds nothing.
void CollectAnimation::burst(int count, const engine::Vec2& start, const char* pattern, int lastFrame,
                             float spreadUnits) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName(pattern, 0));
        // An empty sprite stands in for a missing picture, so the icon still flies and is removed
        // like the others.
        if (sprite == nullptr) sprite = engine::Sprite::create();
        if (sprite == nullptr) continue;
        sprite->setRotation(static_cast<float>(randomBelow(360)));
        engine::Vector<engine::SpriteFrame*> frames;
        for (int f = 1; f <= lastFrame; ++f) {
            if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(frameName(pattern, f))) frames.pushBack(frame);
        }
        // With no frames found the icon keeps its still picture instead of repeating an empty
        // animation.
        if (frames.size() > 0) {
            sprite->runAction(engine::RepeatForever::create(
                engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, kFrameSeconds))));
        }
        sprite->setPosition(start);
        addChild(sprite);
        const float spread = whole(spreadUnits);
        const float drop = whole(kDrop);
        // Gives 1.00 to 1.49 s, so icons thrown together land at different moments.
        const float duration = 1.f + static_cast<float>(randomBelow(50)) / 100.f;
        // With a spread of 100, a drop of 50 and a start of (300, 200), x falls in 200 to 399 and
        // y in 151 to 200: to either side, never above the start.
        const engine::Vec2 end(start.x - spread + static_cast<float>(randomBelow(static_cast<long>(2 * spread))),
                               static_cast<float>(static_cast<int>(start.y - static_cast<float>(randomBelow(static_cast<long>(drop))))));
        // With notify false, icons of a burst land without telling the delegate.
        moveWithParabola(sprite, start, end, duration, false, false);
    }
}

// The sprite should already be a child of this node, since the landing callback holds a plain
// pointer to this node.
void CollectAnimation::moveWithParabola(engine::Sprite* sprite, const engine::Vec2& start, const engine::Vec2& end,
                                        float duration, bool high, bool notify) {
    if (sprite == nullptr) return;
    const float lift = whole(high ? kHighLift : kLift);
    const float range = whole(high ? kHighRange : kRange);
    engine::BezierConfig curve;
    curve.controlPoint1 = start;
    // The bend sits above the midpoint of the path; unscaled and with high false, that is 75 to
    // 249 units up.
    curve.controlPoint2 = engine::Vec2((start.x + end.x) / 2,
                                       (start.y + end.y) / 2 + lift + static_cast<float>(randomBelow(static_cast<long>(range))));
    curve.endPosition =
        engine::Vec2(end.x, end.y + static_cast<float>(static_cast<int>(sprite->getContentSize().height / 2)));
    // Fade and flight run side by side and end together: a 1.2 s flight waits 0.8 s, then fades
    // for 0.4 s. A flight shorter than the fade starts fading at once and is removed before the
    // fade completes.
    const float wait = duration > kFadeSeconds ? duration - kFadeSeconds : 0.f;
    sprite->runAction(engine::Spawn::create(engine::Sequence::create(engine::DelayTime::create(wait),
                                                                     engine::FadeOut::create(kFadeSeconds)),
                                            engine::Sequence::create(engine::BezierTo::create(duration, curve),
                                                                     engine::CallFuncN::create([this, notify](engine::Node* n) {
                                                                         // Removal comes before the notice, so the delegate
                                                                         // finds the landed icon already gone.
                                                                         removeSprite(n);
                                                                         if (notify) finishAnimationAction();
                                                                     }))));
}

void CollectAnimation::removeSprite(engine::Node* sender) {
    if (sender != nullptr) sender->removeFromParentAndCleanup(true);
}

void CollectAnimation::finishAnimationAction() {
    // The delegate is a plain pointer that is not retained, so its owner must clear it before the
    // delegate is destroyed.
    if (_delegate != nullptr) _delegate->finishAnimation(this);
}

void CollectAnimation::craetAnimationAction() {
    if (_delegate != nullptr) _delegate->createAnimation(this);
}
