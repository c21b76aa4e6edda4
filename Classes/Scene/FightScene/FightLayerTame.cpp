// FightLayer's taming after a won battle: the tame request and its reply, the candy scene, the egg and the new pet, or the refusal.
#include <algorithm>
#include <map>
#include <string>

#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "Foundation/Shorthands.h"
#include "Model/EventInfo.h"
#include "Scene/FightScene/BattleSupport.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Foundation/ScaleFactor.h"
#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/EventInfo.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/MessageRequest.h"
#include "Scene/FightScene/BattleEndAction.h"
#include "Scene/FightScene/BattleSupport.h"
#include "Scene/FightScene/EffectNode.h"
#include "Scene/FightScene/FightBottomLayer.h"
#include "Scene/FightScene/FightLayer.h"
#include "Scene/FightScene/FightManager.h"
#include "Scene/FightScene/FightPetObj.h"
#include "Scene/FightScene/FightTopInfoLayer.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/effects/Armature.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

#include "user_loading.pb.h"

/** What one tame holds between the payment and the outcome; ends with the layer. */
struct FightLayerTameState {
    // The piid passed to victoryLayerTameButtonCallback; tameAction looks the enemy up by it.
    int piid = 0;
    MessageRequest* request = nullptr;  // owned until its reply
    // Set once by recWarendcapture. The reply and the scene can end in either order, so replied
    // and shown are kept apart and tameOutcomeStep waits for both.
    bool replied = false;
    bool shown = false;      // the candy scene has ended
    bool succeeded = false;  // the reply brought a pet
    // Latch of tameOutcomeStep: once set, later calls return at once.
    bool outcomeShown = false;
    ZQMyPetBreedInfo* pet = nullptr;  // retained
    EffectNode* candy = nullptr;      // the eaten candy, retained until the outcome removes it

    // Drops the references still held when the layer goes before the tame is over. The delegate is
    // cut first, so a reply arriving later does not call into a layer that is gone.
    ~FightLayerTameState() {
        if (request != nullptr) {
            request->setDelegate(nullptr);
            request->release();
        }
        if (pet != nullptr) pet->release();
        if (candy != nullptr) candy->release();
    }
};

namespace {

constexpr int kTameRequestId = 327176;
constexpr int kTameReplyId = 392456;
constexpr int kCandyTag = 990;
constexpr const char* kCandyFile = "battle_pet_tame_candy.ccbi";
constexpr const char* kHeartsFile = "res/all/effect/particle_battle_tame_heart.plist";
constexpr const char* kEggName = "pet_egg_effect";
constexpr float kWalkToEnemy = 2.f;
constexpr float kWalkAway = 1.f;
constexpr float kWalkHome = 1.f;
constexpr float kHeartsTime = 0.8f;
constexpr float kEggFade = 1.4f;
constexpr float kTouchGate = 0.1f;
constexpr float kBubbleWait = 1.5f;
constexpr float kBubbleFade = 1.f;
constexpr int kTutorialTameStage = 5;
constexpr int kTutorialTameStep = 100490;
constexpr int kPetsBadge = 4000;
const engine::Vec2 kCandyOffset(20.f, 20.f);
const engine::Vec2 kAwayTile(2.f, 13.f);

using battle::account;
/** A full pet again: the taming scene shows it unhurt and never attacking. */
void refill(FightPetObj* pet) {
    pet->setNowHp(pet->getTotalHp());
    pet->setNowAttackCDTime(pet->getAttackCDTime());
}

}  // namespace

// True only when the server has answered and the candy scene has ended; either half alone keeps
// the outcome waiting.
bool FightLayer::tameResult() const { return _tame != nullptr && _tame->replied && _tame->shown; }
int FightLayer::getTamePiid() const { return _tame != nullptr ? _tame->piid : 0; }
bool FightLayer::getTameReplied() const { return _tame != nullptr && _tame->replied; }
bool FightLayer::getTameShown() const { return _tame != nullptr && _tame->shown; }
bool FightLayer::getTameSucceeded() const { return _tame != nullptr && _tame->succeeded; }
ZQMyPetBreedInfo* FightLayer::getTamedPet() const { return _tame != nullptr ? _tame->pet : nullptr; }
MessageRequest* FightLayer::getTameRequest() const { return _tame != nullptr ? _tame->request : nullptr; }

