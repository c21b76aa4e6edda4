// Tests of the scene-file factory: plain reads, reads with an owner, the sheet set, the shared loaders (the bare button's among them) and bad files.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UI/BaseButton.h"
#include "UI/SceneFileFactory.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneInterfaces.h"
#include "engine/scenefile/SceneReader.h"
#include "support/harness/Touches.h"
#include "support/ui/UiFixture.h"

namespace ui_test {
namespace {

constexpr const char* kBox = "res/all/ccbi/box.ccbi";
constexpr const char* kBoxScene = R"({ "sceneFile": 1,
  "root": { "class": "Node", "size": [40, 30], "children": [
    { "class": "Sprite", "tag": 5, "frame": { "sheet": "res/all/ccbi/box.plist", "name": "box_lid.png" },
      "member": { "name": "lid", "assign": "owner" } },
    { "class": "Node", "tag": 6 } ] },
  "sequences": [ { "name": "open", "duration": 0.2,
                   "events": [ { "time": 0.1, "name": "onOpened", "target": "owner" } ] } ],
  "autoPlay": "open" })";

/** An owner that takes the lid and the timeline callback. */
class BoxOwner : public engine::Ref, public engine::SceneMemberAssigner, public engine::SceneSelectorResolver {
public:
    bool onAssignMember(engine::Ref* /*target*/, const std::string& name, engine::Node* node) override {
        if (name != "lid") return false;
        lid = node;
        return true;
    }
    std::function<void(engine::Node*)> resolveTimelineCallback(engine::Ref* /*target*/,
                                                               const std::string& name) override {
        if (name != "onOpened") return {};
        return [this](engine::Node*) { ++opened; };
    }
    engine::Node* lid = nullptr;
    int opened = 0;
};

/** A game node type that reaches files only through the shared loader library. */
class PetNodeStandIn : public engine::Node {
public:
    ENGINE_CREATE_FUNC(PetNodeStandIn)
};

class SceneFileFactoryTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        fixtures().sheet("res/all/ccbi/box.plist", {{"box_lid.png", 10, 4}}, engine::Size(16, 16));
        fixtures().scene(kBox, kBoxScene);
    }
};

TEST_F(SceneFileFactoryTest, PlainReadGivesAnUnattachedTreeWithItsTimelines) {
    engine::Node* root = SceneFileFactory::createNode(kBox);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getContentSize(), engine::Size(40, 30));
    EXPECT_NE(root->getChildByTag<engine::Sprite*>(5), nullptr);
    EXPECT_NE(dynamic_cast<engine::AnimationManager*>(root->getUserObject()), nullptr);
    EXPECT_TRUE(logs().contains("lid")) << "a member meant for an owner that is not there is logged";

    engine::Node* again = SceneFileFactory::createNode(kBox);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, root);
    EXPECT_NE(again->getChildByTag(5), root->getChildByTag(5));
}

TEST_F(SceneFileFactoryTest, OwnerReceivesMembersAndTimelineCallbacks) {
    BoxOwner owner;
    engine::Node* root = SceneFileFactory::createNodeWithOwner(kBox, &owner);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(owner.lid, root->getChildByTag(5));
    scene()->addChild(root);
    frames().run(4);
    EXPECT_EQ(owner.opened, 1);
    root->removeFromParent();
}

TEST_F(SceneFileFactoryTest, SheetSetIsReplacedByTheSheetsOfTheRead) {
    std::set<std::string> sheets{"res/old/stale.plist"};
    engine::Node* root = SceneFileFactory::createNodeAndSheets(kBox, sheets);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(sheets, (std::set<std::string>{"res/all/ccbi/box.plist"}));

    EXPECT_EQ(SceneFileFactory::createNodeAndSheets("res/all/ccbi/none.ccbi", sheets), nullptr);
    EXPECT_TRUE(sheets.empty());
}

TEST_F(SceneFileFactoryTest, GameNodeTypesComeFromTheSharedLoaderLibrary) {
    fixtures().scene("res/pets/pet.ccbi", R"({ "sceneFile": 1, "root": { "class": "petNode", "tag": 9 } })");
    EXPECT_EQ(SceneFileFactory::createNode("res/pets/pet.ccbi"), nullptr) << "no loader registered yet";
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("petNode",
                                                                 engine::SimpleNodeLoader<PetNodeStandIn>::loader());
    engine::Node* pet = SceneFileFactory::createNode("res/pets/pet.ccbi");
    ASSERT_NE(pet, nullptr);
    EXPECT_NE(dynamic_cast<PetNodeStandIn*>(pet), nullptr);
    EXPECT_EQ(pet->getTag(), 9);
}

