// PetMypetTableView: the my-pets window's one-row pet grid that picks the pet of the detail page.
#pragma once

#include <memory>
#include <vector>

#include "UI/PetTableView.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
}
class MyPetsButton;
class PetMypetInfo;
class ZQMyPetBreedInfo;

/**
 * The pets a list shows, each held while listed, so a released pet never dangles. It never
 * changes once made, so its copies share the one hold: the window's class and shown lists and
 * the grid's list are often the same thousand pets, and holding each again would retain and
 * then release every pet once more per holder. A list of some pets of another list may share
 * that list's hold in the same way.
 */
class PetList {
public:
    using const_iterator = std::vector<ZQMyPetBreedInfo*>::const_iterator;

    PetList() = default;
    /** Holds `pets` in their order, nulls left out. */
    explicit PetList(const std::vector<ZQMyPetBreedInfo*>& pets);
    /**
     * `pets` in their order, nulls left out, each of them a pet of `holder`: the list keeps
     * holder's hold, which holds them, rather than holding each of them again.
     */
    PetList(const PetList& holder, std::vector<ZQMyPetBreedInfo*> pets);

    /** The list whose hold this one shares (itself when it holds its pets itself). */
    PetList holder() const;
    /** Holds exactly `pets`, in their order. */
    bool holdsExactly(const std::vector<ZQMyPetBreedInfo*>& pets) const { return pets == this->pets(); }

    ssize_t size() const { return static_cast<ssize_t>(pets().size()); }
    bool empty() const { return pets().empty(); }
    /** The pet at `index` (in range). */
    ZQMyPetBreedInfo* at(ssize_t index) const { return pets()[static_cast<std::size_t>(index)]; }
    const_iterator begin() const { return pets().begin(); }
    const_iterator end() const { return pets().end(); }

private:
    struct Body;
    explicit PetList(std::shared_ptr<const Body> body) : _body(std::move(body)) {}
    const std::vector<ZQMyPetBreedInfo*>& pets() const;

    std::shared_ptr<const Body> _body;
};

/**
 * A horizontal PetTableView of pet cards (only the visible cells exist), the chosen pet's
 * detail page below it and the empty label. The chosen card is orange, a card of a battle-team
 * pet red, the others blue; tapping a card chooses it, shows it on the detail page and
 * acknowledges its new mark once. Reloads after a fusion or a release read the pets again from
 * the player's pets manager and hand them to the my-pets window it sits in. Main thread only.
 */
class PetMypetTableView : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr int kCardTag = 147;
    static constexpr int kDetailTag = 789;

    /** The grid on `pets`, choosing the pet of `upid` (none matching: the first); null on failure. */
    static PetMypetTableView* createObject(const PetList& pets, int upid);
    static PetList hold(const std::vector<ZQMyPetBreedInfo*>& pets);
    static std::vector<ZQMyPetBreedInfo*> plain(const PetList& pets);

    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    // Every card is one size, so a reload of a long list asks for it once.
    bool cellsShareOneSize(TableViewPet* /*table*/) override { return true; }
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void tableCellWillRecycle(TableViewPet* table, engine::TableViewCell* cell) override;

    /** Shows `pets` of class `pcid` from the first one, without choosing or acknowledging. */
    void UpadeCell(const PetList& pets, int pcid);
    /** After a fusion: posts "CHANGE_PET_Attack_UP" and reloads the shown class. */
    void updataFosion(engine::Ref* sender);
    /** After a release: reloads the shown class; without pets left the detail page goes. */
    void relenode(engine::Ref* sender);
    /** `boxedUpid` holds a upid: the chosen card shows that pet's picture, stars and level. */
    void upuataLvel(engine::Ref* boxedUpid);
    /** Reloads every cell and keeps the scroll position. */
    void updataTableView();

    const PetList& getPets() const { return _pets; }
    int getSelectedIndex() const { return _selectedIndex; }
    /** The chosen pet, or null without pets. */
    ZQMyPetBreedInfo* getSelectedPet() const;
    MyPetsButton* getSelectedButton() const { return _selectedButton; }
    /** The card shown at that index, or null when its cell is not in sight. */
    MyPetsButton* cardAt(ssize_t index) const;
    PetTableView* getTable() const { return _table; }
    PetMypetInfo* getDetailPage() const { return _detailPage; }
    engine::Label* getEmptyLabel() const { return _emptyLabel; }
    int getPcid() const { return _pcid; }

protected:
    PetMypetTableView() = default;
    ~PetMypetTableView() override;

private:
    bool initwithobject(const PetList& pets, int upid);
    void fillCard(MyPetsButton* card, const ZQMyPetBreedInfo* pet) const;
    void colourByTeam(MyPetsButton* card) const;
    void acknowledge(ZQMyPetBreedInfo* pet, MyPetsButton* card);
    /** The shown class's pets from the pets manager, the first chosen and the table reloaded. */
    void reloadClass();
    void showEmpty(bool empty);
    void tellWindow();

    PetList _pets;
    int _selectedIndex = 0;
    MyPetsButton* _selectedButton = nullptr;
    PetTableView* _table = nullptr;
    PetMypetInfo* _detailPage = nullptr;
    engine::Label* _emptyLabel = nullptr;
    int _pcid = 0;
};
