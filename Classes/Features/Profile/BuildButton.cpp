// BuildButton: the card's two sides, the turn to the back by the info button and to the front by a tap on the back.
#include "Features/Profile/BuildButton.h"

#include <string>
#include <vector>

#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "UI/AirBubblesManager.h"
#include "UI/ButtonNormal.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"

namespace {

// Cards of this category are drawn without a name; initWithbuild() gives their label an empty
// string.
constexpr int kSecondBuildingCategory = 3005;
constexpr float kTurnTime = 0.3f;
constexpr float kPressTime = 0.1f;
// How far a side slides when the card turns. The clip is 224 - 12 = 212 units wide, so 220 takes a
// side fully out of view.
constexpr float kTravel = 220;
// Where the back waits before its first turn, well to the right of the clipped area.
constexpr float kParked = 400;
constexpr int kTextZ = 4;

/** The category a building item's card is drawn for: its category's parent, or the category itself at the root. */
int listCategory(const ZQUserItem* item) {
    const ZQItemType* type = item->getItemType();
    if (type == nullptr) return 0;
    return type->getPreitid() != 0 ? type->getPreitid() : type->getItid();
}

}  // namespace

BuildButton* BuildButton::createBuild(ZQUserItem* item) {
    auto* button = new BuildButton();
    return finishButton(button, button->initWithbuild(item));
}

bool BuildButton::initWithbuild(ZQUserItem* item) {
    // The item and its info are tested before anything is built, because the code below uses both
    // without further checks.
    if (item == nullptr || item->getItemInfo() == nullptr || !init()) return false;
    // Stored before the sides are built, since showBuild() reads the item for the gem tree tests.
    _item = item;
    const ZQItemInfo* info = item->getItemInfo();
    const std::string name = listCategory(item) == kSecondBuildingCategory ? std::string() : text(info->getName());
    // The card is half this height. With a scale of 1 and a visible height of 640 the basis is 460
    // and the card 230 high.
    _heightBasis = engine::Director::getInstance()->getVisibleSize().height - s(180);
    const engine::Size size(s(224), _heightBasis / 2);
    initButton("itembutton_big.png", size, engine::Color3B(195, 230, 226), std::string(), true, true);
    setColor(engine::Color3B(195, 230, 226));

    _name = UiUtil::createWithBMFont(name, 18, engine::Color3B(255, 255, 191), engine::TextHAlignment::CENTER,
                                     static_cast<int>(s(210)));
    // Puts the name's upper edge 14 units below the card's top whatever its line count: a name 20
    // units high gets its centre at 14 + 10 = 24 below.
    _name->setPosition(size.width / 2 + s(5), size.height - s(14) - _name->getContentSize().height * _name->getScaleY() / 2);
    addChild(_name, kTextZ, kNameTag);

    auto* sides = engine::Layer::create();
    sides->setContentSize(size);
    // Both builders take their size from the button, so they must follow initButton();
    // showBackbuild() also places its text by _name, which has to exist by now.
    showBuild(info->getIcon(), item->getValue());
    showBackbuild(text(info->getIntro()));
    sides->addChild(_front);
    sides->addChild(_backSide);
    // The sides slide inside this clipped area; it takes no touches itself.
    engine::ScrollView* clip = engine::ScrollView::create(engine::Size(size.width - s(12), size.height - s(10)), sides);
    clip->setTouchEnabled(false);
    clip->setPosition(s(10), s(5));
    addChild(clip, 1, kClipTag);
    return true;
}

