// NoviceFightScene: the tutorial's battle: creation by stage, the dialogue pauses and ends, the texts, the element panel, the hands and the skill reports.
#include "Guide/NoviceFightScene.h"

#include <cmath>

#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/FightTopInfoLayer.h"
#include "Scene/FightScene/PetNode.h"
#include "Scene/FightScene/PetSkillButton.h"
#include "UI/AirBubblesManager.h"
#include "UI/ArrowsSprite.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace {

constexpr float kHandLift = 60.f;
constexpr float kTargetHandShift = 20.f;
constexpr int kElementPanelZ = 4;

const PetsManager* pets() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }

// The pet that the tutorial treats as the player's main one. Null without an account, a pets
// manager or a default pet, so callers test the result.
ZQMyPetBreedInfo* defaultPartner() {
    const PetsManager* p = pets();
    return p != nullptr ? p->getDefaultMypetPartner() : nullptr;
}

/** The species of a pet, null when the pet or its species is missing. */
const ZQPetInfo* speciesOf(const ZQPetBreedInfo* pet) { return pet != nullptr ? pet->getPetInfo() : nullptr; }

}  // namespace

// Null means that the scene itself could not be made. If the layer's setup fails, the scene is
// returned without a battle layer, so a caller who needs the battle should look for the child
// tagged kLayerTag.
engine::Scene* NoviceFightScene::createScene(int eventId, const std::string& background) {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) return nullptr;
    auto* layer = new NoviceFightScene();
    if (!layer->initCreate(background)) {
        delete layer;
        return scene;
    }
    // Set after initCreate has returned, so code run from initCreate must not rely on the event
    // id.
    layer->_eventId = eventId;
    layer->autorelease();
    scene->addChild(layer, 0, kLayerTag);
    // As for any battle: the town under it keeps running but, hidden by it, is not drawn.
    scene->setCoversWindow(layer->coversWindow());
    return scene;
}

// Three things outlive the layer unless they are undone here: the observers registered with this
// object as their target, the hand of the shared ArrowsSprite, and the element panel, which is a
// child of the running scene and not of this layer.
NoviceFightScene::~NoviceFightScene() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    removeElementPanel();
}

int NoviceFightScene::stage() { return tutorialStage(); }

bool NoviceFightScene::inTutorial() { return myAccount != nullptr && myAccount->getState() == kTutorialState; }

// Runs one step of the tutorial script. Without an account or a script manager the step is dropped
// silently.
void NoviceFightScene::report(int step) {
    if (myAccount == nullptr) return;
    if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(step);
}

// ---- creation and entering ----

bool NoviceFightScene::initCreate(const std::string& background) {
    if (!FightLayer::initCreate(background)) return false;
    AirBubblesManager::getInstance()->clearData();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(NoviceFightScene::noviceShowArrow), "NOVICE_FIGHT_ARROW_SKILL_BUTTON",
                        nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(NoviceFightScene::removeShowArrow),
                        "NOVICE_FIGHT_REMOVE_ARROW_SKILL_BUTTON", nullptr);
    // The blood-minimum stage sets the HP number for its notices and listens for the hands on the
    // two pets and for the player's choice of each. The plain stage starts the battle at once; in
    // the dialogue-led stages startGame comes from endDig, when 13512 or 13643 closes.
    if (inTutorial() && stage() == kBloodMinStage) {
        setNotificationHpNum(UiUtil::getGlobalValue("GLOBAL_NEWUSER_BATTLE_BLOOD_MIN"));
        centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(NoviceFightScene::showMypetArrow), "NOVICE_ARROW_TWO_EXPLORE_MYPET",
                            nullptr);
        centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(NoviceFightScene::showEnemyArrow), "NOVICE_ARROW_TWO_EXPLORE_ENEMY",
                            nullptr);
        centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(NoviceFightScene::touchMyPet), "CHOOSE_MYPET_NOTIFICATION", nullptr);
        centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(NoviceFightScene::touchAttackEnemy),
                            "CHOOSE_ATTACK_TRAGET_NOTIFICATION", nullptr);
    } else if (inTutorial() && stage() == kPlainBattleStage) {
        startGame();
    }
    // The layer takes no touches of its own until handOnPet puts a hand on a pet and turns them
    // on; touchAttackEnemy turns them off again.
    setTouchEnabled(false);
    if (_bottomBar != nullptr) _bottomBar->setLeftButtonVisible(false);
    if (inTutorial() && _topBar != nullptr) {
        _topBar->setVisibleHead_right(true);
        _topBar->setVisibleName_right(false);
        _topBar->setVisibleVIP_right(false);
        _topBar->setVisibleAll_left(false);
    }
    return true;
}

