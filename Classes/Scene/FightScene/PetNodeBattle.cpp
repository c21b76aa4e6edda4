// PetNode in a battle: notices, the two cool-down clocks, sequence follow-ups, floating texts, the reserve's entry and the tutorial hand.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "Foundation/ScaleFactor.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/FightSceneDelegate.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/SceneFileFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

// Lower limit for the divisor in stepClock: a cool-down of 0 ms makes the clock full at its first
// step with any real frame time instead of dividing by zero.
constexpr float kMinDuration = 1.1920929e-7f;
constexpr double kAttackRestartInterval = 0.1;
// Slack for rounding when frame times are summed: a sum of 0.0999999 s still counts as a full step
// of 0.1 s.
constexpr double kStepEpsilon = 1e-6;
constexpr float kTextRise = 30.f;
constexpr float kTextRiseTime = 0.3f;
constexpr float kTextFadeTime = 0.7f;
constexpr const char* kHandFrame = "icon_tutorial_hand.png";
constexpr float kHandSide = 120.f;
constexpr float kHandLift = 24.f;
constexpr float kEnemyHandOffsetX = 60.f;
constexpr float kEnemyHandRotation = 45.f;
constexpr float kHandBobTime = 0.3f;
constexpr float kHandSquashTime = 0.1f;
constexpr float kHandSquash = 0.8f;
constexpr float kHandLifetime = 10.f;

/** One step of a clock: counts the time and returns the new percentage (see CoolDownMask). */
float stepClock(CoolDownMask& m, float dt) {
    // With a duration of 2 s and steps of 0.5 s the result runs 25, 50, 75, 100. The caller has to
    // store it in percentage, because the next step compares percentage with fraction to notice an
    // outside change. If the 25 is overwritten with 100 in between, offset grows to 75 and the
    // next step returns 125, so callers test for 100 or more.
    m.elapsed += dt;
    const float x = std::clamp(m.elapsed / std::max(m.duration, kMinDuration), 0.f, 1.f);
    // Non-zero only when someone changed the percentage since the last step: that change holds.
    m.offset -= m.fraction * 100.f - m.percentage;
    const float p = m.offset + x * 100.f;
    m.fraction = p / 100.f;
    return p;
}

template <class F>
engine::SEL_CallFunc notice(F f) {
    // The cast turns a PetNode method into a pointer to a base-class method. C++ allows the call
    // only on an object that really is a PetNode, which is why the method is registered together
    // with this.
    return static_cast<engine::SEL_CallFunc>(f);
}

} // namespace

// --- notices ------------------------------------------------------------------------------

void PetNode::registerNotice() {
    // The registrations hold until die() takes this node out of the notice centre.
    FightManager* manager = FightManager::getInstance();
    manager->noticeCenterRegister(RegisterTypeStart, this, notice(&PetNode::noticeStartGame));
    manager->noticeCenterRegister(RegisterTypePause, this, notice(&PetNode::noticePauseGame));
    manager->noticeCenterRegister(RegisterTypeResume, this, notice(&PetNode::noticeResumeGame));
}

// Lifts the pause of the engine node but leaves _paused set. A clock scheduled right after it
// during a pause is therefore called, yet returns without counting until resumePetNode clears the
// flag.
void PetNode::liftEnginePause() {
    if (_paused) engine::Node::resume();
}

void PetNode::noticeStartGame() {
    if (_pet == nullptr) return;
    // The clock starts from zero, and the pet's milliseconds become seconds to match dt: 1500
    // gives 1.5.
    _attackMask = {};
    _attackMask.duration = static_cast<float>(_pet->getAttackCDTime()) / 1000.f;
    liftEnginePause();
    // A step of 0 lets the first cool-down move with each frame; the 0.1 s steps begin when an
    // attack animation has ended.
    _attackStep = 0.0;
    schedule(static_cast<engine::SEL_SCHEDULE>(&PetNode::updateAttack));
    updatePercentage();
}

// Starts the skill clock from zero, also dropping an offset left by an earlier change of the
// percentage. stepMask unschedules itself when full, so a new cool-down has to begin here.
void PetNode::updatePercentage() {
    if (_pet == nullptr) return;
    _skillMask = {};
    _skillMask.duration = static_cast<float>(_pet->getSkillCDTime()) / 1000.f;
    liftEnginePause();
    schedule(static_cast<engine::SEL_SCHEDULE>(&PetNode::stepMask));
}

void PetNode::noticePauseGame() { pausePetNode(); }

void PetNode::noticeResumeGame() { resumePetNode(); }

