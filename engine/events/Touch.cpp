// Touch: one finger's state from began to ended, in GL and in view coordinates.
#include "engine/events/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& viewPoint, const Vec2& glPoint) {
    _id = id;
    _point = _previousPoint = _startPoint = glPoint;
    _viewPoint = _previousViewPoint = _startViewPoint = viewPoint;
}

void Touch::moveTo(const Vec2& viewPoint, const Vec2& glPoint) {
    _previousPoint = _point;
    _previousViewPoint = _viewPoint;
    _point = glPoint;
    _viewPoint = viewPoint;
}

} // namespace engine
