// PetAnnounce: the announcements and promotions window: two tabs over the announcement list and the promotion list.
#pragma once

#include "UI/BaseWindow.h"
#include "UI/TableUi.h"

namespace engine {
class LayerMultiplex;
}

/** Opened by the town on its own and by the HUD's bulletin button; both tab layers live as long as the window. Main thread only. */
class PetAnnounce : public BaseWindow, public TableDelegate {
public:
    static constexpr const char* kName = "PetAnnounce";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static PetAnnounce* createObject();
    void tableIndex(TableUi* bar) override;

    TableUi* getTabBar() const { return _tabs; }
    /** Index 0 the announcements, 1 the promotions; null until laid out. */
    engine::LayerMultiplex* getMultiplex() const { return _multiplex; }

protected:
    PetAnnounce() = default;
    ~PetAnnounce() override = default;

private:
    bool initwithobject();
    TableUi* _tabs = nullptr;
    engine::LayerMultiplex* _multiplex = nullptr;
};