// Starts the tame: builds the state, sends the request, hides the bars and plays the scene without
// waiting for the answer. From here two paths run side by side, finishMessage for the reply and
// tameAction for the scene, and both end in tameOutcomeStep.
void FightLayer::victoryLayerTameButtonCallback(int heartCost, int piid, int /*upid*/) {
    // The window pays once; a second payment while a tame runs would start a second scene.
    if (_tame != nullptr) return;
    // Must exist before anything else runs: finishMessage and recWarendcapture ignore a reply
    // without it, and tameAction writes to it unchecked.
    _tame = std::make_shared<FightLayerTameState>();
    _tame->piid = piid;

    ZQAccount* a = account();
    EventInfoManager* adventure = EventInfoManager::peekInstance();
    EventInfo* event = adventure != nullptr ? adventure->getCurrentEvent() : nullptr;
    // An adventure event in mode 1 sends its own ueid; with no current event, or one in another
    // mode, the layer's _eventId goes out instead.
    const int eventField = event != nullptr && event->getEventMode() == 1 ? event->getUeid() : _eventId;
    auto* message = new CMessage(kTameRequestId);
    // The four fields are written in a fixed order: uid, event, piid, heart cost. Without an
    // account the uid is sent as 0.
    message->Add(a != nullptr ? a->getUid() : 0);
    message->Add(eventField);
    message->Add(piid);
    message->Add(heartCost);
    // The request is kept so that finishMessage can tell this reply from others and the state can
    // detach it when the layer ends.
    _tame->request = MessageRequest::sendQueued(this, message, kTameReplyId);

    _tameBusy = true;
    if (_topBar != nullptr) _topBar->setVisible(false);
    if (_bottomBar != nullptr) _bottomBar->setVisible(false);
    unschedule(ENGINE_SEL_SCHEDULE(FightLayer::updateZorder));
    tameAction();
}

// Plays the candy scene with two fresh nodes: the chosen enemy and a random pet of the player's
// that carries the candy. It ends by setting shown and calling tameOutcomeStep, on every path
// through it, including those where a node or the candy cannot be made.
void FightLayer::tameAction() {
    FightManager* manager = FightManager::getInstance();
    FightPetObj* chosen = manager->getEnemyFightPetObjByPiid(getTamePiid());
    FightPetObj* carrier = manager->getRandomFightPetObjByType(PetNodeTypeOwn);
    PetNode* enemy = nullptr;
    PetNode* own = nullptr;
    if (chosen != nullptr && carrier != nullptr) {
        refill(chosen);
        enemy = addPetNodeToMap(PetNodeTypeEnemy, chosen, 2);
        refill(carrier);
        // The carrier is added only if the enemy node was made, since the walk needs the enemy's
        // attack position.
        own = enemy != nullptr ? addPetNodeToMap(PetNodeTypeOwn, carrier, 2) : nullptr;
    }
    if (enemy == nullptr || own == nullptr) {
        // Nobody to play the scene: the outcome waits only for the reply.
        _tame->shown = true;
        tameOutcomeStep();
        return;
    }
    enemy->setVisiblePetNodeInfo(false);
    own->setVisiblePetNodeInfo(false);
    own->playByName("walk_rt");
    // Each walk animation is started again when it completes, so the legs keep moving for as long
    // as the move actions last. Other animations are left to end.
    own->setCompletedListener([own](engine::Node*, const std::string& name, int) {
        if (name == "walk_rt" || name == "walk_rb") own->playByName(name);
    });

    // Both positions are worked out now, before the carrier moves, and captured by value for the
    // actions below.
    const engine::Vec2 attackPos = enemy->getBAttackPos();
    const engine::Vec2 home = getPosByTiledPos(own->getTiledPos());
    auto dropCandy = engine::CallFunc::create([this, own, attackPos] {
        if (EffectNode* candy = EffectNode::create(kCandyFile, true)) {
            // This candy only lies there idling. It gets a tag because eatCandy shares no pointer
            // with this step and finds it again through kCandyTag.
            candy->playByName("idle");
            candy->setTag(kCandyTag);
            candy->setPosition(attackPos + kCandyOffset);
            _mapNode->addChild(candy);
        }
        // Mirrors the carrier, whatever sign its scale had, so that it faces the other way for the
        // walk back.
        own->setScaleX(-own->getScaleX());
        own->playByName("walk_rb");
    });
    auto eatCandy = engine::CallFunc::create([this, enemy] {
        // The idle candy is replaced by a second node that plays the eating animation as a child
        // of the enemy.
        _mapNode->removeChildByTag(kCandyTag);
        EffectNode* candy = EffectNode::create(kCandyFile, false);
        // Without the candy's art there is no animation whose end could report, so the scene
        // counts as shown right here; otherwise the outcome would never come.
        if (candy == nullptr) {
            _tame->shown = true;
            tameOutcomeStep();
            return;
        }
        // The extra reference keeps the candy valid for tameOutcomeStep, which may come much later
        // if the reply is slow.
        candy->retain();
        if (_tame->candy != nullptr) _tame->candy->release();
        _tame->candy = candy;
        // The usual end of the scene. If the reply is already in, the outcome follows at once; if
        // not, tameOutcomeStep returns and recWarendcapture calls it again.
        candy->setCompletedCallback([this](engine::Ref*) {
            _tame->shown = true;
            tameOutcomeStep();
        });
        enemy->addChild(candy);
        candy->setPosition(enemy->touchLayerTopCenter());
        candy->playByName("eat");
    });
    // The timeline: 2 s to the enemy, drop the candy, 1 s towards the away tile, 1 s home while
    // fading out, then the enemy eats. The eating therefore starts about 4 s after the walk began.
    own->runAction(engine::Sequence::create(
        engine::MoveTo::create(kWalkToEnemy, attackPos), dropCandy,
        engine::MoveTo::create(kWalkAway, getPosByTiledPos(kAwayTile)),
        engine::Spawn::create(engine::MoveTo::create(kWalkHome, home), engine::FadeOut::create(kWalkHome)),
        eatCandy));
}

