// SelectPet: the chooser of one owned pet, with the element filter, the sort pull-down, the chosen pet's qualities and
// its confirmation.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Model/PetsManager.h"
#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"
#include "engine/base/Vector.h"

namespace engine {
class Label;
class Sprite;
}
class ButtonNormal;
class PulldownMenu;
class TameButton;
class ZQMyPetBreedInfo;

/**
 * Opened for the fusion's main pet (no upids, the fusion house's level as star limit), for a vice
 * pet (the upids chosen so far, main pet first) and for the transfer (star limit 0). Only the
 * cells in sight are built. The listed pets are held while the chooser lives (one hold of the
 * pets manager's owned pets, and the quality guide's pet), so a pet released meanwhile stays
 * readable. The opener reads getIsSelectPet and getChosenPet in its close callback, which runs
 * on OK and on the close button alike. Main thread only.
 */
class SelectPet : public BaseWindow, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr const char* kName = "SelectPet";
    static constexpr const char* kOkName = "ok_button";
    static constexpr int kCardTag = 147;
    static constexpr int kCountTag = 258;
    static constexpr int kAllTag = 9;
    /** The info labels: name, letters, damage bonus, health bonus, OK, the three captions. */
    static constexpr int kNameTag = 123;
    static constexpr int kLettersTag = 124;
    static constexpr int kDamageTag = 125;
    static constexpr int kHealthTag = 126;
    static constexpr int kOkTag = 127;
    static constexpr int kEvolutionReach = 10;

    /** A new autoreleased chooser, or null. */
    static SelectPet* createSelect(const std::vector<int>& upids, int starLimit);

    /** The hint's text (the transfer's tips). */
    void setLabelString(const std::string& text);

    virtual bool getIsSelectPet() const { return _isSelectPet; }
    virtual void setIsSelectPet(bool on) { _isSelectPet = on; }
    ZQMyPetBreedInfo* getChosenPet() const { return _chosen; }

    // --- the list --------------------------------------------------------------------------
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    bool cellsShareOneSize(TableViewPet* /*table*/) override { return true; }

    /** A card of the list: a tap selects its pet, or refuses one above the star limit. */
    void touchCellCallBack(TameButton* card);
    /** The filter of a button tagged 0 to 3 (element) or 9 (all). */
    void touchTraitButton(ButtonNormal* button);
    /** The order of petSortType `mode`, the stars within the limit first; the selection follows its pet. */
    void sortBy(int mode);
    void touchOkButton();

    void onEnter() override;

    const std::vector<ZQMyPetBreedInfo*>& getCandidates() const { return _candidates; }
    int getSelectedIndex() const { return _selectedIndex; }
    TableViewPet* getTable() const { return _table; }
    const std::vector<ButtonNormal*>& getFilterButtons() const { return _filterButtons; }
    PulldownMenu* getSortMenu() const { return _sortMenu; }
    engine::Label* getHint() const { return _hint; }
    engine::Label* getEmptyNotice() const { return _emptyNotice; }
    /** The no-candidate view's form cards. */
    const std::vector<TameButton*>& getFormCards() const { return _formCards; }
    /** The chosen pet's quality sprites of the small scene file and the letters, by quality id. */
    const std::map<int, engine::Sprite*>& getQualitySprites() const { return _sceneSprites; }
    const std::map<int, engine::Sprite*>& getLetterSprites() const { return _letterSprites; }
    /** The info view's nodes, shown once a pet is selected. */
    const std::vector<engine::Node*>& getInfoNodes() const { return _infoNodes; }

protected:
    SelectPet() = default;
    ~SelectPet() override;

    bool initWithSelect(const std::vector<int>& upids, int starLimit);

private:
    bool isGuideRunning() const;
    /** The fusion's vice choice: upids given and a star limit (the transfer has none). */
    bool isViceChoice() const { return !_upids.empty() && _starLimit > 0; }
    void reportStep(int withoutUpids, int withUpids) const;
    void pointAt(engine::Node* node);
    void chooseHeroPetArrow(engine::Ref* sender);
    void okButtonArrow(engine::Ref* sender);

    void dealPetNum();
    /**
     * The main pet's line into `out` (empty): every owned pet of its first breed, then of the
     * next, each pet read once; the chosen upids left out, and the line's first starting pet.
     * `accountStarter` becomes the first owned pet with the starting mark, of any breed, or null
     * (so the same walk answers the quality guide's question).
     */
    void evolutionLine(const ZQMyPetBreedInfo* mainPet, const ZQMyPetBreedInfo*& accountStarter,
                       std::vector<PetsManager::RankedPet>& out) const;
    /** A stable move of the entries within the star limit before the others (stars as read last). */
    void withinLimitFirst(std::vector<PetsManager::RankedPet>& list) const;
    /** The same on pets, their stars read now. */
    void withinLimitFirst(std::vector<ZQMyPetBreedInfo*>& list) const;
    bool aboveLimit(const ZQMyPetBreedInfo* pet) const;
    bool aboveLimit(int star) const { return _starLimit > 0 && star > _starLimit; }
    /** Shows the list as first built. */
    void showFull();
    void createTableview();
    void fillCell(engine::TableViewCell* cell, ssize_t index);
    void markCard(TameButton* card, bool selected);
    void changeCellState();
    void createInfoSceneFile();
    void tochCell();
    void changeLabel();
    void changeGray();
    void setInfoVisible(bool visible);
    void createChooseButton();
    void createTameUi();
    void noPetInfo();
    void reload();

    bool _isSelectPet = false;
    std::vector<int> _upids;
    std::map<int, engine::Sprite*> _sceneSprites;
    int _starLimit = 0;
    std::vector<ZQMyPetBreedInfo*> _candidates;
    /**
     * The list as first built: each pet's form fields are read with it once, so the filters walk
     * this array rather than the pets. A form does not change while the chooser is up; the sorts
     * read the shown pets again.
     */
    std::vector<PetsManager::RankedPet> _full;
    /** The pets manager's hold on the owned pets, and the quality guide's pet (both held). */
    engine::Ref* _ownedHold = nullptr;
    ZQMyPetBreedInfo* _guidePet = nullptr;
    std::vector<ButtonNormal*> _filterButtons;
    std::map<int, engine::Sprite*> _letterSprites;
    TableViewPet* _table = nullptr;
    engine::Node* _infoPanel = nullptr;
    engine::Label* _hint = nullptr;
    engine::Label* _emptyNotice = nullptr;
    int _selectedIndex = -1;
    std::vector<engine::Node*> _infoNodes;
    ZQMyPetBreedInfo* _chosen = nullptr;
    PulldownMenu* _sortMenu = nullptr;
    std::vector<TameButton*> _formCards;
    bool _infoBuilt = false;
};
