// SceneFileButton: loading the tree and turning the button's phases into the three reports.
#include "Features/PetCare/SceneFileButton.h"

#include "Foundation/ScaleFactor.h"
#include "UI/SceneFileFactory.h"
#include "engine/scenefile/AnimationManager.h"

namespace {
constexpr float kSmallScale = 0.66f;
}  // namespace

SceneFileButton* SceneFileButton::create(const std::string& file, bool small) {
    auto* button = new SceneFileButton();
    return finishButton(button, button->initWithFile(file, small));
}

bool SceneFileButton::initWithFile(const std::string& file, bool small) {
    engine::Node* tree = SceneFileFactory::createNode(file);
    if (tree == nullptr) return false;
    const float scale = ScaleFactor::getInstance()->scale * (small ? kSmallScale : 1.f);
    const engine::Size size = tree->getContentSize();
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(engine::Size(size.width * scale, size.height * scale));
    tree->ignoreAnchorPointForPosition(false);
    tree->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tree->setScale(scale);
    tree->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(tree);
    _sceneNode = tree;
    addTouchBeganListener([this](engine::Ref* sender, TouchType) { report(sender, 0); });
    addProBoxCallBack([this](engine::Ref* sender, TouchType) { report(sender, 2); });
    addTouchListener([this](engine::Ref* sender, TouchType) { report(sender, 1); });
    return true;
}

void SceneFileButton::report(engine::Ref* sender, int type) {
    if (_callback) _callback(sender, type);
}

void SceneFileButton::runTimeline(const std::string& name) {
    if (_sceneNode == nullptr) return;
    if (auto* manager = dynamic_cast<engine::AnimationManager*>(_sceneNode->getUserObject())) {
        manager->runAnimationsForSequenceNamed(name.c_str());
    }
}
