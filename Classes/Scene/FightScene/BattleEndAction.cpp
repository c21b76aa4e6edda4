// BattleEndAction: the card's set-up, the evolution effect, its texts and its tap to close.
#include "Scene/FightScene/BattleEndAction.h"

#include <algorithm>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/JigsawSprite.h"
#include "UI/LabelEx.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

// Shows a full-screen card for a pet that was gained, evolved or given experience. In the evolve
// state initWithAction hides the pet and starts two effects; the front effect's "show" event
// reveals the pet and builds the texts, and its completion removes both effects. In the other
// states the texts are built at once. Only the evolve and experience states get a dim layer and a
// touch listener, and a tap closes the card once frontEffect is null. petBaseY, set before
// createUI can run, anchors the pet and the rows under it.
engine::Sprite* fittedSprite(const std::string& frame, float side) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) return nullptr;
    const engine::Size size = sprite->getContentSize();
    const float longest = std::max(size.width, size.height);
    if (longest > 0) sprite->setScale(s(side) / longest);
    return sprite;
}

LabelEx* whiteLabel(const std::string& text, float size) {
    return LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), text, size,
                                     engine::Color3B::WHITE);
}

engine::AnimationManager* timelineOf(engine::Node* node) {
    // Null for a missing node as well as for one whose user object is no AnimationManager, so
    // callers need just one test.
    return node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}
}  // namespace

const char* BattleEndAction::titleKey(ActionState state) {
    switch (state) {
        case ActionStateEvolve: return "TXT_BASE_EVOLVE_SUCCESS";
        case ActionStateExperience: return "TXT_EXP_SUCCESS";
        // Any state other than evolve and experience counts as a new pet.
        default: return "TXT_YOU_GOT_NEW_PET";
    }
}

const char* BattleEndAction::elementIcon(int trait) {
    switch (trait) {
        case 1: return "icon_element_water.png";
        case 2: return "icon_element_fire.png";
        case 3: return "icon_element_soil.png";
        // Also the icon for trait 0, which createUI passes when the pet has no info.
        default: return "icon_element_none.png";
    }
}

BattleEndAction* BattleEndAction::createAction(ZQMyPetBreedInfo* pet, ActionState state, int extra) {
    auto* card = new BattleEndAction();
    if (!card->initWithAction(pet, state, extra)) {
        // Not yet autoreleased at this point, so a failed card is deleted directly. A successful
        // one is autoreleased: the caller has to add it to a parent or retain it before the pool
        // drains.
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

BattleEndAction::~BattleEndAction() {
    // The children are still alive here, as the base destructor has not run yet, so frontEffect
    // can still be reached.
    clearEffectCallbacks();
    if (touchListener != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
        // Pairs with the retain in createTouch.
        touchListener->release();
    }
}

void BattleEndAction::clearEffectCallbacks() {
    // Only the front effect carries callbacks. They capture a bare `this`, so they must not stay
    // set on a timeline that outlives the card.
    if (engine::AnimationManager* m = timelineOf(frontEffect)) {
        m->setAnimationCompletedCallback(nullptr);
        m->setFrameEventCallback(nullptr);
    }
}

engine::Node* BattleEndAction::createSceneFileNode(const std::string& path) { return SceneFileFactory::createNode(path); }

bool BattleEndAction::initWithAction(ZQMyPetBreedInfo* pet, ActionState state, int extra) {
    if (!engine::Node::init() || pet == nullptr) return false;
    actionState = state;
    shownPet = pet;
    extraValue = extra;
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    setContentSize(screen);

    // The id picks both folder and file: 12 gives res/pets/petbreed_12/petbreed_12.ccbi. A pet
    // without info uses id 0.
    const int pbid = pet->getPetInfo() != nullptr ? pet->getPetInfo()->getPbid() : 0;
    const std::string file =
        "res/pets/petbreed_" + std::to_string(pbid) + "/petbreed_" + std::to_string(pbid) + ".ccbi";
    petNode = PetNode::create(file, nullptr);
    float shadowHalf = 0;
    float lift = 0;
    if (petNode != nullptr) {
        petNode->setVisible(true);
        if (engine::Sprite* shadow = petNode->getShadowNode()) {
            // Half the shadow's drawn height, using the same s(1.5) scale the pet node gets below.
            // A shadow 40 high with scaleY 0.5 gives 10 * s(1.5).
            shadowHalf = shadow->getContentSize().height / 2 * shadow->getScaleY() * s(1.5f);
        }
        if (engine::Layer* area = petNode->getTouchArea()) {
            const float h = area->getContentSize().height;
            // Raises short pets, and more so the shorter they are: a touch area 100 high lifts by
            // s(60), one of 149 by s(30.6), and from 150 on there is no lift.
            if (h < 150) lift = s(0.6f * (200 - h));
        }
    }
    // Must be set before createUI, which places the name, star and level rows relative to it.
    petBaseY = screen.height - s(500) + shadowHalf + lift;
    const engine::Vec2 petPoint(screen.width / 2, petBaseY);

    const bool dims = state == ActionStateEvolve || state == ActionStateExperience;
    if (state == ActionStateEvolve) {
        backEffect = createSceneFileNode("pet_evovle_effect_back.ccbi");
        frontEffect = createSceneFileNode("pet_evovle_effect_front.ccbi");
        for (engine::Node* effect : {backEffect, frontEffect}) {
            if (effect == nullptr) continue;
            effect->setPosition(petPoint);
            effect->setScale(1);
            addChild(effect, 1);
        }
        if (engine::AnimationManager* m = timelineOf(frontEffect)) {
            m->setAnimationCompletedCallback(
                [this](engine::Node* root, const std::string& name) { onEffectCompletedEvent(root, name); });
            m->setFrameEventCallback(
                [this](engine::Node* root, const std::string& event) { onEffectFrameEvent(root, event); });
        }
        // Hidden until the "show" event. The pet is still added and set playing below, so it is
        // already in its idle animation when it appears.
        if (petNode != nullptr) petNode->setVisible(false);
    } else {
        createUI();
    }
    if (dims) {
        auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), screen.width, screen.height);
        // Added at the default z-order 0, below the pet and effects at 1 and the texts at 2 and 3.
        addChild(dim);
        dimLayer = dim;
        createTouch();
    }
    if (petNode != nullptr) {
        petNode->setPosition(petPoint);
        petNode->setScale(s(1.5f));
        addChild(petNode, 1);
        petNode->playByName("idle_rb");
    }
    return true;
}

