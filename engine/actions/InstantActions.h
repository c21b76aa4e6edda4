// Instant actions: callbacks, showing, hiding and removing the node.
#pragma once

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

/** A member callback taking the action's node. */
using SEL_CallFuncN = void (Ref::*)(Node*);
#define ENGINE_SEL_CALLFUNC_N(member) static_cast<::engine::SEL_CallFuncN>(&member)

/**
 * Instant actions do their work at their first step, which for an action run alone is the
 * next scheduler pass, never inside runAction. Factories return autoreleased actions.
 */

/** Calls a function. The (target, selector) form retains the target until the action is
 *  destroyed, so an object kept alive only by its pending callback is still there. */
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    /** A null target or selector makes an action that does nothing. */
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    ~CallFunc() override;
    void update(float t) override;

protected:
    std::function<void()> _fn;
    Ref* _selectorTarget = nullptr;
    SEL_CallFunc _selector = nullptr;
};

/** Calls a function with the action's node; the selector form retains its target as CallFunc. */
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    ~CallFuncN() override;
    void update(float t) override;

protected:
    std::function<void(Node*)> _fn;
    Ref* _selectorTarget = nullptr;
    SEL_CallFuncN _selector = nullptr;
};

/** setVisible(false). */
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

/** setVisible(true). */
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

/** Removes the node from its parent, with clean-up by default (which stops this action). */
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

protected:
    bool _cleanup = true;
};

} // namespace engine
