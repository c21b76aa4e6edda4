// Timed actions on one node: moves, Bézier path, scale, rotation, opacity, colour, blinking, delay.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

/**
 * Every factory returns a new autoreleased action; a negative duration counts as 0. Start
 * values are read from the node at the action's first step.
 */

/** position = start + (p − start)·t */
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _start;
    Vec2 _end;
};

/** Moves by δ·(t − t_prev) each step, so it adds up with other moves of the same node. */
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

/** Two control points and the end point of a cubic Bézier curve, in the parent's space. */
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

/** position = (1−t)³·P0 + 3(1−t)²t·c1 + 3(1−t)t²·c2 + t³·end, with P0 the start position. */
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig _config;
    Vec2 _start;
};

/** scale = start + (target − start)·t per axis. */
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _startX = 1.f, _startY = 1.f;
    float _endX = 1.f, _endY = 1.f;
};

/** ScaleTo towards start × factor on both axes. */
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    void startWithTarget(Node* target) override;

protected:
    float _factor = 1.f;
};

/** rotation = start + degrees·t (degrees clockwise). */
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _start = 0.f;
    float _delta = 0.f;
};

/** rotation = start + Δ·t, with Δ = (degrees − start) brought into [−180, 180): the short way. */
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _to = 0.f;
    float _start = 0.f;
    float _delta = 0.f;
};

/** opacity = from + (to − from)·t, truncated to a byte; from is the node's opacity at start. */
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _from = 255;
    uint8_t _to = 255;
};

/** FadeTo 255. */
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

/** FadeTo 0. */
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

/** Each channel = from + (to − from)·t, truncated; from is the node's colour at start. */
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B _from;
    Color3B _to;
};

/** Visible while frac(t·times) ≥ 0.5; the visibility the node had at start comes back when
 *  the blink ends or is stopped. */
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    int _times = 1;
    bool _originalVisible = true;
};

/** Waits. */
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

} // namespace engine
