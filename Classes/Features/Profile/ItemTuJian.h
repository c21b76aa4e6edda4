// ItemTuJian: the items tab of the encyclopaedia: the category column, the item grid and the detail panel of a tapped item.
#pragma once

#include <vector>

#include "UI/TableViewPet.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"

class ButtonNormal;
class ItemButton;
class ZQItemInfo;
class ZQItemType;

/**
 * The item detail panel: name, description, use line and effect amounts, and for a priced item
 * the search (materials) or research button. It removes itself at the next touch that begins
 * outside it; the touch goes on, so a tap on another card opens that card's panel at once. The
 * item row belongs to the catalogue. Main thread only.
 */
class ItemInfo : public engine::Node {
public:
    static constexpr float kWidth = 256;
    /** Null for a null item or a failed layout. */
    static ItemInfo* createInfo(ZQItemInfo* item);

    /** Kingdom locked: a toast; else "ITEM_MAP_SHOW" with the item id. */
    void touchSearchButton();
    /** The first research of the player that yields the item: all windows close and the task guide leads there. */
    void touchResearchButton();

    ZQItemInfo* getItem() const { return _item; }
    engine::Node* getPanel() const { return _panel; }
    engine::Node* getButtonLayer() const { return _buttonLayer; }
    ButtonNormal* getActionButton() const { return _actionButton; }
    engine::Node* getUseLabel() const { return _useLabel; }
    /** The amount labels shown, in effect order. */
    const std::vector<engine::Node*>& getEffectLabels() const { return _effects; }

protected:
    ItemInfo() = default;

private:
    bool initWithinfo(ZQItemInfo* item);
    void createTile(float height);
    void addCloser();

    ZQItemInfo* _item = nullptr;
    engine::Node* _panel = nullptr;
    engine::Node* _buttonLayer = nullptr;
    ButtonNormal* _actionButton = nullptr;
    engine::Node* _useLabel = nullptr;
    std::vector<engine::Node*> _effects;
};

/**
 * The item grid of one category (-1 for all but the building items) with its row of
 * sub-category buttons; six item cards a row, the rows recycled. Main thread only.
 */
class PetItemObject : public engine::LayerColor, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr int kRowTag = 156;
    static constexpr int kPerRow = 6;
    static constexpr float kViewHeight = 490;
    static constexpr int kInfoZ = 12;

    static PetItemObject* createObject(int category, const engine::Size& size);
    void updateTableiew(int category);
    /** The sub-category choice of that button (the buttons' release). */
    void buttoninfoback(ButtonNormal* button);
    /** Opens the detail panel of the card beside it. */
    void itemInfo(ItemButton* card);

    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    int getCategory() const { return _category; }
    const std::vector<ZQItemInfo*>& getItemsShown() const { return _shown; }
    const std::vector<ButtonNormal*>& getSubButtons() const { return _subButtons; }
    TableViewPet* getTable() const { return _table; }
    int getRowCount() const { return _rows; }

protected:
    PetItemObject() = default;

private:
    bool initwithobject(int category, const engine::Size& size);
    void loadCategory(int category);
    void infobutton();
    void reloadShown();

    std::vector<ButtonNormal*> _subButtons;
    TableViewPet* _table = nullptr;
    int _category = -1;
    std::vector<ZQItemInfo*> _categoryItems;
    std::vector<ZQItemInfo*> _shown;
    int _rows = 0;
};

/** The items tab: the category column left of the item grid; it keeps its choices while the window lives. */
class ItemTuJian : public engine::Node, public engine::ScrollViewDelegate {
public:
    static ItemTuJian* createtujian(const engine::Size& size);
    /** The category choice of that button (the buttons' release). */
    void buttoncalback(ButtonNormal* button);

    const std::vector<ButtonNormal*>& getCategoryButtons() const { return _buttons; }
    PetItemObject* getItemPanel() const { return _panel; }
    int getCurrentCategory() const { return _current; }

protected:
    ItemTuJian() = default;

private:
    bool initWithsize(const engine::Size& size);
    void createChildren();

    std::vector<ButtonNormal*> _buttons;
    PetItemObject* _panel = nullptr;
    std::vector<ZQItemType*> _categories;
    int _current = -1;
};
