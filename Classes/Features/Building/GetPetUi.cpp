// GetPetUi: the egg, its taps, the claim and its reply, and the new-pet card.
#include "Features/Building/GetPetUi.h"

#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/StageReporter.h"
#include "Features/Building/LovePieces.h"
#include "Foundation/ScaleFactor.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Scene/FightScene/BattleEndAction.h"
#include "UI/ArrowsSprite.h"
#include "engine/effects/Armature.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "user_loading.pb.h"

using love::s;

namespace {

// Runs the egg layer from three sources of events: taps, the claim's reply and the ends of the
// egg's animations. A tap on the egg sends the claim, and readReply stores the pets and sets
// _petObtained. The reply does not touch the animation; the end of an idle pass looks at that flag
// and starts the explosion, whose end puts up the card. _inFlight and _replyReceived keep further
// taps from sending a second claim, and _card together with the two result flags decides when a
// tap may close the layer.
constexpr const char* kEggFile = "res/all/ccbi/pet_egg_effect.ExportJson";
constexpr const char* kEggArmature = "pet_egg_effect";
constexpr const char* kFall = "falldown";
constexpr const char* kIdle = "idle_ready";
constexpr const char* kExplosion = "explosion";
constexpr const char* kSound = "pet_get";
constexpr uint8_t kDimOpacity = 180;
constexpr int kEggZ = 99;
constexpr int kCardZ = 99;
constexpr float kTapMargin = 60.f;
constexpr float kHandX = 100.f;
constexpr float kHandY = 200.f;
constexpr int kHandKind = 1;
constexpr int kTutorialStage = 109;
constexpr int kAfterStage = 110;
constexpr int kCardStep = 101920;


}  // namespace

GetPetUi::~GetPetUi() {
    dropListener();
    if (_request != nullptr) {
        // The delegate is cleared before the release because the request may live on elsewhere,
        // and it must not call back into a destroyed layer.
        _request->setDelegate(nullptr);
        _request->release();
    }
}

GetPetUi* GetPetUi::createGetUi() {
    auto* layer = new GetPetUi();
    return love::finish(layer, layer->initUi());
}

bool GetPetUi::initUi() {
    if (!init()) return false;
    setName(kName);
    const PetsManager* breeding = love::pets();
    StageReporter::report("breeding hatched, the egg of pet " + std::to_string(breeding != nullptr ? breeding->getUpid() : 0) +
                          " waits for a tap");
    // Has to come before Armature::create, which looks the armature up by name in the data loaded
    // here.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kEggFile);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const engine::Size size = scene != nullptr ? scene->getContentSize() : engine::Director::getInstance()->getWinSize();
    setContentSize(size);
    _dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), size.width, size.height);
    if (_dim != nullptr) addChild(_dim);
    _egg = engine::Armature::create(kEggArmature);
    if (_egg != nullptr) {
        _egg->getAnimation()->play(kFall);
        _egg->setScale(ScaleFactor::getInstance()->scale);
        _egg->setPosition(size.width / 2, size.height / 2);
        _egg->setName(kEggName);
        addChild(_egg, kEggZ);
        _egg->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* egg, engine::MovementEventType type, const std::string& movement) {
                animationEvent(egg, type, movement);
            });
        // Measured once; tapEnded uses this stored size and does not ask the egg again.
        _eggSize = _egg->getContentSize();
        if (love::atStage(kTutorialStage) && _dim != nullptr) {
            ArrowsSprite* hand = ArrowsSprite::getInstance();
            hand->showArrowsSpritePoint(_dim, _egg->getPosition() + engine::Vec2(s(kHandX), s(kHandY)), kHandKind, false,
                                        engine::Size::ZERO, _egg->getPosition());
            hand->removeArrowShieldNode();
            hand->removeMaskNode();
        }
    }
    return true;
}

