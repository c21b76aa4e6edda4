// Instant actions: callbacks, showing, hiding and removing the node.
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

#include <utility>

namespace engine {

namespace {
// Performs a single effect in update: calling a function or member selector, switching the
// target's visibility, or detaching the target from its parent. The create functions pass new
// actions through made, which autoreleases them, so a caller that wants to keep one must retain it
// or hand it to an owner that does.
template <class T>
T* made(T* action) {
    action->autorelease();
    return action;
}
} // namespace

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* action = made(new CallFunc());
    action->_fn = std::move(fn);
    return action;
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    auto* action = made(new CallFunc());
    // Both are needed. If either is null, nothing is stored and update does nothing.
    if (target && selector) {
        // Held until the action is destroyed, so the object outlives a delayed call. An object
        // that also retains this action forms a reference cycle.
        target->retain();
        action->_selectorTarget = target;
        action->_selector = selector;
    }
    return action;
}

CallFunc::~CallFunc() {
    if (_selectorTarget) _selectorTarget->release();
}

void CallFunc::update(float) {
    if (_selectorTarget) {
        (_selectorTarget->*_selector)();
    } else if (_fn) {
        // A copy: the callback may destroy the action that holds it.
        auto fn = _fn;
        fn();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* action = made(new CallFuncN());
    action->_fn = std::move(fn);
    return action;
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    auto* action = made(new CallFuncN());
    if (target && selector) {
        target->retain();
        action->_selectorTarget = target;
        action->_selector = selector;
    }
    return action;
}

CallFuncN::~CallFuncN() {
    if (_selectorTarget) _selectorTarget->release();
}

void CallFuncN::update(float) {
    if (_selectorTarget) {
        (_selectorTarget->*_selector)(_target);
    } else if (_fn) {
        // Copied as in CallFunc, so the function object survives even if the callback destroys
        // this action.
        auto fn = _fn;
        fn(_target);
    }
}

Hide* Hide::create() { return made(new Hide()); }

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Show* Show::create() { return made(new Show()); }

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = made(new RemoveSelf());
    action->_cleanup = cleanup;
    return action;
}

void RemoveSelf::update(float) {
    // Comes last, since the removal can release the node and this action with it.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

} // namespace engine
