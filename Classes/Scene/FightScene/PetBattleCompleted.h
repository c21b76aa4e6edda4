// PetBattleCompleted: the window that closes an adventure: the quest done, what was found, home or the next island quest.
#pragma once

#include <string>

#include "Net/MsgManagerListener.h"
#include "Scene/FightScene/PetBbattleResults.h"

class ButtonWithResTopright;
class LoadingSprite;
class PromptBox;
class ScrollViewPet;

/**
 * Made by the adventure window at the end of an adventure. Building it marks the current
 * quest done, tells the server (327173) and lists the adventure's finds from EventInfoManager.
 * Its OK button goes home; on an island adventure with a further quest its next button pays
 * for that quest and starts it, asking the server for its events (327169, answered by 392449)
 * when the player has none. Listens to the game connection from construction to destruction
 * and to "account_energy". Main thread only.
 */
class PetBattleCompleted : public PetBbattleResults, public DispatchMessageListener {
public:
    static constexpr int kButtonTag = 300;
    static constexpr int kDoneRequestId = 327173;
    static constexpr int kNextQuestRequestId = 327169;
    static constexpr int kEventsReplyId = 392449;
    static constexpr const char* kExploreOkArrow = "NOVICE_FIGHT_ARROW_EXPLORE_OK_BUTTON";

    /** None of the arguments is read; null when the window cannot be built. */
    static PetBattleCompleted* createCompleed(int, const std::string&, int, int, int, int, int, int, int);

    void dispatchMsg(CMessage* message) override;
    /** 392449: the next quest's events set the adventure up and close the window; an empty list changes nothing,
     *  unless the window waits for it (then the OK button comes back). */
    void recUserEvent(CMessage* message);
    void onEnter() override;

    /** One amount row: the text on the left, the amount and its icon right-aligned at x 418. */
    static engine::Node* createStringandPrice(const std::string& textKey, int amount, const std::string& icon);

    void buttonOkTouch();
    void buttonNextTouch();
    void gotoAdventure();
    void updateNextButton(engine::Ref* sender);
    /** The tutorial hand on the OK button, placed on the content panel. */
    void noviceShowButtonArrow(engine::Ref* sender);
    void touchEquButtonBegan(engine::Ref* sender);
    void touchEquButtonEnd(engine::Ref* sender);

    ButtonWithResTopright* getNextButton() const { return nextButton; }
    int getNextPayType() const { return nextPayType; }
    int getNextPrice() const { return nextPrice; }
    int getNextQiid() const { return nextQiid; }
    int getCpid() const { return cpid; }
    ScrollViewPet* getScrollView() const { return scrollView; }
    ScrollViewPet* getResearchRow() const { return researchRow; }
    ScrollViewPet* getItemRow() const { return itemRow; }
    PromptBox* getPromptBox() const { return promptBox; }
    LoadingSprite* getSpinner() const { return spinner; }
    /** After a 327169 asking for the events, until they come, an empty list arrives or the wait ends. */
    bool isWaiting() const { return waiting; }
    /** GLOBAL_NETWORK_MESSAGE2_TIMEOUT + 30 s. */
    static float waitLimit();

protected:
    PetBattleCompleted() = default;
    ~PetBattleCompleted() override;
    bool initWithCompleted();
    void updateData();
    void initContent();
    void initButton();
    void createNewExplore();
    void removePromptBox();
    /** The wait for the next quest's events is over without them: the OK button is offered again. */
    void endWaiting();

    ButtonWithResTopright* nextButton = nullptr;
    int nextPayType = -1;
    int nextPrice = 0;
    int nextQiid = 0;
    int cpid = 0;
    PromptBox* promptBox = nullptr;

private:
    engine::Node* addRow(engine::Node* container, engine::Node* row, float& y);
    ScrollViewPet* scrollView = nullptr;
    ScrollViewPet* researchRow = nullptr;
    ScrollViewPet* itemRow = nullptr;
    LoadingSprite* spinner = nullptr;
    bool waiting = false;
};
