// ChooseHeroButton: building the role or pet card, selecting it and returning to idle after the cheer.
#include "UI/ChooseHeroButton.h"

#include <strings.h>

#include <string>

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ModelProperty.h"
#include "Model/PeopleInfoManager.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/GreySprite.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

// Layout numbers, reference-screen units (scaled where used).
constexpr float kPanelMargin = 10.f;
constexpr float kPanelShadow = 6.f;
constexpr float kCheckWidth = 48.f;
constexpr float kCheckHeight = 38.f;
constexpr float kCheckRight = 39.f;
constexpr float kCheckY = 28.f;
constexpr float kAnimationScale = 0.9f;  // times the screen scale
constexpr float kAnimationY = 44.f;
constexpr int kBackgroundZ = 1;
constexpr int kAnimationZ = 2;
constexpr int kLightZ = 999;
constexpr int kCheckZ = 1;
const engine::Color3B kIdleColour(90, 170, 197);
const engine::Color3B kSelectedColour(242, 146, 41);
const engine::Color3B kInnerColour(0, 0, 0);

constexpr const char* kCheckFrame = "icon_skill_selected.png";
constexpr const char* kPeopleUnselectFrame = "background_tutorial_people_main_unselect.png";
constexpr const char* kSelectedFrame = "background_tutorial_people_main_selected.png";
constexpr const char* kLightFrame = "background_tutorial_people_main_selected_light.png";
constexpr const char* kPetBackPrefix = "toturial_select_pet_back_";
constexpr const char* kPersonSuffix = "_rsbase.ccbi";
constexpr const char* kPersonIdle = "idle_b";
constexpr const char* kPersonSelect = "select_b";
constexpr const char* kPetIdle = "idle_rb";
constexpr const char* kPetCheer = "cheer_rb";

// The id appears twice, in the folder and in the file name: pbid 7 gives
// "res/pets/petbreed_7/petbreed_7.ccbi".
std::string petSceneFile(int pbid) {
    const std::string id = std::to_string(pbid);
    return "res/pets/petbreed_" + id + "/petbreed_" + id + ".ccbi";
}

// A scene file's root carries its timeline as its user object. A null root, no user object or one
// of another type all give null, so callers need only test the result.
engine::AnimationManager* timelineOf(engine::Node* root) {
    return root != nullptr ? dynamic_cast<engine::AnimationManager*>(root->getUserObject()) : nullptr;
}

/** A sprite of the frame stretched over the inner panel and centred in it; null when the frame is missing. */
template <class T>
T* fill(T* sprite, engine::Node* inner, int z) {
    // Lets callers pass a factory's result straight in: a missing frame then leaves the matching
    // field null, which the later code tests for.
    if (sprite == nullptr) return nullptr;
    const engine::Size size = inner->getContentSize();
    ScaleFactor::setScaleNumber(sprite, size.width, size.height);
    sprite->setPosition(size.width / 2, size.height / 2);
    inner->addChild(sprite, z);
    return sprite;
}

}  // namespace

ChooseHeroButton* ChooseHeroButton::create(ZQPetInfo* pet, const engine::Size& size) {
    if (pet == nullptr) return nullptr;
    auto* card = new ChooseHeroButton();
    return finishButton(card, card->initCard(nullptr, pet, size));
}

ChooseHeroButton* ChooseHeroButton::create(ZQPeopleInfo* person, const engine::Size& size) {
    if (person == nullptr) return nullptr;
    auto* card = new ChooseHeroButton();
    return finishButton(card, card->initCard(person, nullptr, size));
}

ChooseHeroButton::~ChooseHeroButton() {
    // The timelines may outlive the card for a moment; they must not call back into it.
    for (engine::Node* root : {_personAnim, _petAnim}) {
        // The callback set in addAnimation captures a raw `this`, so it has to be cleared before
        // the card's memory goes.
        if (engine::AnimationManager* timeline = timelineOf(root)) timeline->setAnimationCompletedCallback(nullptr);
    }
    // Assigning null gives up the card's own reference. The cast supplies the row's pointer type,
    // which a bare nullptr does not carry.
    model_refs::assign(_peopleInfo, static_cast<ZQPeopleInfo*>(nullptr));
    model_refs::assign(_petInfo, static_cast<ZQPetInfo*>(nullptr));
}

// Only the stored row changes. The animation, the backgrounds and _isPerson were settled in
// initCard and keep showing the row the card was built from.
void ChooseHeroButton::setPeopleInfo(ZQPeopleInfo* info) {
    model_refs::assign(_peopleInfo, info);
}

void ChooseHeroButton::setPetInfo(ZQPetInfo* info) {
    model_refs::assign(_petInfo, info);
}