void BuildButton::showBuild(const std::string& icon, int count) {
    const engine::Size size = getContentSize();
    _front = engine::Layer::create();
    _front->setContentSize(size);
    // Lets the fades of a turn reach the children; without it the layer's opacity would leave the
    // picture and labels as they are.
    _front->setCascadeOpacityEnabled(true);

    _info = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", ScaleFactor::getIphoneIpadSize(44, 40),
                                              engine::Color3B(90, 170, 197), "icon_info.png", true);
    if (_info != nullptr) {
        const engine::Size info = _info->getContentSize();
        _info->setPosition(size.width - s(20) - info.width * _info->getScaleX() / 2, s(7) + info.height * _info->getScaleY() / 2);
        ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
        const bool gemTree = _item->getIiid() == ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GEMS_TREE_ITEM_ID");
        // The info button is hidden in one case: the item is the gem tree, there is an item
        // manager, and isShowGemTree() says yes for it.
        _info->setVisible(!gemTree || items == nullptr || !items->isShowGemTree(_item));
        const int stage = myAccount != nullptr ? myAccount->getNewuser() : 0;
        // In these account states the button stays in sight but cannot turn the card.
        if (myAccount != nullptr && (myAccount->getState() == 9 || stage == 104 || stage == 107)) _info->setEnabled(false);
        _info->addTouchEndedListener([this](engine::Ref*, TouchType) { touchInfo(); });
        _front->addChild(_info, kTextZ);
    }

    if (_glow == nullptr) {
        _glow = engine::Sprite::createWithSpriteFrameName("icon_back_glow.png");
        if (_glow != nullptr) {
            ScaleFactor::setScaleNumber(_glow, s(200), s(200));
            _glow->setName(kGlowName);
            _glow->setPosition(size.width / 2, size.height / 2);
            _glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(10, 360)));
            // The glow is made for any item, but shown for the gem tree alone. It makes one full
            // turn in ten seconds.
            _glow->setVisible(_item->getIiid() == ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GEMS_TREE_ITEM_ID"));
            _front->addChild(_glow, 0);
        }
    }

    engine::Label* number = UiUtil::createWithBMFont("x" + std::to_string(count), 18, engine::Color3B(170, 249, 255));
    number->setAnchorPoint(engine::Vec2::ZERO);
    number->setPosition(s(6), s(7));
    // The label exists even for a count of zero, so it can still be found by its tag.
    number->setVisible(count >= 1);
    _front->addChild(number, kTextZ, kCountTag);

    // The icon text is a scene file, optionally followed by a comma and a timeline: "tree,idle"
    // loads tree and runs idle on it. The picture is the last thing added, so the early returns
    // below leave the rest of the front complete.
    const std::vector<std::string> parts = UiUtil::strSplit(icon, ',');
    if (parts.empty() || parts[0].empty()) return;
    // A scene file that is missing or does not load leaves the front without a picture.
    if (!engine::FileUtils::getInstance()->isFileExist(parts[0])) return;
    engine::Node* scene = SceneFileFactory::createNode(parts[0]);
    if (scene == nullptr) return;
    if (parts.size() > 1) {
        if (auto* timeline = dynamic_cast<engine::AnimationManager*>(scene->getUserObject())) {
            timeline->runAnimationsForSequenceNamed(parts[1]);
        }
    }
    // The card is _heightBasis / 2 high, so a quarter of the basis is its vertical middle.
    scene->setPosition(s(110), _heightBasis / 4);
    scene->setScale(ScaleFactor::getInstance()->scale);
    // Depth 12 draws the picture over the glow at 0 and over the count and info button at 4.
    _front->addChild(scene, 12);
}

void BuildButton::showBackbuild(const std::string& intro) {
    const engine::Size size = getContentSize();
    _backSide = engine::Layer::create();
    _backSide->setContentSize(size);
    _backSide->setCascadeOpacityEnabled(true);
    // Hidden and parked at first, so the first turn brings the back in from the right.
    _backSide->setVisible(false);
    _backSide->setPosition(s(kParked), 0);
    engine::Label* text = UiUtil::createWithBMFont(intro, 17, engine::Color3B(61, 146, 173), engine::TextHAlignment::CENTER,
                                                   static_cast<int>(s(190)));
    text->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    const float nameHalf = _name->getContentSize().height * _name->getScaleY() / 2;
    const float textHalf = text->getContentSize().height * text->getScaleY() / 2;
    text->setPosition(size.width / 2 - s(7), _name->getPositionY() - nameHalf - s(12) - textHalf);
    _backSide->addChild(text, kTextZ, kIntroTag);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches on the back go on to other listeners, so a list around the card can still react to
    // them.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return backTouchBegan(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { backTouchEnded(touch); };
    // Bound to the back side, so the listener goes when that node does. Hiding the node does not
    // silence it, which is why backTouchBegan() tests the visibility itself.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _backSide);
}

// Measured in the back's own space, so the test follows the layer as it slides and as the button
// shrinks.
bool BuildButton::insideBack(engine::Touch* touch) const {
    const engine::Vec2 at = _backSide->convertTouchToNodeSpace(touch);
    const engine::Size size = _backSide->getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(at);
}

void BuildButton::pressTo(float scale) {
    // Ends a press still running before the release scale starts, so the two do not pull against
    // each other. The turns run on the two side layers and are not stopped by this.
    stopAllActions();
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { _animationFree = false; }),
                                       engine::ScaleTo::create(kPressTime, scale),
                                       engine::CallFunc::create([this] { _animationFree = true; }), nullptr));
}

