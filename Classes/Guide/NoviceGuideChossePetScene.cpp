// NoviceGuideChossePetScene: the first-pet panel's set-up, its touch guard, the choice, the request and the server's confirmation.
#include "Guide/NoviceGuideChossePetScene.h"

#include "Foundation/NetGlobals.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Guide/PlayerTalkSprite.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetCatalogue.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/BaseWindow.h"
#include "UI/ButtonNormal.h"
#include "UI/ChooseHeroButton.h"
#include "UI/ClewFont.h"
#include "UI/DialogBox.h"
#include "UI/LoadTouchDevour.h"
#include "UI/TouchListener.h"
#include "UI/WindowManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kTalkFile = "people_npc_lee_face.ccbi";
constexpr int kSpeaker = 5023;
constexpr float kOkFromRight = 339.f;
constexpr int kChosenStep = 10011;
constexpr int kStageAfterChoice = 2;
constexpr const char* kWaitKey = "NoviceGuideChossePetScene.wait";

}  // namespace

NoviceGuideChossePetScene* NoviceGuideChossePetScene::createNoviceGuideChossePetScene() {
    return makePanel<NoviceGuideChossePetScene>();
}

// The observer is registered in initPanel and not in onEnter, so it lasts for the panel's whole
// life and is removed here, not in onExit.
NoviceGuideChossePetScene::~NoviceGuideChossePetScene() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    TouchListener::drop(_listener);
}

bool NoviceGuideChossePetScene::initPanel() {
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    std::vector<ChooseHeroButton*> cards;
    for (const int piid : globalList("GLOBAL_NEWUSER_DEFAULT_PETS_CHOOSE")) {
        // Without an account a card is still made for each id, but with a null species; chooseCard
        // ignores such a card.
        ZQPetInfo* species = pets != nullptr ? pets->getZQPetInfo(piid) : nullptr;
        cards.push_back(ChooseHeroButton::create(species, cardSize()));
    }
    addCards(cards);
    addOkButton(kOkFromRight);
    addTalkSprite(kTalkFile);
    if (PlayerTalkSprite* talk = getTalkSprite()) {
        const float width = talk->getContentSize().width;
        const float right = ScaleFactor::getIphoneIpadValue(kTalkRight);
        // Shifts a sprite that is too wide to the left by the excess: with a limit of 320 and a
        // width of 400, x becomes -80 and the right edge stays at 320.
        if (width > right) talk->setPosition(right - width, 0.f);
    }
    addBox(kSpeaker, "TXT_NEWUSER_GUIDE_CHOOSE_PETS3");
    engine::NotificationCenter::getInstance()->addObserver(
        this, ENGINE_SEL_CALLFUNC_O(NoviceGuideChossePetScene::choosePetAction), kChosenNotification, nullptr);
    return true;
}

void NoviceGuideChossePetScene::onEnter() {
    NoviceChoicePanel::onEnter();
    // Entering again while a listener is held must not register a second one.
    if (_listener != nullptr) return;
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    // The cards and the OK button listen by scene order, after every fixed priority below 0:
    // their touches are let through, all others stop here. A window opened over the town (the
    // network error dialog) takes its own touches, or nothing could close it.
    _listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // True claims and swallows the touch, false lets it travel on. A touch on a card gives
        // false, one on the bare town gives true, and with a window drawn above the panel the
        // answer is false everywhere.
        return !onOwnButton(touch->getLocation()) && !underWindow();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_listener,
                                                                                            kTouchPriority);
}

void NoviceGuideChossePetScene::onExit() {
    TouchListener::drop(_listener);
    NoviceChoicePanel::onExit();
}

// A bounding box is given in the space of the node's parent, so the touch is first brought into
// the panel's own space. That holds for buttons that are direct children of the panel. Hidden
// buttons do not count, and touches on them are swallowed.
bool NoviceGuideChossePetScene::onOwnButton(const engine::Vec2& location) const {
    const engine::Vec2 local = convertToNodeSpace(location);
    for (const ChooseHeroButton* card : getCards()) {
        if (card->isVisible() && card->getBoundingBox().containsPoint(local)) return true;
    }
    const ButtonNormal* ok = getOkButton();
    return ok != nullptr && ok->isVisible() && ok->getBoundingBox().containsPoint(local);
}

