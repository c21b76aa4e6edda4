// BuildSprite: the drawn building on the town map: its scene node, name label, bars, floating texts and lifted look.
#include "Scene/Town/BuildSprite.h"

#include <cstdio>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GoodsManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/ScriptManager.h"
#include "Model/Seams.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/HeadSprite.h"
#include "UI/MenuBg.h"
#include "UI/ProgressSprite.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace {

// Height above the anchor node at which labels and bars begin. getInfoPoint adds it, and loveState
// takes it off again to put its effect at the anchor itself.
constexpr float kInfoRise = 12.f;
// Scene files are shown at half size, so sizes given to children of the scene node appear halved
// on the map. The 300 wide bar, for example, takes up 150.
constexpr float kSceneScale = 0.5f;
constexpr int kBurstOrder = 2147483646;
constexpr int kBreedingOrder = 12;
constexpr float kLiftScale = 1.15f;
constexpr float kLiftHeight = 6.f;
constexpr float kFontRise = 100.f;
// Half of kFontRise, because this text rises outside the half-size scene node. A rise of 100
// inside it and one of 50 outside it cover the same distance on the map.
constexpr float kFontRiseHidden = 50.f;
constexpr float kFontSeconds = 1.f;
constexpr float kIconSide = 32.f;
constexpr float kGlowSide = 30.4f;
// Bitmap-font sizes of the labels: 34 is the font's own size.
constexpr float kNameSize = 34.f * 24.f / 17.f;
// This works out at 38, the name size above at 48 and the number size below at 36.
constexpr float kLevelSize = 34.f * 19.f / 17.f;
constexpr float kNumberSize = 34.f * 18.f / 17.f;
constexpr const char* kFoodAddKey = "TXT_FOOD_ADD";
const engine::Color3B kLevelColour(126, 210, 34);
const engine::Color3B kAmountColour(255, 255, 191);
const engine::Color3B kExpColour(0, 168, 230);
const engine::Color3B kGlowColour(24, 227, 255);
const engine::Color3B kWaterColour(170, 249, 255);
const engine::Color3B kBarColour(204, 219, 100);
const engine::Color3B kBarSecondColour(196, 230, 226);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kShopTint(200, 200, 200);
// The upgrade, research and farm bars share this name, which lets barShown find any of them with a
// single lookup.
constexpr const char* kBarName = "foodProgress";
constexpr const char* kUpgradeText = "pnumText";
// Used for the research bar and the farm bar alike. The label is looked up inside its own bar, so
// the two do not clash.
constexpr const char* kSecondText = "pnumText1";
constexpr const char* kLevelName = "levellabel";
constexpr int kExperience = 1006;
// Child of a research icon's scene whose size tells academyState how far to shift the icon.
constexpr int kIconFrameTag = 5858;
constexpr int kPlaceBuildStep = 97010;
constexpr int kShop = 2024;

// Cuts the scaled value down to a whole number, so 133.3 becomes 133.
float wholeScaled(float n) {
    return static_cast<float>(static_cast<int>(s(n)));
}

// A node loaded from a scene file carries its animation manager as its user object. Plain sprites
// carry none, so the result may be null and has to be tested.
engine::AnimationManager* timelines(engine::Node* node) {
    return node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}

std::string levelText(const ZQUserBuilding* building) {
    const int level = building != nullptr && building->getBuilding() != nullptr ? building->getBuilding()->getLevel() : 0;
    return ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_LEVEL") + " " + std::to_string(level);
}

// Takes the field by reference and clears it, so a second call does nothing. The node must have
// been retained when it was stored, since this releases that reference. The scene node is held by
// its parent alone and therefore must not be passed here.
void detach(engine::Node*& node) {
    if (node == nullptr) return;
    node->removeFromParentAndCleanup(true);
    node->release();
    node = nullptr;
}

// A template, because a reference to a pointer to a derived type cannot bind to the Node pointer
// reference that detach takes.
template <class T>
void detachBar(T*& bar) {
    if (bar == nullptr) return;
    bar->removeFromParentAndCleanup(true);
    bar->release();
    bar = nullptr;
}

}  // namespace

// Each overlay released here holds a reference of its own besides the one from its parent, so
// removing the scene tree alone would not free it.
BuildSprite::~BuildSprite() {
    detachBar(_progressBar);
    detachBar(_secondBar);
    detachBar(_farmBar);
    detach(_nameNode);
    detach(_stateLabel);
    deleteTips();
    removeNewBuildMenu();
    removeWaterSprite();
    removeBreedingEffect();
    removeResearchIcon();
    detach(_shovelNode);
    detach(_sleepNode);
    detach(_guestBookBadge);
}

// Moves an overlay under the current scene node. Cleanup is false so that its running actions and
// timelines go on, and the reference held by its field keeps it alive between the two parents.
void BuildSprite::keep(engine::Node* node, int order) {
    if (node == nullptr || _sceneNode == nullptr) return;
    node->removeFromParentAndCleanup(false);
    _sceneNode->addChild(node, order);
}

// Can be called again on a live sprite to swap its scene file, for example when the look changes.
// The overlays are taken off the old scene, the scene is replaced and they are hung on the new
// one. If the file cannot be loaded, _sceneNode stays null and the scale stays 1. The other
// methods therefore test _sceneNode before drawing.
bool BuildSprite::initWithParam(const std::string& sceneFile, int bdid, const engine::Size& size) {
    _size = size;
    _bdit = bdid;
    _buildScale = 1.f;
    // The overlays are retained by their fields, so they outlive the old scene node.
    engine::Node* kept[] = {_okButton, _cancelButton, _progressBar, _secondBar, _tips, _stateLabel, _researchIcon, _nameNode};
    // This has to come before the old scene is removed. That removal cleans up whatever is still
    // attached, which would stop the overlays' actions.
    for (engine::Node* node : kept) {
        if (node != nullptr) node->removeFromParentAndCleanup(false);
    }
    for (engine::Node* node : {_breedingEffect, _shovelNode, _sleepNode}) {
        if (node != nullptr) node->removeFromParentAndCleanup(false);
    }
    // The badge is not kept: it goes with the old scene and is made again on request.
    detach(_guestBookBadge);
    if (_sceneNode != nullptr) _sceneNode->removeFromParentAndCleanup(true);
    // The scene node was held by its parent alone, and the collect animation was its child, so
    // both pointers are cleared as soon as the scene is gone.
    _sceneNode = nullptr;
    _collectAnimation = nullptr;

    engine::Node* scene = SceneFileFactory::createNode(sceneFile);
    if (scene == nullptr) return false;
    _sceneNode = scene;
    _buildScale = kSceneScale;
    _sceneNode->setScale(kSceneScale);
    addChild(_sceneNode);
    // The resting place from the scene file is remembered so that pickup can start from it each
    // time.
    _sceneNodePoint = _sceneNode->getPosition();
    // The order in which overlays cover each other is set again here, as the new scene node knows
    // nothing of the old one. An overlay added elsewhere with a different order needs the same
    // order here.
    for (engine::Node* node : kept) keep(node, kTopOrder);
    keep(_breedingEffect, kBreedingOrder);
    keep(_shovelNode, 0);
    keep(_sleepNode, 0);

    // Made anew for each scene. On failure the method reports false although the new scene is
    // already in place.
    _collectAnimation = CollectAnimation::createCollectAnimation();
    if (_collectAnimation == nullptr) return false;
    _collectAnimation->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    _collectAnimation->setDelegate(this);
    _sceneNode->addChild(_collectAnimation, kBurstOrder);
    setSelected(false);
    return true;
}

