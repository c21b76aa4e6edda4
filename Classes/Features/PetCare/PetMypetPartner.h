// PetMypetPartner: the battle team window with its adventure and arena tabs and the battle item and friend-pet panel.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Features/PetCare/PartnerTeamTab.h"
#include "UI/BaseWindow.h"
#include "UI/TableUi.h"

class ArenaListUI;
class ButtonNormal;

/**
 * The window in which the player forms the adventure team (type 0, this window's own tab) and
 * the arena team (type 1, the ArenaListUI tab). Every change goes at once into the team records;
 * a close attempt is refused with a red notice while a guarded team has no first pet, and
 * otherwise sends each team that differs from its opening entries, once, and closes. The window
 * is its own window delegate, so it hears every close attempt and the close of the battle items
 * chooser it opens. Cue observers live as long as the window. Main thread only.
 */
class PetMypetPartner : public BaseWindow, public PartnerTeamTab, public WinddowDelegate, public TableDelegate {
public:
    static constexpr const char* kName = "PetMypetPartner";
    static constexpr int kAdventureTab = 0;
    static constexpr int kArenaTab = 1;
    static constexpr int kArenaBuildingType = 2026;

    /** A new autoreleased window, on the arena tab when `arena`; null when its layout fails. */
    static PetMypetPartner* createPartner(bool arena);

    // --- window delegate and tabs ------------------------------------------------------------
    void windowMoveOver() override;
    /** Refreshes the battle item half of the panel. */
    void windowClose(BaseWindow* window) override;
    void tableIndex(TableUi* bar) override;
    void onceSelected(TableUi* bar) override;
    void windowCloseByCallback(BaseWindow* window) override;
    virtual bool getIsEquitScript() const { return _isEquitScript; }
    virtual void setIsEquitScript(bool on) { _isEquitScript = on; }

    void onEnter() override;

    /** Opens the battle items chooser for the adventure team, with this window as its delegate. */
    void addChooseItem();
    /** Builds the battle item and friend-pet panel; the pet is not used. */
    void createTouchIdx(ZQMyPetBreedInfo* pet);

    // --- state, for tests ----------------------------------------------------------------------
    TableUi* getTabBar() const { return _tabBar; }
    engine::Node* getAdventureNode() const { return _adventureNode; }
    ArenaListUI* getArenaList() const { return _arenaList; }
    const PetList& getRecommendedPets() const { return _recommended; }
    /** A node of the panel by its name ("addItem", "butonleft", "content", ...), or null. */
    engine::Node* getPanelNode(const std::string& name) const;
    ButtonNormal* getFriendButton() const { return _friendButton; }

protected:
    PetMypetPartner() : PartnerTeamTab(0) {}
    ~PetMypetPartner() override;

    void cellFilled(TameButton* button, const ZQMyPetBreedInfo* pet) override;
    void slotsChanged() override;
    void petAdded() override;
    bool refillsAfterEdit() const override { return true; }

private:
    bool initwithPatner(bool arena);
    void createTabBar();
    void dealPetUpOrDwon();
    void delePetUI();
    void observeCues();
    void reportEntry();
    /** The tab decision on a touched tab; true when accepted (its content then shows). */
    bool changeTab(int tab);
    bool ownsArenaBuilding() const;
    /** Points the tutorial hand at the node; nothing for null. */
    void pointAt(const engine::Node* target);
    void arrowToIdlePet(engine::Ref* sender);
    void arrowToSlot3(engine::Ref* sender);
    void arrowToSlot5(engine::Ref* sender);
    void arrowToStrongest(engine::Ref* sender);
    void arrowToItem(engine::Ref* sender);

    // the panel
    void createItemHalf(engine::Node* background);
    void createFriendHalf(engine::Node* background);
    ButtonNormal* createChangeButton();
    void addItemPicture(const std::string& picture, int count, bool redPicture);
    void openChooser(bool acknowledge);
    void putPanelNode(const std::string& name, engine::Node* node);

    TableUi* _tabBar = nullptr;
    engine::Node* _adventureNode = nullptr;
    ArenaListUI* _arenaList = nullptr;
    std::vector<int> _arenaOpeningEntries;
    PetList _recommended;
    std::map<std::string, engine::Node*> _panelNodes;  // children of the adventure node
    ButtonNormal* _itemButton = nullptr;                // the left half's add or change button
    ButtonNormal* _friendButton = nullptr;
    bool _isEquitScript = false;
};
