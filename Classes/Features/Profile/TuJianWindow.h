// TuJianWindow: the encyclopaedia window with its pets and items tabs.
#pragma once

#include <vector>

#include "UI/BaseTableWindow.h"

class ItemTuJian;
class PetTuJian;

/** Each tab is made on its first selection and then kept, with its filters, while the window lives. Main thread only. */
class TuJianWindow : public BaseTableWindow, public WinddowDelegate {
public:
    static constexpr const char* kName = "TuJianWindow";
    static constexpr int kPetsTab = 0;
    static constexpr int kItemsTab = 1;

    /** A new autoreleased window on that tab, not yet shown; null when the window cannot be set up. */
    static TuJianWindow* create(int tab);
    void onSelectTableIndex(int index) override;

    /** The tab on show, -1 before the first. */
    int getTab() const { return _tab; }
    PetTuJian* getPetsTab() const { return _pets; }
    ItemTuJian* getItemsTab() const { return _items; }

protected:
    TuJianWindow() = default;
    ~TuJianWindow() override = default;

private:
    bool initTable(int tab);

    std::vector<engine::Node*> _contents;
    int _tab = -1;
    PetTuJian* _pets = nullptr;
    ItemTuJian* _items = nullptr;
};
