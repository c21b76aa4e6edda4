// NoviceFightScene: the battle while the account is in the tutorial: its pauses for the script's dialogues, the element panel and the hands on the pets and the skill button.
#pragma once

#include <string>

#include "Scene/FightScene/FightLayer.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Ref;
class Scene;
}
class PetNode;

/**
 * The whole battle is kept; the dialogue, skill-fill and skill-use hooks are replaced so the
 * tutorial script can stop the battle for its conversations and move on only when the player
 * has acted. It does not start itself except at stage 7: the script starts the guided battles.
 * Observers go and the hand is dismissed when the layer goes. Main thread only.
 */
class NoviceFightScene : public FightLayer {
public:
    static constexpr int kBloodMinStage = 10;
    static constexpr int kFirstBattleStage = 5;
    static constexpr int kPlainBattleStage = 7;

    /** A new scene holding a tutorial battle of that event and background sheet (empty: the
     *  default), not started; autoreleased. Without a battle the scene is empty. */
    static engine::Scene* createScene(int eventId, const std::string& background);

    ~NoviceFightScene() override;

    void onEnter() override;

    // ---- battle hooks ----
    void noviceDialogue(engine::Ref* idObject) override;
    void createDiglog(int dialogueId) override;
    void endDig(engine::Ref* dialog, int dialogueId) override;
    std::string sayStringCall(int dialogueId, int lineIndex, const std::string& line) override;
    bool initCreate(const std::string& background) override;
    void itemButtonOk(engine::Node* button) override;
    void useSkill(engine::Ref* button) override;

    // ---- cue handlers ----
    void noviceShowArrow(engine::Ref* sender);
    void removeShowArrow(engine::Ref* sender);
    void showMypetArrow(engine::Ref* sender);
    void showEnemyArrow(engine::Ref* sender);
    void touchMyPet(engine::Ref* sender);
    void touchAttackEnemy(engine::Ref* sender);

    /** The player's pet that is the default partner, or null when it is not in the battle. */
    PetNode* getMainPet() const;
    const engine::Rect& getSkillButtonRect() const { return _skillButtonRect; }
    engine::Node* getElementPanel() const { return _elementPanel; }
    bool getSkillReported() const { return _skillReported; }

protected:
    NoviceFightScene() = default;

private:
    static constexpr int kTutorialState = 9;
    /** The account's new-user stage, 0 without an account. */
    static int stage();
    static bool inTutorial();
    static void report(int step);

    void showElementPanel();
    void removeElementPanel();
    /** The hand of that mode over a pet node at its battle position, the shield on its rectangle; touches on. */
    void handOnPet(PetNode* node, int mode);
    void recordSkillButton(engine::Node* button);

    engine::Rect _skillButtonRect;
    engine::Node* _elementPanel = nullptr;  // a child of the running scene while shown; retained
    bool _skillReported = false;
};
