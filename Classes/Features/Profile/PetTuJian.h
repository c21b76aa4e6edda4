// PetTuJian: the pets tab of the encyclopaedia: class column, element row, sort menu, owned counter and the species grid.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"
#include "UI/MyPetsButton.h"
#include "UI/TableViewPet.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"

namespace engine {
class Label;
}
class ButtonNormal;
class PulldownMenu;
class ZQPetBreedInfo;
class ZQPetsClass;

/** The species records a list shows, each held while listed. */
using SpeciesList = engine::Vector<ZQPetBreedInfo*>;

/**
 * The grid of species cards, six a row, the rows recycled. A press on a card and the release on
 * its row open the species pager on the list shown, at that card. Owned species look normal;
 * others are translucent, and from five stars up also black. Main thread only.
 */
class PetTujianObject : public engine::Layer,
                        public TableViewPetDelegate,
                        public TableViewPetDataSource,
                        public WinddowDelegate,
                        public MyPetsButtonDelegate {
public:
    static constexpr int kRowTag = 156;
    static constexpr int kNumberTag = 1000;
    static constexpr int kPerRow = 6;

    static PetTujianObject* createObject(const std::vector<ZQPetBreedInfo*>& species);
    /** Shows another list from its start. */
    void updataObject(const std::vector<ZQPetBreedInfo*>& species);

    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void SavetagCallback(MyPetsButton* card) override;
    virtual int getCpid() const { return _cpid; }
    virtual void setCpid(int cpid) { _cpid = cpid; }

    const SpeciesList& getSpecies() const { return _species; }
    int getRowCount() const { return _rows; }
    TableViewPet* getTable() const { return _table; }

protected:
    PetTujianObject() = default;

private:
    bool initWithList(const std::vector<ZQPetBreedInfo*>& species);
    void touchbutton(int position);

    SpeciesList _species;
    TableViewPet* _table = nullptr;
    int _count = 0;
    int _rows = 0;
    int _pressedColumn = -1;
    bool _pressed = false;
    int _cpid = 0;
};

/** The pets tab; it keeps its class, element and order while the window lives. Main thread only. */
class PetTuJian : public BaseNode, public engine::ScrollViewDelegate {
public:
    static constexpr int kElementAllTag = 9;
    static constexpr int kElementTagBase = 10;

    static PetTuJian* createtujian(const engine::Size& size);
    /** The class choice of that button (the buttons' release). */
    void buttoncalback(ButtonNormal* button);
    /** The element choice of that button. */
    void buttoninfoback(ButtonNormal* button);
    /** Sorts the class list by the sort menu's item and shows it whole. */
    void sortList();

    const std::vector<ButtonNormal*>& getClassButtons() const { return _classButtons; }
    const std::vector<ButtonNormal*>& getElementButtons() const { return _elementButtons; }
    PetTujianObject* getSpeciesView() const { return _view; }
    PulldownMenu* getSortMenu() const { return _sortMenu; }
    engine::Label* getCountLabel() const { return _countLabel; }
    int getCurrentClass() const { return _currentClass; }
    int getChosenElement() const { return _element; }

protected:
    PetTuJian() = default;

private:
    bool initWithsize(const engine::Size& size);
    void numidex();
    void infobutton();
    void cretaPulldownMenu();
    std::vector<ZQPetBreedInfo*> classList() const;

    std::vector<ButtonNormal*> _classButtons;
    std::vector<ButtonNormal*> _elementButtons;
    PetTujianObject* _view = nullptr;
    std::vector<ZQPetsClass*> _classes;
    int _currentClass = 0;
    SpeciesList _classList;
    int _element = -1;
    PulldownMenu* _sortMenu = nullptr;
    engine::Label* _countLabel = nullptr;
};