// Accepts either a picture name or a scene file with an optional timeline after a comma. For
// example, "flask.ccbi,idle" loads flask.ccbi and plays idle_small if the file has it, otherwise
// idle. An empty file name or a file that does not load gives null. The result is not retained
// here, so the caller has to keep it.
engine::Node* BuildSprite::createIconNode(const std::string& spec) {
    if (UiUtil::isPngImageUrl(spec)) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(spec);
        if (picture != nullptr) ScaleFactor::setScaleNumber(picture, s(64.f), s(64.f));
        return picture;
    }
    const std::size_t comma = spec.find(',');
    // Without a comma, find returns npos and substr then takes the whole text as the file name.
    const std::string file = spec.substr(0, comma);
    const std::string timeline = comma == std::string::npos ? std::string() : spec.substr(comma + 1);
    if (file.empty()) return nullptr;
    engine::Node* node = SceneFileFactory::createNode(file);
    if (node == nullptr || timeline.empty()) return node;
    if (auto* manager = timelines(node)) {
        const std::string small = timeline + "_small";
        // A negative id means that the scene has no reduced timeline, so the full one is played.
        manager->runAnimationsForSequenceNamed(manager->getSequenceId(small) >= 0 ? small : timeline);
    }
    return node;
}

// Returns 0 while no scene is loaded, so a caller that waits for the length does not wait at all.
float BuildSprite::getTimelineDuration(const std::string& timeline) const {
    auto* manager = timelines(_sceneNode);
    return manager != nullptr ? manager->getSequenceDuration(timeline) : 0.f;
}

// Starts the timeline from its beginning even if it is already running. playerAnimation is the
// variant that leaves a running timeline alone.
void BuildSprite::changeBuildState(const std::string& timeline) {
    if (auto* manager = timelines(_sceneNode)) manager->runAnimationsForSequenceNamed(timeline);
}

// Comparing names first lets this be called repeatedly without jumping the animation back to its
// first frame.
void BuildSprite::playerAnimation(const std::string& timeline) {
    if (getRunningTimeline() != timeline) changeBuildState(timeline);
}

std::string BuildSprite::getRunningTimeline() const {
    auto* manager = timelines(_sceneNode);
    return manager != nullptr ? manager->getRunningSequenceName() : std::string();
}

// The scale is also stored, because pickup returns to it and getAouchAreaPoint multiplies by it.
// Scaling the scene node directly would leave those two with an old value.
void BuildSprite::changeBuildScale(float scale) {
    _buildScale = scale;
    if (_sceneNode != nullptr) _sceneNode->setScale(scale);
}

// A point in the scene node's own coordinates, so whatever is placed by it must be a child of that
// node. With the anchor at (0, 80) and a scaled rise of 12 the result is (0, 92). A scene without
// the anchor child uses the origin instead.
engine::Vec2 BuildSprite::getInfoPoint() const {
    engine::Node* anchor = _sceneNode != nullptr ? _sceneNode->getChildByTag(kAnchorTag) : nullptr;
    const engine::Vec2 at = anchor != nullptr ? anchor->getPosition() : engine::Vec2::ZERO;
    return engine::Vec2(at.x, at.y + s(kInfoRise));
}

// Sets the height from the info point each time rather than adding to the present one, so repeated
// calls do not make the name creep upwards. A rise of 0 means that no bar stands below it.
void BuildSprite::placeName(float rise) {
    if (_nameNode == nullptr) return;
    _nameNode->setPosition(engine::Vec2(_nameNode->getPosition().x, getInfoPoint().y + rise));
}

// Works as a switch. A name that is already shown is taken down whatever the argument says, and
// only when none stands does a true argument build one.
void BuildSprite::showNameandLevel(bool show) {
    if (_nameNode != nullptr) {
        _nameNode->removeAllChildrenWithCleanup(true);
        detach(_nameNode);
        return;
    }
    if (!show || _sceneNode == nullptr) return;
    auto* node = engine::Node::create();
    if (node == nullptr) return;
    node->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    std::string name;
    int buildingid = 0;
    if (_building != nullptr && _building->getBuildingType() != nullptr) {
        name = ResourceManager::getInstance()->getLocalizedStringWithKey(_building->getBuildingType()->getName());
    }
    if (_building != nullptr && _building->getBuilding() != nullptr) buildingid = _building->getBuilding()->getBuildingid();
    engine::Label* nameLabel = UiUtil::createWithBMFont(name, kNameSize, kWhite);
    float width = 0.f;
    float height = 0.f;
    if (nameLabel != nullptr) {
        nameLabel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        width = nameLabel->getBoundingBox().size.width;
        height = nameLabel->getBoundingBox().size.height;
        node->addChild(nameLabel);
    }
    BuildingManager* manager = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    // The level line is added only when judgeShowLevel returns false. Without an account or a
    // building manager the name stands alone.
    if (manager != nullptr && !manager->judgeShowLevel(buildingid)) {
        if (engine::Label* level = UiUtil::createWithBMFont(levelText(_building), kLevelSize, kLevelColour)) {
            level->setName(kLevelName);
            level->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            const engine::Size levelSize = level->getBoundingBox().size;
            // The wider of the two lines sets the width, and both are centred in it. With a name
            // 120 wide and a level 60 by 30, both stand at x = 60, the level at y = 0 and the name
            // at y = 30 plus the scaled gap of 4.
            if (levelSize.width > width) width = levelSize.width;
            level->setPosition(engine::Vec2(width / 2, 0.f));
            if (nameLabel != nullptr) nameLabel->setPosition(engine::Vec2(width / 2, levelSize.height + s(4.f)));
            height += levelSize.height;
            node->addChild(level);
        }
    } else if (nameLabel != nullptr) {
        nameLabel->setPosition(engine::Vec2(width / 2, 0.f));
    }
    node->setContentSize(engine::Size(width, height));
    // The field's own reference, which lets the name survive a change of scene in initWithParam
    // and is given back by detach.
    node->retain();
    _nameNode = node;
    const bool barShown = _progressBar != nullptr || _secondBar != nullptr || _farmBar != nullptr;
    // placeName keeps the present x, so x is set to 0 first to centre the name over the building.
    _nameNode->setPosition(engine::Vec2(0.f, 0.f));
    placeName(barShown ? s(kBarRise) : 0.f);
    _sceneNode->addChild(_nameNode, kTopOrder);
}

// Nothing is needed while the name is hidden, because showNameandLevel reads the level afresh when
// it builds the label.
void BuildSprite::upuataLevel() {
    if (_nameNode == nullptr) return;
    if (auto* level = _nameNode->getChildByName<engine::Label*>(kLevelName)) level->setString(levelText(_building));
    placeName(_secondBar != nullptr ? s(kBarRise) : 0.f);
}

// Seconds are cut, not rounded, so 59.9 is written as 59. A bar whose label could not be made is
// left without text.
void BuildSprite::setBarText(ProgressSprite* bar, const char* labelName, float seconds, const std::string& suffix) {
    if (bar == nullptr) return;
    if (auto* label = bar->getChildByName<engine::Label*>(labelName)) {
        label->setString(UiUtil::timeStringFromSecond(static_cast<int>(seconds), 1) + suffix);
    }
}

// Shared builder of the three bars. The bar comes back already retained and attached, so the
// caller must store it in a field and later pass that field to detachBar, or the reference is
// lost. Null is returned when there is no scene or the bar cannot be made. labelName must be the
// one that the matching change method looks up.
ProgressSprite* BuildSprite::makeBar(float fraction, float seconds, const char* labelName, const std::string& suffix) {
    if (_sceneNode == nullptr) return nullptr;
    ProgressSprite* bar = ProgressSprite::createProgressSprite(engine::Rect(0, 0, 300, 60), ProgressOriginLeft, kBarColour, false);
    if (bar == nullptr) return nullptr;
    bar->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    bar->setName(kBarName);
    bar->setAddPrgressColor(kBarSecondColour);
    if (engine::Label* label = UiUtil::createWithBMFont("", kNumberSize, kWhite)) {
        label->setName(labelName);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        label->setPosition(engine::Vec2(154.f, 36.f));
        bar->addChild(label, 2);
    }
    // Comes after the label has been added, as setBarText finds the label among the bar's
    // children.
    setBarText(bar, labelName, seconds, suffix);
    bar->setAddProgress(fraction);
    bar->setPosition(engine::Vec2(0.f, getInfoPoint().y));
    bar->retain();
    _sceneNode->addChild(bar, kTopOrder);
    return bar;
}

