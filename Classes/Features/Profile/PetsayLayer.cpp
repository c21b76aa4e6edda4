// PetsayLayer: the list of say lines and its rows.
#include "Features/Profile/PetsayLayer.h"

#include "Features/Profile/ProfileTabParts.h"
#include "Foundation/Shorthands.h"
#include "Model/SayInfoManager.h"
#include "Model/ZQAccount.h"

// Builds a tab around a list of say lines. createSay runs init and initWithlayer, which copies the
// line pointers out of the account's manager and, if there are any, makes the tab the list's data
// source and delegate before loading it. The list then asks back for the count, the size and the
// cell of an index. A row reports a changed line through getRighCallBack, which refreshes that
// row.
PetsayLayer* PetsayLayer::createSay() {
    auto* tab = new PetsayLayer();
    if (!tab->init() || !tab->initWithlayer()) {
        tab->release();
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

bool PetsayLayer::initWithlayer() {
    SayInfoManager* says = myAccount != nullptr ? myAccount->getPSayInfoManager() : nullptr;
    if (says != nullptr) _lines = says->getUserSayInfoVector();
    // An account without lines still gives a valid tab; _list then stays null.
    if (_lines.empty()) return true;
    // The order is set before the rows are first made, so no row is made twice (a refill
    // hides the row's price).
    _list = TableViewPet::create(nullptr, engine::Size(s(740), s(500)), ScrollViewPet::kDirectionVertical);
    if (_list == nullptr) return false;
    _list->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _list->setDataSource(this);
    _list->setTableDelegate(this);
    _list->setPosition(s(150), s(120));
    addChild(_list, 10);
    _list->reloadData();
    return true;
}

engine::Size PetsayLayer::tableCellSizeForIndex(TableViewPet*, ssize_t) { return profile_tab::rowSize(); }

ssize_t PetsayLayer::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_lines.size()); }

engine::TableViewCell* PetsayLayer::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (index < 0 || index >= static_cast<ssize_t>(_lines.size())) return nullptr;
    ZQUserSayInfo* line = _lines[static_cast<std::size_t>(index)];
    auto [cell, row] = profile_tab::rowCell<PetsayCell>(
        table, kRowTag, [line] { return PetsayCell::createCellByData(line); },
        [line](PetsayCell* shown) { shown->updateCellByData(line); });
    // Set on every pass, so a rebound row reports here just as a new one does.
    if (row != nullptr) row->setDelegate(this);
    return cell;
}

void PetsayLayer::getRighCallBack(PetsayCell* cell) {
    if (cell != nullptr) cell->updateCellByData(nullptr);
}
