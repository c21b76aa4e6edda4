// Shared fixture of the action tests: a running scene and nodes that report their destruction.
#pragma once

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"

namespace engine::test {

/** A node that sets a flag when it is destroyed. */
class TrackedNode : public Node {
public:
    static TrackedNode* create(bool* destroyed) {
        auto* node = new TrackedNode();
        node->init();
        node->_destroyed = destroyed;
        node->autorelease();
        return node;
    }
    ~TrackedNode() override { *_destroyed = true; }

private:
    bool* _destroyed = nullptr;
};

class ActionsTest : public EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frames().step();
    }

    Node* addNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }

    Scene* scene = nullptr;
};

} // namespace engine::test
