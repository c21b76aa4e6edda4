// PetBattleVictory: the taming window after a won battle: the defeated pets as cards, the tame costs, the hearts slider and payment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Scene/FightScene/PetBbattleResults.h"
#include "Scene/FightScene/PetControlSlider.h"
#include "UI/BaseButton.h"
#include "UI/PetTableView.h"

class LabelEx;
class MenuBg;
class MyPetsButton;
class TameButton;
class ZQEnemyPetBreedInfo;
class ZQMyPetBreedInfo;
class ZQPetInfo;
namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
class Label;
class Sprite;
}

/**
 * Lists the defeated pets, one selected at a time (the first at start), and shows what taming
 * the selected one costs: its tame item (when its species has one) and the hearts set on the
 * slider, which runs from the species' minimum share of its maximum hearts up to all of them.
 * The tame button pays, or first offers to buy exactly what is missing, then hands (hearts,
 * species, upid) to tameCallback once and closes; giving up removes the battle and lets the
 * adventure go on. The pet records are read, never owned. Main thread only.
 */
class PetBattleVictory : public PetBbattleResults,
                         public TableViewPetDelegate,
                         public TableViewPetDataSource,
                         public PetControlSliderDelege {
public:
    using TameCallback = std::function<void(int heartCost, int piid, int upid)>;

    static constexpr int kHeartId = 1004;
    static constexpr int kCardTag = 147;
    static constexpr const char* kBuyName = "buy";
    static constexpr const char* kBuyNotification = "closeFight";
    static constexpr const char* kMaxArrowNotification = "NOVICE_FIGHT_ARROW_MAX_BUTTON";
    static constexpr const char* kChooseArrowNotification = "NOVICE_FIGHT_ARROW_CHOOSE_PET_BUTTON";
    static constexpr const char* kDocileArrowNotification = "NOVICE_FIGHT_ARROW_DOCILE_BUTTON";

    /** Null when the window cannot be built. */
    static PetBattleVictory* createVictory(int kind, const std::vector<ZQEnemyPetBreedInfo*>& pets);
    bool initWithVictory(int kind, const std::vector<ZQEnemyPetBreedInfo*>& pets);

    void touchCellSender(ZQMyPetBreedInfo* pet);
    void showPetInitInfo(ZQMyPetBreedInfo* pet, BaseButton* card, bool show);
    void updateHeart(int cost);
    void tameButtonTouch(engine::Ref* sender, TouchType type);
    void giveUpButtonTouch(engine::Ref* sender, TouchType type);
    void deductRes();
    /** Room for one more pet in the pet houses and villas. */
    bool checkPetNumberBuilding() const;
    void gotoTujian(engine::Ref* card);
    void noviceShowChoosePetArrow(engine::Ref* sender);
    void noviceShowMaxButtonArrow(engine::Ref* sender);
    void noviceShowDocileButtonArrow(engine::Ref* sender);

    // --- the table and the slider --------------------------------------------------------
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void sliderUpuata(PetControlSlider* slider) override;

    void onEnter() override;
    void onExit() override;

    TameCallback tameCallback;

    PetTableView* getPetTable() const { return petTable; }
    ZQMyPetBreedInfo* getSelectedPet() const { return selectedPet; }
    int getSelectedIndex() const { return selectedIndex; }
    int getSelectedPiid() const { return selectedPiid; }
    int getItemShortage() const { return itemShortage; }
    int getTameItemValue() const { return tameItemValue; }
    int getTameItemId() const { return tameItemId; }
    int getHeartShortage() const { return heartShortage; }
    int getHeartCost() const { return heartCost; }
    PetControlSlider* getHeartSlider() const { return heartSlider; }
    ButtonNormal* getMaxButton() const { return maxButton; }
    ButtonNormal* getTameButton() const { return tameButton; }
    ButtonNormal* getGiveUpButton() const { return giveUpButton; }
    engine::Label* getRateLabel() const { return rateLabel; }
    engine::Label* getHeartCostLabel() const { return heartCostLabel; }
    engine::Label* getTameItemLabel() const { return tameItemLabel; }
    engine::Node* getTameItemCostLabel() const { return tameItemCostLabel; }
    engine::Label* getConditionLabel() const { return conditionLabel; }
    engine::Label* getCannotTameLabel() const { return cannotTameLabel; }
    engine::Node* getTameContent() const { return tameContent; }
    MenuBg* getTameInfoPanel() const { return tameInfoPanel; }
    TameButton* getTameInfoCard() const { return tameInfoCard; }
    /** The card of a cell in use, or null. */
    MyPetsButton* cardAt(ssize_t index) const;
    /** The defeated pets, in the cards' order. */
    const std::vector<ZQEnemyPetBreedInfo*>& getEnemyPets() const { return enemyPets; }

protected:
    PetBattleVictory() = default;
    ~PetBattleVictory() override;

private:
    engine::Node* panel() const;
    const ZQPetInfo* selectedSpecies() const;
    void createTwoButton();
    void createTameSection();
    void drawCard(MyPetsButton* card, bool selected) const;
    void fillCard(MyPetsButton* card, const ZQMyPetBreedInfo* pet) const;
    void pointAt(engine::Node* target);

    MenuBg* tameInfoPanel = nullptr;
    TameButton* tameInfoCard = nullptr;
    engine::Label* tameInfoTitle = nullptr;
    PetTableView* petTable = nullptr;
    std::vector<ZQEnemyPetBreedInfo*> enemyPets;
    ZQMyPetBreedInfo* selectedPet = nullptr;
    MyPetsButton* selectedCard = nullptr;
    int selectedIndex = -1;
    engine::Label* conditionLabel = nullptr;
    engine::Label* tameItemLabel = nullptr;
    engine::Node* tameItemCostLabel = nullptr;
    engine::Label* heartsLabel = nullptr;
    engine::Label* rateTitleLabel = nullptr;
    engine::Label* rateLabel = nullptr;
    engine::Label* cannotTameLabel = nullptr;
    engine::LayerColor* tameSection = nullptr;
    engine::Node* tameContent = nullptr;
    PetControlSlider* heartSlider = nullptr;
    ButtonNormal* maxButton = nullptr;
    ButtonNormal* tameButton = nullptr;
    ButtonNormal* giveUpButton = nullptr;
    engine::Node* heartCostNode = nullptr;
    engine::Label* heartCostLabel = nullptr;
    engine::Sprite* heartIcon = nullptr;
    int selectedPiid = 0;
    int itemShortage = -1;
    int tameItemValue = -1;
    int tameItemId = -1;
    int heartShortage = -1;
    int heartCost = -1;
    int heartResourceId = -1;
    bool closing = false;
    engine::Node* outsideLayer = nullptr;
    engine::EventListenerTouchOneByOne* outsideListener = nullptr;
};
