// Easing wrappers that reshape an inner action's progress.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

/** Runs the inner action over the same duration with progress f(t) = 0 at t = 0, otherwise
 *  2^(10(t − 1)), so f(1) = 1. Null inner gives null. Retains the inner action. */
class EaseExponentialIn : public ActionInterval {
public:
    static EaseExponentialIn* create(ActionInterval* inner);
    ~EaseExponentialIn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner; }

    /** The easing curve itself. */
    static float ease(float t);

protected:
    ActionInterval* _inner = nullptr;
};

} // namespace engine
