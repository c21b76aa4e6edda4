// PetTipsWindow: the tip over a locked chapter's cloud, with the explore chain that starts the island adventure.
#pragma once

#include <memory>
#include <string>

#include "UI/BaseWindow.h"
#include "UI/MenuBg.h"

class ButtonNormal;
class ButtonWithResTopright;
class LoadingSprite;

/**
 * A popup bubble naming the island and the player's progress through its quests, with a
 * battle-partner button and an explore button priced in the next quest's resource. Explore
 * runs the academy, battle-team, pet-room and resource checks, then starts the adventure.
 * It is the delegate of the pet-room dialog it opens. Main thread only.
 */
class PetTipsWindow : public MenuBg, public WinddowDelegate {
public:
    static constexpr const char* kPetNumberDialogName = "PetNumberDialog";
    static constexpr int kTutorialState = 9;
    static constexpr int kTutorialChapter = 103;

    /** A new autoreleased tip for the chapter, or null when the bubble cannot be built. */
    static PetTipsWindow* createTips(int cpid);

    void windowCreateOver(BaseWindow* window) override;
    void windowClose(BaseWindow* window) override;
    virtual int getCpid() const { return _cpid; }
    virtual void setCpid(int cpid) { _cpid = cpid; }

    /** Posts "change_could_color"; the town layer takes the tip away. */
    void removeTips();
    void gotoAdventure();
    bool checkAcademy();
    bool checkBattlePet();
    bool checkPetNumber();
    bool checkRes();
    void gotoBuyResDialog();
    void createPetNumberDialog(int freeRoom);
    void showLeftButtonArrow(engine::Ref* ignored);
    void updateChicken(float dt);
    /** The explore button's press: the four checks in order, then the adventure. */
    void explore();

    int getQiid() const { return _qiid; }
    int getPrice() const { return _price; }
    int getPayType() const { return _payType; }
    int getShortfall() const { return _shortfall; }
    const std::string& getTitle() const { return _title; }
    ButtonWithResTopright* getExploreButton() const { return _exploreButton; }
    ButtonNormal* getPartnerButton() const { return _partnerButton; }
    LoadingSprite* getSpinner() const { return _spinner; }

    ~PetTipsWindow() override;

protected:
    PetTipsWindow() = default;
    bool initwithwindow();
    void createButton(const std::string& text);

private:
    std::shared_ptr<PetTipsWindow> keepAlive();
    int freePetRoom() const;
    void showSpinner();
    /** The spinner stands while the account waits for a quest answer; the button comes back after. */
    void followWait();

    ButtonWithResTopright* _exploreButton = nullptr;
    ButtonNormal* _partnerButton = nullptr;
    LoadingSprite* _spinner = nullptr;
    std::string _title;
    int _qiid = 0;
    int _cpid = 0;
    engine::Rect _cancelRect;
    int _shortfall = -1;
    int _price = -1;
    int _payType = -1;
};