void PetNode::pausePetNode() {
    // A node outside the running scene ignores both pausing and resuming, so _paused keeps its
    // former value there.
    if (!isRunning()) return;
    _paused = true;
    engine::Node::pause();
    if (_animationManager != nullptr) _animationManager->pause();
    // The entry effect is a child of this node's parent, not of this node, so it and its animation
    // manager have to be stopped separately.
    if (_appearEffect != nullptr) {
        _appearEffect->pause();
        if (auto* m = dynamic_cast<engine::AnimationManager*>(_appearEffect->getUserObject())) m->pause();
    }
}

void PetNode::resumePetNode() {
    if (!isRunning()) return;
    _paused = false;
    engine::Node::resume();
    if (_animationManager != nullptr) _animationManager->resume();
    if (_appearEffect != nullptr) {
        _appearEffect->resume();
        if (auto* m = dynamic_cast<engine::AnimationManager*>(_appearEffect->getUserObject())) m->resume();
    }
}

// --- clocks -------------------------------------------------------------------------------

void PetNode::updateAttack(float dt) {
    // Returning before the time is counted keeps the clock where it stood; time spent stopped is
    // not caught up later.
    if (_pet == nullptr || _isStopCD || _pet->getRoleState() == RoleStateDead || _normalAttackCDPause || _paused) {
        return;
    }
    if (_attackStep > 0.0) {
        // Phase decides when a step is due, pending holds the time not yet given to the clock.
        // With frames of 0.04 s the third one reaches 0.12: the clock gets 0.12 and phase keeps
        // 0.02, so the next step is due after two more frames, with 0.08.
        _attackStepPhase += dt;
        _attackStepPending += dt;
        if (_attackStepPhase + kStepEpsilon < _attackStep) return;
        dt = static_cast<float>(_attackStepPending);
        _attackStepPending = 0.0;
        _attackStepPhase -= _attackStep;
        // After a long frame, say 0.35 s, phase would still hold 0.25 although the clock has
        // already been given all of that time. Dropping the rest keeps the following frames from
        // each firing a step at once.
        if (_attackStepPhase + kStepEpsilon >= _attackStep) _attackStepPhase = 0.0;
    }
    const float p = stepClock(_attackMask, dt);
    _attackMask.percentage = p;
    // Despite its name this value is the percentage, cut to a whole number; PetNodeInfo::updateHp
    // shows it directly on the attack ring.
    _pet->setNowAttackCDTime(static_cast<int>(p));
    if (p >= 100.f) {
        // Only the duration survives the reset, so the next run starts empty with the same length.
        // The clock then rests while the pet waits in the queue and attacks, until
        // onCompletedEvent sees the attack animation end and schedules it again.
        const float duration = _attackMask.duration;
        _attackMask = {};
        _attackMask.duration = duration;
        FightManager::getInstance()->addPetNodeToAttackQueue(this);
        unschedule(static_cast<engine::SEL_SCHEDULE>(&PetNode::updateAttack));
    }
}

void PetNode::stepMask(float dt) {
    FightManager* manager = FightManager::getInstance();
    if (_pet == nullptr || manager->getGameOver() || manager->getPauseGame() ||
        _pet->getRoleState() == RoleStateDead || _skillAttackCDPause || _paused) {
        return;
    }
    const float p = stepClock(_skillMask, dt);
    if (p >= 100.f) {
        // Stored as exactly 100 even if the step went past it; update() tests this value to fire
        // the skill later, should auto fire be switched on after the clock has stopped.
        _skillMask.percentage = 100.f;
        unschedule(static_cast<engine::SEL_SCHEDULE>(&PetNode::stepMask));
        if (isEnemy()) {
            setSkillok(true);
        } else if (manager->getAutoFire()) {
            setSkillok(true);
            manager->resetFightItemButton(_pet->getId());
            // The button has just been reset, so the percentage update at the end must not fill it
            // again.
            return;
        }
    } else {
        _skillMask.percentage = p;
    }
    manager->updateFightItemButtonPercent(_pet->getId(), _skillMask.fraction);
}

void PetNode::setSkillok(bool ok) {
    _skillOK = ok;
    // Each call with true queues the pet, so update() checks _skillOK first; otherwise it would
    // queue the pet again in each frame.
    if (ok) FightManager::getInstance()->addPetNodeToSkillAttackQueue(this);
}

void PetNode::setSkillReady() {
    // If the clock is still running, stepClock takes this over as an outside change: from 40 the
    // offset grows by 60, and the next step that counts ends the clock.
    _skillMask.percentage = 100.f;
    setSkillok(true);
}

