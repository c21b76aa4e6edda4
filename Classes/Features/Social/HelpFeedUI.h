// HelpFeedUI: the window in which a visitor feeds one of the visited owner's battle-team pets for a price and a reward.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"

class ButtonWithResTopright;
class ScrollViewPet;
class TameButton;
class ZQAccount;
class ZQMyPetBreedInfo;
namespace engine {
class Label;
}

/**
 * Lists the pets of the owner's two battle teams once each, in the pets manager's level order
 * (pets the catalogue does not know are left out), and feeds the chosen one: the price is taken
 * and the reward given in the player's account at once, the request goes to the server and the
 * pet's help record in the visited account starts its wait, so the pet stays waiting when the
 * window is opened again within the visit. Refusals (maximum level, still waiting, daily limit,
 * too little of the price) send nothing. The daily limit is the player's VIP advantage of the
 * help-feed game function, 0 without either; a price list of fewer than four numbers gives no
 * feed button. The visited account is not owned and must outlive the window (the visit's
 * scene holds both). Observers and the countdown end with the window. Main thread only.
 */
class HelpFeedUI : public BaseWindow, public WinddowDelegate {
public:
    static constexpr const char* kName = "HelpFeedUI";
    static constexpr int kHeadTag = 91;
    static constexpr int kTimeLabelTag = 12;
    static constexpr int kClockTag = 13;
    static constexpr const char* kTimeLabelName = "_timeLabel";
    static constexpr int kEnteredStep = 1070050;
    static constexpr int kFedStep = 1070060;

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static HelpFeedUI* createHelpUI(ZQAccount* visited, int relation);
    bool initWithShow(ZQAccount* visited, int relation);

    /** The price and reward list of "GLOBAL_HELP_FEED_PET_PAY": price id, price, reward id, reward, in order. */
    static std::vector<int> readRes();

    void touchPetButton(TameButton* card);
    void touchFeedButton();
    /** The guide's hand on the feed button; nothing without one. */
    void arrowFeedButton(engine::Ref* sender);
    /** `true` shows the line of the reward to come, `false` the line of the reward taken. */
    void changeLabelState(bool toCome);

    /** The shop closed: the price's colour follows what the player now holds. */
    void windowClose(BaseWindow* window) override;
    void onEnter() override;

    ZQAccount* getVisitedAccount() const { return _visited; }
    int getRelation() const { return _relation; }
    const std::vector<ZQMyPetBreedInfo*>& getCandidates() const { return _candidates; }
    ZQMyPetBreedInfo* getChosenPet() const { return _chosen; }
    int getDailyLimit() const { return _dailyLimit; }
    int getRemaining() const { return _remaining; }
    ButtonWithResTopright* getFeedButton() const { return _feedButton; }
    BaseButton* getInfoButton() const { return _infoButton; }
    ScrollViewPet* getPetRow() const { return _petRow; }
    engine::Node* getTimeNode() const { return _timeNode; }
    engine::Node* getReceiveLine() const { return _receiveLine; }
    engine::Node* getOkLine() const { return _okLine; }
    engine::Label* getNoPetLabel() const { return _noPetLabel; }

protected:
    HelpFeedUI() = default;
    ~HelpFeedUI() override;

    void createHread();
    void createPets();
    void createFeedState();
    void createTimeNode();
    void updataTime(float dt);

private:
    void collectCandidates();
    void readDailyLimit();
    void createInfoButton();
    bool isAtMaxLevel(const ZQMyPetBreedInfo* pet) const;
    bool hasPrice() const { return _res.size() >= 4; }
    void colourPrice();
    void feed();

    ZQAccount* _visited = nullptr;  // not owned
    int _relation = 0;
    std::vector<ZQMyPetBreedInfo*> _candidates;  // the visited account's, not owned
    ZQMyPetBreedInfo* _chosen = nullptr;
    std::vector<TameButton*> _cards;  // children of the pet row, by index
    std::vector<int> _res;
    int _dailyLimit = 0;
    int _remaining = 0;
    ButtonWithResTopright* _feedButton = nullptr;
    BaseButton* _infoButton = nullptr;
    ScrollViewPet* _petRow = nullptr;
    engine::Node* _timeNode = nullptr;
    engine::Label* _timeLabel = nullptr;
    engine::Node* _receiveLine = nullptr;
    engine::Node* _okLine = nullptr;
    engine::Label* _noPetLabel = nullptr;
};
