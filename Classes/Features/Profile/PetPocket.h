// PetPocket: the full-screen inventory with a tab per root item category, and PetPocketObject, its sub-category row and sideways item list.
#pragma once

#include <vector>

#include "Features/Profile/PocketInfo.h"
#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"
#include "UI/TableViewPet.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"

class BuildButton;
class ButtonNormal;
class PropsButton;
class ZQItemType;
class ZQUserItem;
namespace engine {
class Label;
}

/**
 * The item panel of one tab: sub-category buttons (the all button first), a horizontal list of
 * columns (two building cards or four item buttons each), the selection with its detail panel,
 * the badges, the hand-over of a building item to the town and the gem-tree sale prompt. The
 * listed records are retained while listed. Main thread only.
 */
class PetPocketObject : public engine::Layer,
                        public TableViewPetDelegate,
                        public TableViewPetDataSource,
                        public PocketInfoDelegate,
                        public DialogDelegate {
public:
    static constexpr int kColumnTag = 156;

    static PetPocketObject* createObject(const std::vector<ZQUserItem*>& items, int tab);

    void updateTableiew(const std::vector<ZQUserItem*>& items, int tab);
    void setTableViewMove(bool move);
    void touchInfoChangeAir(engine::Ref* category);

    void touchItemEnd(engine::Integer* value) override;
    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void DialogBtnClick(CommonDialog* dialog, BaseButton* button, TouchType type) override;

    /** The count of a category's items (its child categories included) that are held and marked new. */
    static int newCount(int category);
    /** Whether the list shows building cards. */
    bool isBuildingList() const;

    const std::vector<ButtonNormal*>& getSubButtons() const { return _subButtons; }
    int getItemCount() const { return _itemCount; }
    int getColumnCount() const { return _columnCount; }
    TableViewPet* getTable() const { return _table; }
    PocketInfo* getInfo() const { return _info; }
    int getFilter() const { return _filter; }
    PropsButton* getSelectedButton() const { return _selected; }
    const engine::Vector<ZQUserItem*>& getItems() const { return _items; }
    engine::Label* getEmptyLabel() const { return _emptyLabel; }
    /** The tutorial hand at the card of that building item. */
    void setChooseItemForIiid(int iiid);

protected:
    PetPocketObject() = default;
    ~PetPocketObject() override;
    bool initwithobject(const std::vector<ZQUserItem*>& items, int tab);

private:
    void setList(const std::vector<ZQUserItem*>& items);
    void infobutton();
    void buttoninfoback(ButtonNormal* sender);
    void recount();
    void restart();
    void saveTag(PropsButton* button);
    void touchbutton(PropsButton* button, int index);
    void postBuild(BuildButton* button);
    void acknowledge(ZQUserItem* item, engine::Node* button);
    void changeAirNum(ButtonNormal* button, int category);
    void changeButtonair(int category);
    float columnHeight() const;

    std::vector<ButtonNormal*> _subButtons;
    int _itemCount = 0;
    int _columnCount = 0;
    TableViewPet* _table = nullptr;
    PocketInfo* _info = nullptr;
    int _filter = 0;
    int _lastOpened = -1;
    PropsButton* _selected = nullptr;
    int _selectedSlot = -1;
    engine::Vector<ZQUserItem*> _items;
    int _panelHeight = 0;
    engine::Label* _emptyLabel = nullptr;
    bool _selectionFlag = false;
    int _tab = 0;
    int _listCategory = 0;
};

/** The inventory window (node tag 1023): the tab column, the separator and one item panel. Main thread only. */
class PetPocket : public BaseWindow {
public:
    static constexpr const char* kName = "PetPocket";
    static constexpr int kTag = 1023;

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static PetPocket* createPocket();

    void onEnter() override;

    const std::vector<ButtonNormal*>& getTabs() const { return _tabs; }
    int getCurrentTab() const { return _currentTab; }
    PetPocketObject* getObject() const { return _object; }

protected:
    PetPocket() = default;
    ~PetPocket() override;
    bool initWithsize();

private:
    void buttoncalback(ButtonNormal* sender);
    void changeAirNum(engine::Ref* sender);
    void chooseItem(engine::Ref* iiid);
    std::vector<ZQUserItem*> itemsOf(int itid) const;

    std::vector<ButtonNormal*> _tabs;
    int _currentTab = 0;
    PetPocketObject* _object = nullptr;
    std::vector<ZQItemType*> _roots;
};
