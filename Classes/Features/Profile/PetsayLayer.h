// PetsayLayer: the tab of the lines the player's pets say, one changeable row per line.
#pragma once

#include <vector>

#include "Features/Profile/PetsayCell.h"
#include "UI/TableViewPet.h"
#include "engine/scene/Layer.h"

class ZQUserSayInfo;

/** The lines are copied from the account's say manager when the tab is built; no list without lines. Main thread only. */
class PetsayLayer : public engine::Layer, public TableViewPetDelegate, public TableViewPetDataSource, public PetsayCellDelegate {
public:
    static constexpr int kRowTag = 1000;

    /** A new autoreleased tab; null when it cannot be made. */
    static PetsayLayer* createSay();

    void scrollViewDidScroll(ScrollViewPet*) override {}
    void scrollViewDidZoom(ScrollViewPet*) override {}
    void tableCellTouched(TableViewPet*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    void getRighCallBack(PetsayCell* cell) override;

    TableViewPet* getList() const { return _list; }

protected:
    PetsayLayer() = default;

private:
    bool initWithlayer();

    std::vector<ZQUserSayInfo*> _lines;
    TableViewPet* _list = nullptr;
};