void BattleEndAction::onEffectFrameEvent(engine::Node* /*sender*/, const std::string& event) {
    // Other frame events of the effect are ignored. The effect should fire "show" once, because
    // each one runs createUI and adds another set of texts. The pet's name and stars are read at
    // this moment, not when the card was created.
    if (event != "show") return;
    if (petNode != nullptr) petNode->setVisible(true);
    createUI();
    if (touchEndedListener) touchEndedListener(this, TouchReleased);
}

void BattleEndAction::onEffectCompletedEvent(engine::Node* /*sender*/, const std::string& /*name*/) {
    // Has to come before frontEffect is cleared, since it finds the timeline through that pointer.
    clearEffectCallbacks();
    // The effect's own timeline is calling: take the nodes out after it has returned.
    engine::Node* back = backEffect;
    engine::Node* front = frontEffect;
    backEffect = nullptr;
    // From here on a tap can close the card, because onTouchEnded tests this pointer.
    frontEffect = nullptr;
    for (engine::Node* effect : {back, front}) {
        if (effect == nullptr) continue;
        // removeFromParent may drop the last reference while the effect's timeline is still on the
        // call stack. The retain and the later autorelease keep the node until the pool drains.
        effect->retain();
        effect->removeFromParent();
        effect->autorelease();
    }
}

