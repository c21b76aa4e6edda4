// ArenaLayer: the arena window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** The arena's opponents and battles come with the arena work; this window only carries its name. Main thread only. */
class ArenaLayer : public BaseWindow {
public:
    static constexpr const char* kName = "ArenaLayer";
    /** A new autoreleased window, not yet shown; null when the window cannot be set up. */
    static ArenaLayer* createArenaLayer();

protected:
    ArenaLayer() = default;
    ~ArenaLayer() override = default;
};
