// ColorButtonSmall: the research card's glow, count, middle picture, red point and countdown bar.
#include "UI/ColorButtonSmall.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/LabelEx.h"
#include "UI/SceneFileFactory.h"
#include "UI/TimeProgress.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

// Layout numbers, reference-screen units (scaled where used).
constexpr float kGlowSide = 160.f;
// One full turn of 360 degrees in 10 seconds gives 36 degrees a second. Since the step is a whole
// turn, each repeat ends at the angle where the next begins and no jump shows; another angle would
// leave the glow drifting from its start angle.
constexpr float kGlowTurnSeconds = 10.f;
constexpr float kGlowTurnDegrees = 360.f;
constexpr float kPictureSide = 64.f;
constexpr float kSceneScale = 1.f;        // times the screen scale
constexpr float kPlainSceneScale = 0.8f;  // times the screen scale
constexpr float kPlainSceneY = 50.f;
constexpr int kImageZ = 8;
constexpr float kCountSize = 17.f;
constexpr float kCountX = 10.f;
constexpr float kCountY = 10.f;
const engine::Color3B kCountColour(170, 249, 255);
constexpr float kRedPointSide = 16.f;
constexpr float kRedPointInset = 3.2f;  // 0.2 of the point's side
constexpr float kBarWidth = 142.f;
constexpr float kBarHeight = 20.f;
constexpr float kBarY = 10.f;
constexpr int kBarZ = 10;

constexpr const char* kGlowFrame = "icon_back_glow.png";
constexpr const char* kRedPointFrame = "icon_new_add_item.png";
constexpr const char* kGlowKey = "GLOBAL_GEMS_TREE_RIID";

std::string countText(int count) {
    return "X " + std::to_string(count);
}

}  // namespace

ColorButtonSmall* ColorButtonSmall::create(const std::string& title, const std::string& image, int count,
                                           const engine::Color3B& color) {
    auto* card = new ColorButtonSmall();
    // The chain stops at the first failure, so InitMySelf runs only on a card whose base set-up
    // has succeeded. It must stay last, because it places its parts from the card's content size.
    const bool ok = card->init() && card->Init(BG_SMALL, color) && card->InitMySelf(title, image, count);
    return finishButton(card, ok);
}

bool ColorButtonSmall::InitMySelf(const std::string& title, const std::string& image, int count) {
    if (_glow == nullptr) {
        _glow = engine::Sprite::createWithSpriteFrameName(kGlowFrame);
        if (_glow != nullptr) {
            ScaleFactor::setScaleNumber(_glow, s(kGlowSide), s(kGlowSide));
            _glow->setName(kGlowName);
            _glow->setPosition(getContentSize().width / 2, getContentSize().height / 2);
            addChild(_glow);
            turnGlow();
        }
        // Read even when the glow frame could not be had, so getGlowIndex still answers for a card
        // without a glow sprite.
        _glowIndex = UiUtil::getGlobalValue(kGlowKey);
    }
    InitTitle(title);
    // The result is dropped on purpose of the contract: a malformed image name leaves the middle
    // empty but does not make create fail.
    InitMiddleImage(image);
    InitLeftNumber(count);
    return true;
}

// Does not check _glow, so callers must have made sure it is not null.
void ColorButtonSmall::turnGlow() {
    _glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(kGlowTurnSeconds, kGlowTurnDegrees)));
}

void ColorButtonSmall::InitLeftNumber(int count) {
    if (count < 0) return;
    LabelEx* label = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(),
                                               countText(count), kCountSize, kCountColour);
    // With the anchor at the lower left corner, the text starts at a fixed point and longer counts
    // grow to the right.
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setPosition(s(kCountX), s(kCountY));
    label->setName(kCountName);
    addChild(label);
}

void ColorButtonSmall::setLeftNum(int count) {
    // A negative count blanks the text but keeps the label, so a later count can show again: 5
    // gives "X 5", then -1 gives "", then 3 gives "X 3". A card created with a negative count has
    // no label, and this call does not make one.
    if (auto* label = getChildByName<engine::Label*>(kCountName)) label->setString(count < 0 ? "" : countText(count));
}

void ColorButtonSmall::setTitle(const std::string& title) {
    if (auto* label = getChildByName<engine::Label*>(kTitleName)) label->setString(title);
}

