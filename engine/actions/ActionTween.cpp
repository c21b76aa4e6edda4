// ActionTween: drives a named value of any node that implements ActionTweenDelegate.
#include "engine/actions/ActionTween.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// Interpolates a float linearly over the action's duration and passes each value to the target
// through its ActionTweenDelegate interface, which is looked up at each start and used by the
// updates that follow.
ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    auto* tween = new ActionTween();
    tween->setDuration(duration);
    tween->_key = key;
    tween->_from = from;
    tween->_to = to;
    tween->autorelease();
    return tween;
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _delegate = dynamic_cast<ActionTweenDelegate*>(target);
    if (!_delegate) log("ActionTween: target is not an ActionTweenDelegate; key \"%s\" not animated", _key.c_str());
}

void ActionTween::update(float t) {
    if (!_delegate) return;
    // At t >= 1 the stored _to is passed as is, because _from + (_to - _from) can round to a
    // slightly different float.
    _delegate->updateTweenAction(t >= 1.f ? _to : _from + (_to - _from) * t, _key);
}

} // namespace engine