bool BuildButton::backTouchBegan(engine::Touch* touch) {
    // Returning false also means backTouchEnded() is not called for this touch.
    if (!_animationFree || !_backSide->isVisible() || !insideBack(touch)) return false;
    pressTo(0.8f);
    return true;
}

void BuildButton::backTouchEnded(engine::Touch* touch) {
    // Cleared here and set again at the end of the turn, once the front is back in place.
    _frontClick = false;
    pressTo(1.f);
    if (insideBack(touch) && getChildByTag(kClipTag) != nullptr) {
        // touchInfo() hides the front when its turn is over, so it must be shown again before it
        // can slide in from the left.
        _front->setVisible(true);
        _front->runAction(engine::Spawn::create(engine::MoveTo::create(kTurnTime, engine::Vec2::ZERO),
                                                engine::FadeIn::create(kTurnTime), nullptr));
        // The steps run in order: the back slides out to the right while fading, is hidden, and
        // then the flags are set.
        _backSide->runAction(engine::Sequence::create(
            engine::CallFunc::create([this] { _animationFree = false; }),
            engine::Spawn::create(engine::MoveTo::create(kTurnTime, engine::Vec2(s(kTravel), 0)),
                                  engine::FadeOut::create(kTurnTime), nullptr),
            engine::Hide::create(), engine::CallFunc::create([this] {
                _animationFree = true;
                _frontClick = true;
            }),
            nullptr));
    }
    _item->setBack(true);
}

void BuildButton::touchInfo() {
    if (_item->getNew() > 0) {
        // The item's new mark goes as soon as its info is opened, before the bubble script runs
        // and the two notifications are sent.
        setAirState(false);
        AirBubblesManager::getInstance()->runScript(3000, _item->getIiid(), _info);
        engine::NotificationCenter::getInstance()->postNotification("pocket_air_num");
        // An item without a type is reported as category 0.
        const int category = _item->getItemType() != nullptr ? _item->getItemType()->getItid() : 0;
        engine::NotificationCenter::getInstance()->postNotification("touchinfoair", engine::Integer::create(category));
    }
    if (getChildByTag(kClipTag) != nullptr) {
        // Slides in from wherever the back was left: 400 units to the right before the first turn,
        // 220 after a turn to the front. At the end the covered front is hidden.
        _backSide->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(kTurnTime, engine::Vec2::ZERO), engine::FadeIn::create(kTurnTime),
                                  nullptr),
            engine::CallFunc::create([this] { _front->setVisible(false); }), nullptr));
        _front->runAction(engine::Sequence::create(
            engine::CallFunc::create([this] { _animationFree = false; }),
            engine::Spawn::create(engine::MoveTo::create(kTurnTime, engine::Vec2(-s(kTravel), 0)),
                                  engine::FadeOut::create(kTurnTime), nullptr),
            engine::CallFunc::create([this] { _animationFree = true; }), nullptr));
        // No action in the sequence above shows the back, so it is made visible here, in time for
        // its first step.
        _backSide->setVisible(true);
    }
    _item->setBack(false);
}

// Puts a side in place at once, without a turn. True means the front, the same sense in which the
// two turns store the flag on the item.
void BuildButton::setBack(bool front) {
    if (front) {
        _front->setPosition(engine::Vec2::ZERO);
        _front->setOpacity(255);
        _front->setVisible(true);
        _backSide->setPosition(s(kParked), 0);
        _backSide->setVisible(false);
    } else {
        // The place and opacity at which touchInfo() leaves the front, so the next turn can slide
        // and fade it in from there.
        _front->setPosition(-s(kTravel), 0);
        _front->setOpacity(0);
        _backSide->setPosition(engine::Vec2::ZERO);
        _backSide->setOpacity(255);
        _backSide->setVisible(true);
    }
}

void BuildButton::createNewAir() {
    // Repeated calls keep the one mark. If its sprite could not be made, _air stays null and a
    // later call tries again.
    if (_air != nullptr) return;
    _air = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png");
    if (_air == nullptr) return;
    ScaleFactor::setScaleNumber(_air, s(16), s(16));
    _air->setPosition(getContentSize().width - s(2), getContentSize().height - s(2));
    addChild(_air, 5);
}

void BuildButton::setAirState(bool shown) {
    // Does not create the mark: before createNewAir() has made one, a call with true has no
    // effect.
    if (_air != nullptr) _air->setVisible(shown);
}

// Also false when no mark has been made yet.
bool BuildButton::airNodeVisble() const { return _air != nullptr && _air->isVisible(); }