void NoviceFightScene::onEnter() {
    FightLayer::onEnter();
    // These steps are reported on entering and not in initCreate, which runs before the layer has
    // been added to its scene.
    if (stage() == kFirstBattleStage) report(100420);
    if (stage() == kBloodMinStage) report(101020);
}

// ---- dialogues ----

void NoviceFightScene::noviceDialogue(engine::Ref* idObject) {
    // A notification can carry only an object, so the dialogue id comes boxed as an Integer. A
    // null or an object of another type is ignored, and the battle is not paused for it.
    auto* boxed = dynamic_cast<engine::Integer*>(idObject);
    if (boxed == nullptr) return;
    const int id = boxed->getValue();
    // These run beside the battle: the first two start it, the third comes while it stands.
    if (id != 13512 && id != 13515 && id != 13643) pauseFight();
    createDiglog(id);
}

void NoviceFightScene::createDiglog(int dialogueId) { openDialogue(dialogueId, dialogueId == 13514 || dialogueId == 13523); }

void NoviceFightScene::endDig(engine::Ref* dialog, int dialogueId) {
    // The base class finishes its own handling first; the steps below may then start, resume or
    // pause the battle and move the script on. An id without a case gets the base handling alone.
    FightLayer::endDig(dialog, dialogueId);
    switch (dialogueId) {
        case 13512:
            startGame();
            resumeFight();
            removeElementPanel();
            break;
        case 13513: report(100440); break;
        case 13514: report(100460); break;
        case 13523: report(101060); break;
        case 13643:
            // The battle is started and then held at once, so that the pets can be pointed at
            // while it stands still. In this class it moves again through removeShowArrow or at
            // the end of 13650.
            startGame();
            pauseFight();
            report(101033);
            break;
        case 13644: report(101041); break;
        case 13650:
            resumeFight();
            report(101051);
            break;
        default: break;
    }
}

