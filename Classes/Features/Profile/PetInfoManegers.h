// PetInfoManegers: the player's own profile window with its information, social account and pet says tabs.
#pragma once

#include "UI/BaseWindow.h"
#include "UI/TableUi.h"

namespace engine {
class LayerMultiplex;
}
class PetInfoLayer;

/** Opened on the information tab; each tab is built with the window and kept while it lives. Main thread only. */
class PetInfoManegers : public BaseWindow, public TableDelegate {
public:
    static constexpr const char* kName = "PetInfoManegers";
    static constexpr int kInfoTab = 0;
    static constexpr int kAccountTab = 1;
    static constexpr int kSayTab = 2;

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static PetInfoManegers* createInfo();
    /** Shows that tab and marks it chosen. */
    void switchTo(int tab);
    void tableIndex(TableUi* bar) override;

    TableUi* getTabBar() const { return _bar; }
    engine::LayerMultiplex* getTabs() const { return _tabs; }
    PetInfoLayer* getInfoTab() const { return _info; }

protected:
    PetInfoManegers() = default;
    ~PetInfoManegers() override = default;

private:
    bool initWinthInfo();
    void show(int tab);

    TableUi* _bar = nullptr;
    engine::LayerMultiplex* _tabs = nullptr;
    PetInfoLayer* _info = nullptr;
};
