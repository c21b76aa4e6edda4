// ActionTween: drives a named value of any node that implements ActionTweenDelegate.
#pragma once

#include "engine/actions/Action.h"

#include <string>

namespace engine {

/** Implemented by nodes whose custom values an ActionTween animates. */
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

/** Calls updateTweenAction(from + (to − from)·t, key) on the target at every step, t = 1
 *  included. A target that is not an ActionTweenDelegate is left alone (logged once at start). */
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::string _key;
    float _from = 0.f;
    float _to = 0.f;
    ActionTweenDelegate* _delegate = nullptr;
};

} // namespace engine