void GetPetUi::onEnter() {
    engine::Layer::onEnter();
    // Guards against a second registration. onExit clears the pointer, so entering a scene again
    // creates a new listener.
    if (_listener != nullptr) return;
    _listener = engine::EventListenerTouchOneByOne::create();
    // create returns an autoreleased object; this reference keeps _listener valid until
    // dropListener gives it back.
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
        // Returning true claims the touch, and with swallowing on it goes no further. The layer
        // has the size of the scene, so this takes in the whole screen area.
        return engine::Rect(0.f, 0.f, getContentSize().width, getContentSize().height).containsPoint(at);
    };
    _listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { tapEnded(touch); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void GetPetUi::onExit() {
    dropListener();
    engine::Layer::onExit();
}

// Runs from onExit and again from the destructor; the null pointer left by the first call makes
// the second one do nothing.
void GetPetUi::dropListener() {
    if (_listener == nullptr) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
    _listener->release();
    _listener = nullptr;
}

void GetPetUi::tapEnded(engine::Touch* touch) {
    if (_egg != nullptr) {
        const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
        const engine::Vec2 corner = _egg->getPosition() - engine::Vec2(s(kTapMargin), s(kTapMargin));
        // The tap area starts a scaled margin left of and below the egg's position and spans the
        // stored size. For an egg at (400, 300), a scaled margin of 60 and a size of 200 by 240,
        // it covers x 340 to 540 and y 240 to 480.
        if (engine::Rect(corner.x, corner.y, _eggSize.width, _eggSize.height).containsPoint(at)) {
            // A tap on the egg does not close the layer. After a reply it sends nothing more and
            // only dismisses the pointing hand.
            if (!_replyReceived) sendGetPetMessage();
            ArrowsSprite::getInstance()->dismissArrowsSprite();
            return;
        }
    }
    touchGetPetLayerCallback();
}

void GetPetUi::touchGetPetLayerCallback() {
    // A reply that brought no pet of the player's leaves nothing to show: the layer may go.
    const bool noPet = _replyReceived && !_petObtained;
    // Before a reply both flags are false and the layer stays. With a pet obtained it stays until
    // the card exists, so a tap during the last idle pass or the explosion cannot cut the scene
    // short. A reply without a pet lets it go at once.
    if (!noPet && (!_petObtained || _card == nullptr)) return;
    if (_card != nullptr) {
        _card->removeFromParent();
        _card = nullptr;
    }
    // Its own touch listener is running: it goes at the end of the frame.
    retain();
    removeFromParent();
    autorelease();
}

void GetPetUi::sendGetPetMessage() {
    // Covers the time between sending and reply, when _replyReceived is still false and tapEnded
    // would let another tap through.
    if (_inFlight) return;
    if (_request != nullptr) {
        _request->setDelegate(nullptr);
        _request->release();
    }
    const PetsManager* pets = love::pets();
    auto* claim = new CMessage(kClaimId);
    // The order of the Add calls is the order of the fields in the message: account id, then pet
    // id. A missing account or manager sends 0.
    claim->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    claim->Add(pets != nullptr ? pets->getUpid() : 0);
    _request = MessageRequest::sendQueued(this, claim, kReplyId);
    _inFlight = true;
}

void GetPetUi::finishMessage(MessageRequest* request) {
    _inFlight = false;
    // Set before the type check, so a reply of another type also ends the claiming: no new claim
    // goes out and a tap beside the egg can close the layer.
    _replyReceived = true;
    if (request == nullptr || request->getReceiveMesType() != kReplyId) return;
    readReply(request->getReceiveMes());
}

void GetPetUi::readReply(CMessage* reply) {
    PetsManager* pets = love::pets();
    if (reply == nullptr || pets == nullptr) return;
    // Set here as well because readReply is public and can run without finishMessage.
    _replyReceived = true;
    // The value is not used, but it must be read to move on to the parent id behind it.
    reply->GetLong();
    const int parent = reply->GetLong();
    LOADING::mUserPets list;
    // A block the frame does not hold adds nothing; the parent and the love state are still settled.
    const bool read = !reply->hasReadPastEnd() && reply->GetProto(list);
    // If any read so far ran past the end, the parent id is not used for a lookup and no cool-down
    // is set.
    if (ZQMyPetBreedInfo* owned = !reply->hasReadPastEnd() ? pets->getMyPetBreedInfoForUpid(parent) : nullptr) {
        const ZQPetsLove* row = owned->getPetLove();
        // Stores the end time, not a duration: at time 1000 with a cool-down of 3600 it becomes
        // 4600. Without a love row it is the present time, so no waiting is left.
        owned->setLovetime(love::now() + (row != nullptr ? row->getCooldown() : 0));
    }
    if (read) {
        for (const LOADING::mUserPets_userPets& row : list.petlist()) {
            pets->addMyPetBreedInfoForUserPets(row);
            // The pet shown is the last one the account holds: a row it could not take (a form
            // this client lacks) must not hide the pet an earlier row brought.
            if (pets->getMyPetBreedInfoForUpid(row.upid()) == nullptr) continue;
            _newPetUpid = row.upid();
            StageReporter::report("breeding claimed, new pet " + std::to_string(row.upid()));
            _petObtained = true;
            ArrowsSprite::getInstance()->dismissArrowsSprite();
        }
    }
    pets->setUpid(0);
    // Moves the tutorial on before the card appears; animationEvent tests for this later stage
    // when it starts the card's step.
    if (love::atStage(kTutorialStage)) myAccount->setNewuser(kAfterStage, true, true);
}

void GetPetUi::animationEvent(engine::Armature* egg, engine::MovementEventType type, const std::string& movement) {
    // Only the start of a movement is ignored. The end of a single play and the end of a loop pass
    // both go on, so a looping idle also reports here.
    if (type == engine::MovementEventType::START || egg == nullptr) return;
    if (movement == kFall) {
        egg->getAnimation()->play(kIdle);
    } else if (movement == kIdle) {
        // The reply is noticed here, so the explosion waits for the idle pass in progress to
        // finish.
        if (_petObtained) {
            // The last argument turns looping off, so the explosion plays through once and its end
            // leads to the card.
            egg->getAnimation()->play(kExplosion, -1, 0);
            PetSoundManager::getInstance()->playEffect(kSound);
        } else {
            egg->getAnimation()->play(kIdle);
        }
    } else if (movement == kExplosion) {
        PetsManager* pets = love::pets();
        ZQMyPetBreedInfo* pet = pets != nullptr ? pets->getMyPetBreedInfoForUpid(_newPetUpid) : nullptr;
        // The pet is looked up again by id, not kept as a pointer from the reply, and a card
        // already shown is not replaced.
        if (pet != nullptr && _card == nullptr) {
            _card = BattleEndAction::createAction(pet, ActionStateNewHatched, 0);
            if (_card != nullptr) {
                _card->setName(kCardName);
                addChild(_card, kCardZ);
                if (love::atStage(kAfterStage)) love::runTutorialStep(kCardStep);
            }
        }
        dropEgg();
    }
}

void GetPetUi::dropEgg() {
    if (_egg == nullptr) return;
    // Its own movement callback is running: it goes at the end of the frame.
    _egg->retain();
    _egg->removeFromParent();
    _egg->autorelease();
    // From here on tapEnded skips the egg test, so a tap anywhere on the layer goes to the closing
    // path.
    _egg = nullptr;
}