// Fills the marks in a dialogue line just before it is shown: with a pet called Momo, "Go, <$1>!"
// becomes "Go, Momo!". Line indexes count from 0. Where the pet or species for a mark is missing,
// the line is returned without that replacement.
std::string NoviceFightScene::sayStringCall(int dialogueId, int lineIndex, const std::string& line) {
    std::string text = FightLayer::sayStringCall(dialogueId, lineIndex, line);
    // The first pet of the given side in the order of _petNodes, passing over nodes that hold no
    // pet; null when the side has none.
    auto firstPet = [this](PetNodeType side) -> FightPetObj* {
        for (PetNode* node : _petNodes) {
            FightPetObj* pet = node->getFightPetObj();
            if (pet != nullptr && pet->getPetNodeType() == side) return pet;
        }
        return nullptr;
    };
    if (dialogueId == 13512 && lineIndex == 1) {
        const ZQPetInfo* species = speciesOf(defaultPartner());
        if (species == nullptr) return text;
        // The leading :: is needed because the local string named text hides the global function
        // that looks up a localized string.
        text = StringHelper::replaceAll(text, "<$1>", ::text(species->getName()));
        text = StringHelper::replaceAll(text, "<$2>", UiUtil::getTraitToName(species->getTrait()));
        if (FightPetObj* enemy = firstPet(PetNodeTypeEnemy)) text = StringHelper::replaceAll(text, "<$3>", UiUtil::getTraitToName(enemy->getTrait()));
        // Showing this line also opens the element panel, as it is the line that names the
        // elements. The end of the same dialogue, 13512, takes the panel away again.
        showElementPanel();
        return text;
    }
    if (lineIndex == 0 && dialogueId == 13513) {
        FightPetObj* own = firstPet(PetNodeTypeOwn);
        return own != nullptr ? StringHelper::replaceAll(text, "<$1>", ::text(own->getName())) : text;
    }
    if (lineIndex == 0 && dialogueId == 13515) {
        // Here the names come from the tamed pet, not from the default partner used for 13512.
        const ZQPetInfo* species = speciesOf(getTamedPet());
        if (species == nullptr) return text;
        text = StringHelper::replaceAll(text, "<$1>", ::text(species->getName()));
        return StringHelper::replaceAll(text, "<$2>", UiUtil::getTraitToName(species->getTrait()));
    }
    if (lineIndex == 0 && dialogueId == 13523) {
        NoviceScriptManager* novice = myAccount != nullptr ? myAccount->getPNoviceScriptManager() : nullptr;
        // The name is inserted as it stands, without the ::text lookup that the species names go
        // through.
        return novice != nullptr ? StringHelper::replaceAll(text, "<$2>", novice->getPetName()) : text;
    }
    if (dialogueId == 13644 && lineIndex <= 1) {
        PetNode* main = getMainPet();
        PetNode* target = main != nullptr ? getUnAttackPetNode(main) : nullptr;
        if (target == nullptr || target->getFightPetObj() == nullptr) return text;
        // main needs no check here: a target exists only if main does, and getMainPet returns only
        // nodes that hold a pet.
        if (lineIndex == 0) text = StringHelper::replaceAll(text, "<$1>", ::text(main->getFightPetObj()->getName()));
        return StringHelper::replaceAll(text, "<$2>", ::text(target->getFightPetObj()->getName()));
    }
    if (lineIndex == 0 && dialogueId == 13650) {
        const ZQMyPetBreedInfo* captured = pets() != nullptr ? pets()->getCaptureMypetPartner() : nullptr;
        return captured != nullptr ? StringHelper::replaceAll(text, "<$3>", captured->getName()) : text;
    }
    return text;
}

void NoviceFightScene::showElementPanel() {
    // One panel at a time: a second call while the panel is up would otherwise lose the pointer to
    // the first and the reference held on it.
    if (_elementPanel != nullptr) return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size frame(s(460), s(221));
    engine::Node* panel = engine::Scale9Sprite::createWithSpriteFrameName("9sprites_element_relationship_frame.png");
    // Without the frame's art the picture and the text still explain the elements.
    if (panel == nullptr) panel = engine::Node::create();
    panel->setContentSize(frame);
    panel->setOpacity(177);
    panel->setAnchorPoint(engine::Vec2::ZERO);
    panel->setPosition(engine::Vec2(win.width - s(12) - frame.width, s(160)));
    const engine::Size pictureSize(s(182), s(162));
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("icon_element_relationship_info.png")) {
        // The picture is stretched to 182 x 162 reference units on each axis separately, so its
        // proportions may change: at scale 1, art of 91 x 162 gets the scales 2 and 1. The test
        // for a positive size avoids a division by zero.
        const engine::Size own = picture->getContentSize();
        if (own.width > 0.f && own.height > 0.f) {
            picture->setScaleX(pictureSize.width / own.width);
            picture->setScaleY(pictureSize.height / own.height);
        }
        picture->setPosition(engine::Vec2(pictureSize.width / 2, frame.height / 2));
        panel->addChild(picture);
    }
    // What is left of the frame beside the picture, less a margin: 460 - 182 - 20 = 258 reference
    // units. The tips wrap at this width.
    const float textWidth = frame.width - pictureSize.width - s(20);
    engine::Label* tips = UiUtil::createWithBMFont(text("TXT_BATTLE_TRAIT_TIPS"), 20, engine::Color3B(170, 249, 255),
                                                   engine::TextHAlignment::LEFT, static_cast<int>(textWidth));
    if (tips != nullptr) {
        tips->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        tips->setPosition(engine::Vec2(pictureSize.width, frame.height / 2));
        panel->addChild(tips);
    }
    running->addChild(panel, kElementPanelZ);
    // The panel belongs to the running scene, which may drop its children before this layer goes.
    // The extra reference keeps _elementPanel valid until removeElementPanel gives it back.
    panel->retain();
    _elementPanel = panel;
}

