// PartnerItem: the battle items chooser: category tabs, the owned battle items, the chosen item's description and OK.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"
#include "UI/TableViewPet.h"
#include "engine/base/Vector.h"

class ButtonNormal;
class LabelEx;
class PropsButton;
class ZQPetPartner;
class ZQUserItem;

/**
 * Lists the owned items of the battle item type and its child types, one tab per child type,
 * and sends the chosen one (request 327178), which the protocol logic also records on the team
 * of the pets manager's current team type; the team handed in is only read. OK is blue while an
 * item is chosen in the shown tab (or the team's own item at opening, held or not) and grey
 * otherwise, when it only shows a notice. Main thread only.
 */
class PartnerItem : public BaseWindow, public TableViewPetDelegate, public TableViewPetDataSource {
public:
    static constexpr int kBattleItemType = 3003;
    static constexpr int kCellButtonTag = 124;

    /** A new autoreleased chooser for the team (null: none), or null when its layout fails. */
    static PartnerItem* createItem(ZQPetPartner* team);

    void scrollViewDidScroll(ScrollViewPet* view) override;
    void scrollViewDidZoom(ScrollViewPet* view) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    void tableCellWillRecycle(TableViewPet* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;

    // --- state, for tests ----------------------------------------------------------------------
    const std::vector<ButtonNormal*>& getTabs() const { return _tabs; }
    const engine::Vector<ZQUserItem*>& getItems() const { return _items; }
    TableViewPet* getTable() const { return _table; }
    ButtonNormal* getOkButton() const { return _okButton; }
    LabelEx* getNoneLabel() const { return _noneLabel; }
    /** Null until an item's description was first shown. */
    LabelEx* getIntroLabel() const { return _introLabel; }
    bool isChosen() const { return _chosen; }
    int getItemToSend() const { return _sendIiid; }
    /** The item button of the on-screen cell at that index, or null. */
    PropsButton* buttonAt(ssize_t index) const;

protected:
    PartnerItem() = default;
    ~PartnerItem() override;

private:
    bool initWithItem(ZQPetPartner* team);
    void createInfoButton();
    void touchInfo(ButtonNormal* tab);
    void touchButton(PropsButton* button);
    void touchOK();
    void fillList(int type);
    void setChosen(bool chosen);
    void showIntro(const ZQUserItem* item);
    void highlight(PropsButton* button, bool on);

    ZQPetPartner* _team = nullptr;  // retained
    std::vector<ButtonNormal*> _tabs;
    engine::Vector<ZQUserItem*> _items;
    TableViewPet* _table = nullptr;
    LabelEx* _noneLabel = nullptr;
    LabelEx* _introLabel = nullptr;
    ButtonNormal* _okButton = nullptr;
    PropsButton* _selectedCell = nullptr;
    int _sendIiid = 0;
    int _selectedIiid = 0;
    bool _chosen = false;
};
