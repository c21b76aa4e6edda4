// Shared fixture of the scene-file tests: a running scene, a custom node class and an owner that records what it is handed.
#pragma once

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneInterfaces.h"
#include "engine/scenefile/SceneReader.h"
#include "support/harness/EngineEnv.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::test {

/** The game's kind of custom node: takes members bound to the root and its custom properties. */
class PetNode : public Node, public SceneMemberAssigner, public SceneNodeLoadedListener {
public:
    ENGINE_CREATE_FUNC(PetNode)

    bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
        if (target != this || name != "sprite") return false;
        sprite = node;
        return true;
    }
    bool onAssignCustomProperty(Ref* /*target*/, const std::string& name, const Value& value) override {
        if (name == "refused") return false;
        custom.emplace_back(name, value);
        return true;
    }
    void onNodeLoaded(Node* node) override {
        loadedWith = node;
        childrenWhenLoaded = static_cast<int>(getChildrenCount());
    }

    Node* sprite = nullptr;
    std::vector<std::pair<std::string, Value>> custom;
    Node* loadedWith = nullptr;
    int childrenWhenLoaded = -1;
};

/** A screen that owns a scene file: takes owner members and resolves owner callbacks. */
class SceneOwner : public Ref, public SceneMemberAssigner, public SceneSelectorResolver {
public:
    SceneOwner() = default;
    bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
        if (target != this) return false;
        members.emplace_back(name, node);
        return true;
    }
    std::function<void(Node*)> resolveTimelineCallback(Ref* /*target*/, const std::string& name) override {
        resolved.push_back(name);
        if (name != "fire1") return {};
        return [this](Node* root) { fired.push_back(root); };
    }

    std::vector<std::pair<std::string, Node*>> members;
    std::vector<std::string> resolved;
    std::vector<Node*> fired;
};

class SceneFileTest : public EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frames().step();
        NodeLoaderLibrary::getInstance()->registerNodeLoader("petNode", SimpleNodeLoader<PetNode>::loader());
    }
    void TearDown() override {
        reader->release();
        owner->release();
        EngineEnv::TearDown();
    }

    Node* read(const std::string& path, Ref* by = nullptr) { return reader->readNodeGraphFromFile(path, by); }

    Scene* scene = nullptr;
    SceneOwner* owner = new SceneOwner();
    SceneReader* reader = new SceneReader(NodeLoaderLibrary::getInstance());
};

} // namespace engine::test
