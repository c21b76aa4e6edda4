// ActiveUserLayer: the list of active players to visit; so far a named window titled "TXT_VISIT_ISLAND".
#pragma once

#include "UI/BaseWindow.h"

/** The player list and its requests come with the social work; this window only carries its name and title. */
class ActiveUserLayer : public BaseWindow {
  public:
    static constexpr const char* kName = "ActiveUserLayer";
    /** A new autoreleased window, or null. */
    static ActiveUserLayer* createActiveUserLayer();

  protected:
    ActiveUserLayer() = default;
    ~ActiveUserLayer() override = default;
};