void NoviceFightScene::removeElementPanel() {
    // Both endDig and the destructor call this, so a second call must do nothing. The panel leaves
    // its parent before the reference is released, while the pointer is still sure to be valid.
    if (_elementPanel == nullptr) return;
    _elementPanel->removeFromParent();
    _elementPanel->release();
    _elementPanel = nullptr;
}

// ---- skills ----

void NoviceFightScene::recordSkillButton(engine::Node* button) {
    // Stores the button's place as plain numbers in world coordinates, so noviceShowArrow can
    // point at it later without holding the button. The size includes the button's own scale: 100
    // x 100 at scale 0.8 is kept as 80 x 80.
    const engine::Vec2 origin = button->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size size = button->getContentSize();
    _skillButtonRect = engine::Rect(origin.x, origin.y, size.width * button->getScaleX(), size.height * button->getScaleY());
}

void NoviceFightScene::itemButtonOk(engine::Node* button) {
    FightLayer::itemButtonOk(button);
    if (button == nullptr) return;
    if (stage() == kFirstBattleStage) {
        // The place is recorded before the step is reported, so that a hand asked for by the
        // script finds the current rectangle.
        recordSkillButton(button);
        report(100430);
        return;
    }
    if (stage() != kBloodMinStage) return;
    // In this stage a skill counts only if its button belongs to a pet other than the default
    // partner. A node that is no PetSkillButton, or a button without a pet, is ignored.
    auto* skill = dynamic_cast<PetSkillButton*>(button);
    const FightPetObj* pet = skill != nullptr ? skill->getFightPetObj() : nullptr;
    if (pet == nullptr) return;
    const ZQMyPetBreedInfo* partner = defaultPartner();
    // The partner's own skill is not the one the tutorial teaches here.
    if (partner != nullptr && pet->getUpid() == partner->getUpid()) return;
    recordSkillButton(button);
    // The rectangle above is refreshed whenever such a button becomes ready, but step 101050 is
    // reported once in the life of this layer.
    if (_skillReported) return;
    _skillReported = true;
    report(101050);
}

void NoviceFightScene::useSkill(engine::Ref* sender) {
    auto* button = dynamic_cast<PetSkillButton*>(sender);
    if (button == nullptr) return;
    FightManager* manager = FightManager::getInstance();
    // While auto fire is on, the manager uses the skills itself and a press on the button has no
    // effect here.
    if (manager->getAutoFire()) return;
    const int id = button->getPetId();
    for (PetNode* node : _petNodes) {
        const FightPetObj* pet = node->getFightPetObj();
        // The mask counts up to 100, so a pet whose skill stands at 99 is passed over and the
        // press changes nothing for it.
        if (pet == nullptr || pet->getId() != id || node->getSkillMask().percentage < 100.f) continue;
        // The node is told to use its skill and the button is reset before the tutorial step is
        // reported, so the script runs with the press already dealt with.
        node->setSkillOK(true);
        manager->resetFightItemButton(id);
        if (stage() == kFirstBattleStage) report(100450);
        if (stage() == kBloodMinStage) report(101052);
    }
}