// The upgrade bar has priority over the research bar, which sits at the same point. The research
// bar and its icon are hidden rather than removed, so their progress is still there when
// removeProgress shows them again.
void BuildSprite::addProgress(float fraction, float seconds) {
    detachBar(_progressBar);
    if (_secondBar != nullptr) _secondBar->setVisible(false);
    if (_researchIcon != nullptr) _researchIcon->setVisible(false);
    _progressBar = makeBar(fraction, seconds, kUpgradeText, " ");
    placeName(s(kBarRise));
    if (_nameNode != nullptr) dismissTips();
}

// Unlike changeFromPro, this does not create a missing bar, so addProgress has to come first.
void BuildSprite::changeProgress(float fraction, float seconds) {
    if (_progressBar == nullptr) return;
    _progressBar->setAddProgress(fraction);
    setBarText(_progressBar, kUpgradeText, seconds, " ");
}

void BuildSprite::removeProgress() {
    detachBar(_progressBar);
    // The name drops to the height without a bar and is raised again below if the research bar
    // comes back into view.
    placeName(0.f);
    if (_researchIcon != nullptr) _researchIcon->setVisible(true);
    if (_secondBar != nullptr) {
        _secondBar->setVisible(true);
        placeName(s(kBarRise));
    }
}

// Used by academyState and loveState alike. It replaces an earlier bar, and if an upgrade is
// showing, the new one starts hidden until removeProgress reveals it.
void BuildSprite::addResearchProgress(float fraction, float seconds) {
    detachBar(_secondBar);
    _secondBar = makeBar(fraction, seconds, kSecondText, " ");
    if (_progressBar != nullptr) {
        if (_secondBar != nullptr) _secondBar->setVisible(false);
        if (_researchIcon != nullptr) _researchIcon->setVisible(false);
    }
    placeName(s(kBarRise));
}

void BuildSprite::changeResearchProgress(float fraction, float seconds) {
    if (_secondBar == nullptr) return;
    _secondBar->setAddProgress(fraction);
    setBarText(_secondBar, kSecondText, seconds, " ");
}

// Returns early without a bar, since the state checks call this on each step and the name should
// not be moved for nothing.
void BuildSprite::removeResearchProgress() {
    if (_secondBar == nullptr) return;
    detachBar(_secondBar);
    if (_progressBar != nullptr) _progressBar->setVisible(true);
    // An upgrade bar that is still standing needs the space, so the name stays raised in that
    // case.
    placeName(_progressBar != nullptr ? s(kBarRise) : 0.f);
}

// The arguments are seconds first and then the fraction, the reverse of addProgress and makeBar.
// Both are floats, so the compiler does not notice a swap.
void BuildSprite::touchFrom(float seconds, float fraction) {
    dissMissFrom();
    _farmBar = makeBar(fraction, seconds, kSecondText, "  ");
    if (_nameNode != nullptr) placeName(s(kBarRise));
}

// Creates the bar if it is not there, which lets the caller send progress without checking whether
// the bar has been opened.
void BuildSprite::changeFromPro(float seconds, float fraction) {
    if (_farmBar == nullptr) {
        touchFrom(seconds, fraction);
        return;
    }
    _farmBar->setAddProgress(fraction);
    setBarText(_farmBar, kSecondText, seconds, "  ");
}

void BuildSprite::dissMissFrom() {
    if (_farmBar == nullptr) return;
    if (_nameNode != nullptr) placeName(0.f);
    _farmBar->removeAllChildrenWithCleanup(true);
    detachBar(_farmBar);
}

// Lets a text rise and fade for one second, then runs the callback and removes the text, in that
// order. The callback hangs on the action, so it does not run if the node is cleaned up before the
// second is over. The node passed in must cascade its opacity, otherwise the fade does not reach
// its labels and icons.
void BuildSprite::floatAway(engine::Node* node, engine::Node* parent, const engine::Vec2& start, float rise,
                            std::function<void()> callback) {
    node->setPosition(start);
    parent->addChild(node, kTopOrder);
    node->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kFontSeconds, engine::Vec2(start.x, start.y + rise)),
                              engine::FadeOut::create(kFontSeconds)),
        engine::CallFuncN::create([this, callback](engine::Node* n) {
            // The callback may remove this building from the map.
            retain();
            // The text may be detached along with the building by the callback, so it is held too
            // until removeFont has run.
            n->retain();
            if (callback) callback();
            removeFont(n);
            n->release();
            release();
        })));
}

void BuildSprite::removeFont(engine::Node* sender) {
    if (sender != nullptr) sender->removeFromParentAndCleanup(true);
}

// Shows a gain as a floating amount with its icon. A building that has been helped goes to
// floatFrameRes instead, which adds the bonus percentage and does not use onBuilding. The callback
// carries the caller's next step, so it runs at once when there is no scene to float a text over.
void BuildSprite::addCollectFont(int amount, int resource, bool onBuilding, std::function<void()> callback) {
    if (_building != nullptr && _building->getHelpForValue(0) >= 1) {
        floatFrameRes(resource, amount, "", kWaterColour, std::move(callback));
        return;
    }
    if (_sceneNode == nullptr) {
        if (callback) callback();
        return;
    }
    _detaleAll = onBuilding;
    auto* node = engine::Node::create();
    if (node == nullptr) return;
    node->setName("collectFont");
    node->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // Lets the fade on this parent reach the text and icon below it, as the parent draws nothing
    // itself.
    node->setCascadeOpacityEnabled(true);
    engine::Size textSize;
    if (engine::Label* text = UiUtil::createWithBMFont(std::to_string(amount), kNumberSize, kAmountColour)) {
        text->setName("amount");
        text->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        textSize = text->getBoundingBox().size;
        node->addChild(text);
    }
    engine::Size iconSize;
    const std::string frame = UiUtilGame::getResourceIconForId(resource);
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame)) {
        icon->setName("icon");
        icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        ScaleFactor::setScaleNumber(icon, s(kIconSide));
        iconSize = icon->getBoundingBox().size;
        // The icon is anchored at its middle, so half its width is added after the gap. With text
        // 40 wide, a gap of 2 and an icon 32 wide, its centre is at 40 + 2 + 16 = 58.
        const engine::Vec2 at(textSize.width + s(2.f) + iconSize.width / 2, 0.f);
        icon->setPosition(at);
        node->addChild(icon);
        if (resource == kExperience) {
            icon->setColor(kExpColour);
            // Experience gets a second, slightly smaller copy of the same picture in a lighter
            // colour, drawn over the first at the same point, so the darker one shows as a rim.
            if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(frame)) {
                glow->setName("iconGlow");
                glow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                ScaleFactor::setScaleNumber(glow, s(kGlowSide));
                glow->setColor(kGlowColour);
                glow->setPosition(at);
                node->addChild(glow, 1);
            }
        }
    }
    node->setContentSize(engine::Size(textSize.width + iconSize.width, iconSize.height));
    if (onBuilding) {
        floatAway(node, _sceneNode, getInfoPoint(), wholeScaled(kFontRise), std::move(callback));
        return;
    }
    // The building is going: its picture goes at once, the text rises where it stood.
    _sceneNode->setVisible(false);
    // A child of a hidden node is not drawn, so the text hangs on this sprite instead of the scene
    // node. It takes over the scene's scale to keep the size it would have had inside it.
    node->setScale(_sceneNode->getScale());
    floatAway(node, this, _sceneNode->getPosition(), wholeScaled(kFontRiseHidden), std::move(callback));
}

void BuildSprite::addCollectFrameRes(int resource, int amount, const std::string& key, const engine::Color3B& colour) {
    floatFrameRes(resource, amount, key, colour, nullptr);
}

