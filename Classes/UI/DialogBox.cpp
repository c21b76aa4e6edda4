// DialogBox: the speech box, its stars, the text and the name tag of the tutorial's choice scenes.
#include "UI/DialogBox.h"

#include <climits>
#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ZQAccount.h"
#include "UI/UiUtil.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers, reference-screen units (scaled where used).
constexpr float kBoxMargin = 6.f;
constexpr float kBoxSideCut = 12.f;
constexpr float kBoxHeight = 134.f;
constexpr int kBoxZ = 2;
constexpr float kStarWidth = 32.f;
constexpr float kStarRight = 42.f;
constexpr float kStarTop = 32.f;
constexpr float kStarGapAtScale1 = 4.f;  // unscaled gap factor
constexpr float kStarGap = 10.f;
constexpr float kTextSize = 18.f;
constexpr float kTextTop = 34.f;
constexpr float kTextXFirst = 160.f;
constexpr float kTextWide = 650.f;
constexpr float kTextNarrow = 514.f;
constexpr float kTextXBesideTag = 340.f;
constexpr float kTextXLeftTag = 24.f;
constexpr float kTextXNoTag = 160.f;
constexpr float kTagWidth = 196.f;
constexpr float kTagHeight = 50.f;
constexpr float kTagFitWidth = 200.f;
constexpr float kTagPadAtScale1 = 80.f;
constexpr float kTagPad = 40.f;
constexpr float kTagRightGap = 28.f;
constexpr float kTagLeftX = 20.f;
constexpr float kTagDrop = 2.f;
constexpr int kTagZ = 3;
constexpr float kNumberSize = 17.f;
constexpr float kCornerInset = 20.f;
constexpr float kIconFrameSide = 72.f;
constexpr float kIconSide = 64.f;
constexpr float kMarkSide = 24.f;
const engine::Color3B kBoxColour(90, 170, 197);
const engine::Color3B kTextColour(51, 51, 51);

constexpr const char* kUsername = "<$username>";
constexpr const char* kStarFrame = "icon_star.png";
constexpr const char* kIconFrame = "9sprites_allcorner_background_small.png";
constexpr const char* kFemaleFrame = "icon_female.png";
constexpr const char* kMaleFrame = "icon_male.png";

float scale() {
    return ScaleFactor::getInstance()->scale;
}

std::string withPlayerName(const std::string& s) {
    const std::string name = myAccount != nullptr ? myAccount->getUsername() : std::string();
    return UiUtil::stringByReplacingOccurrencesOfString(s, kUsername, name.c_str());
}

}  // namespace

