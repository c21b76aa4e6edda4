// PropsButton: the picture rule, the caption and count, the refresh, the bubble and the tick.
#include "UI/PropsButton.h"

#include <vector>

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/GreySprite.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace {

constexpr const char* kBody = "itembutton_small.png";
constexpr const char* kAirFrame = "icon_new_add_item.png";
constexpr const char* kTickFrame = "icon_skill_selected.png";
constexpr engine::Color3B kCaptionColor{255, 255, 191};
constexpr engine::Color3B kCountColor{170, 249, 255};
// Drawing order on the button: the picture lies under the texts, and the new-item bubble lies over
// both.
constexpr int kPictureZ = 2;
constexpr int kTextZ = 4;
constexpr int kAirZ = 5;

}  // namespace

// The height is a quarter of the visible height left after s(206). With a scale factor of 1 and a
// visible height of 1006, that is (1006 - 206) / 4 = 200.
PropsButton* PropsButton::createBuild(const std::string& picture, const std::string& caption, int count) {
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    const engine::Size size(s(164), (height - s(206)) / 4);
    auto* button = new PropsButton();
    return finishButton(button, button->initBuild(picture, caption, count, size, true));
}

PropsButton* PropsButton::createBuild(const std::string& picture, const std::string& caption, int count,
                                      const engine::Size& size) {
    auto* button = new PropsButton();
    return finishButton(button, button->initBuild(picture, caption, count, size, false));
}

// showBuild comes last because it reads _standardLayout and the button's content size.
bool PropsButton::initBuild(const std::string& picture, const std::string& caption, int count,
                            const engine::Size& size, bool standard) {
    if (!init()) return false;
    _standardLayout = standard;
    // Only a count of exactly 0 in the standard layout turns the button grey; a negative count
    // keeps the plain colour.
    const engine::Color3B colour = standard && count == 0 ? kEmptyColor : kPlainColor;
    initButton(kBody, size, colour, std::string(), true, true);
    setColor(colour);
    showBuild(picture, caption, count);
    return true;
}

// Adds the caption, the picture and the count in that order. A picture text that addPicture
// rejects ends the work before the count label exists, and later calls to upuadanNum then find no
// label and do nothing.
void PropsButton::showBuild(const std::string& picture, const std::string& caption, int count) {
    const engine::Size size = getContentSize();
    engine::Label* text = UiUtil::createWithBMFont(caption, 18, kCaptionColor, engine::TextHAlignment::CENTER,
                                                   static_cast<int>(s(140)));
    text->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    text->setPosition(size.width / 2 + s(3), size.height - s(10));
    addChild(text, kTextZ, kCaptionTag);
    _image = picture;
    if (!addPicture(picture)) return;
    engine::Label* number = UiUtil::createWithBMFont("x" + std::to_string(count), 18,
                                                     _standardLayout ? kCountColor : engine::Color3B::WHITE);
    if (_standardLayout) {
        number->setAnchorPoint(engine::Vec2::ZERO);
        number->setPosition(s(16), s(17));
    } else {
        number->setAnchorPoint(engine::Vec2(1.f, 0.f));
        number->setPosition(size.width - s(12), s(10));
    }
    // The label is added even when hidden, so upuadanNum can show it once the count rises to 1.
    number->setVisible(count >= 1);
    addChild(number, kTextZ, kCountTag);
}