// Meeting point of the reply and the scene, called by whichever finishes. The first call returns
// because one flag is still missing; the second shows the outcome, hearts and egg for a success or
// tameEnd for a refusal.
void FightLayer::tameOutcomeStep() {
    if (!tameResult() || _tame->outcomeShown) return;
    _tame->outcomeShown = true;
    PetNode* chosen = _petNodes.empty() ? nullptr : _petNodes.front();
    if (_tame->succeeded) {
        ZQAccount* a = account();
        if (ZQUserCount* count = a != nullptr ? a->getUserCount() : nullptr) {
            // The local count of today's tames rises only on success; a refusal leaves it as it
            // was.
            count->setLDailytamepets(count->getLDailytamepets() + 1);
        }
        if (chosen != nullptr) {
            if (engine::ParticleSystemQuad* hearts = engine::ParticleSystemQuad::create(kHeartsFile)) {
                hearts->setPositionType(engine::ParticleSystemQuad::PositionType::GROUPED);
                hearts->setPosition(engine::Vec2::ZERO);
                hearts->setScale(1.f);
                // Added to the pet's node, so the hearts belong to it and move along with it.
                chosen->addChild(hearts, 10);
            }
        }
        // The egg scene waits 0.8 s so that the hearts can be seen first.
        runAction(engine::Sequence::create(engine::DelayTime::create(kHeartsTime),
                                           engine::CallFunc::create([this] { tameEggScene(); })));
    } else {
        tameEnd(false);
    }
    if (EffectNode* candy = _tame->candy) {
        // Cleared before the removal, so the state's destructor cannot release the same reference
        // again.
        _tame->candy = nullptr;
        // The candy may be telling us from inside its own animation's end.
        candy->removeFromParent();
        // Hands the reference taken in eatCandy to the autorelease pool. The node thus survives
        // removeFromParent and is freed only after the current call has unwound.
        candy->autorelease();
    }
}

// Darkens the map, puts the egg where the pet stands and fades the pet out. The egg's movement
// events then drive the rest through animationEvent, up to the new pet's card.
void FightLayer::tameEggScene() {
    if (_mapNode == nullptr) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Black at alpha 140 of 255, about 55 percent. At z order -1 it lies under the map's children
    // of order 0 and above, so pet and egg stay bright.
    if (engine::LayerColor* dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, 140), win.width, win.height)) {
        _mapNode->addChild(dark, -1);
    }
    PetNode* chosen = _petNodes.empty() ? nullptr : _petNodes.front();
    if (engine::Armature* egg = engine::Armature::create(kEggName)) {
        // Without a pet node the egg appears in the middle of the map.
        egg->setPosition(chosen != nullptr ? chosen->getPosition()
                                           : engine::Vec2(_mapNode->getContentSize().width / 2,
                                                          _mapNode->getContentSize().height / 2));
        egg->setScale(0.5f);
        _mapNode->addChild(egg, 99);
        egg->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
                animationEvent(armature, type, name);
            });
        egg->getAnimation()->play("become_egg");
    } else {
        // Without the egg's art the new pet is still announced.
        tameSuccesUI();
        scheduleOnce([this](float) { _eggShown = true; }, kTouchGate, "FightLayer.tameTouchGate");
    }
    if (chosen != nullptr) chosen->runAction(engine::FadeOut::create(kEggFade));
}

