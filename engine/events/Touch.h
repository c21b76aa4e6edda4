// Touch: one finger's state from began to ended, in GL and in view coordinates.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

/**
 * One object lives per active touch id, from began to ended or cancelled, so game code may
 * keep the pointer between the events of one touch (retain it to keep it longer). GL points
 * have their origin bottom left in design points; view points have their origin top left in
 * frame pixels. The platform's touch entries create and update touches; main thread only.
 */
class Touch : public Ref {
public:
    Touch() = default;

    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _previousPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    /** getLocation() − getPreviousLocation(). */
    Vec2 getDelta() const { return _point - _previousPoint; }
    Vec2 getLocationInView() const { return _viewPoint; }
    Vec2 getPreviousLocationInView() const { return _previousViewPoint; }
    Vec2 getStartLocationInView() const { return _startViewPoint; }

    /** The first position of a touch: start, previous and current all become it. */
    void setTouchInfo(int id, const Vec2& viewPoint, const Vec2& glPoint);
    /** A later position: the current one becomes the previous one. */
    void moveTo(const Vec2& viewPoint, const Vec2& glPoint);

private:
    int _id = 0;
    Vec2 _point, _previousPoint, _startPoint;
    Vec2 _viewPoint, _previousViewPoint, _startViewPoint;
};

} // namespace engine