// ---- hands ----

PetNode* NoviceFightScene::getMainPet() const {
    // The main pet is found by upid among the player's own side. A partner that is not in this
    // battle gives null, and the hands for it are then left out.
    const ZQMyPetBreedInfo* partner = defaultPartner();
    if (partner == nullptr) return nullptr;
    for (PetNode* node : _petNodes) {
        const FightPetObj* pet = node->getFightPetObj();
        if (pet != nullptr && pet->getPetNodeType() == PetNodeTypeOwn && pet->getUpid() == partner->getUpid()) return node;
    }
    return nullptr;
}

// Mode 0 puts the hand above the pet, mode 1 a little to the right of it and lower. At scale 1, a
// pet of 100 x 120 gets the offsets (0, 120 + 60 = 180) and (20, 60 + 60 + 20 = 140) from its
// position. The area's centre lies half its height up, at (0, 60).
void NoviceFightScene::handOnPet(PetNode* node, int mode) {
    // By the size of the scale: an enemy faces left through a negative x scale, which must not turn the
    // hand and its shield below the pet.
    const engine::Size area = node->rect().size;
    const engine::Size size(area.width * std::fabs(node->getScaleX()), area.height * std::fabs(node->getScaleY()));
    const engine::Vec2 origin = getPetNodePos(node);
    const engine::Vec2 lift = mode == 0 ? engine::Vec2(0, size.height + s(kHandLift))
                                        : engine::Vec2(s(kTargetHandShift), size.height / 2 + s(kHandLift) + s(kTargetHandShift));
    ArrowsSprite::getInstance()->showArrowsSpritePoint(this, origin + lift, mode, false, size,
                                                       origin + engine::Vec2(0, size.height / 2));
    // Undoes the block set in initCreate, as the player now has to touch the pet that the hand
    // points at.
    setTouchEnabled(true);
}

// Uses the rectangle last stored by itemButtonOk. For a button at (100, 50) of 80 x 80, at scale
// 1, the hand goes to (140, 190) and the marked area is centred on (140, 90). The battle stands
// still until removeShowArrow resumes it.
void NoviceFightScene::noviceShowArrow(engine::Ref*) {
    const engine::Rect& r = _skillButtonRect;
    const engine::Vec2 hand = r.origin + engine::Vec2(r.size.width / 2, r.size.height + s(kHandLift));
    const engine::Vec2 centre = r.origin + engine::Vec2(r.size.width / 2, r.size.height / 2);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(this, hand, 0, false, r.size, centre);
    pauseFight();
}

// The counterpart of noviceShowArrow: it takes the hand away and lets the battle go on, so the two
// notices belong in pairs.
void NoviceFightScene::removeShowArrow(engine::Ref*) {
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    resumeFight();
}

void NoviceFightScene::showMypetArrow(engine::Ref*) {
    if (PetNode* main = getMainPet()) handOnPet(main, 0);
}

void NoviceFightScene::showEnemyArrow(engine::Ref*) {
    // The target is chosen relative to the main pet, so without a main pet there is no target and
    // no hand.
    PetNode* main = getMainPet();
    PetNode* target = main != nullptr ? getUnAttackPetNode(main) : nullptr;
    // Stored also when empty: a stale target must not keep the player's touch bound.
    setGuideTarget(target);
    if (target != nullptr) handOnPet(target, 1);
}

// Touches stay enabled after this choice, unlike in touchAttackEnemy.
void NoviceFightScene::touchMyPet(engine::Ref*) {
    report(101040);
    ArrowsSprite::getInstance()->dismissArrowsSprite();
}

void NoviceFightScene::touchAttackEnemy(engine::Ref*) {
    ArrowsSprite::getInstance()->dismissArrowsSprite();
    // The choice of the enemy ends the guided touches, so the layer goes back to the state set in
    // initCreate. No step is reported from here.
    setTouchEnabled(false);
}
