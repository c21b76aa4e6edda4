// GemTreeUI: the gem tree window; so far only its window and the building it was opened for.
#pragma once

#include "UI/BaseWindow.h"

class ZQUserBuilding;

/**
 * The tree's own content is not built yet: the window is an empty big window named
 * "GemTreeUI" that keeps the tree's building record (not owned).
 */
class GemTreeUI : public BaseWindow {
public:
    static constexpr const char* kName = "GemTreeUI";

    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static GemTreeUI* createGemTreeUI(ZQUserBuilding* building);

    ZQUserBuilding* getBuilding() const { return _building; }

private:
    GemTreeUI() = default;
    ZQUserBuilding* _building = nullptr;
};