bool ColorButtonSmall::InitMiddleImage(const std::string& name) {
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    // The picture test comes before the comma test, so a name that passes it is taken as one frame
    // name even if it also holds a comma.
    if (UiUtil::isPngImageUrl(name)) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(name);
        if (picture == nullptr) return true;
        ScaleFactor::setScaleNumber(picture, s(kPictureSide), s(kPictureSide));
        picture->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        picture->setPosition(centre);
        addChild(picture, kImageZ, kImageName);
        return true;
    }
    const float screen = ScaleFactor::getInstance()->scale;
    if (name.find(',') != std::string::npos) {
        const std::vector<std::string> parts = UiUtil::strSplit(name, ',');
        // Checked before anything is built: "a,b" goes on with file "a" and timeline "b", while
        // "a,b,c" gives three parts and returns false with nothing added.
        if (parts.size() != 2) return false;
        engine::Node* scene = SceneFileFactory::createNode(parts[0]);
        if (scene == nullptr) return true;
        // The timeline player is expected as the user object of the scene's root. When it is
        // missing or of another type the scene is still added, only without starting the timeline.
        if (auto* timeline = dynamic_cast<engine::AnimationManager*>(scene->getUserObject())) {
            timeline->runAnimationsForSequenceNamed(parts[1]);
        }
        // A root that ignores its anchor point would be placed by its lower left corner, so this
        // is needed for the position to mean the scene's middle.
        scene->ignoreAnchorPointForPosition(false);
        scene->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        scene->setScale(kSceneScale * screen);
        scene->setPosition(centre);
        addChild(scene, kImageZ, kImageName);
        return true;
    }
    engine::Node* scene = SceneFileFactory::createNode(name);
    if (scene == nullptr) return true;
    scene->ignoreAnchorPointForPosition(false);
    scene->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // At a screen scale of 2 this gives 1.6, where the file-and-timeline form above gives 2. The
    // height is a fixed distance from the card's bottom, not half its height, and no timeline is
    // started here.
    scene->setScale(kPlainSceneScale * screen);
    scene->setPosition(size.width / 2, s(kPlainSceneY));
    addChild(scene, kImageZ, kImageName);
    return true;
}

void ColorButtonSmall::setImage(const std::string& name) {
    // All three forms of the middle picture share one name, so this removes whichever is there. It
    // runs before the new one is built: if that cannot be had, the old picture does not come back.
    removeChildByName(kImageName);
    InitMiddleImage(name);
}

void ColorButtonSmall::setRightUpRedPoint(bool on) {
    engine::Node* point = getChildByName(kRedPointName);
    if (!on) {
        if (point != nullptr) {
            point->setVisible(false);
            point->removeFromParent();
        }
        return;
    }
    if (point == nullptr) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kRedPointFrame);
        if (sprite == nullptr) return;
        ScaleFactor::setScaleNumber(sprite, s(kRedPointSide), s(kRedPointSide));
        sprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        const engine::Size size = getContentSize();
        // The point's middle lies 3.2 units inside both edges. With half a side being 8 units, the
        // point sticks out 4.8 units past the top and the right edge.
        sprite->setPosition(size.width - s(kRedPointInset), size.height - s(kRedPointInset));
        sprite->setName(kRedPointName);
        addChild(sprite);
        point = sprite;
    }
    point->setVisible(true);
}

void ColorButtonSmall::setTimeProgress(int current, int total, bool show) {
    auto* bar = getChildByName<TimeProgress*>(kTimeBarName);
    if (!show) {
        // The bar is kept and only hidden, so the next show reuses it. Hiding before the first
        // show builds nothing.
        if (bar != nullptr) bar->setVisible(false);
        return;
    }
    if (bar != nullptr) {
        bar->setVisible(true);
        bar->updateProgress(current, total);
        return;
    }
    const engine::Size barSize = ScaleFactor::getIphoneIpadSize(kBarWidth, kBarHeight);
    bar = TimeProgress::createTimeProgress(barSize, current, total, true);
    if (bar == nullptr) return;
    bar->setContentSize(barSize);
    // Half the bar's width is taken off because x is the bar's left edge: a width of 142 starts 71
    // left of the card's middle.
    bar->setPosition(getContentSize().width / 2 - barSize.width / 2, s(kBarY));
    addChild(bar, kBarZ, kTimeBarName);
}

void ColorButtonSmall::setGlowBackSpriteVisible(int id) {
    if (_glow != nullptr) _glow->setVisible(id == _glowIndex);
}

void ColorButtonSmall::runActionGlowBackSprite(int id) {
    if (id == _glowIndex && _glow != nullptr) {
        // The running turn is endless, so it has to be stopped first or two turns would act on the
        // sprite at once.
        _glow->stopAllActions();
        turnGlow();
    }
    setGlowBackSpriteVisible(id);
}

// Leaves the count, the countdown bar and the glow as they are; a card reused for another research
// needs setLeftNum, setTimeProgress and setGlowBackSpriteVisible as well.
void ColorButtonSmall::updateColorButton(const std::string& title, const std::string& image,
                                         const engine::Color3B& color, bool redPoint) {
    setTitle(title);
    setImage(image);
    setColor(color);
    setRightUpRedPoint(redPoint);
}
