// The platform's touch entries: the registry of active touches and the events made from them.
#include "platform/TouchEntries.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <utility>

namespace engine::platform {
namespace {

// Turns raw touch ids and view points into touch events, keeping one shared list of the touches
// that are down. The four phase entries funnel into one routine, which matches ids to listed
// touches, updates their points and dispatches a single event for the whole batch. A begin adds to
// the list; an end or cancel removes from it before handlers run. The list is shared without a
// lock, so calls must stay on the main thread.
enum class Phase { Begin, Move, End, Cancel };

/** Active touches in the order they began; each holds one reference. */
std::vector<Touch*>& active() {
    static std::vector<Touch*> touches;
    return touches;
}

// The pointer is borrowed: no reference is added, so a caller that runs handlers must retain the
// touch or hold the list's reference.
Touch* find(int id) {
    for (Touch* touch : active())
        if (touch->getID() == id) return touch;
    return nullptr;
}

// Removes the touch without releasing it, so the list's reference passes to the caller. The
// remaining touches keep their order.
void detach(Touch* touch) {
    auto& list = active();
    list.erase(std::remove(list.begin(), list.end(), touch), list.end());
}

// The event lives on the stack, so it is valid only until dispatchEvent returns.
void dispatch(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

const char* phaseName(Phase phase) {
    switch (phase) {
    case Phase::Begin: return "touchesBegin";
    case Phase::Move: return "touchesMove";
    case Phase::End: return "touchesEnd";
    case Phase::Cancel: return "touchesCancel";
    }
    return "touches";
}

void handle(Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    assertMainThread(phaseName(phase));
    if (ids.size() != viewPoints.size())
        log("%s: %zu ids but %zu points; the extra ones are ignored", phaseName(phase), ids.size(), viewPoints.size());
    // With 3 ids and 2 points the count is 2, and the third id is never looked at.
    const std::size_t count = std::min(ids.size(), viewPoints.size());
    Director* director = Director::getInstance();

    std::vector<Touch*> touches;
    for (std::size_t i = 0; i < count; ++i) {
        const int id = ids[i];
        const Vec2 view = viewPoints[i];
        const Vec2 gl = director->convertToGL(view);
        Touch* touch = find(id);
        const bool repeated = std::find_if(touches.begin(), touches.end(),
                                           [id](const Touch* t) { return t->getID() == id; }) != touches.end();
        // An ending touch stays listed until the loop is over, so a repeated id would be found
        // again and its single reference released twice.
        if (repeated) {
            log("%s: touch id %d given twice; the later one is ignored", phaseName(phase), id);
            continue;
        }
        if (phase == Phase::Begin) {
            if (touch) {
                log("touchesBegin: touch id %d is already down; ignored", id);
                continue;
            }
            touch = new Touch();
            touch->setTouchInfo(id, view, gl);
            // The reference from new becomes the list's own, hence no retain here.
            active().push_back(touch);
        } else {
            if (!touch) {
                log("%s: touch id %d is not down; ignored", phaseName(phase), id);
                continue;
            }
            // End and cancel move the touch too, so their handlers see the final point.
            touch->moveTo(view, gl);
        }
        touches.push_back(touch);
    }

    if (phase == Phase::Begin || phase == Phase::Move) {
        // Retained for the dispatch: a handler may cancel every touch meanwhile.
        for (Touch* touch : touches) touch->retain();
        dispatch(phase == Phase::Begin ? EventTouch::EventCode::BEGAN : EventTouch::EventCode::MOVED, touches);
        // If a handler cancelled everything, the count went from 2 to 1 and this release destroys
        // the touch.
        for (Touch* touch : touches) touch->release();
        return;
    }
    // Ending touches leave the registry first, so a handler that cancels all touches
    // does not end them twice; the registry's reference is given up after the dispatch.
    for (Touch* touch : touches) detach(touch);
    dispatch(phase == Phase::End ? EventTouch::EventCode::ENDED : EventTouch::EventCode::CANCELLED, touches);
    for (Touch* touch : touches) touch->release();
}

} // namespace

void touchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    handle(Phase::Begin, ids, viewPoints);
}

void touchesMove(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    handle(Phase::Move, ids, viewPoints);
}

void touchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    handle(Phase::End, ids, viewPoints);
}

void touchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    handle(Phase::Cancel, ids, viewPoints);
}

void cancelAllTouches() {
    assertMainThread("cancelAllTouches");
    std::vector<Touch*> touches;
    // Emptying the list first means handlers find no active touch, and one begun during the
    // dispatch joins the new list and survives.
    touches.swap(active());
    dispatch(EventTouch::EventCode::CANCELLED, touches);
    for (Touch* touch : touches) touch->release();
}

void dropAllTouches() {
    std::vector<Touch*> touches;
    touches.swap(active());
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (Touch* touch : touches) {
        // Must come before the release, which may destroy the touch.
        dispatcher->forgetTouch(touch);
        touch->release();
    }
}

Touch* getActiveTouch(int id) { return find(id); }

std::vector<int> getActiveTouchIds() {
    std::vector<int> ids;
    for (const Touch* touch : active()) ids.push_back(touch->getID());
    return ids;
}

} // namespace engine::platform