// Has two layouts. The TXT_FOOD_ADD key gives a single line of text with the percentage, and
// resource and amount are then not used. Any other key, including an empty one, gives the amount,
// the bonus and the icon side by side.
void BuildSprite::floatFrameRes(int resource, int amount, const std::string& key, const engine::Color3B& colour,
                                std::function<void()> callback) {
    if (_sceneNode == nullptr) {
        if (callback) callback();
        return;
    }
    auto* node = engine::Node::create();
    if (node == nullptr) return;
    node->setName("collectFrameRes");
    node->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    node->setCascadeOpacityEnabled(true);
    // The table value is a bare number as text. A value of 20 gives "20%" here and "+20%" in the
    // bonus label.
    const std::string pct = ScDataManager::getInstance()->getGlobalValueByKey("GLOBAL_HELP_WATER_INCREASE_PERCENTAGE") + "%";
    if (key == kFoodAddKey) {
        if (engine::Label* text = UiUtil::createWithBMFont(
                ResourceManager::getInstance()->getLocalizedStringWithKey(key) + pct, kNumberSize, colour)) {
            text->setName("text");
            text->setAnchorPoint(engine::Vec2(0.f, 0.f));
            node->setContentSize(text->getBoundingBox().size);
            node->addChild(text);
        }
    } else {
        engine::Size first;
        if (engine::Label* text = UiUtil::createWithBMFont(std::to_string(amount), kNumberSize, kAmountColour)) {
            text->setName("amount");
            text->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            first = text->getBoundingBox().size;
            node->addChild(text);
        }
        // Right edge of what has been laid out so far. With an amount 40 wide, a gap of 2 and a
        // bonus 50 wide, it moves from 40 to 92, and an icon 32 wide is centred at 92 + 2 + 16 =
        // 110. If the bonus label cannot be made, the icon closes up to the amount.
        float after = first.width;
        if (engine::Label* bonus = UiUtil::createWithBMFont("+" + pct, kNumberSize, colour)) {
            bonus->setName("bonus");
            bonus->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            bonus->setPosition(engine::Vec2(first.width + s(2.f), 0.f));
            after = bonus->getPosition().x + bonus->getBoundingBox().size.width;
            node->addChild(bonus);
        }
        engine::Size iconSize;
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(UiUtilGame::getResourceIconForId(resource))) {
            icon->setName("icon");
            icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            ScaleFactor::setScaleNumber(icon, s(kIconSide));
            iconSize = icon->getBoundingBox().size;
            icon->setPosition(engine::Vec2(after + s(2.f) + iconSize.width / 2, 0.f));
            node->addChild(icon);
        }
        node->setContentSize(engine::Size(first.width + iconSize.width, iconSize.height));
    }
    floatAway(node, _sceneNode, getInfoPoint(), wholeScaled(kFontRise), std::move(callback));
}

void BuildSprite::pickup() {
    if (_sceneNode == nullptr) return;
    if (_building != nullptr && _building->getBtid() == kShop) _sceneNode->setColor(kShopTint);
    // Position and scale go back to rest first, so a pick-up that follows another at once does not
    // start from a half-lifted state.
    _sceneNode->setPosition(_sceneNodePoint);
    _sceneNode->setScale(_buildScale);
    const float up = static_cast<float>(static_cast<int>(s(kLiftHeight)));
    // A short hop: up and larger in 0.12 seconds, back in 0.05. From a scale of 0.5 the peak is
    // 0.5 * 1.15 = 0.575. The end values are given outright rather than relative to the start, so
    // the building lands at its stored scale with y at 0.
    _sceneNode->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.12f, _buildScale * kLiftScale),
                              engine::MoveTo::create(0.12f, engine::Vec2(_sceneNodePoint.x, up))),
        engine::Spawn::create(engine::ScaleTo::create(0.05f, _buildScale),
                              engine::MoveTo::create(0.05f, engine::Vec2(_sceneNodePoint.x, 0.f)))));
}

// White takes off both the shop's tint from pickup and the red that moveTurf gives a blocked spot.
void BuildSprite::putdown() {
    if (_sceneNode != nullptr) _sceneNode->setColor(kWhite);
    dissMissFrom();
}

// Meant for each step of a drag. It sets the colour outright, so the last call decides how the
// building looks.
void BuildSprite::moveTurf(bool valid) {
    if (_sceneNode != nullptr) _sceneNode->setColor(valid ? kWhite : kRed);
}

void BuildSprite::addArrow() {
    removeArrowMust();
    char timeline[32];
    const int width = static_cast<int>(_size.width);
    // The timeline is chosen by the footprint's width: 3 tiles play turf_3, and a width of 0 is
    // treated as 1. The buffer is large enough for any int, since "turf_", eleven characters and
    // the end mark need 17 bytes.
    std::snprintf(timeline, sizeof timeline, "turf_%d", width == 0 ? 1 : width);
    engine::Node* arrow = SceneFileFactory::createNode("turf_arrow.ccbi");
    if (arrow == nullptr) return;
    arrow->retain();
    _arrowNode = arrow;
    // Hung on this sprite one order below the scene node, so the arrows lie behind the building
    // and do not take on its colour, scale or hop.
    addChild(_arrowNode, (_sceneNode != nullptr ? _sceneNode->getLocalZOrder() : 0) - 1);
    if (auto* manager = timelines(_arrowNode)) manager->runAnimationsForSequenceNamed(timeline);
}

void BuildSprite::removeArrowMust() {
    if (_arrowNode == nullptr) return;
    _arrowNode->stopAllActions();
    detach(_arrowNode);
}

namespace {

/** The sprites among the node's children and their children. */
template <class F>
void eachSpriteTwoLevels(engine::Node* node, F&& apply) {
    // Goes exactly two levels down, so deeper sprites are not touched. Putting on the highlight
    // and taking it off both use this walk and therefore reach the same levels.
    if (node == nullptr) return;
    for (ssize_t i = 0; i < node->getChildren().size(); ++i) {
        engine::Node* child = node->getChildren().at(i);
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) apply(sprite);
        for (ssize_t k = 0; k < child->getChildren().size(); ++k) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child->getChildren().at(k))) apply(sprite);
        }
    }
}

}  // namespace

void BuildSprite::pickupSpecialBuild() {
    engine::GLProgram* bright = engine::GLProgramCache::getInstance()->getGLProgram("bright");
    // Without the program (a missing shader file) the sprites keep their own.
    if (bright != nullptr) eachSpriteTwoLevels(_sceneNode, [bright](engine::Sprite* sprite) { sprite->setGLProgram(bright); });
    // Set even when the program was missing. putdownSpecialBuild then still gives the sprites the
    // plain program, which does no harm to ones that already use it.
    _selectedSpecial = true;
}