void PetNode::update(float /*dt*/) {
    if (_pet == nullptr || isEnemy()) return;
    FightManager* manager = FightManager::getInstance();
    // Covers a skill that became full while auto fire was off. A skill still playing holds it
    // back.
    if (_skillMask.percentage >= 100.f && manager->getAutoFire() && !_isSkilling) {
        if (!_skillOK) setSkillok(true);
        manager->resetFightItemButton(_pet->getId());
    }
}

// --- sequences ------------------------------------------------------------------------------

void PetNode::playSkillAttack(const std::string& name) {
    if (_pet != nullptr) FightManager::getInstance()->resetFightItemButton(_pet->getId());
    _attackTarget = nullptr;
    // Set before the animation starts, since onFrameEvent and onCompletedEvent pass events to the
    // delegate only while it is true.
    _isSkilling = true;
    playByName(name + (isEnemy() ? "_rb" : "_rt"));
    _skillOK = false;
    // Emptied so that update() does not find a full skill and queue it once more; the clock itself
    // is not started here.
    _skillMask.percentage = 0.f;
}

void PetNode::onCompletedEvent(engine::Node* sender, const std::string& name) {
    if (_pet == nullptr) return;
    // The listener or the delegate may drop the last outside reference to this node. The extra one
    // keeps the members usable until the release at the end.
    retain();
    if (_completedListener) {
        // A copy is called because the listener may replace or clear _completedListener while it
        // is still running.
        const CompletedListener listener = _completedListener;
        listener(sender, name, 0);
    }
    // Compared as views: their lengths differ first, so most tests end there (every
    // animation of every pet ends here).
    const std::string_view ended = name;
    if (_isAutoRemoveListener && (ended == "beattack_rt" || ended == "beattack_rb")) {
        _completedListener = nullptr;
        _isAutoRemoveListener = false;
    }
    // The idle animation is started before the delegate is told, so an animation the delegate
    // starts is not replaced by idle. The suffix is kept, _rt or _rb, so the pet goes on facing
    // the same way.
    if (ended == "beattack_rt" || ended == "skill_rt" || ended == "cheer_rt") {
        playByName("idle_rt");
    } else if (ended == "beattack_rb" || ended == "skill_rb" || ended == "cheer_rb") {
        playByName("idle_rb");
    } else if (ended == "attack_rt" || ended == "attack_rb") {
        liftEnginePause();
        // Counted every frame but moved every 0.1 s: an engine timer of 0.1 s would hand the
        // clock, at its first firing after a stop, the stopped part of that step as well.
        _attackStep = kAttackRestartInterval;
        _attackStepPhase = 0.0;
        _attackStepPending = 0.0;
        schedule(static_cast<engine::SEL_SCHEDULE>(&PetNode::updateAttack));
    }
    if (_fightDelegate != nullptr && _isSkilling) {
        // Cleared first: the delegate may start the skill's next animation from here.
        _isSkilling = false;
        _fightDelegate->skillAnimationEvent(this, name);
    }
    release();
}

void PetNode::onFrameEvent(engine::Node* sender, const std::string& name) {
    if (_pet == nullptr) return;
    retain();
    if (_frameEventListener) {
        const FrameEventListener listener = _frameEventListener;
        listener(sender, name);
    }
    // The flag stays set here, so one skill animation can report several frame events; the end of
    // the animation clears it.
    if (_fightDelegate != nullptr && _isSkilling) _fightDelegate->skillOnFrameEvent(this, name);
    release();
}

// --- floating texts ---------------------------------------------------------------------------

void PetNode::addShowText(engine::Node* text) {
    if (text == nullptr) return;
    // The queue holds plain pointers, so it needs a reference of its own until updateShowText has
    // handed the text to the node tree.
    text->retain();
    _textQueue.push_back(text);
}

void PetNode::updateShowText(float /*dt*/) {
    if (_textQueue.empty()) return;
    // One text leaves the queue per call, so texts queued together appear one after another
    // instead of on top of each other.
    engine::Node* text = _textQueue.front();
    _textQueue.pop_front();
    addChild(text, kTextZ);
    // Released after addChild, when the parent already holds the text; the other way round it
    // could be freed first.
    text->release();
    const engine::Vec2 to(text->getPositionX(), text->getPositionY() + kTextRise);
    // The text climbs 30 units in 0.3 s, fades for 0.7 s and removes itself, about one second in
    // all.
    text->runAction(engine::Sequence::create(engine::MoveTo::create(kTextRiseTime, to),
                                             engine::FadeOut::create(kTextFadeTime), engine::RemoveSelf::create()));
}

// --- a reserve coming in ------------------------------------------------------------------------