// The result tells whether the text had a usable form, not whether a picture appeared. A missing
// sprite frame or scene file still returns true, so the count is shown without a picture.
bool PropsButton::addPicture(const std::string& picture) {
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    if (UiUtil::isPngImageUrl(picture)) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(picture)) {
            ScaleFactor::setScaleNumber(sprite, s(64), s(64));
            sprite->setPosition(centre);
            addChild(sprite, kPictureZ, kPictureTag);
        }
        return true;
    }
    const float screen = ScaleFactor::getInstance()->scale;
    // Defaults for a plain scene file name: the whole text is the file, shown at 0.8 scale and
    // centred s(50) above the bottom edge. The "file,sequence" form replaces them with full scale
    // and the button's centre.
    std::string file = picture;
    std::string sequence;
    float scale = 0.8f;
    engine::Vec2 at(size.width / 2, s(50));
    if (picture.find(',') != std::string::npos) {
        const std::vector<std::string> parts = UiUtil::strSplit(picture, ',');
        // The text "a,b" gives file "a" and sequence "b", while "a,b,c" gives three parts and is
        // rejected.
        if (parts.size() != 2) return false;
        file = parts[0];
        sequence = parts[1];
        scale = 1.f;
        at = centre;
    }
    // A scene file that is missing or does not load shows no picture; the button stays usable.
    if (!engine::FileUtils::getInstance()->isFileExist(file)) return true;
    engine::Node* scene = SceneFileFactory::createNode(file);
    if (scene == nullptr) return true;
    if (!sequence.empty()) {
        // The animation manager is looked for in the node's user object. If there is none, the
        // scene is still shown, but no sequence is started.
        if (auto* timeline = dynamic_cast<engine::AnimationManager*>(scene->getUserObject())) {
            timeline->runAnimationsForSequenceNamed(sequence);
        }
    }
    // The anchor must count for the position, or the scene would not be centred on the chosen
    // point.
    scene->ignoreAnchorPointForPosition(false);
    scene->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    scene->setScale(scale * screen);
    scene->setPosition(at);
    addChild(scene, kPictureZ, kPictureTag);
    return true;
}

// Scale and colour are reset first, because a reused button may still carry the values of its
// previous item. The caption is placed again from the current content size.
void PropsButton::updateButton(const std::string& picture, const std::string& caption, int count) {
    setScale(1.f);
    setColor(kPlainColor);
    const engine::Size size = getContentSize();
    if (auto* text = dynamic_cast<engine::Label*>(getChildByTag(kCaptionTag))) {
        text->setString(caption);
        text->setPosition(size.width / 2 + s(3), size.height - s(10));
    }
    _image = picture;
    if (engine::Node* old = getChildByTag(kPictureTag)) {
        // The old picture has to go before the new one is added, since both use kPictureTag and a
        // lookup by tag expects a single child.
        old->removeFromParent();
        addPicture(picture);
    }
    upuadanNum(count);
}

void PropsButton::upuadanNum(int count) {
    auto* number = dynamic_cast<engine::Label*>(getChildByTag(kCountTag));
    if (number == nullptr) return;
    number->setString("x" + std::to_string(count));
    if (count >= 1) number->setVisible(true);
}

// The tick is created at the first call, even one that hides it, and later calls only switch its
// visibility. If the frame is missing, _tick stays null and the next call tries again.
void PropsButton::createImage(bool show) {
    if (_tick == nullptr) {
        _tick = GreySprite::createWithSpriteFrameName(kTickFrame, false);
        if (_tick == nullptr) return;
        _tick->setAnchorPoint(engine::Vec2(0.f, 1.f));
        ScaleFactor::setScaleNumber(_tick, s(32), s(32));
        // Anchored at its top left, the tick sticks out s(6) above the button's upper edge.
        _tick->setPosition(s(3), getContentSize().height + s(6));
        addChild(_tick, 100, kTickTag);
    }
    _tick->setVisible(show);
}

// Repeated calls add no second bubble and do not show a hidden one again; setAirState does that.
void PropsButton::createNewAir() {
    if (_air != nullptr) return;
    _air = engine::Sprite::createWithSpriteFrameName(kAirFrame);
    if (_air == nullptr) return;
    ScaleFactor::setScaleNumber(_air, s(16), s(16));
    _air->setPosition(getContentSize().width - s(2), getContentSize().height - s(2));
    addChild(_air, kAirZ);
}

// Has no effect before createNewAir has made the bubble, so a state set earlier is not remembered.
void PropsButton::setAirState(bool shown) {
    if (_air != nullptr) _air->setVisible(shown);
}

// Reports the bubble's own visibility flag, so it can be true while the button itself is hidden.
// It is false as long as no bubble exists.
bool PropsButton::airNodeVisble() const { return _air != nullptr && _air->isVisible(); }
