// The platform's touch entries: touches from the view, turned into touch events for the dispatcher.
#pragma once

#include "engine/base/Types.h"

#include <vector>

namespace engine {
class Touch;
}

namespace engine::platform {

/**
 * Each entry takes touch ids and their points in view coordinates (frame pixels, origin top
 * left), converts the points to GL space through the director's view, and dispatches one touch
 * event with the touches concerned, in the order given. One Touch object lives per active id,
 * from began to ended or cancelled. Ids that make no sense for the phase (a began for an id
 * already down, a move or end for one that is not) are left out of the event and logged; an
 * event with no touch left is not dispatched. When `ids` and `viewPoints` differ in length the
 * extra entries of the longer list are ignored (logged). Main thread only.
 */
void touchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
void touchesMove(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
void touchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
void touchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);

/** Cancels every active touch in one cancelled event, at its last point (the application
 *  going to the background). Nothing is dispatched when no touch is down. */
void cancelAllTouches();

/** Forgets every active touch without dispatching anything (the test harness between tests). */
void dropAllTouches();

/** The active touch of the id, or null. */
Touch* getActiveTouch(int id);
/** The ids down now, in the order they began. */
std::vector<int> getActiveTouchIds();

} // namespace engine::platform
