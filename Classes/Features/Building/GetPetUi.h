// GetPetUi: the full-screen egg layer of a finished breeding: the egg falls and idles, a tap claims the new pet, the egg explodes into the new-pet card.
#pragma once

#include "Net/MessageRequest.h"
#include "engine/scene/Layer.h"

namespace engine {
class Armature;
class EventListenerTouchOneByOne;
class LayerColor;
class Touch;
enum class MovementEventType;
}

/**
 * Swallows every touch while on the scene. Taps on the egg send one claim until a reply has
 * come; the reply adds the new pets, gives the parent its breeding cool-down and ends the love
 * state. Once the card is shown, or once a reply brought no pet the player owns, a tap beside
 * the egg closes the layer. A reply block longer than the bytes left is not parsed. The claim
 * never reports a failure: a missing reply ends in the connection's lost-connection handling.
 * Main thread only.
 */
class GetPetUi : public engine::Layer, public MessageRequestDelegate {
public:
    static constexpr const char* kName = "GetPetUi";
    static constexpr const char* kEggName = "egg";
    static constexpr const char* kCardName = "petCard";
    static constexpr int kClaimId = 326696;
    static constexpr int kReplyId = 391975;

    /** A new autoreleased layer the size of the running scene, or null; callers add it to the running scene. */
    static GetPetUi* createGetUi();

    void finishMessage(MessageRequest* request) override;
    /** Never called: a request makes no failure report. */
    void failMessage(MessageRequest* /*request*/) override {}
    /** Reads a claim reply body; also what a request's stored reply goes through. */
    void readReply(CMessage* reply);

    engine::Armature* getEgg() const { return _egg; }
    engine::Node* getCard() const { return _card; }
    engine::LayerColor* getDim() const { return _dim; }
    int getNewPetUpid() const { return _newPetUpid; }
    bool isPetObtained() const { return _petObtained; }
    bool isReplyReceived() const { return _replyReceived; }

    void onEnter() override;
    void onExit() override;

protected:
    GetPetUi() = default;
    ~GetPetUi() override;

private:
    bool initUi();
    void sendGetPetMessage();
    void tapEnded(engine::Touch* touch);
    void touchGetPetLayerCallback();
    void animationEvent(engine::Armature* egg, engine::MovementEventType type, const std::string& movement);
    void dropEgg();
    void dropListener();

    engine::Armature* _egg = nullptr;
    engine::LayerColor* _dim = nullptr;
    engine::Node* _card = nullptr;
    MessageRequest* _request = nullptr;  // owned
    engine::EventListenerTouchOneByOne* _listener = nullptr;
    engine::Size _eggSize;
    int _newPetUpid = 0;
    bool _petObtained = false;
    bool _replyReceived = false;
    bool _inFlight = false;
};
