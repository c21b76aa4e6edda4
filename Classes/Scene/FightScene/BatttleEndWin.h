// BatttleEndWin: the victory panel with the adventure's rewards or the arena's rank rise and its reward.
#pragma once

#include <string>
#include <vector>

#include "UI/BaseButton.h"
#include "engine/scene/Node.h"

class ButtonNormal;
class EventInfo;
class EquipButton;
class PromptBox;
namespace engine {
class Label;
class Sprite;
}

/**
 * A full-screen panel; the OK button does nothing until its creator gives it an action.
 * Destroying it hides the battle-result banner. Main thread only.
 */
class BatttleEndWin : public engine::Node {
public:
    static constexpr const char* kRewardsKey = "GLOBAL_RANKING_ARENA_EACH_BATTLE_REWARDS";
    static constexpr const char* kLowerHalfName = "background_defeat";
    static constexpr int kBadgeLabelTag = 8888;

    static BatttleEndWin* createChapterWin();
    static BatttleEndWin* createArenaWin();

    void addButtonTouchListener(const BaseButton::Listener& fn);
    /** The reward slots of the event; nothing for null. */
    void updateInfoByAdventure(EventInfo* event);
    /** The rank section and the account's arena ranks; both 0 hides the section. */
    void updateInfoByPVP(int oldRank, int newRank);
    /** (resource type, amount) of a rank gain, or empty. */
    static std::vector<int> rewarResouer(int gain);
    /** The grade of reward slot n (1 to 3) for that reward id: 1 for the first, 4 for the others,
     *  or the star of the mastery its item teaches; a missing row keeps the default. */
    static int slotGrade(int n, int rewardId);
    /** The slot picture of a reward type and id. */
    static std::string slotPicture(int type, int id);
    void touchEquButtonBegan(engine::Ref* sender);
    void touchEquButtonEnd(engine::Ref* sender);

    bool getIsArena() const { return isArena; }
    ButtonNormal* getOkButton() const { return okButton; }
    engine::Label* getTips2Label() const { return tips2Label; }
    engine::Label* getOldRankLabel() const { return oldRankLabel; }
    engine::Label* getNewRankLabel() const { return newRankLabel; }
    engine::Label* getRewardAmountLabel() const { return rewardAmountLabel; }
    engine::Sprite* getRewardIcon() const { return rewardIcon; }
    engine::Node* getRankSection() const { return rankSection; }
    engine::Node* getRewardRow() const { return rewardRow; }
    PromptBox* getPromptBox() const { return promptBox; }
    const std::vector<EquipButton*>& getSlots() const { return slots; }

protected:
    BatttleEndWin() = default;
    ~BatttleEndWin() override;
    bool initWithBattle();

private:
    void createBg();
    void createBadge();
    void createLabel();
    void removePromptBox();

    bool isArena = false;
    ButtonNormal* okButton = nullptr;
    engine::Label* tips1Label = nullptr;
    engine::Label* tips2Label = nullptr;
    engine::Sprite* rankRiseIcon = nullptr;
    engine::Label* oldRankLabel = nullptr;
    engine::Label* newRankLabel = nullptr;
    engine::Label* rewardAmountLabel = nullptr;
    engine::Sprite* rewardIcon = nullptr;
    PromptBox* promptBox = nullptr;
    EventInfo* shownEvent = nullptr;
    engine::Node* rankSection = nullptr;
    engine::Node* rewardRow = nullptr;
    std::vector<EquipButton*> slots;
};
