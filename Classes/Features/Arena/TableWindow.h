// TableWindow: the ranking window: a tab bar over the arena, helper, player and kingdom rankings.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"
#include "UI/TableUi.h"

namespace engine {
class Layer;
class LayerMultiplex;
}

/**
 * Only the chosen tab is in the scene, so each tab asks for its first list when first shown and
 * keeps its lists as long as the window. The badges of tabs 0, 1 and 3 follow the rewards still
 * waiting ("notifiRunkNum"); the player tab has none. Main thread only.
 */
class TableWindow : public BaseWindow, public TableDelegate, public WinddowDelegate {
public:
    static constexpr const char* kName = "TableWindow";
    static constexpr int kTag = 8001;
    static constexpr const char* kBadgeNotice = "notifiRunkNum";

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static TableWindow* create();

    void tableIndex(TableUi* bar) override;
    void windowMoveOver() override {}
    void changeAirNum(engine::Ref* unused);

    TableUi* getTabBar() const { return _bar; }
    engine::LayerMultiplex* getTabs() const { return _tabs; }
    /** The tab layer at `index`, or null. */
    engine::Layer* getTab(int index) const;

protected:
    TableWindow() = default;
    ~TableWindow() override;
    bool initWinthInfo();

private:
    TableUi* _bar = nullptr;
    engine::LayerMultiplex* _tabs = nullptr;
    std::vector<engine::Layer*> _layers;  // each retained, in tab order
};
