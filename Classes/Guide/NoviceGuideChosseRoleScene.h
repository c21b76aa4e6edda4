// NoviceGuideChosseRoleScene: the tutorial's role panel, where a new player picks the island keeper between two cartoon pages.
#pragma once

#include "Guide/NoviceChoicePanel.h"

namespace engine {
class Scene;
class Sprite;
}

/**
 * The people of "GLOBAL_NEWUSER_DEFAULT_PEOPLE_CHOOSE" as cards; OK with a chosen card sends
 * the choice, keeps it in the account and goes on with the cartoon at its fifth page. An
 * empty or malformed list shows no card, and OK then does nothing. Main thread only.
 */
class NoviceGuideChosseRoleScene : public NoviceChoicePanel {
public:
    /** A new scene holding the panel. */
    static engine::Scene* createNoviceGuideChosseRoleScene();
    static NoviceGuideChosseRoleScene* create();

    engine::Sprite* getBackground() const { return _background; }

protected:
    friend class NoviceChoicePanel;  // its factory makes the panel
    NoviceGuideChosseRoleScene() = default;
    ~NoviceGuideChosseRoleScene() override = default;
    bool initPanel() override;

    void chooseCard(ChooseHeroButton* card) override;
    void confirm() override;

private:
    engine::Sprite* _background = nullptr;
};