void BuildSprite::putdownSpecialBuild() {
    // Without a pick-up before it, nothing is changed. Otherwise the sprites all get the standard
    // program, not the one each had before, so a sprite with a special program of its own does not
    // get it back.
    if (!_selectedSpecial) return;
    engine::GLProgram* plain =
        engine::GLProgramCache::getInstance()->getGLProgram(engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    eachSpriteTwoLevels(_sceneNode, [plain](engine::Sprite* sprite) { sprite->setGLProgram(plain); });
    _selectedSpecial = false;
}

// Not a full search of the tree. It looks at the direct children of a node and then goes down
// through the first child only, so a tagged node under a second child is not found. The starting
// node itself is not tested.
engine::Node* BuildSprite::getSubNodeByTag(int tag, engine::Node* node) {
    while (node != nullptr) {
        if (engine::Node* found = node->getChildByTag(tag)) return found;
        node = node->getChildren().size() > 0 ? node->getChildren().at(0) : nullptr;
    }
    return nullptr;
}

// The size is in the scene's own units, before _buildScale is applied. Zero means that the scene
// has no touch area.
engine::Size BuildSprite::getAouchAreaSize() const {
    engine::Node* area = getSubNodeByTag(kTouchAreaTag, _sceneNode);
    return area != nullptr ? area->getContentSize() : engine::Size::ZERO;
}

engine::Vec2 BuildSprite::getAouchAreaPoint() const {
    engine::Node* area = getSubNodeByTag(kTouchAreaTag, _sceneNode);
    if (area == nullptr) return engine::Vec2::ZERO;
    const engine::Size size = area->getContentSize();
    // Centre of the touch area in the coordinates of this sprite's parent, with the area's
    // position taken as its lower left corner. For a sprite at (200, 100), an area at (-60, 0) of
    // 120 by 80 and a scale of 0.5, x is 200 - 30 + 30 = 200 and y is 100 + 0 + 20 = 120.
    return engine::Vec2(getPosition().x + area->getPosition().x * _buildScale + size.width * _buildScale / 2,
                        getPosition().y + area->getPosition().y * _buildScale + size.height * _buildScale / 2);
}

bool BuildSprite::isTouchArea(const engine::Touch* touch) const {
    engine::Node* area = getSubNodeByTag(kTouchAreaTag, _sceneNode);
    if (area == nullptr || touch == nullptr) return false;
    // Converting the touch into the area's own space takes care of scale and map movement, so the
    // unscaled size can be compared directly. The edges count as inside.
    const engine::Vec2 p = area->convertToNodeSpace(touch->getLocation());
    const engine::Size size = area->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

void BuildSprite::digFarm() {
    // Set before the test for a scene, so the plot counts as dug even when nothing can be drawn.
    _hasSeed = true;
    if (_sceneNode == nullptr) return;
    // An old shovel goes first, so digging twice does not leave two of them, one without a field
    // to release it.
    detach(_shovelNode);
    engine::Node* shovel = SceneFileFactory::createNode("farmland_shovel.ccbi");
    if (shovel == nullptr) return;
    shovel->retain();
    _shovelNode = shovel;
    _sceneNode->addChild(_shovelNode);
    if (auto* manager = timelines(_shovelNode)) manager->runAnimationsForSequenceNamed("idle");
}

// Starts by removing the earlier marks, so repeated calls replace them. A scene without the anchor
// leaves the marks at their own position.
void BuildSprite::addSleepAnimation() {
    removeSleepAnimation();
    if (_sceneNode == nullptr) return;
    engine::Node* marks = SceneFileFactory::createNode("humanhouse_zzz.ccbi");
    if (marks == nullptr) return;
    if (engine::Node* anchor = _sceneNode->getChildByTag(kAnchorTag)) marks->setPosition(anchor->getPosition());
    if (auto* manager = timelines(marks)) manager->runAnimationsForSequenceNamed("none");
    marks->retain();
    _sleepNode = marks;
    _sceneNode->addChild(_sleepNode);
}

void BuildSprite::removeSleepAnimation() {
    detach(_sleepNode);
}

// May be called repeatedly with the same value, because each branch runs only if the badge does
// not yet match it. initWithParam drops the badge, so it has to be asked for again after a scene
// change.
void BuildSprite::addGusetBookState(bool show) {
    if (show && _guestBookBadge == nullptr && _sceneNode != nullptr) {
        engine::Node* badge = SceneFileFactory::createNode("res/all/ccbi/gusetbook_newmessage.ccbi");
        if (badge == nullptr) return;
        // Together with the scene's scale of 0.5 the badge is drawn at a tenth of its size.
        badge->setScale(0.2f);
        badge->setPosition(getInfoPoint());
        if (auto* manager = timelines(badge)) manager->runAnimationsForSequenceNamed("idle");
        badge->retain();
        _guestBookBadge = badge;
        _sceneNode->addChild(_guestBookBadge, kTopOrder);
    } else if (!show && _guestBookBadge != nullptr) {
        _guestBookBadge->removeAllChildrenWithCleanup(true);
        detach(_guestBookBadge);
    }
}

// Replaces the present bubble with a new one. While an upgrade bar stands, nothing is shown and an
// existing bubble is left as it is, so callers must check _tips afterwards before using it. With
// avatar set, frame holds a player id written as text, not a picture name.
void BuildSprite::showTips(const std::string& frame, bool large, bool avatar) {
    if (_progressBar != nullptr || _sceneNode == nullptr) return;
    dismissTips();
    MenuBg* bubble = MenuBg::createMenuBg(engine::Size(140.f, 140.f), ArrowsSmall, ArrowBottom, 70.f, kBarSecondColour, true);
    if (bubble == nullptr) return;
    bubble->addTouch();
    bubble->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // With the anchor at the bottom middle, an x of half the width puts the left edge at 0, so a
    // bubble 140 wide covers 0 to 140 and sits to the right of the anchor line.
    bubble->setPosition(engine::Vec2(bubble->getContentSize().width * 0.5f,
                                     getInfoPoint().y + bubble->getContentSize().height * 0.5f));
    if (avatar) {
        if (HeadSprite* head = HeadSprite::createUid(frame, 116.f)) {
            head->setName("iconImage");
            ScaleFactor::setScaleNumber(head, 116.f, 116.f);
            head->setPosition(engine::Vec2(70.f, 70.f));
            if (bubble->getBody() != nullptr) bubble->getBody()->addChild(head);
        }
    } else if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame)) {
        picture->setName(frame);
        ScaleFactor::setScaleNumber(picture, large ? 116.f : 80.f);
        picture->setPosition(engine::Vec2(70.f, 70.f));
        if (bubble->getBody() != nullptr) bubble->getBody()->addChild(picture);
    }
    bubble->retain();
    _tips = bubble;
    _sceneNode->addChild(_tips, kTopOrder);
}

void BuildSprite::dismissTips() {
    if (_tips == nullptr) return;
    _tips->removeAllChildrenWithCleanup(true);
    _tips->removeFromParentAndCleanup(true);
    _tips->release();
    _tips = nullptr;
}

void BuildSprite::deleteTips() {
    dismissTips();
}

// Asks whether a bar exists, not whether it can be seen, so a research bar hidden behind an
// upgrade still counts.
bool BuildSprite::barShown() const {
    // Asked by several buildings every frame: the name is made once, and the state checks ask
    // it last, after the members that decide alone.
    static const std::string name(kBarName);
    return _sceneNode != nullptr && _sceneNode->getChildByName(name) != nullptr;
}

// One label at a time: a call with another key is ignored until removeStateLabel has run. That
// also makes it cheap to call on each step.
void BuildSprite::addStateLabel(const std::string& key) {
    if (_stateLabel != nullptr || _sceneNode == nullptr) return;
    engine::Node* label = UiUtil::createGridlines(ResourceManager::getInstance()->getLocalizedStringWithKey(key));
    if (label == nullptr) return;
    label->setName(key);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    label->setPosition(engine::Vec2(0.f, getInfoPoint().y + (_progressBar != nullptr ? s(kBarRise) : 0.f)));
    label->retain();
    _stateLabel = label;
    _sceneNode->addChild(_stateLabel, kTopOrder);
}

void BuildSprite::removeStateLabel() {
    detach(_stateLabel);
}

int BuildSprite::produced() const {
    return _building != nullptr ? _building->getProductResource() : 0;
}

int BuildSprite::canCollect() const {
    return _building != nullptr && _building->getBuilding() != nullptr ? _building->getBuilding()->getCancollect() : 0;
}

// Shows the collect bubble once the stock has reached the row's minimum and the building is not
// selected. A visible name takes the bubble's place, as both stand above the building. The test of
// _tips keeps the bubble from being rebuilt on each step.
void BuildSprite::factoryState(int resourceIcon) {
    if (produced() >= canCollect() && !getSelected()) {
        if (_nameNode != nullptr && _nameNode->isVisible()) {
            deleteTips();
        } else if (_tips == nullptr) {
            showTips(UiUtilGame::getResourceIconForId(resourceIcon), false, false);
        }
        return;
    }
    deleteTips();
}

void BuildSprite::treeState(int resourceIcon) {
    // The tree is ripe when nothing remains. With a ripe time of 1000 and the clock at 940, 60
    // seconds are left and no bubble shows. At 1000 the remainder is 0 and the bubble appears.
    const int remaining = _building != nullptr ? _building->getRipetime() - TimeManager::getInstance()->getCurrentTime() : 0;
    if (remaining > 0) {
        _treeSeconds = remaining;
        deleteTips();
    } else if (_tips == nullptr) {
        showTips(UiUtilGame::getResourceIconForId(resourceIcon), false, false);
    }
}

void BuildSprite::timeUpdata() {
    addState();
}

