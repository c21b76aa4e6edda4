// ArenaListUI: the arena tab of the battle team window: the arena team's slots, the pet list and the team's power.
#pragma once

#include "Features/PetCare/PartnerTeamTab.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}

/**
 * Edits the arena team (type 1) by the adventure tab's rules, without recommended pets, arrows
 * or battle item panel, and shows the sum of the placed pets' power. The list can always be
 * dragged; after an edit the touched buttons change directly instead of a refill. Created hidden
 * by the battle team window and destroyed with it; its observers go with it. Main thread only.
 */
class ArenaListUI : public engine::Node, public PartnerTeamTab {
public:
    static constexpr int kStepOnEnter = 1060030;

    /** A new autoreleased node of that content size, or null. */
    static ArenaListUI* cretaArenaUI(const engine::Size& size);

    /** Shows the power: the title once, later only the number. */
    void createPower(int power);
    /** The sum of the placed pets' displayed power (0 for an empty team). */
    int arenaPower() const;
    engine::Node* getContent() { return this; }
    engine::Label* getPowerLabel() const { return _powerNumber; }
    engine::Label* getTipsLabel() const { return _tips; }

    void onEnter() override;

protected:
    ArenaListUI() : PartnerTeamTab(1) {}
    ~ArenaListUI() override;

    void flightArrived(TameButton* listButton, bool stillShown) override;
    void petAdded() override;
    void petRemoved() override;
    bool refillsAfterEdit() const override { return false; }

private:
    bool initwithArenaUI(const engine::Size& size);
    void arrowToStrongest(engine::Ref* sender);

    engine::Label* _powerTitle = nullptr;
    engine::Label* _powerNumber = nullptr;
    engine::Label* _tips = nullptr;
};