// Runs the egg as a chain in which each finished movement starts the next: become_egg, falldown,
// idle_ready, explosion_battle, then the card. Start and loop events are ignored, as is the end of
// a movement with another name.
void FightLayer::animationEvent(engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
    if (armature == nullptr || type != engine::MovementEventType::COMPLETE) return;
    engine::ArmatureAnimation* animation = armature->getAnimation();
    if (name == "become_egg") {
        const engine::Size map = _mapNode->getContentSize();
        armature->setPosition(engine::Vec2(map.width / 2, map.height / 2));
        // Dividing by _mapScale cancels the map's own scaling. With a scale of 2 and a map at 0.5
        // the egg gets 4, which the map shows as 2.
        armature->setScale(ScaleFactor::getInstance()->scale / _mapScale);
        animation->play("falldown");
    } else if (name == "falldown") {
        animation->play("idle_ready");
    } else if (name == "idle_ready") {
        animation->play("explosion_battle");
        PetSoundManager::getInstance()->playEffect("pet_get");
    } else if (name == "explosion_battle") {
        animation->stop();
        // Leaving the map from inside its own step: the armature must outlive this call.
        armature->retain();
        armature->removeFromParent();
        armature->autorelease();
        tameSuccesUI();
        // _eggShown turns true only 0.1 s after the card is put up, not in the same step.
        scheduleOnce([this](float) { _eggShown = true; }, kTouchGate, "FightLayer.tameTouchGate");
    }
}

// Announces the pet that recWarendcapture stored in the state, so it has to run after a successful
// reply. Without a pet it does nothing at all.
void FightLayer::tameSuccesUI() {
    ZQMyPetBreedInfo* pet = getTamedPet();
    if (pet == nullptr) return;
    engine::NotificationCenter::getInstance()->postNotification("new_pet_add_scene",
                                                                engine::Integer::create(pet->getUpid()));
    if (BattleEndAction* card = BattleEndAction::createAction(pet, ActionStateNewTamed, 0)) {
        addChild(card, 99);
        // Remembered so that the layer can reach the card later; it stays unset when no card could
        // be made.
        _resultCard = card;
    }
    ZQAccount* a = account();
    const int stage = a != nullptr ? a->getNewuser() : 0;
    // The account needs no null check here: without one, stage is 0 and cannot equal the tutorial
    // stage.
    if (stage == kTutorialTameStage && a->getPNoviceScriptManager() != nullptr) {
        a->getPNoviceScriptManager()->setScriptIndex(kTutorialTameStep);
    }
    if (stage == 5) PluginFlurryManager::getInstance()->logEvent("Newuser_5_Tame_OK");
    if (stage == 10) PluginFlurryManager::getInstance()->logEvent("Newuser_10_Tame_OK");
}

// Shows the refusal: the pet turns, says its line and fades, and only then the dialog opens.
// Confirming the dialog is what leaves the battle.
void FightLayer::tameEnd(bool /*refused*/) {
    PetNode* chosen = _petNodes.empty() ? nullptr : _petNodes.front();
    auto openDialog = [] {
        ButtonType ok;
        ok.caption = text("TXT_BASE_OK");
        ok.buttonColor = engine::Color3B(126, 210, 34);
        CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleNoClose, text("TXT_TAME_FAILED_TITLE"),
                                                    text("TXT_TAME_FAILED_CONTENT"), 1, &ok, nullptr);
        if (dialog == nullptr) return;
        // The dialog may outlive the battle; the battle is reached through the manager.
        dialog->btnCallBack = [dialog, pressed = false](const std::string&, BaseButton*, TouchType) mutable {
            // The flag lives in the callback itself, which is why the lambda is mutable. A second
            // press finds it set and returns, so the battle is left only once.
            if (pressed) return;
            pressed = true;
            // Closing the window may drop its last reference while its own callback is still
            // running; this pair keeps the dialog, and the callback stored in it, until the pool
            // is drained.
            dialog->retain();
            dialog->autorelease();
            dialog->removeWindowFromParent();
            // peekInstance does not create a manager. If the battle is already gone, pressing the
            // button just closes the dialog.
            FightManager* manager = FightManager::peekInstance();
            if (FightLayer* layer = manager != nullptr ? manager->getFightScene() : nullptr) layer->onExitFightLayer();
        };
        dialog->addAtSceneCenter(false, true);
    };
    // With no pet to speak, the dialog opens at once.
    if (chosen == nullptr) {
        openDialog();
        return;
    }
    chosen->setScaleX(1.f);
    chosen->playByName("idle_rt");
    if (engine::Node* bubble = UiUtil::createPetSayNode(text("TXT_TAME_NOT_LIKE_YOU"), false)) {
        const engine::Vec2 top = chosen->touchLayerTopCenter();
        bubble->setPosition(top.x, top.y + ScaleFactor::getIphoneIpadValue(5) + bubble->getContentSize().height / 2);
        // Undoes the map's scaling, so the bubble keeps its size however far the map is zoomed.
        bubble->setScale(1.f / _mapScale);
        chosen->addChild(bubble);
        bubble->runAction(engine::Sequence::create(engine::DelayTime::create(kBubbleWait),
                                                   engine::FadeOut::create(kBubbleFade)));
    }
    // Uses the same times as the bubble, so both fade together; the dialog follows after 1.5 + 1 =
    // 2.5 s.
    chosen->runAction(engine::Sequence::create(engine::DelayTime::create(kBubbleWait),
                                               engine::FadeOut::create(kBubbleFade),
                                               engine::CallFunc::create(openDialog)));
}