// Brings labels, bubbles and bars in line with the model, by building type. It runs again and
// again, so each branch compares what is shown with what should be shown and changes only the
// difference. A new branch must do the same, or it will build its nodes anew on each step.
void BuildSprite::addState() {
    visitFrame();
    if (_building == nullptr || _sceneNode == nullptr) return;
    switch (_building->getBtid()) {
    case 2027:
        factoryState(1002);
        break;
    case 2028:
        factoryState(1003);
        break;
    case 2033:
        treeState(1004);
        break;
    case 2034:
        treeState(1001);
        break;
    case 2026: {
        const int today = myAccount != nullptr && myAccount->getUserCount() != nullptr ? myAccount->getUserCount()->getLDailyarena() : 0;
        // What is left of today's allowance. With an allowance of 5 and 3 used, 2 remain and the
        // label shows. With 5 used, 0 remain and it goes. Without an account both parts are 0, so
        // no label is shown.
        const int left = (myAccount != nullptr ? myAccount->getVipValue("FUNCTION_ARENA_DALIY_NUMBER") : 0) - today;
        if (left < 1) {
            removeStateLabel();
        } else if (_stateLabel == nullptr && _nameNode == nullptr && !barShown()) {
            addStateLabel("TXT_BASE_CHALLENGE");
        }
        break;
    }
    case 2024: {
        GoodsManager* goods = myAccount != nullptr ? myAccount->getPGoodsManager() : nullptr;
        const bool gemGift = goods != nullptr && goods->getEverydayReceiveForType(GOODS_CLASS_GEMS_GIFT) != 0;
        const bool heartGift = goods != nullptr && goods->getEverydayReceiveForType(GOODS_CLASS_HEART_GIFT) != 0;
        // The bubble's tag records which gift it stands for. Once that gift has been taken the
        // bubble goes, and the code below can put up the other one in the same step. With both
        // gifts open the gem one comes first.
        if (_tips != nullptr && ((_tips->getTag() == 1001 && !gemGift) || (_tips->getTag() == 1004 && !heartGift))) dismissTips();
        if (_tips != nullptr || barShown()) break;
        const int icon = gemGift ? 1001 : (heartGift ? 1004 : 0);
        if (icon == 0) break;
        showTips(UiUtilGame::getResourceIconForId(icon), false, false);
        // showTips may leave no bubble, for instance if the picture holder cannot be made, so this
        // is tested again. The tag set here is also what isTouchTipsEnd reads to choose the shop
        // page.
        if (_tips != nullptr) {
            _tips->setPosition(engine::Vec2(_tips->getPosition().x, _tips->getPosition().y + s(24.f)));
            _tips->setTag(icon);
        }
        break;
    }
    case 2022:
        loveState();
        break;
    case 2021:
        academyState();
        break;
    case 2037:
        // A villa with a pet needs no prompt. Without one the label stays until a pet is assigned.
        if (_building->getVillaPet() > 0) {
            removeStateLabel();
        } else if (_stateLabel == nullptr && !barShown()) {
            addStateLabel("TXT_BASE_ASSIGN");
        }
        break;
    default:
        break;
    }
}

void BuildSprite::removeResearchIcon() {
    if (_researchIcon == nullptr) return;
    _researchIcon->stopAllActions();
    _researchIcon->removeAllChildrenWithCleanup(true);
    detach(_researchIcon);
    _shownResearch = 0;
}

// Keeps the research icon and bar in step with the running research. With none running, the
// pictures go and an invitation label may appear. With one running, they are built once, updated
// on each step and removed when the time is up. An upgrade bar hides them but does not stop them.
void BuildSprite::academyState() {
    ResearchManager* manager = myAccount != nullptr ? myAccount->getPResearchManager() : nullptr;
    ZQResearchInfoLevel* research = manager != nullptr ? manager->getCurrentResearchInfoLevelTime() : nullptr;
    if (research == nullptr) {
        // A picture that could not be built leaves the bar alone; it goes the same way.
        if ((_researchIcon != nullptr || _secondBar != nullptr) && barShown()) {
            removeResearchIcon();
            removeResearchProgress();
        }
        if (_stateLabel == nullptr && _nameNode == nullptr && !barShown()) addStateLabel("TXT_BASE_RESEARCH");
        return;
    }
    removeStateLabel();
    const std::string spec = research->getResearchInfo() != nullptr ? research->getResearchInfo()->getIcon() : std::string();
    // A different research has started since the pictures were made, so they are removed here and
    // the block below builds the new ones in the same call.
    if (_shownResearch != 0 && _shownResearch != research->getRiid()) {
        removeResearchIcon();
        removeResearchProgress();
    }
    if (_progressBar != nullptr) {
        if (_secondBar != nullptr) _secondBar->setVisible(false);
        if (_researchIcon != nullptr) _researchIcon->setVisible(false);
    }
    const int remaining = research->getFinishtime() - TimeManager::getInstance()->getCurrentTime();
    // Both must be missing. If only the icon failed to load, the bar alone is enough to keep this
    // from trying again on each step.
    if (_researchIcon == nullptr && _secondBar == nullptr && remaining > 0) {
        const int length = research->getResearchLevel() != nullptr ? research->getResearchLevel()->getResearchtime() : 0;
        engine::Node* icon = createIconNode(spec);
        // Starting values only. The update at the end of this method overwrites them in the same
        // call.
        addResearchProgress(0.01f, static_cast<float>(length));
        _shownResearch = research->getRiid();
        if (icon != nullptr) {
            icon->setAnchorPoint(engine::Vec2(1.f, 0.f));
            if (_sceneNode->getChildByTag(kAnchorTag) != nullptr && _secondBar != nullptr) {
                engine::Node* frame = icon->getChildByTag(kIconFrameTag);
                const engine::Size bar = _secondBar->getContentSize();
                // The bar is centred on x = 0, so its left edge is at minus half its width, and
                // the icon's right edge is put there. For a bar of 300 by 60 that is -150. An icon
                // with a frame child 64 wide moves on to -182 and up by 30.
                float x = -bar.width * 0.5f;
                float y = _secondBar->getPosition().y;
                if (frame != nullptr) {
                    x -= frame->getContentSize().width * 0.5f;
                    y += bar.height * 0.5f;
                }
                icon->setPosition(engine::Vec2(x, y));
            }
            if (_progressBar != nullptr) icon->setVisible(false);
            icon->retain();
            // Stored and retained like the other overlays, so that initWithParam can carry the
            // icon over to a new scene.
            _researchIcon = icon;
            _sceneNode->addChild(_researchIcon, kTopOrder);
        }
    }
    if (_researchIcon == nullptr && _secondBar == nullptr) return;
    const ZQResearchLevel* next = research->getNextResearchLevel();
    const int total = next != nullptr ? next->getResearchtime() : 0;
    if (remaining > 0) {
        // A level row without a research time counts as done rather than dividing by zero.
        const float fraction = total > 0 ? 1.f - static_cast<float>(remaining) / static_cast<float>(total) : 1.f;
        changeResearchProgress(fraction, static_cast<float>(remaining));
    } else {
        // Time is up, so the pictures go even if the manager still reports this research as the
        // current one.
        removeResearchIcon();
        removeResearchProgress();
    }
}

void BuildSprite::removeBreedingEffect() {
    detach(_breedingEffect);
}

// Three situations are told apart by the finish time and the pet. Neither present: an invitation
// label. A finish time above zero: the effect, and with a known pet also the progress bar. No
// finish time but a pet: the egg is waiting, shown by a bubble.
void BuildSprite::loveState() {
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    if (pets == nullptr) return;
    const int finish = pets->getFinishtime();
    ZQMyPetBreedInfo* pet = pets->getUpid() > 0 ? pets->getMyPetBreedInfoForUpid(pets->getUpid()) : nullptr;
    if (finish < 1 && pet == nullptr) {
        if (_stateLabel == nullptr && _nameNode == nullptr && !barShown()) addStateLabel("TXT_BASE_LOVE");
        removeBreedingEffect();
        dismissTips();
        removeResearchProgress();
        return;
    }
    if (finish > 0 && _breedingEffect == nullptr) {
        if (auto* effect = engine::ParticleSystemQuad::create("res/all/effect/lianai.plist")) {
            // Grouped particles move along with their node, so the effect stays on the building
            // while the map or the building is moved.
            effect->setPositionType(engine::ParticleSystemQuad::PositionType::GROUPED);
            const engine::Vec2 info = getInfoPoint();
            // Takes the rise off again, so the effect starts at the anchor and not at the height
            // of the labels.
            effect->setPosition(engine::Vec2(info.x, info.y - s(kInfoRise)));
            effect->setScale(2.f);
            effect->retain();
            _breedingEffect = effect;
            _sceneNode->addChild(_breedingEffect, kBreedingOrder);
        }
    }
    if (finish > 0 && pet != nullptr) {
        const int total = pet->getPetLove() != nullptr ? pet->getPetLove()->getTime() : 0;
        const int remaining = finish - TimeManager::getInstance()->getCurrentTime();
        // A love row without a time counts as done rather than dividing by zero.
        const float fraction = total > 0 ? 1.f - static_cast<float>(remaining) / static_cast<float>(total) : 1.f;
        // Built on the first step and only updated afterwards. With a total of 120 and 30 seconds
        // remaining the fraction is 1 - 30 / 120 = 0.75.
        if (_secondBar == nullptr) {
            addResearchProgress(fraction, static_cast<float>(remaining));
        } else {
            changeResearchProgress(fraction, static_cast<float>(remaining));
        }
    } else {
        removeResearchProgress();
    }
    if (finish < 1) {
        removeResearchProgress();
        removeBreedingEffect();
        // Tested first so that the bubble is not rebuilt on each step, which would undo the
        // pressed look while a finger is on it.
        if (_tips == nullptr) showTips("pet_egg_effect_piece_whole.png", false, false);
    }
    removeStateLabel();
}