namespace {

// The running scene's child that holds the node; null off the stage.
const engine::Node* stageChild(const engine::Node* node) {
    // Climbs the parents until one hangs directly under the running scene. Draw order can be
    // compared between such siblings, but not between nodes at different depths.
    const engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    while (node != nullptr && node->getParent() != scene) node = node->getParent();
    return node;
}

// A node's own flag is not enough: a hidden ancestor hides it too.
bool shownOnStage(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

bool NoviceGuideChossePetScene::underWindow() const {
    const engine::Node* mine = stageChild(this);
    if (mine == nullptr) return false;
    for (const BaseWindow* window : WindowManager::getInstance()->getWindows()) {
        const engine::Node* root = stageChild(window);
        // A window in the same branch as the panel is passed over, since the comparison below
        // works between branches. Hidden windows are passed over as well, so they do not switch
        // the guard off.
        if (root == nullptr || root == mine || !shownOnStage(window)) continue;
        // The higher local order is drawn later. With equal orders the later arrival wins: at
        // order 0 for both, a window with arrival 7 lies over a panel with arrival 5.
        const bool after = root->getLocalZOrder() != mine->getLocalZOrder()
                               ? root->getLocalZOrder() > mine->getLocalZOrder()
                               : root->getOrderOfArrival() > mine->getOrderOfArrival();
        if (after) return true;
    }
    return false;
}

void NoviceGuideChossePetScene::chooseCard(ChooseHeroButton* card) {
    const ZQPetInfo* species = card != nullptr ? card->getPetInfo() : nullptr;
    if (species == nullptr) return;
    if (getBox() != nullptr) getBox()->creaLable(text(species->getIntro()));
    // The other cards are deselected before this one is selected, so at most one card is chosen
    // when confirm asks for it.
    for (ChooseHeroButton* other : getCards()) {
        if (other == card) continue;
        other->setgrey(true);
        other->setSelected(false);
    }
    // Tapping the chosen card again just refreshes the intro text and the other cards.
    if (card->getSelected()) return;
    turnOkGreen();
    card->setSelected(true);
}

void NoviceGuideChossePetScene::confirm() {
    const ChooseHeroButton* card = selectedCard();
    const ZQPetInfo* species = card != nullptr ? card->getPetInfo() : nullptr;
    // With no chosen card, or a negative id, nothing is sent and no overlay appears. An id of 0 is
    // accepted.
    if (species == nullptr || species->getPiid() < 0) return;
    OperationSceneServerLogic::requestChoosePet(species->getPiid());
    LoadTouchDevour::getInstace()->showLoad(text("TXT_SENDING_DATA_WAIT_TIPS"));
    // The choice is sent without a reply watch: silence must not leave the overlay up for good.
    unschedule(kWaitKey);
    const float limit = NetGlobals::number("GLOBAL_NETWORK_MESSAGE2_TIMEOUT");
    if (limit > 0.f) scheduleOnce([this](float) { waitTimedOut(); }, limit, kWaitKey);
}

// The chosen card stays selected, so pressing OK again sends the same choice and starts a new
// wait.
void NoviceGuideChossePetScene::waitTimedOut() {
    // The overlay goes and OK can be pressed again; a late confirmation still moves the tutorial on.
    LoadTouchDevour::getInstace()->deleteLoad();
    ClewFont::getInstance()->addClewFont(text("TXT_GET_DATA_FAILED"), engine::Color3B(255, 0, 0), 3.f, 17);
}

void NoviceGuideChossePetScene::choosePetAction(engine::Ref*) {
    // Stops the timer first, so the failure toast cannot follow a choice that was confirmed.
    unschedule(kWaitKey);
    LoadTouchDevour::getInstace()->deleteLoad();
    // Its parent may hold the last reference; the panel must last until the handler returns.
    retain();
    autorelease();
    // Leaving the stage runs onExit, which drops the touch guard before the script step starts.
    removeFromParentAndCleanup(true);
    // Without an account the panel is gone all the same, but neither the script nor the stage
    // moves on.
    if (myAccount == nullptr) return;
    // The script step runs before the stage becomes 2.
    if (NoviceScriptManager* novice = myAccount->getPNoviceScriptManager()) novice->runScript(kChosenStep);
    myAccount->setNewuser(kStageAfterChoice, true, true);
}
