// Node's action operations, which hand over to the director's ActionManager.
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Forwards a node's action calls to the ActionManager of the director, passing the node itself as
// the target. The manager is looked up at each call and not cached.
ActionManager* manager() { return Director::getInstance()->getActionManager(); }
} // namespace

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    manager()->addAction(action, this);
    // Handed back so the caller can keep the pointer for stopAction.
    return action;
}

void Node::stopAction(Action* action) {
    // Null is ignored without a log line, unlike in runAction.
    if (action) manager()->removeActionFromTarget(action, this);
}

void Node::stopActionByTag(int tag) { manager()->removeActionByTag(tag, this); }

void Node::stopAllActions() { manager()->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) { return manager()->getActionByTag(tag, this); }

ssize_t Node::getNumberOfRunningActions() const { return manager()->getNumberOfRunningActionsInTarget(this); }

} // namespace engine
