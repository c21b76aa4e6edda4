// SceneFileButton: loading and replacing the tree, and turning the touch phases into the three reports.
#include "Features/PetCare/SceneFileButton.h"

#include "Foundation/ScaleFactor.h"
#include "UI/SceneFileFactory.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/Touch.h"
#include "engine/scenefile/AnimationManager.h"

namespace {
constexpr float kPressScale = 0.9f;
constexpr float kPressTime = 0.03f;
constexpr float kReleaseTime = 0.01f;
}  // namespace

SceneFileButton* SceneFileButton::create(const std::string& file, bool small) {
    auto* button = new SceneFileButton();
    return finishButton(button, button->init() && button->initWithFile(file, small));
}

bool SceneFileButton::initWithFile(const std::string& file, bool small) {
    // With a screen scale of 2 a small button's tree is drawn at 2 * 0.66 = 1.32.
    _treeScale = ScaleFactor::getInstance()->scale * (small ? kSmallScale : 1.f);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return setTree(file);
}

bool SceneFileButton::setTree(const std::string& file) {
    // The new tree is loaded before the old one is removed, so a failed load keeps the old picture
    // and size.
    engine::Node* tree = SceneFileFactory::createNode(file);
    if (tree == nullptr) return false;
    if (_sceneNode != nullptr) _sceneNode->removeFromParent();
    const engine::Size size = tree->getContentSize();
    // A 200 x 100 tree at scale 0.5 makes a 100 x 50 button with the tree's centre at (50, 25).
    setContentSize(engine::Size(size.width * _treeScale, size.height * _treeScale));
    tree->ignoreAnchorPointForPosition(false);
    tree->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tree->setScale(_treeScale);
    tree->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(tree);
    _sceneNode = tree;
    return true;
}

void SceneFileButton::updataCotent(const std::string& file) { setTree(file); }

void SceneFileButton::runTimeline(const std::string& name) {
    if (_sceneNode == nullptr) return;
    // The scene file's timelines hang on the root as its user object; a root without a manager is
    // skipped.
    if (auto* manager = dynamic_cast<engine::AnimationManager*>(_sceneNode->getUserObject())) {
        manager->runAnimationsForSequenceNamed(name.c_str());
    }
}

// Works in the parent's space, where the position is the button's centre because of the middle
// anchor.
bool SceneFileButton::isInsideTarget(const engine::Touch* touch) const {
    const engine::Node* parent = getParent();
    const engine::Vec2 p = parent != nullptr ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    // The unscaled size: a pressed (shrunk) button keeps the area it had.
    const engine::Size size = getContentSize();
    const engine::Vec2 centre = getPosition();
    return engine::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height)
        .containsPoint(p);
}

void SceneFileButton::report(int type) {
    if (!_callback) return;
    // The callback may drop the last outside reference to the button, so it is held until the call
    // returns.
    retain();
    const Callback keep = _callback;  // the callback may replace itself
    keep(this, type);
    release();
}

bool SceneFileButton::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    int& lock = ScaleFactor::getInstance()->touchLock;
    if (!isInsideTarget(touch) || !hasVisibleParents() || lock == 1) return false;
    stopScaleActions();
    auto* down = engine::ScaleTo::create(kPressTime, _baseScale * kPressScale);
    down->setTag(kPressScaleTag);
    runAction(down);
    // Taken before the report, so the callback already finds other buttons of this kind locked
    // out.
    lock = 1;
    report(kPressed);
    return true;
}

void SceneFileButton::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void SceneFileButton::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // Keeps the button alive across both reports and the code between them.
    retain();
    stopScaleActions();
    auto* up = engine::ScaleTo::create(kReleaseTime, _baseScale);
    up->setTag(kReleaseScaleTag);
    runAction(up);
    // Read once before the release report: a callback that hides the button there does not cancel
    // the click.
    const bool shown = hasVisibleParents();
    if (shown) report(kReleased);
    // Freed before the click report, and also when an ancestor is hidden, so the next press is not
    // blocked.
    releaseTouchLock();
    if (shown && isInsideTarget(touch)) {
        playEffect();
        report(kClicked);
    }
    release();
}
