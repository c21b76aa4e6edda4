// ArenaLayer: the arena window; so far a named window titled "TXT_BASE_ARENA" with tag 8006.
#pragma once

#include "UI/BaseWindow.h"

/** Rank, opponents and battles come with the arena work; this window carries its name, title and the tag the battle
 * looks it up by. */
class ArenaLayer : public BaseWindow {
  public:
    static constexpr const char* kName = "ArenaLayer";
    static constexpr int kTag = 8006;
    /** A new autoreleased arena window, or null. */
    static ArenaLayer* createArenaLayer();

  protected:
    ArenaLayer() = default;
    ~ArenaLayer() override = default;
};