DialogBox* DialogBox::createLogBox(int direction, const std::string& /*image*/, int stars, const std::string& text) {
    auto* box = new (std::nothrow) DialogBox();
    if (box == nullptr) return nullptr;
    if (!box->initwinthBox(direction, stars, text)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool DialogBox::initwinthBox(int direction, int stars, const std::string& text) {
    if (!init()) return false;
    _direction = direction;
    _stars = stars;
    createBg();
    createStar(stars);
    cerateImage();
    creaLable(text);
    return true;
}

void DialogBox::createBg() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size size(static_cast<float>(static_cast<int>(win.width - s(kBoxSideCut))),
                            static_cast<float>(static_cast<int>(s(kBoxHeight))));
    _speechBox = UiUtil::sayDialogNode(size, kBoxColour);
    _speechBox->setPosition(s(kBoxMargin), s(kBoxMargin));
    addChild(_speechBox, kBoxZ);
}

void DialogBox::createStar(int n) {
    const float gap = scale() == 1.f ? kStarGapAtScale1 : kStarGap;
    const engine::Size box = _speechBox->getContentSize();
    for (int i = 0; i < n; ++i) {
        engine::Sprite* star = ResourceManager::getInstance()->getFrame(kStarFrame);
        if (star == nullptr) return;
        const float width = star->getContentSize().width;
        if (width > 0) star->setScale(s(kStarWidth) / width);
        star->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        const float step = width + star->getScale() * gap * scale();
        star->setPosition(box.width - s(kStarRight) - static_cast<float>(i) * step, box.height - s(kStarTop));
        _speechBox->addChild(star);
    }
}

void DialogBox::creaLable(const std::string& raw) {
    const std::string text = withPlayerName(raw);
    if (_text != nullptr) {
        _text->setString(text);
        return;
    }
    _text = UiUtil::createTTF(text, s(kTextSize), kTextColour, engine::Size(s(kTextWide), 0.f),
                              engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
    _text->setAnchorPoint(engine::Vec2(0.f, 1.f));
    _text->setPosition(s(kTextXFirst), _speechBox->getContentSize().height - s(kTextTop));
    _speechBox->addChild(_text);
}

void DialogBox::createTiled(const std::string& raw) {
    const std::string name = withPlayerName(raw);
    const bool right = _direction == DirectionRight;
    auto layText = [this](float width, float x) {
        if (_text == nullptr) return;
        _text->setDimensions(s(width), _text->getDimensions().height);
        _text->setPositionX(s(x));
    };
    if (name.empty()) {
        // The old tag, if any, stays on screen: only the text is laid out again.
        if (right)
            layText(kTextWide, kTextXBesideTag);
        else
            layText(kTextNarrow, kTextXNoTag);
        return;
    }
    if (_name != nullptr) {
        _name->setString(name);
        _name->setVisible(true);
        return;
    }
    _name = UiUtil::createTTF(name, s(kTextSize), kTextColour);
    const float measured = _name->getContentSize().width * _name->getScale();
    engine::Size tagSize(s(kTagWidth), s(kTagHeight));
    if (measured > s(kTagFitWidth)) {
        const float pad = scale() == 1.f ? s(kTagPadAtScale1) : s(kTagPad);
        tagSize.width = (measured + pad) * _name->getScale();
    }
    _nameTag = UiUtil::sayDialogNode(tagSize, kBoxColour);
    _nameTag->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _name->setPosition(tagSize.width / 2, tagSize.height / 2);
    _nameTag->addChild(_name);
    const engine::Size box = _speechBox->getContentSize();
    if (right) {
        _nameTag->setPosition(box.width - tagSize.width - s(kTagRightGap), box.height - s(kTagDrop));
        layText(kTextWide, kTextXBesideTag);
    } else {
        _nameTag->setPosition(s(kTagLeftX), box.height - s(kTagDrop));
        layText(kTextNarrow, kTextXLeftTag);
    }
    _speechBox->addChild(_nameTag, kTagZ);
    _name->setVisible(true);
}

void DialogBox::ShowBox() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || getParent() != nullptr) return;
    scene->addChild(this, INT_MAX);
}

void DialogBox::createNo(int n) {
    engine::Label* number =
        UiUtil::createWithBMFont("No." + std::to_string(n), ResourceManager::getInstance()->getBMFontFileName(),
                                 kNumberSize, engine::Color3B::WHITE);
    number->setAnchorPoint(engine::Vec2(1.f, 0.f));
    number->setPosition(_speechBox->getContentSize().width - s(kCornerInset), s(kCornerInset));
    _speechBox->addChild(number);
}

void DialogBox::createIcon(const std::string& image, bool female) {
    engine::Scale9Sprite* frame = UiUtil::getScale9SpriteForFrameName(kIconFrame);
    if (frame == nullptr) return;
    const float side = s(kIconFrameSide);
    frame->setContentSize(engine::Size(side, side));
    frame->setAnchorPoint(engine::Vec2(1.f, 0.f));
    frame->setPosition(_speechBox->getContentSize().width - s(kCornerInset), s(kCornerInset));
    _speechBox->addChild(frame);
    if (engine::Sprite* picture = ResourceManager::getInstance()->getFrame(image)) {
        ScaleFactor::setScaleNumber(picture, s(kIconSide));
        picture->setPosition(side / 2, side / 2);
        frame->addChild(picture);
    }
    if (engine::Sprite* mark = ResourceManager::getInstance()->getFrame(female ? kFemaleFrame : kMaleFrame)) {
        ScaleFactor::setScaleNumber(mark, s(kMarkSide));
        mark->setPosition(side, side);
        frame->addChild(mark);
    }
}
