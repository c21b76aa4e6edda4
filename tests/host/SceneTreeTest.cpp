// The host's scene tree text: names or classes, tags, positions, visibility, actions and timers.
#include "SceneTree.h"

#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

namespace engine::host {
namespace {

class SceneTreeTest : public test::EngineEnv {};

TEST_F(SceneTreeTest, OneIndentedLinePerNodeInDrawingOrder) {
    EXPECT_EQ(describeSceneTree(nullptr), "(no running scene)\n");
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* layer = Layer::create();
    scene->addChild(layer);
    auto* front = Node::create();
    front->setName("front");
    front->setTag(7);
    front->setPosition(Vec2(10.5f, -20));
    front->setVisible(false);
    layer->addChild(front, 2);
    auto* back = Node::create();
    layer->addChild(back, -1);
    front->runAction(DelayTime::create(5));
    front->scheduleUpdate();
    front->schedule([](float) {}, 1.f, "tick");
    frames().step();
    EXPECT_EQ(describeSceneTree(scene),
              "Scene tag -1 at (0, 0) visible\n"
              "  Layer tag -1 at (0, 0) visible\n"
              "    Node tag -1 at (0, 0) visible\n"
              "    \"front\" Node tag 7 at (10.5, -20) hidden; actions: DelayTime; timers: update, tick\n");
}

} // namespace
} // namespace engine::host