bool BuildSprite::insideTip(const engine::Touch* touch) const {
    if (_tips == nullptr || touch == nullptr || _tips->getBody() == nullptr) return false;
    // Converting the touch takes no account of visibility, so this sprite and its parents are
    // checked one by one. A hidden building must not answer touches.
    for (const engine::Node* n = this; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    engine::Node* body = _tips->getBody();
    const engine::Vec2 p = body->convertToNodeSpace(touch->getLocation());
    const engine::Size size = body->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

// True means that the touch belongs to the bubble. _dealLogic says separately whether the tap has
// already been acted on. Factories and farm plots act here on the press, while trees, shop and
// breeding wait for isTouchTipsEnd.
bool BuildSprite::isTouchTipsBengen(const engine::Touch* touch) {
    _dealLogic = false;
    if (_tips == nullptr) return false;
    const bool inside = insideTip(touch);
    if (!inside) return false;
    // Comes before the type checks, because the farm branch dismisses the bubble and _tips is null
    // after it.
    _tips->getBody()->runAction(engine::ScaleTo::create(0.1f, 0.9f));
    const int type = _building != nullptr ? _building->getBtid() : 0;
    if (type == 2028 && produced() >= canCollect() && !getSelected()) {
        collectFood(this);
        _dealLogic = true;
    } else if (type == 2027 && produced() >= canCollect() && !getSelected()) {
        collectG(this);
        _dealLogic = true;
    } else if (type >= 2029 && type <= 2032 && !getSelected()) {
        // The player has seen who watered the plot.
        OperationSceneServerLogic::requestRemoveNewAir(2050, _building->getBdid());
        dismissTips();
        // With this key only the text and the percentage are shown, so the two ones for resource
        // and amount have no effect.
        addCollectFrameRes(1, 1, "TXT_FOOD_ADD", kWaterColour);
    }
    return true;
}

bool BuildSprite::isTouchTipsMove(const engine::Touch* touch) {
    // Gives the bubble its full size back when the finger slides off. The result is true in either
    // case.
    if (_tips != nullptr && !insideTip(touch) && _tips->getBody() != nullptr) {
        _tips->getBody()->runAction(engine::ScaleTo::create(0.1f, 1.f));
    }
    return true;
}

// Restores the bubble's size first, so it also recovers when the finger is lifted outside.
// _dealLogic starts again from false and becomes true only if the release lands on the bubble of a
// type handled here.
bool BuildSprite::isTouchTipsEnd(const engine::Touch* touch) {
    if (_tips == nullptr) return true;
    if (_tips->getBody() != nullptr) _tips->getBody()->runAction(engine::ScaleTo::create(0.1f, 1.f));
    _dealLogic = false;
    if (!insideTip(touch)) return true;
    const int type = _building != nullptr ? _building->getBtid() : 0;
    if (type == 2033) {
        // The window is opened through a replaceable function that may not be set, so it is tested
        // before the call.
        if (const auto& open = seams().openHeartTree) open(_building);
        _dealLogic = true;
    } else if (type == 2034) {
        if (const auto& open = seams().openGemTree) open(_building);
        _dealLogic = true;
    } else if (type == 2024 && (_tips->getTag() == 1001 || _tips->getTag() == 1004)) {
        // One flag selects both the shop page and the arrow that is posted next, so the two point
        // at the same gift.
        const bool gems = _tips->getTag() == 1001;
        if (const auto& open = seams().openShop) open(0, gems ? 1501 : 1502, gems ? 5 : 6, true);
        engine::NotificationCenter::getInstance()->postNotification("Gems_And_Hearts_Arrow", engine::Integer::create(gems ? 1520 : 1527));
        _dealLogic = true;
    } else if (type == 2022) {
        engine::NotificationCenter::getInstance()->postNotification("GUIDE_PET_LOVE__HATCH_WINDOW");
        _dealLogic = true;
    }
    return true;
}

void BuildSprite::collectFood(engine::Ref*) {
    // Type and stock are tested again because this can be called with any sender, not just from
    // the bubble. The notification carries the building's id, and nothing is taken from the stock
    // here.
    if (_istouch && _building != nullptr && produced() >= canCollect() && _building->getBtid() == 2028) {
        engine::NotificationCenter::getInstance()->postNotification("collectResouce", engine::Integer::create(_building->getBdid()));
    }
}

void BuildSprite::collectG(engine::Ref*) {
    if (_istouch && _building != nullptr && produced() >= canCollect() && _building->getBtid() == 2027) {
        engine::NotificationCenter::getInstance()->postNotification("collectResouce", engine::Integer::create(_building->getBdid()));
    }
}

void BuildSprite::visitFrame() {
    const int type = _building != nullptr ? _building->getBtid() : 0;
    if (type >= 2029 && type <= 2032) CreateWaterImage();
}

// Serves two views of a farm plot. In another player's town it puts up a watering can, grey if the
// player may not water. In the player's own town it shows a bubble with the picture of whoever
// watered the plot.
void BuildSprite::CreateWaterImage() {
    if (_building == nullptr) return;
    if (visitAccount != nullptr) {
        if (!_waterAllowed || _waterSprite != nullptr || _building->getHelpForValue(0) >= 1 || _sceneNode == nullptr) return;
        // Cleared on the first pass, so the can is made once and does not come back on the next
        // step after it has been used.
        _waterAllowed = false;
        // Only a friend, or a member of the same guild, may water; the server decides again.
        bool allowed = myAccount != nullptr && myAccount->getPFriendManager() != nullptr &&
                       myAccount->getPFriendManager()->isFriend(visitAccount->getUid());
        // A guild id of 0 means no guild, so two players without one are not taken for members of
        // the same guild.
        if (myAccount != nullptr && myAccount->getGuid() != 0 && myAccount->getGuid() == visitAccount->getGuid()) allowed = true;
        GreySprite* can = GreySprite::createWithSpriteFrameName("icon_farmland_water.png", !allowed);
        if (can == nullptr) return;
        can->setPosition(getInfoPoint());
        can->retain();
        _waterSprite = can;
        _sceneNode->addChild(_waterSprite, 12);
        return;
    }
    const int waterer = _building->getHelpForValue(0);
    // Help value 0 is passed on as the waterer's player id. Value 2 must also be above zero for
    // the bubble to show. Otherwise any bubble on the plot is dismissed below.
    if (waterer > 0 && _building->getHelpForValue(2) > 0) {
        if (_tips == nullptr) showTips(std::to_string(waterer), true, true);
        return;
    }
    dismissTips();
}

bool BuildSprite::insideWater(const engine::Touch* touch) const {
    if (_waterSprite == nullptr || touch == nullptr) return false;
    // As in insideTip, hidden parents are checked by hand, because the coordinate conversion would
    // still give a hit.
    for (const engine::Node* n = this; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    const engine::Vec2 p = _waterSprite->convertToNodeSpace(touch->getLocation());
    const engine::Size size = _waterSprite->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

void BuildSprite::removeWaterSprite() {
    if (_waterSprite == nullptr) return;
    _waterSprite->removeFromParentAndCleanup(true);
    _waterSprite->release();
    _waterSprite = nullptr;
}

bool BuildSprite::touchWaterBangen(const engine::Touch* touch) {
    // False leaves the touch for others to handle. insideWater also covers a missing can, so
    // _waterSprite can be used on the next line.
    if (!insideWater(touch)) return false;
    _waterSprite->runAction(engine::ScaleTo::create(0.1f, 0.9f));
    return true;
}

void BuildSprite::touchWaterMove(const engine::Touch* touch) {
    if (_waterSprite != nullptr && !insideWater(touch)) _waterSprite->runAction(engine::ScaleTo::create(0.1f, 1.f));
}

void BuildSprite::touchWaterEnd(const engine::Touch* touch) {
    if (_waterSprite == nullptr) return;
    // Done before the hit test, so the can returns to full size even when the finger is lifted
    // elsewhere.
    _waterSprite->runAction(engine::ScaleTo::create(0.1f, 1.f));
    if (!insideWater(touch)) return;
    // A grey can still takes the tap, but answers with -1 in place of a building id. The daily
    // limit gives -2 below, and a real watering sends the id itself.
    if (_waterSprite->isGray()) {
        engine::NotificationCenter::getInstance()->postNotification("HELP_WATER", engine::Integer::create(-1));
        return;
    }
    TouchWaterEndCallback();
}

void BuildSprite::TouchWaterEndCallback() {
    const int limit = myAccount != nullptr ? myAccount->getVipValue("FUNCTION_HELP_FEED_PET") : 0;
    const int used = myAccount != nullptr && myAccount->getUserCount() != nullptr ? myAccount->getUserCount()->getLDailywaterfield() : 0;
    // Without an account both numbers are 0, and 0 >= 0 refuses the watering.
    if (used >= limit) {
        engine::NotificationCenter::getInstance()->postNotification("HELP_WATER", engine::Integer::create(-2));
        return;
    }
    if (_wateringNode == nullptr) {
        if (engine::Node* watering = SceneFileFactory::createNode("res/all/ccbi/farmland_watering.ccbi")) {
            watering->setScale(0.5f);
            addChild(watering, 13);
            // Held by its parent alone and not retained, so the field has to be cleared when the
            // node goes. The completion callback does this before it starts the removal.
            _wateringNode = watering;
            if (auto* manager = timelines(watering)) {
                manager->setAnimationCompletedCallback([this](engine::Node* root, const std::string&) {
                    // Removed by an action, not inside the timeline's own callback.
                    if (root == _wateringNode) {
                        _wateringNode = nullptr;
                        root->runAction(engine::RemoveSelf::create(true));
                    }
                });
                manager->runAnimationsForSequenceNamed("idle");
            }
        }
    }
    // The can goes at once, so a second tap cannot send the same request while the answer is on
    // its way.
    removeWaterSprite();
    engine::NotificationCenter::getInstance()->postNotification("HELP_WATER", engine::Integer::create(_building != nullptr ? _building->getBdid() : _bdit));
    const std::vector<int> pay = UiUtil::getPayRes("GLOBAL_HELP_WATER_FIELD_PAY");
    // The list is read as resource at index 2 and amount at index 3, so a shorter list shows no
    // floating text. addCollectFont takes the amount first.
    if (pay.size() >= 4) addCollectFont(pay[3], pay[2], true, nullptr);
}

void BuildSprite::removeNewBuildMenu() {
    // Leaves early without a menu, because the arrow is shared by the whole game and may be
    // pointing at something else.
    if (_okButton == nullptr && _cancelButton == nullptr) return;
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    // The loop goes over the addresses of the fields, so that clearing a button clears the field
    // and not a copy.
    for (ButtonNormal** button : {&_okButton, &_cancelButton}) {
        if (*button == nullptr) continue;
        (*button)->removeFromParentAndCleanup(true);
        (*button)->release();
        *button = nullptr;
    }
}

void BuildSprite::addNewBuildMenu(bool invalid) {
    // Called again while the building is dragged. The menu is rebuilt only if the spot has changed
    // between allowed and blocked, or if a confirmation has been sent since.
    if (_okButton != nullptr && invalid == _confirmSent) return;
    removeNewBuildMenu();
    // This flag has two uses. On a blocked spot it starts as true, which makes actionNewConfirm
    // ignore the tap. On a free spot it starts as false and becomes true with the first
    // confirmation, so a double tap sends just one.
    _confirmSent = invalid;
    if (_sceneNode == nullptr) return;
    const engine::Size size(126.f, 114.f);
    const engine::Color3B black(0, 0, 0);
    _okButton = ButtonNormal::createWithFrameName("button_base_confirm.png", size, black, "", false);
    _cancelButton = ButtonNormal::createWithFrameName("button_base_cancel.png", size, black, "", false);
    // Both buttons or neither. Nothing has been retained yet, so clearing the fields is enough.
    if (_okButton == nullptr || _cancelButton == nullptr) {
        _okButton = nullptr;
        _cancelButton = nullptr;
        return;
    }
    _okButton->retain();
    _cancelButton->retain();
    _okButton->setIsScaleTouchTwo(true);
    _cancelButton->setIsScaleTouchTwo(true);
    _okButton->addTouchListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) actionNewConfirm();
    });
    _cancelButton->addTouchListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) actionNewCancel();
    });
    _okButton->setGray(invalid);
    // The buttons stand 40 units to either side of the anchor line. At 126 by 114 their centres
    // are at x = -103 and x = 103 with y = 114, and the anchor's position is added if the scene
    // has one.
    engine::Vec2 cancelAt(-40.f - _cancelButton->getContentSize().width / 2, _cancelButton->getContentSize().height);
    engine::Vec2 okAt(_okButton->getContentSize().width / 2 + 40.f, _okButton->getContentSize().height);
    if (engine::Node* anchor = _sceneNode->getChildByTag(kAnchorTag)) {
        cancelAt = cancelAt + anchor->getPosition();
        okAt = okAt + anchor->getPosition();
    }
    _okButtonPoint = okAt;
    _cancelButton->setPosition(cancelAt);
    _okButton->setPosition(okAt);
    _sceneNode->addChild(_cancelButton, kTopOrder);
    _sceneNode->addChild(_okButton, kTopOrder);
    newBuildCues();
}

