// OperationInfoLayer: the bubble under a resource counter of the town's heads-up display, closed by any touch.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Event;
class Touch;
}

/** The resource the bubble explains: 1 food, 2 gold coins, any other value hearts. */
using OperationType = int;
enum : OperationType { OperationTypeFood = 1, OperationTypeGcoin = 2, OperationTypeHeart = 3 };

/**
 * For food and coins: the working pets of the highest-level factory, the pets' production value
 * and the summed speed of every factory of the kind in the player's own account (myAccount;
 * without it all three are 0); for hearts a short text. Its size is its content size. It takes
 * every touch that begins while it is shown and removes itself when that touch ends or is
 * cancelled. Main thread only.
 */
class OperationInfoLayer : public engine::Node {
public:
    /** A new autoreleased bubble, or null when its set-up fails. */
    static OperationInfoLayer* createOperationInfoLayer(OperationType type);

    using engine::Node::init;
    virtual bool init(OperationType type);
    /** The info button in the top right corner that opens that help-desk page and closes the bubble. */
    void addForHelpShift(int faqId);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    /** The touch, in the bubble's own space, lies in the rectangle at the bubble's position with its size. */
    bool isTouchInside(const engine::Touch* touch) const;


protected:
    OperationInfoLayer() = default;
};