void BattleEndAction::createUI() {
    const engine::Size screen = getContentSize();
    const float top = screen.height;

    if (JigsawSprite* bar = JigsawSprite::createSpriteImageNames("battle_result_title_back_left.png",
                                                                 "battle_result_title_back_center.png",
                                                                 engine::Size(s(573), s(100)),
                                                                 engine::Color3B(90, 170, 197), false, true, false)) {
        bar->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        bar->setPosition(screen.width / 2, top - s(100));
        addChild(bar, 2);
    }
    LabelEx* title = whiteLabel(ResourceManager::getInstance()->getLocalizedStringWithKey(titleKey(actionState)), 40);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    title->setPosition(screen.width / 2, top - s(155));
    addChild(title, 2);
    titleLabel = title;

    if (auto* batch = engine::ParticleBatchNode::create(kRibbonTexture, kBatchCapacity)) {
        if (engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create(kRibbonFile)) {
            system->setAnchorPoint(engine::Vec2(0.5f, 1.f));
            system->setPosition(title->getPosition());
            system->setScale(1);
            batch->addChild(system);
        }
        // The batch is added even when the particle file gives no system; it is then just empty.
        addChild(batch, 100);
        ribbons = batch;
    }

    const ZQPetInfo* info = shownPet->getPetInfo();
    auto* nameRow = engine::Node::create();
    elementSprite = fittedSprite(elementIcon(info != nullptr ? info->getTrait() : 0), 32);
    LabelEx* name = whiteLabel(ResourceManager::getInstance()->getLocalizedStringWithKey(shownPet->getName()), 30);
    // Bounding boxes include the scale set by fittedSprite, unlike content sizes. With an icon 32
    // wide and a name 100 wide the row is 132 wide and the name starts at 32, so icon and name are
    // centred as one block.
    const float iconW = elementSprite != nullptr ? elementSprite->getBoundingBox().size.width : 0;
    const engine::Size nameSize = name->getBoundingBox().size;
    const float rowH = std::max(nameSize.height, elementSprite != nullptr ? elementSprite->getBoundingBox().size.height : 0.f);
    nameRow->setContentSize(engine::Size(iconW + nameSize.width, rowH));
    if (elementSprite != nullptr) {
        elementSprite->setPosition(iconW / 2, rowH / 2);
        nameRow->addChild(elementSprite);
    }
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(iconW, rowH / 2);
    nameRow->addChild(name);
    nameRow->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    nameRow->setPosition(screen.width / 2, petBaseY - s(6));
    addChild(nameRow, 2);

    if (actionState == ActionStateExperience) {
        const float y = nameRow->getPositionY() - s(100);
        arrow = engine::Sprite::createWithSpriteFrameName("icon_arrow_level_up.png");
        // Stays 0 without an arrow; the two level labels then sit s(10) to each side of the
        // centre. An arrow drawn 40 wide moves each a further 20 outwards.
        float half = 0;
        if (arrow != nullptr) {
            arrow->setScale(ScaleFactor::getInstance()->scale);
            arrow->setPosition(screen.width / 2, y);
            half = arrow->getBoundingBox().size.width / 2;
            addChild(arrow, 3);
        }
        // extraValue is used as the level before the gain, and the pet itself already holds the
        // new one.
        oldLevelLabel = whiteLabel("Lv." + std::to_string(extraValue), 17);
        oldLevelLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
        oldLevelLabel->setPosition(screen.width / 2 - half - s(10), y);
        addChild(oldLevelLabel, 3);
        newLevelLabel = whiteLabel("Lv." + std::to_string(shownPet->getLevel()), 17);
        newLevelLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        newLevelLabel->setPosition(screen.width / 2 + half + s(10), y);
        addChild(newLevelLabel, 3);
        // The experience card ends here, without stars or quality.
        return;
    }
    const int stars = info != nullptr ? info->getStar() : 0;
    auto* starRow = engine::Node::create();
    float x = 0;
    float h = 0;
    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = fittedSprite("icon_star.png", 32);
        if (star == nullptr) continue;
        const engine::Size b = star->getBoundingBox().size;
        star->setPosition(x + b.width / 2, b.height / 2);
        starRow->addChild(star);
        x += b.width + s(1);
        h = std::max(h, b.height);
    }
    // Takes off the gap added after the last star: three stars of width w give 3w + 2 * s(1). With
    // no stars x is 0 and the max keeps the width from going negative.
    starRow->setContentSize(engine::Size(std::max(0.f, x - s(1)), h));
    starRow->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    starRow->setPosition(screen.width / 2, petBaseY - s(40));
    addChild(starRow, 2);
    // The number passed is the length of the pet's quality value, not the value itself: a length
    // of 3 asks for createQuality(3).
    if (engine::Node* quality = UiUtil::createQuality(static_cast<int>(shownPet->getQuality().size()))) {
        quality->setPosition(screen.width / 2, starRow->getPositionY() - s(72));
        addChild(quality, 2);
    }
}

void BattleEndAction::createTouch() {
    // One listener per card; a second call would otherwise overwrite the pointer and lose the
    // retained first one.
    if (touchListener != nullptr) return;
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // A card that is hidden, itself or through an ancestor, does not claim the touch, so it
        // passes on to other listeners.
        for (const engine::Node* p = this; p != nullptr; p = p->getParent()) {
            if (!p->isVisible()) return false;
        }
        // getBoundingBox is in the parent's coordinates, so the touch is converted to the parent's
        // space and not the card's own.
        const engine::Vec2 at = getParent() != nullptr ? getParent()->convertToNodeSpace(touch->getLocation())
                                                       : touch->getLocation();
        return getBoundingBox().containsPoint(at);
    };
    touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        // Taps during the evolution effect are swallowed but do not close the card.
        if (frontEffect != nullptr) return;
        if (petNode != nullptr) {
            petNode->removeFromParentAndCleanup(true);
            petNode = nullptr;
        }
        // removeFromParent may release the last reference, and the destructor would then release
        // the listener whose handler is running. Holding the card until the pool drains lets this
        // handler finish first.
        retain();
        removeAllChildren();
        removeFromParent();
        autorelease();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}
