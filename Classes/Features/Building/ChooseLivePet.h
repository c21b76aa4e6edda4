// ChooseLivePet: the villa's pet chooser: every owned pet in two-card columns, an element filter, a sort menu and OK.
#pragma once

#include <vector>

#include "Model/PetsManager.h"
#include "UI/BaseWindow.h"
#include "UI/MyPetsButton.h"
#include "UI/TableViewPet.h"

class ButtonNormal;
class PulldownMenu;
class ZQMyPetBreedInfo;

/**
 * The full list is every owned pet in level order, fixed (and retained) when the window opens;
 * the table shows the full list, a filtered copy or a sorted copy. Only the cells in sight are
 * built. A card press remembers the card; the selection moves only when the table reports a tap
 * that stayed within its drag threshold, so a drag scrolls without choosing. OK sets the tag
 * 102 and closes; the villa window reads the selected upid then. A pet without its species
 * record shows no card. Main thread only.
 */
class ChooseLivePet : public BaseWindow,
                      public TableViewPetDelegate,
                      public TableViewPetDataSource,
                      public MyPetsButtonDelegate {
public:
    static constexpr const char* kName = "ChooseLivePet";
    static constexpr const char* kTableName = "tableView";
    static constexpr const char* kOkName = "okBtn";
    static constexpr const char* kSortName = "sortMenu";
    static constexpr const char* kTopCardName = "topCard";
    static constexpr const char* kBottomCardName = "bottomCard";
    static constexpr int kOkTag = 102;
    static constexpr int kAllTag = 9;
    static constexpr int kFirstElementTag = 10;

    /** A new autoreleased chooser with `upid` preselected (0: none), not yet shown; null on failure. */
    static ChooseLivePet* createLivePet(int upid);

    /** A filter button's release: tag 9 all, 10 + element otherwise. */
    void buttoninfoback(engine::Ref* sender);
    /** Sorts the shown list by the order of that menu entry. */
    void sortBy(int entry);

    int getSelectedUpid() const { return _selectedUpid; }
    /** The shown pets in their order, read out of the shown entries at each call. */
    std::vector<ZQMyPetBreedInfo*> getShownPets() const;
    int getColumns() const { return _columns; }
    TableViewPet* getTable() const { return _table; }
    const std::vector<ButtonNormal*>& getFilterButtons() const { return _filters; }
    PulldownMenu* getSortMenu() const { return _sortMenu; }
    /** The visible card of that pet, or null. */
    MyPetsButton* cardForUpid(int upid) const;

    void SavetagCallback(MyPetsButton* card) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    bool cellsShareOneSize(TableViewPet* /*table*/) override { return true; }
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(ScrollViewPet* /*view*/) override {}
    void scrollViewDidZoom(ScrollViewPet* /*view*/) override {}

protected:
    ChooseLivePet() = default;
    ~ChooseLivePet() override;
    bool initWithChoosePet(int upid);

private:
    void createButton();
    void cretaPulldownMenu();
    void createTable();
    void createOk();
    /** Recounts the columns, puts the table at its start and reloads it. */
    void showList();
    /** Fills one card slot of a cell with the pet, or hides it (no pet, or no species record). */
    void fillCard(engine::TableViewCell* cell, const char* name, const ZQMyPetBreedInfo* pet, float y);

    /**
     * Every pet in level order with its element, retained: read from the pets once at the open,
     * so the filters walk this array. The element is the form's, which nothing changes while the
     * chooser is up; the sorts rank by the pets' current levels.
     */
    std::vector<PetsManager::RankedPet> _allRanked;
    /** The shown entries, in their order, unless the full list is shown as it is (_showsAll). */
    std::vector<PetsManager::RankedPet> _shownRanked;
    // The full list in its order is shown from _allRanked itself: a thousand entries are copied
    // only when a sort needs a list of its own.
    bool _showsAll = true;
    /** The entries the cells read the pets from. */
    const std::vector<PetsManager::RankedPet>& shown() const { return _showsAll ? _allRanked : _shownRanked; }
    int _selectedUpid = 0;
    MyPetsButton* _pressed = nullptr;  // a card of a cell of the table, which keeps its cells for its life
    std::vector<ButtonNormal*> _filters;
    PulldownMenu* _sortMenu = nullptr;
    TableViewPet* _table = nullptr;
    int _columns = 0;
    /** Every cell's size, worked out once: the table asks for it per column on each reload. */
    engine::Size _cellSize;
};