// The creators pass exactly one non-null row, and that choice decides which art is loaded and how
// setSelected behaves later. Missing art does not fail the build; only a failing Node::init does.
bool ChooseHeroButton::initCard(ZQPeopleInfo* person, ZQPetInfo* pet, const engine::Size& size) {
    if (!engine::Node::init()) return false;
    // Held from here to the destructor, so the setters' release is balanced.
    setPeopleInfo(person);
    setPetInfo(pet);
    // Fixed here for the card's lifetime. setSelected branches on it rather than on the row
    // pointers, which the setters may change.
    _isPerson = person != nullptr;
    initButton(std::string(), size);

    const float margin = s(kPanelMargin);
    _panel = UiUtil::createShadowBg(kIdleColour, size, ShadowAllCorner, margin, margin, margin, margin,
                                    s(kPanelShadow), true);
    addChild(_panel);
    // The panel is reached by tag: the inner child takes the art, while setSelected recolours the
    // front child.
    engine::Node* inner = _panel->getChildByTag(kPanelInnerTag);
    if (inner != nullptr) inner->setColor(kInnerColour);

    _checkMark = engine::Sprite::createWithSpriteFrameName(kCheckFrame);
    if (_checkMark != nullptr) {
        ScaleFactor::setScaleNumber(_checkMark, s(kCheckWidth), s(kCheckHeight));
        // Measured from the card's right edge, so the mark keeps its corner at any width: if s()
        // leaves 39 unchanged, a card 200 wide puts it at x = 161.
        _checkMark->setPosition(size.width - s(kCheckRight), s(kCheckY));
        _checkMark->setVisible(false);
        addChild(_checkMark, kCheckZ);
    }
    setTouchAnimation(false);
    // Everything below is parented to the inner panel. Without it the card still counts as built,
    // with just the panel and the check mark; the other art pointers stay null.
    if (inner == nullptr) return true;

    if (person != nullptr) {
        // The row's rsbase is the file's stem: "abc" loads "abc_rsbase.ccbi". The person's picture
        // is created with the grey flag off, the pet's below with it on.
        _personAnim = addAnimation(inner, person->getRsbase() + kPersonSuffix, kPersonIdle);
        addBackgrounds(inner, GreySprite::createWithSpriteFrameName(kPeopleUnselectFrame, false));
    } else if (pet != nullptr) {
        _petAnim = addAnimation(inner, petSceneFile(pet->getPbid()), kPetIdle);
        const std::string back = kPetBackPrefix + std::to_string(pet->getPbid()) + ".png";
        addBackgrounds(inner, GreySprite::createWithSpriteFrameName(back, true));
    }
    return true;
}

engine::Node* ChooseHeroButton::addAnimation(engine::Node* inner, const std::string& file,
                                             const std::string& sequence) {
    engine::Node* root = SceneFileFactory::createNode(file);
    if (root == nullptr) return nullptr;
    play(root, sequence);
    // The two factors multiply: a screen scale of 1.5 gives 0.9 * 1.5 = 1.35.
    root->setScale(kAnimationScale * ScaleFactor::getInstance()->scale);
    root->setPosition(inner->getContentSize().width / 2, s(kAnimationY));
    inner->addChild(root, kAnimationZ);
    if (engine::AnimationManager* timeline = timelineOf(root)) {
        // runccBiAction recognises the animation by comparing its root with _personAnim and
        // _petAnim. Those are assigned only after this method returns, so a sequence ending before
        // then would match neither.
        timeline->setAnimationCompletedCallback(
            [this](engine::Node* node, const std::string& name) { runccBiAction(node, name); });
    }
    return root;
}

// Both backgrounds lie below the animation and the light above it, through their z orders 1, 2 and
// 999. The selected pair is built for pet cards too, but setSelected shows it only on person
// cards.
void ChooseHeroButton::addBackgrounds(engine::Node* inner, GreySprite* grey) {
    _greyBg = fill(grey, inner, kBackgroundZ);
    _selectedBg = fill(engine::Sprite::createWithSpriteFrameName(kSelectedFrame), inner, kBackgroundZ);
    if (_selectedBg != nullptr) _selectedBg->setVisible(false);
    _selectedLight = fill(engine::Sprite::createWithSpriteFrameName(kLightFrame), inner, kLightZ);
    if (_selectedLight != nullptr) _selectedLight->setVisible(false);
}

void ChooseHeroButton::play(engine::Node* root, const std::string& sequence) {
    if (engine::AnimationManager* timeline = timelineOf(root)) timeline->runAnimationsForSequenceNamed(sequence);
}

// The state is not compared with the old one, so selecting an already selected card starts the
// cheer again. Deselecting does not stop a running cheer; it plays out and runccBiAction then
// brings back the idle sequence.
void ChooseHeroButton::setSelected(bool selected) {
    _selected = selected;
    if (engine::Node* front = _panel != nullptr ? _panel->getChildByTag(kPanelFrontTag) : nullptr) {
        front->setColor(selected ? kSelectedColour : kIdleColour);
    }
    if (_checkMark != nullptr) _checkMark->setVisible(selected);
    if (_isPerson) {
        // On a person card the grey and the selected background swap, so one of them is visible at
        // a time, with the light following the selected one.
        if (_selectedLight != nullptr) _selectedLight->setVisible(selected);
        if (_selectedBg != nullptr) _selectedBg->setVisible(selected);
        if (_greyBg != nullptr) _greyBg->setVisible(!selected);
    } else if (selected && _greyBg != nullptr) {
        // A pet card has one background that only loses its grey here. Deselecting leaves it
        // coloured; setgrey(true) is the way to grey it again.
        _greyBg->setGray(false);
    }
    if (!selected) return;
    // A card has at most one of the two animations. play ignores the null one, so no check of the
    // card's kind is needed.
    play(_personAnim, kPersonSelect);
    play(_petAnim, kPetCheer);
}

void ChooseHeroButton::setgrey(bool grey) {
    if (_greyBg != nullptr) _greyBg->setGray(grey);
}

// Called at the end of each sequence, the idle one included. Idle matches neither branch, so
// nothing is restarted from here in that case. The person's sequence name is compared without
// regard to case, the pet's exactly.
void ChooseHeroButton::runccBiAction(engine::Node* root, const std::string& name) {
    if (root == nullptr) return;
    if (root == _personAnim && strcasecmp(name.c_str(), kPersonSelect) == 0) {
        play(_personAnim, kPersonIdle);
    } else if (root == _petAnim && name == kPetCheer) {
        play(_petAnim, kPetIdle);
    }
}