// Accepts only the tame's own request and ignores others reported to this layer. A reply of the
// expected type is handed to recWarendcapture; the request is let go in either case.
void FightLayer::finishMessage(MessageRequest* request) {
    if (request == nullptr || _tame == nullptr || request != _tame->request) return;
    if (request->getReceiveMesType() == kTameReplyId && request->getReceiveMes() != nullptr) {
        CMessage reply(*request->getReceiveMes());
        recWarendcapture(&reply);
    }
    // Deleted once this reply's dispatch is over: it is telling us from inside its own call.
    _tame->request = nullptr;
    request->setDelegate(nullptr);
    // Passes on the reference the state held. The state's pointer is already null, so its
    // destructor will not release it a second time.
    request->autorelease();
}

// A tame request never reports a failure: its time-out goes to the connection's lost-connection handling.
void FightLayer::failMessage(MessageRequest* /*request*/) {}

// Reads the answer and turns it into a pet or a refusal, then calls tameOutcomeStep. Only the
// first reply counts, since replied blocks another from adding a second pet.
void FightLayer::recWarendcapture(CMessage* message) {
    if (message == nullptr || _tame == nullptr || _tame->replied) return;
    // Fields are read strictly in order, so these two unused numbers must be consumed to reach the
    // count.
    message->GetLong();
    message->GetLong();
    const int count = message->GetLong();
    LOADING::mUserPets pets;
    // A block that does not fit or does not parse brings no pet: a refusal.
    const bool read = count >= 1 && !message->hasReadPastEnd() && message->GetProto(pets);
    ZQAccount* a = account();
    PetsManager* manager = a != nullptr ? a->getPetsManager() : nullptr;
    ZQMyPetBreedInfo* pet = nullptr;
    // Only the first row is used, even if more were sent. A missing account or pets manager leaves
    // pet null and so ends as a refusal too.
    if (read && pets.petlist_size() > 0 && manager != nullptr) {
        const LOADING::mUserPets_userPets& row = pets.petlist(0);
        pet = manager->createMyPetBreedInfoForUpid(row.upid(), row.piid());
        if (pet != nullptr) {
            // Filled before it joins the player's pets, so the manager is given a complete record.
            PetsManager::fillTamedFromRow(pet, row);
            manager->addMyPetBreedInfoForPet(pet);
            // The state's own reference, released by its destructor; the card and the notification
            // read the pet later through getTamedPet.
            pet->retain();
            _tame->pet = pet;
            if (UserEventManager* events = a->getPuserEventManager()) {
                if (UserEvent* event = events->getUserEventByEiid(_eventId)) event->setPiid(pet->getUpid());
            }
            engine::NotificationCenter::getInstance()->postNotification("airchangenum",
                                                                        engine::Integer::create(kPetsBadge));
        }
    }
    // Both flags must be set before the call below, which reads them to decide whether and which
    // outcome to show.
    _tame->replied = true;
    _tame->succeeded = pet != nullptr;
    StageReporter::report(pet != nullptr ? "tame succeeded, new pet " + std::to_string(pet->getUpid()) : std::string("tame refused"));
    tameOutcomeStep();
}
