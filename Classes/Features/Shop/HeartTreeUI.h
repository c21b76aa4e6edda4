// HeartTreeUI: the heart tree window; so far only its window and the building it was opened for.
#pragma once

#include "UI/BaseWindow.h"

class ZQUserBuilding;

/**
 * The tree's own content is not built yet: the window is an empty big window named
 * "HeartTreeUI" that keeps the tree's building record (not owned).
 */
class HeartTreeUI : public BaseWindow {
public:
    static constexpr const char* kName = "HeartTreeUI";

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static HeartTreeUI* createHeartTreeUI(ZQUserBuilding* building);

    ZQUserBuilding* getBuilding() const { return _building; }

private:
    HeartTreeUI() = default;
    ZQUserBuilding* _building = nullptr;
};