void PetNode::fillAnimation() {
    // Last step of the death sequence begun in die(). With a reserve and a usable effect,
    // petNodeDead waits for appearEffectDone; in the other cases it is called at once.
    FightManager* manager = FightManager::getInstance();
    FightPetObj* reserve = _pet != nullptr ? manager->getUnBatteObjBy(_pet->getPetNodeType()) : nullptr;
    if (reserve != nullptr) {
        reserve->setRoleState(RoleStateComing);
        engine::Node* effect = SceneFileFactory::createNode(kAppearEffectFile);
        auto* effectManager =
            effect != nullptr ? dynamic_cast<engine::AnimationManager*>(effect->getUserObject()) : nullptr;
        if (effectManager != nullptr && getParent() != nullptr) {
            // The callback keeps a plain pointer to this node, so the node has to stay alive until
            // the effect has finished.
            effectManager->setAnimationCompletedCallback(
                [this](engine::Node* root, const std::string&) { appearEffectDone(root); });
            effectManager->runAnimationsForSequenceIdTweenDuration(0, 0.f);
            effect->setPosition(getPosition());
            getParent()->addChild(effect);
            _appearEffect = effect;
            return;
        }
        // Without its effect the reserve still comes in, only unannounced.
    }
    if (FightLayer* layer = manager->getFightScene()) layer->petNodeDead(this, 0);
}

void PetNode::appearEffectDone(engine::Node* effect) {
    // Once the battle is decided no replacement is brought in.
    if (FightManager::getInstance()->checkGameOver()) return;
    if (FightLayer* layer = FightManager::getInstance()->getFightScene()) layer->petNodeDead(this, 0);
    if (auto* m = dynamic_cast<engine::AnimationManager*>(effect->getUserObject()))
        m->setAnimationCompletedCallback(nullptr);
    effect->removeFromParent();
    if (_appearEffect == effect) _appearEffect = nullptr;
}

// --- tutorial hand ---------------------------------------------------------------------------------

void PetNode::runArrowsSprite() {
    // Also cancels the timer of an earlier hand, which would otherwise take the new one away too
    // soon.
    removeArrowsSprite();
    engine::Sprite* hand = engine::Sprite::createWithSpriteFrameName(kHandFrame);
    if (hand == nullptr) return;
    const FightLayer* layer = FightManager::getInstance()->getFightScene();
    const float mapScale = (layer != nullptr && layer->getMapScale() > 0.f) ? layer->getMapScale() : 1.f;
    // Dividing by the map scale cancels the zoom: at a map scale of 0.5 the number is doubled, so
    // the hand looks equally large on the screen.
    ScaleFactor::setScaleNumber(hand, ScaleFactor::getIphoneIpadValue(kHandSide) / mapScale);
    addChild(hand, kArrowZ);
    _arrowsSprite = hand;

    const float lift = ScaleFactor::getIphoneIpadValue(kHandLift);
    // The bob uses whole units, while the resting position keeps the exact lift.
    const float v = std::trunc(lift);
    engine::Vec2 offset(0.f, v);
    if (isEnemy()) {
        const engine::Rect r = rect();
        hand->setPosition(r.origin.x + r.size.width * 0.5f + kEnemyHandOffsetX, r.origin.y + r.size.height + lift);
        hand->setRotation(kEnemyHandRotation);
        offset = {v, v};
    } else {
        const engine::Vec2 top = touchLayerTopCenter();
        hand->setPosition(top.x, top.y + lift);
    }
    // The signed x scale keeps a mirrored pet's hand unmirrored while it squashes.
    const float sx = hand->getScaleX();
    const float sy = hand->getScaleY();
    // One round takes 0.8 s. The second move undoes the first and the last scale restores the
    // height, so the hand does not drift or shrink however long it repeats.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(kHandBobTime, offset), engine::MoveBy::create(kHandBobTime, {-offset.x, -offset.y}),
        engine::ScaleTo::create(kHandSquashTime, sx, sy * kHandSquash),
        engine::ScaleTo::create(kHandSquashTime, sx, sy))));
    scheduleOnce(static_cast<engine::SEL_SCHEDULE>(&PetNode::removeArrowsSprite), kHandLifetime);
}

void PetNode::removeArrowsSprite(float /*dt*/) {
    // Cancelled even when there is no hand, so a direct call leaves no timer behind.
    unschedule(static_cast<engine::SEL_SCHEDULE>(&PetNode::removeArrowsSprite));
    if (_arrowsSprite == nullptr) return;
    _arrowsSprite->removeFromParent();
    _arrowsSprite = nullptr;
}
