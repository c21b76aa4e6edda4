// NoviceGuideChossePetScene: the tutorial's first-pet panel, laid over the tutorial town until the server confirms the choice.
#pragma once

#include "Guide/NoviceChoicePanel.h"

namespace engine {
class EventListenerTouchOneByOne;
class Ref;
}

/**
 * The species of "GLOBAL_NEWUSER_DEFAULT_PETS_CHOOSE" as cards; OK with a chosen card sends
 * the choice under the wait overlay. "NOVICE_CHOOSE_PET_ACTION" (the server took the choice)
 * takes the overlay and the panel away and moves the tutorial on; without it within
 * "GLOBAL_NETWORK_MESSAGE2_TIMEOUT" s the overlay goes and OK may be pressed again. While on
 * the stage the panel claims, at fixed priority -128, every touch that is not on one of its
 * own buttons, so the town behind does not react, unless a window is open over the town. An empty or malformed list shows no card, and OK then does
 * nothing. Main thread only.
 */
class NoviceGuideChossePetScene : public NoviceChoicePanel {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr float kTalkRight = 320.f;  // the talk sprite's right edge at most, in reference units
    static constexpr const char* kChosenNotification = "NOVICE_CHOOSE_PET_ACTION";

    /** The panel, for the caller to add. */
    static NoviceGuideChossePetScene* createNoviceGuideChossePetScene();

    void onEnter() override;
    void onExit() override;
    /** Observer of "NOVICE_CHOOSE_PET_ACTION". */
    void choosePetAction(engine::Ref* object);

protected:
    friend class NoviceChoicePanel;  // its factory makes the panel
    NoviceGuideChossePetScene() = default;
    ~NoviceGuideChossePetScene() override;
    bool initPanel() override;

    void chooseCard(ChooseHeroButton* card) override;
    void confirm() override;

private:
    /** No confirmation within "GLOBAL_NETWORK_MESSAGE2_TIMEOUT" s: the overlay goes, with the failure toast. */
    void waitTimedOut();
    /** Whether the touch falls on one of the panel's cards or its OK button. */
    bool onOwnButton(const engine::Vec2& location) const;
    /** Whether an open window is drawn over the layer that holds the panel. */
    bool underWindow() const;

    engine::EventListenerTouchOneByOne* _listener = nullptr;  // registered while on the stage
};
