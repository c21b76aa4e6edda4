// The interfaces through which a scene file hands members, custom properties and callbacks to game objects.
#pragma once

#include "engine/base/Value.h"

#include <functional>
#include <string>

namespace engine {

class Node;
class Ref;

/**
 * Implemented by roots, owners and custom nodes that take named nodes and properties from a
 * scene file. Each operation returns true when it took the offer; a refusal is logged by the
 * reader. Both default to refusing.
 */
class SceneMemberAssigner {
public:
    virtual ~SceneMemberAssigner() = default;
    /** `target` is the root or owner the member is meant for; `node` stays owned by the tree. */
    virtual bool onAssignMember(Ref* target, const std::string& name, Node* node);
    /** Called on a custom node for each entry of its `custom` object, in file order. */
    virtual bool onAssignCustomProperty(Ref* target, const std::string& name, const Value& value);
};

/** Gives the functions that timeline events aimed at the owner call, looked up at read time. */
class SceneSelectorResolver {
public:
    virtual ~SceneSelectorResolver() = default;
    /** An empty function means the owner has none of that name. Called with the file's root. */
    virtual std::function<void(Node*)> resolveTimelineCallback(Ref* target, const std::string& name);
};

/** Told once a node and all its children are built, properties and members applied. */
class SceneNodeLoadedListener {
public:
    virtual ~SceneNodeLoadedListener() = default;
    virtual void onNodeLoaded(Node* node) = 0;
};

} // namespace engine
