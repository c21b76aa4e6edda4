// Actions made of actions: Sequence, Spawn, Repeat and RepeatForever.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Vector.h"

#include <cstddef>
#include <type_traits>

namespace engine {

/**
 * Base of the composites. Time is fed to the parts; the time one part has left over at its end
 * goes to the next part (or round) within the same step. A composite stops going on within a
 * step once it is stopped, or once a part has taken its node off the running scene or paused
 * it; the rest waits for a later step. Wrapped in an ease, update(t) feeds the time up to
 * t × duration (forwards only).
 */
class ActionComposite : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    double getOvershoot() const override { return isDone() ? _overshoot : 0.0; }

protected:
    ActionComposite() = default;
    virtual void feed(double dt) = 0;
    /**
     * Steps `part` by `remaining` seconds, starting it first when `started` is false. True when
     * the part ended: it is stopped, `started` is false again and `remaining` holds its
     * overshoot. False while it runs on, or when this action was stopped during the step.
     */
    bool runPart(FiniteTimeAction* part, bool& started, double& remaining);

    double _fed = 0.0;
    double _overshoot = 0.0;
};

namespace detail {
template <class T>
constexpr bool isActionPart = std::is_null_pointer_v<T> ||
                              (std::is_pointer_v<T> && std::is_base_of_v<FiniteTimeAction, std::remove_pointer_t<T>>);
inline void appendPart(Vector<FiniteTimeAction*>& parts, FiniteTimeAction* part) { parts.pushBack(part); }
inline void appendPart(Vector<FiniteTimeAction*>&, std::nullptr_t) {}
} // namespace detail

/**
 * The parts one after another; duration = the sum. Each part starts when the one before ends,
 * from the node's state at that moment; instant parts whose turn comes within a step fire in
 * order in that step. Null parts (and a trailing nullptr) are left out; no parts at all makes
 * an action that ends at its first step. Retains its parts.
 */
class Sequence : public ActionComposite {
public:
    template <class... Parts>
        requires(sizeof...(Parts) > 0 && (detail::isActionPart<Parts> && ...))
    static Sequence* create(Parts... parts) {
        Vector<FiniteTimeAction*> list;
        (detail::appendPart(list, parts), ...);
        return create(list);
    }
    static Sequence* create(const Vector<FiniteTimeAction*>& parts);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;

protected:
    void feed(double dt) override;

    Vector<FiniteTimeAction*> _parts;
    ssize_t _current = 0;
    bool _partStarted = false;
};

/**
 * The parts together, all started at the Spawn's first step; duration = the longest; a
 * shorter part ends at its own time. Null parts are left out. Retains its parts.
 */
class Spawn : public ActionComposite {
public:
    template <class... Parts>
        requires(sizeof...(Parts) > 0 && (detail::isActionPart<Parts> && ...))
    static Spawn* create(Parts... parts) {
        Vector<FiniteTimeAction*> list;
        (detail::appendPart(list, parts), ...);
        return create(list);
    }
    static Spawn* create(const Vector<FiniteTimeAction*>& parts);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;

protected:
    void feed(double dt) override;

    Vector<FiniteTimeAction*> _parts;
    std::vector<bool> _partDone;
};

/** `times` rounds of the inner action, each restarted from the node's state; the time left
 *  over at the end of a round goes into the next. Duration = inner × times. Null inner gives
 *  null. Retains the inner action. */
class Repeat : public ActionComposite {
public:
    static Repeat* create(FiniteTimeAction* inner, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

protected:
    void feed(double dt) override;

    FiniteTimeAction* _inner = nullptr;
    unsigned _times = 1;
    unsigned _round = 0;
    bool _innerStarted = false;
};

/** Endless rounds, carrying the time left over; never done. An inner action without duration
 *  runs one round per step. Null inner gives null. Retains the inner action. */
class RepeatForever : public ActionComposite {
public:
    static RepeatForever* create(FiniteTimeAction* inner);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

protected:
    void feed(double dt) override;

    FiniteTimeAction* _inner = nullptr;
    bool _innerStarted = false;
};

} // namespace engine