void BuildSprite::newBuildCues() {
    if (myAccount == nullptr) return;
    // A building that is still being placed may have no record yet, so the type stored in the
    // sprite is used instead.
    const int type = _building != nullptr ? _building->getBtid() : _btid;
    const int stage = myAccount->getNewuser();
    // Posted once the buttons stand, so the tutorial hand can point at them.
    auto cue = [] { engine::NotificationCenter::getInstance()->postNotification("NOVICE_POCKER_CURSOR_MAP_BUILD"); };
    if (myAccount->getState() == 9 || (stage == 107 && type == 2022) || (stage == 104 && type == 2028) ||
        (stage == 113 && type == 2033)) {
        // At these tutorial stages the cancel button is greyed and the hand is called, as the
        // building has to be placed for the tutorial to go on.
        _cancelButton->setGray(true);
        cue();
    }
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    ScriptManager* task = myAccount->getPScriptManager();
    // A running guide script comes first. The task script is considered only when no guide is
    // running, and only at its building step.
    if (guide != nullptr && guide->isRunScript()) {
        _okButton->setButtonType(1);
        cue();
    } else if (task != nullptr && task->isRunScript() && task->getScriptCount() == kPlaceBuildStep) {
        cue();
    }
}

void BuildSprite::actionNewConfirm() {
    // Turns away both a blocked spot and a second tap. The notification carries no id, unlike the
    // one for cancelling.
    if (_confirmSent) return;
    _confirmSent = true;
    engine::NotificationCenter::getInstance()->postNotification("BuildSpriteNewBuildConfirmNoti");
}

void BuildSprite::actionNewCancel() {
    // Falls back to the id given to initWithParam when there is no record, so the listener can
    // still tell which building to drop.
    const int bdid = _building != nullptr ? _building->getBdid() : _bdit;
    engine::NotificationCenter::getInstance()->postNotification("BuildSpriteNewBuildCancelNoti", engine::Integer::create(bdid));
}
