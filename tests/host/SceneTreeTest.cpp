// The host's scene tree text: names or classes, tags, positions, visibility, actions and timers.
#include "SceneTree.h"

#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneReport.h"
#include "engine/text/Label.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

namespace engine::host {
namespace {

// Builds small scenes node by node, steps one frame and compares the complete text of
// describeSceneTree and describeSceneReport with literals. The tree text goes down through every
// level with geometry, actions and timers. The report lists only the scene's direct children and
// then appends what a callback given to setSceneReporter writes, before its closing line. A null
// scene still yields text from both.
class SceneTreeTest : public test::EngineEnv {};

TEST_F(SceneTreeTest, OneIndentedLinePerNodeInDrawingOrder) {
    EXPECT_EQ(describeSceneTree(nullptr), "(no running scene)\n");
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* layer = Layer::create();
    layer->setPosition(Vec2(100, 50));
    layer->setScale(2);
    scene->addChild(layer);
    auto* front = Node::create();
    front->setName("front");
    front->setTag(7);
    front->setPosition(Vec2(10.5f, -20));
    front->setVisible(false);
    // Children print by z order, not by order of adding: this node is added first with z 2, yet
    // its line comes after that of back, which has z -1.
    layer->addChild(front, 2);
    auto* back = Node::create();
    layer->addChild(back, -1);
    front->runAction(DelayTime::create(5));
    front->scheduleUpdate();
    front->schedule([](float) {}, 1.f, "tick");
    auto* label = Label::create();
    label->setString("Collect");
    // The expected world points follow from the layer's scale 2 and place (100, 50). front gives
    // 100 + 2 * 10.5 = 121 and 50 + 2 * -20 = 10; the label adds 2 * 3 and 2 * 4 to that, giving
    // (127, 18).
    label->setPosition(Vec2(3, 4));
    // The label hangs under a hidden node but is expected as visible, because the text shows a
    // node's own flag and not the effect of its parents.
    front->addChild(label);
    frames().step();
    // A layer's own scale and place carry into the world points of what it holds.
    EXPECT_EQ(describeSceneTree(scene),
              "Scene tag -1 at (0, 0) world (0, 0) visible\n"
              "  Layer tag -1 at (100, 50) world (100, 50) visible\n"
              "    Node tag -1 at (0, 0) world (100, 50) visible\n"
              "    \"front\" Node tag 7 at (10.5, -20) world (121, 10) hidden; actions: DelayTime; timers: update, tick\n"
              "      Label tag -1 at (3, 4) world (127, 18) visible text \"Collect\"\n");
}

TEST_F(SceneTreeTest, TheSceneReportListsTheLayersThenWhatTheGameWritesThenEnds) {
    EXPECT_EQ(describeSceneReport(nullptr), "scene: none\nscene: end\n");
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* map = Layer::create();
    map->setTag(22325);
    // map and world share z -1, so their order of adding decides between them; hud has z 0 and is
    // listed last although it is added second.
    scene->addChild(map, -1);
    auto* hud = Node::create();
    hud->setTag(100001);
    scene->addChild(hud, 0);
    auto* world = Layer::create();
    world->setVisible(false);
    scene->addChild(world, -1);
    map->addChild(Node::create());  // only the scene's own children are layers
    frames().step();
    const std::string layers = "scene: running Scene\n"
                               "scene: layer Layer tag 22325 z -1 visible\n"
                               "scene: layer Layer tag -1 z -1 hidden\n"
                               "scene: layer Node tag 100001 z 0 visible\n";
    EXPECT_EQ(describeSceneReport(scene), layers + "scene: end\n");

    Scene* asked = nullptr;
    setSceneReporter([&asked](Scene* s, std::string& out) {
        asked = s;
        out += "scene: building bdid 11\n";
    });
    EXPECT_EQ(describeSceneReport(scene), layers + "scene: building bdid 11\nscene: end\n");
    EXPECT_EQ(asked, scene);
    // An empty function takes the reporter away. The callback holds a reference to the local
    // asked, so it must not be called once this test has returned.
    setSceneReporter({});
    EXPECT_EQ(describeSceneReport(scene), layers + "scene: end\n");
}

} // namespace
} // namespace engine::host
