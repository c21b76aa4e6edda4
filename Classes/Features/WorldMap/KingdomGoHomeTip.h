// KingdomGoHomeTip: the bubble over the player's own island on the world map with the button that goes back to the town.
#pragma once

#include "UI/MenuBg.h"

class ButtonNormal;

/** Its button posts "switch_layer", which hides the map and shows the town. Main thread only. */
class KingdomGoHomeTip : public MenuBg {
public:
    /** A new autoreleased tip, or null. */
    static KingdomGoHomeTip* create();
    ButtonNormal* getHomeButton() const { return _home; }

protected:
    KingdomGoHomeTip() = default;

private:
    bool initTip();
    ButtonNormal* _home = nullptr;
};