/** An owner that takes the skill button of a battle panel. */
class PanelOwner : public engine::Ref, public engine::SceneMemberAssigner {
public:
    bool onAssignMember(engine::Ref* /*target*/, const std::string& name, engine::Node* node) override {
        if (name != "skill_back") return false;
        skillBack = dynamic_cast<BaseButton*>(node);
        return true;
    }
    BaseButton* skillBack = nullptr;
};

TEST_F(SceneFileFactoryTest, BaseButtonNodesLoadAsBareButtonsThatTakeTouches) {
    fixtures().scene("res/all/ccbi/panel.ccbi", R"({ "sceneFile": 1,
      "root": { "class": "Node", "size": [200, 100], "children": [
        { "class": "baseButton", "tag": 4, "size": [60, 40], "position": [50, 30],
          "member": { "name": "skill_back", "assign": "owner" } } ] } })");
    PanelOwner unregistered;
    EXPECT_EQ(SceneFileFactory::createNodeWithOwner("res/all/ccbi/panel.ccbi", &unregistered), nullptr);

    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("baseButton", BaseButtonLoader::loader());
    PanelOwner owner;
    engine::Node* root = SceneFileFactory::createNodeWithOwner("res/all/ccbi/panel.ccbi", &owner);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(owner.skillBack, nullptr);
    BaseButton* button = owner.skillBack;
    EXPECT_EQ(root->getChildByTag(4), button);
    EXPECT_EQ(button->getContentSize(), engine::Size(60, 40));
    EXPECT_EQ(button->getPosition(), engine::Vec2(50, 30));
    EXPECT_EQ(button->getSprite(), nullptr) << "no body";
    EXPECT_EQ(button->getIconSprite(), nullptr) << "no icon";
    EXPECT_EQ(button->getButtonType(), BaseButton::create()->getButtonType()) << "fields at their defaults";

    int clicks = 0;
    engine::test::Touches touches;
    button->addTouchEndedListener([&](engine::Ref*, TouchType type) { clicks += type == TouchReleased ? 1 : 0; });
    scene()->addChild(root);
    frames().step();
    touches.tap(engine::test::Touches::centreOf(button));
    EXPECT_EQ(clicks, 1);
    root->removeFromParent();
}

TEST_F(SceneFileFactoryTest, UnreadableFilesGiveANullRootWithOneLogLine) {
    fixtures().file("res/all/ccbi/binary.ccbi", std::string("\x00\x01" "CCBI" "\xff\xfe", 8));
    fixtures().scene("res/all/ccbi/truncated.ccbi", R"({ "sceneFile": 1, "root": { "class": "No)");
    fixtures().scene("res/all/ccbi/unknown.ccbi", R"({ "sceneFile": 1, "root": { "class": "Mystery" } })");
    for (const char* file : {"res/all/ccbi/missing.ccbi", "res/all/ccbi/binary.ccbi", "res/all/ccbi/truncated.ccbi",
                             "res/all/ccbi/unknown.ccbi"}) {
        logs().clear();
        BoxOwner owner;
        EXPECT_EQ(SceneFileFactory::createNode(file), nullptr) << file;
        EXPECT_EQ(SceneFileFactory::createNodeWithOwner(file, &owner), nullptr) << file;
        EXPECT_EQ(owner.lid, nullptr);
        EXPECT_EQ(logs().lines().size(), 2u) << file;
    }
}

TEST_F(SceneFileFactoryTest, NewReaderUsesTheSharedLibraryAndRecordsTheFile) {
    engine::SceneReader* reader = SceneFileFactory::newReader(kBox);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getFileName(), kBox);
    EXPECT_EQ(reader->getNodeLoaderLibrary(), engine::NodeLoaderLibrary::getInstance());
    EXPECT_EQ(reader->getReferenceCount(), 1u);
    reader->release();
}

} // namespace
} // namespace ui_test
