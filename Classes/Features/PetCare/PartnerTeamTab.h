// PartnerTeamTab: one battle team's five slots and the list of owned pets with its element filter and sort menu.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Features/PetCare/PetMypetTableView.h"
#include "UI/TableViewPet.h"

class ButtonNormal;
class PulldownMenu;
class TameButton;
class ZQMyPetBreedInfo;
class ZQPetPartner;
class ZQUserGameFunction;
namespace engine {
class Node;
class Ref;
}

/**
 * The team editor shared by the adventure tab of the battle team window and the arena tab.
 * Every edit goes at once into the player's team record of its type; nothing is sent here.
 * A tap on a list pet flies a copy into the first free slot, a tap on a placed pet (in the
 * list or in its slot) takes it out and the slots close up. The flights and the clean-up run
 * as actions and timers of the host node, a child of the owner (or the owner itself), so they
 * end with it. A team record of another length than five is cut or padded (slots 1 and 2
 * open, the rest locked) and a repeated pet is dropped from it at opening. Main thread only.
 */
class PartnerTeamTab : public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr int kSlotCount = 5;
    static constexpr int kListButtonTag = 147;
    static constexpr int kShiftCopyTag = 1250;
    static constexpr int kBadgeTag = 1002;
    static constexpr int kAllTag = 9;
    static constexpr int kFirstElementTag = 10;
    static constexpr float kFlightSeconds = 0.1f;
    static constexpr float kCleanUpSeconds = 0.15f;
    static constexpr int kStepFirstPetAdded = 100930;
    static constexpr int kTutorialAddStage = 7;

    /** What the tab knows of one slot. */
    struct Slot {
        TameButton* button = nullptr;
        bool occupied = false;
        int upid = -1;       // the pet shown; -1 for none
        int listIndex = -1;  // the pet's index in the shown list; -1 when not shown
        int slotNumber = 0;  // 1 to 5 while it holds a pet
    };

    /**
     * The local team edit on entries: `upid` goes to position slotNumber - 1 (outside 0 to 4:
     * no change), then the pets close up over the open positions, locked ones (-1) staying where
     * they are. A pet already standing elsewhere in the team is not put in a second time.
     */
    static std::vector<int> editedTeam(std::vector<int> entries, int slotNumber, int upid);
    /** Five entries (cut, or padded with open slots 1 and 2 and locked others), each pet once,
     *  and slots 3 to 5 opened when their game function is unlocked. */
    static std::vector<int> repairedTeam(std::vector<int> entries);
    /** The user record of the game function that opens slot `position` (0 to 4); null for 0 and 1. */
    static ZQUserGameFunction* slotFunction(int position);

    /** The local team edit on this tab's team; teamId is not read. */
    void requestChangeUserPartr(int teamId, int slotNumber, int upid);
    /** One pass closing a gap in the slots, each shifted pet moving in `seconds`. */
    void sortPet(float seconds);
    /** Shows every open free slot empty and drops the shift copies left. */
    void updauaShow();
    /** The element filter's separator and buttons. */
    void createPet();
    void buttoninfoback(engine::Ref* sender);
    void cretaPulldownMenu();
    /** The five slots from the team's entries. */
    void createParnerPet();
    /** True when a slot holds that pet. */
    bool isquement(int upid) const;

    // --- the list view --------------------------------------------------------------------
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    // --- state, for the owner and for tests ---------------------------------------------
    int getTeamType() const { return _teamType; }
    /** The team record of this tab's type, fetched again; null when the player has none. */
    ZQPetPartner* team() const;
    const Slot& getSlot(int position) const { return _slots.at(static_cast<size_t>(position)); }
    const PetList& getShownPets() const { return _shownPets; }
    const std::vector<int>& getPlacedUpids() const { return _placedUpids; }
    TableViewPet* getListView() const { return _listView; }
    const std::vector<ButtonNormal*>& getFilterButtons() const { return _filterButtons; }
    PulldownMenu* getSortMenu() const { return _sortMenu; }
    /** The list button of the cell at that index while the cell is on screen, else null. */
    TameButton* listButtonAt(ssize_t index) const;
    /** The on-screen cell of the strongest shown pet outside the team (first of equals), or null. */
    TameButton* strongestOutsideButton() const;

    /** Points the tutorial hand, in `parent`, 60 scaled plus half its height above the target, shielding the target. */
    static void pointHandAt(engine::Node* parent, const engine::Node* target);

protected:
    explicit PartnerTeamTab(int teamType) : _teamType(teamType) {}
    ~PartnerTeamTab() override = default;

    /** Opening: the team repaired and stored, the filter, the sort menu, the lists and the slots. */
    bool buildTab(engine::Node* host);
    /** The list view of that size at that place in the host, filled. */
    bool buildListView(const engine::Size& size, const engine::Vec2& at, bool draggable);
    /** Reloads the list, keeping its offset. */
    void refillList();
    /** The team's entries as stored after the opening repair. */
    const std::vector<int>& getOpeningEntries() const { return _openingEntries; }
    engine::Node* host() const { return _host; }

    // --- what the two tabs do differently -------------------------------------------------
    /** A list cell was filled for that pet. */
    virtual void cellFilled(TameButton* /*button*/, const ZQMyPetBreedInfo* /*pet*/) {}
    /** The slots changed their pets (after building, an arrival, a shift). */
    virtual void slotsChanged() {}
    /** The team edit of an add was applied. */
    virtual void petAdded() {}
    /** The flying copy reached its slot; `stillShown` tells whether the touched list button still shows the pet. */
    virtual void flightArrived(TameButton* /*listButton*/, bool /*stillShown*/) {}
    /** A pet was taken out (from the list or from a slot). */
    virtual void petRemoved() {}
    /** The adventure tab refills the list after an edit; the arena tab changes the buttons directly. */
    virtual bool refillsAfterEdit() const = 0;

private:
    void addPet(TameButton* button, ssize_t index);
    void removeFromList(TameButton* button, ssize_t index);
    void removeFromSlot(int position);
    void clearSlot(Slot& slot);
    void showPetInSlot(Slot& slot, const ZQMyPetBreedInfo* pet);
    void showSlotEmpty(Slot& slot, bool locked);
    void recomputeListIndices();
    void showList(const std::vector<ZQMyPetBreedInfo*>& list);
    engine::Vec2 slotPosition(int position) const;
    bool showsPet(const TameButton* button, int upid) const;
    TameButton* copyOf(const ZQMyPetBreedInfo* pet) const;
    void acknowledgeBadge(Slot& slot);

    int _teamType = 0;
    engine::Node* _host = nullptr;  // the node holding the tab's children; owned by the owner
    std::array<Slot, kSlotCount> _slots;
    PetList _shownPets;
    PetList _openTimePets;
    std::vector<int> _placedUpids;
    std::vector<int> _openingEntries;
    std::vector<ButtonNormal*> _filterButtons;
    PulldownMenu* _sortMenu = nullptr;
    TableViewPet* _listView = nullptr;
};
