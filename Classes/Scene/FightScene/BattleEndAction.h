// BattleEndAction: the full-screen card that presents an evolved, new or levelled pet.
#pragma once

#include <functional>
#include <string>

#include "UI/BaseButton.h"
#include "engine/scene/Node.h"

class PetNode;
class ZQMyPetBreedInfo;
namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}

/** The kind of card. 1 and 2 (hatched, tamed) make the same card. */
enum ActionState {
    ActionStateEvolve = 0,
    ActionStateNewHatched = 1,
    ActionStateNewTamed = 2,
    ActionStateExperience = 3,
};

/**
 * The card never adds itself anywhere. States 0 and 3 dim the screen, swallow touches and close
 * on a tap (state 0 only once its effect has completed); states 1 and 2 stay until their parent
 * removes them. A pet whose scene file cannot be read leaves the card without a pet. The pet
 * record belongs to the player model. Main thread only.
 */
class BattleEndAction : public engine::Node {
public:
    using Listener = std::function<void(engine::Ref* sender, TouchType type)>;
    static constexpr int kDimAlpha = 180;
    static constexpr int kBatchCapacity = 29;
    static constexpr const char* kRibbonFile = "res/all/effect/particle_result_explosion_ribbon.plist";
    static constexpr const char* kRibbonTexture = "res/all/effect/particleTexture00.png";

    static BattleEndAction* createAction(ZQMyPetBreedInfo* pet, ActionState state, int extraValue);
    /** Called once, for state 0 only, when the evolved pet comes into view. */
    void addTouchEndedListener(const Listener& fn) { touchEndedListener = fn; }
    virtual bool initWithAction(ZQMyPetBreedInfo* pet, ActionState state, int extraValue);

    /** The tree of a scene file, or null when it cannot be read. */
    engine::Node* createSceneFileNode(const std::string& path);
    void createUI();
    void createTouch();
    void onEffectFrameEvent(engine::Node* sender, const std::string& event);
    void onEffectCompletedEvent(engine::Node* sender, const std::string& name);

    static const char* titleKey(ActionState state);
    static const char* elementIcon(int trait);

    PetNode* getPetNode() const { return petNode; }
    engine::Node* getFrontEffect() const { return frontEffect; }
    engine::Node* getBackEffect() const { return backEffect; }
    float getPetBaseY() const { return petBaseY; }
    engine::Node* getDimLayer() const { return dimLayer; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener; }
    engine::Label* getTitleLabel() const { return titleLabel; }
    engine::Label* getOldLevelLabel() const { return oldLevelLabel; }
    engine::Label* getNewLevelLabel() const { return newLevelLabel; }
    engine::Sprite* getArrow() const { return arrow; }
    engine::Sprite* getElementIcon() const { return elementSprite; }
    engine::Node* getRibbons() const { return ribbons; }

protected:
    BattleEndAction() = default;
    ~BattleEndAction() override;

private:
    void clearEffectCallbacks();

    engine::Node* backEffect = nullptr;
    engine::Node* frontEffect = nullptr;
    PetNode* petNode = nullptr;
    ActionState actionState = ActionStateEvolve;
    ZQMyPetBreedInfo* shownPet = nullptr;
    Listener touchEndedListener;
    float petBaseY = 0;
    int extraValue = 0;
    engine::Node* dimLayer = nullptr;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* oldLevelLabel = nullptr;
    engine::Label* newLevelLabel = nullptr;
    engine::Sprite* arrow = nullptr;
    engine::Sprite* elementSprite = nullptr;
    engine::Node* ribbons = nullptr;
};
